#include "core/xml/MarkupText.h"

#include "core/text/CharProcess.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace Vesk::Xml {

using Utility::CharProcess;

namespace {

const QString kOpen = QStringLiteral("<item>");
const QString kClose = QStringLiteral("</item>");

bool decodeEntity(const QString& name, QString* out)
{
    if (name == QLatin1String("amp"))
        *out = QStringLiteral("&");
    else if (name == QLatin1String("lt"))
        *out = QStringLiteral("<");
    else if (name == QLatin1String("gt"))
        *out = QStringLiteral(">");
    else if (name == QLatin1String("quot"))
        *out = QStringLiteral("\"");
    else if (name == QLatin1String("apos"))
        *out = QStringLiteral("'");
    else if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X"))) {
        bool ok = false;
        const uint code = name.mid(2).toUInt(&ok, 16);
        if (!ok)
            return false;
        *out = QString::fromUcs4(&code, 1);
    } else if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.mid(1).toUInt(&ok, 10);
        if (!ok)
            return false;
        *out = QString::fromUcs4(&code, 1);
    } else {
        return false;
    }
    return true;
}

// Where markup goes beyond what is given to the XML reader, with the reason;
// -1 when it does not. A light scan of the tags alone, linear in the text:
// the reader still judges the markup, this only keeps it from work that
// grows faster than the text (it checks each attribute of an element against
// all before it, and slows down with depth).
int firstExcess(const QString& s, QString* why)
{
    const int n = s.size();
    int depth = 0;
    int i = s.indexOf(QLatin1Char('<'));
    while (i >= 0 && i < n) {
        const QStringRef at = s.midRef(i);
        int next = -1;
        if (at.startsWith(QLatin1String("<!--"))) {
            next = s.indexOf(QLatin1String("-->"), i + 4);
        } else if (at.startsWith(QLatin1String("<![CDATA["))) {
            next = s.indexOf(QLatin1String("]]>"), i + 9);
        } else if (at.startsWith(QLatin1String("<?")) || at.startsWith(QLatin1String("<!"))) {
            next = s.indexOf(QLatin1Char('>'), i + 2);
        } else if (at.startsWith(QLatin1String("</"))) {
            depth = std::max(0, depth - 1);
            next = s.indexOf(QLatin1Char('>'), i + 2);
        } else {
            // A start tag; its attributes are counted by the "=" outside values.
            int attributes = 0;
            QChar quote;
            int j = i + 1;
            for (; j < n; ++j) {
                const QChar c = s.at(j);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('=')) {
                    ++attributes;
                } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
                    break;
                }
            }
            if (attributes > MarkupText::kMaxAttributes) {
                *why =
                    QStringLiteral("an element has more than %1 attributes").arg(MarkupText::kMaxAttributes);
                return i;
            }
            if (j < n && s.at(j) == QLatin1Char('>') && s.at(j - 1) != QLatin1Char('/') &&
                ++depth > MarkupText::kMaxReadDepth) {
                *why = QStringLiteral("elements are nested deeper than %1 levels")
                           .arg(MarkupText::kMaxReadDepth);
                return i;
            }
            // A tag cut short is the reader's to judge.
            next = j < n && s.at(j) == QLatin1Char('<') ? j - 1 : j;
        }
        if (next < 0)
            break;
        i = s.indexOf(QLatin1Char('<'), next + 1);
    }
    return -1;
}

bool isMark(QChar c)
{
    return !CharProcess::isCountableChar(c) && !c.isSpace() && c.unicode() >= 0x20;
}

} // namespace

MarkupText::MarkupText(const QString& markup) : m_source(markup)
{
    parse();
}

