// The address rows and the subject-tree page over a small SubjectTree.db, a
// library of one book and a gallery of one picture.
#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/StringDocument.h"
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Library/LibraryFixture.h"
#include "tools/gallerybuilder/GalleryBuilder.h"
#include "tools/subjecttreebuilder/SubjectTreeBuilder.h"
#include "Vesk/UI/Core/CoverView/DocumentCoverView.h"
#include "Vesk/UI/Core/GraphicView/ExtGraphicView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModel.h"
#include "Vesk/UI/SubjectTree/ArticleView/ArticleViewWidget.h"
#include "Vesk/UI/SubjectTree/SubjectAddressModel/SubjectAddressModel.h"
#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeForm.h"
#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeWidget.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeService.h"

#include <QGraphicsScene>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

using namespace Vesk;
using namespace Vesk::UI::SubjectTree;
using Vesk::Tools::SubjectTreeBuilder;
using Vesk::Document::StringListDocument::StringDocument;

namespace {

// Forty Arabic letters and two digits, 42 characters in all. Several tests compare this text
// whole, so it must come through the database, the row and the refusal unchanged.
const QString kClosedShort = QString(40, QChar(0x0628)) + QStringLiteral("12");

// The index of the node with this id among the rows below `parent`, loading as needed.
QModelIndex find(const QAbstractItemModel* model, int id, const QModelIndex& parent = {})
{
    // Depth first: a node's whole subtree is searched before its next sibling. The row count is
    // asked again on each pass, so rows that a model loads late are still visited.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(IdRole).toInt() == id)
            return index;
        const QModelIndex below = find(model, id, index);
        if (below.isValid())
            return below;
    }
    // An invalid index means that no node has the id. The recursion and activate() both test for
    // it.
    return {};
}

