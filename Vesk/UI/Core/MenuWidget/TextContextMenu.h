#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMimeData;
class QWidgetAction;

// A pop-up menu that a turn of the wheel closes instead of scrolling.
class VESK_EXPORT HideInWeelEventMenu : public QMenu
{
public:
    using QMenu::QMenu;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

namespace Vesk::UI::Core {

// The menu of commands on the selected text of a widget: copy, send to a
// document, the dictionary, notes and colour tags, similar text, and
// searches it hands on as signals. It never reads the selection itself: it
// asks the selected-text registry for the widget's selection, or the
// widget's provider carries the command out. Given a data function, it is
// the short form for lists, whose copies take the function's data.
class VESK_EXPORT TextContextMenu : public QObject
{
    Q_OBJECT
public:
    // Set by the subject view when it exists; only then does the subject
    // search show.
    static bool ShowSubjectSearchMenu;
    // Makes the row of colour tags; a widget that emits colorClicked(QColor).
    // The note colours' row by default; without a factory there is none.
    static void setColorTagRowFactory(std::function<QWidget*()> factory);

    TextContextMenu(QWidget* widget, std::function<QMimeData*()> mimeDataFunction = {});
    ~TextContextMenu() override;

    void exec(QPoint pos);
    // Enables the searches and the Send To submenu for a non-empty text, then
    // shows the menu at the last requested place. Takes the data.
    void checkCopyText(QMimeData* data);
    void setCopyData();
    void copyToClipboard(QMimeData* data);
    // Writes the data into a new document and opens it with the desktop's
    // application for such documents; the data also goes to the clipboard.
    void copyToNewWordDocument(QMimeData* data);
    void setDirection(Qt::LayoutDirection direction);
    void updateLanguage();
    QMenu* Menu() const { return menu; }
    QMenu* getSendToMenu() const { return sendToMenu; }
    // The widget whose selection the commands work on, if any.
    QWidget* getWidgetToCopy() const;
    // The data of the last copy; owned by the menu.
    const QMimeData* currentCopyData() const { return copyData.get(); }

    void setVisibleSearchInCurrentText(bool visible);
    void setVisibleSearchInQuran(bool visible);
    void setVisibleSearchInLibrary(bool visible);
    void setVisibleSendToDic(bool visible);
    void setVisibleSendToWord(bool visible);
    void setVisibleNote(bool visible);

signals:
    void searchTextInLibrary(QString text);
    void searchTextInSubject(QString text);
    void searchTextInQuran(QString text);
    void searchTextInCurrentDocument(QString text);
    void printHtml(QString html);

public slots:
    void onBeforeShowMenu(QPoint pos);
    void onCopyToClipboard();
    void onCopyToNewWord();
    void onAddNote();
    void onCopyToTenvaro();
    void onSimilarTextAction();
    void onGetShelvraUrlAction();
    void onSearchInQuran();
    void onSearchInLibrary();
    void onSearchInSubject();
    void onPrint();
    void onSearchInCurrentDocument();
    void setSelectionType(SelectionTypes::EnumType type);
    void prepareBeforeSendToShow();
    void prepareBeforeShowMenu();

protected:
    void setDynamicActionText();

private slots:
    void onColorTagClicked(const QColor& color);

private:
    void creatActions();
    void request(SelectionTypes::EnumAction action, const QColor& color = QColor());
    // A copy of the data to hand over: the function's data when there is a
    // function, else the last copy; null when there is nothing.
    QMimeData* dataToHand() const;
    QString copiedText() const;
    // The text of the last copy, simplified, with Latin digits, at most 20
    // words.
    QString preparedText() const;
    bool provides(SelectionTypes::EnumAction action) const;

    QPoint menuPos;
    QWidget* widget;
    std::unique_ptr<QMimeData> copyData;
    HideInWeelEventMenu* menu = nullptr;
    QMenu* sendToMenu = nullptr;
    QAction* copyAction = nullptr;
    QAction* newWordAction = nullptr;
    QAction* tenvaroAction = nullptr;
    QAction* similarTextAction = nullptr;
    QAction* shelvraUrlAction = nullptr;
    QAction* noteAction = nullptr;
    QAction* searchInQuranAction = nullptr;
    QAction* searchInLibraryAction = nullptr;
    QAction* searchInSubjectAction = nullptr;
    QAction* printAction = nullptr;
    QAction* searchInCurrentTextAction = nullptr;
    QWidgetAction* colorTagAction = nullptr;
    bool visibleSearchInCurrentText = true;
    bool visibleSearchInQuran = true;
    bool visibleSearchInLibrary = true;
    bool visibleSendToDic = true;
    bool visibleSendToWord = true;
    bool visibleNote = true;
    std::function<QMimeData*()> mimeDataFunction;
    SelectionTypes::EnumType selectionType = SelectionTypes::Range;
};

} // namespace Vesk::UI::Core
