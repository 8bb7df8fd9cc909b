/*
 * Holds the viewer's preferences in one INI file, split into groups that share a single QSettings
 * object. Page item values and the layout values of the document view are also kept in members,
 * which sync() loads and the setters update together with the file. The remaining getters ask
 * QSettings on each call, so they need no reloading. Defaults are given where a value is read and
 * are not written to the file, which therefore holds just what has been set. Several setters drop
 * values outside their range and leave the earlier one in force.
 */
#include "pdfviewer/widget/Settings.h"

#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

Settings* Settings::s_instance = nullptr;

namespace {

// A missing key yields the default, which arrives as a colour and takes the first return. A colour
// stored by a setter comes back the same way, while a value written by hand, such as red or
// #ff0000, arrives as text and is parsed. Callers have to be ready for an invalid colour.
QColor readColor(const QSettings* settings, const QString& key, const QColor& defaultValue)
{
    const QVariant value = settings->value(key, QVariant::fromValue(defaultValue));
    if (value.type() == QVariant::Color)
        return value.value<QColor>();
    // A text that names no colour gives an invalid colour, not the default.
    if (value.canConvert<QString>()) {
        const QColor color(value.toString());
        if (color.isValid())
            return color;
    }
    return QColor();
}

// Modifiers are stored as the integer of their flags: Ctrl with Shift is 0x04000000 | 0x02000000,
// so 100663296. The fallback covers just a missing key; a stored text that is no number converts
// to 0, meaning no modifier.
Qt::KeyboardModifiers readModifiers(const QSettings* settings, const QString& key,
                                    Qt::KeyboardModifiers fallback)
{
    return Qt::KeyboardModifiers(settings->value(key, static_cast<int>(fallback)).toInt());
}

// Strips the blanks around each name, so that " zoomIn" is stored as "zoomIn". The order, repeated
// names and empty names are kept.
QStringList trimmed(const QStringList& names)
{
    QStringList result;
    for (const QString& name : names)
        result << name.trimmed();
    return result;
}

// Starting folder for opening and saving until one is stored. Qt returns an empty string if the
// platform names no such folder.
QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

// Created on first use and owned by the application object, which deletes it at its own end. The
// application therefore has to exist before the first call, or the instance has no owner.
Settings* Settings::instance()
{
    if (!s_instance)
        s_instance = new Settings(QCoreApplication::instance());
    return s_instance;
}

// Members are initialised in the order the class declares them, whatever the order here, so
// m_settings has to be declared ahead of the groups that receive its pointer. The groups do not
// own it: it is a child of this object.
Settings::Settings(QObject* parent)
    : QObject(parent),
      m_settings(new QSettings(Vesk::Settings::getUserSettingPath(QStringLiteral("folvoview")),
                               QSettings::IniFormat, this)),
      m_pageItem(m_settings), m_presentationView(m_settings), m_documentView(m_settings),
      m_mainWindow(m_settings), m_printDialog(m_settings)
{}

Settings::~Settings()
{
    // Cleared so that a later instance() call builds a new object and does not return a deleted
    // one.
    s_instance = nullptr;
}

void Settings::sync()
{
    // Comes first: it writes pending changes and takes in those other programs made to the file,
    // and the two groups then reload their members from the result. The other groups keep no
    // copies and need no reload.
    m_settings->sync();
    m_pageItem.sync();
    m_documentView.sync();
}

// Page items

Settings::PageItemSettings::PageItemSettings(QSettings* settings)
    : m_settings(settings), m_backgroundColor(Vesk::getQColor(QStringLiteral("Background")))
{}

// Replaces every member with the stored value or its default. Values set through the setters
// survive, since those write to QSettings as well.
void Settings::PageItemSettings::sync()
{
    // The default is 33554432, which is 32 times 1024 times 1024.
    m_cacheSize = m_settings->value("pageItem/cacheSize", 32 * 1024 * 1024).toInt();
    m_progressIcon = QIcon();
    // The icon theme is asked first; the built-in image stands in if the theme has no such icon.
    m_errorIcon =
        QIcon::fromTheme(QStringLiteral("image-missing"), QIcon(QStringLiteral(":/icons/image-missing.svg")));
    m_keepObsoletePixmaps = m_settings->value("pageItem/keepObsoletePixmaps", false).toBool();
    m_useDevicePixelRatio = m_settings->value("pageItem/useDevicePixelRatio", false).toBool();
    m_decoratePages = m_settings->value("pageItem/decoratePages", true).toBool();
    m_decorateLinks = m_settings->value("pageItem/decorateLinks", true).toBool();
    m_decorateFormFields = m_settings->value("pageItem/decorateFormFields", true).toBool();
    // The default is looked up again at each reload, so as long as no colour is stored, the
    // members follow what getQColor returns at that time.
    m_backgroundColor =
        readColor(m_settings, "pageItem/backgroundColor", Vesk::getQColor(QStringLiteral("Background")));
    m_paperColor = readColor(m_settings, "pageItem/paperColor", Qt::white);
    m_highlightColor = readColor(m_settings, "pageItem/highlightColor", Qt::yellow);
}

void Settings::PageItemSettings::setCacheSize(int cacheSize)
{
    // Zero is accepted. A negative size changes neither the member nor the file, so the two stay
    // equal.
    if (cacheSize >= 0) {
        m_cacheSize = cacheSize;
        m_settings->setValue("pageItem/cacheSize", cacheSize);
    }
}

// The member and the file are changed together, here and in the setters below that have a member.
// Changing the member alone would last until the next sync(), and changing the file alone would
// show only after it.
void Settings::PageItemSettings::setKeepObsoletePixmaps(bool keep)
{
    m_keepObsoletePixmaps = keep;
    m_settings->setValue("pageItem/keepObsoletePixmaps", keep);
}

void Settings::PageItemSettings::setUseDevicePixelRatio(bool use)
{
    m_useDevicePixelRatio = use;
    m_settings->setValue("pageItem/useDevicePixelRatio", use);
}

void Settings::PageItemSettings::setDecoratePages(bool decorate)
{
    m_decoratePages = decorate;
    m_settings->setValue("pageItem/decoratePages", decorate);
}

void Settings::PageItemSettings::setDecorateLinks(bool decorate)
{
    m_decorateLinks = decorate;
    m_settings->setValue("pageItem/decorateLinks", decorate);
}

void Settings::PageItemSettings::setDecorateFormFields(bool decorate)
{
    m_decorateFormFields = decorate;
    m_settings->setValue("pageItem/decorateFormFields", decorate);
}

// The colour is stored as a colour and not as text, so readColor returns it without parsing.
void Settings::PageItemSettings::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    m_settings->setValue("pageItem/backgroundColor", color);
}

