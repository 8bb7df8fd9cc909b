/*
 * Makes PDF files in three ways: painting text with Qt, running the tools pango-view and qpdf, and
 * writing objects out by hand as bytes. The handwritten documents go through one assembler that
 * numbers objects by their place in a list, so the references inside the objects must agree with
 * that order. Another part reads a finished file's cross-reference sections back, newest first,
 * and from that either appends an incremental update holding one info entry or tells why it
 * cannot. Nothing is kept between calls: paths and byte arrays carry the documents from one step
 * to the next.
 */
#include "tools/pdffixtures/PdfFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace Vesk::PdfFixtures {

namespace {

// False covers a program that cannot be started, one that crashes and one that runs longer than a
// minute; in the last case QProcess kills it when `process` goes out of scope.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return false;
    // qpdf exits with 3 for warnings, which still leave a good file.
    return process.exitStatus() == QProcess::NormalExit &&
           (process.exitCode() == 0 || process.exitCode() == 3);
}

// A PDF of numbered objects with a correct cross-reference table.
QByteArray assemble(const QList<QByteArray>& objects, int root)
{
    // The second line is a PDF comment of four bytes above 127, which tells transfer tools that
    // the file is binary. The two lines take 15 bytes, so the first object starts at offset 15.
    QByteArray out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so that it points at the first digit of "n 0 obj",
        // where a reader looks for it.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    // This is the offset that startxref gives, so it must be read before the word xref is
    // appended.
    const int xref = out.size();
    // Entry 0 heads the list of free objects, so the section counts one entry more than there are
    // objects, as does /Size below.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An entry must be exactly 20 bytes, since readers compute its place: ten digits, five digits,
    // the letter and a two-character line end, here a space and a newline. Offset 15 becomes
    // 0000000015.
    for (int offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root " +
           QByteArray::number(root) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// /Length counts the content alone. The newline before endstream is not part of it.
QByteArray stream(const QByteArray& content)
{
    return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// Writes deflate codes, least significant bit first.
class BitWriter
{
public:
    // Fills the current byte from its lowest bit upwards. bits(1, 1) followed by bits(1, 2) leaves
    // the byte at binary 011 with three bits used, and the next call goes on at the fourth.
    void bits(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_byte |= ((value >> i) & 1u) << m_used;
            if (++m_used == 8)
                flush();
        }
    }
    // A Huffman code goes most significant bit first.
    void code(quint32 value, int count)
    {
        // Handing over one bit at a time turns the order round: bits() alone would send the lowest
        // bit first.
        for (int i = count - 1; i >= 0; --i)
            bits((value >> i) & 1u, 1);
    }
    // Pads an unfinished byte with zero bits. With no bits waiting it appends nothing, so calling
    // it on a byte boundary adds no stray byte.
    void flush()
    {
        if (m_used > 0)
            out.append(char(m_byte));
        m_byte = 0;
        m_used = 0;
    }
    // Holds whole bytes only; up to seven bits may still wait in m_byte until flush() is called.
    QByteArray out;

private:
    quint32 m_byte = 0;
    int m_used = 0;
};

// A zlib stream of `pattern` (at most 4 bytes) repeated to `size` bytes,
// in one block of fixed codes: the pattern once, then copies of 258 bytes
// from `pattern.size()` back. About 26 bytes for every 4 KiB it inflates to.
QByteArray repeatedZlib(const QByteArray& pattern, qint64 size)
{
    BitWriter w;
    // The zlib header. The length is given although the literal has no zero byte, and the two
    // bytes stand outside the bit stream that follows.
    w.out = QByteArray("\x78\x01", 2);
    w.bits(1, 1); // the last block
    w.bits(1, 2); // fixed codes
    // Fixed deflate codes for plain bytes: values below 144 take 8 bits from 0x30 on, the rest 9
    // bits from 0x190 on. The letter q, 0x71, becomes 0xa1 in 8 bits.
    const auto literal = [&w](quint8 byte) {
        if (byte < 144)
            w.code(0x30 + byte, 8);
        else
            w.code(0x190 + byte - 144, 9);
    };
    // A size shorter than the pattern cuts the pattern, and both loops below then do nothing. The
    // pattern itself must have at least one byte, as its length serves as distance and divisor.
    const qint64 head = qMin<qint64>(pattern.size(), size);
    for (qint64 i = 0; i < head; ++i)
        literal(quint8(pattern.at(int(i))));
    qint64 written = head;
    // A copy may be longer than its distance: the inflater reads bytes the same copy has just
    // written. One copy costs 13 bits, and going back one whole pattern keeps the repetition in
    // phase.
    while (size - written >= 258) {
        w.code(0xc5, 8);                        // length 258
        w.code(quint32(pattern.size() - 1), 5); // distances 1 to 4 have no extra bits
        written += 258;
    }
    // The remainder, under 258 bytes, goes out as literals picked by position. With a pattern of 4
    // and one copy made, written is 262, so the next byte is pattern byte 2.
    for (; written < size; ++written)
        literal(quint8(pattern.at(int(written % pattern.size()))));
    w.code(0, 7); // end of block
    w.flush();
    // Adler-32 of the inflated bytes x(1..N): a = 1 + sum x(i) and
    // b = N + sum x(i) (N - i + 1), summed here by the pattern's bytes.
    const quint64 m = 65521;
    // Working by pattern byte and not by output byte keeps the checksum quick for sizes of many
    // gigabytes. For one byte of value 1 and size 3: c is 3, pairs 3, weights 9 - 3 = 6, giving a
    // = 4 and b = 9.
    const quint64 n = quint64(size);
    const quint64 p = quint64(pattern.size());
    quint64 a = 1, b = n % m;
    // The test against n leaves out pattern bytes that a very short output does not reach, and
    // keeps n - k from wrapping below zero.
    for (quint64 k = 0; k < p && k < n; ++k) {
        const quint64 x = quint8(pattern.at(int(k)));
        // Byte k stands at i = k + 1 + p t for t below c.
        const quint64 c = (n - k + p - 1) / p;
        // The sum of t for t below c, which is c (c - 1) / 2. The even factor is halved before the
        // reduction, because a remainder modulo m can no longer be halved correctly.
        const quint64 pairs = c % 2 == 0 ? (c / 2) % m * ((c - 1) % m) % m : c % m * ((c - 1) / 2 % m) % m;
        // The sum of the weights N - k - p t over those places, that is c (N - k) - p pairs.
        // Adding m before subtracting keeps the unsigned value from wrapping.
        const quint64 weights = (c % m * ((n - k) % m) % m + m - p % m * pairs % m) % m;
        a = (a + x * (c % m)) % m;
        b = (b + x * weights) % m;
    }
    // Both halves are below 65521 and so fit 16 bits each. zlib stores the sum highest byte first,
    // unlike the deflate bits before it.
    const quint32 adler = quint32(b << 16 | a);
    for (int shift = 24; shift >= 0; shift -= 8)
        w.out.append(char(adler >> shift));
    return w.out;
}

// The page and font writeTextPdf draws with; the text goes into the area.
struct TextPage
{
    // Resolution 72 makes one unit a point, and without margins the writer's width is the whole
    // page. Both must be set before the area is computed: A5 is 420 x 595, which leaves 348 x 523
    // for text.
    explicit TextPage(QPdfWriter& writer, const QString& family) : font(family)
    {
        writer.setPageSize(QPageSize(QPageSize::A5));
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        font.setPixelSize(14);
        area = QRectF(36, 36, writer.width() - 72, writer.height() - 72);
    }
    QFont font;
    QRectF area;
};

// Drawing and measuring both take their option from here, so that they break lines at the same
// places.
QTextOption textOption(Qt::LayoutDirection direction)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(direction);
    return option;
}

} // namespace

