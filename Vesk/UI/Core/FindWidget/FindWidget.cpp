/*
 * Runs the find pane: it takes the typed words, searches the open book's paragraphs in the
 * background and lists the hits. Setting a document only remembers it; the next find hands it to
 * the paragraph model, and a running search is stopped before that. Hits reach the list through a
 * proxy model, whose display text is completed here the first time a row is shown. Choosing a hit,
 * by click or by stepping to the next or previous one, turns its plain-text offsets into a range
 * of the book and emits that range for others to go to.
 */
#include "Vesk/UI/Core/FindWidget/FindWidget.h"

#include "Vesk/UI/Core/FindWidget/FindDataModel.h"
#include "Vesk/UI/Core/HighlightDelegate/FilterListHighlightDelegate.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/i18n/Translation.h"
#include "core/library/Indexer.h"
#include "core/search/Document.h"
#include "core/search/SearchSettings.h"
#include "core/text/TextPreProcess.h"
#include "core/xml/PlainCharReader.h"
#include "search/find/FindProxyModel.h"
#include "search/find/FindQuery.h"
#include "search/find/IndexModel.h"

#include "ui_FindWidget.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QScroller>
#include <QStyle>

#include <exception>

namespace Vesk::UI::Core {

namespace Doc = Vesk::Document;
using Vesk::Search::Find::FindProxyModel;

namespace {

// Names of fields on a hit: the first is put there by hitText once the hit's text is complete, the
// second asks hitText for a page number.
const QString kFirstLoad = QStringLiteral("FirstLoad");
const QString kPage = QStringLiteral("page");

} // namespace

FindWidget::FindWidget(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Find>())
{
    // Lets queued connections and spies carry a hit's place.
    qRegisterMetaType<std::shared_ptr<const Doc::IRange>>("std::shared_ptr<const Vesk::Document::IRange>");
    ui->setupUi(this);
    QListView* list = ui->findListView;
    // Touch drags scroll the list by pixels; scrolling by whole items would make it jump from row
    // to row under the finger.
    QScroller::grabGesture(list, QScroller::TouchGesture);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto* delegate = new FilterListHighlightDelegate(list);
    delegate->setStyleSheet(qApp->styleSheet());
    list->setItemDelegate(delegate);

    // Button and Enter key both use the overload without arguments, which takes the words from the
    // line itself.
    connect(ui->BookContextSearchBtn, &QPushButton::clicked, this, qOverload<>(&FindWidget::doFind));
    connect(ui->BookContextSearchEdit, &QLineEdit::returnPressed, this, qOverload<>(&FindWidget::doFind));
    connect(ui->BtnPreviusResult, &QPushButton::clicked, this, &FindWidget::prevFindResult);
    connect(ui->BtnNextResult, &QPushButton::clicked, this, &FindWidget::nextFindResult);
    connect(list, &QListView::activated, this, &FindWidget::onFoundItemClicked);
    // Where activating takes a double click, a single click still jumps.
    if (!list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list))
        connect(list, &QListView::clicked, this, &FindWidget::onFoundItemClicked);
    // Rows are as wide as the pane and follow it.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);

    createFinder();
    // Focus given to the pane goes where the reader types.
    setFocusProxy(ui->BookContextSearchEdit);
    setDynamicObjectsText();
    setLineEditClearButtonStyle(ui->BookContextSearchEdit);
}

FindWidget::~FindWidget()
{
    // The search stops before the paragraphs it reads go.
    m_searchModel.reset();
    m_dataModel.reset();
}

void FindWidget::createFinder()
{
    // The old search model goes first, because its search may still be reading the paragraph model
    // replaced on the next line.
    m_searchModel.reset();
    m_dataModel = std::make_unique<FindDataModel>();
    auto* index = new Vesk::Search::Find::IndexModel(
        m_dataModel.get(), Vesk::Search::Analyzer(Vesk::Search::AnalyzerType()), this);
    m_searchModel = std::make_unique<FindProxyModel>(index);
    // The view's requests for display text end in hitText, so page, footnote label and digits are
    // worked out only for rows that are asked for.
    m_searchModel->setDisplayRoleFunction([this](const QModelIndex& index) { return hitText(index); });
    ui->findListView->setModel(m_searchModel.get());
    // The view measures one row and uses that size for the rest, so a long result list is laid out
    // without fetching the text of every hit.
    ui->findListView->setUniformItemSizes(true);
    connect(m_searchModel.get(), &FindProxyModel::searchResultsProgress, this, &FindWidget::onSearchProgress,
            Qt::UniqueConnection);
    connect(m_searchModel.get(), &FindProxyModel::searchResultsFinished, this, &FindWidget::onSearchFinished,
            Qt::UniqueConnection);
}

