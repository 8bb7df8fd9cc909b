/*
 * Renders one row of a model as HTML from a template whose forms begin with a percent sign.
 * templateHelper() works on the template text alone and replaces its named spans; render() then
 * walks a stored template and fills in the row's values. Both recognise forms through formAt(), so
 * a new kind of form has to be added there and in renderForm(). Values pass through sanitize() or
 * plainTextForScript(), while the template's own text is copied unchanged.
 */
#include "core/search/RowDelegate.h"

#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/xml/XmlHelper.h"

#include <QAbstractItemModel>
#include <QLocale>

#include <memory>

namespace Vesk {

namespace {

const QString kScoreField = QStringLiteral("SearchResultScore");

// Borrows the model, which must outlive the rendering.
struct Row
{
    const QAbstractItemModel* model;
    int row;
};

// Looks in the row's document first and in the model's columns second, so a field missing or empty
// in the document can still come from a column. The score is a field name of its own and never
// reaches either. An empty list means no value, which makes a block over that field disappear.
QStringList fieldValues(const Row& at, const QString& field)
{
    const QModelIndex first = at.model->index(at.row, 0);
    if (field == kScoreField) {
        const QVariant score = at.model->data(first, ScoreRole);
        return score.isValid() ? QStringList{score.toString()} : QStringList();
    }
    const auto document = at.model->data(first, DocumentRole).value<std::shared_ptr<Search::Document>>();
    if (document) {
        const QStringList values = document->getFieldValues(field);
        if (!values.isEmpty())
            return values;
    }
    for (int column = 0; column < at.model->columnCount(); ++column) {
        // The first column with a matching name decides, even when its cell holds nothing.
        if (at.model->headerData(column, Qt::Horizontal, IdRole).toString() != field)
            continue;
        const QModelIndex cell = at.model->index(at.row, column);
        const QVariant many = at.model->data(cell, MultiValueRole);
        if (many.isValid())
            return many.toStringList();
        const QVariant one = at.model->data(cell, Qt::DisplayRole);
        return one.isValid() ? QStringList{one.toString()} : QStringList();
    }
    return {};
}

QString escapeText(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // toHtmlEscaped() leaves the single quote alone, which would end an attribute written in
    // single quotes.
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

// Text as HTML in the interface's digits, and its commas between numbers
// (an address); `before` is the value's text ahead of it.
QString localizedHtml(const QString& text, const QString& before = QString())
{
    return localNumbersHtml(text, QLocale(), before);
}

// Text and the allowed marks of a value, the text re-escaped.
QString sanitize(const QString& value, const QStringList& marks, bool localize)
{
    // Works on the stretches between marks. With the mark <b> allowed, "<b>x</b> <i>" keeps <b>,
    // but </b> only if it is listed too, and <i> comes out as &lt;i&gt;. Marks are matched as
    // exact text, case and quotes included, and nothing checks that they are balanced.
    QString out;
    // The marks cut a value's text, not its direction: a number keeps to the
    // word before it across them.
    QString shown;
    int from = 0;
    auto flushText = [&](int to) {
        // Entities are decoded before the text is escaped again; otherwise &amp; in a value would
        // become &amp;amp; and show as code.
        const QString text = Xml::XmlHelper::decodeEntities(value.mid(from, to - from));
        out += localize ? localizedHtml(text, shown) : escapeText(text);
        if (localize)
            shown += text;
    };
    int i = 0;
    while (i < value.size()) {
        if (value.at(i) == QLatin1Char('<')) {
            const QString* mark = nullptr;
            for (const QString& candidate : marks) {
                if (!candidate.isEmpty() && value.midRef(i, candidate.size()) == candidate) {
                    mark = &candidate;
                    break;
                }
            }
            if (mark) {
                flushText(i);
                out += *mark;
                i += mark->size();
                // The next stretch of text starts after the mark; from has to follow i here, or
                // the mark would be emitted a second time as escaped text.
                from = i;
                continue;
            }
        }
        ++i;
    }
    // Emits what follows the last mark, or the whole value when it has none.
    flushText(value.size());
    return out;
}

// Mixes three kinds of escape: percent codes for the percent sign and comma, script escapes for
// quotes, angle brackets, backslash and control characters, and an entity for the ampersand. Each
// source character is replaced once in a single pass, so a backslash that an escape adds is not
// doubled. For example, a,'b becomes a%2C\x27b.
QString plainTextForScript(const QString& value)
{
    const QString plain = Xml::XmlHelper::toPlainText(value);
    QString out;
    out.reserve(plain.size() + 16);
    for (QChar c : plain) {
        switch (c.unicode()) {
        case '%':
            out += QStringLiteral("%25");
            break;
        case ',':
            out += QStringLiteral("%2C");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\'':
            out += QStringLiteral("\\x27");
            break;
        case '"':
            out += QStringLiteral("\\x22");
            break;
        case '<':
            out += QStringLiteral("\\x3C");
            break;
        case '>':
            out += QStringLiteral("\\x3E");
            break;
        case '&':
            out += QStringLiteral("&amp;");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// One form found at a position: its kind, its argument and its length.
struct Form
{
    enum Kind
    {
        None,
        Value,
        LocalValue,
        Number,
        PlainText,
        Span,
        Hash,
        BlockStart
    } kind = None;
    QString argument;
    int length = 0;
};

// Reads the form that starts exactly at the position, or returns None. For %@title$ it gives
// Value, the argument "title" and the length 8, counted from the percent sign through the dollar
// sign.
Form formAt(const QString& text, int at)
{
    // The order matters, as the first matching prefix wins: with %L@ ahead of %L@@, the form
    // %L@@size$ would be read as a LocalValue of a field named "@size".
    static const QVector<QPair<QString, Form::Kind>> prefixes{
        {QStringLiteral("%{$"), Form::BlockStart},
        {QStringLiteral("%L@@"), Form::Number},
        {QStringLiteral("%L@"), Form::LocalValue},
        {QStringLiteral("%@"), Form::Value},
        {QStringLiteral("%plainText@"), Form::PlainText},
        {QStringLiteral("%&"), Form::Span},
        {QStringLiteral("%#"), Form::Hash}};
    for (const auto& [prefix, kind] : prefixes) {
        if (text.midRef(at, prefix.size()) != prefix)
            continue;
        // Only the opening is measured here; render() looks for the end of the block itself.
        if (kind == Form::BlockStart)
            return Form{kind, QString(), int(prefix.size())};
        const int start = at + prefix.size();
        const int end = text.indexOf(QLatin1Char('$'), start);
        if (end < 0)
            return Form();
        const QString argument = text.mid(start, end - start);
        // A percent sign in the argument means the dollar sign belongs to a later form. In "%@a
        // %@b$" the first part is left as plain text and only b is read as a field.
        if (argument.contains(QLatin1Char('%')))
            return Form();
        return Form{kind, argument, end + 1 - at};
    }
    return Form();
}

bool isField(Form::Kind kind)
{
    return kind == Form::Value || kind == Form::LocalValue || kind == Form::Number || kind == Form::PlainText;
}

// Fills a template for one row. It keeps a reference to the list of marks, so it must not outlive
// the delegate that owns the list.
class Renderer
{
public:
    Renderer(const Row& row, const QStringList& marks) : m_row(row), m_marks(marks) {}

    QString render(const QString& text) const
    {
        QString out;
        int i = 0;
        while (i < text.size()) {
            if (text.at(i) != QLatin1Char('%')) {
                out += text.at(i++);
                continue;
            }
            const Form form = formAt(text, i);
            if (form.kind == Form::BlockStart) {
                // A block is its body up to the first %} and then a joint up to the next dollar
                // sign. With two authors A and B, "%{$<i>%@author$</i>%}, $" gives "<i>A</i>,
                // <i>B</i>". Without either end the percent sign is copied as text and the scan
                // moves on by one character.
                const int close = text.indexOf(QStringLiteral("%}"), i + form.length);
                const int dollar = close < 0 ? -1 : text.indexOf(QLatin1Char('$'), close + 2);
                if (dollar < 0) {
                    out += text.at(i++);
                    continue;
                }
                const QString body = text.mid(i + form.length, close - i - form.length);
                const QString joint = text.mid(close + 2, dollar - close - 2);
                out += renderBlock(body, joint);
                i = dollar + 1;
                continue;
            }
            if (form.kind == Form::None) {
                out += text.at(i++);
                continue;
            }
            // Outside a block a field shows its first value only.
            out += renderForm(form, 0);
            i += form.length;
        }
        return out;
    }

private:
    // The first field named in the body sets the number of repeats. A body without a field appears
    // once; one whose field has no values appears not at all, its fixed text included.
    QString renderBlock(const QString& body, const QString& joint) const
    {
        QString field;
        for (int i = 0; i < body.size() && field.isEmpty(); ++i) {
            const Form form = formAt(body, i);
            if (isField(form.kind))
                field = form.argument;
        }
        const int repeats = field.isEmpty() ? 1 : fieldValues(m_row, field).size();
        QStringList parts;
        for (int n = 0; n < repeats; ++n)
            parts.append(renderWith(body, n));
        return parts.join(joint);
    }

    // The body of a block for the n-th value.
    QString renderWith(const QString& body, int n) const
    {
        QString out;
        int i = 0;
        while (i < body.size()) {
            const Form form = body.at(i) == QLatin1Char('%') ? formAt(body, i) : Form();
            // Blocks do not nest: an opening inside a body is copied as text.
            if (form.kind == Form::None || form.kind == Form::BlockStart) {
                out += body.at(i++);
                continue;
            }
            out += renderForm(form, n);
            i += form.length;
        }
        return out;
    }

    QString renderForm(const Form& form, int n) const
    {
        if (isField(form.kind)) {
            const QStringList values = fieldValues(m_row, form.argument);
            // Another field in the same block may have fewer values than the one that sets the
            // repeats; its missing ones are empty.
            const QString value = n < values.size() ? values.at(n) : QString();
            switch (form.kind) {
            case Form::Value:
                return sanitize(value, m_marks, false);
            case Form::LocalValue:
                return sanitize(value, m_marks, true);
            case Form::Number: {
                bool isNumber = false;
                const double number = value.toDouble(&isNumber);
                if (!isNumber)
                    return sanitize(value, m_marks, true);
                return localizedHtml(numberText(number, 2, QLocale()));
            }
            default:
                return plainTextForScript(value);
            }
        }
        // A span still present at this point was not expanded by templateHelper() and leaves no
        // trace.
        if (form.kind == Form::Span)
            return QString();
        // Form::Hash
        if (form.argument == QLatin1String("DisplayRowNo"))
            return localizedHtml(QString::number(m_row.row + 1));
        // Counts from 0 in plain digits, where DisplayRowNo counts from 1 in the interface's
        // digits: the first row is 0 here and 1 there.
        if (form.argument == QLatin1String("rowNumber"))
            return QString::number(m_row.row);
        if (form.argument.startsWith(QLatin1String("tr(")) && form.argument.endsWith(QLatin1Char(')'))) {
            // Drops "tr(" and the closing bracket: "tr(Save)" has 8 characters, so 4 are taken
            // from position 3, giving "Save".
            const QByteArray source = form.argument.mid(3, form.argument.size() - 4).toUtf8();
            return escapeText(vesk::tr(source.constData()));
        }
        // An unknown name is written back just as it stood in the template.
        return QStringLiteral("%#") + form.argument + QLatin1Char('$');
    }

    Row m_row;
    const QStringList& m_marks;
};

// Replaces spans by their text, which may name further spans. Other forms are copied untouched for
// render() to fill in later.
QString expandSpans(const QString& body, const QMap<QString, QString>& spans, const QSet<QString>& hidden,
                    int depth)
{
    QString out;
    int i = 0;
    while (i < body.size()) {
        const Form form = body.at(i) == QLatin1Char('%') ? formAt(body, i) : Form();
        if (form.kind != Form::Span) {
            out += body.at(i++);
            continue;
        }
        // The depth limit ends spans that name themselves: if a is "x%&a$", the body "%&a$"
        // becomes "xxxx". Hidden, unknown and too deeply nested spans are dropped, since the
        // position moves past them either way.
        if (!hidden.contains(form.argument) && spans.contains(form.argument) && depth < 4)
            out += expandSpans(spans.value(form.argument), spans, hidden, depth + 1);
        i += form.length;
    }
    return out;
}

} // namespace

IRowDelegate::~IRowDelegate() = default;

// These are the tags that sanitize() lets through in values. They have to match, down to the
// single quotes, what marks the hits; a tag written otherwise is shown as text.
RowDelegate::RowDelegate()
    : m_markTags{QStringLiteral("<span class='vesk-searchresult'>"),
                 QStringLiteral("<span class='vesk-FindResult'>"), QStringLiteral("</span>"),
                 QStringLiteral("<b>"), QStringLiteral("</b>")}
{}

RowDelegate::~RowDelegate() = default;

QString RowDelegate::render(const QAbstractItemModel* model, int row, int kind) const
{
    // A missing model or a row outside it renders as a null string.
    if (!model || row < 0 || row >= model->rowCount())
        return QString();
    return Renderer(Row{model, row}, m_markTags).render(m_templates.value(kind));
}

// Needs no model or row, so a template can be expanded once and then rendered for many rows.
QString RowDelegate::templateHelper(const QString& body, const QMap<QString, QString>& spans,
                                    const QSet<QString>& hidden)
{
    return expandSpans(body, spans, hidden, 0);
}

} // namespace Vesk