void MarkupText::parse()
{
    // Markup beyond the reader's bounds is not given to it: it reads up to
    // there and stops as at a fault. The "<" kept at the cut makes it hand
    // over the text before the cut.
    QString excess;
    const int cut = firstExcess(m_source, &excess);
    const QString wrapped = cut < 0 ? kOpen + m_source + kClose : kOpen + m_source.left(cut + 1);
    const int shift = kOpen.size();
    QXmlStreamReader reader(wrapped);
    reader.setNamespaceProcessing(false);
    m_plain.reserve(m_source.size());
    m_srcStart.reserve(m_source.size());
    m_srcEnd.reserve(m_source.size());

    auto append = [this](QChar c, int from, int to) {
        m_plain += c;
        m_srcStart.push_back(from);
        m_srcEnd.push_back(to);
    };
    bool saidDeep = false;
    bool saidMany = false;
    auto warn = [this](bool& said, const QString& warning) {
        if (!said)
            m_warning += (m_warning.isEmpty() ? QString() : QStringLiteral("; ")) + warning;
        said = true;
    };

    // An open element: its index in m_elements, or -1 when it is read as
    // text alone, then with its index in m_textOnly.
    struct Open
    {
        int element;
        int textOnly;
        bool lineBreak;
    };
    QVector<Open> stack;
    int depth = 0;
    qint64 previous = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        qint64 current = reader.characterOffset();
        // Text ends where the next tag begins, and the reader has already
        // read that tag's "<".
        if (token == QXmlStreamReader::Characters && !reader.isCDATA() && current > 0 &&
            current <= wrapped.size() && wrapped.at(int(current) - 1) == QLatin1Char('<'))
            --current;
        // Within the markup: what the wrapper itself spans (its end tag,
        // when an element of the markup ends with it) is no part of it.
        const int a = std::clamp(int(previous) - shift, 0, int(m_source.size()));
        const int b = std::clamp(int(current) - shift, 0, int(m_source.size()));
        previous = current;
        switch (token) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            if (depth == 1)
                break; // the wrapper
            const bool tooDeep = depth - 2 >= kMaxNestingDepth;
            if (tooDeep || m_elements.size() >= kMaxElements) {
                stack.push_back({-1, int(m_textOnly.size()), reader.name() == QLatin1String("br")});
                m_textOnly.push_back({a, b, -1, -1});
                if (tooDeep)
                    warn(saidDeep, QStringLiteral("elements nested deeper than %1 levels are read as text")
                                       .arg(kMaxNestingDepth));
                else
                    warn(saidMany,
                         QStringLiteral("elements after the first %1 are read as text").arg(kMaxElements));
                break;
            }
            XmlElement e;
            e.name = reader.name().toString();
            // Held const: walking the reader's list as a temporary would
            // copy it whole, with all the room the reader keeps in it.
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                e.attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
            e.plainStart = m_plain.size();
            e.openStart = a;
            e.openEnd = b;
            e.depth = depth - 2;
            stack.push_back({int(m_elements.size()), -1, false});
            m_elements.push_back(e);
            break;
        }
        case QXmlStreamReader::EndElement: {
            --depth;
            if (stack.isEmpty())
                break;
            const Open open = stack.takeLast();
            if (open.element < 0) {
                TextOnly& t = m_textOnly[open.textOnly];
                if (open.lineBreak)
                    append(QLatin1Char('\n'), t.openStart, b);
                t.closeStart = a;
                t.closeEnd = b;
                // Nothing inside: no stretch can begin or end in it.
                if (t.openEnd == a && open.textOnly == m_textOnly.size() - 1)
                    m_textOnly.removeLast();
                break;
            }
            XmlElement& e = m_elements[open.element];
            e.closeStart = a;
            e.closeEnd = b;
            if (e.name == QLatin1String("br"))
                append(QLatin1Char('\n'), e.openStart, e.closeEnd);
            e.plainEnd = m_plain.size();
            break;
        }
        case QXmlStreamReader::Characters: {
            // Decoded here again, so that each plain character knows the
            // stretch of markup it comes from.
            const QStringRef expected = reader.text();
            const int before = m_plain.size();
            // One character of text at i, as the reader reads it; where the
            // next begins.
            auto character = [&](int i, int end) {
                const QChar c = m_source.at(i);
                if (c == QLatin1Char('\r')) {
                    const int next = (i + 1 < end && m_source.at(i + 1) == QLatin1Char('\n')) ? i + 2 : i + 1;
                    append(QLatin1Char('\n'), i, next);
                    return next;
                }
                // The reader passes over U+0000, and takes a stray half of
                // a character for "?".
                if (c.isNull())
                    return i + 1;
                const bool stray = c.isSurrogate() && !CharProcess::splitsCharacter(m_source, i) &&
                                   !CharProcess::splitsCharacter(m_source, i + 1);
                append(stray ? QChar(QLatin1Char('?')) : c, i, i + 1);
                return i + 1;
            };
            int i = a;
            const int end = b;
            bool ok = true;
            while (i < end && ok) {
                const QChar c = m_source.at(i);
                if (c == QLatin1Char('&')) {
                    const int semi = m_source.indexOf(QLatin1Char(';'), i);
                    QString value;
                    ok = semi >= 0 && semi < end && decodeEntity(m_source.mid(i + 1, semi - i - 1), &value);
                    for (int k = 0; ok && k < value.size(); ++k)
                        append(value.at(k), i, semi + 1);
                    i = semi + 1;
                } else if (c == QLatin1Char('<') && m_source.midRef(i, 9) == QLatin1String("<![CDATA[")) {
                    const int close = m_source.indexOf(QLatin1String("]]>"), i + 9);
                    ok = close >= 0 && close + 3 <= end;
                    for (int k = i + 9; ok && k < close;)
                        k = character(k, close);
                    if (ok)
                        m_cdata.push_back({i + 9, close});
                    i = close + 3;
                } else {
                    i = character(i, end);
                }
            }
            // (What was decoded before a fault the reader stopped at counts.)
            if (m_plain.midRef(before) != expected) {
                // Mapping unknown: every character points at the token.
                while (!m_cdata.isEmpty() && m_cdata.last().first >= a)
                    m_cdata.removeLast();
                m_plain.truncate(before);
                m_srcStart.resize(before);
                m_srcEnd.resize(before);
                for (QChar c : expected)
                    append(c, a, b);
            }
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError() || cut >= 0) {
        m_error = cut >= 0 ? excess : reader.errorString();
        // Elements left open end where the text ends.
        for (const Open& open : qAsConst(stack)) {
            if (open.element < 0) {
                TextOnly& t = m_textOnly[open.textOnly];
                t.closeStart = t.closeEnd = int(m_source.size());
                continue;
            }
            XmlElement& e = m_elements[open.element];
            e.plainEnd = m_plain.size();
            e.closeStart = e.closeEnd = int(m_source.size());
        }
    }
    m_plain.squeeze();
    m_srcStart.squeeze();
    m_srcEnd.squeeze();
    m_counts.resize(m_plain.size() + 1);
    m_counts[0] = 0;
    for (int i = 0; i < m_plain.size(); ++i)
        m_counts[i + 1] = m_counts[i] + (CharProcess::isCountableChar(m_plain.at(i)) ? 1 : 0);
}

