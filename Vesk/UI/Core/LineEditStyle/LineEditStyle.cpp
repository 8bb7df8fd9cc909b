/*
 * Gives line edits, and the context menus of line and text edits, a common look that follows the
 * locale's direction. Styling a line edit installs a proxy style for the clear button picture and
 * a setter object, which then reacts to the edit's signals and events; both are children of the
 * edit and end with it. Style sheets are assembled from the application's "MenuSeparatorStyle"
 * property and the fixed rules below, then passed through a cache so that equal texts share
 * storage. A separate helper holds a menu's sheet back until the menu is about to show.
 */
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"

#include "core/i18n/Translation.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTextEdit>

namespace Vesk::UI::Core {

namespace {

const char* const kMenuBase =
    "QMenu::indicator:checked { image: url(:/Resources/images/menuCheckBox___.png);}"
    "QMenu::item:disabled{color: rgb(145, 145, 145);}QMenu::item{padding:0px 5px 0px 5px;}"
    "QMenu::separator {height: 1px; margin-left: 0px; margin-right: 0px;}";
// border-image cuts 37 pixels from the right of the picture and draws them in the 17 pixel right
// border; the indicator's negative margin moves it into that strip.
const char* const kRightToLeftItems =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBg___.png) 0 37 0 0; border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 17px transparent; border-left: 0px "
    "transparent;}QMenu::indicator {margin-right:-15px; width: 13px;height: "
    "13px;}QMenu::item:selected{border: "
    "1px solid rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBg___.png) 0 37 0 "
    "0;border-top: 0px transparent; border-bottom: 0px transparent; border-right: 17px transparent; "
    "border-left: 0px transparent;}";
const char* const kRightToLeftPadding = "QMenu::item{padding-right: 5px;padding-left: 20px;}";
// The first rule is for the line edit's own menu; the second gives its submenus the plain padding
// again.
const char* const kRightToLeftLineEditPadding = "QMenu::item{padding-right: -32px;padding-left: 20px;} "
                                                "QMenu>QMenu::item{padding-right: 5px;padding-left: "
                                                "20px;}";
// The mirror of the right-to-left rules, with the strip on the left. Its padding is the same for
// menus and line edits, so it is part of this text.
const char* const kLeftToRightItems =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 37; border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 0px transparent; border-left: 17px "
    "transparent;}QMenu::indicator {margin-left:-17px; width: 13px;height: "
    "13px;}QMenu::item:selected{border: "
    "1px solid rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBgLTR___.png) 0 0 0 "
    "37;border-top: 0px transparent; border-bottom: 0px transparent; border-right: 0px transparent; "
    "border-left: 17px transparent;}QMenu::item{padding-right: 20px;padding-left: 5px;}";

QString styleSheet(Qt::LayoutDirection direction, bool forLineEdit)
{
    // The application's sheet comes first so that, for equal selectors, the rules appended after
    // it win. Any direction other than the two tested below gets the base rules alone.
    QString sheet = qApp ? qApp->property("MenuSeparatorStyle").toString() : QString();
    sheet += QLatin1String(kMenuBase);
    if (direction == Qt::RightToLeft) {
        sheet += QLatin1String(kRightToLeftItems);
        sheet += QLatin1String(forLineEdit ? kRightToLeftLineEditPadding : kRightToLeftPadding);
    } else if (direction == Qt::LeftToRight) {
        sheet += QLatin1String(kLeftToRightItems);
    }
    return sharedStyleSheet(sheet);
}

Qt::LayoutDirection localeDirection()
{
    // QLocale() is the application's default locale, read at each call, so a changed default
    // counts from the next call on.
    return QLocale().textDirection();
}

void alignByLocale(QLineEdit* lineEdit)
{
    // AlignAbsolute keeps Qt from swapping left and right in a widget whose layout runs right to
    // left.
    lineEdit->setAlignment(localeDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute
                                                                : Qt::AlignLeft | Qt::AlignAbsolute);
}

// The menu of Copy, Cut and Paste, in the direction and look of the locale.
QMenu* makeMenu(QWidget* parent, QAction** copy, QAction** cut, QAction** paste)
{
    auto* menu = new QMenu(parent);
    *copy = menu->addAction(vesk::tr("Copy"));
    *cut = menu->addAction(vesk::tr("Cut"));
    *paste = menu->addAction(vesk::tr("Paste"));
    menu->setLayoutDirection(localeDirection());
    menu->setStyleSheet(lineEditMenuStyleSheet(localeDirection()));
    return menu;
}

bool clipboardHasText()
{
    // Only text counts: a clipboard that holds just a picture leaves Paste disabled.
    return !QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty();
}

void applyStyle(QLineEdit* lineEdit, bool clearButton)
{
    if (!lineEdit)
        return;
    // The clear button sits at the line's end in the interface's language.
    followInterfaceDirection(lineEdit);
    // Qt fetches the button's icon from the style when the button is enabled. A button already
    // there is removed first, so that enabling it after setStyle() picks up the proxy's picture.
    lineEdit->setClearButtonEnabled(false);
    // The proxy stands over whatever the application's style is and never
    // owns it; it goes with its line edit.
    auto* style = new LineEditClearButtonProxyStyle();
    style->setParent(lineEdit);
    lineEdit->setStyle(style);
    if (clearButton)
        lineEdit->setClearButtonEnabled(true);
    // Not leaked: the setter makes itself a child of the line edit.
    new LineEditStyleSetter(lineEdit, clearButton);
}

// The sheet a menu takes when it is next about to show; lives as the menu's
// child.
class PendingMenuSheet : public QObject
{
public:
    explicit PendingMenuSheet(QMenu* menu) : QObject(menu)
    {
        setObjectName(QLatin1String(kName));
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            // A null sheet means that nothing is waiting, so later showings leave the menu alone
            // until hold() is called again.
            if (m_sheet.isNull())
                return;
            const QString sheet = m_sheet;
            m_sheet = QString();
            if (menu->styleSheet() != sheet)
                menu->setStyleSheet(sheet);
        });
    }
    void hold(const QString& sheet) { m_sheet = sheet; }
    static PendingMenuSheet* of(QMenu* menu)
    {
        // The class has no Q_OBJECT, so the object name finds the child and dynamic_cast confirms
        // its type. Only direct children are searched; otherwise the holder of a submenu could be
        // taken for this menu's.
        return dynamic_cast<PendingMenuSheet*>(
            menu->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

    static constexpr const char* kName = "veskPendingMenuSheet";

private:
    QString m_sheet;
};

} // namespace

