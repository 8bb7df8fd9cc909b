#include "pdfviewer/plugin/interface/Model.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QThread>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

namespace Model {

namespace {

thread_local const std::atomic_bool* t_cancellation = nullptr;
thread_local PageBudget* t_budget = nullptr;
std::atomic_int g_defaultBudget{4000};

// How long the exit waits for detached work.
constexpr int ExitGrace = 500;

struct DetachedCount
{
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int abandoned = 0;
};

// Never destroyed: detached threads may outlive every static object.
DetachedCount& detachedCount()
{
    static auto* count = new DetachedCount;
    return *count;
}

#ifdef __GLIBC__
// Registered after the libraries' statics were made, so it runs before they
// are destroyed. By now the program's own objects are gone and saved.
void endAtExit(int status, void*)
{
    if (DetachedWork::waitForAll(ExitGrace))
        return;
    std::fflush(nullptr);
    _exit(status);
}
#endif

} // namespace

qreal renderBudgetScale(qreal pixels)
{
    if (!(pixels > qreal(MaximumRenderPixels)))
        return 1.0;
    // A little under the exact root, so that the lowered render is within
    // the budget whatever the rounding.
    return std::sqrt(qreal(MaximumRenderPixels) / pixels) * 0.999;
}

Cancellation::Cancellation(const std::atomic_bool* flag) : m_previous(t_cancellation)
{
    t_cancellation = flag;
}

Cancellation::~Cancellation()
{
    t_cancellation = m_previous;
}

bool Cancellation::requested()
{
    if (t_cancellation && t_cancellation->load())
        return true;
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

PageBudget::PageBudget(int msecs) : m_previous(t_budget), m_msecs(msecs)
{
    t_budget = this;
}

PageBudget::~PageBudget()
{
    t_budget = m_previous;
}

PageBudget* PageBudget::current()
{
    return t_budget;
}

int PageBudget::defaultMsecs()
{
    return g_defaultBudget;
}

void PageBudget::setDefaultMsecs(int msecs)
{
    g_defaultBudget = msecs;
}

DetachedWork::DetachedWork()
{
    DetachedCount& count = detachedCount();
    std::lock_guard<std::mutex> locker(count.mutex);
    ++count.running;
#ifdef __GLIBC__
    static std::once_flag registered;
    std::call_once(registered, [] { on_exit(&endAtExit, nullptr); });
#endif
}

DetachedWork::~DetachedWork()
{
    DetachedCount& count = detachedCount();
    std::lock_guard<std::mutex> locker(count.mutex);
    --count.running;
    count.changed.notify_all();
}

bool DetachedWork::waitForAll(int msecs)
{
    DetachedCount& count = detachedCount();
    std::unique_lock<std::mutex> locker(count.mutex);
    return count.changed.wait_for(locker, std::chrono::milliseconds(msecs),
                                  [&] { return count.running == 0; });
}

int DetachedWork::abandoned()
{
    DetachedCount& count = detachedCount();
    std::lock_guard<std::mutex> locker(count.mutex);
    return count.abandoned;
}

bool DetachedWork::waitForRoom()
{
    // The GUI thread, which nothing cancels, never waits on others' work.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        return true;
    DetachedCount& count = detachedCount();
    std::unique_lock<std::mutex> locker(count.mutex);
    while (count.abandoned >= MaximumAbandoned) {
        if (Cancellation::requested())
            return false;
        count.changed.wait_for(locker, std::chrono::milliseconds(20));
    }
    return true;
}

void DetachedWork::countAbandoned(int change)
{
    DetachedCount& count = detachedCount();
    std::lock_guard<std::mutex> locker(count.mutex);
    count.abandoned += change;
    count.changed.notify_all();
}

Annotation::~Annotation() = default;
FormField::~FormField() = default;

Page::~Page() = default;
QList<Link*> Page::links() const
{
    return {};
}
QString Page::text(const QRectF&) const
{
    return {};
}
QList<QRectF> Page::search(const QString&, bool) const
{
    return {};
}
QList<Annotation*> Page::annotations() const
{
    return {};
}
bool Page::canAddAndRemoveAnnotations() const
{
    return false;
}
Annotation* Page::addTextAnnotation(const QRectF&, const QColor&)
{
    return nullptr;
}
Annotation* Page::addHighlightAnnotation(const QRectF&, const QColor&)
{
    return nullptr;
}
// A page that cannot add or remove annotations (canAddAndRemoveAnnotations
// answers false) is never asked to remove one.
void Page::removeAnnotation(Annotation*) {}
QList<FormField*> Page::formFields() const
{
    return {};
}

Document::~Document() = default;
bool Document::isLocked() const
{
    return false;
}
bool Document::unlock(const QString&)
{
    return false;
}
QStringList Document::saveFilter() const
{
    return {};
}
bool Document::canSave() const
{
    return false;
}
bool Document::save(const QString&, bool) const
{
    return false;
}
bool Document::hasOptionalCapability() const
{
    return false;
}
// Paper colour is an optional capability; a model without it renders on
// white and the viewer does not offer the choice.
void Document::setPaperColor(const QColor&) {}
void Document::loadOutline(QStandardItemModel* outlineModel) const
{
    outlineModel->clear();
}
void Document::loadProperties(QStandardItemModel* propertiesModel) const
{
    propertiesModel->clear();
}
void Document::loadFonts(QStandardItemModel* fontsModel) const
{
    fontsModel->clear();
}

} // namespace Model

SettingsWidget::SettingsWidget(QWidget* parent) : QWidget(parent) {}
SettingsWidget::~SettingsWidget() = default;
