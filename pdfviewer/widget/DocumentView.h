#pragma once

#include "pdfviewer/widget/Global.h"
#include "platform/os/Export.h"

#include <QColor>
#include <QGraphicsView>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QGraphicsRectItem;
class QPrinter;
class QStandardItemModel;
class QTimer;

class DocumentLayout;
class PageItem;
class PresentationView;
class SearchTask;
class TextTask;
class Settings;
class ThumbnailItem;

// What printing reads of the print dialog's choices.
struct PrintOptions
{
    bool fitToPage = false;
    QString pageRanges;
    unsigned pageSet = 0;
    unsigned numberUp = 0;
    unsigned numberUpLayout = 3;
};

// One open PDF file: its pages as items in a scene, arranged by a layout,
// scaled, turned, searched and navigated with a jump history.
class VESK_EXPORT DocumentView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit DocumentView(QWidget* parent = nullptr);
    ~DocumentView() override;

    const QString& filePath() const { return m_filePath; }
    int numberOfPages() const { return static_cast<int>(m_pages.size()); }
    int currentPage() const { return m_currentPage; }
    bool wasModified() const { return m_wasModified; }

    bool continuousMode() const { return m_continuousMode; }
    void setContinuousMode(bool continuousMode);

    LayoutMode layoutMode() const;
    void setLayoutMode(int layoutMode);

    ScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(int scaleMode);

    qreal scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(qreal scaleFactor);

    Rotation rotation() const { return m_rotation; }
    void setRotation(int rotation);

    bool invertColors() const { return m_invertColors; }
    void setInvertColors(bool invertColors);

    bool highlightAll() const { return m_highlightAll; }
    void setHighlightAll(bool highlightAll);

    RubberBandMode rubberBandMode() const { return m_rubberBandMode; }
    void setRubberBandMode(int rubberBandMode);

    QSizeF pageSize(int index) const;

    int searchProgress() const;
    // Pages (1 first) the last search skipped as too heavy to search.
    const QList<int>& pagesTooHeavyToSearch() const { return m_pagesTooHeavyToSearch; }
    void setHighlights(int index, const QList<QRectF>& highlights);
    // The note signs of every page: the colours of a page's notes, by index.
    void setNoteMarks(const QMap<int, QList<QColor>>& marks);
    // Where a text stands on a page, letter case aside, in points.
    QList<QRectF> searchPage(int index, const QString& text) const;
    // Marks where the words stand on a page, letter case aside; the search
    // runs off the GUI thread and the marks come when it ends.
    void markWords(int index, const QStringList& words);
    bool isMarkingWords() const;

    const std::vector<PageItem*>& pageItems() const { return m_pageItems; }
    const std::vector<ThumbnailItem*>& thumbnailItems() const { return m_thumbnailItems; }
    QGraphicsScene* thumbnailsScene() const { return m_thumbnailsScene; }
    QGraphicsRectItem* highlightItem() const { return m_highlight; }
    QPointer<PresentationView> presentationView() const { return m_presentationView; }

    Qt::Orientation thumbnailsOrientation() const { return m_thumbnailsOrientation; }
    void setThumbnailsOrientation(Qt::Orientation orientation);

    QStandardItemModel* outlineModel() const { return m_outlineModel; }
    QStandardItemModel* propertiesModel() const { return m_propertiesModel; }
    QStandardItemModel* fontsModel() const;

    // The source editor's command for a file and line: the program, then its
    // arguments. The setting is split into arguments before %1 (file), %2
    // (line) and %3 (column, always 0) are put in, so a file name stays one
    // argument whatever it holds.
    static QStringList sourceEditorCommand(const QString& editor, const QString& file, int line);

    // The pages a print covers: the ranges typed (else from..to), then only
    // the even or odd ones when asked.
    static QList<int> printedPages(int fromPage, int toPage, int numberOfPages, const PrintOptions& options);
    // Where the page at a position of a sheet goes when several share it.
    static QRectF numberUpCell(int position, int perSheet, unsigned layout, const QSizeF& sheet);

    static QStringList openFilter();
    QStringList saveFilter() const;
    bool canSave() const;

    // Asks whether a link to something other than a web page may be opened;
    // a question box unless replaced (tests replace it).
    static std::function<bool(QWidget* parent, const QUrl& url)> s_confirmOpenUrl;

    struct Position
    {
        int page = 1;
        qreal left = 0.0;
        qreal top = 0.0;
    };

