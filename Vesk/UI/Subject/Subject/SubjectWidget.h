#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QAbstractItemView>
#include <QDataStream>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QWidgetAction;
class Ui_SubjectForm;

namespace Vesk {
class FacetModel;
class RowDelegate;
} // namespace Vesk

namespace Vesk::Search {
class ISearchProxyModel;
struct HighlightSettings;
} // namespace Vesk::Search

namespace Vesk::UI::Core {
class FacetContainerWidget;
class FacetWidget;
class ILazyTextView;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Subject {

class CheckableModel;
class GotoDelegate;
class GotoDelegateMenu;
class KeywordFacetSortFilterProxyModel;

// The subject page: keywords, tags and subjects of the subject database in
// three checkable lists, narrowed by books, keyword types and items carried
// over from another list, and the places of the chosen items as result rows
// that open their book.
class VESK_EXPORT SubjectWidget : public QWidget, public Vesk::UI::Core::IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
    Q_PROPERTY(QAbstractItemView::SelectionMode selectionMode READ selectionMode WRITE setSelectionMode)

public:
    enum TabIndex
    {
        KeywordTab = 0,
        TagTab = 1,
        SubjectTab = 2
    };
    enum FieldName
    {
        NoField = 0,
        Keyword,
        Tag,
        Subject,
        BookID,
        KeywordType,
        RelatedKeyword,
        DerivedKeyword,
        PageNumber,
        StartOffset,
        TextLength,
        Section,
        Text,
        Volume,
        Address
    };
    enum FilterItems
    {
        NoItem = 0,
        SubjectItem,
        TextItem,
        TagItem,
        KeywordItem,
        AddressItem
    };

    explicit SubjectWidget(QWidget* parent = nullptr);
    ~SubjectWidget() override;

    QAbstractItemView::SelectionMode selectionMode() const;
    void setFuncBookIdToTitle(std::function<QString(const QString&)> function);

    static QString toString(FieldName field);
    static QString filterItemsToString(FilterItems item);
    static int toTabIndex(const QString& text);

    void addRelatedWidget(QObject* object, Vesk::UI::Core::WidgetRole role) override;

    // Shows the subjects whose title or keywords hold the words (a phrase in
    // quotation marks as the text menu sends it, or plain words).
    void searchText(const QString& text);

public slots:
    void onCurrentTabChanged(int tabIndex);
    void onGoToKeywords();
    void onGoToTags();
    void onGoToSubjects();
    void onShowResults();
    void onGoToKeywordsSingle(QString selectedItem);
    void onGoToTagsSingle(QString selectedItem);
    void onGoToSubjectsSingle(QString selectedItem);
    void onShowResultsSingle(QString selectedItem);
    void onUserEvent(QVariant eventData);
    void onHideFacetPanel(bool checked);
    void onFacetPanelMoved(int pos, int index);
    void onFilterMenu();
    void onSelectedItemsChanged(QString facetId, QMap<QString, QStringList> selectedItems, bool freezed);
    void onBookFilterChanged(QString FacetId, bool freezed);
    void onKeywordFilterChanged(QString FacetId, bool freezed);
    void onRelatedItemCurrentChanged(QModelIndex current, QModelIndex previous);
    void onDerivedtemCurrentChanged(QModelIndex current, QModelIndex previous);
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    void onRelatedKeywordsState(int state);
    void onFacetContextMenuRequested(QString FacetId, QModelIndex index, QPoint pos);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SubjectWidgetTest;

    static FieldName toFieldName(int tab);
    int currentTabIndex() const;
    void setCurrentTabIndex(int tab);
    CheckableModel* currentTabSearchModel(int tab) const;
    Vesk::FacetModel* currentTabHideModel(int tab) const;
    Vesk::UI::Core::FacetContainerWidget* currentTabFacetContainerWidget(int tab) const;
    GotoDelegateMenu* gotoMenuOf(int tab) const;

