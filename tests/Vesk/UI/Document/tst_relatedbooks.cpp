// The related books of a book: the checkable tree of the related-books pane,
// the steps from link to link through pages and volumes that open each
// link's place in the related pane, and the full-window book dialog.

#include "BookLibrary.h"
#include "PageHelpers.h"
#include "RecordingTextView.h"
#include "SampleBooks.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/RelationTreeModel.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Document/FullDocument/FullDocumentDialog.h"
#include "Vesk/UI/Document/FullDocument/FullDocumentWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IParser.h"
#include "core/document/IRange.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using Vesk::UI::Core::ContainerWidget;
using Vesk::UI::Document::DocumentWidget;
using Vesk::UI::Document::FullDocumentDialog;
using Vesk::UI::Document::RelationTreeModel;
namespace Core = Vesk::UI::Core;

namespace {

// The books the links lead to: Fixture::linkTarget, a destination (id 4) on
// its second page, and a translation of one page.
const char* const otherTarget = R"(story 1 MainText
section 1 Chapter 1 : ترجمه
item 1 story=1 section=1 : متن ترجمه.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
)";

// A commentary in two volumes: links to "L" on pages 1 and 3 of the first
// volume (page 3 names two books over the same words), none on page 2, and
// one on the second volume's second page.
const char* const commentaryOne = R"(story 1 MainText
section 1 Chapter 1 : شرح
item 1 story=1 section=1 : آغاز <format class="Link" Book="L" Jeld="1" Section="1" Page="2" Id="4">پیوند یکم</format> در متن.
item 2 story=1 section=1 : بند بی‌پیوند.
item 3 story=1 section=1 : سپس <format class="Link" Book="M" Jeld="1" Section="1" Page="1" Id="9"><format class="Link" Book="L" Jeld="1" Section="1" Page="2" Id="4">دو کتاب</format></format> پایان.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
page 3 serial=3 number=3 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
break page=3 item=3 offset=0
)";

const char* const commentaryTwo = R"(story 1 MainText
section 1 Chapter 1 : شرح دوم
item 1 story=1 section=1 : جلد دوم بی‌پیوند.
item 2 story=1 section=1 : و <format class="Link" Book="L" Jeld="1" Section="1" Page="2" Id="4">پیوند جلد دوم</format> اینجا.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
)";

const QString groupLinks = QStringLiteral(
    "<group-link guid-group=\"g1\" link-name=\"L\" link-type=\"sharh\" linked-localId=\"00800\"/>"
    "<group-link guid-group=\"g2\" link-name=\"M\" link-type=\"sharh\" linked-localId=\"00820\"/>");

// A book page with a volume box and a related pane, as a book tab wires it.
struct Host
{
    Host()
    {
        window.resize(900, 600);
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new ContainerWidget(&window);
        new QHBoxLayout(bar);
        volumes = new QComboBox(bar);
        volumes->setObjectName(QStringLiteral("VolumeBox_1"));
        bar->layout()->addWidget(volumes);
        auto* pageEdit = new QLineEdit(bar);
        pageEdit->setObjectName(QStringLiteral("PageEdit_1"));
        bar->layout()->addWidget(pageEdit);
        page = new DocumentWidget(&window);
        layout->addWidget(bar);
        layout->addWidget(page);
        bar->setBuddy(page);
        related.addTab(new BookTab, QString());
        page->addRelatedWidget(&related, Core::WidgetRole::None);
    }

    RecordingTextView* view() const { return qobject_cast<RecordingTextView*>(page->lazyTextView()); }
    QPushButton* button(const char* name) const { return page->findChild<QPushButton*>(QLatin1String(name)); }
    RelationTreeModel* model() const
    {
        auto* tree = page->findChild<QTreeView*>(QStringLiteral("relatedBooksTreeView"));
        return tree ? qobject_cast<RelationTreeModel*>(tree->model()) : nullptr;
    }
    // The page in the related pane of the book open there.
    RecordingTextView* relatedView(const QString& seriesId)
    {
        QWidget* tab = related.findTabById(seriesId);
        auto* other = tab ? tab->findChild<DocumentWidget*>() : nullptr;
        return other ? qobject_cast<RecordingTextView*>(other->lazyTextView()) : nullptr;
    }
    // The view shows the selection at its top, as the real views do when
    // they scroll to it: the page's place follows.
    void follow()
    {
        view()->answer = view()->selected;
        page->updateControls(0);
    }
    QString selectedText() const
    {
        return view()->selected ? view()->selected->getPlainText().trimmed() : QString();
    }

