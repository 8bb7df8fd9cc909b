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
    const QString wrapped = kOpen + m_source + kClose;
    const int shift = kOpen.size();
    QXmlStreamReader reader(wrapped);
    reader.setNamespaceProcessing(false);

    auto append = [this](const QString& text, int from, int to) {
        for (QChar c : text) {
            m_plain += c;
            m_srcStart.push_back(from);
            m_srcEnd.push_back(to);
        }
    };

    QVector<int> stack;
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
        const int a = int(previous) - shift;
        const int b = int(current) - shift;
        previous = current;
        switch (token) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            if (depth == 1)
                break; // the wrapper
            XmlElement e;
            e.name = reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                e.attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
            e.plainStart = m_plain.size();
            e.openStart = a;
            e.openEnd = b;
            e.depth = depth - 2;
            stack.push_back(m_elements.size());
            m_elements.push_back(e);
            break;
        }
        case QXmlStreamReader::EndElement: {
            --depth;
            if (stack.isEmpty())
                break;
            XmlElement& e = m_elements[stack.takeLast()];
            e.closeStart = a;
            e.closeEnd = b;
            if (e.name == QLatin1String("br"))
                append(QStringLiteral("\n"), e.openStart, e.closeEnd);
            e.plainEnd = m_plain.size();
            break;
        }
        case QXmlStreamReader::Characters: {
            // Decoded here again, so that each plain character knows the
            // stretch of markup it comes from.
            const QString expected = reader.text().toString();
            QString decoded;
            QVector<int> starts, ends;
            int i = std::max(a, 0);
            const int end = std::min(b, int(m_source.size()));
            bool ok = true;
            while (i < end && ok) {
                const QChar c = m_source.at(i);
                if (c == QLatin1Char('&')) {
                    const int semi = m_source.indexOf(QLatin1Char(';'), i);
                    QString value;
                    if (semi < 0 || semi >= end || !decodeEntity(m_source.mid(i + 1, semi - i - 1), &value)) {
                        ok = false;
                        break;
                    }
                    for (QChar v : value) {
                        decoded += v;
                        starts << i;
                        ends << semi + 1;
                    }
                    i = semi + 1;
                } else if (m_source.midRef(i, 9) == QLatin1String("<![CDATA[")) {
                    const int close = m_source.indexOf(QLatin1String("]]>"), i + 9);
                    if (close < 0 || close + 3 > end) {
                        ok = false;
                        break;
                    }
                    for (int k = i + 9; k < close; ++k) {
                        decoded += m_source.at(k);
                        starts << k;
                        ends << k + 1;
                    }
                    i = close + 3;
                } else if (c == QLatin1Char('\r')) {
                    const int next = (i + 1 < end && m_source.at(i + 1) == QLatin1Char('\n')) ? i + 2 : i + 1;
                    decoded += QLatin1Char('\n');
                    starts << i;
                    ends << next;
                    i = next;
                } else {
                    decoded += c;
                    starts << i;
                    ends << i + 1;
                    ++i;
                }
            }
            if (ok && decoded == expected) {
                for (int k = 0; k < decoded.size(); ++k) {
                    m_plain += decoded.at(k);
                    m_srcStart.push_back(starts.at(k));
                    m_srcEnd.push_back(ends.at(k));
                }
            } else {
                // Mapping unknown: every character points at the token.
                append(expected, std::max(a, 0), std::max(b, 0));
            }
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError()) {
        m_error = reader.errorString();
        // Elements left open end where the text ends.
        for (int index : qAsConst(stack)) {
            XmlElement& e = m_elements[index];
            e.plainEnd = m_plain.size();
            e.closeStart = e.closeEnd = int(m_source.size());
        }
    }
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

QVector<XmlElement> MarkupText::openElementsAt(int p) const
{
    QVector<XmlElement> open;
    for (const XmlElement& e : m_elements) {
        const bool selfClosing = e.closeStart == e.closeEnd && e.closeEnd == e.openEnd;
        if (!selfClosing && e.openEnd <= p && p <= e.closeStart)
            open.push_back(e);
    }
    return open;
}

} // namespace Vesk::Xml
