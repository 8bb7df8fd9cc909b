/*
 * Implements the document and page of the viewer's model on top of poppler. Every page shares the
 * document, its lock and its renderer, so it can outlive the PdfDocument that made it. Short
 * queries run on the calling thread under the read lock, and changes take the write lock.
 * Rendering, text extraction and search go through runDetached(), which hands them to a pool
 * thread so that the caller can give up while poppler is still busy. Annotations and form fields
 * are handed out in wrappers that carry the same lock.
 */
#include "pdfviewer/plugin/PdfModel.h"

#include "pdfviewer/plugin/PdfAnnotation.h"
#include "pdfviewer/plugin/PdfFormField.h"
#include "pdfviewer/plugin/PdfFormResources.h"
#include "pdfviewer/plugin/PdfRenderer.h"
#include "pdfviewer/plugin/PdfText.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QtMath>

#include <poppler-form.h>
#include <poppler-qt5.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace Model {

namespace {

// In the order of the columns loadFonts() fills. The strings are only marked for translation here
// and translated there, when the language is known.
const char* const fontColumns[] = {
    QT_TRANSLATE_NOOP("Model::PdfDocument", "Name"), QT_TRANSLATE_NOOP("Model::PdfDocument", "Type"),
    QT_TRANSLATE_NOOP("Model::PdfDocument", "Embedded"), QT_TRANSLATE_NOOP("Model::PdfDocument", "Subset"),
    QT_TRANSLATE_NOOP("Model::PdfDocument", "File")};
const char* const yesText = QT_TRANSLATE_NOOP("Model::PdfDocument", "Yes");
const char* const noText = QT_TRANSLATE_NOOP("Model::PdfDocument", "No");

// A note's popup starts hidden and opens on the mouse.
Poppler::Annotation::Popup hiddenPopup()
{
    Poppler::Annotation::Popup popup;
    popup.setFlags(Poppler::Annotation::Hidden | Poppler::Annotation::ToggleHidingOnMouse);
    return popup;
}

Poppler::Annotation::Style colored(const QColor& color)
{
    Poppler::Annotation::Style style;
    style.setColor(color);
    return style;
}

// Set on a thread doing work its caller may give up on.
thread_local const std::atomic_bool* t_abandoned = nullptr;

// Poppler asks this as it renders or reads the text of a page.
bool shouldAbort(const QVariant&)
{
    // A pool thread looks at the flag of its current job. On any other thread the pointer is null
    // and the caller's own cancellation counts, as when runDetached() has to do the work itself.
    return t_abandoned ? t_abandoned->load() : Cancellation::requested();
}

// The same question in the form the renderer's callback takes.
bool shouldAbortRender(void*)
{
    return shouldAbort(QVariant());
}

// What work on a page needs, owned by the work while it runs.
struct Held
{
    std::shared_ptr<QReadWriteLock> lock;
    std::shared_ptr<Poppler::Document> document;
    std::shared_ptr<Poppler::Page> page;

    // The order matters: the page goes first, while its document still exists and the lock is
    // held, and the lock goes last, after the locker has let go of it.
    void release()
    {
        {
            // A page may be the last reference: it goes as in ~PdfPage.
            QReadLocker locker(lock.get());
            page.reset();
        }
        document.reset();
        lock.reset();
    }
};

// One piece of work, shared by its caller and the thread doing it.
template <typename Result> struct Job
{
    // Guards finished, result and the step from running to abandoned. The flag is atomic as well
    // because poppler's callback reads it without the mutex.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::atomic_bool abandoned{false};
    Result result;
};

// How often a waiting caller looks whether it was asked to stop.
constexpr std::chrono::milliseconds PollInterval(20);

// How long a thread of Workers waits for more work before it ends.
constexpr std::chrono::seconds IdleLife(10);

// The threads runDetached hands its work to, kept a while between pieces of
// work: a thread started for every page cost its start, and a cold core and
// heap, at every page. A thread still busy, say with work its caller gave up
// on, is never waited for: a piece of work goes to an idle thread or to a
// new one.
class Workers
{
public:
    // Never destroyed: its threads may outlive every static object.
    static Workers& instance()
    {
        static auto* workers = new Workers;
        return *workers;
    }

