#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

#include "Vesk/UI/Core/HelpWidget/HelpPaths.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/SelectionInfo/SelectionInfo.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/PageBridge.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/TextViewPage.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IStory.h"
#include "core/document/Model.h"
#include "core/document/StoryNames.h"
#include "core/library/Indexer.h"
#include "core/settings/ThemeValues.h"
#include "core/text/WordHtml.h"
#include "core/xml/PlainCharReader.h"
#include "core/xml/XmlHelper.h"
#include "platform/os/qtfree/StartupTrace.h"

#include "ui_LazyWebEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

static void initLazyWebEngineResources()
{
    Q_INIT_RESOURCE(LazyWebEngine);
    Q_INIT_RESOURCE(ThirdParty);
    Q_INIT_RESOURCE(TextPage);
}

namespace Vesk::UI::LazyWebEngine {

using Vesk::Document::IRange;
using Vesk::UI::Core::SelectedText;
using Vesk::UI::Core::SelectedTextArgs;
using Vesk::UI::Core::SelectionTypes;
using Vesk::UI::Core::Help::scriptString;

namespace {

const QString kEmptyParagraph = QStringLiteral("<div>---</div>");

// Loading a page's rows frees far more than it keeps (the rows' HTML, the
// engine's messages, frames of earlier sizes), yet the allocator holds on to
// what was freed: with five tabs of a book, some fifteen megabytes. Once
// the views have been quiet this long it is given back (a few milliseconds'
// work, so not while rows are coming in).
constexpr int kReleaseFreedAfterMs = 500;

void releaseFreedMemorySoon()
{
#if defined(__GLIBC__)
    static QPointer<QTimer> timer;
    if (!timer) {
        if (!QCoreApplication::instance())
            return;
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(kReleaseFreedAfterMs);
        QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
    }
    timer->start();
#endif
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The selection of a text view as the clipboard wants it.
QMimeData* lazyWebEngineSelectedTextProvider(SelectedTextArgs args)
{
    QMimeData* answer = SelectedText::getMimeDataForText(QString(QLatin1String("")));
    auto* view = qobject_cast<LazyWebEngineWidget*>(args.widget);
    if (!view)
        return answer;
    if (args.type == SelectionTypes::Range) {
        const std::shared_ptr<IRange> range = view->selectionRange();
        const std::shared_ptr<Vesk::IParser> parser = view->parser();
        if (range && parser && !range->getPlainText().isEmpty()) {
            const Vesk::ParserSettings kept = parser->getParserSettings();
            parser->setFlags(Vesk::ParserSettings::NoPageMarks | Vesk::ParserSettings::NoScripts);
            const auto story = range->getStory();
            if (story && story->getType() == Vesk::Document::StoryType::MainText)
                parser->setFlags(Vesk::ParserSettings::MainTextCopy);
            parser->resetFlags(Vesk::ParserSettings::PageLayout);
            QString html = parser->parseRanges({range}, nullptr, {});
            parser->setParserSettings(kept);
            QString footnotes;
            for (const auto& footnote : range->getFootnotes())
                if (const auto noteRange = footnote ? footnote->getRange() : nullptr)
                    footnotes += parser->parseRanges({noteRange}, nullptr, {});
            answer->setHtml(Vesk::getWordHtml(html + footnotes));
            const auto document = range->getDocument();
            const auto reader = Vesk::Library::Indexer::createPlainCharReader(
                document ? document->getFormatFactory() : nullptr);
            reader->reset(range->getXml().getStructuredContent());
            answer->setText(reader->readAll());
        } else if (QWebEngineView* web = view->webView()) {
            answer->setText(web->selectedText());
        }
    } else if (args.type == SelectionTypes::Item) {
        QItemSelectionModel* selection = view->itemSelectionModel();
        if (!selection)
            return answer;
        static const QString css = [] {
            QFile file(QStringLiteral(":/Resources/css/WebengineStyle.css"));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }();
        QString text;
        QString body;
        for (const QModelIndex& index : selection->selectedIndexes()) {
            text += index.data(Qt::DisplayRole).toString();
            body += view->getParaHtml(index.row()).toString();
        }
        answer->setText(text);
        answer->setHtml(
            QStringLiteral("<html><head><style>%1</style></head><body style=\"direction:rtl\" >%2</body>"
                           "</html>")
                .arg(css, body));
    }
    return answer;
}

} // namespace

LazyWebEngineWidget::LazyWebEngineWidget(QWidget* parent) : ILazyTextView(parent)
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        SelectedText::registerWidget(QStringLiteral("Vesk::UI::LazyWebEngine::LazyWebEngineWidget"),
                                     lazyWebEngineSelectedTextProvider);
    });
    initLazyWebEngineResources();
    m_form = new Ui::LazyWebEngine;
    m_form->setupUi(this);
    // The page draws its own scroll bar; this one only carries the list's
    // range and position for those who follow it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->hide();
    setFrameShape(QFrame::NoFrame);
    connectItemSelectionModel();
}

