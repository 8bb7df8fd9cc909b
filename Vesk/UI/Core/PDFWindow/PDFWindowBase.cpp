#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"

namespace {
PDFWindowBase::Maker& maker()
{
    static PDFWindowBase::Maker m;
    return m;
}
} // namespace

PDFWindowBase::PDFWindowBase(QWidget* parent) : QMainWindow(parent)
{
    qRegisterMetaType<PDFWindowBase::ScaleMode>("PDFWindowBase::ScaleMode");
}

PDFWindowBase::~PDFWindowBase() = default;

PDFWindowBase* PDFWindowBase::make()
{
    return maker() ? maker()() : nullptr;
}

void PDFWindowBase::setMaker(Maker m)
{
    maker() = std::move(m);
}

// The base only carries the embedding interface: the window users see is the
// one `make` returns, made by the viewer that set the maker, and it overrides
// every operation below. Without a maker `make` returns no window, so nobody
// reaches these answers of a window that holds no document.

QAbstractItemModel* PDFWindowBase::model() const
{
    return nullptr;
}

void PDFWindowBase::setModel(QAbstractItemModel*) {}

QItemSelectionModel* PDFWindowBase::itemSelectionModel() const
{
    return nullptr;
}

void PDFWindowBase::setItemSelectionModel(QItemSelectionModel*) {}

QWidget* PDFWindowBase::currentTab() const
{
    return nullptr;
}

int PDFWindowBase::currentPage() const
{
    return 0;
}

int PDFWindowBase::currentNumberOfPages() const
{
    return 0;
}

const QSizeF& PDFWindowBase::size(int) const
{
    static const QSizeF none;
    return none;
}

// The viewer module's window draws highlights on its pages; this
// interface's own default has no pages, so there is nothing to mark.
void PDFWindowBase::setHighlights(int, const QList<QRectF>&) {}

// The book page hands its note signs to the window `make` gave it, the
// viewer module's, which draws them on its pages; a window of this base
// alone is never made and has no page to put a sign on.
void PDFWindowBase::setNoteMarks(const QMap<int, QList<QColor>>&) {}

QList<QRectF> PDFWindowBase::searchPage(int, const QString&) const
{
    return {};
}

// As above: only the bound viewer's window holds pages to mark, and it
// overrides this; a base window has no page, so there is nothing to mark.
void PDFWindowBase::markWords(int, const QStringList&) {}

bool PDFWindowBase::open(const QString& filePath, int page, const QRectF& highlight, bool quiet)
{
    return openWithPassword(filePath, QString(), page, highlight, quiet);
}

bool PDFWindowBase::openWithPassword(const QString&, const QString&, int, const QRectF&, bool)
{
    return false;
}

bool PDFWindowBase::openInNewTab(const QString& filePath, int page, const QRectF& highlight, bool quiet)
{
    return openInNewTabWithPassword(filePath, QString(), page, highlight, quiet);
}

bool PDFWindowBase::openInNewTabWithPassword(const QString&, const QString&, int, const QRectF&, bool)
{
    return false;
}

void PDFWindowBase::jumpToPage(int) {}
void PDFWindowBase::startSearch(const QString&) {}
void PDFWindowBase::onPageZoomFactorValueChanged(float) {}
void PDFWindowBase::onPageZoomModeIndex(int) {}
void PDFWindowBase::onCurrentTabCurrentPageEdited(int) {}
void PDFWindowBase::onPreviousPageTriggered() {}
void PDFWindowBase::onNextPageTriggered() {}