void Settings::PageItemSettings::setPaperColor(const QColor& color)
{
    m_paperColor = color;
    m_settings->setValue("pageItem/paperColor", color);
}

void Settings::PageItemSettings::setHighlightColor(const QColor& color)
{
    m_highlightColor = color;
    m_settings->setValue("pageItem/highlightColor", color);
}

// Has no member behind it: each call reads the file's value, so a change is seen at once, without
// sync().
QColor Settings::PageItemSettings::annotationColor() const
{
    return readColor(m_settings, "pageItem/annotationColor", Qt::yellow);
}

void Settings::PageItemSettings::setAnnotationColor(const QColor& color)
{
    m_settings->setValue("pageItem/annotationColor", color);
}

// The default is Shift here and Ctrl for adding annotations, so the two actions stay apart until
// the user changes one of them.
Qt::KeyboardModifiers Settings::PageItemSettings::copyToClipboardModifiers() const
{
    return readModifiers(m_settings, "pageItem/copyToClipboardModifiers", Qt::ShiftModifier);
}

void Settings::PageItemSettings::setCopyToClipboardModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("pageItem/copyToClipboardModifiers", static_cast<int>(modifiers));
}

Qt::KeyboardModifiers Settings::PageItemSettings::addAnnotationModifiers() const
{
    return readModifiers(m_settings, "pageItem/addAnnotationModifiers", Qt::ControlModifier);
}

