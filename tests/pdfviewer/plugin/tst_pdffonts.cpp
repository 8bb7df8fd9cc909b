// The lines of pdflines, each drawn by each writer Debian has in each font
// books are set in, read by the plug-in: the page's text (what the index
// reads and a copy takes) and find in book.
#include "pdfviewer/plugin/interface/Model.h"
#include "tests/support/PdfLines.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Vesk;
using namespace Vesk::Testing;

namespace {

const char* const kFonts[] = {"DejaVu Sans", "Nazli", "Homa", "Titr", "Amiri"};
const char* const kWriters[] = {"qt", "qt-rtl", "cairo", "libreoffice"};

bool isQt(const QString& writer)
{
    return writer.startsWith(QLatin1String("qt"));
}

// The words of a line no reader can take from the PDF a writer made of it,
// and why: the PDF says other characters than were typed.
QStringList lostWords(const QString& writer, const QString& font, const PdfLine& line)
{
    // Qt's writer gives most glyphs of Amiri no character at all.
    if (isQt(writer) && font == QLatin1String("Amiri"))
        return bookWords(line.text);
    // These fonts draw Persian digits with the glyphs of the Arabic-Indic
    // ones; Qt's writer says those.
    if (isQt(writer) && line.name == QLatin1String("digits") && font != QLatin1String("DejaVu Sans") &&
        font != QLatin1String("Amiri"))
        return {QStringLiteral("۱۴۰۲")};
    return {};
}

// Whether the PDF says every mark of the line: Qt's writer gives DejaVu
// Sans's shadda with a vowel no character, and a mark drawn over a
// ligature of lam and alef no place on either letter.
bool marksSaid(const QString& writer, const QString& font)
{
    return !(isQt(writer) && (font == QLatin1String("DejaVu Sans") || font == QLatin1String("Amiri")));
}

// A word's letters, each with its marks in one order, in the forms a
// reader's keyboard has.
QStringList clusters(const QString& text)
{
    QStringList words;
    for (const QString& word :
         unifiedForm(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        QStringList letters;
        for (QChar c : word) {
            if (c == QChar(0x200C))
                continue;
            if (c.isMark() && !letters.isEmpty()) {
                QString& last = letters.last();
                QString marks = last.mid(1) + c;
                std::sort(marks.begin(), marks.end());
                last = last.left(1) + marks;
            } else {
                letters << QString(c);
            }
        }
        words << letters.join(QString());
    }
    return words;
}

} // namespace

class PdfFontsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Plugin* m_plugin = nullptr;
    QVector<PdfLine> m_lines;
    QMap<QString, QString> m_files; // "writer font" to its PDF
    QMap<QString, QStringList> m_pdftotext; // "writer font" to its pages as pdftotext reads them

