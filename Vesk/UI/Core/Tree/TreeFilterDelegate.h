#pragma once

#include "Vesk/UI/Core/Global.h"

#include "core/text/TextHighlighter.h"

#include <QFont>
#include <QStringList>
#include <QStyledItemDelegate>

class QFontMetrics;
class QTextDocument;

namespace Vesk::UI::Core {

// Draws the tree panel's list of matching nodes: each item on one line of
// HTML, elided in the middle, the typed words marked, digits in the locale's
// digits and right-to-left text kept right to left.
class VESK_EXPORT TreeFilterDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The document lives as a child of `documentParent` (the panel), or of
    // the delegate when none is given.
    explicit TreeFilterDelegate(QObject* parent, QObject* documentParent = nullptr);
    ~TreeFilterDelegate() override;

    void setFilterText(const QString& text);
    QString filterText() const { return m_filterText; }
    QStringList filterWords() const { return m_filterWords; }
    // The HTML an item's text is drawn as in a row of this width.
    QString itemHtml(const QString& text, const QFontMetrics& metrics, int width) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void applyStyleSheet() const;

    QString m_filterText;
    QStringList m_filterWords;
    const QString m_measureFormat = QStringLiteral("<label style='color:red;background:yellow;'>%1</label>");
    mutable int m_rowHeight = 0;
    // The face the row height was measured in: another one measures afresh.
    mutable QFont m_rowHeightFont;
    const QString m_bodyTemplate = QStringLiteral("<body>%1</body>");
    QTextDocument* m_document;
    Vesk::Utility::TextHighlighterSettings m_highlight{
        false, true, QStringLiteral("<label class='HighLightCell'>"), QStringLiteral("</label>")};
    mutable bool m_styleSheetApplied = false;
};

} // namespace Vesk::UI::Core