void Settings::PageItemSettings::setAddAnnotationModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("pageItem/addAnnotationModifiers", static_cast<int>(modifiers));
}

// Off until stored, whereas the form field overlay below is on until stored.
bool Settings::PageItemSettings::annotationOverlay() const
{
    return m_settings->value("pageItem/annotationOverlay", false).toBool();
}

void Settings::PageItemSettings::setAnnotationOverlay(bool overlay)
{
    m_settings->setValue("pageItem/annotationOverlay", overlay);
}

bool Settings::PageItemSettings::formFieldOverlay() const
{
    return m_settings->value("pageItem/formFieldOverlay", true).toBool();
}

void Settings::PageItemSettings::setFormFieldOverlay(bool overlay)
{
    m_settings->setValue("pageItem/formFieldOverlay", overlay);
}

// Presentation view

bool Settings::PresentationViewSettings::sync() const
{
    // A stored on/off choice, despite the name it shares with the reloading methods of other
    // groups; it loads nothing.
    return m_settings->value("presentationView/sync", false).toBool();
}

void Settings::PresentationViewSettings::setSync(bool sync)
{
    m_settings->setValue("presentationView/sync", sync);
}

int Settings::PresentationViewSettings::screen() const
{
    const int screen = m_settings->value("presentationView/screen", -1).toInt();
    // Checked on reading because the number of screens can change after the value was stored. With
    // two screens, 0 and 1 are returned as they are and 2 becomes -1, the same as when nothing is
    // stored.
    return screen < -1 || screen >= QGuiApplication::screens().count() ? -1 : screen;
}

// Stored unchecked. A number that is out of range now is kept, and screen() returns it again once
// enough screens are connected.
void Settings::PresentationViewSettings::setScreen(int screen)
{
    m_settings->setValue("presentationView/screen", screen);
}

QColor Settings::PresentationViewSettings::backgroundColor() const
{
    // The invalid default marks that no colour has been chosen; PresentationView then uses the
    // paper colour of the page items.
    return readColor(m_settings, "presentationView/backgroundColor", QColor());
}

void Settings::PresentationViewSettings::setBackgroundColor(const QColor& color)
{
    m_settings->setValue("presentationView/backgroundColor", color);
}

// Document view

void Settings::DocumentViewSettings::sync()
{
    m_prefetch = m_settings->value("documentView/prefetch", false).toBool();
    // With the default of 1, PresentationView prefetches the current page and the one after it,
    // since half of 1 rounds down to 0 pages behind.
    m_prefetchDistance = m_settings->value("documentView/prefetchDistance", 1).toInt();
    m_pagesPerRow = m_settings->value("documentView/pagesPerRow", 3).toInt();
    m_highlightCurrentThumbnail = m_settings->value("documentView/highlightCurrentThumbnail", false).toBool();
    m_limitThumbnailsToResults = m_settings->value("documentView/limitThumbnailsToResults", false).toBool();
    m_pageSpacing = m_settings->value("documentView/pageSpacing", 5.0).toReal();
    m_thumbnailSpacing = m_settings->value("documentView/thumbnailSpacing", 3.0).toReal();
    m_thumbnailSize = m_settings->value("documentView/thumbnailSize", 150.0).toReal();
}

// PresentationView reads this while it is being constructed, so a change takes effect in the next
// presentation.
void Settings::DocumentViewSettings::setPrefetch(bool prefetch)
{
    m_prefetch = prefetch;
    m_settings->setValue("documentView/prefetch", prefetch);
}

