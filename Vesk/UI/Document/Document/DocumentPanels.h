#pragma once

#include "Vesk/UI/Core/Relation/WidgetRole.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

#include <QAbstractProxyModel>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class DocumentForm;
}

namespace Vesk::UI::Core {
class ContainerWidget;
class DocumentSettingWidget;
class FindWidget;
class PlayerControlsWidget;
class TabWidget;
class ZoomWidget;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Document {

class DocumentWidget;

// The controls and containers that the view embedding the book page hands
// it by role; all empty until handed in, and never owned.
struct RelatedWidgets
{
    QPointer<QLineEdit> pageEdit;
    QPointer<QPushButton> pageCountButton;
    QPointer<QPushButton> bookMarkButton;
    QPointer<QPushButton> nextPageButton;
    QPointer<QPushButton> previousPageButton;
    QPointer<QPushButton> switchFormatButton;
    QPointer<QComboBox> sectionBox;
    QPointer<QComboBox> volumeBox;
    QPointer<Core::ZoomWidget> zoomWidget;
    QPointer<Core::DocumentSettingWidget> settingWidget;
    QPointer<Core::ContainerWidget> stackContainer;
    QPointer<Core::ContainerWidget> relationContainer;
    QPointer<Core::ContainerWidget> documentContainer;
    QPointer<QAbstractButton> relationBookButton;
    QPointer<QAbstractButton> relationViewStateButton;
    QPointer<Core::PlayerControlsWidget> playerControls;
    QPointer<Core::TabWidget> tabWidget;
    QPointer<DocumentWidget> linkedPage;
};

// The book page's panel wiring: keeps what the embedding view hands in and
// connects each control to the page by its role, keeps the side panel's
// panes in their order and shown as their flags say, makes the contents,
// display-settings and find panes when first shown or needed, and answers
// the book's keyboard shortcuts.
class DocumentPanels : public QObject
{
    Q_OBJECT
public:
    // The panes of the side panel, in their order in it.
    enum class Pane
    {
        Toc,
        Settings,
        Find,
        RelatedBooks
    };

    DocumentPanels(DocumentWidget& page, Ui::DocumentForm& form);

    const RelatedWidgets& widgets() const { return m_widgets; }
    void addRelatedWidget(QObject* widget, Core::WidgetRole role);

    bool shows(Pane pane) const;
    // Shows or hides the pane and brings the side panel in line.
    void show(Pane pane, bool shown);
    // Only records whether the pane is shown: the side panel follows at its
    // next update.
    void record(Pane pane, bool shown);
    // Brings the side panel in line with the panes' flags: a shown pane is
    // in it at its place, a hidden one is not, and the current pane stays
    // current while it is there.
    void update();
    // Makes the pane the side panel's current page.
    void makeCurrent(Pane pane);
    // Whether the contents pane shows its bar; kept for it until it is made.
    bool tocBarShown() const { return m_late.tocBar; }
    void showTocBar(bool shown);
    // The find pane, made now if it was not yet.
    Core::FindWidget* findPane();
    // The find pane when it was made, else null.
    Core::FindWidget* madeFindPane() const;
    bool shortcut(Vesk::Shortcut shortcut, bool checkOnly);
    // One zoom step in or out on the text shown, or (`step` 0) back to its
    // own size; false for a PDF book, and for a text view that does not zoom.
    bool zoom(int step, bool checkOnly);
    // Shows the zoom controls only where they zoom: always for a PDF book,
    // for a text only when the text view scales it.
    void showZoomControls();

signals:
    // A pane made late was handed to the page: the page shows its state in it.
    void paneMade(Pane pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Most pages never show most of their panes (the views that embed a
    // page hide them), and each pane costs a few milliseconds to make and
    // style: the contents, settings and find panes are made when their page
    // of the side panel is first shown, or when a command needs them.
    QWidget* pane(Pane pane);
    void wireZoom(Core::ZoomWidget* zoom);

    DocumentWidget& m_page;
    Ui::DocumentForm& m_form;
    RelatedWidgets m_widgets;
    // Whether each pane is shown, by Pane.
    bool m_shown[4] = {true, true, true, false};
    // The panes made late, by Pane; empty until made.
    QPointer<QWidget> m_made[4];
    // What the page sent the contents pane while it was not made: it takes
    // it when made.
    struct
    {
        bool tocSent = false;
        QPointer<QAbstractItemModel> toc;
        QPointer<QAbstractProxyModel> tocList;
        std::function<void(QString)> tocFilter;
        bool researchSent = false;
        QPointer<QAbstractListModel> research;
        bool pageMarksSent = false;
        QPointer<QAbstractItemModel> pageMarks;
        QPersistentModelIndex synced;
        bool tocBar = true;
    } m_late;
};

} // namespace Vesk::UI::Document