// Comparing the whole list checks the order of the tabs as well as which ones are there.
QStringList tabTitles(const QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Only the two ids are filled in. The model has to look up the passage, title and tree path by
// itself, which is what the row tests check.
std::shared_ptr<SubjectTreeAddressRelation> subjectRow(int node, int address)
{
    auto r = std::make_shared<SubjectTreeAddressRelation>();
    r->NodeId = node;
    r->AddressId = address;
    return r;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one library, one data
// folder and one page. withoutFileNothingIsWired() has to stay first because it needs the subject
// tree to be absent and then puts it in place. missingVolumeRowComesBack() adds a book that stays
// in the library for the slots after it.
class TestSubjectTreePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutFileNothingIsWired();
    void addressRows_data();
    void addressRows();
    void addressModelLists();
    void missingVolumeRowComesBack();
    void subjectNodeChoosesItsPage();
    void refusedBookShowsMessage();
    void clickOpensBookInMainWindow_data();
    void clickOpensBookInMainWindow();
    void pathLinkSelectsNode();
    void mashahirNodes();
    void articleTreeNodes();
    void articleLinkStaysInside();
    void galleryPictureInCoverWindow();
    void pictureView();
    void languageChangeRetitlesTabs();
    void savedStateIsEmpty();

private:
    SubjectTreeWidget& page();
    void activate(QTreeView* view, const QAbstractItemModel* model, int id);

    Fixture::Library m_library;
    // Declared before m_page, so the page is destroyed first and the folder with its files is
    // removed afterwards.
    QTemporaryDir m_dir;
    // Empty until the first call of page(), then kept until the test object goes.
    std::unique_ptr<SubjectTreeWidget> m_page;
    // The finished subject tree under another name and outside Data, so that the first test still
    // finds no SubjectTree.db.
    QString m_fixture;
};

void TestSubjectTreePage::initTestCase()
{
    // A failed check in this slot makes Qt Test skip all the other slots, so they can rely on the
    // fixture being complete.
    QVERIFY(m_library.ready());
    QVERIFY(m_dir.isValid());
    Settings::setApplicationDirPath(m_dir.path());
    // The gallery file is created in this folder below, so the folder has to exist first.
    QDir().mkpath(m_dir.path() + "/Data");
    // Series 10001, volume 1, which the page later reports as document 10001_001. Its single page
    // and item are what address 1 points to.
    QVERIFY(m_library.importBook(Fixture::volume("10001", 1, 1, "Open Book", "Writer"), Qt::darkBlue,
                                 "story 1 MainText : MainText\n"
                                 "pagelayout 1 1\n"
                                 "section 1 Chapter 1 : One\n"
                                 "item 1 story=1 section=1 : first words of the book\n"
                                 "page 1 number=1 layout=1\n"
                                 "break page=1 item=1 offset=0\n"));

    // Subjects 1 { 2 A { 3 A1 }, 4 B { 5 B1 }, 6 C }; people 1 { 2 P, 3 Q }; articles 1 { 2, 3 }.
    m_fixture = m_dir.path() + "/fixture.db";
    using T = SubjectTreeBuilder;
    SubjectTreeBuilder b;
    QVERIFY(b.create(m_fixture));
    // The last two values are the level and the parent. The root has level 0 and a null parent; A1
    // below has level 2 and parent 2.
    b.addNode(T::Subjects, 1, "root", 0, QVariant());
    b.addNode(T::Subjects, 2, "A", 1, 1);
    b.addNode(T::Subjects, 3, "A1", 2, 2);
    b.addNode(T::Subjects, 4, "B", 1, 1);
    b.addNode(T::Subjects, 5, "B1", 2, 4);
    b.addNode(T::Subjects, 6, "C", 1, 1);
    b.addNode(T::Mashahir, 1, "people", 0, QVariant());
    b.addNode(T::Mashahir, 2, "P", 1, 1);
    b.addNode(T::Mashahir, 3, "Q", 1, 1);
    b.addNode(T::Articles, 1, "articles", 0, QVariant());
    // The extra number is the article. Article 7 gets a record below and 99 does not, so node 3
    // tests an article that cannot be found.
    b.addNode(T::Articles, 2, "seven", 1, 1, 7);
    b.addNode(T::Articles, 3, "no record", 1, 1, 99);
    // The angle brackets are there to show that the passage is escaped in the row. The last value
    // is 1 for an address that may be opened and 0 for a refused one.
    b.addAddress(1, "10001", 1, 1, 1, 0, 5, "first <words>", "Open Book", 1);
    // The stored length, 151, is independent of the 42 characters of text. It is the length that
    // decides whether the row ends in dots.
    b.addAddress(2, "20002", 2, 1, 7, 0, 151, kClosedShort, "Closed", 0);
    // The opposite case: 200 characters of text with a stored length of 120, so the row is cut
    // without dots.
    b.addAddress(3, "20002", 1, 1, 9, 0, 120, QString(200, QChar('x')), "Closed", 0);
    // Allowed, but series 30003 is not imported here. missingVolumeRowComesBack() needs it to be
    // missing at first.
    b.addAddress(4, "30003", 1, 1, 1, 0, 5, "not in the library", "Elsewhere", 1);
    // Nodes 2 and 4 get no address of their own. Selecting them has to bring up the addresses of
    // their children: one through node 3, two through node 5.
    b.linkAddress(T::Subjects, 3, 1);
    b.linkAddress(T::Subjects, 5, 2);
    b.linkAddress(T::Subjects, 5, 3);
    b.linkAddress(T::Subjects, 6, 4);
    b.linkAddress(T::Mashahir, 2, 2);
    b.linkAddress(T::Mashahir, 3, 1);
    // The node comes first, then the article. Nodes 6 and 2 share article 7, but only node 6 also
    // has a picture, and that difference decides which tabs appear.
    b.linkArticle(6, 7);
    b.linkArticle(2, 7);
    b.linkMedia(6, 1);
    // The picture path climbs out of its folder on purpose; articleTreeNodes() expects that
    // nothing is drawn for it.
    b.addArticle(7, "<Article FromPage=\"10\" ToPage=\"12\"><MagazineName>Mag</MagazineName>"
                    "<ArticleName>Seven</ArticleName><writer>W</writer><link>https://example.org/7</link>"
                    "<Chekideh>../../outside.png</Chekideh></Article>");
    QVERIFY2(b.save(), qPrintable(b.error()));

    Vesk::Tools::GalleryBuilder g;
    QVERIFY(g.create(m_dir.path() + "/Data/gallery.db"));
    // The path is stored with a backslash, while galleryPictureInCoverWindow() expects the address
    // with a forward slash.
    g.addMedia(1, "sub\\pic.png", "a picture", QVariant(), 0);
    g.addCategory(1, "gallery", 0, QVariant());
    QVERIFY(g.ok());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The data property is used as a prefix without adding a separator, here and in the expected
    // address later on.
    QDir().mkpath(AppConfig::instance()->getDataProperty(0) + "sub");
    QVERIFY(picture.save(AppConfig::instance()->getDataProperty(0) + "sub/pic.png"));
}

// Builds the page on first use and hands out the same one afterwards. The first call must come
// after SubjectTree.db has been copied, since the page reads the file when it is built. Whatever
// node or tab one test leaves behind is what the next one starts with, so tests activate the node
// they need.
SubjectTreeWidget& TestSubjectTreePage::page()
{
    if (!m_page) {
        m_page = std::make_unique<SubjectTreeWidget>();
        m_page->resize(1000, 700);
        m_page->show();
    }
    return *m_page;
}

// Stands for a double-click on a node. The model has to be the one the view shows, as the index is
// passed on as it is. A failed QVERIFY leaves only this helper, and the calling test goes on to
// its next line.
void TestSubjectTreePage::activate(QTreeView* view, const QAbstractItemModel* model, int id)
{
    const QModelIndex index = find(model, id);
    QVERIFY(index.isValid());
    // Emitting the signal does not move the view's current index. Tests that look at
    // currentIndex() therefore see only what the page itself selected.
    emit view->activated(index);
}

void TestSubjectTreePage::withoutFileNothingIsWired()
{
    // A widget of its own and not page(), which would keep the state without a file for all later
    // tests.
    SubjectTreeWidget empty;
    QVERIFY(!empty.isInitialised());
    QVERIFY(!empty.subjectTree());
    QCOMPARE(empty.resultPage(), 1);
    QVERIFY(empty.form()->othersBgWidget->isHidden());
    QCOMPARE(empty.form()->label_3->text(), QString("No Permission for display book"));
    QCOMPARE(tabTitles(empty.form()->baseTabWidget), (QStringList{"Subjects", "Mashahir", "Articles"}));
    QCOMPARE(empty.form()->MenuWidget->maximumHeight(), 0);
    QCOMPARE(empty.objectName(), QString("SubjectTree"));
    // A double-click anywhere does nothing.
    emit empty.form()->subjectTree->getTreeView()->activated(QModelIndex());

    // The file arrives: the next page reads it.
    QVERIFY(QFile::copy(m_fixture, Settings::getApplicationDirDataPath() + "SubjectTree.db"));
}

// Each row names fragments that the HTML must contain and fragments that it must not.
void TestSubjectTreePage::addressRows_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("address");
    QTest::addColumn<QStringList>("contains");
    QTest::addColumn<QStringList>("lacks");
    // An allowed row carries two links: one with the length at the end (seven fields) and one
    // without it (six). clickOpensBookInMainWindow() shows that only the longer one opens the
    // book.
    QTest::newRow("allowed") << 3 << 1
                             << QStringList{"openBook,10001,1,1,1,0,5\")'>", "openBook,10001,1,1,1,0\")'>",
                                            "Open Book", "first &lt;words&gt;"}
                             << QStringList{"<words>", "ForbiddenBook"};
    // A refused link starts with the address id, 2, in place of the series; the next 2 is the
    // volume. The volume is named in the title because it is not the first, and the stored length
    // of 151 adds the dots.
    QTest::newRow("refused, later volume, long")
        << 5 << 2
        << QStringList{"ForbiddenBook,2,2,1,7,0,151", "Closed, Volume: 2, Page: 7",
                       kClosedShort + " ... </div>"}
        << QStringList{"openBook"};
    // Of the 200 characters 150 are shown, so 151 in a row must not occur. The stored length of
    // 120 adds no dots, and volume 1 is not named.
    QTest::newRow("refused, first volume, cut")
        << 5 << 3
        << QStringList{"ForbiddenBook,3,1,1,9,0,120", ">Closed, Page: 9<",
                       QString(150, QChar('x')) + "</div>"}
        << QStringList{QString(151, QChar('x')), " ... ", "Volume"};
}

