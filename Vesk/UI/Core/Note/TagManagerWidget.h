#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace Vesk::UI::Core {

class NewTagWidget;
class ScrollContainerWidget;

// Ends the editing of a tag entry when the user presses the mouse anywhere
// outside its line edit.
class myMouseEventFilter : public QObject
{
public:
    explicit myMouseEventFilter(NewTagWidget* owner);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NewTagWidget* owner;
};

// One tag of a note: a chip with the name and a close button; or, in the
// role of the entry at the end of the row, a label that turns into a line
// edit when clicked.
class VESK_EXPORT NewTagWidget : public QWidget
{
    Q_OBJECT
public:
    // A chip showing a name.
    NewTagWidget(const QString& name, QWidget* parent);
    // An entry; `editMode` starts it with the line edit shown.
    NewTagWidget(bool editMode, QWidget* parent);
    ~NewTagWidget() override;

    // The entry's name was accepted (it becomes a chip) or refused (it is reset).
    void checked(bool accepted);

    QString text() const;
    QLineEdit* lineEdit() const { return tagEdit; }
    QLabel* label() const { return newTagLabel; }
    QPushButton* closeButton() const { return closeBtn; }
    bool isEditing() const;

signals:
    void removeItem(QString name);
    void checkItem(QString name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class myMouseEventFilter;
    void setupUi();
    void mouseClicked(const QPoint& global);
    void triggerCheckItem();
    void setChipFrame();

    QStackedWidget* stackedWidget = nullptr;
    QWidget* bgWidget = nullptr;
    QLabel* newTagLabel = nullptr;
    QPushButton* closeBtn = nullptr;
    QLineEdit* tagEdit = nullptr;
    myMouseEventFilter* mouseWatcher = nullptr;
    bool focusOnShow = false;
};

// Edits the set of tag names of a note: a row of chips that scrolls
// sideways, ending with an entry for a new name.
class VESK_EXPORT TagManagerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TagManagerWidget(QWidget* parent = nullptr);
    ~TagManagerWidget() override;

    void setItems(const QSet<QString>& items);
    QSet<QString> itemList() const;
    bool NeedUpdate() const { return needUpdate; }
    NewTagWidget* entry() const { return newTagEntry; }
    NewTagWidget* chip(const QString& name) const { return tagWidgets.value(name); }

signals:
    void edited();

protected:
    void clearItems();
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onRemoveItem(QString name);
    void onCheckItem(QString name);

private:
    bool needUpdate = false;
    QMap<QString, NewTagWidget*> tagWidgets;
    NewTagWidget* newTagEntry = nullptr;
    ScrollContainerWidget* scrollContainer = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* widget_2 = nullptr;
    QHBoxLayout* row = nullptr;
};

} // namespace Vesk::UI::Core