LazyWebEngineWidget::~LazyWebEngineWidget()
{
    if (m_webView && m_webView->page()) {
        if (QWebChannel* channel = m_webView->page()->webChannel())
            if (m_bridge && channel->registeredObjects().contains(QStringLiteral("myQt")))
                channel->deregisterObject(m_bridge);
    }
    m_selectionRange.reset();
    delete m_form;
    // A closed book's page and rows are gone.
    releaseFreedMemorySoon();
}

QWebEngineView* LazyWebEngineWidget::webView() const
{
    return m_webView;
}

int LazyWebEngineWidget::getIndexCursor() const
{
    return m_indexCursor;
}

void LazyWebEngineWidget::setIndexCursor(int cursor)
{
    m_indexCursor = cursor;
}

// ---------------------------------------------------------------------------
// The page and its scripts

void LazyWebEngineWidget::createWebEngine()
{
    if (setRowCount() == 0)
        return;
    if (m_webView || !isVisible())
        return;
    Vesk::Os::startupMarkOnce("text-view-create");
    const TextViewPage::EngineTurnsHeld held;
    m_webView = new QWebEngineView(this);
    // The widget raises its own menu.
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    // A page started ahead of its view (TextViewPage::prepare) is taken
    // with its bridge.
    TextViewPage* page = m_bridge ? nullptr : TextViewPage::takePrepared();
    PageBridge* prepared = page ? page->bridge() : nullptr;
    if (page)
        page->setParent(m_webView);
    else
        page = new TextViewPage(m_webView);
    m_webView->setPage(page);
    m_form->verticalLayout->addWidget(m_webView);
    if (prepared) {
        m_bridge = prepared;
        prepared->adopt(this);
    } else {
        if (!m_bridge)
            m_bridge = new PageBridge(this);
        page->open(m_bridge);
    }
    // The page is handed what it needs once it has loaded, rather than once
    // its channel is up and it has asked: a few trips to the page less
    // before its first rows.
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_pageLoaded = false; });
    connect(page, &QWebEnginePage::loadFinished, this, &LazyWebEngineWidget::onPageLoaded);
    // A page held for this view may have loaded (and come up) before it:
    // it was handed nothing and holds no rows, as a page that loaded just
    // now without being handed anything.
    if (prepared && page->loaded()) {
        m_pageLoaded = true;
        m_pageReady = prepared->readyBeforeAdopted();
        sendFirstScripts();
    }
    m_webView->installEventFilter(this);
    for (QObject* child : m_webView->children())
        if (child->isWidgetType())
            child->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_webView)
            return;
        m_form->verticalLayout->removeWidget(m_webView);
        delete m_webView;
    });
}

// The first script of an operation sent alone would hold the others for
// its answer: a round trip to the page before, say, a reset's rows.
class LazyWebEngineWidget::ScriptBatch
{
public:
    explicit ScriptBatch(LazyWebEngineWidget* view) : m_view(view) { ++m_view->m_heldBatches; }
    ~ScriptBatch()
    {
        if (--m_view->m_heldBatches == 0)
            m_view->runJavaScript(QString());
    }
    ScriptBatch(const ScriptBatch&) = delete;
    ScriptBatch& operator=(const ScriptBatch&) = delete;

private:
    LazyWebEngineWidget* m_view;
};

bool LazyWebEngineWidget::runJavaScript(QString script, int jumpRow, bool onRows)
{
    const auto append = [&] {
        if (script.isEmpty())
            return;
        const PendingScript pending{script, jumpRow, onRows && jumpRow < 0};
        if (m_pendingScripts.isEmpty() || !(m_pendingScripts.constLast() == pending))
            m_pendingScripts.append(pending);
    };
    append();
    if (m_heldBatches == 0 && !m_pageReady && !m_pageLoaded && m_webView && m_webView->page() &&
        !m_pendingScripts.isEmpty() && !m_handAheadPosted) {
        // Once the calls of the moment are in.
        m_handAheadPosted = true;
        QTimer::singleShot(0, this, &LazyWebEngineWidget::handAhead);
    }
    if (m_heldBatches > 0 || !(m_pageReady || m_pageLoaded) || !m_webView || !m_webView->page())
        return true;
    if (m_pendingScripts.isEmpty())
        return false;
    // One question at a time: an answer given before the last script ran
    // must not let the next one through.
    if (m_idleQuestionAsked)
        return true;
    m_idleQuestionAsked = true;
    // The page runs the waiting scripts in order for as long as it stays
    // idle, and answers how many ran: one trip for them all rather than two
    // a script. The rows a jump brings along are made now rather than when
    // it was asked for, so that none is older than the model; making them
    // may grow a model that fetches, which queues scripts meanwhile.
    const QString batch = QStringLiteral("(function(){%1})()").arg(batchBody(m_pendingScripts));
    QPointer<LazyWebEngineWidget> self(this);
    m_webView->page()->runJavaScript(batch, [self](const QVariant& answer) {
        if (!self)
            return;
        bool counted = false;
        // A count, or a count with the value of the question it ran last.
        const bool asked = answer.type() == QVariant::List;
        const int ran = asked ? answer.toList().value(0).toInt(&counted) : answer.toInt(&counted);
        if (!counted) {
            // No count: a script that does not even parse spoiled the batch,
            // or the page is being destroyed and drops its answers. Decided
            // after the page's own teardown: the first script runs alone, as
            // before, and the rest go on without it.
            QTimer::singleShot(0, self, [self] {
                self->m_idleQuestionAsked = false;
                if (!self->m_webView || !self->m_webView->page() || self->m_pendingScripts.isEmpty())
                    return;
                const PendingScript first = self->m_pendingScripts.takeFirst();
                if (first.answer)
                    self->m_webView->page()->runJavaScript(first.script, first.answer);
                else
                    self->runDirect(first.script);
                self->runJavaScript(QString());
            });
            return;
        }
        std::function<void(const QVariant&)> reply;
        if (asked && ran > 0 && ran <= self->m_pendingScripts.size())
            reply = self->m_pendingScripts.at(ran - 1).answer;
        if (self->forgetScriptsRan(ran) > 0)
            self->runJavaScript(QString());
        if (reply)
            reply(answer.toList().value(1));
    });
    return true;
}