void setMenuSheetWhenShown(QMenu* menu, const QString& sheet)
{
    if (!menu)
        return;
    PendingMenuSheet* pending = PendingMenuSheet::of(menu);
    // The menu is already styled, so the sheet is applied now. A sheet still waiting is dropped
    // first, or it would replace this newer one at the next showing.
    if (!menu->styleSheet().isEmpty()) {
        if (pending)
            pending->hold(QString());
        if (menu->styleSheet() != sheet)
            menu->setStyleSheet(sheet);
        return;
    }
    if (!pending)
        pending = new PendingMenuSheet(menu);
    // Before the first showing a later call just overwrites the waiting sheet: after A and then B,
    // only B is ever parsed.
    pending->hold(sheet);
}

LineEditClearButtonProxyStyle::LineEditClearButtonProxyStyle(QStyle* style) : InterfaceStyle(style) {}

QIcon LineEditClearButtonProxyStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                                  const QWidget* widget) const
{
    if (standardIcon == QStyle::SP_LineEditClearButton)
        return QIcon(QStringLiteral(":/Resources/images/bookInnerTabClose___.png"));
    return InterfaceStyle::standardIcon(standardIcon, option, widget);
}

LineEditStyleSetter::LineEditStyleSetter(QLineEdit* lineEdit, bool clearButton)
    : QObject(lineEdit), m_lineEdit(lineEdit), m_clearButton(clearButton)
{
    // With a null line edit the object stays unconnected, and its methods return early on the null
    // m_lineEdit.
    if (!lineEdit)
        return;
    alignByLocale(lineEdit);
    lineEdit->installEventFilter(this);
    lineEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lineEdit, &QWidget::customContextMenuRequested, this,
            &LineEditStyleSetter::onCustomContextMenuRequested);
    connect(lineEdit, &QLineEdit::textChanged, this, &LineEditStyleSetter::onTextChanged);
}

void LineEditStyleSetter::setDynamicObjectsText()
{
    if (m_lineEdit)
        alignByLocale(m_lineEdit);
}

bool LineEditStyleSetter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && event->type() == QEvent::LanguageChange)
        setDynamicObjectsText();
    // The base returns false, so the line edit still receives the language change itself.
    return QObject::eventFilter(watched, event);
}