void TestSubjectTreePage::addressRows()
{
    QFETCH(int, node);
    QFETCH(int, address);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, lacks);
    SubjectAddressModel model;
    // setData() has one overload for each kind of relation, so the vector's type is spelled out.
    model.setData(QVector<std::shared_ptr<SubjectTreeAddressRelation>>{subjectRow(node, address)});
    const QString html = model.index(0, 0).data().toString();
    for (const QString& part : contains)
        QVERIFY2(html.contains(part), qPrintable(part + "\n" + html));
    for (const QString& part : lacks)
        QVERIFY2(!html.contains(part), qPrintable(part + "\n" + html));
    // The id role gives the tree node, not the address: 5 for both refused rows.
    QCOMPARE(model.index(0, 0).data(IdRole).toInt(), node);
    QCOMPARE(model.index(0, 0).data(AllowedRole).toBool(), address == 1);
}

void TestSubjectTreePage::addressModelLists()
{
    SubjectAddressModel model;
    // Four is the value of Qt::AlignHCenter.
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 4);
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), 4);
    model.setData(QVector<std::shared_ptr<SubjectTreeAddressRelation>>{subjectRow(5, 2), subjectRow(5, 3),
                                                                       subjectRow(3, 1)});
    QCOMPARE(model.rowCount(), 3);
    // Two addresses of the same node share its id, so the id role alone does not tell rows apart.
    QCOMPARE(model.index(0, 0).data(IdRole), model.index(1, 0).data(IdRole));
    QCOMPARE(model.index(2, 0).data(TreePathRole).toString(), QString("A / A1"));
    QCOMPARE(model.index(0, 0).data(TreePathRole).toString(), QString("B / B1"));
    QVERIFY(model.getFullTextOfForbiddenBook(3).isEmpty()); // not fetched yet
    // Asking for the row's text is what fetches address 3. After that its full passage can be had,
    // all 200 characters, although the row itself shows only 150.
    model.index(1, 0).data();
    QCOMPARE(model.getFullTextOfForbiddenBook(3), QString(200, QChar('x')));
    // Row 7 of three gives an invalid index, which has to be answered with a null address and an
    // empty value.
    QVERIFY(!model.getAddress(model.index(7, 0)));
    QVERIFY(!model.index(7, 0).data().isValid());

    // Node 2 exists in both trees. Its path must now be P from the people tree and not A from the
    // subjects, so the path depends on the type of relation last set.
    auto people = std::make_shared<MashahirTreeAddressRelation>();
    people->NodeId = 2;
    people->AddressId = 2;
    model.setData(QVector<std::shared_ptr<MashahirTreeAddressRelation>>{people});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data(TreePathRole).toString(), QString("P")); // the other tree
    model.setData(QVector<std::shared_ptr<SubjectTreeAddressRelation>>{});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getFullTextOfForbiddenBook(3), QString(200, QChar('x'))); // caches kept
}

