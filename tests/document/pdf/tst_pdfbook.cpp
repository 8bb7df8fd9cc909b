#include "core/document/IDocumentFactory.h"
#include "core/document/ItemReader.h"
#include "document/pdf/Document.h"
#include "document/pdf/DocumentFactory.h"
#include "document/pdf/Items.h"
#include "document/pdf/Range.h"
#include "pdfviewer/plugin/interface/Model.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QFile>
#include <QPluginLoader>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Vesk;
using namespace Vesk::Document;

namespace {

// A story of another kind of book.
class ForeignStory : public IStory
{
public:
    ForeignStory(StoryType type, QString name) : m_type(type), m_name(std::move(name)) {}
    StoryType getType() const override { return m_type; }
    QString getName() const override { return m_name; }

private:
    StoryType m_type;
    QString m_name;
};

} // namespace

class TestPdfBook : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Plugin* m_plugin = nullptr;
    int m_loads = 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    std::shared_ptr<PDF::Document> book(const QString& name) const
    {
        auto factory = IDocumentFactory::registeredFactory(DocumentFormat::Pbk);
        return std::dynamic_pointer_cast<PDF::Document>(
            factory->createDocument(path(name), DocumentFormat::Pbk));
    }

    static QStringList pageNumbers(const QVector<std::shared_ptr<IPage>>& pages)
    {
        QStringList numbers;
        for (const auto& page : pages)
            numbers << page->getNumber();
        return numbers;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QPluginLoader loader(Testing::buildRoot() + "/Bin/Vesk/libFolvoView_Plug.so");
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        m_plugin = qobject_cast<Plugin*>(loader.instance());
        QVERIFY(m_plugin);
        PDF::Document::setLoader([this](const QString& file) {
            ++m_loads;
            return m_plugin->loadDocument(file);
        });

        using namespace PdfFixtures;
        QVERIFY(writeTextPdf(path("three.pdf"), {"one", "two", "three"}));
        QVERIFY(writeTextPdf(path("five.pdf"), {"1", "2", "3", "4", "5"}));
        QVERIFY(QDir(m_dir.path()).mkdir("Series1"));
        QVERIFY(writeTextPdf(path("Series1/vol2.pdf"), {"only page"}));
        QVERIFY(encrypt(path("three.pdf"), path("locked.pdf"), "reader", "owner"));
        QVERIFY(writeBytes(path("linked.pdf"), linkedPdf()));
        QVERIFY(writeBytes(path("notpdf.pdf"), "just some text\n"));
        // The metadata entry's name in another case.
        QVERIFY(writeBytes(path("own.pdf"),
                           withInfoEntry(readBytes(path("three.pdf")), "kavloinfo",
                                         "<document kavlo-id=\"B7\" type=\"book\"><format>pbk</format>"
                                         "<series kavlo-id=\"S9\"><series-title title-type=\"main\">"
                                         "<title>Own (title)</title></series-title></series></document>")));
    }

    void factory()
    {
        const auto& factory = PDF::DocumentFactory::instance();
        QCOMPARE(IDocumentFactory::registeredFactory(DocumentFormat::Pbk), factory);
        QVERIFY(!factory->createDocument(path("three.pdf"), DocumentFormat::Mbk));
        QCOMPARE(factory->getAvailableFormats(path("three.pdf")), QSet<DocumentFormat>{DocumentFormat::Pbk});
        QVERIFY(factory->getAvailableFormats(path("missing.pdf")).isEmpty());

        // A mapped key; the empty key is used as it is.
        QStringList mapped;
        factory->setIdToDocumentMapFunc([&](const QString& id) {
            mapped << id;
            return path(id + ".pdf");
        });
        QCOMPARE(factory->getAvailableFormats("three"), QSet<DocumentFormat>{DocumentFormat::Pbk});
        QVERIFY(factory->getAvailableFormats(QString()).isEmpty());
        QCOMPARE(mapped, QStringList{"three"});
        factory->setIdToDocumentMapFunc({});
    }

    void pagesAndItems()
    {
        auto document = book("three.pdf");
        QVERIFY(document);
        QCOMPARE(document->getPageCount(), 3);
        QVERIFY(document->isOpen());
        QCOMPARE(PDF::Document::getDocument(QFileInfo(path("three.pdf")).absoluteFilePath()), document);

        QCOMPARE(document->getItemById("2")->getSerialNo(), 2);
        for (const char* id : {"3", "-1", "x"})
            QVERIFY2(!document->getItemById(id), id);
        auto first = document->getItemBySerialNo({}, 0);
        QCOMPARE(first->getItemId(), QStringLiteral("0"));
        QVERIFY(!first->previous());
        QVERIFY(!document->getItemBySerialNo({}, 2)->next());
        QCOMPARE(first->next()->getSerialNo(), 1);
        QVERIFY(*first == *document->getItemById("0"));
        QCOMPARE(first->getRange()->getEndOffset(), 0);

        // No range check on page numbers.
        auto seventh = document->getPageByNo("any", "7");
        QCOMPARE(seventh->getSerialNo(), 6);
        QCOMPARE(seventh->getNumber(), QStringLiteral("7"));
        QVERIFY(!document->getPageByNo("", "vii"));

        auto page = document->getPageByPosition(1);
        QCOMPARE(page->getNumber(), QStringLiteral("2"));
        QVERIFY(!document->getPageByPosition(0)->previous());
        QVERIFY(!document->getPageByPosition(2)->next());
        const auto breaks = page->getBreaks();
        QCOMPARE(breaks.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(breaks.at(i)->getPage()->getSerialNo(), i);
            QCOMPARE(breaks.at(i)->getRange()->getStartItem()->getSerialNo(), i);
        }
        QVERIFY(!page->getTopmostSection());
        QVERIFY(!page->getRange({}));
        QCOMPARE(pageNumbers(document->getPages()), (QStringList{"1", "2", "3"}));

        QCOMPARE(document->getStories(StoryType::MainText).size(), 1);
        QVERIFY(document->getStories(StoryType::Footnote).isEmpty());
        QVERIFY(PDF::Story::fromStory(std::make_shared<ForeignStory>(StoryType::MainText, QString())));
        QVERIFY(!PDF::Story::fromStory(std::make_shared<ForeignStory>(StoryType::MainText, "named")));
        QVERIFY(!PDF::Story::fromStory(std::make_shared<ForeignStory>(StoryType::Footnote, QString())));
        QVERIFY(document->getSections().isEmpty());
        QVERIFY(!document->getSectionByNo(1));
        document->close();
        QVERIFY(!document->isOpen());
    }

    void ranges()
    {
        auto document = book("five.pdf");
        auto item = [&](int n) {
            return std::dynamic_pointer_cast<const PDF::DocItem>(document->getItemBySerialNo({}, n));
        };
        auto whole = document->getMainContext();
        QCOMPARE(whole->getStartOffset(), 0);
        QCOMPARE(whole->getEndOffset(), 1);
        auto xml = whole->getXml();
        QCOMPARE(xml.getRawContent(), QStringLiteral("*****"));
        QCOMPARE(pageNumbers(whole->getPages()), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(whole->getItems().size(), 5);

        PDF::Range middle(item(1), 3, item(4), 0);
        QCOMPARE(middle.getXml().getRawContent(), QStringLiteral("**"));
        QCOMPARE(middle.getItem(0)->getSerialNo(), 1);
        QCOMPARE(middle.getItem(2)->getSerialNo(), 3);
        QCOMPARE(middle.getItem(3), middle.getEndItem());
        QVERIFY(!middle.getItem(4));
        QCOMPARE(middle.getStartPage()->getNumber(), QStringLiteral("2"));
        QCOMPARE(middle.getEndPage()->getNumber(), QStringLiteral("5"));

        // Refused changes leave the range as it was.
        QVERIFY(!middle.setRange(item(3), 0, item(2), 0));
        QVERIFY(!middle.setRange(item(2), 5, item(2), 4));
        QVERIFY(!middle.setEndItem(item(0), 0));
        QVERIFY(!middle.setStartItem(item(4), 1));
        QCOMPARE(middle.getStartItem()->getSerialNo(), 1);
        QCOMPARE(middle.getEndItem()->getSerialNo(), 4);
        QVERIFY(middle.setRange(item(2), 0, item(2), 4));
        QCOMPARE(middle.getXml().getRawContent(), QStringLiteral("**"));

        QVERIFY(!middle.createResearch(IResearch::Note, "text"));
        QVERIFY(middle.getResearches({}).isEmpty());
        PDF::Research note(IResearch::Note, "text", middle);
        QCOMPARE(note.getId(), QStringLiteral("0"));
        QVERIFY(!note.getRange());
        QCOMPARE(note.getStartAddress().getPageNumber(), QStringLiteral("3"));

        QCOMPARE(PDF::Range().getXml().getRawContent(), QString());
        QVERIFY(!PDF::Range().getStartPage());
        // Ranges do not keep their document: once it is gone, no pages.
        auto range = whole->clone();
        whole.reset();
        document->close();
        document.reset();
        QVERIFY(range->getPages().isEmpty());
        QVERIFY(!range->getStartPage());
    }

    void metadata()
    {
        // Without metadata of its own the file's names stand in.
        auto document = book("Series1/vol2.pdf");
        QCOMPARE(document->getId(), QStringLiteral("vol2"));
        QCOMPARE(document->getFormat(), DocumentFormat::Pbk);
        QCOMPARE(document->getSeriesInfo()->getId(), QStringLiteral("Series1"));
        QCOMPARE(document->getTitle(TitleType::Main), QStringLiteral("Series1/vol2.pdf"));
        QCOMPARE(document->getTitle(TitleType::Short), QStringLiteral("vol2.pdf"));
        document->close();

        auto own = book("own.pdf");
        QCOMPARE(own->getId(), QStringLiteral("B7"));
        QCOMPARE(own->getSeriesInfo()->getId(), QStringLiteral("S9"));
        QCOMPARE(own->getTitle(TitleType::Main), QStringLiteral("Own (title)"));
        own->close();

        document = book("Series1/vol2.pdf");
        // The story range of a one-page book runs over its one item.
        auto range = document->getStoryRange({});
        QCOMPARE(range->getStartItem()->getSerialNo(), 0);
        QCOMPARE(range->getEndItem()->getSerialNo(), 0);
        QCOMPARE(range->getEndOffset(), 1);
        document->close();
    }

    void tableOfContents()
    {
        auto document = book("linked.pdf");
        QAbstractItemModel* toc = document->getTOC();
        QCOMPARE(document->getTOC(), toc);
        QCOMPARE(toc->rowCount(), 2);
        QCOMPARE(toc->index(0, 0).data().toString(), QStringLiteral("Chapter one"));
        const auto start = toc->index(0, 0).data(1270).value<std::shared_ptr<IDocItem>>();
        QVERIFY(start);
        QCOMPARE(start->getSerialNo(), 0);
        const QModelIndex chapterTwo = toc->index(1, 0);
        QCOMPARE(toc->rowCount(chapterTwo), 1);
        const auto section = toc->index(0, 0, chapterTwo).data(1270).value<std::shared_ptr<IDocItem>>();
        QVERIFY(section);
        QCOMPARE(section->getSerialNo(), 1);
        QCOMPARE(toc->data(QModelIndex(), 1270).value<std::shared_ptr<IDocItem>>()->getSerialNo(), 0);
        QCOMPARE(toc->data(QModelIndex(), Qt::DisplayRole).toString(), QStringLiteral("linked.pdf"));
        document->close();
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "missing.pdf";
        QTest::newRow("not a pdf") << "notpdf.pdf";
    }

    void unreadable()
    {
        QFETCH(QString, file);
        auto document = book(file);
        QVERIFY(document);
        QVERIFY(!document->open());
        QVERIFY_EXCEPTION_THROWN(document->getPageCount(), std::exception);
        QVERIFY(document->getPages().isEmpty());
        QVERIFY(!document->getItemById("0"));
        QVERIFY(document->getExtraData(PDF::Document::EXTRA_INFO).isNull());
        QVERIFY(document->getStoryRange({})->isNull());
        QAbstractItemModel* toc = document->getTOC();
        QCOMPARE(toc->rowCount(), 0);
        QCOMPARE(document->getTOC(), toc);
        QVERIFY_EXCEPTION_THROWN(PDF::Document::getDocument(QFileInfo(path(file)).absoluteFilePath()),
                                 std::runtime_error);
    }

    void lockedFile()
    {
        QStringList asked;
        QStringList answers;
        PDF::Document::setPasswordPrompt([&](const QString& name, QString* password) {
            asked << name;
            if (answers.isEmpty())
                return false;
            *password = answers.takeFirst();
            return true;
        });

        auto document = book("locked.pdf");
        QVERIFY(document->open("reader"));
        QVERIFY(asked.isEmpty());
        QCOMPARE(document->getPageCount(), 3);
        document->close();

        // A wrong password asks again until one fits.
        document = book("locked.pdf");
        answers = QStringList{"wrong", "reader"};
        QVERIFY(document->open("bad"));
        QCOMPARE(asked, (QStringList{"locked", "locked"}));
        document->close();

        // Once cancelled, the document gives up without asking.
        document = book("locked.pdf");
        asked.clear();
        QVERIFY(!document->open("bad"));
        QCOMPARE(asked.size(), 1);
        QVERIFY(!document->open("bad"));
        QCOMPARE(asked.size(), 1);
        QVERIFY(document->open("reader"));
        document->close();
        PDF::Document::setPasswordPrompt({});
    }

    void itemReader()
    {
        auto document = book("three.pdf");
        auto reader = document->getSearchIndexItemReader(ItemUnit::Parag);
        reader->readAll();
        QCOMPARE(reader->count(), 3);
        QStringList texts;
        while (auto item = reader->next()) {
            QCOMPARE(item->getSerialNo(), texts.size());
            QCOMPARE(item->getStoryType(), StoryType::MainText);
            texts << item->getTexts().join(' ').trimmed();
        }
        QCOMPARE(texts, (QStringList{"one", "two", "three"}));

        reader->readOne(1, document->getMainStory());
        QCOMPARE(reader->next()->getTexts().join(' ').trimmed(), QStringLiteral("two"));
        QVERIFY(!reader->next());
        reader->readOne(3, document->getMainStory());
        QCOMPARE(reader->count(), 0);
        document->close();
    }

    void closeKeepsSharedDocuments()
    {
        auto document = book("three.pdf");
        QVERIFY(document->open());
        auto a = document, b = document, c = document;
        document->close();
        QVERIFY(document->isOpen());
        a.reset();
        b.reset();
        c.reset();
        document->close();
        QVERIFY(!document->isOpen());

        // A second document of a file another one holds open reads its own.
        auto other = book("three.pdf");
        QVERIFY(document->open());
        QCOMPARE(other->getPageCount(), 3);
        document->close();
        other->close();

        // Reopening loads the file again.
        const int loads = m_loads;
        QVERIFY(document->open());
        QCOMPARE(m_loads, loads + 1);
        document->close();
    }

    // Two documents of one file: each is open only once it opened itself,
    // and closing one leaves the other open on the file it loaded.
    void documentsOfOneFileKeepTheirOwnEntries()
    {
        const QString file = QFileInfo(path("three.pdf")).absoluteFilePath();
        auto first = book("three.pdf");
        QVERIFY(first->open());
        auto second = book("three.pdf");
        QVERIFY(!second->isOpen());
        QVERIFY(second->open());
        QVERIFY(second->isOpen());
        QCOMPARE(PDF::Document::getDocument(file), second);

        second->close();
        QVERIFY(!second->isOpen());
        QVERIFY(first->isOpen());
        QCOMPARE(PDF::Document::getDocument(file), first);
        const int loads = m_loads;
        QCOMPARE(first->getPageText(1).trimmed(), QStringLiteral("two"));
        QCOMPARE(m_loads, loads);

        first->close();
        QVERIFY(!first->isOpen());
        QVERIFY_EXCEPTION_THROWN(PDF::Document::getDocument(file), std::runtime_error);
    }

    // A volume removed and imported again while a tab still holds its
    // document: the library closes and drops what it cached; the tab's
    // document reads on, the next request reads the new file, and letting
    // the old one go later touches nothing of the new one.
    void aVolumeImportedAgainWhileHeld()
    {
        PDF::DocumentFactory::instance()->setIdToDocumentMapFunc(
            [this](const QString& id) { return path(id + ".pdf"); });
        const auto unmap = qScopeGuard([] { PDF::DocumentFactory::instance()->setIdToDocumentMapFunc({}); });
        auto factory = IDocumentFactory::instance();
        QVERIFY(PdfFixtures::writeTextPdf(path("again.pdf"), {"old 1", "old 2"}));
        auto held = std::dynamic_pointer_cast<PDF::Document>(
            factory->createReusableDocument("again", DocumentFormat::Pbk));
        QVERIFY(held && held->getPageCount() == 2);

        // Deleted, then imported again with other content.
        QVERIFY(QFile::remove(path("again.pdf")));
        factory->createReusableDocument("again", DocumentFormat::Pbk)->close();
        factory->removeDocumentFromCache("again", DocumentFormat::Pbk);
        QVERIFY(PdfFixtures::writeTextPdf(path("again.pdf"), {"new 1", "new 2", "new 3"}));

        auto fresh = std::dynamic_pointer_cast<PDF::Document>(
            factory->createReusableDocument("again", DocumentFormat::Pbk));
        QVERIFY(fresh && fresh != held);
        QVERIFY(!fresh->isOpen());
        QCOMPARE(fresh->getPageCount(), 3);
        QCOMPARE(fresh->getPageText(0).trimmed(), QStringLiteral("new 1"));
        QVERIFY(held->isOpen());
        QCOMPARE(held->getPageText(1).trimmed(), QStringLiteral("old 2"));

        // The tab goes.
        std::weak_ptr<PDF::Document> former = held;
        held->close();
        held.reset();
        QVERIFY(former.expired());
        QVERIFY(fresh->isOpen());
        QVERIFY(factory->createReusableDocument("again", DocumentFormat::Pbk) == fresh);
        QCOMPARE(PDF::Document::getDocument(QFileInfo(path("again.pdf")).absoluteFilePath()), fresh);
        QCOMPARE(fresh->getPageText(2).trimmed(), QStringLiteral("new 3"));
        fresh->close();
        fresh.reset();
        QVERIFY(!IDocumentFactory::isCached("again", DocumentFormat::Pbk));
    }

    // As the application ends, every document left open goes, the shared
    // ones included, while the renderer is still there: none may stay
    // registered into the static teardown (a crash on leaving there).
    void releasedAsTheApplicationEnds()
    {
        auto factory = IDocumentFactory::instance();
        std::weak_ptr<IDocument> plain, shared;
        {
            // Opened and never asked for its details.
            auto document = book("five.pdf");
            QVERIFY(document->open());
            plain = document;
            // As the reader asks: by the volume's id, the file's name.
            PDF::DocumentFactory::instance()->setIdToDocumentMapFunc(
                [this](const QString& id) { return path(id + ".pdf"); });
            auto reused = factory->createReusableDocument("three", DocumentFormat::Pbk);
            PDF::DocumentFactory::instance()->setIdToDocumentMapFunc({});
            QVERIFY(reused && reused->open());
            shared = reused;
        }
        QVERIFY(!plain.expired());
        QVERIFY(!shared.expired());
        PDF::Document::releaseAll();
        QVERIFY(plain.expired());
        QVERIFY(shared.expired());
        QVERIFY(!IDocumentFactory::isCached("three", DocumentFormat::Pbk));
    }
};

VESK_TEST_MAIN(TestPdfBook)
#include "tst_pdfbook.moc"
