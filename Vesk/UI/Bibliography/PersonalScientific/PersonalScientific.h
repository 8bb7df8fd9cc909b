#pragma once

#include "platform/os/Export.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace Vesk {
class TreeModel;
}

namespace Vesk::UI::Core {
class MenuWidget;
class ZoomWidget;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Document {
class DocumentWidget;
}

namespace Vesk::UI::Bibliography {

// A person's biography from the person's about database, with its table
// of contents, a zoom control and the text menu.
class VESK_EXPORT PersonalScientific : public QWidget
{
    Q_OBJECT
public:
    explicit PersonalScientific(QWidget* parent = nullptr, const QString& id = QString());
    ~PersonalScientific() override;

    // Shows the biography of a person; an empty id, or one without a
    // database, keeps what the page shows.
    void setId(const QString& id);
    QString getId() const { return id; }

    QPushButton* personalityTocTreeBtn;
    QPushButton* personalityTocSearchBtn;
    Core::ZoomWidget* ZoomSlider_Personality;
    Core::MenuWidget* MenuWidget3;
    Document::DocumentWidget* PersonalScienceDocument;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString id;
    QPointer<TreeModel> tocModel;
};

} // namespace Vesk::UI::Bibliography
