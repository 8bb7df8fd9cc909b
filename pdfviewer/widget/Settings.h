/*
 * Declares how the rest of the viewer reads and writes its preferences. Settings owns the
 * QSettings store and holds five group objects by value; each group keeps a plain pointer to that
 * same store, so a change made through one group goes to the store that the others read. Callers
 * get the object from instance(), pick a group through its accessor and call a getter or setter
 * there. Two groups also keep copies of some values in fields, and their inline getters return
 * those fields without going to the store.
 */
#pragma once

#include "platform/os/Export.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QSize>
#include <QStringList>

class QSettings;

// The viewer's preferences, one INI file per user, reached through one
// object per process. Values read on every paint are cached and re-read only
// by sync(); the others are read from the file's image on each call.
class VESK_EXPORT Settings : public QObject
{
    Q_OBJECT
public:
    // Page drawing preferences. The constructor is private, but the implicit copy constructor is
    // not: a copy shares the store yet keeps its own cached fields, which a later sync() on the
    // original does not update. Hold the result of pageItem() by reference.
    class VESK_EXPORT PageItemSettings
    {
    public:
        void sync();

        int cacheSize() const { return m_cacheSize; }
        void setCacheSize(int cacheSize);
        // The icons have no setter here, unlike the other cached values. The reference points at
        // the cached member, so copy the icon if it must survive a later change of that member.
        const QIcon& progressIcon() const { return m_progressIcon; }
        const QIcon& errorIcon() const { return m_errorIcon; }
        bool keepObsoletePixmaps() const { return m_keepObsoletePixmaps; }
        void setKeepObsoletePixmaps(bool keep);
        bool useDevicePixelRatio() const { return m_useDevicePixelRatio; }
        void setUseDevicePixelRatio(bool use);
        bool decoratePages() const { return m_decoratePages; }
        void setDecoratePages(bool decorate);
        bool decorateLinks() const { return m_decorateLinks; }
        void setDecorateLinks(bool decorate);
        bool decorateFormFields() const { return m_decorateFormFields; }
        void setDecorateFormFields(bool decorate);
        const QColor& backgroundColor() const { return m_backgroundColor; }
        void setBackgroundColor(const QColor& color);
        const QColor& paperColor() const { return m_paperColor; }
        void setPaperColor(const QColor& color);
        const QColor& highlightColor() const { return m_highlightColor; }
        void setHighlightColor(const QColor& color);

        // From here down the getters have no field behind them. The annotation colour therefore
        // costs a store lookup on each call, while the highlight colour above is a plain field
        // read.
        QColor annotationColor() const;
        void setAnnotationColor(const QColor& color);
        Qt::KeyboardModifiers copyToClipboardModifiers() const;
        void setCopyToClipboardModifiers(Qt::KeyboardModifiers modifiers);
        Qt::KeyboardModifiers addAnnotationModifiers() const;
        void setAddAnnotationModifiers(Qt::KeyboardModifiers modifiers);
        bool annotationOverlay() const;
        void setAnnotationOverlay(bool overlay);
        bool formFieldOverlay() const;
        void setFormFieldOverlay(bool overlay);

    private:
        // Lets Settings call the private constructor, so no other class can build a group around a
        // store of its own.
        friend class Settings;
        explicit PageItemSettings(QSettings* settings);

        QSettings* m_settings;
        // Counted in bytes: 32 * 1024 * 1024 is 33554432. As an int it can hold at most
        // 2147483647, so 2048 MB would no longer fit.
        int m_cacheSize = 32 * 1024 * 1024;
        QIcon m_progressIcon;
        QIcon m_errorIcon;
        bool m_keepObsoletePixmaps = false;
        bool m_useDevicePixelRatio = false;
        bool m_decoratePages = true;
        bool m_decorateLinks = true;
        bool m_decorateFormFields = true;
        // Has no initialiser, so it starts as an invalid QColor; the paper and highlight colours
        // below start as usable ones.
        QColor m_backgroundColor;
        QColor m_paperColor = Qt::white;
        QColor m_highlightColor = Qt::yellow;
    };

