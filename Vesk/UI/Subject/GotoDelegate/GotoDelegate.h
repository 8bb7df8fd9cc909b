#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace Vesk::UI::Subject {

// The go-to menu of a list of the subject page: for the item it was opened
// for, go to its tags, subjects or keywords, or to the search results. The
// list's kind is the page's tab it serves and decides the entries: -1 all
// four; 0 (keywords) Tag, Subject, Results; 1 (tags) Subject, Keyword,
// Results; 2 (subjects) Tag, Keyword, Results; any other none. Draws
// nothing itself.
class VESK_EXPORT GotoDelegateMenu : public QWidget
{
    Q_OBJECT
public:
    // The signals go to the page's slots onGoToTagsSingle,
    // onGoToSubjectsSingle, onGoToKeywordsSingle and onShowResultsSingle,
    // those of them it has.
    GotoDelegateMenu(int kind, QWidget* page);

    QMenu* menu() const { return m_menu; }
    int kind() const { return m_kind; }
    QString currentText() const { return m_currentText; }
    void setCurrentText(const QString& text) { m_currentText = text; }

signals:
    void gotoTag(QString item);
    void gotoSubject(QString item);
    void gotoKeyword(QString item);
    void gotoResult(QString item);

public slots:
    void onGotoTag();
    void onGotoSubject();
    void onGotoKeyword();
    void onGotoResult();
    void setDynamicObjectsText();

protected:
    void changeEvent(QEvent* event) override;

private:
    QMenu* m_menu;
    QAction* m_tagAction;
    QAction* m_subjectAction;
    QAction* m_keywordAction;
    QAction* m_resultAction;
    int m_kind;
    QString m_currentText;
};

// The item delegate of the subject page's lists: a 16-pixel strip at the
// left of every cell, with an arrow in the last column of a hovered or
// selected row that opens the go-to menu; a double click follows the item;
// a cut text shows whole as a tool tip; digits in the locale's digits.
class VESK_EXPORT GotoDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GotoDelegate(int kind, QWidget* page);
    ~GotoDelegate() override;

    GotoDelegateMenu* gotoMenu() const { return m_menu.get(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

private:
    QPixmap m_hoverArrow;
    QPixmap m_selectedArrow;
    std::unique_ptr<GotoDelegateMenu> m_menu;
    int m_kind;
};

} // namespace Vesk::UI::Subject
