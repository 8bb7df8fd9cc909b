/*
 * Checks how elements of a book's markup are recognised as formats, turned back into element
 * filters, and found again through ranges. Tests of the first kind pass hand-made elements to a
 * factory of their own and need no database. The others read a book that initTestCase builds and
 * opens before them, reaching its items by serial number in the main story; one builds a small
 * book of its own instead. Failures are compared by exception text, so the messages are part of
 * what is checked.
 */
#include "BookFixtures.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IFormat.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/FormatFactory.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

using namespace Vesk;
using namespace Vesk::Document;

namespace {

Xml::XmlElement element(const QString& name, const QHash<QString, QString>& attributes = {})
{
    Xml::XmlElement e;
    e.name = name;
    e.attributes = attributes;
    return e;
}

// Gives the message of whatever std::exception f throws, or a null string if it throws nothing, so
// comparing with an expected message also fails when no exception comes. Other thrown types pass
// through.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

class TestBookFormats : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: this handle is released before the
    // temporary directory is removed.
    std::shared_ptr<IDocument> m_doc;
    // A separate object from the shared instance() that documents hand out.
    ODB::FormatFactory m_factory;

    // Looks only in the main story and gives null for a serial number it does not find there. The
    // tests use the result without a check, so they may ask only for main text items that exist.
    std::shared_ptr<IRange> itemRange(int serial)
    {
        auto item = m_doc->getItemBySerialNo(m_doc->getMainStory(), serial);
        return item ? item->getRange() : nullptr;
    }

private slots:
    void initTestCase()
    {
        const QString path = Fixtures::build(m_dir.path(), QStringLiteral("formats.db"), Fixtures::formatsBook());
        m_doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        // Later tests dereference m_doc unchecked. Qt Test runs none of them when initTestCase
        // fails, so this check guards them all.
        QVERIFY(m_doc);
    }

    void typesByElement_data()
    {
        // The type column holds the numeric value of the FormatType, which pins the order of the
        // enumeration as well as the mapping. An empty kind means the element gets no class
        // attribute at all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("type"); // -1: refused
        QTest::newRow("footnote") << "lfootnote" << "" << 0;
        QTest::newRow("endnote") << "lendnote" << "" << 1;
        QTest::newRow("link") << "format" << "Link" << 2;
        QTest::newRow("destination") << "format" << "sharh" << 3;
        QTest::newRow("heading") << "heading" << "" << 4;
        QTest::newRow("ayah") << "format" << "ayah" << 5;
        QTest::newRow("hadith") << "format" << "hadith" << 6;
        QTest::newRow("poem") << "poem" << "" << 7;
        QTest::newRow("introduction") << "format" << "BeginIntroduction" << 8;
        QTest::newRow("introduction end") << "format" << "EndIntroduction" << 9;
        QTest::newRow("FT") << "format" << "beginFT" << 10;
        QTest::newRow("FT end") << "format" << "endFT" << 11;
        // The class is compared with regard to case: Link gives type 2, while link is refused.
        QTest::newRow("lower-case link") << "format" << "link" << -1;
        QTest::newRow("format without class") << "format" << "" << -1;
        QTest::newRow("other element") << "b" << "" << -1;
    }

