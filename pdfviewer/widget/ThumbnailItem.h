#pragma once

#include "pdfviewer/widget/PageItem.h"

#include <QStaticText>

// A page in the thumbnails scene: rendered and cached like a page, with its
// number below it and its paper size as tool tip; a press goes to the page.
class VESK_EXPORT ThumbnailItem : public PageItem
{
    Q_OBJECT
public:
    ThumbnailItem(Model::Page* page, int index, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

    // "215.9 mm x 279.4 mm (Letter)" for a page size in points.
    static QString paperSizeText(const QSizeF& points);

public slots:
    void loadInteractiveElements() override;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QStaticText m_text;
    bool m_current = false;
};