    class VESK_EXPORT PresentationViewSettings
    {
    public:
        // Here sync is a stored on/off preference, the one the dialog labels "Synchronize
        // presentation:". It reloads nothing, unlike the void sync() of the two caching groups and
        // of Settings itself.
        bool sync() const;
        void setSync(bool sync);
        int screen() const;
        void setScreen(int screen);
        QColor backgroundColor() const;
        void setBackgroundColor(const QColor& color);

    private:
        friend class Settings;
        explicit PresentationViewSettings(QSettings* settings) : m_settings(settings) {}
        QSettings* m_settings;
    };

    // Preferences of the document view, split like those of the page items: the block of inline
    // getters reads fields, and the getters from openUrl() on have no field.
    class VESK_EXPORT DocumentViewSettings
    {
    public:
        void sync();

        bool prefetch() const { return m_prefetch; }
        void setPrefetch(bool prefetch);
        int prefetchDistance() const { return m_prefetchDistance; }
        void setPrefetchDistance(int distance);
        int pagesPerRow() const { return m_pagesPerRow; }
        void setPagesPerRow(int pagesPerRow);
        bool highlightCurrentThumbnail() const { return m_highlightCurrentThumbnail; }
        void setHighlightCurrentThumbnail(bool highlight);
        bool limitThumbnailsToResults() const { return m_limitThumbnailsToResults; }
        void setLimitThumbnailsToResults(bool limit);
        qreal pageSpacing() const { return m_pageSpacing; }
        void setPageSpacing(qreal spacing);
        qreal thumbnailSpacing() const { return m_thumbnailSpacing; }
        void setThumbnailSpacing(qreal spacing);
        qreal thumbnailSize() const { return m_thumbnailSize; }
        void setThumbnailSize(qreal size);

        bool openUrl() const;
        void setOpenUrl(bool open);
        bool autoRefresh() const;
        void setAutoRefresh(bool autoRefresh);
        // This timeout and the prefetch one below have a getter only, so they cannot be changed
        // through this class.
        int autoRefreshTimeout() const;
        int prefetchTimeout() const;
        int highlightDuration() const;
        void setHighlightDuration(int milliseconds);
        QString sourceEditor() const;
        void setSourceEditor(const QString& command);
        Qt::KeyboardModifiers zoomModifiers() const;
        void setZoomModifiers(Qt::KeyboardModifiers modifiers);
        Qt::KeyboardModifiers rotateModifiers() const;
        void setRotateModifiers(Qt::KeyboardModifiers modifiers);
        Qt::KeyboardModifiers scrollModifiers() const;
        void setScrollModifiers(Qt::KeyboardModifiers modifiers);

    private:
        friend class Settings;
        // Only stores the pointer. Until sync() has run, the inline getters return the
        // initialisers below and not what the file holds.
        explicit DocumentViewSettings(QSettings* settings) : m_settings(settings) {}

        QSettings* m_settings;
        // These starting values are repeated as literals in SettingsDialog's reset methods, for
        // example 3 pages per row and a thumbnail size of 150. Change both places together, or
        // "Defaults" will give something else than a fresh object.
        bool m_prefetch = false;
        int m_prefetchDistance = 1;
        int m_pagesPerRow = 3;
        bool m_highlightCurrentThumbnail = false;
        bool m_limitThumbnailsToResults = false;
        qreal m_pageSpacing = 5.0;
        qreal m_thumbnailSpacing = 3.0;
        qreal m_thumbnailSize = 150.0;
    };

    // Main window preferences. The group has no cached field and no sync(), so its store pointer
    // is its only state.
    class VESK_EXPORT MainWindowSettings
    {
    public:
        bool trackRecentlyUsed() const;
        void setTrackRecentlyUsed(bool track);
        int recentlyUsedCount() const;
        void setRecentlyUsedCount(int count);
        QStringList recentlyUsed() const;
        void setRecentlyUsed(const QStringList& filePaths);

        bool restoreTabs() const;
        void setRestoreTabs(bool restore);
        bool restoreBookmarks() const;
        void setRestoreBookmarks(bool restore);
        bool restorePerFileSettings() const;
        void setRestorePerFileSettings(bool restore);