void Settings::DocumentViewSettings::setPrefetchDistance(int distance)
{
    // Zero and negative distances are ignored; turning prefetching off is the task of setPrefetch.
    if (distance > 0) {
        m_prefetchDistance = distance;
        m_settings->setValue("documentView/prefetchDistance", distance);
    }
}

void Settings::DocumentViewSettings::setPagesPerRow(int pagesPerRow)
{
    // A row has to hold at least one page, so with 3 stored, passing 0 leaves 3 in place.
    if (pagesPerRow > 0) {
        m_pagesPerRow = pagesPerRow;
        m_settings->setValue("documentView/pagesPerRow", pagesPerRow);
    }
}

void Settings::DocumentViewSettings::setHighlightCurrentThumbnail(bool highlight)
{
    m_highlightCurrentThumbnail = highlight;
    m_settings->setValue("documentView/highlightCurrentThumbnail", highlight);
}

void Settings::DocumentViewSettings::setLimitThumbnailsToResults(bool limit)
{
    m_limitThumbnailsToResults = limit;
    m_settings->setValue("documentView/limitThumbnailsToResults", limit);
}

void Settings::DocumentViewSettings::setPageSpacing(qreal spacing)
{
    // Zero is allowed and puts pages edge to edge. A NaN fails the comparison too and is ignored
    // like a negative value.
    if (spacing >= 0.0) {
        m_pageSpacing = spacing;
        m_settings->setValue("documentView/pageSpacing", spacing);
    }
}

void Settings::DocumentViewSettings::setThumbnailSpacing(qreal spacing)
{
    if (spacing >= 0.0) {
        m_thumbnailSpacing = spacing;
        m_settings->setValue("documentView/thumbnailSpacing", spacing);
    }
}

void Settings::DocumentViewSettings::setThumbnailSize(qreal size)
{
    // Unlike the spacings, the size may not be zero, as a thumbnail needs some extent.
    if (size > 0.0) {
        m_thumbnailSize = size;
        m_settings->setValue("documentView/thumbnailSize", size);
    }
}

bool Settings::DocumentViewSettings::openUrl() const
{
    return m_settings->value("documentView/openUrl", true).toBool();
}

void Settings::DocumentViewSettings::setOpenUrl(bool open)
{
    m_settings->setValue("documentView/openUrl", open);
}

bool Settings::DocumentViewSettings::autoRefresh() const
{
    return m_settings->value("documentView/autoRefresh", false).toBool();
}

void Settings::DocumentViewSettings::setAutoRefresh(bool autoRefresh)
{
    m_settings->setValue("documentView/autoRefresh", autoRefresh);
}

int Settings::DocumentViewSettings::autoRefreshTimeout() const
{
    // Read from the file with 750 as the default; like the prefetch timeout below, it can be
    // changed by editing the file.
    return m_settings->value("documentView/autoRefreshTimeout", 750).toInt();
}

int Settings::DocumentViewSettings::prefetchTimeout() const
{
    return m_settings->value("documentView/prefetchTimeout", 250).toInt();
}

int Settings::DocumentViewSettings::highlightDuration() const
{
    return m_settings->value("documentView/highlightDuration", 5000).toInt();
}

void Settings::DocumentViewSettings::setHighlightDuration(int milliseconds)
{
    // Zero passes, a negative duration is dropped. No member has to be kept in step, because the
    // getter reads the file.
    if (milliseconds >= 0)
        m_settings->setValue("documentView/highlightDuration", milliseconds);
}

QString Settings::DocumentViewSettings::sourceEditor() const
{
    return m_settings->value("documentView/sourceEditor", QString()).toString();
}

void Settings::DocumentViewSettings::setSourceEditor(const QString& command)
{
    m_settings->setValue("documentView/sourceEditor", command);
}

