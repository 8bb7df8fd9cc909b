#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QAbstractItemModel;
class QItemSelectionModel;

// The PDF viewer's window as the pages that show PDF books reach it: a
// window of tabs, each showing a PDF file. The viewer lives a floor above
// this library and binds itself with setMaker; while none is bound make()
// gives null and PDF books cannot be shown.
class VESK_EXPORT PDFWindowBase : public QMainWindow
{
    Q_OBJECT
public:
    enum ScaleMode
    {
        ScaleFactorMode = 0,
        FitToPageWidthMode = 1,
        FitToPageSizeMode = 2
    };
    Q_ENUM(ScaleMode)

    using Maker = std::function<PDFWindowBase*()>;

    explicit PDFWindowBase(QWidget* parent = nullptr);
    ~PDFWindowBase() override;

    // A new window without a parent from the bound viewer, or null.
    static PDFWindowBase* make();
    static void setMaker(Maker maker);

    virtual QAbstractItemModel* model() const;
    virtual void setModel(QAbstractItemModel* model);
    virtual QItemSelectionModel* itemSelectionModel() const;
    virtual void setItemSelectionModel(QItemSelectionModel* selectionModel);
    // The document view of the current tab; null when no PDF is open.
    virtual QWidget* currentTab() const;
    // The page shown, from 1, and the number of pages of the current tab.
    virtual int currentPage() const;
    virtual int currentNumberOfPages() const;
    // The size of a page (index from 0) of the current tab, in points.
    using QWidget::size;
    virtual const QSizeF& size(int pageIndex) const;
    // Marks rectangles, in points, on a page (index from 0) of the current tab.
    virtual void setHighlights(int pageIndex, const QList<QRectF>& rectangles);
    // Where a text stands on a page (index from 0) of the current tab,
    // letter case aside, in points; empty outside its pages.
    virtual QList<QRectF> searchPage(int pageIndex, const QString& text) const;
    // Marks where the words stand on a page (index from 0) of the current
    // tab, letter case aside. The search runs off the GUI thread, as a page
    // may take long to read; the marks come when it ends.
    virtual void markWords(int pageIndex, const QStringList& words);
    // Marks the pages (index from 0) of the current tab that carry the
    // reader's notes with a sign in each note's colour; the other pages
    // lose their signs.
    virtual void setNoteMarks(const QMap<int, QList<QColor>>& marks);

signals:
    void currentTabDocumentChanged();
    void currentTabCurrentPageChanged(int page);
    void currentTabNumberOfPagesChanged(int count);
    void scaleModeChanged(PDFWindowBase::ScaleMode mode);
    void scaleFactorChanged(double factor);

public slots:
    // Opening a PDF file in the current tab (false without one), or in a new
    // one; page -1 leaves the page to the viewer, quiet keeps failures silent.
    virtual bool open(const QString& filePath, int page = -1, const QRectF& highlight = QRectF(),
                      bool quiet = false);
    virtual bool openWithPassword(const QString& filePath, const QString& password, int page = -1,
                                  const QRectF& highlight = QRectF(), bool quiet = false);
    virtual bool openInNewTab(const QString& filePath, int page = -1, const QRectF& highlight = QRectF(),
                              bool quiet = false);
    virtual bool openInNewTabWithPassword(const QString& filePath, const QString& password, int page = -1,
                                          const QRectF& highlight = QRectF(), bool quiet = false);
    virtual void jumpToPage(int page);
    virtual void startSearch(const QString& text);

    virtual void onPageZoomFactorValueChanged(float factor);
    virtual void onPageZoomModeIndex(int index);
    virtual void onCurrentTabCurrentPageEdited(int page);
    virtual void onPreviousPageTriggered();
    virtual void onNextPageTriggered();
};