void LazyWebEngineWidget::ask(const QString& script, std::function<void(const QVariant&)> answer)
{
    if (m_pageReady && m_pageLoaded) {
        m_webView->page()->runJavaScript(script, answer);
        return;
    }
    PendingScript question{script, -1, true};
    question.answer = std::move(answer);
    m_pendingScripts.append(question);
    runJavaScript(QString());
}

QString LazyWebEngineWidget::batchBody(const QVector<PendingScript>& pendingScripts, bool first)
{
    QString body = QStringLiteral("var ran=0;");
    for (const PendingScript& pending : pendingScripts) {
        if (pending.answer) {
            if (first)
                break;
            body +=
                QStringLiteral("if(typeof virtualHtml==='undefined'||!virtualHtml.isLoadedItems())return ran;"
                               "try{return [ran+1,(%1)];}catch(e){console.error(e);return [ran+1,null];}")
                    .arg(pending.script);
            break;
        }
        // Before the page's first frame, its count, style, zoom and place do
        // not wait for the first rows: the frame shows the list where and as
        // it was asked, rather than at its top first and moved a frame later.
        body += first && !pending.onRows
                    ? QStringLiteral("if(typeof virtualHtml==='undefined')return ran;")
                    : QStringLiteral("if(typeof virtualHtml==='undefined'||!virtualHtml.isLoadedItems())return ran;");
        body += QStringLiteral("try{%1%2\n}catch(e){console.error(e);}++ran;")
                    .arg(pending.jumpRow >= 0 ? rowsAroundScript(pending.jumpRow) : QString(),
                         pending.script == QLatin1String(kResetView) ? resetViewScript() : pending.script);
    }
    return body + QStringLiteral("return ran;");
}

// Before its document is there, the page is handed what it would first ask
// for (its count and style) and the waiting scripts, as a script of its own
// that it runs once its list is built: its first rows are drawn without a
// trip to the view. Whether it ran them is asked once it has loaded.
void LazyWebEngineWidget::handAhead()
{
    m_handAheadPosted = false;
    if (m_pageReady || m_pageLoaded || !m_webView || !m_webView->page() || m_pendingScripts.isEmpty())
        return;
    QString first = QStringLiteral("virtualHtml.setParaCount(%1);").arg(m_model ? m_model->rowCount() : 0);
    for (const QString& fragment : qAsConst(m_styleList))
        first += QStringLiteral("addHtmlToHeader(%1);").arg(scriptString(fragment));
    const QVector<PendingScript> pendingScripts = m_pendingScripts;
    m_madeTitle = QString();
    const QString body = batchBody(pendingScripts, true);
    // The title its first row gives, which the page being replaced took.
    if (!m_madeTitle.isNull())
        first += QStringLiteral("document.title=%1;").arg(scriptString(m_madeTitle));
    // Run only in a document of this page: a script run elsewhere would
    // answer for scripts it did not run.
    QString source = QStringLiteral("window.veskHanded=function(){try{%1}catch(e){console.error(e);}%2};")
                         .arg(first, body);
    if (const auto* page = qobject_cast<TextViewPage*>(m_webView->page()))
        source = QStringLiteral("if(location.hash===%1){%2}")
                     .arg(scriptString(QLatin1Char('#') + page->documentMark()), source);
    QWebEngineScript script;
    script.setName(QLatin1String(kHandedScript));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    QWebEngineScriptCollection& scripts = m_webView->page()->scripts();
    for (const QWebEngineScript& old : scripts.findScripts(QLatin1String(kHandedScript)))
        scripts.remove(old);
    scripts.insert(script);
    m_handedScripts = int(pendingScripts.size());
}

void LazyWebEngineWidget::runDirect(const QString& script) const
{
    if (m_webView && m_webView->page())
        m_webView->page()->runJavaScript(script);
}