// The message for a missing book must not be remembered as the row's text: the same model, without
// a new setData(), shows the link once the book is there.
void TestSubjectTreePage::missingVolumeRowComesBack()
{
    SubjectAddressModel model;
    model.setData(QVector<std::shared_ptr<SubjectTreeAddressRelation>>{subjectRow(6, 4)});
    QCOMPARE(model.index(0, 0).data().toString(), QString("Cant find book in data"));
    QVERIFY(m_library.importBook(Fixture::volume("30003", 1, 1, "Elsewhere", "W"), Qt::gray));
    QVERIFY(model.index(0, 0).data().toString().contains("openBook,30003,1,1,1,0,5"));
}

// Result page 0 is the address list with the book beside it, and page 1 holds the result tabs.
// Which one appears depends on whether articles or pictures belong to the node.
void TestSubjectTreePage::subjectNodeChoosesItsPage()
{
    SubjectTreeWidget& p = page();
    QVERIFY(p.isInitialised());
    const auto* ui = p.form();
    QTreeView* tree = ui->subjectTree->getTreeView();

    // A leaf with an address and nothing else: the address list over the book.
    activate(tree, p.subjectTree(), 3);
    QCOMPARE(p.resultPage(), 0);
    QCOMPARE(ui->subjectWidgetCountlabel->text(), QString(" Subject Results Found: 1"));
    QVERIFY(!ui->pathBgWidget->isHidden());
    QCOMPARE(ui->subjectPathLabel->text(),
             QString("<a href=\"pathInTree;;3\" style=\"text-decoration:none\">A / A1</a>"));
    QVERIFY(p.currentDocument() == ui->documentWidget);
    QVERIFY(ui->documentWidget->getDocument());
    // The id is made of the series and the volume in three digits.
    QCOMPARE(ui->documentWidget->getDocument()->getId(), QString("10001_001"));

    // A node with an article and a picture: the result tabs, with both.
    activate(tree, p.subjectTree(), 6);
    QCOMPARE(p.resultPage(), 1);
    QCOMPARE(tabTitles(ui->resultTabWidget), (QStringList{"Display", "Articles", "images"}));
    QVERIFY(!ui->othersBgWidget->isHidden());
    QCOMPARE(p.articles()->rowCount(), 1);
    QCOMPARE(p.articles()->item(0)->text(), QString("Seven"));
    QVERIFY(
        ui->articleViewWidget_2->form()->articleDescLabel->text().startsWith("Mag; Seven; W; Page 10-12"));
    QCOMPARE(p.gallery()->rowCount(), 1);
    QCOMPARE(ui->subjectWidgetCountlabel_2->text(), QString(" Subject Results Found: 1"));

    // An inner node with an article but no address of its own: its child's
    // address, the article tab only.
    activate(tree, p.subjectTree(), 2);
    // Coming from node 6, the picture tab has to go again, because node 2 has an article but no
    // picture.
    QCOMPARE(tabTitles(ui->resultTabWidget), (QStringList{"Display", "Articles"}));
    // The path names node 3, where the address is linked, and not node 2, which was activated.
    QCOMPARE(ui->subjectPathLabel_2->text(),
             QString("<a href=\"pathInTree;;3\" style=\"text-decoration:none\">A / A1</a>"));
}

