#pragma once

#include "Vesk/UI/AppBase/SuperMainWindow.h"

#include <QDataStream>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace Vesk::Document {
class IDocument;
class IRange;
} // namespace Vesk::Document

namespace Vesk::UI {
class WebEngineWidget;
namespace Core {
class FramedMainWindow;
}
namespace Library {
class LibraryWidget;
}
} // namespace Vesk::UI

class MainPages;
class QLabel;

namespace Ui {
class MainWindow;
}

// The reader's main window: the store page, the library, the book tabs
// ("View") and the search tabs ("Search") in a framed main window. It opens
// on the library, keeps its state between runs, installs the sample book,
// restarts the reader after a log-out, and answers the store page's scripts
// (the public slots; see StoreBridge). Its pages are built by MainPages, the
// store's calls are StoreCalls' work and the sample book SampleBook's.
class VESK_EXPORT MainWindow : public AppBase::SuperMainWindow
{
    Q_OBJECT
public:
    MainWindow(const QString& windowId, const QString& page1ResourceFilePath, QWidget* parent = nullptr);
    ~MainWindow() override;

    Vesk::UI::Core::TabWidget* getDocumentTabWidget() override;
    Vesk::UI::Core::TabWidget* getSearchTabWidget() override;
    QWidget* getLibraryWidget() override;
    void activateDocumentPage() override;
    void activateSearchPage() override;
    void activateLibraryPage() override;

    Vesk::UI::Core::FramedMainWindow* framedMainWindow() const;
    Vesk::UI::WebEngineWidget* storePage() const;

    // The store page's address, with the signed-in person and the return
    // address in its query.
    QUrl accountUrl() const;
    QString returnAddress() const { return m_returnAddress; }

    // Copies the sample book into the downloads and has it imported, unless
    // the library has it already; true when an import was started.
    bool installSampleBook();
    // Opens the sample book's tab once it is imported: at once when the
    // import ends within a short wait, else when the import is announced.
    void openSampleBook();
    // Asks for the reader to be started again, with its data reset, and ends
    // this run.
    void restartAfterLogout();

    // The place in an open volume, when it is that volume of the series;
    // null for another volume or a place it does not have.
    static std::shared_ptr<Vesk::Document::IRange> placeInBook(const Vesk::Document::IDocument& document,
                                                               const QString& seriesId, int volume,
                                                               int section, const QString& page, int offset,
                                                               int length);

public slots:
    void loginUser(const QString& returnAddress);
    void callLogin(bool isLogin, const QString& veskUserId);
    void download(const QJsonObject& seriesIdJson);
    void preview(const QJsonObject& seriesIdJson);
    void purchase(const QJsonObject& purchase);
    void wishListUpdate();
    void socialNetwork(const QString& network, const QString& address);
    void openUrl(const QString& address);
    QString myBookList();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const MainWindow& window);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, MainWindow& window);

    void initBookTabs();
    void initSearchTabs();
    // Opens (or finds) the search tab of the text, or only the search page
    // for an empty text.
    void searchInLibrary(const QString& text);
    void updateNoBookHint();
    void showGallery();
    void initPhraseIndices();
    void initSubjectTrees();
    void initSubjectPage();
    // The store page's first address is loaded once the book has had the
    // start to itself, or when the page is shown first.
    void loadStorePageOnce();
    // Shows a place in the book tab of a series (placeInBook); the base
    // window has opened the tab.
    void showPlaceInBook(const QString& seriesId, int volume, int section, const QString& page, int offset,
                         int length) override;
    void initBibliography();
    // "Import Book" (the menus, Ctrl+O) and package files dropped on the
    // window, in editions that import books.
    void initBookImport();

    Ui::MainWindow* ui;
    // The pages in the main tabs (see MainPages).
    std::unique_ptr<MainPages> m_pages;
    QPointer<QLabel> m_noBookHint;
    QString m_returnAddress;
    QObject* m_bridge = nullptr;
    QPointer<QWidget> m_gallery;
    bool m_storeLoaded = false;
};

// The saved state: the base window's, then the framed window's.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const MainWindow& window);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, MainWindow& window);