// Zooming, rotating and scrolling default to Ctrl, Shift and Alt, three different modifiers, so
// one held key selects one action. The setters do not check that the three still differ.
Qt::KeyboardModifiers Settings::DocumentViewSettings::zoomModifiers() const
{
    return readModifiers(m_settings, "documentView/zoomModifiers", Qt::ControlModifier);
}

void Settings::DocumentViewSettings::setZoomModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("documentView/zoomModifiers", static_cast<int>(modifiers));
}

Qt::KeyboardModifiers Settings::DocumentViewSettings::rotateModifiers() const
{
    // PresentationView compares the held modifiers with this value for equality, so with Shift
    // stored, Ctrl+Shift does not rotate.
    return readModifiers(m_settings, "documentView/rotateModifiers", Qt::ShiftModifier);
}

void Settings::DocumentViewSettings::setRotateModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("documentView/rotateModifiers", static_cast<int>(modifiers));
}

Qt::KeyboardModifiers Settings::DocumentViewSettings::scrollModifiers() const
{
    return readModifiers(m_settings, "documentView/scrollModifiers", Qt::AltModifier);
}

void Settings::DocumentViewSettings::setScrollModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("documentView/scrollModifiers", static_cast<int>(modifiers));
}

// Main window

bool Settings::MainWindowSettings::trackRecentlyUsed() const
{
    // Tracking is opt-in: with nothing stored this is false. The same holds for restoring tabs,
    // bookmarks and per-file settings below.
    return m_settings->value(QStringLiteral("mainWindow/trackRecentlyUsed"), false).toBool();
}

void Settings::MainWindowSettings::setTrackRecentlyUsed(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/trackRecentlyUsed"), v);
}

int Settings::MainWindowSettings::recentlyUsedCount() const
{
    // Returned as stored, without a range check; RecentlyUsedMenu raises a count below 1 to 1.
    return m_settings->value(QStringLiteral("mainWindow/recentlyUsedCount"), 10).toInt();
}

void Settings::MainWindowSettings::setRecentlyUsedCount(int v)
{
    m_settings->setValue(QStringLiteral("mainWindow/recentlyUsedCount"), v);
}

QStringList Settings::MainWindowSettings::recentlyUsed() const
{
    // A list of one entry may come back from an INI file as a plain string; toStringList turns
    // that into a list of one again.
    return m_settings->value(QStringLiteral("mainWindow/recentlyUsed"), QStringList()).toStringList();
}

void Settings::MainWindowSettings::setRecentlyUsed(const QStringList& v)
{
    m_settings->setValue(QStringLiteral("mainWindow/recentlyUsed"), v);
}

bool Settings::MainWindowSettings::restoreTabs() const
{
    return m_settings->value(QStringLiteral("mainWindow/restoreTabs"), false).toBool();
}

void Settings::MainWindowSettings::setRestoreTabs(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/restoreTabs"), v);
}

bool Settings::MainWindowSettings::restoreBookmarks() const
{
    return m_settings->value(QStringLiteral("mainWindow/restoreBookmarks"), false).toBool();
}

void Settings::MainWindowSettings::setRestoreBookmarks(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/restoreBookmarks"), v);
}

bool Settings::MainWindowSettings::restorePerFileSettings() const
{
    return m_settings->value(QStringLiteral("mainWindow/restorePerFileSettings"), false).toBool();
}

void Settings::MainWindowSettings::setRestorePerFileSettings(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/restorePerFileSettings"), v);
}

int Settings::MainWindowSettings::tabPosition() const
{
    return m_settings->value(QStringLiteral("mainWindow/tabPosition"), 0).toInt();
}

void Settings::MainWindowSettings::setTabPosition(int v)
{
    // Values outside 0 to 3 are dropped: with 2 stored, passing 4 leaves 2. A new position needs
    // this upper limit raised as well.
    if (v >= 0 && v <= 3)
        m_settings->setValue(QStringLiteral("mainWindow/tabPosition"), v);
}

int Settings::MainWindowSettings::tabVisibility() const
{
    return m_settings->value(QStringLiteral("mainWindow/tabVisibility"), 0).toInt();
}