void FindWidget::setTestProp(const QString& value)
{
    m_testProp = value;
    // A style sheet rule that selects on a property is not evaluated again when the property
    // changes; unpolishing and polishing makes the style look at the widget afresh.
    style()->unpolish(this);
    style()->polish(this);
}

void FindWidget::setDocument(std::shared_ptr<const Doc::IDocument> document)
{
    // The search is stopped before its results are dropped. Forgetting the last words lets the
    // same words be searched again in the new book. With a null document the id is empty and
    // doFind starts no search.
    m_searchModel->quit();
    m_searchModel->reset();
    m_lastFindText.clear();
    m_document = std::move(document);
    m_documentId = m_document ? m_document->getId() : QString();
}

void FindWidget::doFind()
{
    doFind(ui->BookContextSearchEdit->text());
}

void FindWidget::doFind(const QString& text)
{
    Vesk::AnalyticsUtil::instance()->trackTextSearch(m_documentId, text);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // A caller may pass words that were not typed, so the line is made to show them.
    ui->BookContextSearchEdit->setText(text);
    // Repeating the same words keeps the results already listed, apart from surrounding blanks,
    // which do not count as a difference.
    if (trimmed == m_lastFindText || !m_document)
        return;
    // The running search reads the paragraphs: it stops before they change.
    m_searchModel->quit();
    // The paragraph model is filled again only when the book differs from the one it holds, so
    // further finds in the same book use the texts it has cached.
    if (m_dataModel->getDocument() != m_document)
        m_dataModel->setDocument(m_document);
    m_lastFindText = trimmed;
    ui->findLabel->setText(vesk::tr("Finding..."));

    Vesk::Search::SearchSettings settings;
    // The matched words come back wrapped in a span with this class, which makes a hit's text
    // markup rather than plain text.
    auto highlight = std::make_shared<Vesk::Search::HighlightSettings>(
        QStringLiteral("<span class='vesk-FindResult'>"), QStringLiteral("</span>"), 3,
        QStringLiteral("..."));
    highlight->highlightFields.append(FindProxyModel::FIELD_TEXT);
    highlight->mainField = FindProxyModel::FIELD_TEXT;
    settings.highlightSettings = highlight;

    // The previous hits are cleared before the new search starts to add its own.
    m_searchModel->reset();
    using namespace Vesk::Search;
    const AnalyzerType type(TokenizerType::StandardClean, StopWord::Default,
                            AnalyzerType::defaultTokenFilters(), TokenFilterFunctionType::Default);
    const Query query(trimmed, Analyzer(type));
    m_searchModel->search(Find::FindQuery(query, nullptr, true), settings);
}

// Completes a hit's text on first display and stores it in the hit. The FirstLoad field then makes
// later calls return what is stored, so page and footnote label are not added a second time.
QVariant FindWidget::hitText(const QModelIndex& index) const
{
    const auto hit = m_searchModel->data(index, FindProxyModel::DocumentRole)
                         .value<std::shared_ptr<Vesk::Search::Document>>();
    if (!hit)
        return QVariant();
    QString text = hit->getFieldValue(FindProxyModel::FIELD_TEXT, QString());
    if (hit->hasFieldValue(kFirstLoad))
        return text;
    // The row in the list is the hit's place among the results; the paragraph model needs the row
    // of the paragraph, which the proxy maps to.
    const QModelIndex source = m_searchModel->mapToSource(index);
    try {
        if (hit->hasFieldValue(kPage)) {
            const int offset = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_OFFSET).toInt();
            const int length = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_LENGTH).toInt();
            const auto range = getRangeByPlainOffset(m_dataModel->getItem(source.row()), offset, length);
            // The page number is escaped because it joins text that already holds markup. If the
            // page cannot be read, the hit is still shown, only without it.
            if (const auto page = range ? range->getStartPage() : nullptr)
                text += QStringLiteral("(%1 %2)").arg(vesk::tr("Page"), page->getNumber().toHtmlEscaped());
        }
    } catch (const std::exception& error) {
        qWarning() << "The page of a hit cannot be read:" << error.what();
    }
    const bool main = source.data(FindDataModel::IsInMainStoryRole).toBool();
    // Digits are converted after the page is appended, so the page number is written in the
    // locale's digits too.
    text = Vesk::Utility::TextPreProcess::localizeDigit(text, QLocale());
    if (!main)
        text.prepend(vesk::tr("FootNote:") + QLatin1Char(' '));
    // What is shown is the marked text, so that is what the hit keeps.
    if (auto marked = std::dynamic_pointer_cast<Vesk::Search::HighlightedDocument>(hit))
        marked->setFieldHighlightedValue(FindProxyModel::FIELD_TEXT, text);
    else
        hit->setFieldValue(FindProxyModel::FIELD_TEXT, text);
    hit->addFieldValue(kFirstLoad, QStringLiteral("1"));
    return text;
}

