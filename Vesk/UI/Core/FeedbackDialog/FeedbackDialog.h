#pragma once

#include "core/service/Requests.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"
#include "Vesk/UI/Core/Global.h"

#include <QMetaType>

namespace Ui {
class FeedbackDialog;
}

Q_DECLARE_METATYPE(Vesk::Service::Content::FeedbackType)

namespace Vesk::UI::Core {

// Where the user writes to the maker: a typed message, or a small form for a
// book suggestion. It only composes; whoever opened it sends.
class VESK_EXPORT FeedbackDialog : public FrameWidget
{
    Q_OBJECT
public:
    explicit FeedbackDialog(QWidget* parent = nullptr);
    FeedbackDialog(Service::Content::FeedbackType type, QWidget* parent);
    ~FeedbackDialog() override;

    // -1 while no type is chosen.
    Service::Content::FeedbackType getFeedbackType() const;
    // Trimmed text; for a book suggestion an indented JSON object, or empty
    // when the book form is empty.
    QString geFeedbacktMessage() const;

public slots:
    // Closes as accepted only with a type chosen and a message written.
    void accept() override;

private:
    Ui::FeedbackDialog* ui;
};

// Opens the dialog and sends what the user wrote to the account service. A
// send that fails says so and opens the dialog again with the text kept.
// Accepted once a message was delivered; rejected when the user gave up.
VESK_EXPORT int execFeedbackDialog(QWidget* parent);

// How long a send is waited for.
constexpr int kFeedbackReplyTimeoutMs = 10000;

} // namespace Vesk::UI::Core
