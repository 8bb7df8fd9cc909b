// What leaves the view: saving the file, its fonts, and printing it.

#include "pdfviewer/widget/DocumentView.h"

#include "core/text/TextDirection.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// Keeps the automatic refresh, which replaces the pages, back while printing
// renders them aside; a change of the file meanwhile refreshes afterwards.
class RefreshHold
{
public:
    RefreshHold(QFileSystemWatcher* watcher, QTimer* timer)
        : m_timer(timer), m_changed(timer->isActive()), m_wasBlocked(timer->blockSignals(true))
    {
        m_connection =
            QObject::connect(watcher, &QFileSystemWatcher::fileChanged, [this] { m_changed = true; });
    }
    ~RefreshHold()
    {
        QObject::disconnect(m_connection);
        m_timer->blockSignals(m_wasBlocked);
        if (m_changed)
            m_timer->start();
    }
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

private:
    QTimer* m_timer;
    bool m_changed;
    bool m_wasBlocked;
    QMetaObject::Connection m_connection;
};

// Renders a page for the printer on a thread of its own, so that the window
// goes on answering; the progress dialog's Cancel stops a long page.
QImage renderAside(Model::Page* page, qreal horizontal, qreal vertical, QProgressDialog* progress)
{
    std::atomic_bool canceled{progress->wasCanceled()};
    const QMetaObject::Connection connection =
        QObject::connect(progress, &QProgressDialog::canceled, [&canceled] { canceled = true; });
    QImage image;
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        const Model::Cancellation cancellation(&canceled);
        image = page->render(horizontal, vertical, RotateBy0);
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    QObject::disconnect(connection);
    return image;
}

} // namespace

QStringList DocumentView::openFilter()
{
    return {tr("Supported formats (%1)").arg(QStringLiteral("*.pdf")),
            tr("Portable document format (*.pdf)")};
}

QStringList DocumentView::saveFilter() const
{
    return m_document ? m_document->saveFilter() : QStringList();
}

bool DocumentView::canSave() const
{
    return m_document && m_document->canSave();
}

QStandardItemModel* DocumentView::fontsModel() const
{
    auto* model = new QStandardItemModel;
    if (m_document)
        m_document->loadFonts(model);
    return model;
}

bool DocumentView::save(const QString& filePath, bool withChanges)
{
    if (!m_document)
        return false;

    QTemporaryFile temporaryFile;
    if (!temporaryFile.open())
        return false;
    temporaryFile.close();
    if (!m_document->save(temporaryFile.fileName(), withChanges))
        return false;
    if (!temporaryFile.open())
        return false;

    // Written beside the target and renamed over it, so a failure leaves the
    // original whole (saving over the open file is the common case).
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[4096];
    while (!temporaryFile.atEnd()) {
        const qint64 read = temporaryFile.read(buffer, sizeof buffer);
        if (read < 0 || file.write(buffer, read) != read) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit())
        return false;

    if (withChanges)
        m_wasModified = false;
    return true;
}

QList<int> DocumentView::printedPages(int fromPage, int toPage, int numberOfPages, const PrintOptions& options)
{
    QList<int> pages;
    const QString ranges = options.pageRanges.trimmed();
    if (ranges.isEmpty()) {
        for (int page = qMax(1, fromPage); page <= qMin(toPage, numberOfPages); ++page)
            pages << page;
    } else {
        // "1-3, 7, 9-": pages outside the document are left out.
        for (const QString& part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList ends = part.split(QLatin1Char('-'));
            bool firstOk = false;
            bool lastOk = false;
            const int first = ends.value(0).trimmed().isEmpty() ? 1 : ends.value(0).trimmed().toInt(&firstOk);
            firstOk = firstOk || ends.value(0).trimmed().isEmpty();
            int last = first;
            lastOk = true;
            if (ends.size() == 2)
                last = ends.at(1).trimmed().isEmpty() ? numberOfPages : ends.at(1).trimmed().toInt(&lastOk);
            if (!firstOk || !lastOk || ends.size() > 2)
                continue;
            for (int page = qMax(1, first); page <= qMin(last, numberOfPages); ++page)
                pages << page;
        }
    }
    if (options.pageSet == 1 || options.pageSet == 2) {
        const int remainder = options.pageSet == 1 ? 0 : 1;
        QList<int> kept;
        for (int page : qAsConst(pages)) {
            if (page % 2 == remainder)
                kept << page;
        }
        pages = kept;
    }
    return pages;
}