signals:
    void documentChanged();
    void filePathChanged(const QString& filePath);
    void numberOfPagesChanged(int numberOfPages);
    void currentPageChanged(int currentPage, bool trackChange = false);
    void canJumpChanged(bool backward, bool forward);

    void continousModeChanged(bool continousMode);
    void layoutModeChanged(LayoutMode layoutMode);
    void scaleModeChanged(ScaleMode scaleMode);
    void scaleFactorChanged(qreal scaleFactor);
    void rotationChanged(Rotation rotation);

    void linkClicked(const QString& filePath, int page);

    void invertColorsChanged(bool invertColors);
    void highlightAllChanged(bool highlightAll);
    void rubberBandModeChanged(RubberBandMode rubberBandMode);

    void searchFinished();
    void searchProgressChanged(int progress);

public slots:
    void show();

    bool open(const QString& filePath);
    bool openWithPassword(const QString& filePath, const QString& password = QString());
    bool refresh();
    bool save(const QString& filePath, bool withChanges);
    bool print(QPrinter* printer, const PrintOptions& printOptions = PrintOptions());

    void previousPage();
    void nextPage();
    void firstPage();
    void lastPage();

    void jumpToPage(int page, bool trackChange = true, qreal changeLeft = 0.0, qreal changeTop = 0.0);

    bool canJumpBackward() const;
    void jumpBackward();
    bool canJumpForward() const;
    void jumpForward();

    void temporaryHighlight(int page, const QRectF& highlight);

    void startSearch(const QString& text, bool matchCase = true);
    void cancelSearch();
    void findPrevious();
    void findNext();

    void zoomIn();
    void zoomOut();
    void originalSize();

    void rotateLeft();
    void rotateRight();

    void startPresentation();

protected slots:
    void on_verticalScrollBar_valueChanged(int value);
    void on_prefetch_timeout();
    void on_temporaryHighlight_timeout();
    void on_searchTask_resultsReady(int index, const QList<QRectF>& results);

    void on_pages_linkClicked(int page, qreal left, qreal top);
    void on_pages_linkClicked(const QString& url);
    void on_pages_linkClicked(const QString& fileName, int page);
    void on_pages_sourceRequested(int page, const QPointF& pos);
    void on_pages_rubberBandFinished();
    void on_pages_wasModified();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Q_DISABLE_COPY(DocumentView)

    Model::Document* loadAndUnlock(const QString& filePath, QString& password);
    void saveLeftAndTop(qreal& left, qreal& top) const;
    Position currentPosition() const;
    void jumpInHistory(const Position& position);

    void prepareDocument(Model::Document* document);
    void prepareBackground();
    void prepareScene();
    void prepareView(qreal changeLeft = 0.0, qreal changeTop = 0.0);
    void prepareThumbnailsScene();
    void prepareHighlight(int index, const QRectF& highlight, bool raise);
    void closePresentation();
    void markCurrentThumbnail();

    static Settings* s_settings;

    QFileSystemWatcher* m_autoRefreshWatcher;
    QTimer* m_autoRefreshTimer;
    QTimer* m_prefetchTimer;
    QTimer* m_temporaryHighlightTimer;

    Model::Document* m_document = nullptr;
    std::vector<Model::Page*> m_pages;

    QString m_filePath;
    // Kept in memory only, so that refreshing an encrypted file needs no
    // second prompt.
    QString m_password;
    int m_currentPage = -1;
    bool m_wasModified = false;

    QList<Position> m_past;
    QList<Position> m_future;

    std::unique_ptr<DocumentLayout> m_layout;

    bool m_continuousMode = false;
    ScaleMode m_scaleMode = ScaleFactorMode;
    qreal m_scaleFactor = 1.0;
    Rotation m_rotation = RotateBy0;
    bool m_invertColors = false;
    bool m_highlightAll = false;
    QList<int> m_pagesTooHeavyToSearch;
    RubberBandMode m_rubberBandMode = ModifiersMode;

    std::vector<PageItem*> m_pageItems;
    std::vector<ThumbnailItem*> m_thumbnailItems;

    QMap<qreal, int> m_heightToIndex;

    QGraphicsRectItem* m_highlight;
    // Page item the highlight stands on, or -1.
    int m_highlightIndex = -1;

    Qt::Orientation m_thumbnailsOrientation = Qt::Vertical;
    QGraphicsScene* m_thumbnailsScene;

    QStandardItemModel* m_outlineModel;
    QStandardItemModel* m_propertiesModel;

    QMultiMap<int, QRectF> m_results;
    QMultiMap<int, QRectF>::iterator m_currentResult;

    SearchTask* m_searchTask;
    TextTask* m_wordTask;

    QPointer<PresentationView> m_presentationView;
};

Q_DECLARE_METATYPE(PrintOptions)
