/*
 * Writes small about-databases, reads them back with readAboutText and checks the paragraphs, the
 * entry tree and the status that come out. One file is built from source text by the builder tool
 * in initTestCase, and the tests that run per locale read it. The others make files of their own
 * in the same temporary folder, with plain SQL or plain bytes, to control row order and damage.
 */
#include "tests/support/TestSupport.h"

#include "core/document/IDocItem.h"
#include "core/document/IRange.h"
#include "core/document/StringDocument.h"
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "platform/db/Database.h"
#include "tools/bibliographybuilder/AboutBuilder.h"
#include "Vesk/UI/Bibliography/About/AboutDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

using namespace Vesk::UI::Bibliography;

namespace {

// A line "= n title" opens an entry at level n and the line after it is that entry's paragraph.
// The Persian part thus gives four entries and four paragraphs, with the level 0 entry as the
// root. There is no Arabic part, which the Arabic row below relies on.
const char* kSource = R"(
[fa]
= 0 درباره
متن یکم
= 1 بخش یک
متن دوم
= 2 بند
متن سوم
= 1 بخش دو
متن چهارم
[en]
= 0 About
First
= 1 Part one
Second
)";

// Equal values before and after a read show that the file's bytes did not change.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class AboutDatabaseTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set once by initTestCase and only read by the tests.
    QString m_path;

