/*
 * Shows an about text in a text browser, with a contents tree or a find pane beside it. The
 * setters for a text, for HTML paragraphs and for a notice each replace both sides: setParagraphs
 * builds one HTML page with an anchor for each known id, and setContents swaps the tree model.
 * Activating an entry scrolls to the anchor made from its content key. The model and the two
 * optional buttons decide which side pane is visible, and zooming ends in setZoomPercent, by way
 * of the zoom control when there is one.
 */
#include "Vesk/UI/Bibliography/AboutView/AboutView.h"

#include "core/controller/ApplicationController.h"
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "platform/db/Database.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace Vesk::UI::Bibliography {

namespace {
// Used both to write the anchors and to find them, so the two agree: id 12 gives "content12".
QString anchorOf(int contentId)
{
    return QStringLiteral("content%1").arg(contentId);
}

constexpr int MinimumZoomPercent = 40;
constexpr int MaximumZoomPercent = 500;
constexpr int ZoomStep = 10;

// What the text menu asks of a view: its selection, and the dictionary
// look-up, which goes to whatever view serves the controller's request.
QMimeData* aboutSelection(Core::SelectedTextArgs args)
{
    using A = Core::SelectionTypes;
    // A widget of another class gives a null view, hence an empty cursor and an empty text.
    auto* view = qobject_cast<AboutView*>(args.widget);
    const QTextCursor cursor = view ? view->textBrowser()->textCursor() : QTextCursor();
    // Qt separates the paragraphs of a selection with U+2029; plain text needs a line feed there.
    const QString text = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    switch (args.action) {
    case A::Copy: {
        auto* data = Core::SelectedText::getMimeDataForText(text);
        if (!text.isEmpty())
            data->setHtml(cursor.selection().toHtml());
        return data;
    }
    case A::SearchDictionary:
        // Line ends and runs of spaces are folded before the cut, so the 200 characters count the
        // folded text.
        emit ApplicationController::instance()->showDictionary(text.simplified().left(200));
        return nullptr;
    default:
        // CopyCheck comes here and gets the plain text without the HTML.
        return Core::SelectedText::getMimeDataForText(text);
    }
}

} // namespace

AboutView::AboutView(QWidget* parent) : QWidget(parent)
{
    // Constructed once, with the first view: the registration goes by class name, and
    // aboutSelection takes the view from its arguments.
    static Core::StaticInvoker registration([] {
        const QString className = QString::fromLatin1(AboutView::staticMetaObject.className());
        Core::SelectedText::registerWidget(className, &aboutSelection);
        Core::SelectedText::setProvidedActions(className,
                                               {Core::SelectionTypes::Copy, Core::SelectionTypes::CopyCheck,
                                                Core::SelectionTypes::SearchDictionary});
    });
    Q_UNUSED(registration);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_contents = new QTreeView(m_splitter);
    m_contents->setObjectName(QStringLiteral("contentsView"));
    m_contents->setHeaderHidden(true);
    m_contents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The find pane stands where the contents stand; one shows at a time.
    m_findPane = new QWidget(m_splitter);
    m_findPane->setObjectName(QStringLiteral("findPane"));
    auto* findLayout = new QVBoxLayout(m_findPane);
    findLayout->setContentsMargins(4, 4, 4, 4);
    m_findLine = new QLineEdit(m_findPane);
    m_findLine->setObjectName(QStringLiteral("findLine"));
    m_findLine->setClearButtonEnabled(true);
    findLayout->addWidget(m_findLine);
    findLayout->addStretch(1);
    connect(m_findLine, &QLineEdit::returnPressed, this, [this] {
        const bool found = findText(m_findLine->text());
        QPalette palette = m_findLine->palette();
        // findText also returns false for a blank line, which is no failed search, so that case
        // keeps the normal colour.
        palette.setColor(QPalette::Text, found || m_findLine->text().trimmed().isEmpty()
                                             ? QPalette().color(QPalette::Text)
                                             : QColor(Qt::red));
        m_findLine->setPalette(palette);
    });
    m_findPane->hide();
    m_text = new QTextBrowser(m_splitter);
    m_text->setObjectName(QStringLiteral("textBrowser"));
    // Keeps a clicked link from loading its target in place of the text.
    m_text->setOpenLinks(false);
    // The panel's text menu takes the place of the browser's own.
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A scroll area reports the position in its viewport's coordinates; listeners of this view
        // expect the view's own.
        emit customContextMenuRequested(m_text->viewport()->mapTo(this, pos));
    });
    // Wheel events arrive at the viewport, so the filter for Ctrl and wheel has to sit there.
    m_text->viewport()->installEventFilter(this);
    m_splitter->addWidget(m_contents);
    m_splitter->addWidget(m_findPane);
    m_splitter->addWidget(m_text);
    // The indexes follow the addWidget order above: contents 0, find pane 1, text 2.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 3);
    layout->addWidget(m_splitter);
    // Taken before any zoom, as the base of each later size. It is -1 for a font sized in pixels,
    // and zooming then leaves the size alone.
    m_baseFontSize = m_text->font().pointSizeF();
    for (const auto& [keys, step] : {std::pair{QKeySequence::ZoomIn, &AboutView::zoomIn},
                                     std::pair{QKeySequence::ZoomOut, &AboutView::zoomOut}}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        // Limits the keys to focus within this view, so that two views in one window do not make
        // them ambiguous.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, step);
    }
    // Enter comes as activated, a single click as clicked. Where one click raises both, the second
    // scroll goes to the same anchor.
    connect(m_contents, &QTreeView::activated, this, &AboutView::onEntryActivated);
    connect(m_contents, &QTreeView::clicked, this, &AboutView::onEntryActivated);
    m_contents->hide();
}

