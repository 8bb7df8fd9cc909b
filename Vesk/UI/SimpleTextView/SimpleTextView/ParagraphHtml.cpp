/*
 * Turns web page HTML and CSS into what a text browser can show. Style sheets are first read into
 * a map from selector key to declarations. The paragraph step then renames id attributes, writes
 * the mapped rules into style attributes, and last wraps elements that call the page bridge in
 * links. The order matters, since each step searches the text the step before it left. Event texts
 * are percent-encoded into the links, and eventOfLink reverses that encoding.
 */
#include "Vesk/UI/SimpleTextView/SimpleTextView/ParagraphHtml.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <functional>

namespace Vesk::UI::SimpleTextView {

namespace {

using Match = QRegularExpressionMatch;

// Every match of `pattern` replaced by what `replace` makes of it.
QString replaceEach(const QString& text, const QRegularExpression& pattern,
                    const std::function<QString(const Match&)>& replace)
{
    // The output is built beside the input, so match offsets stay valid and replaced text is not
    // searched again.
    QString out;
    int done = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const Match m = it.next();
        out += text.midRef(done, m.capturedStart() - done);
        out += replace(m);
        done = m.capturedEnd();
    }
    out += text.midRef(done);
    return out;
}

// The text a quoted script literal in an HTML attribute stands for: the
// attribute's character references, then the script's escapes, resolved.
QString literalText(const QString& quoted)
{
    static const QRegularExpression reference(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|amp|lt|gt|quot|apos);"));
    // The first and last characters are the quotes, which the patterns below always capture. HTML
    // references go before script escapes, as in a browser: "&#92;n" first becomes a backslash and
    // n, then a line break.
    const QString attribute =
        replaceEach(quoted.mid(1, quoted.size() - 2), reference, [](const Match& m) -> QString {
            const QString name = m.captured(1);
            bool ok = false;
            uint code = 0;
            if (name.startsWith(QLatin1String("#x")))
                code = name.mid(2).toUInt(&ok, 16);
            else if (name.startsWith(QLatin1Char('#')))
                code = name.mid(1).toUInt(&ok, 10);
            // A number outside 1 to 0x10FFFF gives nothing, while "&#65;" gives "A". A number too
            // big for uint leaves ok false, finds no name below and gives nothing as well.
            if (ok)
                return code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : QString();
            static const QMap<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                                      {QStringLiteral("lt"), QStringLiteral("<")},
                                                      {QStringLiteral("gt"), QStringLiteral(">")},
                                                      {QStringLiteral("quot"), QStringLiteral("\"")},
                                                      {QStringLiteral("apos"), QStringLiteral("'")}};
            return named.value(name);
        });
    QString text;
    for (int i = 0; i < attribute.size(); ++i) {
        const QChar c = attribute.at(i);
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= attribute.size()) {
            text += c;
            continue;
        }
        const QChar e = attribute.at(++i);
        const int digits = e == QLatin1Char('u') ? 4 : e == QLatin1Char('x') ? 2 : 0;
        bool ok = false;
        const ushort code = digits ? attribute.mid(i + 1, digits).toUShort(&ok, 16) : 0;
        if (ok && attribute.mid(i + 1, digits).size() == digits) {
            text += QChar(code);
            i += digits;
        } else if (e == QLatin1Char('n')) {
            text += QLatin1Char('\n');
        } else if (e == QLatin1Char('t')) {
            text += QLatin1Char('\t');
        } else {
            // An escape not listed above stands for its own character, so \' gives a plain quote.
            text += e;
        }
    }
    return text;
}

