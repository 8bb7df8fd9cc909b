#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QStyledItemDelegate>

class QTextDocument;

// Draws a facet row: the check box, the item's icon, and its text elided in
// the middle and right-aligned, laid out as HTML under the application's
// style sheet. Digits are written in the view locale's digits.
class VESK_EXPORT FacetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FacetItemDelegate(QObject* parent = nullptr);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The HTML a row's text is drawn as, for a cell of the given width.
    static QString rowHtml(const QString& text, const QFontMetrics& metrics, int width);

private:
    mutable QTextDocument* m_document = nullptr;
};