int LazyWebEngineWidget::setRowCount()
{
    const int count = m_model ? m_model->rowCount() : 0;
    runJavaScript(QStringLiteral("virtualHtml.setParaCount(%1)").arg(count), -1, false);
    return count;
}

QString LazyWebEngineWidget::textExistScript() const
{
    return m_parser ? QStringLiteral("virtualHtml.m_VeskTextIsExist=true;")
                    : QStringLiteral("virtualHtml.m_VeskTextIsExist=false;");
}

void LazyWebEngineWidget::connectModel(QAbstractItemModel* model)
{
    // A model given up keeps no line to the view.
    if (m_connectedModel && m_connectedModel != model)
        disconnect(m_connectedModel, nullptr, this, nullptr);
    m_connectedModel = model;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &LazyWebEngineWidget::resetView,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LazyWebEngineWidget::resetView,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::dataChanged, this, &LazyWebEngineWidget::onDataChanged,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LazyWebEngineWidget::onRowsInserted,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsMoved, this, &LazyWebEngineWidget::onRowsMoved,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LazyWebEngineWidget::onRowsRemoved,
            Qt::UniqueConnection);
}

// ---------------------------------------------------------------------------
// The text view's operations

void LazyWebEngineWidget::setModel(QAbstractItemModel* model)
{
    ILazyTextView::setModel(model);
    const ScriptBatch batch(this);
    createWebEngine();
    setRowCount();
    runJavaScript(textExistScript(), -1, false);
    runJavaScript(QString(kResetView));
    setZoomFactor(m_zoomFactor);
    connectModel(model);
}

QString LazyWebEngineWidget::rowsAroundScript(int row)
{
    int first = 0;
    QString list;
    if (!rowsAround(row, &first, &list))
        return QString();
    return QStringLiteral("virtualHtml.takeRows(%1,%2,[%3]);").arg(row).arg(first).arg(list);
}

bool LazyWebEngineWidget::rowsAround(int row, int* first, QString* list)
{
    // About a screen either way: what the page shows of a jump, whichever
    // way the row settles. Rows it lacks still, it asks for as it does when
    // scrolled.
    constexpr int kMostRows = 16;
    constexpr int kEnoughChars = 12 * 1024;
    const int count = m_model ? m_model->rowCount() : 0;
    if (row < 0 || row >= count)
        return false;
    const auto run = [this](int from, int step) {
        QStringList rows;
        int chars = 0;
        for (int r = from;
             r >= 0 && r < m_model->rowCount() && int(rows.size()) < kMostRows && chars < kEnoughChars;
             r += step) {
            rows << getParaHtml(r).toString();
            chars += rows.constLast().size();
        }
        return rows;
    };
    QStringList rows = run(row - 1, -1);
    std::reverse(rows.begin(), rows.end());
    *first = row - int(rows.size());
    rows += run(row, 1);
    list->clear();
    for (const QString& html : qAsConst(rows)) {
        if (!list->isEmpty())
            *list += QLatin1Char(',');
        *list += scriptString(html);
    }
    return true;
}

// The reset, with the first rows of the model: the page's new block finds
// them at hand rather than asking for them once it is built, a trip less
// before the first paint. Made when the reset runs, as a jump's rows are.
QString LazyWebEngineWidget::resetViewScript()
{
    int first = 0;
    QString list;
    if (!rowsAround(0, &first, &list))
        return QString(kResetView);
    return QStringLiteral("virtualHtml.resetView(%1,[%2])").arg(first).arg(list);
}

void LazyWebEngineWidget::scrollTo(const QModelIndex& index, int offset, QAbstractItemView::ScrollHint hint)
{
    runJavaScript(
        QStringLiteral("virtualHtml.scrollTo(%1,%2,%3)").arg(index.row()).arg(offset).arg(int(hint)),
        index.row());
}

void LazyWebEngineWidget::scrollToRange(std::shared_ptr<const IRange> range,
                                        QAbstractItemView::ScrollHint hint)
{
    setRowCount();
    const auto* model = qobject_cast<const Vesk::Document::Model*>(m_model);
    if (!range || !range->isValid() || !model)
        return;
    const auto start = range->getStartItem();
    const QModelIndex row = model->getDocItemIndex(start, range->getStartOffset());
    const auto story = start->getStory();
    const QString storyName = story ? Vesk::Document::storyNames().name(story->getType()) : QString();
    runJavaScript(QStringLiteral("virtualHtml.scrollToRange(%1,%2,%3,%4,%5)")
                      .arg(row.row())
                      .arg(scriptString(storyName))
                      .arg(start->getSerialNo())
                      .arg(range->getStartOffset(Vesk::Document::RangeUnit::Countable))
                      .arg(int(hint)),
                  row.row());
}

