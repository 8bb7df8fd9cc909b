#pragma once

#include <QStyledItemDelegate>

class QTextDocument;

namespace Vesk::UI::PhraseIndices {

// Draws cells as rich text with one shared document; every row takes the
// height measured for the first.
class ListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void ensureStyleSheet() const;

    mutable int m_rowHeight = 0;
    const QString m_template = QStringLiteral("<body>%1</body>");
    QTextDocument* m_document;
    mutable bool m_styleSheetSet = false;
};

} // namespace Vesk::UI::PhraseIndices
