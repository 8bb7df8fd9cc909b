#pragma once

#include "core/search/AutoCompleterSettings.h"
#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractItemModel;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace Vesk {
class AutoCompleter;
}

namespace Vesk::UI::Core {

class WordListForm;

// Why a query text cannot be searched, as a message for the user; empty
// when it can: too long, unbalanced quotation marks or brackets, or nothing
// but operators.
VESK_EXPORT QString searchTextProblem(const QString& text);
// The longest query text that is searched.
constexpr int kMaxSearchTextLength = 1000;

// The query input of the search page: one line (simple mode) or four boxes
// (advanced mode), one button that searches or, while a search runs,
// cancels, a words-and-roots list beside every box and an operators menu.
// It searches nothing itself: it emits search() and cancelSearch() and is
// told the progress.
class VESK_EXPORT SearchLineEdit : public QWidget
{
    Q_OBJECT
public:
    using CompleterFactory = std::function<Vesk::AutoCompleter*(QLineEdit*)>;

    explicit SearchLineEdit(QWidget* parent = nullptr);
    ~SearchLineEdit() override;

    void reset(const Vesk::UI::Search::UiSettings& settings);
    void initAutoComplete(QAbstractItemModel* model, Vesk::AutoCompleterSettings settings, CompleterFactory factory);
    void initAutoComplete(QAbstractItemModel* model, CompleterFactory factory);

    QString getAdvanceText() const;
    void setAdvanceText(const QString& text);
    void setSearchText(const QString& text);

    QString getSimpleSearchLineEditText() const;
    QString getAdvanceSearchAllWordsLineEditText() const;
    QString getAdvanceSearchAnyWordsLineEditText() const;
    QString getAdvanceSearchExactWordsLineEditText() const;
    QString getAdvanceSearchNoneWordsLineEditText() const;

    // The message shown for a query that cannot be searched; empty when none.
    QString message() const;
    // The words-and-roots list while it is open.
    WordListForm* wordListForm() const;

signals:
    void textChanged(const QString& text);
    void search(const QString& text);
    void cancelSearch();

public slots:
    void setProgressValue(int value);
    void setSearchHistoryModel(QAbstractItemModel* model);
    void setAutoCompleteModel(QAbstractItemModel* model, Vesk::AutoCompleterSettings settings);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onSimpleSearch();
    void onAdvanceSearch();
    void onSimpleSearchTextChange(QString text);
    void onSimpleSearchBtnClick();
    void onSimpleSearchReturnPressed();
    void onAdvanceSearchBtnClick();
    void onAdvanceSearchReturnPressed();
    void onRootDerivedSimple();
    void onWordItemDbClicked(const QString& text);
    void replaceQuestionMark(QLineEdit* lineEdit);

private:
    enum Box
    {
        Simple = 0,
        AllWords,
        AnyWords,
        ExactWords,
        NoneWords,
        BoxCount
    };

    void buildForm();
    void translateForm();
    void createOperatorsMenu();
    void setDirection(Qt::LayoutDirection direction);
    bool isSearchEnabled(const QString& text) const;
    void setDirectionSheets(Qt::LayoutDirection direction);
    bool isSearchInProgress() const;
    void setDynamicText();
    void setSearchButtonsEnabled(bool enabled);
    // Emits search() with the text, or shows why it cannot be searched.
    void requestSearch(const QString& text);
    void showMessage(const QString& message);
    // Closes the boxes' completions: a search has started.
    void closeCompletions();

    QWidget* m_simplePanel = nullptr;
    QWidget* m_advancedPanel = nullptr;
    QPushButton* m_advanceGoTo = nullptr;
    QPushButton* m_simpleGoTo = nullptr;
    QPushButton* m_simpleSearchBtn = nullptr;
    QPushButton* m_advanceSearchBtn = nullptr;
    QPushButton* m_operatorsBtn = nullptr;
    QLabel* m_simpleLabel = nullptr;
    std::array<QLabel*, BoxCount> m_boxLabels{};
    std::array<QLineEdit*, BoxCount> m_edits{};
    std::array<QPushButton*, BoxCount> m_wordRootButtons{};
    QLabel* m_messageLabel = nullptr;

    QPointer<QMenu> m_operatorsMenu;
    QPointer<QAbstractItemModel> m_historyModel;
    std::array<QPointer<Vesk::AutoCompleter>, BoxCount> m_completers{};
    Vesk::UI::Search::UiSettings m_settings;
    QString m_searchText;
    int m_progress = 100;
    bool m_cancelRequested = false;
    QPointer<QObject> m_wordRootButton;
    QPointer<WordListForm> m_wordListForm;
    bool m_wordsRootsDbExists = false;
};

} // namespace Vesk::UI::Core