void LazyWebEngineWidget::indexAt(const QPoint& point,
                                  std::function<void(const QModelIndex&, int)> callback) const
{
    if (!callback)
        return;
    if (!m_webView || !m_webView->page()) {
        callback(QModelIndex(), -1);
        return;
    }
    QPointer<LazyWebEngineWidget> self(const_cast<LazyWebEngineWidget*>(this));
    self->ask(QStringLiteral("virtualHtml.indexAt(%1,%2)").arg(point.x()).arg(point.y()),
              [self, callback](const QVariant& result) {
                  const QString text = result.toString();
                  if (!self || !result.isValid() || text.isEmpty() || !self->m_model) {
                      callback(QModelIndex(), -1);
                      return;
                  }
                  const QStringList parts = text.split(QLatin1Char(','));
                  callback(self->m_model->index(parts.value(0).toInt(), 0), parts.value(1).toInt());
              });
}

void LazyWebEngineWidget::rangeAt(const QPoint& point,
                                  std::function<void(std::shared_ptr<const IRange>)> callback) const
{
    if (!callback)
        return;
    if (!m_webView || !m_webView->page()) {
        callback(nullptr);
        return;
    }
    QPointer<LazyWebEngineWidget> self(const_cast<LazyWebEngineWidget*>(this));
    self->ask(
        QStringLiteral("virtualHtml.rangeAt(%1,%2)").arg(point.x()).arg(point.y()),
        [self, callback](const QVariant& result) {
            if (!self || !result.isValid() || result.isNull()) {
                callback(nullptr);
                return;
            }
            const QVariantMap o = QJsonDocument::fromJson(result.toString().toUtf8()).object().toVariantMap();
            callback(self->creatRangeFromInfo(
                o.value(QStringLiteral("StartParaId")), o.value(QStringLiteral("startStory")),
                o.value(QStringLiteral("startItemNo")), o.value(QStringLiteral("offsetChildS")),
                o.value(QStringLiteral("EndParaId")), o.value(QStringLiteral("endStory")),
                o.value(QStringLiteral("endItemNo")), o.value(QStringLiteral("offsetChildE")),
                o.value(QStringLiteral("startPage")), o.value(QStringLiteral("endPage"))));
        });
}

Vesk::UI::Core::SelectionModel* LazyWebEngineWidget::selectionModel() const
{
    auto* record = new Vesk::UI::Core::SelectionModel;
    if (m_model && m_selectionStartRow >= 0)
        record->startIndex = m_model->index(m_selectionStartRow, 0);
    record->startOffset = m_selectionStartOffset;
    if (m_model && m_selectionEndRow >= 0)
        record->endIndex = m_model->index(m_selectionEndRow, 0);
    record->endOffset = m_selectionEndOffset;
    return record;
}

std::shared_ptr<IRange> LazyWebEngineWidget::selectionRange() const
{
    return m_selectionRange;
}

void LazyWebEngineWidget::setSelectionRange(std::shared_ptr<const IRange> range)
{
    m_selectionRange = range ? range->clone() : nullptr;
    if (m_selectionRange)
        m_selectionRange->normalize();
    if (!m_selectionRange || !qobject_cast<Vesk::Document::Model*>(m_model))
        return;
    const QString info = Vesk::UI::Core::SelectionInfo::fromRange(*range, m_model);
    const auto start = range->getStartItem();
    const auto story = start ? start->getStory() : nullptr;
    const QString storyName = story ? Vesk::Document::storyNames().name(story->getType()) : QString();
    runJavaScript(
        QStringLiteral("virtualHtml.m_SelectionRangeInf=%1;"
                       "document.getElementById(\"selectionRole\").textContent=%2;"
                       "virtualHtml.resetSelectStart();virtualHtml.checkSelectionByRange();")
            .arg(info.isEmpty() ? QStringLiteral("undefined") : info,
                 scriptString(QStringLiteral("[story='%1']{-webkit-user-select:all;}").arg(storyName))));
}

void LazyWebEngineWidget::setItemSelectionModel(QItemSelectionModel* model)
{
    if (model == m_itemSelectionModel)
        return;
    if (m_itemSelectionModel)
        disconnect(m_itemSelectionModel, nullptr, this, nullptr);
    ILazyTextView::setItemSelectionModel(model);
    connectItemSelectionModel();
}

void LazyWebEngineWidget::connectItemSelectionModel()
{
    if (!m_itemSelectionModel)
        return;
    connect(m_itemSelectionModel, &QItemSelectionModel::currentChanged, this,
            &LazyWebEngineWidget::onCurrentChanged, Qt::UniqueConnection);
    connect(m_itemSelectionModel, &QItemSelectionModel::selectionChanged, this,
            &LazyWebEngineWidget::onSelectionChanged, Qt::UniqueConnection);
}

bool LazyWebEngineWidget::caretBrowsingMode() const
{
    return m_caretBrowsing;
}

void LazyWebEngineWidget::setCaretBrowsingMode(bool enable)
{
    runJavaScript(QStringLiteral("virtualHtml.CaretBrowsingMode(%1)").arg(boolText(enable)));
    m_caretBrowsing = enable;
}

void LazyWebEngineWidget::updateView()
{
    const ScriptBatch batch(this);
    createWebEngine();
    if (!m_webView || !m_webView->page())
        return;
    setRowCount();
    runJavaScript(QStringLiteral("updateView(false)"));
    setZoomFactor(m_zoomFactor);
}

