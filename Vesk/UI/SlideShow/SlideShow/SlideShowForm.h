#pragma once

#include "Vesk/UI/SlideShow/SlideShow/SlideData.h"

#include <QGraphicsView>
#include <QTime>
#include <QWidget>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace Vesk::UI::Core {
class IWebEngineView;
class ZoomWidget;
} // namespace Vesk::UI::Core

// The large view: Ctrl and the wheel zoom it in powers of two, levels 0 to 3
// (level 1 is the picture as fitted).
class VESK_EXPORT myQGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit myQGraphicsView(QWidget* parent = nullptr);
    int zoomLevel = 1;

signals:
    void zoomChange(int level);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

namespace Vesk::UI::SlideShow {

class SlideShowBridge;

// The slide show: a web page that slides from picture to picture, and a
// large view of one picture with zoom, over a bar with previous, play/pause
// and next.
class VESK_EXPORT SlideShowForm : public QWidget
{
    Q_OBJECT
public:
    explicit SlideShowForm(QWidget* parent = nullptr);
    ~SlideShowForm() override;

    void setSlideList(const QVector<SlideData>& list);
    void showSlide(int index);
    bool isPlaying() const { return playing; }
    void setDescription(const QString& text);

    // The text the page's setList takes.
    static QString slideListText(const QVector<SlideData>& list, bool autoPlay);

    // For tests and the gallery: what is shown.
    int currentStackPage() const;
    int currentNumber() const { return m_currentNumber; }
    int zoomLevel() const;
    bool hasPicture() const { return pixmapItem != nullptr; }
    Core::IWebEngineView* webEngineView() const { return webView; }
    bool isPageLoaded() const { return pageLoaded; }

signals:
    void changeItem(int itemIndex);

public slots:
    void playClicked();
    void next();
    void prev();
    void pause();
    void setStatus(int current, int count);
    void displayLarge(int index);
    void onViewLoadCompleted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ensureWebView();
    void runScript(const QString& script);
    void fitPicture();
    void stepZoom(int level);
    void showZoomLevel(int level);

    bool playing = false;
    bool syncingZoom = false;
    int m_currentNumber = 0;
    int targetZoomLevel = 1;
    QTimer* zoomTimer;
    QVector<SlideData> slideList;
    QGraphicsScene* scene = nullptr;
    Core::IWebEngineView* webView = nullptr;
    myQGraphicsView* graphicsView;
    QTime largeShownAt;
    bool pageLoaded = false;
    QGraphicsPixmapItem* pixmapItem = nullptr;
    SlideShowBridge* bridge;

    QStackedWidget* stackedWidget;
    QWidget* webWidget;
    QLabel* imageDescLabel;
    Core::ZoomWidget* zoomSlider;
    QWidget* controlbar;
    QLabel* lblStatus;
    QPushButton* btnPrev;
    QPushButton* btnPlay;
    QPushButton* btnNext;
};

// What the page may call: the three calls of the page, with their
// arguments checked, and nothing else of the form.
class VESK_EXPORT SlideShowBridge : public QObject
{
    Q_OBJECT
public:
    explicit SlideShowBridge(SlideShowForm* form);

public slots:
    void onViewLoadCompleted();
    void setStatus(int current, int count);
    void displayLarge(int index);

private:
    SlideShowForm* m_form;
};

} // namespace Vesk::UI::SlideShow
