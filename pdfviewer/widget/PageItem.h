/*
 * Puts a document page into a QGraphicsScene as an item with its own look, its own drawing layers
 * and editors laid over it. Resolution, pixel ratio, scale, rotation and colour inversion describe
 * the wanted picture; startRender begins the work, and the image comes back to a slot together
 * with the values it was made for, so that it can be matched against the present ones. Annotations
 * and form fields share one set of overlay templates, each with its own map from element to proxy.
 * Links and source requests leave as signals, so navigation is up to the receiver.
 */
#pragma once

#include "pdfviewer/widget/Global.h"
#include "platform/os/Export.h"

#include <QCache>
#include <QColor>
#include <QGraphicsObject>
#include <QMap>
#include <QPixmap>
#include <QTransform>

#include <functional>

class QGraphicsProxyWidget;
class QMenu;
class RenderTask;
class Settings;
class TextTask;

// One page of an open document in a graphics scene. It renders off the GUI
// thread through its render task, keeps its pixels in a cache shared by all
// page items of the process, and turns mouse input on the page into links,
// text and image copies, annotations and form-field editors.
class VESK_EXPORT PageItem : public QGraphicsObject
{
    Q_OBJECT
public:
    PageItem(Model::Page* page, int index, bool presentationMode = false, QGraphicsItem* parent = nullptr);
    // The shared cache is keyed by the item's address, and a QCache does not notice when that item
    // dies. An entry must be gone before the memory is released, or a new item at the same address
    // would find the old pixels.
    ~PageItem() override;

    // The scene indexes items by this rectangle, so prepareGeometryChange() has to run before its
    // value changes.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int index() const { return m_index; }
    const QSizeF& size() const { return m_size; }
    const QList<QRectF>& highlights() const { return m_highlights; }
    void setHighlights(const QList<QRectF>& highlights);
    // The colours of the reader's notes on the page, one sign each.
    const QList<QColor>& noteMarks() const { return m_noteMarks; }
    void setNoteMarks(const QList<QColor>& colors);

    RubberBandMode rubberBandMode() const { return m_rubberBandMode; }
    void setRubberBandMode(int rubberBandMode);

    // The map itself is the state, with no separate flag: the overlay counts as shown as long as
    // one proxy remains in it.
    bool showsAnnotationOverlay() const { return !m_annotationOverlay.isEmpty(); }
    bool showsFormFieldOverlay() const { return !m_formFieldOverlay.isEmpty(); }

    int resolutionX() const { return m_resolutionX; }
    int resolutionY() const { return m_resolutionY; }
    void setResolution(int resolutionX, int resolutionY);

    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(qreal devicePixelRatio);

    qreal scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(qreal scaleFactor);

    Rotation rotation() const { return m_rotation; }
    // Hides QGraphicsItem::setRotation(qreal), as rotation() hides its getter. A call through a
    // base pointer, or the Qt property "rotation", turns the item in the scene and leaves
    // m_rotation as it was.
    void setRotation(int rotation);

    bool invertColors() const { return m_invertColors; }
    void setInvertColors(bool invertColors);

    // Hides QGraphicsItem::transform(), which is not virtual: through a base pointer the caller
    // gets the item's own transform, not m_transform.
    const QTransform& transform() const { return m_transform; }
    const QTransform& fractionTransform() const { return m_fractionTransform; }

    bool isRendering() const;
    // Whether the shared cache holds this item's pixels.
    bool isCached() const;

    // The shared cache of rendered pages, for callers that watch its budget.
    static const QCache<const PageItem*, QPixmap>& pageCache() { return s_pageCache; }
    // Runs a popup menu and returns the chosen action; tests replace it.
    static std::function<QAction*(QMenu*, const QPoint&)> s_execMenu;

signals:
    // The name is overloaded, so a connect by member pointer needs qOverload to pick one of the
    // three.
    void linkClicked(int page, qreal left = 0.0, qreal top = 0.0);
    void linkClicked(const QString& url);
    void linkClicked(const QString& fileName, int page);

    void rubberBandStarted();
    void rubberBandFinished();

    void sourceRequested(int page, const QPointF& pos);

    void wasModified();

public slots:
    void refresh();
    void startRender(bool prefetch = false);
    void cancelRender();

    // Virtual, but a call made while the PageItem constructor runs reaches this class's version,
    // not a subclass's.
    virtual void loadInteractiveElements();

    void showAnnotationOverlay(Model::Annotation* selectedAnnotation);
    void hideAnnotationOverlay(bool deleteLater = true);
    void updateAnnotationOverlay();