    static QString key(const QString& writer, const QString& font) { return writer + QLatin1Char(' ') + font; }

private slots:
    void initTestCase()
    {
        QPluginLoader loader(buildRoot() + QStringLiteral("/Bin/Vesk/libFolvoView_Plug.so"));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        m_plugin = qobject_cast<Plugin*>(loader.instance());
        QVERIFY(m_plugin);
        m_lines = pdfLines();
        QCOMPARE(m_lines.size(), 12);
        QStringList texts, markups;
        for (const PdfLine& line : qAsConst(m_lines)) {
            texts << line.text;
            markups << line.text.toHtmlEscaped();
        }
        for (const char* f : kFonts) {
            const QString font = QString::fromLatin1(f);
            const QString part = QString(font).remove(QLatin1Char(' '));
            QMap<QString, QString> files;
            files[QStringLiteral("qt")] = m_dir.filePath(QStringLiteral("qt-%1.pdf").arg(part));
            files[QStringLiteral("qt-rtl")] = m_dir.filePath(QStringLiteral("qt-rtl-%1.pdf").arg(part));
            files[QStringLiteral("cairo")] = m_dir.filePath(QStringLiteral("cairo-%1.pdf").arg(part));
            files[QStringLiteral("libreoffice")] = pdfLinesDir() + QStringLiteral("/libreoffice-%1.pdf").arg(part);
            QVERIFY(PdfFixtures::writeTextPdf(files.value(QStringLiteral("qt")), texts, font));
            QVERIFY(PdfFixtures::writeTextPdf(files.value(QStringLiteral("qt-rtl")), texts, font, Qt::RightToLeft));
            QVERIFY(PdfFixtures::writePangoPdf(files.value(QStringLiteral("cairo")), markups, font));
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                QProcess pdftotext;
                pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                             it.value(), QStringLiteral("-")});
                QVERIFY(pdftotext.waitForFinished(60000) && pdftotext.exitCode() == 0);
                QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
                QVERIFY(pages.size() >= m_lines.size());
                m_files.insert(key(it.key(), font), it.value());
                m_pdftotext.insert(key(it.key(), font), pages);
            }
        }
    }

    // Every word the writer drew comes out whole (marks aside), where
    // pdftotext gets it whole and where it does not, but for what no reader
    // can get (lostWords); with its marks over the letters they were typed
    // over, where the PDF says them; and find marks the line's word once,
    // typed as in the book, with its letters unified or without its marks,
    // its hit's text the word.
    void wordsWhole_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("page");
        for (const char* font : kFonts)
            for (const char* writer : kWriters)
                for (int page = 0; page < m_lines.size(); ++page)
                    QTest::addRow("%s, %s, %s", writer, font, qPrintable(m_lines.at(page).name))
                        << QString::fromLatin1(writer) << QString::fromLatin1(font) << page;
    }

    void wordsWhole()
    {
        QFETCH(QString, writer);
        QFETCH(QString, font);
        QFETCH(int, page);
        const PdfLine& line = m_lines.at(page);
        std::unique_ptr<Model::Document> document(m_plugin->loadDocument(m_files.value(key(writer, font))));
        QVERIFY(document);
        std::unique_ptr<Model::Page> pdfPage(document->page(page));
        QVERIFY(pdfPage);
        const QString text = pdfPage->text(QRectF());

        const auto unified = [](const QString& word) { return bookWords(unifiedForm(word)).join(QString()); };
        const QStringList ours = bookWords(unifiedForm(text));
        const QStringList theirs = bookWords(unifiedForm(m_pdftotext.value(key(writer, font)).at(page)));
        QStringList lost;
        for (const QString& word : lostWords(writer, font, line))
            lost << unified(word);
        const QStringList words = bookWords(line.text);
        const QStringList typed = clusters(line.text);
        QCOMPARE(typed.size(), words.size());
        const QStringList withMarks = clusters(text);
        for (int w = 0; w < words.size(); ++w) {
            const QString word = unified(words.at(w));
            if (theirs.contains(word) || !lost.contains(word))
                QVERIFY2(ours.contains(word),
                         qPrintable(QStringLiteral("%1 is not whole in «%2»").arg(words.at(w), text)));
            if (marksSaid(writer, font) && !lost.contains(word))
                QVERIFY2(withMarks.contains(typed.at(w)),
                         qPrintable(QStringLiteral("%1 has other marks in «%2»").arg(typed.at(w), text)));
        }

        if (lost.contains(unified(line.word)))
            return;
        const QList<QRectF> hits = pdfPage->search(line.word, false);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(pdfPage->search(unifiedForm(line.word), false), hits);
        QCOMPARE(pdfPage->search(bareForm(line.word), false), hits);
        const QString hit = pdfPage->text(hits.first());
        if (marksSaid(writer, font))
            QCOMPARE(clusters(hit), clusters(line.word));
        else
            QCOMPARE(bookWords(unifiedForm(hit)), bookWords(unifiedForm(line.word)));
    }

    // A character beyond U+FFFF inside an Arabic line (an emoji, an Arabic
    // mathematical letter) is one glyph: the page's text holds it whole and
    // in its place, and find finds the words beside it; whether the writer
    // draws the line from its start (cairo) or from the left. (Qt's writer
    // says no character for such a glyph.)
    void charactersBeyondTheFirstPlane_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("cairo") << QStringLiteral("cairo");
        QTest::newRow("from the left") << QStringLiteral("left");
    }

    void charactersBeyondTheFirstPlane()
    {
        QFETCH(QString, writer);
        const char32_t emoji[] = {0x1F600}, beh[] = {0x1EE01};
        const QStringList lines{QStringLiteral("قال%1 الولد").arg(QString::fromUcs4(emoji, 1)),
                                QStringLiteral("العدد %1ثابت").arg(QString::fromUcs4(beh, 1))};
        const QString file = m_dir.filePath(QStringLiteral("beyond-%1.pdf").arg(writer));
        QVERIFY(writer == QLatin1String("cairo")
                    ? PdfFixtures::writePangoPdf(file, lines)
                    : PdfFixtures::writeBytes(file, PdfFixtures::drawnFromTheLeftPdf(lines)));
        std::unique_ptr<Model::Document> document(m_plugin->loadDocument(file));
        QVERIFY(document);
        for (int page = 0; page < lines.size(); ++page) {
            std::unique_ptr<Model::Page> pdfPage(document->page(page));
            QVERIFY(pdfPage);
            QCOMPARE(pdfPage->text(QRectF()), lines.at(page));
            const QStringList words{lines.at(page).left(3), lines.at(page).right(4)};
            for (const QString& word : words) {
                const QList<QRectF> hits = pdfPage->search(word, false);
                QCOMPARE(hits.size(), 1);
                QCOMPARE(pdfPage->text(hits.first()), word);
            }
        }
    }
};

QTEST_MAIN(PdfFontsTest)
#include "tst_pdffonts.moc"