        // Plain numbers whose meaning is fixed by the settings dialog: 0 to 3 for top, bottom,
        // left and right here, and 0 to 2 for as needed, always and never in the visibility below.
        int tabPosition() const;
        void setTabPosition(int position);
        int tabVisibility() const;
        void setTabVisibility(int visibility);
        bool newTabNextToCurrentTab() const;
        void setNewTabNextToCurrentTab(bool nextTo);
        bool currentPageInWindowTitle() const;
        void setCurrentPageInWindowTitle(bool show);
        bool instanceNameInWindowTitle() const;
        void setInstanceNameInWindowTitle(bool show);
        bool synchronizeOutlineView() const;
        void setSynchronizeOutlineView(bool synchronize);

        QStringList fileToolBar() const;
        void setFileToolBar(const QStringList& names);
        QStringList editToolBar() const;
        void setEditToolBar(const QStringList& names);
        QStringList viewToolBar() const;
        void setViewToolBar(const QStringList& names);

        bool hasIconTheme() const;
        QString iconTheme() const;
        void setIconTheme(const QString& name);
        bool hasStyleSheet() const;
        QString styleSheet() const;
        void setStyleSheet(const QString& styleSheet);

        QByteArray geometry() const;
        void setGeometry(const QByteArray& geometry);
        QByteArray state() const;
        void setState(const QByteArray& state);

        QString openPath() const;
        void setOpenPath(const QString& folder);
        QString savePath() const;
        void setSavePath(const QString& folder);

        // The caller passes the fallback size for each dialog, since this class holds none.
        QSize settingsDialogSize(const QSize& defaultSize) const;
        void setSettingsDialogSize(const QSize& size);
        QSize fontsDialogSize(const QSize& defaultSize) const;
        void setFontsDialogSize(const QSize& size);
        QSize contentsDialogSize(const QSize& defaultSize) const;
        void setContentsDialogSize(const QSize& size);

        // Static, so the dialog can show the default tool bars without reading or changing the
        // stored ones.
        static QStringList defaultFileToolBar();
        static QStringList defaultEditToolBar();
        static QStringList defaultViewToolBar();

    private:
        friend class Settings;
        explicit MainWindowSettings(QSettings* settings) : m_settings(settings) {}
        QSettings* m_settings;
    };

    // The printer's values are Qt's QPrinter enumerations as numbers.
    class VESK_EXPORT PrintDialogSettings
    {
    public:
        bool collateCopies() const;
        void setCollateCopies(bool collate);
        int pageOrder() const;
        void setPageOrder(int order);
        int orientation() const;
        void setOrientation(int orientation);
        int colorMode() const;
        void setColorMode(int mode);
        int duplex() const;
        void setDuplex(int duplex);
        bool fitToPage() const;
        void setFitToPage(bool fit);
        unsigned pageSet() const;
        void setPageSet(unsigned pageSet);
        unsigned numberUp() const;
        void setNumberUp(unsigned numberUp);
        unsigned numberUpLayout() const;
        void setNumberUpLayout(unsigned layout);

    private:
        friend class Settings;
        explicit PrintDialogSettings(QSettings* settings) : m_settings(settings) {}
        QSettings* m_settings;
    };

    // The only public way to reach the object, since the constructor is private.
    static Settings* instance();
    ~Settings() override;

    void sync();

    // The accessors return references into this object, so they are valid only as long as it
    // lives.
    PageItemSettings& pageItem() { return m_pageItem; }
    PresentationViewSettings& presentationView() { return m_presentationView; }
    DocumentViewSettings& documentView() { return m_documentView; }
    MainWindowSettings& mainWindow() { return m_mainWindow; }
    PrintDialogSettings& printDialog() { return m_printDialog; }
    // Hands out the raw store for direct key access and for flushing it. The pointer is not const
    // even though the method is, so a caller can write past the groups, and their cached fields do
    // not see such a write.
    QSettings* store() const { return m_settings; }

private:
    explicit Settings(QObject* parent);

    static Settings* s_instance;

    // Must stay declared before the groups: members are initialised in declaration order, and each
    // group's constructor takes this pointer.
    QSettings* m_settings;
    PageItemSettings m_pageItem;
    PresentationViewSettings m_presentationView;
    DocumentViewSettings m_documentView;
    MainWindowSettings m_mainWindow;
    PrintDialogSettings m_printDialog;
};
