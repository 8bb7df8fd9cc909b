#pragma once

// The interface between the PDF viewer and a rendering plug-in. The viewer
// never touches a PDF library itself: everything it knows of a document
// comes through these classes.
//
// Units: page sizes, search hits and text rectangles are in points (1/72
// inch) of the unrotated page; link areas, annotation and form-field
// boundaries and link targets are fractions of the page (0 to 1).

#include "platform/os/Export.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <QWidget>

#include <atomic>

class QStandardItemModel;

// Clockwise quarter turns.
enum Rotation
{
    RotateBy0 = 0,
    RotateBy90 = 1,
    RotateBy180 = 2,
    RotateBy270 = 3
};

namespace Model {

// Item data of an outline entry (Document::loadOutline): its 1-based target
// page and the left and top of the place on it (0 to 1, 0 when unchanged).
enum OutlineRole
{
    OutlinePageRole = Qt::UserRole + 1,
    OutlineLeftRole = Qt::UserRole + 2,
    OutlineTopRole = Qt::UserRole + 3
};

// The most pixels one render makes: 4096 x 4096, 64 MiB at 32 bits a pixel.
// A page or part that would need more is rendered at a lower resolution (and
// drawn scaled up), as a page of 5 x 5 metres at screen resolution would
// otherwise ask for gigabytes.
constexpr qint64 MaximumRenderPixels = qint64(1) << 24;

// The factor (at most 1) by which both resolutions of a render of `pixels`
// are lowered to stay within the budget; a lowered render fits it again.
VESK_EXPORT qreal renderBudgetScale(qreal pixels);

// Names the flag that asks the renders, searches and text extractions of the
// calling thread to give up, for as long as it lives. A plug-in checks it as
// it goes; once it is set it returns what it has (a null image, no text).
// A QThread asked to stop (QThread::requestInterruption) gives up the same way.
class VESK_EXPORT Cancellation
{
public:
    explicit Cancellation(const std::atomic_bool* flag);
    ~Cancellation();
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    // Whether the work of the calling thread was asked to stop.
    static bool requested();

private:
    const std::atomic_bool* m_previous;
};

// How long one piece of work of the calling thread on a page (a render, a
// reading of its text, a search) may take, for as long as it lives. A
// plug-in gives up work that passes it as it gives up cancelled work, and
// exceeded() then tells the caller the page is too heavy to wait for.
class VESK_EXPORT PageBudget
{
public:
    // A few seconds: a page that takes longer is no page to wait for.
    explicit PageBudget(int msecs = defaultMsecs());
    ~PageBudget();
    PageBudget(const PageBudget&) = delete;
    PageBudget& operator=(const PageBudget&) = delete;

    int msecs() const { return m_msecs; }
    // Whether work under this budget was given up for passing it.
    bool exceeded() const { return m_exceeded; }
    void setExceeded() { m_exceeded = true; }

    // The calling thread's budget, or null (a plug-in's question).
    static PageBudget* current();
    static int defaultMsecs();
    // Changes the budget of budgets made from now on (tests).
    static void setDefaultMsecs(int msecs);

private:
    PageBudget* m_previous;
    int m_msecs;
    std::atomic_bool m_exceeded{false};
};

// Counts, for its life, one piece of work a plug-in runs on a thread it does
// not wait for: a caller that gives up returns at once and leaves the work to
// end by itself. At exit the program waits briefly for such work and, if some
// is still under way, ends without running the destructors of static objects,
// which would free what that work still uses.
class VESK_EXPORT DetachedWork
{
public:
    DetachedWork();
    ~DetachedWork();
    DetachedWork(const DetachedWork&) = delete;
    DetachedWork& operator=(const DetachedWork&) = delete;

    // Waits up to `msecs` for all such work to end; true when none runs.
    static bool waitForAll(int msecs);
    // How many pieces whose caller gave up on them still run.
    static int abandoned();
    // Waits while MaximumAbandoned such pieces run; false when the calling
    // thread's work is cancelled meanwhile. The GUI thread does not wait.
    static bool waitForRoom();
    // The caller gave up on a piece still running, or such a piece ended.
    static void countAbandoned(int change);
    // The most abandoned pieces that may run at once: new work waits
    // for one of them to end.
    static constexpr int MaximumAbandoned = 3;
};

struct Link
{
    QPainterPath boundary;
    int page = -1;
    qreal left = 0.0;
    qreal top = 0.0;
    QString urlOrFileName;
};

class VESK_EXPORT Annotation : public QObject
{
    Q_OBJECT
public:
    Annotation() = default;
    ~Annotation() override;

    virtual QRectF boundary() const = 0;
    virtual QString contents() const = 0;
    virtual QWidget* createWidget() = 0;

signals:
    void wasModified();
};

class VESK_EXPORT FormField : public QObject
{
    Q_OBJECT
public:
    FormField() = default;
    ~FormField() override;

    virtual QRectF boundary() const = 0;
    virtual QString name() const = 0;
    virtual QWidget* createWidget() = 0;

signals:
    void wasModified();
};

class VESK_EXPORT Page
{
public:
    virtual ~Page();

    virtual QSizeF size() const = 0;
    virtual QImage render(qreal horizontalResolution, qreal verticalResolution, Rotation rotation,
                          const QRect& boundingRect = QRect()) const = 0;
    virtual QList<Link*> links() const;
    virtual QString text(const QRectF& rect) const;
    virtual QList<QRectF> search(const QString& text, bool matchCase) const;
    virtual QList<Annotation*> annotations() const;
    virtual bool canAddAndRemoveAnnotations() const;
    virtual Annotation* addTextAnnotation(const QRectF& boundary, const QColor& color);
    virtual Annotation* addHighlightAnnotation(const QRectF& boundary, const QColor& color);
    virtual void removeAnnotation(Annotation* annotation);
    virtual QList<FormField*> formFields() const;
};

class VESK_EXPORT Document
{
public:
    virtual ~Document();

    virtual int numberOfPages() const = 0;
    virtual Page* page(int index) const = 0;
    virtual bool isLocked() const;
    // True while the document is still locked after the attempt.
    virtual bool unlock(const QString& password);
    virtual QStringList saveFilter() const;
    virtual bool canSave() const;
    virtual bool save(const QString& filePath, bool withChanges) const;
    virtual bool hasOptionalCapability() const;
    virtual void setPaperColor(const QColor& paperColor);
    virtual void loadOutline(QStandardItemModel* outlineModel) const;
    virtual void loadProperties(QStandardItemModel* propertiesModel) const;
    virtual void loadFonts(QStandardItemModel* fontsModel) const;
};

} // namespace Model

class VESK_EXPORT SettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsWidget(QWidget* parent = nullptr);
    ~SettingsWidget() override;

    // Stores the values shown into the plug-in's own settings.
    virtual void accept() = 0;
    // Shows the plug-in's defaults without storing them.
    virtual void reset() = 0;
};

class Plugin
{
public:
    virtual ~Plugin() = default;

    // A new document owned by the caller, or null when the file cannot be opened.
    virtual Model::Document* loadDocument(const QString& filePath) const = 0;
    virtual SettingsWidget* createSettingsWidget(QWidget* parent = nullptr) const
    {
        Q_UNUSED(parent);
        return nullptr;
    }
};

#define FolvoViewPlugin_iid "local.folvoview.Plugin"
Q_DECLARE_INTERFACE(Plugin, FolvoViewPlugin_iid)
Q_DECLARE_METATYPE(Rotation)
