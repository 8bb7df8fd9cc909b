#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QItemSelectionModel;

// The PDF viewer as the pages that show PDF books reach it: a window of
// tabs, each showing a PDF file. The viewer binds itself with setMaker;
// while none is bound make() gives null and PDF books cannot be shown.
class VESK_EXPORT PDFWindow : public QWidget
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

    using Maker = std::function<PDFWindow*()>;

    explicit PDFWindow(QWidget* parent = nullptr);
    ~PDFWindow() override;

    // A new window without a parent from the bound viewer, or null.
    static PDFWindow* make();
    static void setMaker(Maker maker);

    // Opens a PDF file in the current tab, or in a new one; page -1 leaves
    // the page to the viewer.
    virtual bool open(const QString& filePath, int page, const QRectF& highlight, bool quiet);
    virtual bool openInNewTab(const QString& filePath, int page, const QRectF& highlight, bool quiet);
    virtual void setModel(QAbstractItemModel* model);
    virtual QItemSelectionModel* itemSelectionModel() const;
    virtual void jumpToPage(int page);
    // The document view of the current tab; null when no PDF is open.
    virtual QWidget* currentTab() const;
    // The page shown, from 1, and the number of pages of the current tab.
    virtual int currentPage() const;
    virtual int currentNumberOfPages() const;
    // The size of a page (index from 0) in the current view.
    using QWidget::size;
    virtual const QSizeF& size(int pageIndex) const;
    virtual void setHighlights(int pageIndex, const QList<QRectF>& rectangles);

signals:
    void scaleModeChanged(PDFWindow::ScaleMode mode);
    void scaleFactorChanged(double factor);
    void currentTabDocumentChanged();
    void currentTabCurrentPageChanged(int page);
    void currentTabNumberOfPagesChanged(int count);

public slots:
    virtual void onPageZoomFactorValueChanged(float factor);
    virtual void onPageZoomModeIndex(int index);
    virtual void onCurrentTabCurrentPageEdited(int page);
    virtual void onPreviousPageTriggered();
    virtual void onNextPageTriggered();
};