void LazyWebEngineWidget::resetView()
{
    const ScriptBatch batch(this);
    createWebEngine();
    setRowCount();
    runJavaScript(textExistScript(), -1, false);
    runJavaScript(QString(kResetView));
    setZoomFactor(m_zoomFactor);
}

void LazyWebEngineWidget::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QVector<int>&)
{
    createWebEngine();
    if (!m_webView || !m_webView->page())
        return;
    // Before the page's script has run it asks for its rows itself.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        runDirect(QStringLiteral("window.virtualHtml&&virtualHtml.getItem(%1)").arg(row));
}

void LazyWebEngineWidget::onRowsInserted(const QModelIndex&, int, int)
{
    updateView();
}

void LazyWebEngineWidget::onRowsMoved(const QModelIndex&, int, int, const QModelIndex&, int)
{
    updateView();
}

void LazyWebEngineWidget::onRowsRemoved(const QModelIndex&, int, int)
{
    updateView();
}

void LazyWebEngineWidget::setZoomFactor(double factor)
{
    // A factor that is no size (zero, negative, a division by zero) would
    // leave the page without text.
    if (!std::isfinite(factor) || factor <= 0) {
        qWarning("LazyWebEngineWidget: zoom factor %g refused", factor);
        return;
    }
    m_zoomFactor = factor;
    sendZoom();
    emit zoomChanged(m_zoomFactor);
}

void LazyWebEngineWidget::zoomIn(double factor)
{
    setZoomFactor(m_zoomFactor * factor);
}

void LazyWebEngineWidget::zoomOut(double factor)
{
    setZoomFactor(m_zoomFactor / factor);
}

void LazyWebEngineWidget::setVirtualLoading(bool enable)
{
    runJavaScript(QStringLiteral("virtualHtml.m_VirtualLoading=%1;").arg(boolText(enable)));
}

void LazyWebEngineWidget::setEnablePassiveScroll(bool enable)
{
    m_passiveScroll = enable;
    runJavaScript(QStringLiteral("virtualHtml.m_bPassiveScrolling=%1;").arg(boolText(enable)));
}

double LazyWebEngineWidget::zoomFactor()
{
    return m_zoomFactor;
}

void LazyWebEngineWidget::setWidgetCSS(QStringList styleList)
{
    m_styleList = styleList;
    for (const QString& fragment : styleList)
        runJavaScript(QStringLiteral("addHtmlToHeader(%1)").arg(scriptString(fragment)), -1, false);
}

QAbstractItemView::SelectionMode LazyWebEngineWidget::itemSelectionMode() const
{
    return ILazyTextView::itemSelectionMode();
}

void LazyWebEngineWidget::setItemSelectionMode(QAbstractItemView::SelectionMode mode)
{
    ILazyTextView::setItemSelectionMode(mode);
}

// ---------------------------------------------------------------------------
// The page's calls