void Settings::MainWindowSettings::setTabVisibility(int v)
{
    // The same rule as for the tab position, with 0 to 2 as the range.
    if (v >= 0 && v <= 2)
        m_settings->setValue(QStringLiteral("mainWindow/tabVisibility"), v);
}

bool Settings::MainWindowSettings::newTabNextToCurrentTab() const
{
    // On unless stored otherwise, unlike the window title options that follow.
    return m_settings->value(QStringLiteral("mainWindow/newTabNextToCurrentTab"), true).toBool();
}

void Settings::MainWindowSettings::setNewTabNextToCurrentTab(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/newTabNextToCurrentTab"), v);
}

bool Settings::MainWindowSettings::currentPageInWindowTitle() const
{
    return m_settings->value(QStringLiteral("mainWindow/currentPageInWindowTitle"), false).toBool();
}

void Settings::MainWindowSettings::setCurrentPageInWindowTitle(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/currentPageInWindowTitle"), v);
}

bool Settings::MainWindowSettings::instanceNameInWindowTitle() const
{
    return m_settings->value(QStringLiteral("mainWindow/instanceNameInWindowTitle"), false).toBool();
}

void Settings::MainWindowSettings::setInstanceNameInWindowTitle(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/instanceNameInWindowTitle"), v);
}

bool Settings::MainWindowSettings::synchronizeOutlineView() const
{
    return m_settings->value(QStringLiteral("mainWindow/synchronizeOutlineView"), false).toBool();
}

void Settings::MainWindowSettings::setSynchronizeOutlineView(bool v)
{
    m_settings->setValue(QStringLiteral("mainWindow/synchronizeOutlineView"), v);
}

// Gives an empty string both when nothing is stored and when an empty name is; hasIconTheme()
// tells the two apart.
QString Settings::MainWindowSettings::iconTheme() const
{
    return m_settings->value(QStringLiteral("mainWindow/iconTheme"), QString()).toString();
}

void Settings::MainWindowSettings::setIconTheme(const QString& v)
{
    m_settings->setValue(QStringLiteral("mainWindow/iconTheme"), v);
}

QString Settings::MainWindowSettings::styleSheet() const
{
    return m_settings->value(QStringLiteral("mainWindow/styleSheet"), QString()).toString();
}

void Settings::MainWindowSettings::setStyleSheet(const QString& v)
{
    m_settings->setValue(QStringLiteral("mainWindow/styleSheet"), v);
}

// The bytes are kept as handed over and not interpreted here. With nothing stored the array is
// empty, so a caller can tell that there is nothing to restore. The same goes for state().
QByteArray Settings::MainWindowSettings::geometry() const
{
    return m_settings->value(QStringLiteral("mainWindow/geometry"), QByteArray()).toByteArray();
}

void Settings::MainWindowSettings::setGeometry(const QByteArray& v)
{
    m_settings->setValue(QStringLiteral("mainWindow/geometry"), v);
}

QByteArray Settings::MainWindowSettings::state() const
{
    return m_settings->value(QStringLiteral("mainWindow/state"), QByteArray()).toByteArray();
}

void Settings::MainWindowSettings::setState(const QByteArray& v)
{
    m_settings->setValue(QStringLiteral("mainWindow/state"), v);
}

QString Settings::MainWindowSettings::openPath() const
{
    // The documents folder is looked up at each call while no path is stored, so it is not fixed
    // in the file. savePath() has a key of its own, which lets the two folders differ.
    return m_settings->value(QStringLiteral("mainWindow/openPath"), documentsFolder()).toString();
}

void Settings::MainWindowSettings::setOpenPath(const QString& v)
{
    m_settings->setValue(QStringLiteral("mainWindow/openPath"), v);
}

QString Settings::MainWindowSettings::savePath() const
{
    return m_settings->value(QStringLiteral("mainWindow/savePath"), documentsFolder()).toString();
}

