#include "core/text/IHighlighter.h"

#include "core/xml/MarkupText.h"

#include <algorithm>
#include <utility>

namespace Vesk::Utility {

IHighlighter::~IHighlighter() = default;

QString IHighlighter::highlight(const QString& text) const
{
    const QVector<Xml::XmlInjectionElement> marks = getInjectionElements(text);
    QString out;
    out.reserve(text.size() + marks.size() * 40);
    int next = 0;
    for (const Xml::XmlInjectionElement& mark : marks) {
        const int start = std::clamp(mark.start, next, int(text.size()));
        const int end = std::clamp(mark.end, start, int(text.size()));
        out += text.mid(next, start - next).toHtmlEscaped();
        out += mark.open + text.mid(start, end - start).toHtmlEscaped() + mark.close;
        next = end;
    }
    out += text.mid(next).toHtmlEscaped();
    return out;
}

QString IHighlighter::highlightXml(const QString& markup) const
{
    const Xml::MarkupText parsed(markup);
    if (!parsed.isWellFormed())
        return markup;
    const QString& plain = parsed.plainText();
    // (position in the markup, text to insert); closes sort before opens
    // at one position so that touching marks stay separate.
    QVector<std::pair<std::pair<int, int>, QString>> inserts;
    // A line break read from <br/> is no text to mark.
    auto isText = [&](int i) {
        const int at = parsed.sourceStart(i);
        return !(plain.at(i) == QLatin1Char('\n') && markup.at(at) == QLatin1Char('<'));
    };
    for (const Xml::XmlInjectionElement& mark : getInjectionElements(plain)) {
        const int end = std::min(mark.end, int(plain.size()));
        int i = std::max(mark.start, 0);
        while (i < end) {
            if (!isText(i)) {
                ++i;
                continue;
            }
            int j = i + 1;
            // sourceEnd(j) is where character j - 1 ends: nothing between.
            while (j < end && isText(j) && parsed.sourceStart(j) == parsed.sourceEnd(j))
                ++j;
            inserts.push_back({{parsed.sourceStart(i), 1}, mark.open});
            inserts.push_back({{parsed.sourceEnd(j), 0}, mark.close});
            i = j;
        }
    }
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    out.reserve(markup.size() + inserts.size() * 40);
    int copied = 0;
    for (const auto& insert : inserts) {
        out += markup.midRef(copied, insert.first.first - copied);
        out += insert.second;
        copied = insert.first.first;
    }
    out += markup.midRef(copied);
    return out;
}

AllContentHighlighter::AllContentHighlighter()
    : AllContentHighlighter(searchResultOpenTag(), searchResultCloseTag())
{}

AllContentHighlighter::AllContentHighlighter(QString open, QString close)
    : m_open(std::move(open)), m_close(std::move(close))
{}

QVector<Xml::XmlInjectionElement> AllContentHighlighter::getInjectionElements(const QString& text) const
{
    if (text.isEmpty())
        return {};
    return {Xml::XmlInjectionElement{0, int(text.size()), m_open, m_close}};
}

QString searchResultOpenTag()
{
    return QStringLiteral("<span class='vesk-searchresult'>");
}

QString searchResultCloseTag()
{
    return QStringLiteral("</span>");
}

} // namespace Vesk::Utility