QVariant LazyWebEngineWidget::getParaHtml(QVariant index)
{
    const int row = index.toInt();
    const int count = m_model ? m_model->rowCount() : 0;
    if (!m_model || count == 0 || row > count - 1)
        return kEmptyParagraph;
    bool parsed = false;
    QString html = paragraphText(row, &parsed);
    m_parsedContent = parsed;
    if (html.isNull())
        html = kEmptyParagraph;
    if (row == 0) {
        // The row's text as the page shows it: an escaped "<" is a "<", not
        // the name of its reference.
        static const QRegularExpression unwanted(QStringLiteral("[\"'\\\\/&*^]"));
        const QString title = Vesk::Xml::XmlHelper::toPlainText(html).remove(unwanted).simplified().left(60);
        // The page keeps its title: a jump to the top sends it again only
        // when it changed, rather than one more script before the jump.
        // Before the page is ready it may land in the document being
        // replaced, so it is not taken as sent then.
        m_madeTitle = title;
        if (!m_pageReady || title != m_pageTitle) {
            if (m_pageReady)
                m_pageTitle = title;
            runDirect(QStringLiteral("document.title=%1").arg(scriptString(title)));
        }
    }
    // Models that fetch incrementally grow as the reader reaches the end.
    if (row + 1 == count && m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    return html;
}

QStringList LazyWebEngineWidget::getParaHtmlRun(int row, int count)
{
    // Enough for a screen of short paragraphs; a run of long pages stops
    // earlier, as the page asks again for what it still lacks.
    constexpr int kMostRows = 64;
    constexpr int kEnoughChars = 64 * 1024;
    Vesk::Os::startupMarkOnce("rows-asked");
    QStringList run;
    const int step = count < 0 ? -1 : 1;
    const int rows = std::min(std::abs(count), kMostRows);
    int chars = 0;
    for (int i = 0; i < rows && chars < kEnoughChars; ++i, row += step) {
        // The first row is answered even outside the list (as an empty
        // one), so that a row asked for under a model since changed does
        // not wait for ever.
        if (i > 0 && (!m_model || row < 0 || row >= m_model->rowCount()))
            break;
        run << getParaHtml(row).toString();
        chars += run.constLast().size();
    }
    Vesk::Os::startupMarkOnce("rows-made");
    return run;
}

int LazyWebEngineWidget::getParaCount()
{
    Vesk::Os::startupMarkOnce("page-channel");
    return m_model ? m_model->rowCount(m_model->index(0, 0).parent()) : 0;
}

void LazyWebEngineWidget::setVerticalScrollBarRange(int minVal, int maxVal)
{
    verticalScrollBar()->setRange(minVal, maxVal);
}

void LazyWebEngineWidget::setVerticalScrollValue(int pos)
{
    verticalScrollBar()->setValue(pos);
}

void LazyWebEngineWidget::setSelectionIndex(QVariant startIndex, QVariant startOffset, QVariant endIndex,
                                            QVariant endOffset)
{
    m_selectionStartRow = startIndex.toInt();
    m_selectionStartOffset = startOffset.toInt();
    m_selectionEndRow = endIndex.toInt();
    m_selectionEndOffset = endOffset.toInt();
}

void LazyWebEngineWidget::setSelectionRange(QVariant param)
{
    const QJsonObject report = QJsonDocument::fromVariant(param).object();
    const auto value = [&report](const char* key) { return report.value(QLatin1String(key)).toVariant(); };
    if (value("startStory").toString().toLower() != value("endStory").toString().toLower()) {
        m_selectionRange.reset();
        emit selectionRangeChanged(nullptr, true);
        return;
    }
    m_selectionRange =
        creatRangeFromInfo(value("startIndex"), value("startStory"), value("startItemNo"),
                           value("startOffset"), value("endIndex"), value("endStory"), value("endItemNo"),
                           value("endOffset"), value("startPage"), value("endPage"));
    if (m_selectionRange && !m_selectionRange->isEmpty()) {
        m_selectionRange->normalize();
        emit selectionRangeChanged(m_selectionRange, value("caretIsInfirst").toBool());
    } else {
        emit selectionRangeChanged(nullptr, true);
    }
}

std::shared_ptr<IRange> LazyWebEngineWidget::creatRangeFromInfo(QVariant startIndex, QVariant startStory,
                                                                QVariant startItemNo, QVariant startOffset,
                                                                QVariant endIndex, QVariant endStory,
                                                                QVariant endItemNo, QVariant endOffset,
                                                                QVariant startPage, QVariant endPage)
{
    return Vesk::UI::Core::SelectionInfo::toRange(m_model, startIndex, startStory, startItemNo, startOffset,
                                                  endIndex, endStory, endItemNo, endOffset, startPage,
                                                  endPage);
}

void LazyWebEngineWidget::selectionChanged(int startIndex, int endIndex, int selectionType)
{
    m_itemGesture.select(m_itemSelectionModel, startIndex, endIndex, selectionType);
}

QString LazyWebEngineWidget::getSelectedItems(int startIndex, int endIndex)
{
    return Vesk::UI::Core::ItemSelectionGesture::selectedRows(m_itemSelectionModel, startIndex, endIndex);
}

void LazyWebEngineWidget::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    runJavaScript(QStringLiteral("virtualHtml.onSelectionChanged()"));
}

void LazyWebEngineWidget::onCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    runJavaScript(QStringLiteral("virtualHtml.onCurrentChanged(%1)").arg(current.row()));
}

QString LazyWebEngineWidget::getColor(QString colorId)
{
    return Vesk::getColor(colorId);
}

void LazyWebEngineWidget::reloadStyle()
{
    setWidgetCSS(QStringList(m_styleList));
}

void LazyWebEngineWidget::selectAllItems()
{
    const auto* model = qobject_cast<Vesk::Document::Model*>(m_model);
    const auto document = model ? model->getDocument() : nullptr;
    if (!document)
        return;
    const auto range = document->getStoryRange(document->getMainStory());
    m_selectionRange = range;
    setSelectionRange(std::shared_ptr<const IRange>(range));
}

bool LazyWebEngineWidget::isPassiveScroll()
{
    return m_passiveScroll;
}

void LazyWebEngineWidget::onClickItem(QVariant itemData)
{
    emit userEvent(itemData);
}

int LazyWebEngineWidget::getSelectionMode()
{
    return int(itemSelectionMode());
}

void LazyWebEngineWidget::onReadyView(bool ready)
{
    Vesk::Os::startupMarkOnce("page-channel");
    Vesk::Os::startupMarkOnce("page-ready");
    m_pageReady = ready;
    // A page loaded anew starts without a title.
    m_pageTitle.clear();
    if (!m_pendingScripts.isEmpty())
        runJavaScript(QString());
}