    // False when no thread could be had.
    bool run(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            // Each waiting piece already has an idle thread meant for it, so only a surplus
            // counts. With two idle and one waiting the work is queued; with one idle and one
            // waiting that thread is spoken for and a new one is started.
            if (m_idle > int(m_waiting.size())) {
                m_waiting.push_back(std::move(work));
                m_wake.notify_one();
                return true;
            }
        }
        try {
            // The thread is detached, so nobody joins it. It runs this piece first and then stays
            // for more.
            std::thread(&Workers::serve, this, std::move(work)).detach();
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

private:
    void serve(std::function<void()> work)
    {
        for (;;) {
            work();
            // Drops what the work captured before the thread goes idle; otherwise a renderer could
            // be kept alive for the whole wait.
            work = nullptr;
            std::unique_lock<std::mutex> locker(m_mutex);
            ++m_idle;
            // The condition is checked once more at the timeout, so work queued at the last moment
            // is still taken. The idle count and the queue change under one hold of the mutex, so
            // there are never more pieces waiting than idle threads.
            const bool more = m_wake.wait_for(locker, IdleLife, [this] { return !m_waiting.empty(); });
            --m_idle;
            if (!more)
                return;
            work = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_waiting;
    int m_idle = 0;
};

// Runs `work` on the page, under the document's read lock, on a thread of
// Workers and waits for it. A caller asked to stop, or whose page budget the
// work passes, returns an empty result at once; the work is told to stop too
// and ends by itself, whether or not poppler lets it (an image is decoded
// whole), then lets go of the page and document. New work waits while too
// many such abandoned pieces still run.
template <typename Result, typename Work> Result runDetached(Held held, Work work)
{
    // The empty result looks the same as a page without text or hits; a caller that needs to know
    // has to ask Cancellation or the budget.
    if (Cancellation::requested() || !DetachedWork::waitForRoom())
        return Result();
    PageBudget* const budget = PageBudget::current();
    // Counted from here, after any wait for room. Without a budget the deadline is never reached
    // and only a request to stop ends the wait.
    const auto deadline = budget
                              ? std::chrono::steady_clock::now() + std::chrono::milliseconds(budget->msecs())
                              : std::chrono::steady_clock::time_point::max();
    auto job = std::make_shared<Job<Result>>();
    // Shared, as a std::function is copyable; the body holds the only one.
    auto body = [job, held, work, count = std::make_shared<DetachedWork>()]() mutable {
        // Lets shouldAbort() on this thread see that the caller has left. The job outlives the
        // work, so the pointer stays valid while poppler may ask.
        t_abandoned = &job->abandoned;
        Result result;
        {
            QReadLocker locker(held.lock.get());
            result = work(*held.page);
        }
        // Called after the locker above is gone, since release() takes the read lock itself and a
        // writer waiting in between could block a second one.
        held.release();
        {
            // Either the caller has given up, and its count is taken back and the result dropped,
            // or the result is stored. Both sides decide under this mutex, so each +1 gets exactly
            // one -1.
            std::lock_guard<std::mutex> locker(job->mutex);
            if (job->abandoned)
                DetachedWork::countAbandoned(-1);
            else
                job->result = std::move(result);
            job->finished = true;
            job->done.notify_all();
        }
        job.reset();
        // The thread goes on to other work and must not keep a pointer into a finished job.
        t_abandoned = nullptr;
        // Last, so that the exit waits for everything above.
        count.reset();
    };
    // The body holds copies of held and work, so both are still usable below if the thread could
    // not be started.
    if (!Workers::instance().run(std::move(body))) {
        // No thread to be had: the work is done here, as cancellable as poppler allows.
        QReadLocker locker(held.lock.get());
        return work(*held.page);
    }
    std::unique_lock<std::mutex> locker(job->mutex);
    // The mutex is held except during wait_for(), so the work cannot finish between the test and
    // the decision to abandon it. A request to stop is noticed after about 20 ms at most.
    while (!job->finished) {
        const bool late = std::chrono::steady_clock::now() >= deadline;
        if (late || Cancellation::requested()) {
            job->abandoned = true;
            DetachedWork::countAbandoned(1);
            // Only running out of time marks the budget; a request to stop does not.
            if (late)
                budget->setExceeded();
            return Result();
        }
        job->done.wait_for(locker, PollInterval);
    }
    return std::move(job->result);
}

// The page's text in the order typed, read from the renderer's document.
QVector<PdfText::Glyph> logicalGlyphs(PdfRenderer& renderer, const Poppler::Page& page)
{
    return PdfText::logicalGlyphs(renderer.textDocument(), page.index(), page.pageSizeF().width(),
                                  [] { return shouldAbort(QVariant()); });
}

// Destinations are fractions of the page: -0.2 becomes 0.0 and 1.3 becomes 1.0.
qreal bounded(qreal value)
{
    return qBound<qreal>(0.0, value, 1.0);
}

// Adds one row per entry: the title in the first column and the page number in the second.
// Children hang below the title item. An entry without a destination gets a title only and none of
// the roles.
void appendOutline(const QVector<Poppler::OutlineItem>& items, QStandardItem* parent, int pageCount)
{
    for (const Poppler::OutlineItem& entry : items) {
        auto* item = new QStandardItem(entry.name());
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        const QSharedPointer<const Poppler::LinkDestination> destination = entry.destination();
        if (destination) {
            // Keeps the page inside the document: in one of 10 pages, 0 becomes 1 and 15 becomes
            // 10. qMax() keeps the range valid when the page count is 0.
            const int page = qBound(1, destination->pageNumber(), qMax(1, pageCount));
            item->setData(page, Model::OutlinePageRole);
            item->setData(destination->isChangeLeft() ? bounded(destination->left()) : 0.0,
                          Model::OutlineLeftRole);
            item->setData(destination->isChangeTop() ? bounded(destination->top()) : 0.0,
                          Model::OutlineTopRole);
            // Cloned after the roles are set, so that both columns carry the destination.
            auto* pageItem = item->clone();
            pageItem->setText(QString::number(page));
            pageItem->setTextAlignment(Qt::AlignRight);
            parent->appendRow({item, pageItem});
        } else {
            parent->appendRow(item);
        }
        if (entry.hasChildren())
            appendOutline(entry.children(), item, pageCount);
    }
}

} // namespace

PdfDocument::PdfDocument(Poppler::Document* document, const QString& filePath)
    : m_document(document), m_filePath(filePath), m_lock(std::make_shared<QReadWriteLock>()),
      m_renderer(std::make_shared<PdfRenderer>(filePath))
{
    // A locked document cannot tell its form yet; unlock() makes this check later with the
    // password.
    if (!m_document->isLocked())
        m_textFieldsWritable = textFieldsWritable(QByteArray());
}

// Takes no lock, because unlock() calls it with the write lock held and the lock is not recursive.
bool PdfDocument::textFieldsWritable(const QByteArray& password) const
{
    // Only a document with a form needs the second look at the file.
    return m_document->formType() == Poppler::Document::NoForm ||
           formHasDefaultResources(m_filePath, password);
}

PdfDocument::~PdfDocument() = default;

int PdfDocument::numberOfPages() const
{
    QReadLocker locker(m_lock.get());
    // Poppler cannot read the page tree of a locked document.
    return m_document->isLocked() ? 0 : m_document->numPages();
}

Page* PdfDocument::page(int index) const
{
    QReadLocker locker(m_lock.get());
    // A locked document and an index out of range both give null, as does a page poppler cannot
    // load.
    if (m_document->isLocked() || index < 0 || index >= m_document->numPages())
        return nullptr;
    Poppler::Page* page = m_document->page(index);
    // A new object at each call, which the document does not keep.
    return page ? new PdfPage(m_lock, m_document, m_renderer, page, m_textFieldsWritable) : nullptr;
}

bool PdfDocument::isLocked() const
{
    QReadLocker locker(m_lock.get());
    return m_document->isLocked();
}

// Returns true when the document is still locked, as poppler's unlock() does, so false means
// success.
bool PdfDocument::unlock(const QString& password)
{
    QWriteLocker locker(m_lock.get());
    // The same bytes are tried as owner and as user password.
    const QByteArray latin1 = password.toLatin1();
    if (m_document->unlock(latin1, latin1))
        return true;
    // The renderer and the form check open the file by its path themselves and need the password
    // too.
    m_renderer->setPassword(latin1);
    m_textFieldsWritable = textFieldsWritable(latin1);
    return false;
}

QStringList PdfDocument::saveFilter() const
{
    return {QStringLiteral("Portable document format (*.pdf)")};
}

bool PdfDocument::canSave() const
{
    return true;
}

bool PdfDocument::save(const QString& filePath, bool withChanges) const
{
    // Writing reads the changed annotations and fields: no edit meanwhile.
    QWriteLocker locker(m_lock.get());
    if (m_document->isLocked())
        return false;
    std::unique_ptr<Poppler::PDFConverter> converter(m_document->pdfConverter());
    converter->setOutputFileName(filePath);
    // Added to the converter's own options. Without this flag poppler writes the document without
    // the edits made since it was opened.
    if (withChanges)
        converter->setPDFOptions(converter->pdfOptions() | Poppler::PDFConverter::WithChanges);
    return converter->convert();
}

bool PdfDocument::hasOptionalCapability() const
{
    return true;
}

void PdfDocument::setPaperColor(const QColor& paperColor)
{
    // A write, since a page being rendered on another thread reads the colour.
    QWriteLocker locker(m_lock.get());
    m_document->setPaperColor(paperColor);
}

void PdfDocument::loadOutline(QStandardItemModel* outlineModel) const
{
    // Cleared before the lock test, so that a locked document leaves an empty model rather than
    // the last one's outline.
    outlineModel->clear();
    QReadLocker locker(m_lock.get());
    if (m_document->isLocked())
        return;
    appendOutline(m_document->outline(), outlineModel->invisibleRootItem(), m_document->numPages());
}

void PdfDocument::loadProperties(QStandardItemModel* propertiesModel) const
{
    propertiesModel->clear();
    QReadLocker locker(m_lock.get());
    if (m_document->isLocked())
        return;
    const QStringList keys = m_document->infoKeys();
    propertiesModel->setRowCount(keys.size());
    propertiesModel->setColumnCount(2);
    for (int i = 0; i < keys.size(); ++i) {
        QString value = m_document->info(keys.at(i));
        // The prefix marks a PDF date, which is fetched again through date() to be shown in
        // readable form.
        if (value.startsWith(QLatin1String("D:")))
            value = m_document->date(keys.at(i)).toString(Qt::TextDate);
        propertiesModel->setItem(i, 0, new QStandardItem(keys.at(i)));
        propertiesModel->setItem(i, 1, new QStandardItem(value));
    }
}

void PdfDocument::loadFonts(QStandardItemModel* fontsModel) const
{
    fontsModel->clear();
    QReadLocker locker(m_lock.get());
    if (m_document->isLocked())
        return;
    const QList<Poppler::FontInfo> fonts = m_document->fonts();
    auto translated = [](const char* text) {
        return QCoreApplication::translate("Model::PdfDocument", text);
    };
    fontsModel->setRowCount(fonts.size());
    // Must match the number of entries in fontColumns and the setItem() calls below.
    fontsModel->setColumnCount(5);
    QStringList labels;
    for (const char* label : fontColumns)
        labels << translated(label);
    fontsModel->setHorizontalHeaderLabels(labels);
    const QString yes = translated(yesText);
    const QString no = translated(noText);
    for (int i = 0; i < fonts.size(); ++i) {
        const Poppler::FontInfo& font = fonts.at(i);
        fontsModel->setItem(i, 0, new QStandardItem(font.name()));
        fontsModel->setItem(i, 1, new QStandardItem(font.typeName()));
        fontsModel->setItem(i, 2, new QStandardItem(font.isEmbedded() ? yes : no));
        fontsModel->setItem(i, 3, new QStandardItem(font.isSubset() ? yes : no));
        fontsModel->setItem(i, 4, new QStandardItem(font.file()));
    }
}

PdfPage::PdfPage(std::shared_ptr<QReadWriteLock> lock, std::shared_ptr<Poppler::Document> document,
                 std::shared_ptr<PdfRenderer> renderer, Poppler::Page* page, bool textFieldsWritable)
    : m_lock(std::move(lock)), m_document(std::move(document)), m_renderer(std::move(renderer)), m_page(page),
      m_textFieldsWritable(textFieldsWritable)
{}

PdfPage::~PdfPage()
{
    // Resetting the page here drops it under the lock; left to the member's own destructor, it
    // would go after the locker. If detached work still holds the page, it goes in Held::release()
    // instead.
    QReadLocker locker(m_lock.get());
    m_page.reset();
}

QSizeF PdfPage::size() const
{
    QReadLocker locker(m_lock.get());
    return m_page->pageSizeF();
}

// Works out resolution, turn and area on the calling thread, shrinks them if the image would pass
// the budget, then renders detached. The image is null when the work was given up.
QImage PdfPage::render(qreal horizontalResolution, qreal verticalResolution, Rotation rotation,
                       const QRect& boundingRect) const
{
    qreal xres = horizontalResolution, yres = verticalResolution;
    Poppler::Page::Rotation turn = Poppler::Page::Rotate0;
    // Quarter turns swap the two resolutions: 100 by 200 with RotateBy90 reaches poppler as 200 by
    // 100. A half turn keeps them.
    switch (rotation) {
    case RotateBy90:
        turn = Poppler::Page::Rotate90;
        std::swap(xres, yres);
        break;
    case RotateBy180:
        turn = Poppler::Page::Rotate180;
        break;
    case RotateBy270:
        turn = Poppler::Page::Rotate270;
        std::swap(xres, yres);
        break;
    default:
        break;
    }
    // Four times -1 asks poppler for the whole page, which is what a null rectangle means.
    int x = -1, y = -1, w = -1, h = -1;
    qreal pixels = 0.0;
    if (!boundingRect.isNull()) {
        x = boundingRect.x();
        y = boundingRect.y();
        w = boundingRect.width();
        h = boundingRect.height();
        pixels = qreal(w) * h;
    } else {
        const QSizeF points = size();
        // Page sizes are in points, 72 to the inch: 612 by 792 points at 144 dpi make 1224 by
        // 1584, or 1938816 pixels. The resolutions before the swap will do, as the product is the
        // same.
        pixels = points.width() * horizontalResolution / 72.0 * points.height() * verticalResolution / 72.0;
    }
    const qreal scale = renderBudgetScale(pixels);
    // Resolution and rectangle shrink together, so the smaller image still shows the same part of
    // the page. At scale 0.5 the rectangle 101, 51, 300 by 1 becomes 50, 25, 150 by 1: qMax()
    // keeps the height from dropping to 0.
    if (scale < 1.0) {
        xres *= scale;
        yres *= scale;
        if (w > 0 && h > 0) {
            x = qFloor(x * scale);
            y = qFloor(y * scale);
            w = qMax(1, qFloor(w * scale));
            h = qMax(1, qFloor(h * scale));
        }
    }
    // The document is captured as a plain pointer, which Held keeps valid while the work runs; the
    // renderer is shared because the caller may be gone by then.
    return runDetached<QImage>(Held{m_lock, m_document, m_page}, [=, renderer = m_renderer,
                                                                  document = m_document.get()](
                                                                     const Poppler::Page& page) {
        QImage image;
        // The renderer is tried first, and poppler draws the page itself if it declines. The
        // rotation values count quarter turns, so Rotate270 is 3 * 90 degrees.
        if (renderer->render(*document, page.index(), xres, yres, x, y, w, h, int(turn) * 90,
                             &shouldAbortRender, &image))
            return image;
        return page.renderToImage(xres, yres, x, y, w, h, turn, nullptr, nullptr, &shouldAbort, QVariant());
    });
}

// Turns poppler's links into records the caller gets to keep, and deletes the originals. Kinds
// other than page, URL and program links are left out.
QList<Link*> PdfPage::links() const
{
    QReadLocker locker(m_lock.get());
    QList<Link*> out;
    const QList<Poppler::Link*> links = m_page->links();
    for (Poppler::Link* link : links) {
        const QRectF area = link->linkArea().normalized();
        Link* record = nullptr;
        switch (link->linkType()) {
        case Poppler::Link::Goto: {
            auto* go = static_cast<Poppler::LinkGoto*>(link);
            const Poppler::LinkDestination destination = go->destination();
            record = new Link;
            record->page = destination.pageNumber();
            // A link into another file keeps the page and file name but gets no position.
            if (go->isExternal()) {
                record->urlOrFileName = go->fileName();
            } else {
                record->left = destination.isChangeLeft() ? bounded(destination.left()) : 0.0;
                record->top = destination.isChangeTop() ? bounded(destination.top()) : 0.0;
            }
            break;
        }
        case Poppler::Link::Browse:
            record = new Link;
            record->urlOrFileName = static_cast<Poppler::LinkBrowse*>(link)->url();
            break;
        case Poppler::Link::Execute:
            record = new Link;
            record->urlOrFileName = static_cast<Poppler::LinkExecute*>(link)->fileName();
            break;
        default:
            break;
        }
        if (record) {
            record->boundary.addRect(area);
            out.append(record);
        }
    }
    qDeleteAll(links);
    return out;
}

QString PdfPage::text(const QRectF& rect) const
{
    // Everything the work needs is captured by value, since it may run on after this call has
    // returned.
    return runDetached<QString>(Held{m_lock, m_document, m_page},
                                [rect, renderer = m_renderer](const Poppler::Page& page) {
                                    return PdfText::textIn(logicalGlyphs(*renderer, page), rect);
                                });
}

QList<QRectF> PdfPage::search(const QString& text, bool matchCase) const
{
    return runDetached<QList<QRectF>>(
        Held{m_lock, m_document, m_page},
        [text, matchCase, renderer = m_renderer](const Poppler::Page& page) {
            return PdfText::find(logicalGlyphs(*renderer, page), text, matchCase);
        });
}

// Every annotation poppler returns is either wrapped, and then owned by its wrapper, or deleted
// here.
QList<Annotation*> PdfPage::annotations() const
{
    QReadLocker locker(m_lock.get());
    QList<Annotation*> out;
    const QList<Poppler::Annotation*> annotations = m_page->annotations();
    for (Poppler::Annotation* annotation : annotations) {
        switch (annotation->subType()) {
        case Poppler::Annotation::AText:
        case Poppler::Annotation::AHighlight:
        case Poppler::Annotation::AFileAttachment:
            out.append(new PdfAnnotation(m_lock, annotation));
            break;
        default:
            delete annotation;
            break;
        }
    }
    // The wrappers let the caller change the page from now on, so the renderer is stopped as it is
    // before an annotation is added. A page without such annotations leaves it running.
    if (!out.isEmpty())
        m_renderer->stop();
    return out;
}

bool PdfPage::canAddAndRemoveAnnotations() const
{
    return true;
}

Annotation* PdfPage::addTextAnnotation(const QRectF& boundary, const QColor& color)
{
    // Set up completely before it joins the page, so the write lock covers only the adding. The
    // wrapper returned owns this same object.
    auto* annotation = new Poppler::TextAnnotation(Poppler::TextAnnotation::Linked);
    annotation->setBoundary(boundary);
    annotation->setStyle(colored(color));
    annotation->setPopup(hiddenPopup());
    m_renderer->stop();
    QWriteLocker locker(m_lock.get());
    m_page->addAnnotation(annotation);
    return new PdfAnnotation(m_lock, annotation);
}

Annotation* PdfPage::addHighlightAnnotation(const QRectF& boundary, const QColor& color)
{
    auto* annotation = new Poppler::HighlightAnnotation;
    Poppler::HighlightAnnotation::Quad quad;
    // The corners run round the rectangle in order, so that the one quad covers the whole boundary
    // without crossing itself.
    quad.points[0] = boundary.topLeft();
    quad.points[1] = boundary.topRight();
    quad.points[2] = boundary.bottomRight();
    quad.points[3] = boundary.bottomLeft();
    quad.capStart = false;
    quad.capEnd = false;
    quad.feather = 1.0;
    annotation->setHighlightQuads({quad});
    annotation->setBoundary(boundary);
    annotation->setStyle(colored(color));
    annotation->setPopup(hiddenPopup());
    m_renderer->stop();
    QWriteLocker locker(m_lock.get());
    m_page->addAnnotation(annotation);
    return new PdfAnnotation(m_lock, annotation);
}

void PdfPage::removeAnnotation(Annotation* annotation)
{
    // The cast gives null for an annotation of another class, and the inner pointer is null after
    // an earlier removal, so removing twice does nothing.
    auto* pdfAnnotation = qobject_cast<PdfAnnotation*>(annotation);
    if (!pdfAnnotation || !pdfAnnotation->m_annotation)
        return;
    QWriteLocker locker(m_lock.get());
    // Poppler deletes the annotation it removes.
    m_page->removeAnnotation(pdfAnnotation->m_annotation);
    // Still under the write lock, so no reader of the wrapper can get at the deleted annotation in
    // between.
    pdfAnnotation->removed();
}

// Hands out only visible, writable fields of the kinds PdfFormField::createWidget() has editors
// for; the rest are deleted here. Text fields are listed even when poppler cannot set their text,
// and their editors then refuse changes.
QList<FormField*> PdfPage::formFields() const
{
    QReadLocker locker(m_lock.get());
    QList<FormField*> out;
    const QList<Poppler::FormField*> fields = m_page->formFields();
    for (Poppler::FormField* field : fields) {
        bool editable = false;
        if (field->isVisible() && !field->isReadOnly()) {
            switch (field->type()) {
            case Poppler::FormField::FormText: {
                const auto type = static_cast<Poppler::FormFieldText*>(field)->textType();
                editable =
                    type == Poppler::FormFieldText::Normal || type == Poppler::FormFieldText::Multiline;
                break;
            }
            case Poppler::FormField::FormChoice:
                editable = true;
                break;
            case Poppler::FormField::FormButton: {
                const auto type = static_cast<Poppler::FormFieldButton*>(field)->buttonType();
                editable =
                    type == Poppler::FormFieldButton::CheckBox || type == Poppler::FormFieldButton::Radio;
                break;
            }
            default:
                break;
            }
        }
        if (editable)
            out.append(new PdfFormField(m_lock, field, m_textFieldsWritable));
        else
            delete field;
    }
    // As in annotations(): fields that can be edited stop the renderer, a page without them does
    // not.
    if (!out.isEmpty())
        m_renderer->stop();
    return out;
}

} // namespace Model
