/*
 * Draws the cells of the subject page's lists and turns mouse events on them into go-to signals.
 * The delegate finds out which row was hit and either stores its text in the menu object and opens
 * the menu, or emits one of the menu object's signals directly. The menu's actions emit the same
 * signals with the stored text, so the page is connected in one place for both ways. Texts sent to
 * the page come from the model unchanged; digits are localized only for display.
 */
#include "Vesk/UI/Subject/GotoDelegate/GotoDelegate.h"

#include "core/i18n/Translation.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace Vesk::UI::Subject {

namespace {

// SIGNAL and SLOT put a code character before the signature. slot + 1 skips it, because
// indexOfSlot wants the bare normalized signature, while connect needs the whole string. A null
// page or a missing slot leaves the signal unconnected without a warning.
void connectToPage(GotoDelegateMenu* menu, QWidget* page, const char* signal, const char* slot)
{
    // The page is not known here: its slot is found by name, when it has one.
    if (page && page->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1)) >= 0)
        QObject::connect(menu, signal, page, slot);
}

// Reads column 0 whatever column was hit, so a click on a later column still leads on with the
// item's own text.
QString rowText(const QModelIndex& index)
{
    return index.sibling(index.row(), 0).data(Qt::DisplayRole).toString();
}

// With two columns this is column 1; in a list of one column it is column 0, which then carries
// both text and arrow.
bool isLastColumn(const QModelIndex& index)
{
    return index.model() && index.column() + 1 == index.model()->columnCount(index.parent());
}

} // namespace

GotoDelegateMenu::GotoDelegateMenu(int kind, QWidget* page)
    : QWidget(page), m_menu(new QMenu(this)), m_tagAction(new QAction(this)),
      m_subjectAction(new QAction(this)), m_keywordAction(new QAction(this)),
      m_resultAction(new QAction(this)), m_kind(kind)
{
    connect(m_menu, &QMenu::aboutToShow, this, &GotoDelegateMenu::setDynamicObjectsText);
    connect(m_tagAction, &QAction::triggered, this, &GotoDelegateMenu::onGotoTag);
    connect(m_subjectAction, &QAction::triggered, this, &GotoDelegateMenu::onGotoSubject);
    connect(m_keywordAction, &QAction::triggered, this, &GotoDelegateMenu::onGotoKeyword);
    connect(m_resultAction, &QAction::triggered, this, &GotoDelegateMenu::onGotoResult);
    switch (kind) {
    case -1:
        m_menu->addActions({m_tagAction, m_subjectAction, m_keywordAction, m_resultAction});
        break;
    case 0:
        m_menu->addActions({m_tagAction, m_subjectAction, m_resultAction});
        break;
    case 1:
        m_menu->addActions({m_subjectAction, m_keywordAction, m_resultAction});
        break;
    case 2:
        m_menu->addActions({m_tagAction, m_keywordAction, m_resultAction});
        break;
    default:
        break;
    }
    // Sets the texts once now, so that the entries are labelled before the menu is first shown;
    // aboutToShow refreshes them later.
    setDynamicObjectsText();
    connectToPage(this, page, SIGNAL(gotoKeyword(QString)), SLOT(onGoToKeywordsSingle(QString)));
    connectToPage(this, page, SIGNAL(gotoTag(QString)), SLOT(onGoToTagsSingle(QString)));
    connectToPage(this, page, SIGNAL(gotoSubject(QString)), SLOT(onGoToSubjectsSingle(QString)));
    connectToPage(this, page, SIGNAL(gotoResult(QString)), SLOT(onShowResultsSingle(QString)));
}

void GotoDelegateMenu::onGotoTag()
{
    // Sends the text stored last, so setCurrentText must run before the menu opens.
    emit gotoTag(m_currentText);
}

void GotoDelegateMenu::onGotoSubject()
{
    emit gotoSubject(m_currentText);
}

void GotoDelegateMenu::onGotoKeyword()
{
    emit gotoKeyword(m_currentText);
}