void Settings::MainWindowSettings::setSavePath(const QString& v)
{
    m_settings->setValue(QStringLiteral("mainWindow/savePath"), v);
}

// Print dialog

bool Settings::PrintDialogSettings::collateCopies() const
{
    return m_settings->value(QStringLiteral("printDialog/collateCopies"), false).toBool();
}

void Settings::PrintDialogSettings::setCollateCopies(bool v)
{
    m_settings->setValue(QStringLiteral("printDialog/collateCopies"), v);
}

// Holds a QPrinter::PageOrder as an integer; 0 is first page first. PrintDialog casts it back, so
// the stored numbers have to remain Qt's enumerators. Orientation, colour mode and duplex follow
// the same scheme.
int Settings::PrintDialogSettings::pageOrder() const
{
    return m_settings->value(QStringLiteral("printDialog/pageOrder"), 0).toInt();
}

void Settings::PrintDialogSettings::setPageOrder(int v)
{
    m_settings->setValue(QStringLiteral("printDialog/pageOrder"), v);
}

int Settings::PrintDialogSettings::orientation() const
{
    // 0 is QPageLayout::Portrait.
    return m_settings->value(QStringLiteral("printDialog/orientation"), 0).toInt();
}

void Settings::PrintDialogSettings::setOrientation(int v)
{
    m_settings->setValue(QStringLiteral("printDialog/orientation"), v);
}

int Settings::PrintDialogSettings::colorMode() const
{
    // 1 is QPrinter::Color, so printing is in colour until another mode is confirmed.
    return m_settings->value(QStringLiteral("printDialog/colorMode"), 1).toInt();
}

void Settings::PrintDialogSettings::setColorMode(int v)
{
    m_settings->setValue(QStringLiteral("printDialog/colorMode"), v);
}

int Settings::PrintDialogSettings::duplex() const
{
    // 0 is QPrinter::DuplexNone, one-sided printing.
    return m_settings->value(QStringLiteral("printDialog/duplex"), 0).toInt();
}

void Settings::PrintDialogSettings::setDuplex(int v)
{
    m_settings->setValue(QStringLiteral("printDialog/duplex"), v);
}

bool Settings::PrintDialogSettings::fitToPage() const
{
    return m_settings->value(QStringLiteral("printDialog/fitToPage"), false).toBool();
}

void Settings::PrintDialogSettings::setFitToPage(bool v)
{
    m_settings->setValue(QStringLiteral("printDialog/fitToPage"), v);
}

// This and the two values below are the numbers PrintDialog attaches to its combo box entries, not
// Qt enumerators. Here 0 means all pages, 1 the even and 2 the odd ones.
unsigned Settings::PrintDialogSettings::pageSet() const
{
    return m_settings->value(QStringLiteral("printDialog/pageSet"), 0u).toUInt();
}

void Settings::PrintDialogSettings::setPageSet(unsigned v)
{
    m_settings->setValue(QStringLiteral("printDialog/pageSet"), v);
}

unsigned Settings::PrintDialogSettings::numberUp() const
{
    // A code and not a count of pages: 0 is a single page per sheet, 2 is four pages and 5 is
    // sixteen.
    return m_settings->value(QStringLiteral("printDialog/numberUp"), 0u).toUInt();
}

void Settings::PrintDialogSettings::setNumberUp(unsigned v)
{
    m_settings->setValue(QStringLiteral("printDialog/numberUp"), v);
}

unsigned Settings::PrintDialogSettings::numberUpLayout() const
{
    // 3 is left to right, then top to bottom in the dialog's list.
    return m_settings->value(QStringLiteral("printDialog/numberUpLayout"), 3u).toUInt();
}

void Settings::PrintDialogSettings::setNumberUpLayout(unsigned v)
{
    m_settings->setValue(QStringLiteral("printDialog/numberUpLayout"), v);
}