// Inline style of an element selector: every opening "<key " gets one style
// attribute, the rule's declarations first, then the element's own.
QString inlineElementRule(QString html, const QString& key, const QString& declarations)
{
    static const QRegularExpression ownStyle(QStringLiteral("\\s+style\\s*=\\s*[\"]([^\"]*)\""),
                                             QRegularExpression::CaseInsensitiveOption);
    // The blank after the name keeps "p" from matching "<pre ", and it also means that a bare
    // "<p>" gets no style.
    const QString opening = QLatin1Char('<') + key + QLatin1Char(' ');
    const QString rule = QStringLiteral("style=\"%1 ").arg(declarations);
    int from = 0;
    int hit;
    while ((hit = html.indexOf(opening, from, Qt::CaseInsensitive)) >= 0) {
        const int attributes = hit + opening.size();
        int close = html.indexOf(QLatin1Char('>'), attributes);
        if (close < 0)
            close = html.size();
        QString style = rule;
        const QString text = html.mid(attributes, close - attributes);
        QVector<Match> own;
        for (auto it = ownStyle.globalMatch(text); it.hasNext();)
            own << it.next();
        // The element's own declarations follow the rule's, so they win in CSS. With "margin:0"
        // for p, <p dir='rtl' style="color:red"> becomes <p style="margin:0 ;color:red"
        // dir='rtl'>.
        for (const Match& m : qAsConst(own))
            style += QLatin1Char(';') + m.captured(1);
        // Removing from the last match to the first keeps the offsets of the earlier ones valid.
        for (int i = own.size() - 1; i >= 0; --i)
            html.remove(attributes + own.at(i).capturedStart(), own.at(i).capturedLength());
        style += QStringLiteral("\" ");
        html.insert(attributes, style);
        // Either position lies behind the opening just handled, so the same element is not found
        // twice.
        from = own.isEmpty() ? close + style.size() : close;
    }
    return html;
}

} // namespace

void readStyleSheetFile(const QString& path, StyleMap& map)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression comment(
        QStringLiteral("/\\*([^*]|[\\r\\n]|(\\*+([^*/]|[\\r\\n])))*\\*+/"));
    // Comments go first, because a brace or comma inside one would be taken for part of a rule.
    text.remove(comment);
    static const QRegularExpression rule(QStringLiteral("([^{]*)\\{([^}]*\\n*)\\}"));
    for (auto it = rule.globalMatch(text); it.hasNext();) {
        const Match m = it.next();
        QString declarations = m.captured(2).trimmed();
        // The declarations end up inside a double-quoted style attribute, which a double quote of
        // their own would close.
        declarations.replace(QLatin1Char('"'), QLatin1Char('\''));
        for (const QString& selector : m.captured(1).split(QLatin1Char(','))) {
            // The pseudo-class name is dropped and only marked: "a:hover" and "a:link" both become
            // "a_", so the later replaces the earlier but neither touches the rule for "a".
            const QStringList parts = selector.split(QLatin1Char(':'));
            QString key = parts.first().trimmed();
            if (parts.size() > 1)
                key += QLatin1Char('_');
            // Of a descendant selector, its last element counts.
            const int blank = key.lastIndexOf(QLatin1Char(' '));
            if (blank > 0)
                key = key.mid(blank + 1);
            // An element joined with a class cannot be written inline.
            if (key.indexOf(QLatin1Char('.')) > 0)
                continue;
            // Each selector of a list gets its own copy, since the removals below apply to single
            // classes only.
            QString value = declarations;
            if (key == QLatin1String(".vesk-footnote"))
                value.remove(QStringLiteral("text-align: right;"));
            if (key == QLatin1String(".bookAddressContent") || key == QLatin1String(".bookAddressHeader"))
                value.remove(QStringLiteral("margin: 5px;"));
            map.insert(key, value);
        }
    }
}

QString eventLink(const QString& eventText)
{
    // Percent-encoding yields pure ASCII, so Latin-1 loses nothing: "a:b" becomes "a%3Ab".
    return QString::fromLatin1(QUrl::toPercentEncoding(eventText));
}

QString eventOfLink(const QString& href)
{
    return QUrl::fromPercentEncoding(href.toUtf8());
}

