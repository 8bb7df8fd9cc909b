#pragma once

#include "Vesk/UI/Core/Container/ContainerWidget.h"

#include "platform/os/Export.h"

#include <QDataStream>

namespace Ui {
class DocumentTabWidget;
}

namespace Vesk::UI::Document {

class DocumentWidget;

// The book tab: the page a tab widget shows for one open book. It holds a
// book page under a toolbar whose controls reach the page by the roles in
// their names, and below the book, on a splitter, the pane of related
// books, built the first time the page asks for it. Its saved state is its
// book page's.
class VESK_EXPORT DocumentTabWidget : public Core::ContainerWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DocumentTabWidget(QWidget* parent = nullptr);
    ~DocumentTabWidget() override;

    DocumentWidget* documentWidget() const;
    bool relatedWidgetsBuilt() const { return relatedWidgetsInitialized; }

public slots:
    // Builds the related-book pane, once.
    void initRelatedWidgets();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The view menu button is shown only on a toolbar wide enough for it.
    void updateToolbar();

    Ui::DocumentTabWidget* ui = nullptr;
    bool relatedWidgetsInitialized = false;
};

// A book's tool bar reads in the interface's direction, and so do its page
// box and the count after it; the page arrows around them keep the book's
// order. For the book tab and every other tool bar of a book.
VESK_EXPORT void followInterfaceAroundPageArrows(QWidget* toolBar, QWidget* arrows, QWidget* pageBox);

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const DocumentTabWidget& tab);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, DocumentTabWidget& tab);

} // namespace Vesk::UI::Document