QRectF DocumentView::numberUpCell(int position, int perSheet, unsigned layout, const QSizeF& sheet)
{
    static const int columnsFor[] = {1, 2, 2, 3, 3, 4};
    static const int rowsFor[] = {1, 1, 2, 2, 3, 4};
    int kind = 0;
    for (int i = 0; i < 6; ++i) {
        if (columnsFor[i] * rowsFor[i] == perSheet)
            kind = i;
    }
    int columns = columnsFor[kind];
    int rows = rowsFor[kind];
    // Pages standing taller than wide share a sheet taller than wide in rows.
    if (sheet.height() > sheet.width())
        std::swap(columns, rows);

    // The orders: 0 bottom to top then left to right, 1 bottom to top then
    // right to left, 2 left to right then bottom to top, 3 left to right then
    // top to bottom, 4 right to left then bottom to top, 5 right to left then
    // top to bottom, 6 top to bottom then left to right, 7 top to bottom then
    // right to left.
    const bool columnsFirst = layout == 0 || layout == 1 || layout == 6 || layout == 7;
    int column = columnsFirst ? position / rows : position % columns;
    int row = columnsFirst ? position % rows : position / columns;
    const bool rightToLeft = layout == 1 || layout == 4 || layout == 5 || layout == 7;
    const bool bottomToTop = layout == 0 || layout == 1 || layout == 2 || layout == 4;
    if (rightToLeft)
        column = columns - 1 - column;
    if (bottomToTop)
        row = rows - 1 - row;

    const qreal width = sheet.width() / columns;
    const qreal height = sheet.height() / rows;
    return QRectF(column * width, row * height, width, height);
}

bool DocumentView::print(QPrinter* printer, const PrintOptions& printOptions)
{
    const int fromPage = printer->fromPage() != 0 ? printer->fromPage() : 1;
    const int toPage = printer->toPage() != 0 ? printer->toPage() : numberOfPages();
    const QList<int> pages = printedPages(fromPage, toPage, numberOfPages(), printOptions);
    static const int perSheetFor[] = {1, 2, 4, 6, 9, 16};
    const int perSheet = perSheetFor[qMin(printOptions.numberUp, 5u)];

    auto* progressDialog = new QProgressDialog(this);
    progressDialog->setLabelText(tr("Printing '%1'...").arg(Vesk::Utility::isolateLeftToRight(m_filePath)));
    progressDialog->setRange(0, pages.size());
    // Shown at once and modal: the window answers while pages render, but
    // nothing may take the pages away meanwhile.
    progressDialog->setWindowModality(Qt::ApplicationModal);
    progressDialog->setMinimumDuration(0);
    const RefreshHold refreshHold(m_autoRefreshWatcher, m_autoRefreshTimer);

    QPainter painter;
    if (!painter.begin(printer)) {
        delete progressDialog;
        return false;
    }

    const qreal toLogicalX = qreal(printer->logicalDpiX()) / printer->physicalDpiX();
    const qreal toLogicalY = qreal(printer->logicalDpiY()) / printer->physicalDpiY();
    const QSizeF sheet(printer->width() / toLogicalX, printer->height() / toLogicalY);

    for (int n = 0; n < pages.size(); ++n) {
        progressDialog->setValue(n);
        QApplication::processEvents();

        Model::Page* page = m_pages[pages.at(n) - 1];
        const QSizeF size = page->size();
        painter.save();
        if (perSheet > 1) {
            // Each page scaled into its cell of the sheet, in the middle of it.
            const QRectF cell = numberUpCell(n % perSheet, perSheet, printOptions.numberUpLayout, sheet);
            const qreal w = printer->physicalDpiX() / 72.0 * size.width();
            const qreal h = printer->physicalDpiY() / 72.0 * size.height();
            const qreal scale = qMin(cell.width() / w, cell.height() / h);
            const QImage image = renderAside(page, printer->physicalDpiX() * scale,
                                             printer->physicalDpiY() * scale, progressDialog);
            painter.setTransform(QTransform::fromScale(toLogicalX, toLogicalY));
            // Drawn at the size asked for: a page past the render budget comes with fewer pixels.
            painter.drawImage(QRectF(cell.x() + (cell.width() - w * scale) / 2.0,
                                     cell.y() + (cell.height() - h * scale) / 2.0, w * scale, h * scale),
                              image);
        } else {
            if (printOptions.fitToPage) {
                const qreal w = printer->physicalDpiX() / 72.0 * size.width();
                const qreal h = printer->physicalDpiY() / 72.0 * size.height();
                const qreal scale = qMin(printer->width() / w, printer->height() / h);
                painter.setTransform(QTransform::fromScale(scale, scale));
            } else {
                painter.setTransform(QTransform::fromScale(toLogicalX, toLogicalY));
            }
            const QImage image =
                renderAside(page, printer->physicalDpiX(), printer->physicalDpiY(), progressDialog);
            painter.drawImage(QRectF(0.0, 0.0, printer->physicalDpiX() / 72.0 * size.width(),
                                     printer->physicalDpiY() / 72.0 * size.height()),
                              image);
        }
        painter.restore();

        if (n < pages.size() - 1 && (n + 1) % perSheet == 0)
            printer->newPage();
        QApplication::processEvents();

        if (progressDialog->wasCanceled()) {
            printer->abort();
            delete progressDialog;
            return false;
        }
    }

    delete progressDialog;
    return true;
}

void DocumentView::on_pages_wasModified()
{
    m_wasModified = true;
}