// Gives each text a page of its own. Text that needs more height than the area has is not carried
// on to another page.
bool writeTextPdf(const QString& path, const QStringList& pageTexts, const QString& family,
                  Qt::LayoutDirection direction)
{
    QPdfWriter writer(path);
    const TextPage page(writer, family);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setFont(page.font);
    for (int i = 0; i < pageTexts.size(); ++i) {
        // The writer starts with a page already open, so a new one is wanted only from the second
        // text on. An empty list therefore gives one blank page.
        if (i > 0)
            writer.newPage();
        painter.drawText(page.area, pageTexts.at(i), textOption(direction));
    }
    return painter.end();
}

// Lays the text out a second time, as writeTextPdf would, and returns the box round the given
// characters in points from the page's top left corner. `from` and `length` count UTF-16 units.
// The result is a null rectangle when no character was found on a line.
QRectF drawnPlace(const QString& pageText, int from, int length, const QString& family,
                  Qt::LayoutDirection direction)
{
    // The writer needs somewhere to write, but only its metrics are wanted: fonts measured on
    // another kind of device could break lines elsewhere.
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter writer(&nowhere);
    const TextPage page(writer, family);
    // As QPainter::drawText lays out its text: the lines are filled from
    // the left, and moved to the right edge when the direction was set
    // right to left (the text's own direction does not move them).
    QTextLayout layout(pageText, page.font, &writer);
    QTextOption option = textOption(direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    const qreal leading = QFontMetricsF(page.font, &writer).leading();
    // Starting at minus the leading cancels the leading added for the first line, which so stands
    // at 0. Later lines are rounded up to a whole point.
    qreal height = -leading;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what fills the line with text, so its height can be read only
        // afterwards.
        line.setLineWidth(page.area.width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    QRectF place;
    for (int i = from; i < from + length; ++i) {
        const QTextLine line = layout.lineForTextPosition(i);
        if (!line.isValid())
            continue;
        const qreal shift = direction == Qt::RightToLeft ? page.area.width() - line.horizontalAdvance() : 0;
        // In right-to-left text the trailing edge lies left of the leading one, hence the minimum
        // and the absolute difference below.
        const qreal a = line.cursorToX(i, QTextLine::Leading), b = line.cursorToX(i, QTextLine::Trailing);
        const QRectF glyph(page.area.left() + shift + std::min(a, b), page.area.top() + line.y(),
                           std::abs(b - a), line.height());
        // The first glyph replaces the null rectangle. A range that runs over several lines yields
        // one box round all its pieces, including the space between them.
        place = place.isNull() ? glyph : place.united(glyph);
    }
    return place;
}

// Has pango-view render each markup to a file of its own beside `path`, then lets qpdf join them
// in order. For a.pdf the first is a.pdf.0.pdf.
bool writePangoPdf(const QString& path, const QStringList& pageMarkups, const QString& family)
{
    // qpdf starts from a document without pages, so the result takes its pages from the rendered
    // files alone.
    QStringList pages{QStringLiteral("--empty"), QStringLiteral("--pages")};
    for (int i = 0; i < pageMarkups.size(); ++i) {
        const QString page = QStringLiteral("%1.%2.pdf").arg(path).arg(i);
        // Width and margins in points, as the page is A5's width.
        if (!run(QStringLiteral("pango-view"),
                 {QStringLiteral("--no-display"), QStringLiteral("--markup"),
                  QStringLiteral("--font=") + family + QStringLiteral(" 14"), QStringLiteral("--width=348"),
                  QStringLiteral("--margin=36"), QStringLiteral("--output=") + page,
                  QStringLiteral("--text=") + pageMarkups.at(i)}))
            return false;
        pages << page;
    }
    // The two dashes end the list of page files; without them qpdf would take the output's name
    // for one more input.
    pages << QStringLiteral("--") << path;
    const bool joined = run(QStringLiteral("qpdf"), pages);
    // The single pages go whether or not the joining worked, as the result is kept in `joined`.
    for (int i = 0; i < pageMarkups.size(); ++i)
        QFile::remove(QStringLiteral("%1.%2.pdf").arg(path).arg(i));
    return joined;
}

// `turns` is passed on in qpdf's own form, an angle that may be followed by pages: +90:1 turns the
// first page a quarter further.
bool rotatePages(const QString& in, const QString& out, const QString& turns)
{
    return run(QStringLiteral("qpdf"), {QStringLiteral("--rotate=") + turns, in, out});
}

// Without object streams qpdf writes a plain cross-reference table. Together with the decryption
// this gives the form of file that withInfoEntry can add to.
bool withXrefTable(const QString& in, const QString& out)
{
    return run(QStringLiteral("qpdf"),
               {QStringLiteral("--decrypt"), QStringLiteral("--object-streams=disable"), in, out});
}

// Asks qpdf and reads the answer from its exit code, which is why run() does not serve here: it
// would fold the codes into success or failure.
Encryption encryptionOf(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), path});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return Encryption::Unknown;
    // 2 is also qpdf's exit for a file it cannot read.
    switch (process.exitCode()) {
    case 0:
        return Encryption::UserPassword;
    case 2:
        return Encryption::None;
    // Encrypted, yet qpdf could open it with no password given.
    case 3:
        return Encryption::NoUserPassword;
    default:
        return Encryption::Unknown;
    }
}

