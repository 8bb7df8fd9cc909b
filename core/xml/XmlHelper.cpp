/*
 * Scans markup character by character without an XML parser, so malformed input still gives a
 * result. The functions that walk markup ask tagEnd whether a '<' opens a tag and keep it as text
 * on -1; entityEnd does the same for '&'. Nothing is stored between calls.
 */
#include "core/xml/XmlHelper.h"

#include "core/text/TextPreProcess.h"

#include <QFontMetrics>
#include <QStringList>

namespace Vesk::Xml {

namespace {

// The end (one past '>') of the tag or comment starting at `at`, or -1 when
// the '<' starts no tag (it is then text).
int tagEnd(const QString& markup, int at)
{
    // Comments come first because quotes and '>' inside them mean nothing; one that is never
    // closed swallows the rest of the markup.
    if (markup.midRef(at, 4) == QLatin1String("<!--")) {
        const int end = markup.indexOf(QLatin1String("-->"), at + 4);
        return end < 0 ? markup.size() : end + 3;
    }
    if (at + 1 >= markup.size())
        return -1;
    const QChar next = markup.at(at + 1);
    // A '<' before a space, digit or other sign is text, as in "a < b" or "<3".
    if (!(next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') ||
          next == QLatin1Char('?')))
        return -1;
    // Holds the quote character while inside an attribute value, so the '>' in title="a>b" does
    // not end the tag. A value or tag left open runs to the end and gives -1.
    QChar quote;
    for (int i = at + 1; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return -1;
}

// Expects a whole tag beginning with '<'. The slash of an end tag is skipped and the name
// lowercased, so "</BR>" and "<br/>" both give "br".
QString tagName(const QString& tag)
{
    int i = 1;
    if (i < tag.size() && tag.at(i) == QLatin1Char('/'))
        ++i;
    const int start = i;
    while (i < tag.size() && !tag.at(i).isSpace() && tag.at(i) != QLatin1Char('>') &&
           tag.at(i) != QLatin1Char('/'))
        ++i;
    return tag.mid(start, i - start).toLower();
}

// The end of the character reference starting at `at`, or -1.
int entityEnd(const QString& text, int at)
{
    // The ';' may stand at most 10 places after the '&', which keeps a stray '&' from pairing with
    // a distant semicolon.
    const int end = text.indexOf(QLatin1Char(';'), at + 1);
    if (end < 0 || end - at > 10)
        return -1;
    for (int i = at + 1; i < end; ++i) {
        const QChar c = text.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('#')))
            return -1;
    }
    return end + 1;
}

} // namespace

QString XmlHelper::decodeEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const int end = text.at(i) == QLatin1Char('&') ? entityEnd(text, i) : -1;
        if (end < 0) {
            out += text.at(i++);
            continue;
        }
        // Drops the '&' and the ';': for "&lt;" at 0, end is 4 and the 2 characters from 1 are
        // "lt".
        const QString name = text.mid(i + 1, end - i - 2);
        QString decoded;
        if (name == QLatin1String("amp"))
            decoded = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            decoded = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            decoded = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            decoded = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            decoded = QStringLiteral("'");
        else if (name == QLatin1String("nbsp"))
            decoded = QChar(0x00A0);
        else if (name.startsWith(QLatin1Char('#'))) {
            bool valid = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                                  ? name.mid(2).toUInt(&valid, 16)
                                  : name.mid(1).toUInt(&valid, 10);
            // Zero, surrogate values and numbers above the Unicode range leave decoded null, so
            // such a reference stays as written.
            if (valid && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                decoded = QString::fromUcs4(&code, 1);
        }
        // Only the '&' is copied here; the scan resumes right behind it. Decoded text is never
        // scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
        if (decoded.isNull()) {
            out += text.at(i++);
            continue;
        }
        out += decoded;
        i = end;
    }
    return out;
}