// Maps a hit's offset and length, counted in plain characters, to positions in the item's own
// text, which can hold more than its plain characters. The reader keeps both: readsCount() is the
// plain count and offset() the position in the text. Returns null when there is no item or the
// item has no range, so callers must check.
std::shared_ptr<Doc::IRange>
FindWidget::getRangeByPlainOffset(const std::shared_ptr<const Doc::IDocItem>& item, int offset, int length)
{
    const auto range = item ? item->getRange() : nullptr;
    if (!range)
        return nullptr;
    const auto document = range->getDocument();
    const auto reader =
        Vesk::Library::Indexer::createPlainCharReader(document ? document->getFormatFactory() : nullptr);
    // The item's own text, as the find read it: plain offsets of a hit count
    // in it, and counted offsets from the item's start.
    reader->reset(item->getContext());
    while (!reader->atEnd() && reader->readsCount() < offset)
        reader->readNext();
    if (!reader->atEnd())
        reader->gotoNext();
    // The ends are moved on a clone, so the item's own range stays as it was. Both positions are
    // counted from the item's start, hence the range's start offset is added to each.
    std::shared_ptr<Doc::IRange> found = range->clone();
    found->setStartItem(item, range->getStartOffset() + reader->offset());
    while (!reader->atEnd() && reader->readsCount() < offset + length)
        reader->readNext();
    // A hit that ends the text has no character after it to stop at.
    const int end = reader->readsCount() < offset + length ? reader->text().length() : reader->offset();
    found->setEndItem(item, range->getStartOffset() + end);
    return found;
}

// Also called directly by findSibling. Nothing is emitted when the row carries no hit or its place
// cannot be read, so listeners always get a range that is not null.
void FindWidget::onFoundItemClicked(const QModelIndex& index)
{
    const auto hit = m_searchModel->data(index, FindProxyModel::DocumentRole)
                         .value<std::shared_ptr<Vesk::Search::Document>>();
    if (!hit)
        return;
    const int offset = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_OFFSET).toInt();
    const int length = hit->getFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_LENGTH).toInt();
    std::shared_ptr<Doc::IRange> range;
    try {
        range = getRangeByPlainOffset(m_dataModel->getItem(m_searchModel->mapToSource(index).row()), offset,
                                      length);
    } catch (const std::exception& error) {
        qWarning() << "The place of a hit cannot be read:" << error.what();
    }
    if (range)
        emit foundItemIndexChange(range);
}

bool FindWidget::findSibling(bool next)
{
    QListView* list = ui->findListView;
    QAbstractItemModel* model = list->model();
    if (!model)
        return false;
    QItemSelectionModel* selection = list->selectionModel();
    QModelIndex current = selection ? selection->currentIndex() : QModelIndex();
    if (!current.isValid())
        current = model->index(0, 0);
    if (!current.isValid())
        return false;
    // Stepping stops at the ends and does not wrap: with 5 rows, next from row 4 returns false, as
    // does previous from row 0.
    if (next ? current.row() == model->rowCount() - 1 : current.row() == 0)
        return false;
    const QModelIndex sibling = current.sibling(current.row() + (next ? 1 : -1), current.column());
    if (!sibling.isValid() || !selection)
        return false;
    // The Select flag adds to the selection, so the old row has to be cleared first or both would
    // stay marked.
    selection->clearSelection();
    selection->setCurrentIndex(sibling, QItemSelectionModel::Select);
    list->viewport()->update();
    // Changing the current row from code sends neither activated nor clicked, so the jump is made
    // by hand.
    onFoundItemClicked(sibling);
    return true;
}

bool FindWidget::nextFindResult()
{
    return findSibling(true);
}

bool FindWidget::prevFindResult()
{
    return findSibling(false);
}

void FindWidget::showCount()
{
    // %L1 writes the count as the default locale does, with its digits and separators.
    ui->findLabel->setText(vesk::tr("Results Number:%L1").arg(m_searchModel->rowCount()));
}

void FindWidget::onSearchFinished()
{
    // The final count also replaces "Finding..." when a search ends without a single hit.
    showCount();
}

void FindWidget::onSearchProgress(int)
{
    // The reported progress is not used; the label shows the rows listed so far, so the number
    // grows while the search runs.
    showCount();
}

void FindWidget::setDynamicObjectsText()
{
    // Without AlignAbsolute Qt swaps left and right in a right-to-left layout. The side is to
    // follow the language of the default locale, whatever the widget's layout direction.
    ui->BookContextSearchEdit->setAlignment(
        Qt::AlignAbsolute | (QLocale().textDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

void FindWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The alignment is set again because the new language may run the other way. It is taken
        // from the default QLocale, which therefore has to be changed before this event arrives.
        ui->retranslateUi(this);
        setDynamicObjectsText();
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
