#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class MenuWidget;
}

namespace Vesk::UI::Core {

// Binds the text context menu to the content of a panel. It stands hidden in
// the panel's caption label and, once the label has a buddy, gives a button
// buddy the menu as its drop-down and any other buddy the menu on
// right-click. The menu's searches go to the application controller; a search
// in the current text also becomes a "Find" command of the buddy. The
// properties choose the entries of the form; they reach the menu when it is
// made.
class VESK_EXPORT MenuWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(
        Vesk::UI::Core::SelectionTypes::EnumType selectionType READ getSelectionType WRITE setSelectionType)
    Q_PROPERTY(bool VisibleSearchInCurrentText READ getVisibleSearchInCurrentText WRITE
                   setVisibleSearchInCurrentText)
    Q_PROPERTY(bool VisibleSearchInQuran READ getVisibleSearchInQuran WRITE setVisibleSearchInQuran)
    Q_PROPERTY(bool VisibleSearchInLibrary READ getVisibleSearchInLibrary WRITE setVisibleSearchInLibrary)
    Q_PROPERTY(bool VisibleSendToDic READ getVisibleSendToDic WRITE setVisibleSendToDic)
    Q_PROPERTY(bool VisibleSendToWord READ getVisibleSendToWord WRITE setVisibleSendToWord)
    Q_PROPERTY(bool VisibleSendToQuillet READ getVisibleSendToQuillet WRITE setVisibleSendToQuillet)
    Q_PROPERTY(bool VisibleNote READ getVisibleNote WRITE setVisibleNote)
public:
    explicit MenuWidget(QWidget* parent = nullptr);
    ~MenuWidget() override;

    // The content it works on; null until bound.
    QWidget* buddyWidget() const { return buddy; }
    // Made at binding for a button, at the first right-click otherwise.
    TextContextMenu* textContextMenu() const { return textMenu; }

public slots:
    void onShowMenu();
    void onNoteCustomMenu(const QPoint& pos);
    void setSelectionType(Vesk::UI::Core::SelectionTypes::EnumType type) { selectionType = type; }
    Vesk::UI::Core::SelectionTypes::EnumType getSelectionType() const { return selectionType; }
    void setVisibleSearchInCurrentText(bool visible) { visibleSearchInCurrentText = visible; }
    bool getVisibleSearchInCurrentText() const { return visibleSearchInCurrentText; }
    void setVisibleSearchInQuran(bool visible) { visibleSearchInQuran = visible; }
    bool getVisibleSearchInQuran() const { return visibleSearchInQuran; }
    void setVisibleSearchInLibrary(bool visible) { visibleSearchInLibrary = visible; }
    bool getVisibleSearchInLibrary() const { return visibleSearchInLibrary; }
    void setVisibleSendToDic(bool visible) { visibleSendToDic = visible; }
    bool getVisibleSendToDic() const { return visibleSendToDic; }
    void setVisibleSendToWord(bool visible) { visibleSendToWord = visible; }
    bool getVisibleSendToWord() const { return visibleSendToWord; }
    // There is no separate editor program to send to; kept for the forms.
    void setVisibleSendToQuillet(bool visible) { visibleSendToQuillet = visible; }
    bool getVisibleSendToQuillet() const { return visibleSendToQuillet; }
    void setVisibleNote(bool visible) { visibleNote = visible; }
    bool getVisibleNote() const { return visibleNote; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setBuddy(QWidget* widget);
    void prepareContextMenu(QWidget* widget);
    // Hands on only the searches some view serves, so that the menu offers
    // no search that nothing would run.
    void connectSearches();

    std::shared_ptr<Ui::MenuWidget> ui;
    QPointer<QWidget> buddy;
    QPointer<QLabel> label;
    QPointer<TextContextMenu> textMenu;
    SelectionTypes::EnumType selectionType = SelectionTypes::Range;
    bool visibleSearchInCurrentText = true;
    bool visibleSearchInQuran = true;
    bool visibleSearchInLibrary = true;
    bool visibleSendToDic = true;
    bool visibleSendToWord = true;
    bool visibleSendToQuillet = true;
    bool visibleNote = true;
};

} // namespace Vesk::UI::Core
