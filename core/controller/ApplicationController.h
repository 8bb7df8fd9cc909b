#pragma once

#include "core/base/Types.h"
#include "platform/os/Export.h"

#include <QMap>
#include <QMetaMethod>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QWidget;

namespace Vesk {

class Progress;

// The bus between the views. Every request is a public signal: views emit
// the requests and connect to those they serve. It lives on the GUI thread.
class VESK_EXPORT ApplicationController : public QObject
{
    Q_OBJECT
public:
    static ApplicationController* instance();

    // Whether some view serves the request, e.g. isServed(&ApplicationController::updateApp):
    // an entry whose request no view serves is not offered.
    template <class Signal> bool isServed(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }

signals:
    // --- shell
    // Emitted by the start-up object (AppRunner), the main menu and the book
    // page; served by AppRunner and the window frame (MainWindowWidget).
    void closeSplash(bool fillOnly);
    void applicationDisplayNameChanged(const QString& name);
    void loggedIn();
    void loggedOut();
    void escapeDocumentMaximized();
    void maximizeMainWindow(bool maximize);
    void showImportProgress(Vesk::Progress* progress, bool searchMode);
    void captionSearchBtnClicked(const QString& text);
    void captionSearchReturnPressed(const QString& text);
    void showHelp();
    void showAbout();
    void closeApp();
    void bringToFrontMainWindow();

    // --- main menu
    // Emitted by the main menu (and the library page's import); served by
    // the reader's main window, and sign-in and feedback by the main-window
    // base. The menu offers an entry only where isServed says so.
    void indexDedazed();
    void indexSubjectTree();
    void updateApp();
    void showFeedBackDialog();
    void showPersonality();
    void showBibliography();
    void showGallery();
    void showPhraseIndices();
    void addBook();
    void login(bool force);
    void downloadVeskTool(const QString& name);

    // --- views
    // Emitted by text menus, the search line, result, address and subject
    // views, phrase indices and the bibliography. The main-window base
    // serves the opening requests with one handler each (it opens the tab,
    // then the reader's window goes to the place); the reader's window
    // serves the searches and the pages; the library service records
    // openSeries as recent.
    void broadCastGlobalDocumentSettings();
    void searchTextInQuran(const QString& text);
    void searchTextInLibrary(const QString& text);
    void searchTextInSubject(const QString& text);
    void searchTextInCurrentDocument(const QString& text);
    void openSeries(const QStringList& seriesIds);
    void openDocumentBySeriesId(const QString& seriesId, int volume, int section, const QString& page,
                                int offset, int length);
    void openDocumentById(const QString& documentId, std::function<void(QWidget*)> onOpened);
    void showBibliographyById(const QString& seriesId);
    void showBibliographyInfo(const QString& kind, const QString& id, const QString& title);
    void showDictionary(const QString& text);
    // A verse for the Quran tool, which routes it once it exists.
    void showQuranVerse(int surah, int verse);
    void editResearchNote(const QString& documentId, const QString& noteId);
    void bookDblClicked(const QModelIndex& index);

    // --- library
    // Announcements of the library service, the download manager and the
    // reader's sync; the library service serves downloadCompleted and the
    // sync hand-over (importBookInfo*) and says when it has recorded a sync
    // (LibraryService::syncedBooksRecorded); pages refresh on the rest.
    void libraryDataUpdated();
    // The user deleted these series from the library; the reader's window
    // closes their tabs, so that no later start looks for them.
    void booksDeleted(const QStringList& seriesIds);
    void libraryServiceUpdated();
    void searchIndexUpdated();
    void downloadCompleted(Vesk::DownloadItemType type, const QString& id, const QString& filePath);
    void importBookInfoModel(std::shared_ptr<QAbstractItemModel> model, const QMap<QString, QString>& info);
    void importBookInfoXmls(const QStringList& xmls, const QMap<QString, QString>& info,
                            const QMap<QString, QString>& covers, const QStringList& files);

private:
    ApplicationController();
};

// Usage analytics. This build sends nothing: every call is a no-op.
class VESK_EXPORT AnalyticsUtil
{
public:
    static AnalyticsUtil* instance();
    void trackScreen(const QString&) {}
    void trackBookOpenFromLibrary(const QString&, const QString&) {}
    void trackTextSearch(const QString&, const QString&) {}
    void trackChangeCaret(bool) {}
    void trackChangeEndOfLine(bool) {}
    void trackChangeDiacritics(bool) {}
    void trackChangePageBreaks(bool) {}
    void trackChangeFootnotes(bool) {}
    void trackChangeColor(const QString&) {}
    void trackChangeStyle(const QString&) {}
    void trackLibraryFacet(const QString&) {}
};

} // namespace Vesk

Q_DECLARE_METATYPE(std::shared_ptr<QAbstractItemModel>)
