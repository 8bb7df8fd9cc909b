// The core's range operations over a document kept in memory, the string
// document: they must work through a document kind's own operations alone.
#include "core/document/IDocItem.h"
#include "core/document/IFormat.h"
#include "core/document/IRange.h"
#include "core/document/StringDocument.h"
#include "tests/support/TestSupport.h"

using namespace Vesk::Document;
using Vesk::Document::StringListDocument::StringDocument;
using Vesk::Document::StringListDocument::StringRange;

// The tests share the three items of m_doc and only read them, so no test depends on another
// having run. Between them the items hold a double space, an empty footnote element, a combining
// mark, bold markup and an entity.
class TestRangeEngine : public QObject
{
    Q_OBJECT
    const std::shared_ptr<StringDocument> m_doc = std::make_shared<StringDocument>(
        QStringList{QStringLiteral("one  two<lfootnote noteId=\"7\"/> three"),
                    QString::fromUtf8("کتابِ <b>خوب</b>"), QStringLiteral("a&amp;b c")});

    std::shared_ptr<IRange> range(int a, int s, int b, int e)
    {
        // Items are numbered from 1 here, as serial numbers are, while itemAt counts from 0. A
        // null result means that setRange refused the two ends.
        auto r = std::make_shared<StringRange>();
        return r->setRange(m_doc->itemAt(a - 1), s, m_doc->itemAt(b - 1), e) ? r : nullptr;
    }

private slots:
    void unitsConvertThroughThePlainText()
    {
        auto r = range(1, 3, 1, 6); // "two" after two spaces, counted 3..6
        QCOMPARE(r->getPlainText(), QStringLiteral("two"));
        // Offset 3 fits the plain-text places 3, 4 and 5 alike, since the two spaces are not
        // counted. A start takes the last of them, so the range begins at the word and not at the
        // spaces.
        QCOMPARE(r->getStartOffset(RangeUnit::PlainText), 5);
        QCOMPARE(r->getEndOffset(RangeUnit::PlainText), 8);
        QCOMPARE(r->getLength(RangeUnit::Countable), 3);
        QCOMPARE(r->getLength(RangeUnit::PlainText), 3);
        QVERIFY(r->setStartItem(m_doc->itemAt(0), 0, RangeUnit::PlainText));
        QCOMPARE(r->getPlainText(), QStringLiteral("one  two"));
        // A kasra belongs to the letter before it.
        QCOMPARE(range(2, 0, 2, 4)->getPlainText(), QString::fromUtf8("کتابِ"));
        QCOMPARE(range(3, 0, 3, 3)->getPlainText(), QStringLiteral("a&b"));
        QCOMPARE(range(1, 0, 3, 1)->getPlainText(), QString::fromUtf8("one  two three\nکتابِ خوب\na"));
        // Spaces, the kasra and the line breaks between items are not counted: 3 + 3 + 5 letters,
        // then 4 + 3, then the single a.
        QCOMPARE(range(1, 0, 3, 1)->getLength(RangeUnit::Countable), 11 + 7 + 1);
    }

    void formatsComeFromTheDocumentsFactory()
    {
        const auto notes = range(1, 0, 3, 1)->getFootnotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->getRefId(), QStringLiteral("7"));
        // The element has no text of its own, so its range is a caret after the six letters of the
        // first two words.
        QCOMPARE(notes.first()->getRange()->getStartOffset(), 6);
        QVERIFY(notes.first()->getRange()->isEmpty());
        QVERIFY(range(1, 0, 1, 3)->getFootnotes().isEmpty());
        QCOMPARE(range(1, 6, 1, 6)->getFootnotes().size(), 1); // an empty element at a caret
        QCOMPARE(range(1, 0, 2, 1)->getFormats({FormatType::Footnote}, 1).size(), 1);
    }

    void movingCrossesItems()
    {
        auto r = range(1, 9, 1, 11);
        // Item 1 ends at offset 11, so both steps fall in item 2.
        QVERIFY(r->moveEnd(2, RangeUnit::Countable));
        QCOMPARE(r->getEndItem()->getSerialNo(), 2);
        QCOMPARE(r->getEndOffset(), 2);
        QVERIFY(r->moveStart(-1, RangeUnit::PlainText));
        QCOMPARE(r->getStartOffset(), 8);
        // A move that runs out of text returns false but still goes as far as it can, here to the
        // end of item 3, whose "a&b c" counts 4.
        QVERIFY(!r->moveEnd(100, RangeUnit::Countable));
        QCOMPARE(r->getEndItem()->getSerialNo(), 3);
        QCOMPARE(r->getEndOffset(), 4);
        // The start stands at 8 in item 1, which leaves 11 - 8 = 3 characters there, and the
        // boundary lies 1 into item 2.
        QCOMPARE(r->findBoundary(RangeBoundary(m_doc->itemAt(1), 1), RangeUnit::Countable), 3 + 1);
    }

    // A character beyond the BMP counts once: a range holds it whole in
    // whichever unit it moves, and letters of it make one word.
    void charactersBeyondTheBmpCountOnce()
    {
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString a = QString::fromUtf8("\xF0\x9D\x94\xB8");
        const QString b = QString::fromUtf8("\xF0\x9D\x94\xB9");
        const auto doc = std::make_shared<StringDocument>(
            QStringList{QStringLiteral("x") + face + QStringLiteral("y ") + a + b});
        const auto item = doc->itemAt(0);
        // The space is not counted, and a surrogate pair counts once though it takes two UTF-16
        // units.
        QCOMPARE(item->getLength(), 5);
        const QStringList letters{QStringLiteral("x"), face, QStringLiteral("y"), a, b};
        auto r = std::make_shared<StringRange>();
        for (int k = 0; k < 5; ++k) {
            QVERIFY(r->setRange(item, k, item, k + 1));
            QCOMPARE(r->getPlainText(), letters.at(k));
        }
        // One UTF-16 unit on from the face's start takes the whole face.
        QVERIFY(r->setRange(item, 1, item, 1));
        QVERIFY(r->moveEnd(1, RangeUnit::PlainText));
        QCOMPARE(r->getPlainText(), face);
        // The range holds only the first of the two letters, 3..4, and must grow to 3..5.
        QVERIFY(r->setRange(item, 3, item, 4));
        r->normalizeToWordBoundary();
        QCOMPARE(r->getPlainText(), a + b);
    }

    void emptyAndInvalidRanges()
    {
        // A range that was never set answers queries with empty results and refuses to move, so
        // callers can ask it without checking first.
        StringRange none;
        QVERIFY(none.isNull() && none.isEmpty() && !none.isValid());
        QVERIFY(none.getPlainText().isEmpty());
        QCOMPARE(none.getLength(RangeUnit::Countable), 0);
        QVERIFY(!none.moveStart(1, RangeUnit::Countable));
        QVERIFY(none.getFormats({FormatType::Footnote}, 0).isEmpty());
        // A caret is a valid range, so the helper returns it, while an end before its start gives
        // null.
        QVERIFY(range(1, 4, 1, 4)->isEmpty());
        QVERIFY(!range(1, 4, 1, 3));
    }
};

VESK_TEST_APPLESS_MAIN(TestRangeEngine)
#include "tst_rangeengine.moc"