void GotoDelegateMenu::onGotoResult()
{
    emit gotoResult(m_currentText);
}

void GotoDelegateMenu::setDynamicObjectsText()
{
    m_tagAction->setText(vesk::tr("Tag"));
    m_subjectAction->setText(vesk::tr("Subject"));
    m_keywordAction->setText(vesk::tr("Keyword"));
    m_resultAction->setText(vesk::tr("Results"));
    Core::MenuSettings::setMenuDirectionStylesheet(m_menu, QLocale().textDirection(), Core::MenuType(3),
                                                   true);
}

void GotoDelegateMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setDynamicObjectsText();
    QWidget::changeEvent(event);
}

GotoDelegate::GotoDelegate(int kind, QWidget* page)
    : QStyledItemDelegate(page), m_hoverArrow(QStringLiteral(":/Resources/images/TabArrowLeft__D.png")),
      m_selectedArrow(QStringLiteral(":/Resources/images/TabArrowLeft___.png")),
      m_menu(std::make_unique<GotoDelegateMenu>(kind, page)), m_kind(kind)
{}

GotoDelegate::~GotoDelegate() = default;

void GotoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    QStyleOptionViewItem shifted(option);
    // setLeft keeps the right edge and narrows the cell: a cell at 100 and 80 wide is painted from
    // 116 with a width of 64. The arrow below uses the unshifted option and lands in the free
    // strip.
    shifted.rect.setLeft(shifted.rect.left() + 16);
    QStyledItemDelegate::paint(painter, shifted, index);
    if (!isLastColumn(index))
        return;
    // Selection is tested first, so a cell both selected and hovered shows the selected arrow.
    if (option.state & QStyle::State_Selected)
        painter->drawPixmap(option.rect.topLeft(), m_selectedArrow);
    else if (option.state & QStyle::State_MouseOver)
        painter->drawPixmap(option.rect.topLeft(), m_hoverArrow);
}

bool GotoDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonRelease && index.isValid() && isLastColumn(index)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The hit area is 20 pixels wide, 4 more than the strip: for a cell starting at 100 it
        // covers x from 100 to 119, at the cell's full height.
        const QRect arrow(option.rect.left(), option.rect.top(), 20, option.rect.height());
        if (arrow.contains(mouse->pos())) {
            // The text has to be set first: exec returns only after the menu has closed, and the
            // chosen action reads the text while it runs.
            m_menu->setCurrentText(rowText(index));
            m_menu->menu()->exec(mouse->globalPos());
        } else if (m_kind == 2 && mouse->button() == Qt::LeftButton) {
            // A subject shows its places at a single click; keywords and
            // tags keep the click for choosing and lead on at a double click.
            emit m_menu->gotoResult(rowText(index));
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && index.isValid()) {
        // A double click counts in every column, not just the last. Keywords lead to tags, tags to
        // subjects and subjects to results; kind -1 leads nowhere.
        const QString text = rowText(index);
        if (m_kind == 0)
            emit m_menu->gotoTag(text);
        else if (m_kind == 1)
            emit m_menu->gotoSubject(text);
        else if (m_kind == 2)
            emit m_menu->gotoResult(text);
    }
    // The event is reported as not consumed, whatever the base answered, so the view carries on
    // with its own handling.
    return false;
}

bool GotoDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (!event || !view)
        return false;
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The base shows the model's own tool tip and, without one, hides any:
    // the cut text is shown after it, or it would never stay.
    const bool handled = QStyledItemDelegate::helpEvent(event, view, option, index);
    // The text counts as cut when the cell is narrower than its size hint, for example 120 visible
    // pixels against a hint of 150. Only column 0 is looked at.
    if (index.isValid() && index.column() == 0 &&
        view->visualRect(index).width() < sizeHint(option, index).width())
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
    else if (!handled)
        QToolTip::hideText();
    return true;
}

QString GotoDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Changes the painted text only; the model's value, which rowText reads, keeps its digits.
    return Utility::TextPreProcess::localizeDigit(value.toString(), locale);
}

} // namespace Vesk::UI::Subject