// Asks whether the key exists, whatever its value, so a caller can treat a stored empty name as a
// choice and a missing one as none made.
bool Settings::MainWindowSettings::hasIconTheme() const
{
    return m_settings->contains(QStringLiteral("mainWindow/iconTheme"));
}

bool Settings::MainWindowSettings::hasStyleSheet() const
{
    return m_settings->contains(QStringLiteral("mainWindow/styleSheet"));
}

// Static, so the default names can be had without regard to what is stored, for instance to go
// back to them. The matching getter uses the same list, which keeps the two from drifting apart.
QStringList Settings::MainWindowSettings::defaultFileToolBar()
{
    return {QStringLiteral("openInNewTab"), QStringLiteral("refresh")};
}

QStringList Settings::MainWindowSettings::defaultEditToolBar()
{
    return {QStringLiteral("currentPage"), QStringLiteral("previousPage"), QStringLiteral("nextPage")};
}

QStringList Settings::MainWindowSettings::defaultViewToolBar()
{
    return {QStringLiteral("scaleFactor"), QStringLiteral("zoomIn"), QStringLiteral("zoomOut")};
}

// The default applies just while the key is missing. A list the user has emptied is stored as such
// and stays empty.
QStringList Settings::MainWindowSettings::fileToolBar() const
{
    return m_settings->value(QStringLiteral("mainWindow/fileToolBar"), defaultFileToolBar()).toStringList();
}

void Settings::MainWindowSettings::setFileToolBar(const QStringList& names)
{
    // Names are trimmed on the way in, so the getter can return them as they are; the other two
    // toolbars do the same.
    m_settings->setValue(QStringLiteral("mainWindow/fileToolBar"), trimmed(names));
}

QStringList Settings::MainWindowSettings::editToolBar() const
{
    return m_settings->value(QStringLiteral("mainWindow/editToolBar"), defaultEditToolBar()).toStringList();
}

void Settings::MainWindowSettings::setEditToolBar(const QStringList& names)
{
    m_settings->setValue(QStringLiteral("mainWindow/editToolBar"), trimmed(names));
}

QStringList Settings::MainWindowSettings::viewToolBar() const
{
    return m_settings->value(QStringLiteral("mainWindow/viewToolBar"), defaultViewToolBar()).toStringList();
}

void Settings::MainWindowSettings::setViewToolBar(const QStringList& names)
{
    m_settings->setValue(QStringLiteral("mainWindow/viewToolBar"), trimmed(names));
}

// The caller supplies the size to use when none is stored, since it is the dialog that knows its
// natural size. It is not written to the file, so a changed default takes effect for users who
// never stored a size.
QSize Settings::MainWindowSettings::settingsDialogSize(const QSize& defaultSize) const
{
    return m_settings->value(QStringLiteral("mainWindow/settingsDialogSize"), defaultSize).toSize();
}

void Settings::MainWindowSettings::setSettingsDialogSize(const QSize& size)
{
    m_settings->setValue(QStringLiteral("mainWindow/settingsDialogSize"), size);
}

QSize Settings::MainWindowSettings::fontsDialogSize(const QSize& defaultSize) const
{
    return m_settings->value(QStringLiteral("mainWindow/fontsDialogSize"), defaultSize).toSize();
}

void Settings::MainWindowSettings::setFontsDialogSize(const QSize& size)
{
    m_settings->setValue(QStringLiteral("mainWindow/fontsDialogSize"), size);
}

// Each dialog has its own key, so resizing one leaves the sizes of the others alone.
QSize Settings::MainWindowSettings::contentsDialogSize(const QSize& defaultSize) const
{
    return m_settings->value(QStringLiteral("mainWindow/contentsDialogSize"), defaultSize).toSize();
}

void Settings::MainWindowSettings::setContentsDialogSize(const QSize& size)
{
    m_settings->setValue(QStringLiteral("mainWindow/contentsDialogSize"), size);
}