void LazyWebEngineWidget::onPageLoaded(bool ok)
{
    QWebEngineScriptCollection& scripts = m_webView->page()->scripts();
    for (const QWebEngineScript& old : scripts.findScripts(QLatin1String(kHandedScript)))
        scripts.remove(old);
    const int handed = std::exchange(m_handedScripts, 0);
    m_pageLoaded = ok;
    if (!ok)
        return;
    m_pageTitle.clear();
    if (handed > 0 && !m_idleQuestionAsked) {
        m_idleQuestionAsked = true;
        QPointer<LazyWebEngineWidget> self(this);
        m_webView->page()->runJavaScript(QStringLiteral("window.veskHandedRan"),
                                         [self, handed](const QVariant& answer) {
                                             if (!self)
                                                 return;
                                             bool counted = false;
                                             const int ran = answer.toInt(&counted);
                                             if (!counted) {
                                                 // No count: the page may be being destroyed, with this
                                                 // view already torn down around it; decided after that.
                                                 QTimer::singleShot(0, self, [self] {
                                                     self->m_idleQuestionAsked = false;
                                                     if (self->m_webView && self->m_webView->page())
                                                         self->sendFirstScripts();
                                                 });
                                                 return;
                                             }
                                             self->forgetScriptsRan(std::min(ran, handed));
                                             self->runJavaScript(QString());
                                         });
        return;
    }
    sendFirstScripts();
}

// The page ran the first `ran` waiting scripts (as it answered): they are
// not sent again. Answers how many were dropped.
int LazyWebEngineWidget::forgetScriptsRan(int ran)
{
    m_idleQuestionAsked = false;
    ran = std::clamp(ran, 0, int(m_pendingScripts.size()));
    m_pendingScripts.erase(m_pendingScripts.begin(), m_pendingScripts.begin() + ran);
    return ran;
}

void LazyWebEngineWidget::sendFirstScripts()
{
    // What the page asked for first when it waited for its channel: its
    // count, ahead of any rows, and its style.
    const int count = m_model ? m_model->rowCount() : 0;
    m_pendingScripts.prepend({QStringLiteral("virtualHtml.setParaCount(%1)").arg(count), -1});
    reloadStyle();
    runJavaScript(QString());
}

void LazyWebEngineWidget::onItemsLoadCompeleted(bool)
{
    runJavaScript(QString());
    releaseFreedMemorySoon();
}

void LazyWebEngineWidget::requestContextMenu(QVariant x, QVariant y, QVariant button)
{
    int px = x.toInt();
    if (px < 0 || px > width())
        px = width() / 2;
    int py = y.toInt();
    if (py < 0 || py > height())
        py = height() / 2;
    const QPoint point(px, py);
    if (!m_parsedContent) {
        if (m_webView && m_webView->page() && !m_webView->page()->selectedText().isEmpty())
            emit customContextMenuRequested(point);
        return;
    }
    switch (button.toInt()) {
    case 0:
        if (m_selectionRange && !m_selectionRange->isEmpty())
            emit customContextMenuRequested(point);
        break;
    case 2:
        // A right click on a caret takes the word under it.
        if (m_selectionRange && m_selectionRange->isEmpty()) {
            m_selectionRange->normalizeToWordBoundary();
            if (!m_selectionRange->isEmpty())
                setSelectionRange(std::shared_ptr<const IRange>(m_selectionRange));
        }
        emit customContextMenuRequested(point);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Events

bool LazyWebEngineWidget::eventFilter(QObject* object, QEvent* event)
{
    if (!m_webView || (object != m_webView && object->parent() != m_webView))
        return ILazyTextView::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The engine's input goes to a child it makes when the page is
        // first shown.
        if (object == m_webView)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
        break;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        // The application's copy command acts instead of the engine's.
        auto* key = static_cast<QKeyEvent*>(event);
        if (((key->key() == Qt::Key_C || key->key() == 99) && key->modifiers() == Qt::ControlModifier) ||
            key->matches(QKeySequence::Copy)) {
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        // The page's list ignores the wheel; the view moves it.
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Ctrl with the wheel moves nothing: it is the view's owner's
            // (the book page zooms with it), so it goes to the view itself,
            // once: taken here, it goes no further up from the engine.
            QCoreApplication::sendEvent(this, event);
            event->accept();
            return true;
        }
        if (event == m_lastWheel && wheel->timestamp() == m_lastWheelTime)
            break;
        m_lastWheel = event;
        m_lastWheelTime = wheel->timestamp();
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() - wheel->angleDelta().y());
        runDirect(
            QStringLiteral("if(window.virtualHtml)virtualHtml.ContainerEl.scrollTop=%1").arg(bar->value()));
        break;
    }
    case QEvent::ToolTip:
        return true;
    default:
        break;
    }
    return ILazyTextView::eventFilter(object, event);
}

void LazyWebEngineWidget::showEvent(QShowEvent* event)
{
    createWebEngine();
    sendZoom();
    ILazyTextView::showEvent(event);
}

void LazyWebEngineWidget::sendZoom()
{
    if (m_webView && m_webView->page())
        runJavaScript(QStringLiteral("virtualHtml.setZoom(%1)").arg(m_zoomFactor, 0, 'g', -1), -1, false);
}

} // namespace Vesk::UI::LazyWebEngine