// The new file takes over the passwords and permissions of `encrypted`. No password is handed to
// qpdf for opening that file.
bool withEncryptionOf(const QString& in, const QString& encrypted, const QString& out)
{
    return run(QStringLiteral("qpdf"), {QStringLiteral("--copy-encryption=") + encrypted, in, out});
}

// 256 is the key length in bits. The dashes after it end the encryption options, so that the two
// paths are read as files.
bool encrypt(const QString& in, const QString& out, const QString& userPassword, const QString& ownerPassword)
{
    return run(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, ownerPassword,
                                        QStringLiteral("256"), QStringLiteral("--"), in, out});
}

QByteArray linkedPdf()
{
    // Pages are 200 x 300 points.
    QList<QByteArray> o;
    // The numbers at the line ends are the object numbers used in the references, so a new object
    // belongs at the end of the list. Link areas must cover their words: the second line's
    // baseline is 250 - 40 = 210, inside 205 to 225. withoutFormResources looks for the /DR text
    // letter by letter, so a change here needs the same change there.
    o << "<< /Type /Catalog /Pages 2 0 R /Outlines 9 0 R /AcroForm << /Fields [14 0 R 15 0 R 19 0 R 20 0 R "
         "21 0 R] "
         "/DR << /Font << /Helv 5 0 R >> >> /DA (/Helv 12 Tf 0 g) >> >>" // 1
      << "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"               // 2
      << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Resources << /Font << /F1 5 0 R >> >> "
         "/Contents 6 0 R /Annots [7 0 R 8 0 R 12 0 R 13 0 R] >>" // 3
      << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Resources << /Font << /F1 5 0 R >> >> "
         "/Contents 16 0 R /Annots [14 0 R 15 0 R 19 0 R 20 0 R 22 0 R 23 0 R 24 0 R] >>"     // 4
      << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"  // 5
      << stream("BT /F1 12 Tf 20 250 Td (Go to page two) Tj 0 -40 Td (Visit the site) Tj ET") // 6
      // Link to page 2 at 50 points from the left, 150 from the bottom (top 0.5).
      << "<< /Type /Annot /Subtype /Link /Rect [20 245 120 265] /Border [0 0 0] /Dest [4 0 R /XYZ 50 150 0] "
         ">>" // 7
      << "<< /Type /Annot /Subtype /Link /Rect [20 205 120 225] /Border [0 0 0] "
         "/A << /S /URI /URI (https://example.org/book) >> >>"                              // 8
      << "<< /Type /Outlines /First 10 0 R /Last 11 0 R /Count 2 >>"                        // 9
      << "<< /Title (Chapter one) /Parent 9 0 R /Next 11 0 R /Dest [3 0 R /XYZ 0 300 0] >>" // 10
      << "<< /Title (Chapter two) /Parent 9 0 R /Prev 10 0 R /First 17 0 R /Last 17 0 R /Count 1 "
         "/Dest [4 0 R /XYZ 0 150 0] >>"                                                           // 11
      << "<< /Type /Annot /Subtype /Text /Rect [150 270 170 290] /Contents (A note) /C [1 1 0] >>" // 12
      << "<< /Type /Annot /Subtype /Highlight /Rect [20 245 120 265] /C [1 1 0] "
         "/QuadPoints [20 265 120 265 20 245 120 245] >>" // 13
      << "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Hafez) /Rect [20 200 180 220] /F 4 "
         "/P 4 0 R /DA (/Helv 12 Tf 0 g) >>" // 14
      << "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Rect [20 160 40 180] /F 4 "
         "/P 4 0 R /MK << >> /AP << /N << /Yes 18 0 R /Off 18 0 R >> >> >>"                     // 15
      << stream("BT /F1 12 Tf 20 250 Td (Second page) Tj ET")                                   // 16
      << "<< /Title (Section) /Parent 11 0 R /Dest [4 0 R /XYZ 0 300 0] >>"                     // 17
      << "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>\nstream\n\nendstream" // 18
      << "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (city) /Opt [(Tehran) (Shiraz) (Tabriz)] "
         "/Rect [20 120 120 140] /F 4 /P 4 0 R /DA (/Helv 12 Tf 0 g) >>" // 19: combo box, nothing chosen
      << "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 2097152 /T (poets) /Opt [(Hafez) (Saadi)] /I [1 5] "
         "/V [(Saadi)] /Rect [20 60 120 110] /F 4 /P 4 0 R /DA (/Helv 12 Tf 0 g) >>" // 20: list, one index
                                                                                     // too far
      << "<< /FT /Btn /Ff 49152 /T (size) /Kids [22 0 R 23 0 R] /V /large >>"        // 21: radio group
      << "<< /Type /Annot /Subtype /Widget /Parent 21 0 R /Rect [140 160 155 175] /F 4 /P 4 0 R /AS /Off "
         "/AP << /N << /small 18 0 R /Off 18 0 R >> >> >>" // 22
      << "<< /Type /Annot /Subtype /Widget /Parent 21 0 R /Rect [160 160 175 175] /F 4 /P 4 0 R /AS /large "
         "/AP << /N << /large 18 0 R /Off 18 0 R >> >> >>" // 23
      // A file attachment whose name climbs out of the folder it is saved in.
      << "<< /Type /Annot /Subtype /FileAttachment /Rect [150 250 170 270] /FS 25 0 R /Contents (Notes) "
         "/Name /PushPin >>"                                                                    // 24
      << "<< /Type /Filespec /F (../../notes.txt) /UF (../../notes.txt) /EF << /F 26 0 R >> >>" // 25
      << "<< /Type /EmbeddedFile /Length 22 >>\nstream\nNotes on the margins.\n\nendstream";    // 26
    return assemble(o, 1);
}

