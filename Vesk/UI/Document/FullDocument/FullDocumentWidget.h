#pragma once

#include "platform/os/Export.h"

#include <QWidget>

#include <memory>

namespace Vesk::UI::Document {

class DocumentWidget;
struct FullDocumentForm;

// A book page under a tool bar of its own, the content of the full-window
// book dialog: contents and find panes, volume, section and page controls.
class VESK_EXPORT FullDocumentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FullDocumentWidget(QWidget* parent = nullptr);
    ~FullDocumentWidget() override;

    DocumentWidget* document() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::unique_ptr<FullDocumentForm> ui;
};

} // namespace Vesk::UI::Document
