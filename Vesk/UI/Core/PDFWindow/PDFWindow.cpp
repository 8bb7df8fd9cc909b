/*
 * Supplies the do-nothing base of a PDF viewer window: opening fails, counts are zero, pointers
 * are null, and a subclass overrides what it supports. The static make calls the maker stored
 * last, so setMaker has to run before make can return a window.
 */
#include "Vesk/UI/Core/PDFWindow/PDFWindow.h"

namespace {
PDFWindow::Maker& maker()
{
    // Built on first use, so setMaker also works during another source file's static
    // initialisation.
    static PDFWindow::Maker m;
    return m;
}
} // namespace

PDFWindow::PDFWindow(QWidget* parent) : QWidget(parent) {}

PDFWindow::~PDFWindow() = default;

PDFWindow* PDFWindow::make()
{
    return maker() ? maker()() : nullptr;
}

void PDFWindow::setMaker(Maker m)
{
    maker() = std::move(m);
}

bool PDFWindow::open(const QString&, int, const QRectF&, bool)
{
    return false;
}

bool PDFWindow::openInNewTab(const QString&, int, const QRectF&, bool)
{
    return false;
}

void PDFWindow::setModel(QAbstractItemModel*) {}

QItemSelectionModel* PDFWindow::itemSelectionModel() const
{
    return nullptr;
}

void PDFWindow::jumpToPage(int) {}

QWidget* PDFWindow::currentTab() const
{
    return nullptr;
}

int PDFWindow::currentPage() const
{
    return 0;
}

int PDFWindow::currentNumberOfPages() const
{
    return 0;
}

const QSizeF& PDFWindow::size(int) const
{
    // Static because the caller gets a reference, which must outlive the call.
    static const QSizeF none;
    return none;
}

void PDFWindow::setHighlights(int, const QList<QRectF>&) {}
void PDFWindow::onPageZoomFactorValueChanged(float) {}
void PDFWindow::onPageZoomModeIndex(int) {}
void PDFWindow::onCurrentTabCurrentPageEdited(int) {}
void PDFWindow::onPreviousPageTriggered() {}
void PDFWindow::onNextPageTriggered() {}