QByteArray loopingPdf()
{
    QList<QByteArray> o;
    // Object 2, the page tree, names itself as its second child. A reader that follows children
    // without remembering where it has been would never come to an end. /Count says 2 although
    // there is one real page.
    o << "<< /Type /Catalog /Pages 2 0 R >>"
      << "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>"
      << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Resources << /Font << /F1 5 0 R >> >> "
         "/Contents 4 0 R >>"
      << stream("BT /F1 12 Tf 20 250 Td (First page) Tj ET")
      << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    return assemble(o, 1);
}

// Gives each line its own page and draws its characters in reverse, so the last one typed stands
// leftmost, as a right-to-left line looks when its glyphs are placed from the left. The glyphs are
// plain boxes; what they mean is told by the map to Unicode alone.
QByteArray drawnFromTheLeftPdf(const QStringList& lines)
{
    // Every character a code of its own, from 1; a space is narrower.
    QVector<uint> characters;
    for (const QString& line : lines)
        for (uint c : line.toUcs4())
            if (!characters.contains(c))
                characters.append(c);
    // A code is one byte and 0 is left out, so the number of different characters has to stay
    // below 256.
    if (characters.size() > 250)
        return {};
    // Two hexadecimal digits, as the strings and the map need: the third different character gives
    // 03.
    const auto code = [&characters](uint c) {
        return QByteArray::number(characters.indexOf(c) + 1, 16).rightJustified(2, '0');
    };
    // 1 catalogue, 2 pages, 3 encoding, 4 font, 5 glyph procedures, 6 map
    // to Unicode, then each page's content, each glyph's procedure and each
    // page.
    const int lineCount = lines.size(), glyphCount = characters.size();
    // These numbers are fixed before the objects exist, and the appending below must follow the
    // same order. Two lines with five different characters give contents 7 and 8, glyphs 9 to 13
    // and pages 14 and 15.
    const int firstContent = 7, firstGlyph = firstContent + lineCount, firstPage = firstGlyph + glyphCount;
    QList<QByteArray> objects;
    QByteArray charProcs, differences, widths, map, kids;
    for (int i = 0; i < glyphCount; ++i) {
        const bool space = characters.at(i) == ' ';
        // Widths are in thousandths of the font size, by the font matrix: 500 at 14 points moves 7
        // points on, a space 3.5.
        const QByteArray width = space ? "250" : "500";
        charProcs += " /g" + QByteArray::number(i + 1) + " " + QByteArray::number(firstGlyph + i) + " 0 R";
        differences += " /g" + QByteArray::number(i + 1);
        widths += " " + width;
        QByteArray utf16;
        // A character beyond U+FFFF becomes two units here, so its entry has eight digits, as the
        // map expects UTF-16: U+1F600 gives d83dde00.
        for (QChar unit : QString::fromUcs4(&characters.at(i), 1))
            utf16 += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0');
        map += "<" + code(characters.at(i)) + "> <" + utf16 + ">\n";
    }
    for (int page = 0; page < lineCount; ++page)
        kids += " " + QByteArray::number(firstPage + page) + " 0 R";
    objects << "<< /Type /Catalog /Pages 2 0 R >>"
            << "<< /Type /Pages /Kids [" + kids + " ] /Count " + QByteArray::number(lineCount) + " >>"
            << "<< /Type /Encoding /Differences [1" + differences + " ] >>"
            << "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 600] /FontMatrix [0.001 0 0 0.001 0 0] "
               "/CharProcs 5 0 R /Encoding 3 0 R /FirstChar 1 /LastChar " +
                   QByteArray::number(glyphCount) + " /Widths [" + widths + " ] /ToUnicode 6 0 R >>"
            << "<<" + charProcs + " >>"
            << stream("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n/CMapName /Boxes def "
                      "/CMapType 2 def\n1 begincodespacerange <00> <FF> endcodespacerange\n" +
                      QByteArray::number(glyphCount) + " beginbfchar\n" + map +
                      "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end");
    for (const QString& line : lines) {
        QByteArray drawn;
        // Reversing whole code points keeps surrogate pairs together; reversing the string's own
        // units would tear them apart.
        const QVector<uint> typed = line.toUcs4();
        for (auto it = typed.crbegin(); it != typed.crend(); ++it)
            drawn += code(*it);
        objects << stream("BT /F1 14 Tf 36 500 Td <" + drawn + "> Tj ET");
    }
    // One procedure for each code, in code order. The first number of d1 repeats the glyph's width
    // and must agree with /Widths. A space sets its width and paints nothing.
    for (uint c : characters)
        objects << stream(c == ' ' ? "250 0 0 0 250 600 d1" : "500 0 0 0 500 600 d1 50 0 400 600 re f");
    for (int page = 0; page < lineCount; ++page)
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Resources << /Font << /F1 4 0 R >> >> "
                   "/Contents " +
                       QByteArray::number(firstContent + page) + " 0 R >>";
    return assemble(objects, 1);
}

