/*
 * Builds the context menu for selected text and carries its commands out. A request to show it
 * first asks the selected-text registry for a trial copy, which decides what is enabled; the
 * pop-up's aboutToShow then decides what is visible. A copy or search command fetches the
 * selection afresh into copyData, the state these commands share, and passes it to the clipboard,
 * a document or a signal. Notes, colour tags and similar text instead go through request(), where
 * the widget's provider does the work. With a data function, the copies come from that function.
 */
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"

#include "Vesk/UI/Core/Color/ColorTagWidget.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MenuWidget/SelectionExport.h"
#include "core/controller/ApplicationController.h"

#include "core/i18n/Translation.h"
#include "core/settings/AppConfig.h"
#include "core/text/TextPreProcess.h"
#include "core/tools/VeskTool.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QWidgetAction>

void HideInWeelEventMenu::wheelEvent(QWheelEvent*)
{
    hide();
}

namespace Vesk::UI::Core {

bool TextContextMenu::ShowSubjectSearchMenu = false;

namespace {

// A function-local static is built on first use, so a factory can be set without regard to the
// order of static initialization. The reference lets the setter replace it in place.
std::function<QWidget*()>& colorTagRowFactory()
{
    static std::function<QWidget*()> factory = [] { return new ColorTagWidget; };
    return factory;
}

// Makes a separate object because QMimeData cannot be copied by value. The caller owns the result,
// which is null for null data.
QMimeData* copyOf(const QMimeData* data)
{
    if (!data)
        return nullptr;
    auto* copy = new QMimeData;
    for (const QString& format : data->formats())
        copy->setData(format, data->data(format));
    // The loop carries raw bytes; text and HTML are set once more through their own setters, so
    // that the copy holds them as strings.
    if (data->hasText())
        copy->setText(data->text());
    if (data->hasHtml())
        copy->setHtml(data->html());
    return copy;
}

} // namespace

// A menu calls the factory once, while it is constructed, so a new factory affects only menus made
// later. An empty function leaves the row out.
void TextContextMenu::setColorTagRowFactory(std::function<QWidget*()> factory)
{
    colorTagRowFactory() = std::move(factory);
}

TextContextMenu::TextContextMenu(QWidget* widget, std::function<QMimeData*()> mimeDataFunction)
    : QObject(widget), widget(widget), mimeDataFunction(std::move(mimeDataFunction))
{
    // Both menus must exist before creatActions() fills them, and the actions must exist before
    // setDynamicActionText() labels them.
    menu = new HideInWeelEventMenu(widget);
    sendToMenu = new QMenu(widget);
    connect(sendToMenu, &QMenu::aboutToShow, this, &TextContextMenu::prepareBeforeSendToShow);
    creatActions();
    setDynamicActionText();
    connect(menu, &QMenu::aboutToShow, this, &TextContextMenu::prepareBeforeShowMenu);
}

// The pop-up menus belong to the widget and go with it.
TextContextMenu::~TextContextMenu() = default;

// Creates the actions in the short form too, even those it leaves out of the menu, so the setters
// and the labelling can use them without a null test. The colour row is the exception: it may be
// missing and is tested wherever it is used.
void TextContextMenu::creatActions()
{
    auto make = [this](void (TextContextMenu::*slot)()) {
        // The actions belong to this object, not to a menu, so clearing a menu takes them out
        // without deleting them.
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    copyAction = make(&TextContextMenu::onCopyToClipboard);
    newWordAction = make(&TextContextMenu::onCopyToNewWord);
    tenvaroAction = make(&TextContextMenu::onCopyToTenvaro);
    similarTextAction = make(&TextContextMenu::onSimilarTextAction);
    shelvraUrlAction = make(&TextContextMenu::onGetShelvraUrlAction);
    noteAction = make(&TextContextMenu::onAddNote);
    if (colorTagRowFactory()) {
        if (QWidget* row = colorTagRowFactory()()) {
            colorTagAction = new QWidgetAction(this);
            colorTagAction->setDefaultWidget(row);
            // The factory returns a plain QWidget, so the signal can only be connected by its
            // name. A row without colorClicked(QColor) would fail at run time, not when compiling.
            connect(row, SIGNAL(colorClicked(QColor)), this, SLOT(onColorTagClicked(QColor)));
        }
    }
    searchInQuranAction = make(&TextContextMenu::onSearchInQuran);
    searchInLibraryAction = make(&TextContextMenu::onSearchInLibrary);
    searchInSubjectAction = make(&TextContextMenu::onSearchInSubject);
    printAction = make(&TextContextMenu::onPrint);
    searchInCurrentTextAction = make(&TextContextMenu::onSearchInCurrentDocument);

    menu->clear();
    sendToMenu->addAction(copyAction);
    sendToMenu->addAction(newWordAction);
    menu->addMenu(sendToMenu);
    menu->addSeparator();
    menu->addAction(noteAction);
    // The short form for lists ends here, with the Send To submenu and the note entry.
    if (mimeDataFunction)
        return;

    // These features decide once, at construction, which entries the menu holds;
    // prepareBeforeShowMenu() can only hide or show what was added here.
    const AppConfig* config = AppConfig::instance();
    menu->addSeparator();
    if (config->hasConfig(Feature::SimilarText)) {
        menu->addAction(similarTextAction);
        menu->addAction(shelvraUrlAction);
    }
    menu->addAction(searchInCurrentTextAction);
    menu->addAction(searchInLibraryAction);
    menu->addAction(searchInSubjectAction);
    menu->addAction(tenvaroAction);
    if (!config->hasConfig(Feature::NoQuran))
        menu->addAction(searchInQuranAction);
    menu->addSeparator();
    if (colorTagAction)
        menu->addAction(colorTagAction);
}

QWidget* TextContextMenu::getWidgetToCopy() const
{
    QObject* owner = parent();
    // An ordinary widget is its own source. A button has no selection, so the lookup goes to the
    // buddy of the container that is its direct parent, and gives null when the parent is no
    // container.
    if (!qobject_cast<QAbstractButton*>(owner))
        return qobject_cast<QWidget*>(owner);
    // The text actions button: the content of the panel it stands in.
    auto* container = qobject_cast<ContainerWidget*>(static_cast<QWidget*>(owner)->parentWidget());
    return container ? container->buddy() : nullptr;
}

bool TextContextMenu::provides(SelectionTypes::EnumAction action) const
{
    return SelectedText::providesAction(getWidgetToCopy(), action);
}

// Every entry shows only when its command does something here: the flags of
// the form, the edition, the widget's provider, and whether anything
// receives a search.
void TextContextMenu::prepareBeforeShowMenu()
{
    // The connections are tested at each opening, so a receiver that connects after the menu was
    // built still makes its search appear.
    searchInQuranAction->setVisible(visibleSearchInQuran && isSignalConnected(QMetaMethod::fromSignal(
                                                                &TextContextMenu::searchTextInQuran)));
    searchInLibraryAction->setVisible(visibleSearchInLibrary && isSignalConnected(QMetaMethod::fromSignal(
                                                                    &TextContextMenu::searchTextInLibrary)));
    searchInSubjectAction->setVisible(
        visibleSearchInLibrary && ShowSubjectSearchMenu &&
        isSignalConnected(QMetaMethod::fromSignal(&TextContextMenu::searchTextInSubject)));
    searchInCurrentTextAction->setVisible(
        visibleSearchInCurrentText &&
        isSignalConnected(QMetaMethod::fromSignal(&TextContextMenu::searchTextInCurrentDocument)));
    noteAction->setVisible(visibleNote && provides(SelectionTypes::AddNote));
    if (colorTagAction)
        colorTagAction->setVisible(visibleNote && provides(SelectionTypes::AddColorTag));
    const bool viewDictionary = AppConfig::instance()->hasConfig(Feature::DictionaryView);
    // The program's own dictionary view takes the selection when one serves it.
    const bool dictionaryServed =
        ApplicationController::instance()->isServed(&ApplicationController::showDictionary);
    // With the dictionary view, the entry needs both a provider for the lookup and a receiver of
    // showDictionary. Without it, all that counts is whether the external tool exists.
    tenvaroAction->setVisible(visibleSendToDic &&
                              (viewDictionary ? provides(SelectionTypes::SearchDictionary) && dictionaryServed
                                              : Utility::VeskToolExist(Utility::VeskTool::Tenvaro)));
    // These two have no flag of their own and follow the one for the library search.
    similarTextAction->setVisible(visibleSearchInLibrary && provides(SelectionTypes::FindSimilarText));
    shelvraUrlAction->setVisible(visibleSearchInLibrary && provides(SelectionTypes::GetShelvraUrl));
    newWordAction->setVisible(visibleSendToWord);
}

// Opens the menu at once and blocks until it closes, without the text check of onBeforeShowMenu().
// The position is in the widget's coordinates, or global when there is no widget.
void TextContextMenu::exec(QPoint pos)
{
    menu->exec(widget ? widget->mapToGlobal(pos) : pos);
}

void TextContextMenu::checkCopyText(QMimeData* data)
{
    // Takes ownership at once, so the trial data is freed when the method ends. Null data counts
    // as no text.
    std::unique_ptr<QMimeData> answer(data);
    const bool hasText = answer && !answer->text().isEmpty();
    searchInLibraryAction->setEnabled(hasText);
    searchInSubjectAction->setEnabled(hasText);
    sendToMenu->setEnabled(hasText);
    sendToMenu->menuAction()->setEnabled(hasText);
    // popup() returns without waiting for a choice, and its aboutToShow runs
    // prepareBeforeShowMenu() before the menu appears.
    menu->popup(widget ? widget->mapToGlobal(menuPos) : menuPos);
}

// The place is stored first because checkCopyText() reads it when it opens the menu. Without a
// target widget no menu opens.
void TextContextMenu::onBeforeShowMenu(QPoint pos)
{
    menuPos = pos;
    QWidget* target = getWidgetToCopy();
    if (!target)
        return;
    // CopyCheck marks this as a trial; the result is not kept in copyData, and a chosen command
    // fetches its own with Copy.
    checkCopyText(SelectedText::getSelectedText(
        SelectedTextArgs(target, selectionType, SelectionTypes::CopyCheck, QColor())));
}

void TextContextMenu::setCopyData()
{
    QWidget* target = getWidgetToCopy();
    if (!target)
        return;
    // The reset frees the previous copy, so a pointer from currentCopyData() is good only until
    // the next copy or search command.
    copyData.reset(SelectedText::getSelectedText(
        SelectedTextArgs(target, selectionType, SelectionTypes::Copy, QColor())));
}

QMimeData* TextContextMenu::dataToHand() const
{
    if (mimeDataFunction)
        return mimeDataFunction();
    return copyOf(copyData.get());
}

QString TextContextMenu::copiedText() const
{
    return copyData && copyData->hasText() ? copyData->text() : QString();
}

QString TextContextMenu::preparedText() const
{
    return Utility::TextPreProcess::getWords(
        Utility::TextPreProcess::normalizeDigit(copiedText().simplified()), 20);
}

// The clipboard takes its own copy: the menu keeps its data for the commands
// that follow.
void TextContextMenu::copyToClipboard(QMimeData* data)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A data function takes precedence over the argument. The argument stays the caller's
    // property, since only a copy of it is handed on.
    std::unique_ptr<QMimeData> handed(mimeDataFunction ? mimeDataFunction() : copyOf(data));
    if (!clipboard || !handed)
        return;
    // The clipboard becomes the owner, hence the release; on the early return above the unique_ptr
    // frees the data instead.
    clipboard->setMimeData(handed.release());
}

void TextContextMenu::copyToNewWordDocument(QMimeData* data)
{
    if (!mimeDataFunction && !data)
        return;
    std::unique_ptr<QMimeData> handed(mimeDataFunction ? mimeDataFunction() : copyOf(data));
    // The clipboard is filled before the document is opened, because the warning for a failed
    // opening tells the user that the selection is there. It gets an object of its own, while the
    // export reads the one held here.
    copyToClipboard(data);
    SelectionExport::openInNewDocument(handed.get());
}

void TextContextMenu::onCopyToClipboard()
{
    setCopyData();
    copyToClipboard(copyData.get());
}

void TextContextMenu::onCopyToNewWord()
{
    setCopyData();
    copyToNewWordDocument(copyData.get());
}

// Here the registry call is made for its effect: the provider carries out the action. Data it may
// return is not needed and is freed.
void TextContextMenu::request(SelectionTypes::EnumAction action, const QColor& color)
{
    QWidget* target = getWidgetToCopy();
    if (!target)
        return;
    std::unique_ptr<QMimeData> ignored(
        SelectedText::getSelectedText(SelectedTextArgs(target, selectionType, action, color)));
}

void TextContextMenu::onAddNote()
{
    request(SelectionTypes::AddNote);
}

void TextContextMenu::onColorTagClicked(const QColor& color)
{
    // The click goes to the embedded row and triggers no menu action, so the menu has to be closed
    // explicitly.
    menu->hide();
    request(SelectionTypes::AddColorTag, color);
}

void TextContextMenu::onSimilarTextAction()
{
    request(SelectionTypes::FindSimilarText);
}

void TextContextMenu::onGetShelvraUrlAction()
{
    request(SelectionTypes::GetShelvraUrl);
}

void TextContextMenu::onCopyToTenvaro()
{
    // The same feature chooses the label and the visibility of this entry; the three places must
    // agree, or the entry would promise one dictionary and use the other.
    if (AppConfig::instance()->hasConfig(Feature::DictionaryView)) {
        request(SelectionTypes::SearchDictionary);
        return;
    }
    setCopyData();
    Utility::SendToDic(copiedText().isEmpty() ? QString() : preparedText());
}

void TextContextMenu::onSearchInQuran()
{
    setCopyData();
    if (!copiedText().isEmpty())
        emit searchTextInQuran(preparedText());
}

namespace {
// A quotation mark inside would end the phrase early.
QString asPhrase(QString text)
{
    // For example, say "yes" now first becomes say  yes  now with doubled spaces; simplified()
    // then joins them, and the result is "say yes now" as one phrase.
    text.replace(QLatin1Char('"'), QLatin1Char(' '));
    return QStringLiteral("\"%1\"").arg(text.simplified());
}
} // namespace

void TextContextMenu::onSearchInLibrary()
{
    setCopyData();
    if (!copiedText().isEmpty())
        emit searchTextInLibrary(asPhrase(preparedText()));
}

void TextContextMenu::onSearchInSubject()
{
    setCopyData();
    if (!copiedText().isEmpty())
        emit searchTextInSubject(asPhrase(preparedText()));
}

void TextContextMenu::onSearchInCurrentDocument()
{
    setCopyData();
    // Unlike the other searches, this one keeps the digits as they are, cuts by characters and not
    // by words, and is sent for an empty text too. A selection of 250 characters sends its first
    // 100.
    emit searchTextInCurrentDocument(copiedText().simplified().left(100));
}

void TextContextMenu::onPrint()
{
    setCopyData();
    // HTML is preferred because it keeps the formatting; the plain text is the fallback and uses
    // the same signal. With neither, nothing is emitted.
    if (copyData && copyData->hasHtml())
        emit printHtml(copyData->html());
    else if (!copiedText().isEmpty())
        emit printHtml(copiedText());
}

// Takes effect from the next registry call on, for the trial copy, the real copy and the
// provider's commands alike.
void TextContextMenu::setSelectionType(SelectionTypes::EnumType type)
{
    selectionType = type;
}

// There is no word processor or editor to ask for open documents: the
// submenu holds the copy and the new document.
void TextContextMenu::prepareBeforeSendToShow()
{
    // Rebuilt at each opening. The two actions outlive clear() because this object owns them,
    // while the old separator belongs to the submenu and is deleted, so separators do not pile up.
    sendToMenu->clear();
    sendToMenu->addAction(copyAction);
    sendToMenu->addAction(newWordAction);
    sendToMenu->addSeparator();
    newWordAction->setVisible(visibleSendToWord);
}

void TextContextMenu::setDirection(Qt::LayoutDirection direction)
{
    // The cast gives both pointers one type, which the braced list needs for the loop.
    for (QMenu* m : {static_cast<QMenu*>(menu), sendToMenu}) {
        if (m)
            MenuSettings::setMenuDirectionStylesheet(m, direction, CheckMenu, true);
    }
}

// The labels are translated when this runs, so it has to run again after a change of language,
// which is what updateLanguage() is for.
void TextContextMenu::setDynamicActionText()
{
    setDirection(QLocale().textDirection());
    copyAction->setText(vesk::tr("Send To Memory"));
    newWordAction->setText(vesk::tr("Send To Word Document"));
    sendToMenu->setTitle(vesk::tr("Send To"));
    tenvaroAction->setText(AppConfig::instance()->hasConfig(Feature::DictionaryView)
                               ? vesk::tr("Look Up In Dictionary")
                               : vesk::tr("Copy To Tenvaro"));
    similarTextAction->setText(vesk::tr("Find Similar Text"));
    shelvraUrlAction->setText(vesk::tr("Goto Shelvra"));
    noteAction->setText(vesk::tr("Make note"));
    searchInQuranAction->setText(vesk::tr("Search In Quran"));
    searchInLibraryAction->setText(vesk::tr("Search In ALL Books"));
    searchInSubjectAction->setText(vesk::tr("Search In Subjects"));
    printAction->setText(vesk::tr("Print"));
    searchInCurrentTextAction->setText(vesk::tr("Search In Current Text"));
}

void TextContextMenu::updateLanguage()
{
    setDynamicActionText();
}

void TextContextMenu::setVisibleSearchInCurrentText(bool visible)
{
    // The flag is what lasts: the next opening works out the visibility again from it and the
    // other conditions. A visible entry set here can therefore still be hidden then. The other
    // setters work the same way.
    visibleSearchInCurrentText = visible;
    searchInCurrentTextAction->setVisible(visible);
}

void TextContextMenu::setVisibleSearchInQuran(bool visible)
{
    visibleSearchInQuran = visible;
    searchInQuranAction->setVisible(visible);
}

void TextContextMenu::setVisibleSearchInLibrary(bool visible)
{
    // At the next opening this flag also governs the subject search, similar text and Shelvra
    // entries, though only the library entry changes at once.
    visibleSearchInLibrary = visible;
    searchInLibraryAction->setVisible(visible);
}

void TextContextMenu::setVisibleSendToDic(bool visible)
{
    visibleSendToDic = visible;
    tenvaroAction->setVisible(visible);
}

void TextContextMenu::setVisibleSendToWord(bool visible)
{
    visibleSendToWord = visible;
    newWordAction->setVisible(visible);
}

void TextContextMenu::setVisibleNote(bool visible)
{
    // One flag covers both the note and the colour tags, which a provider may support separately.
    visibleNote = visible;
    noteAction->setVisible(visible);
    if (colorTagAction)
        colorTagAction->setVisible(visible);
}

} // namespace Vesk::UI::Core