int MarkupText::offsetAt(int plainIndex) const
{
    plainIndex = std::clamp(plainIndex, 0, int(m_plain.size()));
    return m_counts.value(plainIndex);
}

int MarkupText::startIndex(int offset) const
{
    const int n = m_plain.size();
    if (offset >= length())
        return n;
    offset = std::max(offset, 0);
    // The first position whose count before the next character is offset + 1.
    auto it = std::lower_bound(m_counts.begin(), m_counts.end(), offset + 1);
    return int(it - m_counts.begin()) - 1;
}

int MarkupText::endIndex(int offset) const
{
    if (offset <= 0)
        return 0;
    offset = std::min(offset, length());
    auto it = std::lower_bound(m_counts.begin(), m_counts.end(), offset);
    int j = int(it - m_counts.begin());
    while (j < m_plain.size() && isMark(m_plain.at(j)))
        ++j;
    return j;
}

int MarkupText::sourceStart(int plainIndex) const
{
    if (plainIndex >= m_plain.size())
        return int(m_source.size());
    return m_srcStart.at(std::max(plainIndex, 0));
}

int MarkupText::sourceEnd(int plainIndex) const
{
    if (plainIndex <= 0)
        return 0;
    return m_srcEnd.at(std::min(plainIndex, int(m_plain.size())) - 1);
}

QString MarkupText::withoutNul(const QString& text, int from, int length)
{
    const int end = length < 0 ? int(text.size()) : std::min(int(text.size()), from + length);
    QString out;
    out.reserve(end - from);
    for (int i = from; i < end; ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            continue;
        if (c == QLatin1Char('>') && out.endsWith(QLatin1String("]]")) &&
            !(i - 2 >= from && text.midRef(i - 2, 2) == QLatin1String("]]")))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

bool MarkupText::isInCdata(int p) const
{
    auto it =
        std::upper_bound(m_cdata.begin(), m_cdata.end(), p,
                         [](int position, const QPair<int, int>& span) { return position < span.first; });
    return it != m_cdata.begin() && p <= (it - 1)->second;
}

QVector<XmlElement> MarkupText::openElementsAt(int p) const
{
    QVector<XmlElement> open;
    for (const XmlElement& e : m_elements) {
        const bool selfClosing = e.closeStart == e.closeEnd && e.closeEnd == e.openEnd;
        if (!selfClosing && e.openEnd <= p && p <= e.closeStart)
            open.push_back(e);
    }
    bool textOnly = false;
    for (const TextOnly& t : m_textOnly) {
        if (t.openEnd <= p && p <= t.closeStart) {
            XmlElement e;
            // The name as the start tag spells it.
            int end = t.openStart + 1;
            while (end < t.openEnd && !m_source.at(end).isSpace() && m_source.at(end) != QLatin1Char('/') &&
                   m_source.at(end) != QLatin1Char('>'))
                ++end;
            e.name = m_source.mid(t.openStart + 1, end - t.openStart - 1);
            e.openStart = t.openStart;
            e.openEnd = t.openEnd;
            e.closeStart = t.closeStart;
            e.closeEnd = t.closeEnd;
            open.push_back(e);
            textOnly = true;
        }
    }
    // Outermost first: of elements open at one place, the outer opens first.
    if (textOnly)
        std::stable_sort(open.begin(), open.end(),
                         [](const XmlElement& a, const XmlElement& b) { return a.openStart < b.openStart; });
    return open;
}

} // namespace Vesk::Xml
