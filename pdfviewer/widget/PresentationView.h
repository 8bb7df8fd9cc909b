/*
 * Offers paging, history, rotation and inversion as slots and setters, and reports each change by
 * a signal sent after the view has been updated. Pages are numbered from 1, while pageItems() is
 * indexed from 0. The view deletes its page items but not the Model::Page objects, which have to
 * stay alive while it can render them.
 */
#pragma once

#include "pdfviewer/widget/Global.h"
#include "platform/os/Export.h"

#include <QGraphicsView>

#include <vector>

class PageItem;
class Settings;
class QTimer;

// The pages of a document one at a time, each filling a frameless
// full-screen window, for presenting.
class VESK_EXPORT PresentationView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit PresentationView(const QList<Model::Page*>& pages);
    ~PresentationView() override;

    int currentPage() const { return m_currentPage; }
    int numberOfPages() const { return m_pages.size(); }

    Rotation rotation() const { return m_rotation; }
    void setRotation(Rotation rotation);

    bool invertColors() const { return m_invertColors; }
    void setInvertColors(bool invertColors);

    const std::vector<PageItem*>& pageItems() const { return m_pageItems; }

signals:
    // trackChange is false when the move came from the history itself.
    void currentPageChanged(int currentPage, bool trackChange = false);
    void rotationChanged(Rotation rotation);
    void invertColorsChanged(bool invertColors);

public slots:
    void show();

    void previousPage();
    void nextPage();
    void firstPage();
    void lastPage();

    void jumpToPage(int page, bool trackChange = true);

    void jumpBackward();
    void jumpForward();

    void rotateLeft();
    void rotateRight();

protected slots:
    void on_prefetch_timeout();
    void on_pages_linkClicked(int page, qreal left, qreal top);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Q_DISABLE_COPY(PresentationView)

    void prepareBackground();
    void prepareScene();
    void prepareView();

    // Shared by all views and set by the first one constructed.
    static Settings* s_settings;

    QTimer* m_prefetchTimer;
    QList<Model::Page*> m_pages;
    int m_currentPage = 1;
    // Pages left behind, the latest at the end.
    QList<int> m_past;
    // Pages to go forward to, the next one at the front.
    QList<int> m_future;
    Rotation m_rotation = RotateBy0;
    bool m_invertColors = false;
    std::vector<PageItem*> m_pageItems;
};
