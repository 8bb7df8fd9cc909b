/*
 * Puts a PDF viewer into a holder widget and ties it to controls that the text view uses as well.
 * makeWindow comes first: it makes the viewer and wires both directions, after which open loads a
 * book and the viewer's own signals fill the page edit and page count. The viewer deletes itself
 * when closed, so m_window is a guarded pointer that the methods test before use. Note marks are
 * the one thing kept on this side, to be given to the viewer again whenever its document changes.
 */
#include "Vesk/UI/Document/Document/PdfPage.h"

#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"

#include "core/base/ModuleMessage.h"
#include "core/i18n/Translation.h"
#include "core/text/TextPreProcess.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <functional>

namespace Vesk::UI::Document {

using Vesk::Utility::TextPreProcess;

PdfPage::PdfPage(QObject* page, QWidget* holder, const DocumentPlace& place, const RelatedWidgets& widgets)
    : QObject(page), m_holder(holder), m_place(place), m_widgets(widgets)
{}

// Makes a new viewer at each call without looking for an earlier one; a caller can ask window()
// first.
bool PdfPage::makeWindow()
{
    // Stands before make(), so that a module failure during that call can be read from it
    // afterwards.
    Os::ModuleFailureWatch viewer;
    PDFWindowBase* window = PDFWindowBase::make();
    if (!window) {
        showUnavailable(viewer.failure());
        return false;
    }
    m_window = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setContentsMargins(9, 9, 9, 9);
    // The holder may already have the layout made for the label in showUnavailable. A widget takes
    // only one layout, so that one is used again.
    auto* layout = qobject_cast<QHBoxLayout*>(m_holder->layout());
    if (!layout) {
        layout = new QHBoxLayout(m_holder);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Hidden and not deleted, since showUnavailable makes the label only once.
    if (m_unavailable)
        m_unavailable->hide();
    layout->addWidget(window);
    // A file opened anew has new page items, without signs.
    connect(window, &PDFWindowBase::currentTabDocumentChanged, this, [this] {
        if (m_window)
            m_window->setNoteMarks(m_noteMarks);
    });
    // Both wiring methods read m_window, so it has to be set by now.
    wireZoom();
    wirePositionControls();
    return true;
}

void PdfPage::showUnavailable(const Os::ModuleFailure& viewer)
{
    if (!m_unavailable) {
        auto* layout = new QHBoxLayout(m_holder);
        layout->setContentsMargins(0, 0, 0, 0);
        m_unavailable = new QLabel(m_holder);
        m_unavailable->setObjectName(QStringLiteral("pdfUnavailableLabel"));
        m_unavailable->setAlignment(Qt::AlignCenter);
        m_unavailable->setWordWrap(true);
        layout->addWidget(m_unavailable);
    }
    // Set at each call, so a later failure replaces the earlier text. The general sentence serves
    // when no module failure was recorded.
    m_unavailable->setText(viewer ? moduleFailureMessage(viewer)
                                  : vesk::tr("This book is a PDF book. PDF books cannot be shown yet."));
    m_unavailable->show();
}

void PdfPage::wireZoom()
{
    Core::ZoomWidget* zoom = m_widgets.zoomWidget;
    PDFWindowBase* window = m_window;
    if (!zoom)
        return;
    zoom->setPageSizeEffect(true);
    // One guard for the four ways: a value the window reports back while it
    // takes one from the zoom control goes nowhere. The connections end
    // with this page, though the zoom control and page edit may outlive it.
    auto guarded = [this](const std::function<void()>& step) {
        // Example: the control sends 1.5, the viewer takes it and reports 1.5 back while step()
        // still runs. The flag is up, so the report is dropped and the control is not set a second
        // time.
        if (m_zoomSyncGuard)
            return;
        m_zoomSyncGuard = true;
        step();
        m_zoomSyncGuard = false;
    };
    // Direct, like the other three: the echo has to arrive while the flag is raised. A queued one
    // would come after it was lowered and pass through.
    connect(
        zoom, &Core::ZoomWidget::valueChange, this,
        [this, guarded](float factor) {
            guarded([&] {
                if (m_window)
                    m_window->onPageZoomFactorValueChanged(factor);
            });
        },
        Qt::DirectConnection);
    connect(
        zoom, &Core::ZoomWidget::zoomPageModeIndex, this,
        [this, guarded](int index) {
            guarded([&] {
                if (m_window)
                    m_window->onPageZoomModeIndex(index);
            });
        },
        Qt::DirectConnection);
    // The enum value is used as the index in the zoom combo box, so the two orders must agree.
    connect(
        window, &PDFWindowBase::scaleModeChanged, this,
        [this, guarded](PDFWindowBase::ScaleMode mode) {
            guarded([&] {
                if (m_widgets.zoomWidget)
                    m_widgets.zoomWidget->onComboCurrentIndexChanged(int(mode));
            });
        },
        Qt::DirectConnection);
    connect(
        window, &PDFWindowBase::scaleFactorChanged, this,
        [this, guarded](double factor) {
            guarded([&] {
                if (m_widgets.zoomWidget)
                    m_widgets.zoomWidget->setZoomValue(float(factor));
            });
        },
        Qt::DirectConnection);
    connect(window, &PDFWindowBase::currentTabDocumentChanged, zoom, &Core::ZoomWidget::onUpdateZoomValue);
}

void PdfPage::wirePositionControls()
{
    PDFWindowBase* window = m_window;
    if (QLineEdit* edit = m_widgets.pageEdit) {
        connect(
            window, &PDFWindowBase::currentTabCurrentPageChanged, this,
            [this](int page) {
                showPage(page);
                // Sent in plain digits, while the edit shows the locale's form: page 1234 goes out
                // as "1234" and may read "1,234" in the edit.
                emit pageShown(QString::number(page));
            },
            Qt::DirectConnection);
        // textEdited fires for the reader's typing but not for setText, so the number showPage
        // writes does not come back as a page change.
        connect(
            edit, &QLineEdit::textEdited, this,
            [this](const QString& typed) {
                const int page = TextPreProcess::normalizeDigit(typed).toInt();
                // Checked at each keystroke: in a book of 50 pages a typed 5 goes to the viewer,
                // while 51 is ignored.
                if (m_window && page >= 0 && page <= m_window->currentNumberOfPages())
                    m_window->onCurrentTabCurrentPageEdited(page);
            },
            Qt::DirectConnection);
    }
    if (m_widgets.pageCountButton) {
        connect(
            window, &PDFWindowBase::currentTabNumberOfPagesChanged, this,
            [this](int count) { showPageCount(count); },
            Qt::DirectConnection);
    }
    // As in the text view: the next-page button, at the left, turns forward.
    if (m_widgets.nextPageButton)
        connect(m_widgets.nextPageButton, &QPushButton::clicked, window, &PDFWindowBase::onNextPageTriggered);
    // The viewer itself is the receiver, so both button connections end with it.
    if (m_widgets.previousPageButton)
        connect(m_widgets.previousPageButton, &QPushButton::clicked, window, &PDFWindowBase::onPreviousPageTriggered);
}

void PdfPage::open(QAbstractItemModel* model, const QUrl& url)
{
    if (!m_window)
        return;
    // Read first: the viewer reports the page it opens at, which becomes
    // the place of a PDF book.
    const int page = m_place.pageText().toInt();
    m_window->setModel(model);
    const QString file = url.isLocalFile() ? url.toLocalFile() : url.toString();
    // A tab that is already there is used again, so opening one book after another does not pile
    // up tabs.
    if (m_window->currentTab())
        m_window->open(file, -1, QRectF(), false);
    else
        m_window->openInNewTab(file, -1, QRectF(), false);
    m_window->jumpToPage(page);
}

void PdfPage::showPage(int page)
{
    if (m_widgets.pageEdit)
        m_widgets.pageEdit->setText(QStringLiteral("%L1").arg(page));
}

void PdfPage::showPageCount(int count)
{
    if (m_widgets.pageCountButton)
        m_widgets.pageCountButton->setText(QStringLiteral("%L1").arg(count));
}

void PdfPage::retranslate()
{
    // While a text is shown, or no file is open, the controls do not belong to the viewer and are
    // left alone.
    if (!m_window || !m_window->currentTab() || !m_place.showsPdf())
        return;
    showPageCount(m_window->currentNumberOfPages());
    showPage(m_window->currentPage());
}

void PdfPage::setNoteMarks(const QMap<int, QList<QColor>>& marks)
{
    // Kept before the viewer is tested: marks that come before there is one are applied when its
    // document changes.
    m_noteMarks = marks;
    if (m_window)
        m_window->setNoteMarks(marks);
}

void PdfPage::markHits(const QMap<int, QList<QRect>>& hits, const QSize& size)
{
    PDFWindowBase* window = m_window;
    if (!window || hits.isEmpty())
        return;
    // Pages that are not in the map are not touched, and an empty map has already returned, so
    // this call does not clear earlier highlights.
    for (auto it = hits.cbegin(); it != hits.cend(); ++it) {
        // Hits count pages from 1, the viewer from 0; numbers outside the open file are skipped.
        const int index = it.key() - 1;
        if (index < 0 || index >= window->currentNumberOfPages())
            continue;
        const QSizeF page = window->size(index);
        // Scales from image pixels to page units. With an image 1000 wide and a page 500 wide the
        // factor is 0.5, so a hit from pixel 100 to 149 starts at 50 and is 25 wide. An image size
        // of zero leaves the rectangles unscaled.
        const qreal x = size.width() > 0 ? page.width() / size.width() : 1.0;
        const qreal y = size.height() > 0 ? page.height() / size.height() : 1.0;
        QList<QRectF> marks;
        // QRect's width and height count both edge pixels.
        for (const QRect& r : it.value())
            marks << QRectF(r.left() * x, r.top() * y, (r.right() - r.left() + 1) * x,
                            (r.bottom() - r.top() + 1) * y);
        window->setHighlights(index, marks);
    }
}

void PdfPage::markWords(int pageNumber, const QStringList& words)
{
    PDFWindowBase* window = m_window;
    // The viewer can still exist while a text is shown, so its presence alone is not enough.
    if (!window || !m_place.showsPdf())
        return;
    window->markWords(pageNumber - 1, words);
}

} // namespace Vesk::UI::Document