QString XmlHelper::toPlainText(const QString& markup)
{
    QString text;
    QString plain;
    int i = 0;
    while (i < markup.size()) {
        const int end = markup.at(i) == QLatin1Char('<') ? tagEnd(markup, i) : -1;
        if (end < 0) {
            text += markup.at(i++);
            continue;
        }
        // Text is decoded one run at a time, between tags, so pieces on either side of a tag
        // cannot join into a reference.
        plain += decodeEntities(text);
        text.clear();
        if (tagName(markup.mid(i, end - i)) == QLatin1String("br"))
            plain += QLatin1Char('\n');
        i = end;
    }
    plain += decodeEntities(text);
    return plain;
}

void XmlHelper::localizeDigitsRef(QString& markup, const QLocale& locale)
{
    QString out;
    out.reserve(markup.size());
    int i = 0;
    QString text;
    auto flush = [&] {
        out += Utility::TextPreProcess::localizeDigit(text, locale);
        text.clear();
    };
    while (i < markup.size()) {
        const QChar c = markup.at(i);
        int end = -1;
        if (c == QLatin1Char('<'))
            end = tagEnd(markup, i);
        else if (c == QLatin1Char('&'))
            end = entityEnd(markup, i);
        // Plain characters gather into a run. A tag or reference first flushes that run, keeping
        // the order, and is then copied untouched, so "&#49;" keeps its code while a bare "1" is
        // localized.
        if (end < 0) {
            text += c;
            ++i;
            continue;
        }
        flush();
        out += markup.midRef(i, end - i);
        i = end;
    }
    flush();
    markup = out;
}

QString XmlHelper::elidedXml(const QString& markup, const QFontMetrics& metrics, int width)
{
    const QString ellipsis(QChar(0x2026));
    // Measures without the ellipsis, since text that fits needs none.
    if (metrics.horizontalAdvance(toPlainText(markup)) <= width)
        return markup;

    QString out;
    QString shown;
    QStringList open;
    int i = 0;
    while (i < markup.size()) {
        const QChar c = markup.at(i);
        if (c == QLatin1Char('<')) {
            const int end = tagEnd(markup, i);
            if (end >= 0) {
                const QString tag = markup.mid(i, end - i);
                const QString name = tagName(tag);
                if (tag.startsWith(QLatin1String("</"))) {
                    // An end tag also drops whatever was opened inside its element: with p, b, i
                    // open, "</b>" leaves only p. One that matches nothing open changes nothing.
                    const int at = open.lastIndexOf(name);
                    if (at >= 0)
                        open.erase(open.begin() + at, open.end());
                } else if (!tag.endsWith(QLatin1String("/>")) && !tag.startsWith(QLatin1String("<!")) &&
                           !tag.startsWith(QLatin1String("<?")) && name != QLatin1String("br")) {
                    open.append(name);
                } else if (name == QLatin1String("br")) {
                    // A break counts as a space in the measured text, and is never put on the open
                    // list, having no end tag to write.
                    shown += QLatin1Char(' ');
                }
                out += tag;
                i = end;
                continue;
            }
        }
        int next = i + 1;
        QString chunk(c);
        // A surrogate pair is measured and copied as one chunk, so the cut never falls between its
        // halves.
        if (c.isHighSurrogate() && next < markup.size() && markup.at(next).isLowSurrogate()) {
            chunk += markup.at(next);
            ++next;
        } else if (c == QLatin1Char('&')) {
            // A reference is measured as the character it stands for but copied as written, and is
            // never cut in the middle.
            const int end = entityEnd(markup, i);
            if (end >= 0) {
                chunk = decodeEntities(markup.mid(i, end - i));
                next = end;
            }
        }
        // Room for the ellipsis is reserved at each step. If every character and the ellipsis were
        // 10 wide, a width of 50 would keep four characters. The whole string is measured anew
        // because advances need not add up character by character.
        if (metrics.horizontalAdvance(shown + chunk + ellipsis) > width)
            break;
        shown += chunk;
        out += markup.midRef(i, next - i);
        i = next;
    }
    out += ellipsis;
    // Innermost first, so the end tags nest properly; the ellipsis is already in place and takes
    // the style of the text it follows.
    for (int k = open.size() - 1; k >= 0; --k)
        out += QStringLiteral("</") + open.at(k) + QLatin1Char('>');
    return out;
}

} // namespace Vesk::Xml