    // Every type maps to its element and back; anything else is refused.
    void typesByElement()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, type);
        QHash<QString, QString> attributes;
        if (!kind.isEmpty())
            attributes.insert(QStringLiteral("class"), kind);
        const auto e = element(name, attributes);
        if (type < 0) {
            // Both ways into the factory must refuse with the same message. The row ends here
            // because there is no valid type to build a filter from.
            QCOMPARE(errorOf([&] { m_factory.getFormatType(e); }), QString("Unknown format type!!!"));
            QCOMPARE(errorOf([&] { m_factory.createFormat(e, nullptr); }), QString("Unknown format type!!!"));
            return;
        }
        QCOMPARE(int(m_factory.getFormatType(e)), type);
        QCOMPARE(int(m_factory.createFormat(e, nullptr)->getType()), type);
        // The way back: a filter made from the type alone has to match the element it came from.
        // It carries one attribute where the class decides, as for type 2, and none where the
        // element name is enough, as for type 0.
        const auto filter = m_factory.createXmlElementFilter(FormatType(type));
        QVERIFY(filter.matches(e));
        QCOMPARE(filter.attributes.size(), kind.isEmpty() ? 0 : 1);
    }

    void filtersRefuseOtherTypes()
    {
        // The known types run from 0 to 11, so 12 and -1 are the nearest values outside at either
        // end.
        QCOMPARE(errorOf([&] { m_factory.createXmlElementFilter(FormatType(12)); }),
                 QString("Unknown format type!!!"));
        QCOMPARE(errorOf([&] { m_factory.createXmlElementFilter(FormatType(-1)); }),
                 QString("Unknown format type!!!"));
        // The id goes into a different attribute by type: Book for a source link, Id for a
        // destination link. The class stays in the filter, since both share the element name
        // format.
        const auto link = m_factory.createXmlElementFilterWithId(FormatType::SourceLink, QStringLiteral("B1"));
        QCOMPARE(link.name, QString("format"));
        QCOMPARE(link.attributes, (QHash<QString, QString>{{"class", "Link"}, {"Book", "B1"}}));
        const auto target = m_factory.createXmlElementFilterWithId(FormatType::DestinationLink, QStringLiteral("4"));
        QCOMPARE(target.attributes, (QHash<QString, QString>{{"class", "sharh"}, {"Id", "4"}}));
        // A footnote has a plain filter, but asking for one with an id throws.
        QCOMPARE(errorOf([&] { m_factory.createXmlElementFilterWithId(FormatType::Footnote, "1"); }),
                 QString("Id for this format type not supported!!!"));
    }

    // Numbers that are no numbers, or missing, read as 0.
    void attributesRead()
    {
        // Only a title is given, so the level falls back to 0 while the title is still read.
        auto heading = std::dynamic_pointer_cast<IHeadingFormat>(
            m_factory.createFormat(element("heading", {{"title", "سر"}}), nullptr));
        QCOMPARE(heading->getLevel(), 0);
        QCOMPARE(heading->getTitle(), QString("سر"));
        // Jeld holds a word and no attribute gives a section, so volume and section both read as
        // 0. The bad value does not stop Page and Id from being read as 12 and 3.
        auto link = std::dynamic_pointer_cast<ISourceLink>(m_factory.createFormat(
            element("format", {{"class", "Link"}, {"Book", "B1"}, {"Jeld", "دو"}, {"Page", "12"}, {"Id", "3"}}),
            nullptr));
        QCOMPARE(link->getDestinationBookSymbol(), QString("B1"));
        QCOMPARE(link->getDestinationVolume(), 0);
        QCOMPARE(link->getDestinationSection(), 0);
        QCOMPARE(link->getDestinationPage(), 12);
        QCOMPARE(link->getDestinationLinkId(), 3);
        // Hexadecimal notation is not accepted: 0x10 reads as 0, not as 16.
        auto target = std::dynamic_pointer_cast<IDestinationLink>(
            m_factory.createFormat(element("format", {{"class", "sharh"}, {"Id", "0x10"}}), nullptr));
        QCOMPARE(target->getId(), 0);
    }

    void everyDocumentSharesTheFactory()
    {
        QVERIFY(m_doc->getFormatFactory());
        // The cast brings the shared instance to the interface type, so both sides are compared as
        // pointers of the same type.
        QCOMPARE(m_doc->getFormatFactory(), static_cast<IFormatFactory*>(ODB::FormatFactory::instance()));
    }

    // Marks find their notes' text only in a note story of their own kind.
    void notesOfABook()
    {
        const auto footnotes = itemRange(1)->getFootnotes();
        QCOMPARE(footnotes.size(), 1);
        QCOMPARE(footnotes.first()->getRefId(), QString("f1"));
        // The mark carries only an id. Its reference range leads into the footnote story, here to
        // item 7, which itemRange could not look up.
        const auto text = footnotes.first()->getReferenceRange();
        QVERIFY(text && !text->isEmpty());
        QCOMPARE(text->getStartItem()->getSerialNo(), 7);
        QCOMPARE(text->getPlainText(), QString("متن پانوشت"));
        const auto endnotes = itemRange(1)->getEndnotes();
        QCOMPARE(endnotes.size(), 1);
        QCOMPARE(endnotes.first()->getReferenceRange()->getStartItem()->getSerialNo(), 8);

        // A mark naming no item, and a footnote mark naming an endnote.
        const auto hostile = itemRange(6)->getFootnotes();
        QCOMPARE(hostile.size(), 2);
        // A mark that cannot be resolved is still listed, and its reference range is an empty
        // object, not null. Code that follows marks has to test isEmpty().
        for (const auto& note : hostile) {
            const auto range = note->getReferenceRange();
            QVERIFY(range);
            QVERIFY(range->isEmpty());
        }
    }

    void formatsOfARange()
    {
        // The range of a format covers the content of its element, which for this heading is the
        // same text as its title.
        const auto heading = itemRange(1)->getFormats({FormatType::Heading}, 0);
        QCOMPARE(heading.size(), 1);
        QCOMPARE(std::dynamic_pointer_cast<IHeadingFormat>(heading.first())->getTitle(), QString("آغاز"));
        QCOMPARE(heading.first()->getRange()->getPlainText(), QString("آغاز"));
        // Two types are asked for in one call. The indexes below rely on the ayah coming back
        // before the hadith.
        const auto verses = itemRange(2)->getFormats({FormatType::Ayah, FormatType::Hadith}, 0);
        QCOMPARE(verses.size(), 2);
        QCOMPARE(verses.at(0)->getType(), FormatType::Ayah);
        QCOMPARE(verses.at(1)->getType(), FormatType::Hadith);
        QCOMPARE(verses.at(1)->getRange()->getPlainText(), QString("حدیث نبوی"));
        QCOMPARE(itemRange(4)->getFormats({FormatType::Poem}, 0).size(), 1);
        QCOMPARE(itemRange(5)->getFormats({FormatType::BeginIntroduction, FormatType::EndIntroduction}, 0).size(),
                 2);
        // Neither the lower-case link nor the unknown class is a link.
        QVERIFY(itemRange(6)->getFormats({FormatType::SourceLink, FormatType::DestinationLink}, 0).isEmpty());
        const auto links = itemRange(3)->getFormats({FormatType::SourceLink}, 0);
        QCOMPARE(links.size(), 1);
        QCOMPARE(std::dynamic_pointer_cast<ISourceLink>(links.first())->getDestinationPage(), 7);
    }

    // A range reaching past an item whose stored length is short of its
    // markup finds no marks out there, and does not fail.
    void marksPastTheItem()
    {
        QTemporaryDir dir;
        auto doc = ODB::DocumentFactory::instance()->createDocument(
            Fixtures::build(dir.path(), "short.db",
                            "story 1 MainText : MainText\n"
                            "story 2 Footnote : Footnote\n"
                            "section 1 Part 1 : بخش\n"
                            "item 1 story=1 section=1 length=2 : ab<lfootnote noteId=\"f\">1</lfootnote>cdefg"
                            "<lfootnote noteId=\"f\">2</lfootnote>\n"
                            "item 2 story=2 section=1 no=f : note\n"),
            DocumentFormat::Mbk);
        // The stored length 2 covers just "ab", so the first mark starts exactly at the stored
        // end, offset 2, and the second lies beyond it.
        auto item = doc->getItemBySerialNo(doc->getMainStory(), 1);
        auto range = item->getRange();
        // An end of 100 must be accepted although the item is stored as 2 long; otherwise the
        // search below would not reach past the item.
        QVERIFY(range->setRange(item, 0, item, 100));
        const auto notes = range->getFootnotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->getRange()->getStartOffset(), 2);
        QCOMPARE(notes.first()->getReferenceRange()->getStartItem()->getSerialNo(), 2);
    }

    // An empty destination anchor covers the rest of its item.
    void destinationLinks()
    {
        const auto item = itemRange(3);
        // The id is looked up as text and comes back as a number. The search stays within the
        // range: id 5 gives null, and so does id 4 when asked of item 1, although item 3 holds it.
        const auto link = item->getDestinationLink(QStringLiteral("4"));
        QVERIFY(link);
        QCOMPARE(link->getId(), 4);
        const auto range = link->getRange();
        QCOMPARE(range->getStartItem()->getSerialNo(), 3);
        QCOMPARE(range->getEndOffset(), item->getEndOffset());
        // The anchor stands inside the item, so a start of 0 would mean that the whole item had
        // been taken instead of the rest after the anchor.
        QVERIFY(range->getStartOffset() > 0);
        QCOMPARE(range->getPlainText().trimmed(), QString("مقصد تا پایان"));
        QVERIFY(!item->getDestinationLink(QStringLiteral("5")));
        QVERIFY(!itemRange(1)->getDestinationLink(QStringLiteral("4")));
    }
};

// Q_OBJECT is used in a source file, so the moc output is included below; without it the
// meta-object code of the class would not be linked in.
VESK_TEST_MAIN(TestBookFormats)
#include "tst_bookformats.moc"