    void showFormFieldOverlay(Model::FormField* selectedFormField);
    void hideFormFieldOverlay(bool deleteLater = true);
    void updateFormFieldOverlay();

protected slots:
    void on_renderTask_finished();
    // Takes a QImage because, unlike QPixmap, it may be filled off the GUI thread. It is
    // implicitly shared, so passing it by value copies no pixels.
    void on_renderTask_imageReady(int resolutionX, int resolutionY, qreal devicePixelRatio, qreal scaleFactor,
                                  Rotation rotation, bool invertColors, bool prefetch, QImage image,
                                  bool tooHeavy);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    // Hover events arrive only once setAcceptHoverEvents(true) has been called.
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    // The scene sends the moves and the release only to an item that accepted the press.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    const QRectF& pageBoundingRect() const { return m_boundingRect; }
    Model::Page* page() const { return m_page; }

    static Settings* s_settings;

private:
    Q_DISABLE_COPY(PageItem)

    static QCache<const PageItem*, QPixmap> s_pageCache;
    // QCache weighs this against its limit and deletes an entry at once if it alone costs more, so
    // a pointer must not be used after it was inserted.
    static int cost(const QPixmap& pixmap);

    qreal effectiveDevicePixelRatio() const;
    void computeGeometry();
    // Returned by value, which is cheap as QPixmap is implicitly shared, and the copy stays good
    // if the cache drops its entry.
    QPixmap currentPixmap();

    void drawPage(QPainter* painter, const QPixmap& pixmap) const;
    void drawLinks(QPainter* painter) const;
    void drawFormFields(QPainter* painter) const;
    void drawHighlights(QPainter* painter) const;
    void drawNoteMarks(QPainter* painter) const;
    void drawRubberBand(QPainter* painter) const;

    void showCopyMenu(const QPoint& screenPos);
    void showAddAnnotationMenu(const QPoint& screenPos);
    void showRemoveAnnotationMenu(Model::Annotation* annotation, const QPoint& screenPos);

    template <typename Element>
    void showOverlay(QMap<Element*, QGraphicsProxyWidget*>& overlay, const QList<Element*>& elements,
                     bool all, Element* selected);
    template <typename Element>
    void hideOverlay(QMap<Element*, QGraphicsProxyWidget*>& overlay, bool deleteLater);
    template <typename Element>
    void addOverlayProxy(QMap<Element*, QGraphicsProxyWidget*>& overlay, Element* element);
    // Overloaded on the element type so that template code can call one name for both overlays; a
    // further element type needs its own overload.
    void placeOverlayProxy(Model::Annotation* annotation, QGraphicsProxyWidget* proxy) const;
    void placeOverlayProxy(Model::FormField* formField, QGraphicsProxyWidget* proxy) const;

    Model::Page* m_page;
    int m_index = -1;
    // A negative size is invalid to QSizeF::isValid(), unlike a page of zero size.
    QSizeF m_size{-1.0, -1.0};

    QList<Model::Link*> m_links;
    QList<Model::Annotation*> m_annotations;
    QList<Model::FormField*> m_formFields;

    // The keys are plain pointers and own nothing, so an entry must not outlive its element.
    QMap<Model::Annotation*, QGraphicsProxyWidget*> m_annotationOverlay;
    QMap<Model::FormField*, QGraphicsProxyWidget*> m_formFieldOverlay;

    bool m_presentationMode = false;
    bool m_invertColors = false;

    QList<QRectF> m_highlights;
    QList<QColor> m_noteMarks;

    RubberBandMode m_rubberBandMode = ModifiersMode;
    QRectF m_rubberBand;

    // At 72 dots per inch one PDF point is one dot: a page 612 points wide is 8.5 inches, or 612
    // dots.
    int m_resolutionX = 72;
    int m_resolutionY = 72;
    qreal m_devicePixelRatio = 1.0;
    qreal m_scaleFactor = 1.0;
    Rotation m_rotation = RotateBy0;

    QTransform m_transform;
    QTransform m_fractionTransform;
    QRectF m_boundingRect;

    QPixmap m_pixmap;
    // Has no initialiser here, nor has m_textTask, so the constructor must set both before they
    // are read.
    RenderTask* m_renderTask;
    // Reads the text to copy, which may take long.
    TextTask* m_textTask;

    QPixmap m_obsoletePixmap;
    QPointF m_obsoleteTopLeft;
    QTransform m_obsoleteTransform;
};