    QWidget window;
    QComboBox* volumes;
    DocumentWidget* page;
    Core::TabWidget related;
};

// The page's related books have no step waiting for the clicks to end:
// their delay timer is idle.
bool noStepWaiting(const QObject* page)
{
    for (const QObject* child : page->findChildren<QObject*>())
        if (qstrcmp(child->metaObject()->className(), "Vesk::UI::Document::RelatedBooks") == 0)
            for (const QTimer* timer : child->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
                if (timer->isActive())
                    return false;
    return true;
}

} // namespace

class RelatedBooksTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        Core::ILazyTextViewFactory::setInstance(std::make_shared<RecordingFactory>());
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        using Fixture::volume;
        QVERIFY(m_library->import(volume("00800", 1, 1, QStringLiteral("متن اصلی")), Fixture::linkTarget));
        QVERIFY(m_library->import(volume("00820", 1, 1, QStringLiteral("ترجمه")), otherTarget));
        QVERIFY(m_library->import(volume("00900", 1, 2, QStringLiteral("شرح دوجلدی")), commentaryOne, QString(),
                                  groupLinks));
        QVERIFY(m_library->import(volume("00900", 2, 2, QStringLiteral("شرح دوجلدی")), commentaryTwo, QString(),
                                  groupLinks));
    }

    // Every related book starts chosen; unchecking them all takes the links
    // out of the text and hides the step buttons.
    void treeOfRelatedBooks()
    {
        Host host;
        host.window.show();
        QVERIFY(host.page->initTab(QStringLiteral("00800")));
        QVERIFY(!host.model());
        QVERIFY(host.button("nextRelationBtn")->isHidden());

        QVERIFY(host.page->initTab(QStringLiteral("00900")));
        RelationTreeModel* model = host.model();
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 1);
        const QModelIndex group = model->index(0, 0);
        QCOMPARE(model->rowCount(group), 2);
        QCOMPARE(group.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QStringList titles{model->index(0, 0, group).data().toString(), model->index(1, 0, group).data().toString()};
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("ترجمه"), QStringLiteral("متن اصلی")}));
        auto settings = [&] { return host.page->documentParser()->getParserSettings(); };
        QVERIFY(settings().has(Vesk::ParserSettings::ShowRelatedLinks));
        QStringList symbols = settings().bookSymbols;
        symbols.sort();
        QCOMPARE(symbols, (QStringList{"L", "M"}));
        QVERIFY(!host.button("nextRelationBtn")->isHidden());

        const int updates = host.view()->updates;
        QVERIFY(model->setData(group, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!settings().has(Vesk::ParserSettings::ShowRelatedLinks));
        QVERIFY(settings().bookSymbols.isEmpty());
        QVERIFY(host.button("nextRelationBtn")->isHidden());
        QVERIFY(host.button("prevRelationBtn")->isHidden());
        QVERIFY(host.view()->updates > updates);

        // One book chosen: only its links.
        const QModelIndex book = model->index(0, 0, group);
        QVERIFY(model->setData(book, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(settings().bookSymbols.size(), 1);
        QVERIFY(!host.button("nextRelationBtn")->isHidden());

        // A book without related books shows no links of the one before.
        QVERIFY(host.page->initTab(QStringLiteral("00820")));
        QVERIFY(!settings().has(Vesk::ParserSettings::ShowRelatedLinks));
        QVERIFY(!host.model());
    }

    // Next and previous walk the links of the chosen books through the
    // pages and the volumes; each step selects the link and opens its place
    // in the related pane.
    void stepsThroughLinks()
    {
        MessageCatcher catcher;
        Host host;
        host.window.show();
        QVERIFY(host.page->initTab(QStringLiteral("00900")));
        QCOMPARE(host.volumes->count(), 2);
        QPushButton* next = host.button("nextRelationBtn");
        QPushButton* previous = host.button("prevRelationBtn");

        // Quick clicks make one step, half a second after the last.
        const int scrolled = host.view()->scrolledRanges.size();
        next->click();
        next->click();
        next->click();
        QVERIFY(!host.view()->selected);
        QTRY_VERIFY(host.view()->selected);
        QVERIFY(noStepWaiting(host.page));
        QCOMPARE(host.view()->scrolledRanges.size(), scrolled + 1);
        QVERIFY(host.selectedText().startsWith(QStringLiteral("پیوند یکم")));
        // The related pane shows the linked place.
        RecordingTextView* target = host.relatedView(QStringLiteral("00800"));
        QVERIFY(target);
        QVERIFY(target->selected);
        QCOMPARE(target->selected->getPlainText().trimmed(), QStringLiteral("این بند شرح می‌شود."));
        host.follow();

        // Page 2 has no link: the next step is on page 3, where two books
        // share the words. The book open in the pane is the one shown.
        next->click();
        QTRY_VERIFY(host.selectedText().startsWith(QStringLiteral("دو کتاب")));
        QVERIFY(!host.relatedView(QStringLiteral("00820")));
        host.follow();

        // Past the volume's last link: the next volume, its first link a
        // second later.
        next->click();
        QTRY_COMPARE(host.volumes->currentIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(host.selectedText().startsWith(QStringLiteral("پیوند جلد دوم")), 3000);
        QCOMPARE(host.page->getDocument()->getId(), QStringLiteral("00900_002"));
        host.follow();

        next->click();
        QTRY_VERIFY(catcher.messages.contains(QStringLiteral("No forward relation")));

        // The cursor ran off the end: stepping back starts again from the
        // page shown, and from the first link of a volume goes on to the
        // last link of the volume before.
        host.view()->selected.reset();
        previous->click();
        QTRY_VERIFY(host.selectedText().startsWith(QStringLiteral("پیوند جلد دوم")));
        host.follow();
        previous->click();
        QTRY_COMPARE(host.volumes->currentIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(host.selectedText().startsWith(QStringLiteral("دو کتاب")), 3000);
        host.follow();
        previous->click();
        QTRY_VERIFY(host.selectedText().startsWith(QStringLiteral("پیوند یکم")));
        host.follow();
        previous->click();
        QTRY_VERIFY(catcher.messages.contains(QStringLiteral("No backward relation")));

        // With only the other book chosen, a step opens that book.
        RelationTreeModel* model = host.model();
        const QModelIndex group = model->index(0, 0);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex book = model->index(row, 0, group);
            const bool other = book.data().toString() == QStringLiteral("ترجمه");
            QVERIFY(model->setData(book, other ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
        }
        next->click();
        QTRY_VERIFY(host.relatedView(QStringLiteral("00820")));
        QVERIFY(host.selectedText().startsWith(QStringLiteral("دو کتاب")));
    }

    // The full-window dialog: one window for the process, showing the book
    // asked for at its page; closing it leaves the window it came from as
    // it was.
    void fullWindowBook()
    {
        QWidget first;
        first.show();
        FullDocumentDialog::showDocument(&first, QStringLiteral("00900"), 1, 1, QStringLiteral("3"), false, true);
        FullDocumentDialog& dialog = FullDocumentDialog::instance();
        QVERIFY(dialog.frame());
        QVERIFY(dialog.frame()->isVisible());
        QVERIFY(dialog.frame()->isModal());
        QCOMPARE(dialog.frame()->size(), QSize(800, 600));
        DocumentWidget* book = dialog.widget()->document();
        QCOMPARE(book->getDocument()->getId(), QStringLiteral("00900_001"));
        auto* view = qobject_cast<RecordingTextView*>(book->lazyTextView());
        QVERIFY(!view->scrolledRanges.isEmpty());
        QCOMPARE(view->scrolledRanges.last()->getStartItem()->getSerialNo(), 3);
        QVERIFY(book->visibleTocPane() && book->visibleFindPane() && !book->visibleSettingPane());
        QVERIFY(!book->getVisiblePageMark());
        // The tool bar reaches the page: its volume box lists the volumes.
        auto* volumes = dialog.widget()->findChild<QComboBox*>(QStringLiteral("VolumeBox_comboBox"));
        QCOMPARE(volumes->count(), 2);

        // Another parent, not modal: the same window, the next book. A
        // section that has no such number is looked up under the next one.
        // A book tab, a container, may be the parent too.
        auto* second = new Core::ContainerWidget;
        Core::Frame* frame = dialog.frame();
        view->scrolledRanges.clear();
        FullDocumentDialog::showDocument(second, QStringLiteral("00800"), 1, 0, QStringLiteral("2"), false, false);
        QCOMPARE(dialog.frame(), frame);
        QCOMPARE(frame->parentWidget(), &first);
        QVERIFY(!frame->isModal());
        QCOMPARE(book->getDocument()->getId(), QStringLiteral("00800_001"));
        QCOMPARE(view->scrolledRanges.last()->getStartItem()->getSerialNo(), 2);

        // An unknown series, or a page that is not there, leaves the book.
        view->scrolledRanges.clear();
        FullDocumentDialog::showDocument(second, QStringLiteral("99999"), 1, 1, QStringLiteral("1"), false, false);
        FullDocumentDialog::showDocument(second, QStringLiteral("00800"), 1, 1, QStringLiteral("9"), false, false);
        QCOMPARE(book->getDocument()->getId(), QStringLiteral("00800_001"));
        QVERIFY(view->scrolledRanges.isEmpty());

        frame->close();
        QVERIFY(!frame->isVisible());
        QVERIFY(first.isVisible());
        FullDocumentDialog::showDocument(second, QStringLiteral("00800"), 1, 1, QStringLiteral("1"), false, false);
        QVERIFY(frame->isVisible());

        // A window gone with its parent is made anew.
        frame->close();
        first.close();
        delete frame;
        QVERIFY(!dialog.frame());
        FullDocumentDialog::showDocument(second, QStringLiteral("00800"), 1, 1, QStringLiteral("1"), false, false);
        QVERIFY(dialog.frame());
        QCOMPARE(dialog.frame()->parentWidget(), second);
        // The window goes with its parent.
        delete second;
        QVERIFY(!dialog.frame() && !dialog.widget());
    }

    // Pictures for a person to look at, saved where VESK_SCREENSHOT says:
    // a book tab with its related-books pane and the related book opened
    // below, and the full-window book.
    void screenshot()
    {
        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (file.isEmpty())
            QSKIP("VESK_SCREENSHOT names no file");
        MessageCatcher catcher;
        Vesk::Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(), true).isEmpty());
        Vesk::UI::Document::DocumentTabWidget tab;
        tab.setLayoutDirection(Qt::RightToLeft);
        tab.resize(1100, 750);
        DocumentWidget* page = tab.documentWidget();
        QVERIFY(page->initTab(QStringLiteral("00900")));
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        page->setVisibleRelatedBooksPane(true);
        auto* panes = page->findChild<QStackedWidget*>(QStringLiteral("stackedTocWidget"));
        panes->setCurrentWidget(page->findChild<QWidget*>(QStringLiteral("relatedBooksPage")));
        page->findChild<QPushButton*>(QStringLiteral("nextRelationBtn"))->click();
        QTRY_VERIFY(tab.relatedWidgetsBuilt());
        QCoreApplication::processEvents();
        QVERIFY(tab.grab().save(file));

        // The full-window book, opened from the book tab.
        delete FullDocumentDialog::instance().frame();
        FullDocumentDialog::showDocument(&tab, QStringLiteral("00800"), 1, 1, QStringLiteral("2"), false, false);
        Core::Frame* frame = FullDocumentDialog::instance().frame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCoreApplication::processEvents();
        QVERIFY(frame->grab().save(QFileInfo(file).path() + QStringLiteral("/full-") + QFileInfo(file).fileName()));
        // The tab takes the window with it.
        frame->close();
        QVERIFY2(catcher.messages.isEmpty(), qPrintable(catcher.messages.join('\n')));
    }
};

VESK_TEST_MAIN(RelatedBooksTest)
#include "tst_relatedbooks.moc"