private slots:
    void initTestCase()
    {
        Vesk::Tools::AboutSource source;
        QString error;
        QVERIFY2(Vesk::Tools::parseAboutSource(QString::fromUtf8(kSource), &source, &error),
                 qPrintable(error));
        m_path = m_dir.filePath(QStringLiteral("7.db"));
        QVERIFY2(Vesk::Tools::writeAboutDatabase(m_path, source, &error), qPrintable(error));
    }

    void theLocaleChoosesTheTables_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("rootTitle");
        QTest::newRow("Persian") << "fa_IR" << QStringLiteral("متن یکم") << QStringLiteral("درباره");
        // A language without tables of its own falls back to the Persian ones.
        QTest::newRow("German reads Persian")
            << "de_DE" << QStringLiteral("متن یکم") << QStringLiteral("درباره");
        QTest::newRow("English") << "en_US" << QStringLiteral("First") << QStringLiteral("About");
        // The Arabic tables are empty; the Persian ones are not consulted.
        QTest::newRow("Arabic") << "ar_SA" << QString() << QString();
    }
    void theLocaleChoosesTheTables()
    {
        QFETCH(QString, locale);
        QFETCH(QString, firstText);
        QFETCH(QString, rootTitle);
        const AboutText text = readAboutText(m_path, QLocale(locale));
        // Holds for the Arabic row too: tables that exist but have no rows count as loaded, not as
        // missing or unreadable.
        QCOMPARE(text.status, AboutText::Loaded);
        // value(0) gives an empty string for an empty list, so the Arabic row needs no case of its
        // own.
        QCOMPARE(text.contents.value(0), firstText);
        QCOMPARE(text.hasText(), !firstText.isEmpty());
        QCOMPARE(text.root ? text.root->getTitle() : QString(), rootTitle);
    }

    // Entries lead to their paragraph in every language, although the
    // Arabic and English tables store the paragraph's id plus one.
    void entriesLeadToTheirParagraphs_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("fa") << "fa_IR";
        QTest::newRow("en") << "en_US";
    }
    void entriesLeadToTheirParagraphs()
    {
        QFETCH(QString, locale);
        const AboutText text = readAboutText(m_path, QLocale(locale));
        QVERIFY(text.root);
        const auto parts = text.root->children();
        QVERIFY(!parts.isEmpty());
        // The tree hands out general nodes; the content key and the reference range are reached
        // through Toc.
        const auto first = std::dynamic_pointer_cast<Toc>(parts.first());
        QVERIFY(first);
        // contentIds runs parallel to contents, so the key's position in one is the paragraph's
        // position in the other. The root has paragraph 0 and its first child paragraph 1: in
        // English, "Part one" must lead to "Second".
        QCOMPARE(text.contents.at(text.contentIds.indexOf(first->getContentKey())), text.contents.at(1));
        // Without the document the entries lead nowhere.
        QVERIFY(!first->getReferenceRange());
        const auto document = std::make_shared<Vesk::Document::StringListDocument::StringDocument>(
            text.contents, text.root, QLocale(locale), text.contentIds.value(0));
        // Only the root is given the document, yet the child entry must resolve its range from
        // then on.
        text.root->setDocument(document);
        const auto range = first->getReferenceRange();
        QVERIFY(range);
        QCOMPARE(range->getPlainText(), text.contents.at(1));
        // Serial numbers count from 1, so number 2 is the paragraph at index 1.
        QCOMPARE(first->getDocItem()->getItemId(), document->getItemBySerialNo(nullptr, 2)->getItemId());
    }

    void childrenLoadInIdOrderAndKnowTheirParent()
    {
        const QString path = m_dir.filePath(QStringLiteral("order.db"));
        {
            // The inner scope releases this connection before the file is hashed, so that no late
            // write by the test itself can change the bytes afterwards.
            auto db =
                Vesk::Db::Database::open(path, Vesk::Db::Database::ReadWrite | Vesk::Db::Database::Create);
            db->execute(QStringLiteral("CREATE TABLE \"ContentFa\" (\"id\" INTEGER NOT NULL PRIMARY KEY "
                                       "AUTOINCREMENT, \"Content\" TEXT NULL DEFAULT '')"));
            db->execute(QStringLiteral("CREATE TABLE \"TocFa\" (\"title\" TEXT NULL, \"id\" INTEGER NOT NULL "
                                       "PRIMARY KEY, \"Level\" INTEGER NOT NULL, \"ParentId\" INTEGER NULL, "
                                       "\"ContentId\" INTEGER NOT NULL)"));
            // The ids are handed out from 1, so 'a' is 1 and 'b' is 2, the content ids used by the
            // roots and the children below.
            db->execute(QStringLiteral("INSERT INTO \"ContentFa\" (\"Content\") VALUES ('a'), ('b')"));
            // Roots inserted as 5, 2, 9: the root is 2. Its children come as 11, 12.
            for (int root : {5, 2, 9})
                db->execute(QStringLiteral("INSERT INTO \"TocFa\" VALUES (?, ?, 0, NULL, 1)"),
                            {QString::number(root), root});
            // The values follow the column order: title, id, level 1, parent 2, content 2. The
            // title repeats the id, so the model's text shows which row ended up where.
            for (int child : {12, 11})
                db->execute(QStringLiteral("INSERT INTO \"TocFa\" VALUES (?, ?, 1, 2, 2)"),
                            {QString::number(child), child});
        }
        const QByteArray before = hashOf(path);
        AboutText text = readAboutText(path, QLocale(QLocale::Persian));
        QVERIFY(text.root);
        QCOMPARE(text.root->getTitle(), QStringLiteral("2"));
        Vesk::TreeModel model(text.root, nullptr, false);
        // The root is not a row itself; its two children are the top level.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("11"));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("12"));
        const auto child =
            model.index(1, 0).data(Vesk::TreeNodeRole).value<std::shared_ptr<Vesk::ITreeNode>>();
        QVERIFY(child && child->getParent());
        // Compares addresses: the parent must be the root object itself, not an equal copy.
        QCOMPARE(child->getParent().get(), text.root.get());
        // Drops what the text holds, its database included, before the file is hashed again.
        text = AboutText();
        QCOMPARE(hashOf(path), before);
    }

    void badFilesAndIdsShowNothing()
    {
        // An id that would leave its folder names no file.
        QVERIFY(aboutDatabasePath(AboutFolder::Book, QStringLiteral("1/../../x")).isEmpty());
        QVERIFY(aboutDatabasePath(AboutFolder::Book, QString()).isEmpty());
        QVERIFY(aboutDatabasePath(AboutFolder::Author, QStringLiteral("1"))
                    .endsWith(QStringLiteral("/About/Authors/1.db")));
        // No file at all is Missing; the cases below, where a file exists but cannot serve, are
        // Unreadable.
        QCOMPARE(readAboutText(m_dir.filePath(QStringLiteral("none.db"))).status, AboutText::Missing);

        const QString garbage = m_dir.filePath(QStringLiteral("garbage.db"));
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        // Closing flushes the buffered bytes, so the reader meets the full garbage and not an
        // empty file.
        file.close();
        QCOMPARE(readAboutText(garbage).status, AboutText::Unreadable);

        const QString empty = m_dir.filePath(QStringLiteral("notables.db"));
        // The connection is a temporary, let go at the end of this statement and so before the
        // read. The result is a valid database that lacks the expected tables.
        Vesk::Db::Database::open(empty, Vesk::Db::Database::ReadWrite | Vesk::Db::Database::Create)
            ->execute(QStringLiteral("CREATE TABLE t (x)"));
        const AboutText text = readAboutText(empty);
        QCOMPARE(text.status, AboutText::Unreadable);
        // A failed read must not hand back an open database along with its status.
        QVERIFY(!text.database);
    }
};

VESK_TEST_MAIN(AboutDatabaseTest)
#include "tst_aboutdatabase.moc"
