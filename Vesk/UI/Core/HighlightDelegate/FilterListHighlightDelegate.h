#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QStyledItemDelegate>

class QTextDocument;

namespace Vesk::UI::Core {

// Draws the hits of the find panel: each item's text is HTML already marked
// by the find engine, laid out on one line, right to left. Items are as wide
// as the view shows; a longer hit is cut at its end with an ellipsis.
class VESK_EXPORT FilterListHighlightDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FilterListHighlightDelegate(QObject* parent = nullptr);
    ~FilterListHighlightDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Rules added after the view's own style sheet in the items' HTML.
    void setStyleSheet(const QString& styleSheet);
    // Fills the option from the index and readies the text document for it.
    void initTextDocument(QStyleOptionViewItem* option, const QModelIndex& index) const;

private:
    mutable int m_lineHeight = 0;
    const QString m_template = QStringLiteral("<body >%1</body>");
    QString m_styleSheet;
    mutable bool m_init = true;
    QTextDocument* m_document;
};

} // namespace Vesk::UI::Core