// The grey square fills the page to its edges, so a rendering shows how much of it was drawn; the
// word stands near the lower left corner.
QByteArray squarePagePdf(int points)
{
    const QByteArray side = QByteArray::number(points);
    QList<QByteArray> o;
    o << "<< /Type /Catalog /Pages 2 0 R >>"
      << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
      << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + side + " " + side +
             "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>"
      << stream("0.5 g 0 0 " + side + " " + side + " re f 0 g BT /F1 48 Tf 20 20 Td (Wide) Tj ET")
      << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    return assemble(o, 1);
}

QByteArray hugeImagePdf(int side)
{
    // One byte of grey for each pixel, all zero. The product is taken in 64 bits, since a side of
    // 50000 already means 2.5 thousand million bytes. A side of 10000 inflates to 100 million
    // bytes from about 630 thousand.
    const QByteArray pixels = repeatedZlib(QByteArray(1, '\0'), qint64(side) * side);
    const QByteArray n = QByteArray::number(side);
    QList<QByteArray> o;
    o << "<< /Type /Catalog /Pages 2 0 R >>"
      << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
      << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im1 5 0 R >> >> "
         "/Contents 4 0 R >>"
      << stream("q 200 0 0 200 0 0 cm /Im1 Do Q")
      << "<< /Type /XObject /Subtype /Image /Width " + n + " /Height " + n +
             " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length " +
             QByteArray::number(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream";
    return assemble(o, 1);
}

QByteArray heavyContentPdf(qint64 bytes)
{
    // Each pattern saves the graphics state and restores it, so it paints nothing but has to be
    // read. `bytes` counts the inflated size; a multiple of 4 keeps every q paired with its Q. The
    // visible word stands in the content stream before it.
    const QByteArray operators = repeatedZlib("q Q\n", bytes);
    QList<QByteArray> o;
    o << "<< /Type /Catalog /Pages 2 0 R >>"
      << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
      << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 6 0 R >> >> "
         "/Contents [4 0 R 5 0 R] >>"
      << stream("BT /F1 24 Tf 20 150 Td (Heavy) Tj ET")
      << "<< /Filter /FlateDecode /Length " + QByteArray::number(operators.size()) + " >>\nstream\n" +
             operators + "\nendstream"
      << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    return assemble(o, 1);
}

namespace {

// The glyphs of the naming font, at 16 points (Helvetica's height then
// makes a line 14.8 units high). Codes run from 'a', so that no string
// needs an escape: first the plain letters, then the letters with marks.
constexpr int kFontSize = 16;
constexpr ushort kPlainLetters[] = {0x0628, 0x062A, 0x062B, 0x0646, 0x064A};
constexpr int kPlainWidth = 200;
// Each of these is paired with each mark in one glyph, so a single code stands for two characters.
// The widths differ by letter and not by mark.
constexpr ushort kMarkedLetters[] = {0x0628, 0x0633, 0x0645, 0x0647, 0x0643};
constexpr int kMarkedWidths[] = {190, 196, 202, 208, 214};
constexpr ushort kMarks[] = {0x064E, 0x0650, 0x0651};
constexpr int kLetterCount = 5, kMarkCount = 3;
// A page that would need a longer side is not made; the builders below return an empty array
// instead.
constexpr qint64 kLargestSide = 999999;

// Runs through a to e and starts again.
char plainCode(qint64 i)
{
    return char('a' + i % kLetterCount);
}

// The codes after the plain ones, f to t, three for each letter. For i = 7 the letter is 2 and the
// mark 1, so the code is a + 5 + 6 + 1 = m. As 5 and 3 share no factor, all 15 pairs come up
// before one repeats.
char markedCode(qint64 i)
{
    return char('a' + kLetterCount + (i % kLetterCount) * kMarkCount + i % kMarkCount);
}

// Names made of uni and hexadecimal digits tell a reader the characters without a map to Unicode.
// Several characters are joined in one name: 0628 with 064E gives /uni0628064E.
QByteArray glyphName(std::initializer_list<ushort> characters)
{
    QByteArray name = "/uni";
    for (ushort c : characters)
        name += QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    return name;
}

// The order of names and widths here is what gives plainCode and markedCode their meaning; the
// three must change together.
QByteArray namingFont()
{
    QByteArray names, widths;
    for (ushort letter : kPlainLetters) {
        names += " " + glyphName({letter});
        widths += " " + QByteArray::number(kPlainWidth);
    }
    // Letter outside, mark inside, to match markedCode's step of three codes for each letter. The
    // last code is 97 + 5 * 4 - 1 = 116, the letter t.
    for (int l = 0; l < kLetterCount; ++l)
        for (ushort mark : kMarks) {
            names += " " + glyphName({kMarkedLetters[l], mark});
            widths += " " + QByteArray::number(kMarkedWidths[l]);
        }
    return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 97 /LastChar " +
           QByteArray::number('a' + kLetterCount * (1 + kMarkCount) - 1) + " /Widths [" + widths.mid(1) +
           "] /Encoding << /Type /Encoding /Differences [97" + names + "] >> >>";
}

// The content must choose its font as /F1, the one name the page's resources offer.
QByteArray onePage(qint64 width, qint64 height, const QByteArray& content)
{
    QList<QByteArray> o;
    o << "<< /Type /Catalog /Pages 2 0 R >>"
      << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
      << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + " " +
             QByteArray::number(height) + "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>"
      << stream(content) << namingFont();
    return assemble(o, 1);
}

} // namespace

// One unbroken word on a page made wide enough for it. Its characters are in reading order from
// right to left, so the reader has to turn the drawn order round.
QByteArray longWordPdf(int glyphs, bool marks)
{
    if (glyphs < 1)
        return {};
    qint64 width = 0;
    QByteArray shown(glyphs, Qt::Uninitialized);
    // Drawn from the left: the word's last glyph comes first.
    for (qint64 i = 0; i < glyphs; ++i) {
        // Every index is written once, which the array needs as it starts uninitialized.
        shown[int(glyphs - 1 - i)] = marks ? markedCode(i) : plainCode(i);
        width += marks ? kMarkedWidths[i % kLetterCount] : kPlainWidth;
    }
    // Glyph widths are thousandths of the font size, rounded up to whole points, plus 20 points at
    // either side. Three plain glyphs: 600 * 16 = 9600 becomes 10, so the page is 50 wide. The
    // limit allows 312487 plain glyphs.
    width = 40 + (width * kFontSize + 999) / 1000;
    if (width > kLargestSide)
        return {};
    return onePage(width, 100,
                   "BT /F1 " + QByteArray::number(kFontSize) + " Tf 20 40 Td (" + shown + ") Tj ET");
}

QByteArray oneGlyphLinesPdf(int lines)
{
    constexpr int perColumn = 700, pitch = 20, columnWidth = 200, side = 14400;
    // Rounded up, so 701 lines take two columns. The page keeps its square shape up to 72 columns
    // and grows only in width after that.
    const qint64 columns = (qint64(lines) + perColumn - 1) / perColumn;
    const qint64 width = std::max<qint64>(side, columns * columnWidth);
    if (lines < 1 || width > kLargestSide)
        return {};
    QByteArray content = "BT /F1 " + QByteArray::number(kFontSize) + " Tf";
    for (int i = 0; i < lines; ++i)
        content += "\n1 0 0 1 " + QByteArray::number(20 + i / perColumn * columnWidth) + " " +
                   QByteArray::number(side - 40 - i % perColumn * pitch) + " Tm (" + plainCode(i) + ") Tj";
    return onePage(width, side, content + "\nET");
}

// Spaces of the same length take the entry's place, so the offsets in the cross-reference table
// still hold. A document without exactly this text comes back unchanged.
QByteArray withoutFormResources(const QByteArray& pdf)
{
    const QByteArray resources = "/DR << /Font << /Helv 5 0 R >> >> ";
    QByteArray out = pdf;
    return out.replace(resources, QByteArray(resources.size(), ' '));
}

// Spoils the words by which a reader finds objects, the table, the trailer and the catalogue. Each
// replacement is as long as what it replaces, so the file keeps its size. Replacing xref also
// alters startxref, while endobj stays, having no space before its obj.
QByteArray damaged(const QByteArray& pdf)
{
    QByteArray out = pdf;
    out.replace(" obj", " jbo");
    out.replace("xref", "xxxx");
    out.replace("trailer", "trailxx");
    out.replace("/Root", "/Roox");
    return out;
}

// A fraction of 0.5 keeps the first half. In files made by assemble the table and trailer come
// last, so they are the first to go.
QByteArray truncated(const QByteArray& pdf, double fraction)
{
    return pdf.left(int(pdf.size() * fraction));
}

namespace {

bool isPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A token ends before one of these: xref counts as a whole word before a space or a bracket, but
// not in xrefs.
bool isPdfDelimiter(char c)
{
    return isPdfSpace(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

// Reads the tokens of a cross-reference section from a place in the file.
class Tokens
{
public:
    Tokens(const QByteArray& bytes, qint64 at) : m_bytes(bytes), m_at(at) {}

    qint64 at() const { return m_at; }

    // Moves past the word only when it matches. A failed try skips at most space and comments, so
    // the caller may test for another word at the same place, as is done for n and f.
    bool keyword(const char* word)
    {
        skipSpace();
        const qint64 length = qint64(std::strlen(word));
        if (m_at + length > m_bytes.size() ||
            std::memcmp(m_bytes.constData() + m_at, word, size_t(length)) != 0)
            return false;
        if (m_at + length < m_bytes.size() && !isPdfDelimiter(m_bytes.at(int(m_at + length))))
            return false;
        m_at += length;
        return true;
    }

    // A whole number of at most ten digits.
    bool number(qint64* value)
    {
        skipSpace();
        qint64 n = 0;
        int digits = 0;
        // Reading stops after an eleventh digit, enough to know the number is too long and few
        // enough that n cannot overflow.
        while (m_at < m_bytes.size() && std::isdigit(uchar(m_bytes.at(int(m_at)))) && digits < 11) {
            n = n * 10 + (m_bytes.at(int(m_at)) - '0');
            ++m_at;
            ++digits;
        }
        // A number glued to other characters, such as 12n, is refused. `value` is then left as it
        // was, but the digits have been passed.
        if (digits == 0 || digits > 10 || (m_at < m_bytes.size() && !isPdfDelimiter(m_bytes.at(int(m_at)))))
            return false;
        *value = n;
        return true;
    }

    // The dictionary that starts here, as it stands in the file; empty when
    // it does not close.
    QByteArray dictionary()
    {
        skipSpace();
        const qint64 from = m_at;
        int depth = 0;
        while (m_at < m_bytes.size()) {
            const char c = m_bytes.at(int(m_at));
            // Strings are skipped whole, since brackets inside them do not open or close anything.
            if (c == '(') {
                skipString();
                continue;
            }
            // Only a doubled bracket opens or closes a dictionary; a single one belongs to a
            // hexadecimal string. For a dictionary within another the depth runs 1, 2, 1, 0, and
            // the text is returned at 0.
            const bool pair = m_at + 1 < m_bytes.size() && m_bytes.at(int(m_at + 1)) == c;
            if (c == '<' && pair) {
                ++depth;
                m_at += 2;
            } else if (c == '>' && pair) {
                m_at += 2;
                if (--depth == 0)
                    return m_bytes.mid(int(from), int(m_at - from));
            } else if (depth == 0) {
                // Something other than an opening bracket pair stands here, so there is no
                // dictionary to read.
                return {};
            } else {
                ++m_at;
            }
        }
        return {};
    }

private:
    void skipSpace()
    {
        while (m_at < m_bytes.size()) {
            const char c = m_bytes.at(int(m_at));
            if (c == '%') {
                while (m_at < m_bytes.size() && m_bytes.at(int(m_at)) != '\n' &&
                       m_bytes.at(int(m_at)) != '\r')
                    ++m_at;
            } else if (isPdfSpace(c)) {
                ++m_at;
            } else {
                break;
            }
        }
    }

    // A literal string, whose parentheses nest and may be escaped.
    void skipString()
    {
        int depth = 0;
        while (m_at < m_bytes.size()) {
            const char c = m_bytes.at(int(m_at++));
            // The escaped character is passed unread, so an escaped parenthesis does not change
            // the depth. At the file's end this may step one past it, which the bounds checks
            // allow for.
            if (c == '\\')
                ++m_at;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                return;
        }
    }

    // A reference, not a copy: the bytes must outlive this object.
    const QByteArray& m_bytes;
    qint64 m_at;
};

// What the file's cross-reference sections, newest first, tell of it.
struct XrefChain
{
    QString error;          // why they cannot be read
    bool streams = false;   // some are streams, or objects are kept in streams
    bool encrypted = false; // the newest trailer names an /Encrypt dictionary
    qint64 highest = 0;     // the highest object number they list or count
    QByteArray root;        // the newest trailer's "/Root n g R"
    qint64 newest = -1;     // where the newest section starts
};

// The most indirect objects a PDF reader is bound to take (2^23 - 1);
// poppler refuses numbers far below 2^31 and gives up the whole table.
constexpr qint64 kHighestObjectNumber = 8388607;

// Returns what the pattern's first group caught, or nothing if it does not match. Latin-1 maps
// each byte to one character and back, so bytes of any value survive.
QByteArray trailerEntry(const QByteArray& trailer, const char* pattern)
{
    const QRegularExpression entry(QString::fromLatin1(pattern));
    return entry.match(QString::fromLatin1(trailer)).captured(1).toLatin1();
}

// Follows the sections from the newest through each /Prev. It stops at the first error, at the
// first sign of streams or at a section without /Prev, so `error` and `streams` must be looked at
// before the other fields, which may not be filled.
XrefChain readXrefChain(const QByteArray& pdf)
{
    XrefChain chain;
    // Updates are appended, so the last startxref is the one in force.
    const int startxref = pdf.lastIndexOf("startxref");
    qint64 offset = -1;
    if (startxref < 0 || !Tokens(pdf, startxref + 9).number(&offset)) {
        chain.error = QStringLiteral("it does not say where its cross-reference table is");
        return chain;
    }
    chain.newest = offset;
    // Object streams hold objects that no table lists.
    if (pdf.contains("/ObjStm")) {
        chain.streams = true;
        return chain;
    }
    QSet<qint64> seen;
    for (bool newest = true;; newest = false) {
        const QString where = QStringLiteral("the cross-reference section at byte %1").arg(offset);
        if (offset < 0 || offset >= pdf.size()) {
            chain.error = where + QStringLiteral(" lies beyond the file's end");
            return chain;
        }
        // A /Prev that leads back to a section already read would otherwise keep the loop going
        // for ever.
        if (seen.contains(offset)) {
            chain.error = where + QStringLiteral(" is reached twice");
            return chain;
        }
        seen.insert(offset);
        Tokens tokens(pdf, offset);
        if (!tokens.keyword("xref")) {
            qint64 number = 0, generation = 0;
            // A cross-reference stream is an ordinary object, so the offset leads to "n g obj"
            // where a table would have the word xref. Anything else is an error.
            chain.streams = tokens.number(&number) && tokens.number(&generation) && tokens.keyword("obj");
            if (!chain.streams)
                chain.error = where + QStringLiteral(" cannot be read");
            return chain;
        }
        while (!tokens.keyword("trailer")) {
            // A subsection opens with its first object number and the number of its entries: 0 27
            // lists objects 0 to 26.
            qint64 first = 0, count = 0;
            // Twenty bytes an entry: a count beyond the file is no count.
            if (!tokens.number(&first) || !tokens.number(&count) || count > pdf.size() / 18) {
                chain.error = where + QStringLiteral(" cannot be read");
                return chain;
            }
            // The entries are checked for their form and passed over; whether an offset leads to
            // its object is not tested.
            for (qint64 i = 0; i < count; ++i) {
                qint64 place = 0, generation = 0;
                if (!tokens.number(&place) || !tokens.number(&generation) ||
                    !(tokens.keyword("n") || tokens.keyword("f"))) {
                    chain.error = where + QStringLiteral(" cannot be read");
                    return chain;
                }
            }
            // For 0 27 this gives 26. An empty subsection lists no object, so its first number
            // must not raise the result.
            if (count > 0)
                chain.highest = std::max(chain.highest, first + count - 1);
        }
        const QByteArray trailer = tokens.dictionary();
        // /Size stands one above the highest object number, hence the subtraction below.
        const QByteArray size = trailerEntry(trailer, "/Size\\s+(\\d+)(?![0-9])");
        if (trailer.isEmpty() || size.isEmpty()) {
            chain.error = QStringLiteral("the trailer of ") + where + QStringLiteral(" cannot be read");
            return chain;
        }
        // A count of more digits only says "too many".
        chain.highest =
            std::max(chain.highest, size.size() > 10 ? kHighestObjectNumber : size.toLongLong() - 1);
        // The newest trailer is the one in force, so older ones are asked only for their size and
        // for the section before them.
        if (newest) {
            // The name must end after Encrypt, so that a longer one such as /EncryptMetadata is
            // not taken for it.
            chain.encrypted = !trailerEntry(trailer, "(/Encrypt)(?![^\\s/<>\\[\\]()%])").isEmpty();
            chain.root = trailerEntry(trailer, "/Root\\s+(\\d+\\s+\\d+\\s+R)");
            if (chain.root.isEmpty()) {
                chain.error = QStringLiteral("its trailer names no document catalogue");
                return chain;
            }
        }
        // A table with this entry is completed by a cross-reference stream, whose objects the
        // table alone would not show.
        if (trailer.contains("/XRefStm")) {
            chain.streams = true;
            return chain;
        }
        const QByteArray previous = trailerEntry(trailer, "/Prev\\s+(\\d{1,10})(?![0-9])");
        if (previous.isEmpty())
            return chain;
        // Not checked here: the top of the loop tests the new offset for its range and for
        // repetition.
        offset = previous.toLongLong();
    }
}

// The highest number of the objects that stand in the file ("n g obj"),
// listed or not: a writer may count them short.
qint64 highestObjectHeader(const QByteArray& pdf)
{
    qint64 highest = 0;
    // Looks at each place where obj stands, within stream data too. A chance match there can only
    // raise the result, which costs some numbers but never makes two objects share one. In endobj
    // no space comes before obj, so it drops out.
    for (int at = pdf.indexOf("obj"); at >= 0; at = pdf.indexOf("obj", at + 3)) {
        if (at + 3 < pdf.size() && !isPdfDelimiter(pdf.at(at + 3)))
            continue;
        // Backwards: spaces, the generation, spaces, the number.
        int i = at;
        // Moves i back over white space and tells whether there was any. Both helpers share i, so
        // each call goes on where the last one stopped.
        const auto spaces = [&] {
            const int end = i;
            while (i > 0 && isPdfSpace(pdf.at(i - 1)))
                --i;
            return i < end;
        };
        const auto digits = [&](qint64* value) {
            const int end = i;
            while (i > 0 && end - i < 10 && std::isdigit(uchar(pdf.at(i - 1))))
                --i;
            // Refuses a run that is empty or longer than ten digits.
            if (i == end || (i > 0 && std::isdigit(uchar(pdf.at(i - 1)))))
                return false;
            *value = pdf.mid(i, end - i).toLongLong();
            return true;
        };
        qint64 generation = 0, number = 0;
        // The order of the calls reads the header from its end: for "12 0 obj" first the
        // generation 0, then the number 12. The number must begin the file or follow white space.
        if (spaces() && digits(&generation) && spaces() && digits(&number) &&
            (i == 0 || isPdfSpace(pdf.at(i - 1))))
            highest = std::max(highest, number);
    }
    return highest;
}

// Why an update cannot be added to the file as it stands; empty when it can.
QString whyWriteAnew(const QByteArray& pdf, const XrefChain& chain, qint64* number)
{
    // Comes first because readXrefChain may have stopped early for streams, leaving the highest
    // number and the catalogue unread. `number` is set only once this test and the next are
    // passed.
    if (chain.streams)
        return QStringLiteral("its cross-references are kept in streams");
    // Strings of an update would have to be encrypted too.
    if (chain.encrypted)
        return QStringLiteral("it is encrypted");
    // Above every object the file has, whatever its trailers count.
    *number = std::max(chain.highest, highestObjectHeader(pdf)) + 1;
    if (*number > kHighestObjectNumber)
        return QStringLiteral("its objects are numbered above %1, the most PDF readers take")
            .arg(kHighestObjectNumber);
    return {};
}

} // namespace

bool needsWritingAnew(const QByteArray& pdf)
{
    const XrefChain chain = readXrefChain(pdf);
    qint64 number = 0;
    // A file whose sections cannot be read also gives false, so false alone does not promise that
    // withInfoEntry will succeed.
    return chain.error.isEmpty() && !whyWriteAnew(pdf, chain, &number).isEmpty();
}

// Leaves the file's own bytes as they are and appends an object, a table listing only that object,
// and a trailer whose /Prev leads to the older sections. On failure it returns nothing and puts
// the reason in `error`, which may be null.
QByteArray withInfoEntry(const QByteArray& pdf, const QByteArray& key, const QByteArray& value,
                         QString* error)
{
    const XrefChain chain = readXrefChain(pdf);
    qint64 number = 0;
    const QString reason = chain.error.isEmpty() ? whyWriteAnew(pdf, chain, &number) : chain.error;
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return {};
    }
    QByteArray escaped = value;
    // Backslashes are doubled first. Done last, this would double the ones just put before the
    // parentheses too.
    escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // Measured after the newline is added, so that it points at the new object's number.
    const int offset = out.size();
    out += QByteArray::number(number) + " 0 obj\n<< /" + key + " (" + escaped + ") >>\nendobj\n";
    const int xref = out.size();
    // For the document of linkedPdf, with 26 objects, the new one is 27, its subsection reads 27 1
    // and /Size becomes 28. /Root is repeated since readers take it from the newest trailer.
    out += "xref\n" + QByteArray::number(number) + " 1\n" +
           QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \ntrailer\n<< /Size " +
           QByteArray::number(number + 1) + " /Root " + chain.root + " /Info " + QByteArray::number(number) +
           " 0 R /Prev " + QByteArray::number(chain.newest) + " >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return out;
}

// Replaces an existing file. A write that takes fewer bytes than given counts as a failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one give the same empty result.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Vesk::PdfFixtures
