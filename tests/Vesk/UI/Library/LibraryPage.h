/*
 * Gives the library page's tests a common set of books and the means to look into a running page.
 * Lookup helpers find models, rows, facets and menu entries through the page's object tree and the
 * models' data, and sort results where the row order should not matter. Dialogs and menus can hold
 * the caller in an event loop of their own, so the helpers for them are armed first and act from a
 * timer once the window is up. The functions sit in an unnamed namespace, so each test source that
 * includes them gets its own copy.
 */
#pragma once

// What the library page's tests share: its books, a recording download
// queue, and ways to reach the page's views.

#include "core/controller/ApplicationController.h"
#include "core/library/DownloadQueue.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryModel.h"
#include "core/models/FacetModel.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Library/LibraryFixture.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/RichTextLabel/RichTextLabel.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Library/DetailsModeDelegate/DetailsModeDelegate.h"
#include "Vesk/UI/Library/DomainDialog/DomainDialog.h"
#include "Vesk/UI/Library/DomainForm/DomainForm.h"
#include "Vesk/UI/Library/DomainProxyModel/DomainProxyModel.h"
#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"
#include "Vesk/UI/Library/IconModeDelegate/IconModeDelegate.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Vesk::UI::Library;
using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;
using Vesk::UI::Core::ListWidget;
using Vesk::UI::Core::RichTextLabel;

namespace {

// Records what the page queues for download.
struct RecordingQueue : Vesk::Library::IDownloadQueue
{
    struct Item
    {
        QString title;
        Vesk::DownloadItemType type;
        QString id;
        QString version;
        std::optional<int> extra;
    };
    QVector<Item> items;
    // How many times the page asked for the queue to be shown.
    int shown = 0;
    bool addItem(const QString& title, Vesk::DownloadItemType type, const QString& id, const QString& version,
                 std::optional<int> extra) override
    {
        items << Item{title, type, id, version, extra};
        // Reports success for every item, including one already queued, so repeated requests stay
        // visible in `items`.
        return true;
    }
    // Only counts the call: no window opens and the test is not held up.
    void exec() override { ++shown; }
    QStringList ids() const
    {
        QStringList result;
        for (const Item& i : items)
            result << i.id;
        return result;
    }
};

// Collects the series id of each row. Repeated ids are kept, so a comparison also catches a wrong
// number of rows.
QStringList column14(const QAbstractItemModel* model)
{
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->index(row, int(FieldName::AutomationNumber)).data().toString();
    ids.sort();
    return ids;
}

// The match is made on the series id column, but the index returned is in `column` of that row.
// The first match wins, and no match gives an invalid index.
QModelIndex rowOf(const QAbstractItemModel* model, const QString& seriesId, int column = 0)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, int(FieldName::AutomationNumber)).data().toString() == seriesId)
            return model->index(row, column);
    return {};
}

Vesk::FacetModel* facetModel(QObject& page, const QString& field)
{
    for (auto* model : page.findChildren<Vesk::FacetModel*>())
        if (model->fieldName() == field)
            return model;
    return nullptr;
}

// Names the facet models that also have a widget in the facet container. The order is that of the
// models in the page's object tree, not that of the widgets. The page must have a container, as it
// is used without a check.
QStringList facetModels(QObject& page)
{
    QStringList names;
    auto* container = page.findChild<Vesk::UI::Core::FacetContainerWidget*>();
    for (auto* facet : container->facetWidgets())
        names << facet->getFacetId();
    QStringList ordered;
    for (auto* model : page.findChildren<Vesk::FacetModel*>())
        if (names.contains(model->fieldName()))
            ordered << model->fieldName();
    return ordered;
}

// Item id to count.
QMap<QString, int> counts(const Vesk::FacetModel* model)
{
    QMap<QString, int> result;
    // A null model counts as empty, so the result of facetModel() can be passed straight in.
    if (!model)
        return result;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // insert replaces an earlier value, so if an id came twice the count of its last row would
        // stand.
        result.insert(index.data(Vesk::IdRole).toString(), index.data(Vesk::FacetCountRole).toInt());
    }
    return result;
}

// Runs `act` on the next collection dialog shown.
void onDialog(std::function<void(DomainDialog*)> act)
{
    // Call this before the step that opens the dialog: a modal dialog blocks the caller, but the
    // timer still fires in the dialog's event loop. It polls every 10 ms until a dialog is found.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // findChild looks below `w` and not at `w` itself, so the dialog is found as the
            // content of a visible top-level window.
            auto* dialog = w->isVisible() ? w->findChild<DomainDialog*>() : nullptr;
            if (dialog) {
                // The timer is stopped before `act` runs, or an event loop inside `act` could fire
                // it again for the same dialog. Its deletion is deferred because it is still
                // emitting its signal.
                timer->deleteLater();
                timer->stop();
                act(dialog);
                return;
            }
        }
    });
    timer->start();
}

