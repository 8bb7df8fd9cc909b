#pragma once

#include "platform/os/Export.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace Vesk {

// Which rows a template renders: the one pane of a result page, or the
// first or second pane of its horizontal or vertical split.
enum RowDelegateType
{
    OnePaneRow = 0,
    HorizontalFirstRow = 1,
    HorizontalSecondRow = 2,
    VerticalFirstRow = 3,
    VerticalSecondRow = 4
};

// Renders a row of a result model as HTML.
class VESK_EXPORT IRowDelegate
{
public:
    virtual ~IRowDelegate();
    virtual QString render(const QAbstractItemModel* model, int row, int kind) const = 0;
};

// Renders rows from one HTML template per kind of row.
//
// The values of a field F of a row come from the row's document (DocumentRole
// of column 0), its marked values when it has any; without a document, from
// the column whose horizontal header names F under IdRole: MultiValueRole
// for several values, else DisplayRole. The field "SearchResultScore" is the
// row's ScoreRole.
//
// A template is HTML in which these forms are replaced; a form that is not
// one of them is kept as written:
//   %@F$          the first value of F. Values are text: everything in them is
//                 escaped except the hit marks (markTags()); character
//                 references already in a value are read first, so a value
//                 that a highlighter escaped is not escaped twice.
//   %L@F$         the same with digits written in the default locale's digits.
//                 Arabic-Indic digits (an Arabic locale's) come in a span of
//                 the class "vesk-digits", whose face draws their own shapes
//                 (the text's Persian face draws ٤٥٦ as ۴۵۶); so do those of
//                 the two forms below that write the locale's digits.
//   %L@@F$        the value as a number with two decimals, in those digits.
//   %plainText@F$ the value without marks, for a JavaScript string inside an
//                 attribute: quotes, backslashes, angle brackets and line
//                 breaks are JavaScript escapes, "&" an entity, and "%" and
//                 "," are percent-encoded ("%25", "%2C"), so a receiver
//                 splitting at "," percent-decodes the field.
//   %&Name$       a nested template (see templateHelper); "" when left over.
//   %#DisplayRowNo$  the row number from 1, in the default locale's digits.
//   %#rowNumber$  the row number from 0.
//   %#tr(x)$      the translation of x, escaped.
//   %{$...%}X$    the text between repeated once per value of the first field
//                 named inside it, each repeat taking that value's position
//                 for every field inside; the repeats are joined with the
//                 literal X, which may be empty ("%}$"). Blocks do not nest.
class VESK_EXPORT RowDelegate : public IRowDelegate
{
public:
    RowDelegate();
    ~RowDelegate() override;

    // Templates by RowDelegateType; a kind without one renders "".
    QMap<int, QString>& templates() { return m_templates; }
    const QMap<int, QString>& templates() const { return m_templates; }
    void setTemplate(int kind, const QString& text) { m_templates.insert(kind, text); }
    QString getTemplate(int kind) const { return m_templates.value(kind); }

    // The marks that values may carry into the HTML, exactly as written:
    // by default the system's search and find hit marks and <b>, with the
    // closing </span> and </b>.
    QStringList markTags() const { return m_markTags; }
    void setMarkTags(const QStringList& tags) { m_markTags = tags; }

    QString render(const QAbstractItemModel* model, int row, int kind) const override;

    // The body with every "%&Name$" replaced by the span of that name, itself
    // expanded the same way (four levels at most); a hidden or missing span
    // gives "".
    static QString templateHelper(const QString& body, const QMap<QString, QString>& spans,
                                  const QSet<QString>& hidden);

private:
    QMap<int, QString> m_templates;
    QStringList m_markTags;
};

} // namespace Vesk