    void refill(int tab, bool uncheck, bool fetch);
    void gotoTabIndex(const QString& item, int tab, bool apply);
    void search(int tab, const QString& item);
    void createSubjectIndexDocuments();
    void updateDelegateTemplates(const QSet<QString>& hidden);
    void createFilterMenu();
    void setDynamicObjectsText();
    void initTabWidget();
    // A facet list with an Apply button, put in `menu` as its one entry.
    Vesk::UI::Core::FacetWidget* addMenuPanel(QMenu* menu, const QString& panelName, const QString& footerName,
                                              const QString& buttonName, QPushButton** apply,
                                              QWidgetAction** action);
    // The tag and subject tabs' lists are made when their tab is first
    // shown: most never are.
    void makeLists(int tab);
    // So are the related and derived keywords' lists, when their pane is.
    void makeRelatedLists();
    void applyBooks();
    void applyKeywordTypes();
    void markBooks();
    void markKeywordTypes();

    QSqlDatabase database;
    Ui_SubjectForm* ui;
    Vesk::Search::ISearchProxyModel* searchProxyModel = nullptr;
    std::shared_ptr<Vesk::Search::HighlightSettings> highlightSettings;
    QList<int> facetPanelSizes;
    QPushButton* hidePanelButton = nullptr;
    QPushButton* keywordTypeButton = nullptr;
    QPushButton* bookIdsButton = nullptr;
    QPushButton* filterMenuButton = nullptr;
    QMenu* keywordTypeMenu = nullptr;
    QMenu* booksMenu = nullptr;
    QMenu* filterMenu = nullptr;
    GotoDelegate* keywordGotoDelegate = nullptr;
    GotoDelegate* tagGotoDelegate = nullptr;
    GotoDelegate* subjectGotoDelegate = nullptr;
    GotoDelegateMenu* keywordGotoMenu = nullptr;
    GotoDelegateMenu* tagGotoMenu = nullptr;
    GotoDelegateMenu* subjectGotoMenu = nullptr;
    std::shared_ptr<Vesk::RowDelegate> rowDelegate;
    Vesk::UI::Core::ILazyTextView* lazyTextView = nullptr;
    // The book and keyword-type menus' lists, made as each menu first opens.
    Vesk::UI::Core::FacetWidget* bookFacetWidget = nullptr;
    Vesk::UI::Core::FacetWidget* keywordTypeFacetWidget = nullptr;
    QWidgetAction* bookFacetAction = nullptr;
    QWidgetAction* keywordTypeFacetAction = nullptr;
    CheckableModel* keywordModel = nullptr;
    CheckableModel* tagModel = nullptr;
    CheckableModel* subjectModel = nullptr;
    KeywordFacetSortFilterProxyModel* relatedKeywordModel = nullptr;
    KeywordFacetSortFilterProxyModel* derivedKeywordModel = nullptr;
    Vesk::FacetModel* bookModel = nullptr;
    QPointer<Vesk::FacetModel> bookWorkingCopy;
    Vesk::FacetModel* keywordTypeModel = nullptr;
    QPointer<Vesk::FacetModel> keywordTypeWorkingCopy;
    Vesk::FacetModel* subjectHideModel = nullptr;
    Vesk::FacetModel* tagHideModel = nullptr;
    Vesk::FacetModel* keywordHideModel = nullptr;
    std::function<QString(const QString&)> bookIdToTitle;
    QPushButton* applyButton = nullptr;
    QPushButton* applyKeywordButton = nullptr;
    bool tagListsMade = false;
    bool subjectListsMade = false;
    bool relatedListsMade = false;

    // Why the lists are empty, shown on the page's message line.
    enum DatabaseProblem
    {
        NoDatabaseProblem,
        MissingDatabase,
        NoDatabaseKey,
        UnreadableDatabase
    };
    QString databaseProblemText() const;
    void updateMessage();
    DatabaseProblem databaseProblem = NoDatabaseProblem;
    QLabel* messageLabel = nullptr;

    static bool firstShow;
    // The last search's count, written again after a language switch.
    int m_resultCount = 0;
};

// The page keeps no state of its own in a saved window.
VESK_EXPORT QDataStream& operator<<(QDataStream& out, const SubjectWidget& widget);
VESK_EXPORT QDataStream& operator>>(QDataStream& in, SubjectWidget& widget);

} // namespace Vesk::UI::Subject