AboutView::~AboutView() = default;

void AboutView::setContentsButton(QPushButton* button)
{
    m_contentsButton = button;
    if (!button)
        return;
    button->setCheckable(true);
    // Set before the connection is made, so the handler does not run for it; the call at the end
    // updates the panes instead.
    button->setChecked(true);
    connect(button, &QPushButton::toggled, this, [this](bool checked) {
        // Checking one button unchecks the other. That runs the other's handler with `checked`
        // false, so the exchange ends there; both may be off.
        if (checked && m_findButton)
            m_findButton->setChecked(false);
        updateContentsPane();
    });
    updateContentsPane();
}

void AboutView::setFindButton(QPushButton* button)
{
    m_findButton = button;
    if (!button)
        return;
    button->setCheckable(true);
    button->setChecked(false);
    connect(button, &QPushButton::toggled, this, [this](bool checked) {
        if (checked && m_contentsButton)
            m_contentsButton->setChecked(false);
        updateContentsPane();
        // The pane has been shown by now, so its line can take the focus, and typing replaces the
        // selected old text.
        if (checked) {
            m_findLine->setFocus();
            m_findLine->selectAll();
        }
    });
    updateContentsPane();
}

void AboutView::updateContentsPane()
{
    const bool hasEntries = m_model && m_model->rowCount() > 0;
    const bool finding = m_findButton && m_findButton->isChecked();
    // Disabled but not unchecked, so the user's choice holds again when a text with entries comes.
    if (m_contentsButton)
        m_contentsButton->setEnabled(hasEntries);
    // A missing contents button counts as checked. Finding wins over the contents, even for a text
    // that has entries.
    m_contents->setVisible(hasEntries && !finding && (!m_contentsButton || m_contentsButton->isChecked()));
    m_findPane->setVisible(finding);
}