QString adaptParagraphHtml(QString html, const StyleMap& styles)
{
    static const QRegularExpression id(QStringLiteral("\\s+id\\s*="));
    html.replace(id, QStringLiteral(" id1="));
    html.replace(QStringLiteral("style=\"direction:rtl;\""), QStringLiteral(" dir='rtl' "));

    // The rules apply in the map's order. A run of class rules goes in one
    // pass over the HTML that looks each class attribute up, rather than
    // one pass (and one pattern compiled) per class: a row is made while
    // the user waits for it.
    static const QRegularExpression classAttribute(QStringLiteral("\\s+class\\s*=\\s*[\"']([^\"']*)[\"']"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> classStyles;
    const auto applyClassRules = [&] {
        if (classStyles.isEmpty())
            return;
        html = replaceEach(html, classAttribute, [&classStyles](const Match& m) {
            // The whole attribute value is looked up, so class="a b" is not split into two
            // classes. A value without a rule stays as it was.
            const auto style = classStyles.constFind(m.captured(1).toCaseFolded());
            return style == classStyles.cend() ? m.captured(0) : *style;
        });
        classStyles.clear();
    };
    // QMap iterates in key order and a dot sorts before letters, so a class key such as ".note"
    // comes before an element key such as "p".
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        if (!it.key().contains(QLatin1Char('.'))) {
            // The classes gathered so far precede this key in the map and have to be written first
            // to keep that order.
            applyClassRules();
            html = inlineElementRule(html, it.key(), it.value());
            continue;
        }
        // Of two keys naming one class the first takes the attribute.
        const QString name = QString(it.key()).remove(QLatin1Char('.')).toCaseFolded();
        if (!classStyles.contains(name))
            classStyles.insert(name, QStringLiteral(" style=\"%1\" ").arg(it.value()));
    }
    // A run of classes at the end of the map has no element rule after it to trigger the pass.
    applyClassRules();

    static const QRegularExpression anyCall(QStringLiteral("(<[^>]+myqt\\.onClickItem\\(([^\\)]*)\\))"));
    // HTML without a bridge call returns here and skips the costlier patterns below.
    if (!anyCall.match(html).hasMatch())
        return html;
    // Elements whose content is plain text, calling the bridge with one
    // literal event text, are wrapped in a link to that event. The event
    // text is what the page's script would have passed: its escapes
    // resolved, then encoded for the link.
    static const QRegularExpression doubleQuoted(
        QStringLiteral("(<\\s*([^\\s>]*)\\s+[^>]+myqt\\.onClickItem\\(\\s*(\"[^\"]*\")\\s*\\)[^>]*>[^</]*</\\2>)"));
    static const QRegularExpression singleQuoted(
        QStringLiteral("(<\\s*([^\\s>]*)\\s+[^>]+myqt\\.onClickItem\\(\\s*('[^']*')\\s*\\)[^>]*>[^</]*</\\2>)"));
    // An img has no closing tag, so the pattern ends with the tag itself and the literal is group
    // 2.
    static const QRegularExpression image(
        QStringLiteral("(<\\s*img\\s+[^>]+myqt\\.onClickItem\\(\\s*('[^']*')\\s*\\)[^>]*>)"));
    html = replaceEach(html, doubleQuoted, [](const Match& m) {
        // Both values go into one arg call, which does not search inserted text for place markers.
        // Chained calls could take the "%20" of an encoded link for one.
        return QStringLiteral("<a href=\"%1\" >%2</a>").arg(eventLink(literalText(m.captured(3))), m.captured(1));
    });
    html = replaceEach(html, singleQuoted, [](const Match& m) {
        return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none;\" >%2</a>")
            .arg(eventLink(literalText(m.captured(3))), m.captured(1));
    });
    html = replaceEach(html, image, [](const Match& m) {
        return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none;\" >%2</a>")
            .arg(eventLink(literalText(m.captured(2))), m.captured(1));
    });
    html.replace(QStringLiteral("Vesk_Symbol"), QStringLiteral("Vesk Symbol"));
    return html;
}

} // namespace Vesk::UI::SimpleTextView