// Runs `act` on the popup menu shown next, then closes it.
void onPopup(std::function<void(QMenu*)> act)
{
    // Looks once, 50 ms later, and does not poll as onDialog does. With no popup open by then
    // `act` never runs, so a test should check that it did.
    QTimer::singleShot(50, [act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        act(menu);
        // Closing the menu releases a caller waiting in its exec(). `act` must not delete the
        // menu, which is still used here.
        menu->close();
    });
}

// Separators are left out, so the list can be compared with the visible entries in their order.
QStringList textsOf(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

QModelIndex rowOfTitle(const QAbstractItemModel* model, const QString& title)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == title)
            return model->index(row, 0);
    return {};
}

// The whole text must match, including a mnemonic's ampersand if the action has one. Returns null
// when no entry matches.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

ListWidget* listOf(LibraryWidget& page)
{
    return page.findChild<ListWidget*>(QStringLiteral("LibraryView"));
}

// A page's tile view with its delegate, and a cell to paint in as the view
// would give it.
struct TileCanvas
{
    // Members are initialised in the order they are declared: `tiles` needs `list`, and `delegate`
    // needs `tiles`. The delegate is null if the tile view uses one of another class.
    explicit TileCanvas(LibraryWidget& page)
        : list(listOf(page)), tiles(list->getView(ListWidget::LargeIconView)),
          delegate(qobject_cast<IconModeDelegate*>(tiles->itemDelegate()))
    {
        // The delegate is called directly, so the view does not fill in the option; widget, cell
        // and font are set by hand. The 130 by 210 cell fits inside the 200 by 300 canvas.
        option.widget = tiles;
        option.rect = QRect(0, 0, 130, 210);
        option.font = tiles->font();
    }
    QModelIndex row(const char* id) const { return rowOf(list->model(), id); }
    void paint(const QModelIndex& index) { delegate->paint(&painter, option, index); }
    ListWidget* list;
    QAbstractItemView* tiles;
    IconModeDelegate* delegate;
    // QImage leaves new pixels uninitialised, so fill the canvas before comparing its colours.
    QImage canvas{200, 300, QImage::Format_ARGB32};
    // Declared after the canvas, so the painter is destroyed before the image it paints on.
    QPainter painter{&canvas};
    QStyleOptionViewItem option;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The books every page test shows: three series on disk, one of them in two
// volumes of which one is here, and two more known by their metadata alone.
inline void importLibraryBooks(Fixture::Library& library)
{
    using Fixture::volume;
    // On disk: three series, one of them in two volumes of which one is here.
    QVERIFY(library.importBook(volume("00001", 1, 1, "گلستان", "سعدی"), QColor(120, 40, 40)));
    // A failed check here returns from this helper only; the calling test goes on.
    QVERIFY(library.importBook(volume("00002", 1, 1, "مثنوی معنوی", "مولوی"), QColor(40, 90, 60)));
    // Volume 1 of 2, in two languages. Its second volume, "00003_002", comes from the metadata
    // below, which leaves this series partly on disk.
    QVERIFY(library.importBook(
        volume("00003", 1, 2, "الکافی", "کلینی", {QStringLiteral("fa"), QStringLiteral("ar")}),
        QColor(50, 60, 120)));
    // Known by their metadata alone.
    QStringList infos{Fixture::metadataXml(volume("00003", 2, 2, "الکافی", "کلینی",
                                                  {QStringLiteral("fa"), QStringLiteral("ar")})),
                      Fixture::metadataXml(volume("00004", 1, 1, "دیوان حافظ", "حافظ")),
                      Fixture::metadataXml(volume("00005", 1, 3, "شاهنامه", "فردوسی")),
                      Fixture::metadataXml(volume("00005", 2, 3, "شاهنامه", "فردوسی")),
                      Fixture::metadataXml(volume("00005", 3, 3, "شاهنامه", "فردوسی"))};
    // Counts volumes, not series: one of "00003", one of "00004" and three of "00005". With the
    // three packages, the library then holds eight volumes in five series.
    QCOMPARE(LibraryService::getInstance()->importBookInfo(infos), 5);
}

} // namespace