// Takes finished markup and escapes nothing, so callers with plain text escape it first. Ids pair
// with paragraphs by position: with three paragraphs and two ids, the third gets no anchor and
// showContent cannot reach it.
void AboutView::setParagraphs(const QStringList& html, const QVector<int>& ids, Qt::LayoutDirection direction)
{
    QString body;
    m_ids.clear();
    for (int i = 0; i < html.size(); ++i) {
        if (i < ids.size()) {
            m_ids.insert(ids.at(i));
            // The two-argument arg() fills both places in one pass, so a "%1" within the paragraph
            // stays as it is.
            body += QStringLiteral("<p><a name=\"%1\">%2</a></p>").arg(anchorOf(ids.at(i)), html.at(i));
        } else {
            body += QStringLiteral("<p>%1</p>").arg(html.at(i));
        }
    }
    const bool rtl = direction == Qt::RightToLeft;
    m_text->setHtml(QStringLiteral("<html><body dir=\"%1\">%2</body></html>")
                        .arg(rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"), body));
    m_text->document()->setDefaultTextOption([&] {
        QTextOption option = m_text->document()->defaultTextOption();
        option.setTextDirection(direction);
        return option;
    }());
}

void AboutView::setContents(std::shared_ptr<Toc> root, std::shared_ptr<Db::Database> database)
{
    // The old model goes later: a view may still be painting it.
    if (m_model) {
        // The tree lets go of the model first and does not use it while the deletion is pending.
        m_contents->setModel(nullptr);
        m_model->deleteLater();
        m_model = nullptr;
    }
    // Set before the new model is built, since expanding the tree may already load children from
    // it.
    m_database = std::move(database);
    if (root) {
        m_model = new TreeModel(root, this, false);
        m_contents->setModel(m_model);
        // Depth 0 opens the top-level items and leaves those below closed.
        m_contents->expandToDepth(0);
    }
    updateContentsPane();
}

// The paragraphs go in as markup, unlike the texts of setAboutText and setNotice. Without ids,
// showContent returns false afterwards.
void AboutView::setHtmlParagraphs(const QStringList& paragraphs)
{
    setContents(nullptr, nullptr);
    setParagraphs(paragraphs, {}, layoutDirection());
}

// The first row decides the direction of the whole page; a text without rows counts as left to
// right.
void AboutView::setAboutText(const AboutText& text)
{
    QStringList html;
    html.reserve(text.contents.size());
    // Escaping comes before the line breaks are put in; the other way round, the tags would show
    // as text.
    for (const QString& content : text.contents)
        html << content.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    // An English text reads left to right in any interface.
    setParagraphs(html, text.contentIds,
                  text.contents.value(0).isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    setContents(text.root, text.database);
}

void AboutView::setNotice(const QString& notice)
{
    setContents(nullptr, nullptr);
    setParagraphs({notice.toHtmlEscaped()}, {}, layoutDirection());
}

bool AboutView::showContent(int contentId)
{
    if (!m_ids.contains(contentId))
        return false;
    m_text->scrollToAnchor(anchorOf(contentId));
    return true;
}

void AboutView::onEntryActivated(const QModelIndex& index)
{
    // An index without a node, or with one that is no Toc, fails the cast below and is ignored.
    const auto node = index.data(TreeNodeRole).value<std::shared_ptr<ITreeNode>>();
    if (const auto entry = std::dynamic_pointer_cast<Toc>(node))
        showContent(entry->getContentKey());
}

void AboutView::setZoomPercent(int percent)
{
    // Each size is worked out from the base size and not from the current one, so rounding does
    // not add up: a base of 12 points at 150 percent gives 18.
    m_zoomPercent = qBound(MinimumZoomPercent, percent, MaximumZoomPercent);
    QFont font = m_text->font();
    if (m_baseFontSize > 0)
        font.setPointSizeF(m_baseFontSize * m_zoomPercent / 100.0);
    m_text->setFont(font);
}

// With a zoom control the steps go through it, so that it shows them and
// keeps its own limits.
void AboutView::zoomIn()
{
    // The view's own step goes to the next multiple of ten above: 95 gives 100, and 100 gives 110.
    if (m_zoomControl)
        m_zoomControl->onZoomIn();
    else
        setZoomPercent(m_zoomPercent / ZoomStep * ZoomStep + ZoomStep);
}

void AboutView::zoomOut()
{
    // The view's own step rounds up before it subtracts: 95 and 100 both give 90.
    if (m_zoomControl)
        m_zoomControl->onZoomOut();
    else
        setZoomPercent((m_zoomPercent + ZoomStep - 1) / ZoomStep * ZoomStep - ZoomStep);
}

void AboutView::addRelatedWidget(QObject* widget, Core::WidgetRole role)
{
    auto* zoom = qobject_cast<Core::ZoomWidget*>(widget);
    // Refusing the control already held keeps a repeated call from connecting its signal twice.
    if (role != Core::WidgetRole::ZoomSlider || !zoom || zoom == m_zoomControl)
        return;
    m_zoomControl = zoom;
    // The control reports a factor: 1.25 becomes 125 percent.
    connect(zoom, &Core::ZoomWidget::valueChange, this,
            [this](float factor) { setZoomPercent(qRound(factor * 100)); });
}

void AboutView::triggered(QAction* action)
{
    // The action's text selects the operation, and its data carries the words to find.
    if (action && action->text() == QLatin1String("Find"))
        findText(action->data().toString());
}

bool AboutView::findText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    // Searches on from the cursor, so that repeated calls step from match to match.
    if (m_text->find(text))
        return true;
    // Nothing further on: the search wraps to the start and tries once more. If that fails too,
    // the cursor stays at the start.
    QTextCursor start = m_text->textCursor();
    start.movePosition(QTextCursor::Start);
    m_text->setTextCursor(start);
    return m_text->find(text);
}

bool AboutView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // An exact comparison: with Shift held as well, the wheel scrolls as usual.
        if (wheel->modifiers() == Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            // Also swallowed when the vertical delta is 0, so a sideways wheel with Ctrl held does
            // not scroll the text.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Vesk::UI::Bibliography
