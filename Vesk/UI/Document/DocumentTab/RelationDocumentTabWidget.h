#pragma once

#include "Vesk/UI/Core/Container/ContainerWidget.h"

#include "platform/os/Export.h"

namespace Ui {
class RelationDocumentTabWidget;
}

namespace Vesk::UI::Document {

class DocumentWidget;

// A tab of the related-book pane: a book page of its own under a toolbar
// like the book tab's, without related books or the text/PDF switch. It is
// not saved with the book tab.
class VESK_EXPORT RelationDocumentTabWidget : public Core::ContainerWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit RelationDocumentTabWidget(QWidget* parent = nullptr);
    ~RelationDocumentTabWidget() override;

    DocumentWidget* documentWidget() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::RelationDocumentTabWidget* ui = nullptr;
};

} // namespace Vesk::UI::Document
