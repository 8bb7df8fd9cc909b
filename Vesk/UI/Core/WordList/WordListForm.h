#pragma once

#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"
#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSqlDatabase;
class QTabWidget;

namespace Vesk::UI::Core {

// Rows of one height, measured once on the first row.
class VESK_EXPORT WordListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit WordListItemDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable int m_rowHeight = 0;
};

// The words-and-roots list: a "Root" tab (roots, and the words of the chosen
// root) and a "Word" tab (words, and the roots of the chosen word). A double
// click or "Select" sends a word as it is and a root between "#" signs; the
// dialog stays open for more. It runs no SQL itself: each list's model and
// the function that refills it from a text come from the caller.
class VESK_EXPORT WordListForm : public FrameWidget
{
    Q_OBJECT
public:
    using FilterFunction = std::function<void(const QString& text)>;

    explicit WordListForm(QWidget* parent = nullptr);
    ~WordListForm() override;

    void setRootListModel(QAbstractItemModel* model, FilterFunction function);
    void setWordListModel(QAbstractItemModel* model, FilterFunction function);
    void setRootofWordListModel(QAbstractItemModel* model, FilterFunction function);
    void setWordofRootListModel(QAbstractItemModel* model, FilterFunction function);

    // Shows why the lists are empty and disables them.
    void setUnavailable(const QString& message);

    // The user's "?" and "*" as SQL's "_" and "%".
    static QString& toSqliteWildCard(QString& text);

signals:
    void wordRootItemDbClicked(QString text);

public slots:
    void onWordsSelectionChange(const QModelIndex& current, const QModelIndex& previous);
    void onWordRootsSelectionChange(const QModelIndex& current, const QModelIndex& previous);
    void onRootsSelectionChange(const QModelIndex& current, const QModelIndex& previous);
    void onRootWordsSelectionChange(const QModelIndex& current, const QModelIndex& previous);
    void onWordsLineEditTextChanged();
    void onRootsLineEditTextChanged();
    void onWordListDoubleClicked(const QModelIndex& index);
    void onRootListDoubleClicked(const QModelIndex& index);
    void onSelectRootBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    QString getSelectedWord() const;
    void showRoot(const QString& root);
    void showWord(const QString& word);
    void setDynamicText();
    QListView* makeList(QWidget* parent, const char* name);

    QTabWidget* m_tabs;
    QLineEdit* m_rootLine;
    QLineEdit* m_wordLine;
    QListView* m_roots;
    QListView* m_rootWords;
    QListView* m_words;
    QListView* m_wordRoots;
    QLabel* m_selectedCaption;
    QLabel* m_selected;
    QLabel* m_rootsLabel[2];
    QLabel* m_wordsLabel[2];
    QPushButton* m_select;
    QLabel* m_unavailable;
    FilterFunction m_rootsFilter;
    FilterFunction m_wordsFilter;
    FilterFunction m_rootsOfWord;
    FilterFunction m_wordsOfRoot;
};

// Fills the dialog from an open words-and-roots database: full lists of
// words and roots, "contains" filters, and the words of a root and roots of
// a word. The models are children of the dialog; the queries live as long
// as the dialog's functions.
VESK_EXPORT void fillWordListForm(WordListForm* form, const QSqlDatabase& db);

} // namespace Vesk::UI::Core
