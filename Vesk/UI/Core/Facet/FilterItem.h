#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

class QPushButton;

// The removable label of one selected facet item: a close button and the
// item's text with its count. Only the close button emits clicked().
class VESK_EXPORT FilterItem : public QWidget
{
    Q_OBJECT
public:
    // A negative count shows no count.
    FilterItem(const QString& text, const QString& itemId, int count);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setCount(int count);
    int count() const { return m_count; }
    QString itemId() const { return m_itemId; }
    void setItemId(const QString& itemId) { m_itemId = itemId; }
    // The text on the item button, shortened.
    QString buttonText() const;

signals:
    void clicked(bool checked = false);

public slots:
    void click();

private:
    QString m_itemId;
    QString m_text;
    int m_count;
    QPushButton* m_close;
    QPushButton* m_item;
};