// Node 4 has no address itself. Both results come from its child 5, which is why the path leads
// there, and the first of them is the refused address 2.
void TestSubjectTreePage::refusedBookShowsMessage()
{
    SubjectTreeWidget& p = page();
    const auto* ui = p.form();
    activate(ui->subjectTree->getTreeView(), p.subjectTree(), 4);
    QCOMPARE(p.resultPage(), 0);
    QCOMPARE(ui->subjectWidgetCountlabel->text(), QString(" Subject Results Found: 2"));
    QVERIFY(ui->subjectPathLabel->text().contains("pathInTree;;5"));
    // The book page shows the message and the passage, never the book.
    QVERIFY(!ui->documentWidget->isHidden());
    // The cast succeeds only for a document made of plain strings, so it tells the refusal from a
    // real book.
    const auto refusal = std::dynamic_pointer_cast<const StringDocument>(
        ui->documentWidget->getDocument());
    QVERIFY(refusal);
    QCOMPARE(refusal->itemCount(), 2);
    QCOMPARE(refusal->itemAt(0)->getContext(),
             StringDocument::toMarkup("<p class=\"HtmlMessage\">No Permission for display book</p>"));
    QCOMPARE(refusal->itemAt(1)->getContext(), StringDocument::toMarkup(kClosedShort));

    // The next allowed address brings the book back.
    activate(ui->subjectTree->getTreeView(), p.subjectTree(), 3);
    QCOMPARE(ui->documentWidget->getDocument()->getId(), QString("10001_001"));
}

void TestSubjectTreePage::clickOpensBookInMainWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariantList>("opened"); // empty: nothing opens
    // The series is filled up to five digits, so 7 becomes 00007. The page stays a string, while
    // the other places are passed as numbers.
    QTest::newRow("header") << "openBook,7,1,2,15,120,40" << QVariantList{"00007", 1, 2, "15", 120, 40};
    // Six digits are already longer than five and are neither cut nor filled.
    QTest::newRow("long series") << "openBook,123456,1,2,15,0,1" << QVariantList{"123456", 1, 2, "15", 0, 1};
    // A series that is no number is read as 0 and then filled up like the others.
    QTest::newRow("not a number") << "openBook,x,1,2,15,0,1" << QVariantList{"00000", 1, 2, "15", 0, 1};
    // Only six fields, as the length is missing, so nothing is opened.
    QTest::newRow("box double-click") << "openBook,7,1,2,15,0" << QVariantList{};
    QTest::newRow("refused") << "ForbiddenBook,2,2,1,7,0,151" << QVariantList{};
}

void TestSubjectTreePage::clickOpensBookInMainWindow()
{
    QFETCH(QString, action);
    QFETCH(QVariantList, opened);
    SubjectTreeWidget& p = page();
    QSignalSpy spy(ApplicationController::instance(), &ApplicationController::openDocumentBySeriesId);
    // The subject and the people lists must behave alike. takeFirst() empties the spy, so the
    // second list is again expected to give exactly one signal.
    for (auto* holder : {p.form()->addressLazyTextView, p.form()->mashahirLazyTextView}) {
        emit holder->lazyTextView()->userEvent(action);
        if (opened.isEmpty()) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.takeFirst(), opened);
        }
    }
}

