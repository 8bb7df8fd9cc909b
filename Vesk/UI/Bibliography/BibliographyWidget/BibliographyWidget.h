#pragma once

#include "platform/os/Export.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;

namespace Vesk {
class AbstractItemFilterProxyModel;
class TreeModel;
} // namespace Vesk

namespace Vesk::UI::Core {
class DocumentCoverView;
class MenuWidget;
class TreeWidget;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Document {
class DocumentWidget;
}

namespace Vesk::UI::Bibliography {

// The bibliography page: the library's books in a table filtered by title
// and author, their authors in a tree, the chosen book's cover and three
// tabs: its information, its introduction and its author's introduction.
class VESK_EXPORT BibliographyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BibliographyWidget(QWidget* parent = nullptr, const QString& seriesId = QString());
    ~BibliographyWidget() override;

    // Shows a book or an author by a key such as "book12" or "author7".
    bool selectNode(const QString& key);
    // Selects the series' row and fills the tabs; with the kind "author" and
    // a known author, shows the author's tab. False when no row has the series.
    bool showBiblioInfo(const QString& authorId, const QString& seriesId, const QString& kind);
    void checkBookInfoTab(const QString& seriesId);

    QString currentSeries() const { return currentSeriesId; }

    // The widgets, by the names a style sheet finds them by.
    QLineEdit* lineEdit;
    QTableView* tableView;
    QLabel* statusLabel;
    Core::TreeWidget* tree;
    QPushButton* imgBook;
    QTabWidget* listTabs;
    QTabWidget* tabWidget;
    QWidget* tab_BookInfo;
    QWidget* tab_AboutBook;
    QWidget* tab_AboutAuthor;
    QPushButton* openBookBtn;
    QPushButton* openBookBtn1;
    QPushButton* bookTocTreeBtn;
    QPushButton* bookTocTreeBtn_2;
    QPushButton* bookTocSearchBtn;
    QPushButton* bookTocSearchBtn_2;
    QPushButton* biographyBtn;
    QSplitter* splitter;
    QSplitter* splitter_2;
    Document::DocumentWidget* BookInfoDocument;
    Document::DocumentWidget* AboutBookDocument;
    Document::DocumentWidget* AboutAuthorDocument;
    // The text menus of the three tabs.
    Core::MenuWidget* MenuWidget;
    Core::MenuWidget* MenuWidget3;
    Core::MenuWidget* MenuWidget4;

public slots:
    void onTreeNodeActivated(const QModelIndex& index);
    void onRowDbClick(const QModelIndex& index);
    void onBookImageclicked(bool);
    void onOpenBook();
    void onResizeIconSplitter(int, int);
    // The biography of the author shown, in a window of its own.
    void onShowBiography();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupForm();
    void retranslate();
    void onFilterTextChanged(const QString& text);
    void checkBookTab(const QString& seriesId);
    void checkAuthorTab(const QString& authorId);
    void initTabWidget();
    void selectRow(const QModelIndex& index);
    // A new tree of the library's authors, and a first book when none shows.
    void onLibraryUpdated();

    AbstractItemFilterProxyModel* bookProxyModel = nullptr;
    QAbstractItemModel* seriesTreeModel = nullptr;
    QPointer<Core::DocumentCoverView> coverView;
    // The contents of the two introductions.
    QPointer<TreeModel> bookTocModel;
    QPointer<TreeModel> authorTocModel;
    QString currentSeriesId;
    QString currentAuthorId;
    QString currentAuthorName;
};

} // namespace Vesk::UI::Bibliography