void LineEditStyleSetter::onCustomContextMenuRequested(const QPoint& pos)
{
    if (!m_lineEdit)
        return;
    // Built at the first request and reused. The action pointers belong to the menu, so they are
    // replaced together with it if the menu has been destroyed.
    if (!m_menu) {
        m_menu = makeMenu(m_lineEdit, &m_copy, &m_cut, &m_paste);
        connect(m_copy, &QAction::triggered, m_lineEdit, &QLineEdit::copy);
        connect(m_cut, &QAction::triggered, m_lineEdit, &QLineEdit::cut);
        connect(m_paste, &QAction::triggered, m_lineEdit, &QLineEdit::paste);
    }
    // The menu outlives one opening, so what is possible now is worked out before each showing.
    const bool selection = !m_lineEdit->selectedText().isEmpty();
    m_copy->setEnabled(selection);
    m_cut->setEnabled(selection);
    m_paste->setEnabled(clipboardHasText());
    m_menu->exec(m_lineEdit->mapToGlobal(pos));
}

void LineEditStyleSetter::onTextChanged(const QString& str)
{
    if (!m_lineEdit)
        return;
    const QString localized = Utility::TextPreProcess::localizeDigit(str, QLocale());
    if (localized != str) {
        // Typed over, rather than set, so that the change can be undone; the
        // cursor stays where it was (digits keep their number of characters).
        // The change that follows finds nothing more to change.
        const int cursor = m_lineEdit->cursorPosition();
        // insert() replaces the selected text and leaves the cursor at its end, which is why the
        // position is read before selectAll().
        m_lineEdit->selectAll();
        m_lineEdit->insert(localized);
        m_lineEdit->setCursorPosition(cursor);
    }
    // Text made only of spaces counts as none: "  " hides the button, " 7" shows it.
    if (m_clearButton)
        m_lineEdit->setClearButtonEnabled(!str.trimmed().isEmpty());
}

void LineEditStyleSetter::setTextEditeMenu(QTextEdit* textEdit)
{
    QAction* copy = nullptr;
    QAction* cut = nullptr;
    QAction* paste = nullptr;
    QMenu* menu = makeMenu(textEdit, &copy, &cut, &paste);
    connect(copy, &QAction::triggered, textEdit, &QTextEdit::copy);
    connect(cut, &QAction::triggered, textEdit, &QTextEdit::cut);
    connect(paste, &QAction::triggered, textEdit, &QTextEdit::paste);
    textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so the captured actions, which it owns, cannot
    // be used after it is gone.
    connect(textEdit, &QWidget::customContextMenuRequested, menu, [=](const QPoint& pos) {
        const bool selection = textEdit->textCursor().hasSelection();
        copy->setEnabled(selection);
        cut->setEnabled(selection);
        paste->setEnabled(clipboardHasText());
        menu->exec(textEdit->mapToGlobal(pos));
    });
}

QString sharedStyleSheet(const QString& sheet)
{
    // QString shares its buffer between copies, so returning the stored text costs no new
    // allocation, and a caller that changes its copy detaches from it.
    static QSet<QString> handedOut;
    // Texts built on an earlier application sheet are not asked for again.
    static QString appSheet;
    const QString current = qApp ? qApp->property("MenuSeparatorStyle").toString() : QString();
    if (current != appSheet) {
        // Texts already handed out stay valid, since each holder keeps its own reference to the
        // buffer.
        handedOut.clear();
        appSheet = current;
    }
    const auto found = handedOut.constFind(sheet);
    if (found != handedOut.constEnd())
        return *found;
    QString kept = sheet;
    // Sheets are built by appending and may carry spare capacity; it is released because the text
    // stays here until the application's sheet changes.
    kept.squeeze();
    handedOut.insert(kept);
    return kept;
}

QString lineEditMenuStyleSheet(Qt::LayoutDirection direction)
{
    return styleSheet(direction, false);
}

QString lineEditStyleSheet(Qt::LayoutDirection direction)
{
    return styleSheet(direction, true);
}

void setLineEditClearButtonStyle(QLineEdit* lineEdit)
{
    applyStyle(lineEdit, true);
}

void setLineEditMenuStyle(QLineEdit* lineEdit)
{
    applyStyle(lineEdit, false);
}

} // namespace Vesk::UI::Core