void TestSubjectTreePage::pathLinkSelectsNode()
{
    SubjectTreeWidget& p = page();
    const auto* ui = p.form();
    QTreeView* tree = ui->subjectTree->getTreeView();
    emit ui->subjectPathLabel->linkActivated("pathInTree;;5");
    QCOMPARE(tree->currentIndex().data(IdRole).toInt(), 5);
    QCOMPARE(tree->currentIndex().data().toString(), QString("B1"));
    // An id that is no number, an unknown prefix and a field too many must each leave node 5
    // selected.
    for (const QString& ignored : {"pathInTree;;x", "elsewhere;;3", "pathInTree;;3;;4"}) {
        emit ui->subjectPathLabel->linkActivated(ignored);
        QCOMPARE(tree->currentIndex().data(IdRole).toInt(), 5);
    }
    // The people path has a prefix of its own. Node 3 is Q there but A1 among the subjects, so the
    // result shows which tree was searched.
    emit ui->mashahirPathLabel->linkActivated("pathInTreeMashahir;;3");
    QCOMPARE(ui->mashahirTree->getTreeView()->currentIndex().data().toString(), QString("Q"));
}

// A refusal looks different here from the one on the subject tab: page 1 of the stack shows the
// message and the passage in a text box, and page 0 shows the book.
void TestSubjectTreePage::mashahirNodes()
{
    SubjectTreeWidget& p = page();
    const auto* ui = p.form();
    QTreeView* tree = ui->mashahirTree->getTreeView();
    activate(tree, p.mashahirTree(), 2);
    QCOMPARE(ui->mashahirWidgetCountlabel->text(), QString(" Subject Results Found: 1"));
    QCOMPARE(ui->textStackedWidget_3->currentIndex(), 1);
    QCOMPARE(ui->textEdit_3->toPlainText(), kClosedShort);
    QCOMPARE(ui->label_3->text(), QString("No Permission for display book"));
    QVERIFY(ui->mashahirPathLabel->text().contains("pathInTreeMashahir;;2"));

    activate(tree, p.mashahirTree(), 3);
    QCOMPARE(ui->textStackedWidget_3->currentIndex(), 0);
    QCOMPARE(ui->mashahirDocumentWidget->getDocument()->getId(), QString("10001_001"));
}

void TestSubjectTreePage::articleTreeNodes()
{
    SubjectTreeWidget& p = page();
    const auto* ui = p.form();
    QTreeView* tree = ui->articleTree->getTreeView();
    ArticleViewWidget* view = ui->articleViewWidget;
    activate(tree, p.articleTree(), 2);
    QCOMPARE(view->form()->articleDescLabel->text(), QString("Mag; Seven; W; Page 10-12"));
    QCOMPARE(view->form()->articlelinkLabel->text(),
             QString("<a href=\"https://example.org/7\" style=\"text-decoration:none\">click here to see "
                     "article</a>"));
    // A picture named out of the media folder is not read.
    QVERIFY(!view->scene() || view->scene()->items().isEmpty());

    // Article 99 has no record, so the texts of the article shown before must be cleared and not
    // left standing.
    activate(tree, p.articleTree(), 3);
    QVERIFY(view->form()->articleDescLabel->text().isEmpty());
    QVERIFY(view->form()->articlelinkLabel->text().isEmpty());
}

void TestSubjectTreePage::articleLinkStaysInside()
{
    QVERIFY(ArticleViewWidget::isWebAddress(QUrl("https://example.org/a")));
    QVERIFY(ArticleViewWidget::isWebAddress(QUrl("http://example.org")));
    for (const char* other :
         {"file:///usr/bin/xterm", "javascript:alert(1)", "ftp://example.org/a", "https://"})
        QVERIFY2(!ArticleViewWidget::isWebAddress(QUrl(other)), other);
}

