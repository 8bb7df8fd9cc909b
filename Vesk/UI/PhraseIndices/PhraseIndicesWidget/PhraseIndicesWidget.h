#pragma once

#include "Vesk/UI/Core/Global.h"

#include "core/document/PhraseIndex.h"

#include <QDataStream>
#include <QModelIndex>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QStringListModel;
class QTableView;

namespace Vesk {
class AutoCompleter;
}

namespace Vesk::UI::Core {
class CountWidget;
class LayoutButtonWidget;
class MenuWidget;
class LazyTextViewWidget;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Document {
class DocumentWidget;
}

namespace Vesk::UI::Core {
class FramedMainWindow;
}

namespace Vesk::UI::PhraseIndices {

class AddressProxyModel;
class ListDelegate;

// A page of the main window for browsing phrase indices: a filter bar
// (category, language, books, surah, search text), the table of indices
// with their counts, the places of the chosen index with excerpts, and the
// book at the chosen place with the place marked.
class VESK_EXPORT PhraseIndicesWidget : public QWidget
{
    Q_OBJECT
public:
    using Category = std::shared_ptr<Vesk::Document::PhraseIndex::ICategory>;

    PhraseIndicesWidget(QVector<Category> categories, Vesk::Document::PhraseIndex::FactoryType type,
                        const QString& title, QWidget* parent = nullptr);
    ~PhraseIndicesWidget() override;

    // One page per exclusive category of the store of `type`, then one
    // page "PhraseIndices" for the others: the title and categories of
    // each, in order, for a window that makes the pages later.
    struct PageCategories
    {
        QString title;
        QVector<Category> categories;
    };
    static QVector<PageCategories> pagesOf(Vesk::Document::PhraseIndex::FactoryType type);
    // Makes those pages in the window. Gives the pages made, in order.
    static QList<PhraseIndicesWidget*> addPagesToMainWindow(Core::FramedMainWindow* window,
                                                             Vesk::Document::PhraseIndex::FactoryType type);

    // For tests and the main window's state.
    QStringList selectedBooks() const { return m_selectedBooks; }
    QStringList availableBooks() const { return m_availableBooks; }
    int currentSurah() const { return m_currentSurah; }
    Vesk::Document::PhraseIndex::IIndexModel* indexModel() const { return m_indexModel.get(); }
    AddressProxyModel* addressModel() const { return m_addressProxy; }

public slots:
    void dataChanged();
    void categoryFilterChanged(int currentIndex);
    void languageFilterChanged(int currentIndex);
    void bookFilterChanged();
    void indexDblClicked(const QModelIndex& index);
    void onUserEvent(QVariant eventData);
    void addressCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const PhraseIndicesWidget& page);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, PhraseIndicesWidget& page);

    void buildForm();
    void retranslate();
    void filterCategory(const Category& category);
    void loadLanguages();
    void languageFilter(Vesk::Document::PhraseIndex::Language language);
    void updateBooks(const QVector<std::shared_ptr<Vesk::Document::PhraseIndex::IBook>>& books);
    void searchIndices();
    void loadCurrentAddresses();
    void chooseBooks();
    void updateBooksButton();
    void buildCategoryModel();
    Category currentCategory() const;

    // The form.
    QWidget* m_filterBar = nullptr;
    QPushButton* m_sortAddressesBtn = nullptr;
    QPushButton* m_booksBtn = nullptr;
    QComboBox* m_languageComboBox = nullptr;
    QWidget* m_surahContainer = nullptr;
    QLineEdit* m_surahLineEdit = nullptr;
    QLabel* m_surahLabel = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QComboBox* m_categoryComboBox = nullptr;
    QSplitter* m_splitterIndicesAndAddresses = nullptr;
    QTableView* m_indicesTable = nullptr;
    Core::CountWidget* m_countWidget = nullptr;
    QSplitter* m_splitter = nullptr;
    Core::LazyTextViewWidget* m_addressesView = nullptr;
    Document::DocumentWidget* m_documentWidget = nullptr;
    Core::LayoutButtonWidget* m_layoutButton = nullptr;
    Core::MenuWidget* m_addressesMenu = nullptr;
    // The reader chose the addresses alone: a chosen place does not bring the book back.
    bool m_addressesOnly = false;

    QVector<Category> m_categories;
    QStandardItemModel* m_categoryModel = nullptr;
    QVector<Vesk::Document::PhraseIndex::Language> m_languages;
    QStandardItemModel* m_languageModel = nullptr;
    QStringList m_availableBooks;
    QStringList m_selectedBooks;
    std::unique_ptr<Vesk::Document::PhraseIndex::IIndexModel> m_indexModel;
    QTimer m_searchTimer;
    AddressProxyModel* m_addressProxy = nullptr;
    ListDelegate* m_delegate = nullptr;
    QStringListModel* m_surahModel = nullptr;
    Vesk::AutoCompleter* m_surahCompleter = nullptr;
    int m_currentSurah = 0;
    std::shared_ptr<Vesk::Document::PhraseIndex::IFactory> m_factory;
    bool m_languageLoading = false;
    bool m_shownOnce = false;
    QString m_title;
};

// The saved state: the chosen books.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const PhraseIndicesWidget& page);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, PhraseIndicesWidget& page);

} // namespace Vesk::UI::PhraseIndices