void TestSubjectTreePage::galleryPictureInCoverWindow()
{
    SubjectTreeWidget& p = page();
    activate(p.form()->subjectTree->getTreeView(), p.subjectTree(), 6);
    QListView* list = p.form()->listWidgetGallery;
    // A QPointer turns null when its object is deleted. That it is still set after the window
    // closed shows that the window is kept.
    QPointer<Vesk::UI::Core::DocumentCoverView> shown;
    // The window is modal, so the double-click does not return until it is closed. The timer has
    // to be set beforehand; it fires in the window's own event loop, notes the cover view and
    // rejects it.
    auto closeSoon = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget* window = QApplication::activeModalWidget())
                shown = window->findChild<Vesk::UI::Core::DocumentCoverView*>();
            if (shown)
                shown->reject();
        });
    };
    closeSoon();
    emit list->doubleClicked(p.gallery()->index(0, 0));
    QVERIFY(shown);
    QCOMPARE(shown->model()->index(0, 0).data(Qt::UserRole).toUrl(),
             QUrl::fromUserInput(AppConfig::instance()->getDataProperty(0) + "sub/pic.png"));
    QCOMPARE(shown->descriptionLabel()->text(), QString("a picture"));
    QPointer<Vesk::UI::Core::DocumentCoverView> first = shown;
    closeSoon();
    emit list->doubleClicked(p.gallery()->index(0, 0));
    QCOMPARE(shown.data(), first.data()); // reused
}

void TestSubjectTreePage::pictureView()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(file));
    ArticleViewWidget view;
    // An empty path on a new view makes no scene at all. After a picture it keeps the scene and
    // only removes its items, as checked below.
    view.setImage(QString());
    QVERIFY(!view.scene());
    view.setImage(file);
    QGraphicsScene* first = view.scene();
    QCOMPARE(first->items().size(), 1);
    view.setImage(QString());
    QCOMPARE(view.scene(), first);
    QVERIFY(first->items().isEmpty());
    view.setImage(dir.filePath("missing.png"));
    QVERIFY(view.scene() != first);
    QCOMPARE(view.scene()->items().size(), 1); // an empty picture, no message

    // Ctrl and the wheel ask for zoom and do not scroll.
    QSignalSpy zoomIn(view.pictureView(), &Vesk::UI::Core::ExtGraphicView::zoomIn);
    QSignalSpy zoomOut(view.pictureView(), &Vesk::UI::Core::ExtGraphicView::zoomOut);
    // Sends the wheel to the viewport, where a scroll area receives it. The return value tells
    // whether the event was accepted, that is, not passed on for scrolling.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.pictureView()->viewport(), &event);
        return event.isAccepted();
    };
    QVERIFY(wheel(120, Qt::ControlModifier));
    wheel(-120, Qt::ControlModifier);
    wheel(120, Qt::NoModifier);
    // Zoom asks for Ctrl alone. With Shift added nothing may be signalled, so the four events give
    // one zoom in and one zoom out.
    wheel(120, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(zoomIn.count(), 1);
    QCOMPARE(zoomOut.count(), 1);
}

void TestSubjectTreePage::languageChangeRetitlesTabs()
{
    SubjectTreeWidget& p = page();
    const auto* ui = p.form();
    // Wrong texts are put in first. Otherwise the checks would pass even if the language change
    // did nothing.
    ui->baseTabWidget->setTabText(0, "changed");
    // The count of the places shown is written again in the new language.
    activate(ui->subjectTree->getTreeView(), p.subjectTree(), 3);
    ui->subjectWidgetCountlabel->setText("old language");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&p, &change);
    QCOMPARE(ui->baseTabWidget->tabText(0), QString("Subjects"));
    QCOMPARE(ui->subjectWidgetCountlabel->text(), QString(" Subject Results Found: 1"));
    QCOMPARE(ui->label_3->text(), QString("No Permission for display book"));
}

void TestSubjectTreePage::savedStateIsEmpty()
{
    Serialization::runQueuedRegistrations();
    // Registering the same class a second time returns false.
    QVERIFY(!UI::registerSerializableObject<SubjectTreeWidget>()); // already there from load time
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    QVERIFY(Serialization::serialize(out, page()));
    QCOMPARE(bytes.size(), 0);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(Serialization::deserialize(in, page()));
    // Reading anything from the empty array would set the stream to ReadPastEnd, so the Ok status
    // shows that nothing was read.
    QCOMPARE(in.status(), QDataStream::Ok);
}

VESK_TEST_MAIN(TestSubjectTreePage)
#include "tst_subjecttreepage.moc"
