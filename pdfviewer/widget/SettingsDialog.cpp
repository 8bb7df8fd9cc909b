/*
 * Builds the preferences dialog and moves values between its controls and Settings. Behavior,
 * Graphics, Interface and Modifiers each have three methods: create fills the controls from
 * Settings, accept writes the controls back, and reset puts default values into the controls
 * without storing them. Shortcuts work differently: their table edits the shared ShortcutHandler,
 * which is told to submit or revert when the dialog closes. A control therefore has to appear in
 * all three methods of its tab, with matching units and fallbacks. The add... helpers at the end
 * create, fill and place one control each.
 */
#include "pdfviewer/widget/SettingsDialog.h"

#include "core/settings/ThemeValues.h"
#include "pdfviewer/plugin/interface/Model.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/ShortcutHandler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Shared by all dialogs of this class and filled in by the first one constructed. The dialog does
// not own the object and never deletes it.
Settings* SettingsDialog::s_settings = nullptr;

namespace {

// Looked up on each call and not kept in a constant, so the fallback is whatever the theme lookup
// returns at that moment.
QColor backgroundThemeColor()
{
    return Vesk::getQColor(QStringLiteral("Background"));
}

// Writes the colour as "#rrggbb", so Qt::yellow appears as "#ffff00" and any alpha is lost. An
// invalid colour becomes an empty field, which readColor() turns into its fallback. The combo box
// must be editable, because lineEdit() is null otherwise.
void showColor(QComboBox* comboBox, const QColor& color)
{
    comboBox->lineEdit()->setText(color.isValid() ? color.name() : QString());
}

// Works on the text and not on the selected index, since the user may type a value that is not in
// the list. Anything QColor can parse is accepted, such as "red" or "#ff0000"; empty or unknown
// text gives the fallback.
QColor readColor(const QComboBox* comboBox, const QColor& fallback)
{
    const QColor color(comboBox->currentText());
    return color.isValid() ? color : fallback;
}

// Picks the entry by its attached number, so the order and the translation of the texts do not
// matter. If no entry has the value, findData() returns -1 and the box is left with no selection.
void selectByData(QComboBox* comboBox, int value)
{
    comboBox->setCurrentIndex(comboBox->findData(value));
}

// Turns the text of a tool bar field into a list: "a, b,,c" gives a, b and c. Empty text gives an
// empty list, not a list with one empty name.
QStringList toolBarNames(const QString& text)
{
    QStringList names;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << part.trimmed();
    return names;
}

// Counterpart of toolBarNames() for display. A name that contained a comma would come back as two.
QString joined(const QStringList& names)
{
    return names.join(QLatin1Char(','));
}

} // namespace

// Builds the widgets from the inside out: pages first, then the tabs that hold them, then the form
// layouts, and only then the controls. The create methods at the end rely on both s_settings and
// the layouts being set.
SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent)
{
    if (!s_settings)
        s_settings = Settings::instance();

    // The Graphics tab is itself a tab widget, so that the PDF plugin's page can sit beside the
    // general one. The controls of createGraphicsTab() go on the General page.
    m_graphicsTabWidget = new QTabWidget(this);
    auto* generalPage = new QWidget(this);
    m_graphicsTabWidget->addTab(generalPage, tr("General"));

    // May be null, in which case there is no PDF page. Each later use of the pointer has to check
    // for that.
    m_pdfSettingsWidget = PluginHandler::createPdfSettingsWidget(this);
    if (m_pdfSettingsWidget)
        m_graphicsTabWidget->addTab(m_pdfSettingsWidget, QStringLiteral("PDF"));

    m_graphicsLayout = new QFormLayout(generalPage);

    ShortcutHandler* shortcuts = ShortcutHandler::instance();
    m_shortcutsTableView = new QTableView(this);
    // The model is the shared handler itself and not a copy, and setModel() does not take
    // ownership of it. Edits in the table go to that handler, which is why both outcomes of the
    // dialog are connected to it below.
    m_shortcutsTableView->setModel(shortcuts);
    m_shortcutsTableView->setFrameShape(QFrame::NoFrame);
    m_shortcutsTableView->setAlternatingRowColors(true);
    // Must come after setModel(): the header has no sections until a model provides columns, and a
    // resize mode can only be set on an existing section.
    m_shortcutsTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_shortcutsTableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_shortcutsTableView->verticalHeader()->setVisible(false);
    // QDialog emits these signals from its own accept() and reject(), so the shortcuts follow the
    // dialog's outcome without a call in SettingsDialog::accept().
    connect(this, &QDialog::accepted, shortcuts, &ShortcutHandler::submit);
    connect(this, &QDialog::rejected, shortcuts, &ShortcutHandler::revert);

    m_tabWidget = new QTabWidget(this);
    auto* behaviorPage = new QWidget(this);
    auto* interfacePage = new QWidget(this);
    auto* modifiersPage = new QWidget(this);
    // resetCurrentTab() switches on these positions, 0 for Behavior to 4 for Modifiers. Adding or
    // moving a tab means changing its cases too.
    m_tabWidget->addTab(behaviorPage, tr("&Behavior"));
    m_tabWidget->addTab(m_graphicsTabWidget, tr("&Graphics"));
    m_tabWidget->addTab(interfacePage, tr("&Interface"));
    m_tabWidget->addTab(m_shortcutsTableView, tr("&Shortcuts"));
    m_tabWidget->addTab(modifiersPage, tr("&Modifiers"));

    m_dialogButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(m_dialogButtonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(m_dialogButtonBox, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    // Buttons with the reset role trigger neither accepted nor rejected of the button box, so the
    // dialog stays open and each one needs its own clicked connection.
    m_defaultsButton = m_dialogButtonBox->addButton(tr("Defaults"), QDialogButtonBox::ResetRole);
    connect(m_defaultsButton, &QPushButton::clicked, this, &SettingsDialog::reset);
    m_defaultsOnCurrentTabButton =
        m_dialogButtonBox->addButton(tr("Defaults on current tab"), QDialogButtonBox::ResetRole);
    connect(m_defaultsOnCurrentTabButton, &QPushButton::clicked, this, &SettingsDialog::resetCurrentTab);

    m_behaviorLayout = new QFormLayout(behaviorPage);
    m_interfaceLayout = new QFormLayout(interfacePage);
    m_modifiersLayout = new QFormLayout(modifiersPage);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    layout->addWidget(m_dialogButtonBox);

    // Called last because each one adds rows to the layout of its page, which must exist by now.
    createBehaviorTab();
    createGraphicsTab();
    createInterfaceTab();
    createModifiersTab();
}

// Stores everything when OK is pressed. On Cancel none of this runs, so the values in Settings
// stay as they were.
void SettingsDialog::accept()
{
    // Hides the dialog and emits accepted, which makes the shortcut handler submit first. The
    // controls still exist after hiding, so they can be read below. A slot connected directly to
    // accepted runs before the other values are stored.
    QDialog::accept();

    if (m_pdfSettingsWidget)
        m_pdfSettingsWidget->accept();

    acceptBehaviorTab();
    acceptGraphicsTab();
    acceptInterfaceTab();
    acceptModifiersTab();
    // Has to follow all the setters, so that QSettings writes their pending changes to the file
    // now and not at some later time.
    s_settings->store()->sync();
}

// Puts the defaults of the four control tabs into the controls only; accept() has to run before
// Settings sees them. The shortcuts have no controls of their own here, so the handler itself is
// reset, and rejecting the dialog later calls its revert().
void SettingsDialog::reset()
{
    resetBehaviorTab();
    resetGraphicsTab();
    resetInterfaceTab();
    ShortcutHandler::instance()->reset();
    resetModifiersTab();
}

void SettingsDialog::resetCurrentTab()
{
    // The case numbers are the order of the addTab() calls in the constructor.
    switch (m_tabWidget->currentIndex()) {
    case 0:
        resetBehaviorTab();
        break;
    case 1:
        resetGraphicsTab();
        break;
    case 2:
        resetInterfaceTab();
        break;
    // Shortcuts have no reset method in this class, because the table only shows the handler's
    // data.
    case 3:
        ShortcutHandler::instance()->reset();
        break;
    case 4:
        resetModifiersTab();
        break;
    // Taken when the index matches no case, for example -1 when there is no current tab. It then
    // resets everything.
    default:
        reset();
        break;
    }
}

// Behavior

void SettingsDialog::createBehaviorTab()
{
    // Needed only for the source editor below, the one value this file reads from the store by its
    // key and not through a getter.
    const QSettings* store = s_settings->store();
    Settings::MainWindowSettings& mainWindow = s_settings->mainWindow();
    Settings::DocumentViewSettings& documentView = s_settings->documentView();
    Settings::PresentationViewSettings& presentationView = s_settings->presentationView();
    const QString afterRestart = tr("Effective after restart.");

    m_openUrlCheckBox = addCheckBox(m_behaviorLayout, tr("Open URL:"), QString(), documentView.openUrl());
    m_autoRefreshCheckBox =
        addCheckBox(m_behaviorLayout, tr("Auto-refresh:"), QString(), documentView.autoRefresh());
    m_trackRecentlyUsedCheckBox = addCheckBox(m_behaviorLayout, tr("Track recently used:"), afterRestart,
                                              mainWindow.trackRecentlyUsed());
    // Nothing restores tabs, bookmarks or per-file settings, so these are not
    // shown; their values still go through the dialog unchanged.
    m_restoreTabsCheckBox = addCheckBox(nullptr, tr("Restore tabs:"), QString(), mainWindow.restoreTabs());
    m_restoreBookmarksCheckBox =
        addCheckBox(nullptr, tr("Restore bookmarks:"), QString(), mainWindow.restoreBookmarks());
    m_restorePerFileSettingsCheckBox =
        addCheckBox(nullptr, tr("Restore per-file settings:"), QString(), mainWindow.restorePerFileSettings());
    m_presentationSyncCheckBox =
        addCheckBox(m_behaviorLayout, tr("Synchronize presentation:"), QString(), presentationView.sync());

    // Screens count from 0 and -1 stands for the default one, so with two screens the range is -1
    // to 1. The spin box limits what it is given: a stored 2 would show as 1 on that machine, and
    // OK would then store 1.
    m_presentationScreenSpinBox =
        addSpinBox(m_behaviorLayout, tr("Presentation screen:"), QString(), -1,
                   QGuiApplication::screens().count() - 1, 1, presentationView.screen());
    // Qt shows the special text in place of the minimum, so the user sees "Default" and not -1.
    m_presentationScreenSpinBox->setSpecialValueText(tr("Default"));

    m_highlightDurationSpinBox = addSpinBox(m_behaviorLayout, tr("Highlight duration:"), QString(), 0, 60000,
                                            500, documentView.highlightDuration());
    m_highlightDurationSpinBox->setSuffix(QStringLiteral(" ms"));
    // The minimum is 0 here, so a duration of 0 ms reads "None".
    m_highlightDurationSpinBox->setSpecialValueText(tr("None"));

    m_highlightColorComboBox =
        addColorComboBox(m_behaviorLayout, tr("Highlight color:"), s_settings->pageItem().highlightColor());
    m_annotationColorComboBox =
        addColorComboBox(m_behaviorLayout, tr("Annotation color:"), s_settings->pageItem().annotationColor());

    // The tool tip's %1, %2 and %3 are meant for the user to read. No arg() may be applied to this
    // string, since it would replace them.
    m_sourceEditorLineEdit = addLineEdit(
        m_behaviorLayout, tr("Source editor:"),
        tr("'%1' is replaced by the absolute file path. '%2' resp. '%3' is replaced by line resp. column number."),
        store->value("documentView/sourceEditor").toString());
}

void SettingsDialog::acceptBehaviorTab()
{
    Settings::MainWindowSettings& mainWindow = s_settings->mainWindow();
    Settings::DocumentViewSettings& documentView = s_settings->documentView();
    Settings::PresentationViewSettings& presentationView = s_settings->presentationView();

    documentView.setOpenUrl(m_openUrlCheckBox->isChecked());
    documentView.setAutoRefresh(m_autoRefreshCheckBox->isChecked());
    mainWindow.setTrackRecentlyUsed(m_trackRecentlyUsedCheckBox->isChecked());
    // The hidden check boxes are written as well. They were filled from the same settings, so the
    // stored values survive unless a reset has cleared the boxes.
    mainWindow.setRestoreTabs(m_restoreTabsCheckBox->isChecked());
    mainWindow.setRestoreBookmarks(m_restoreBookmarksCheckBox->isChecked());
    mainWindow.setRestorePerFileSettings(m_restorePerFileSettingsCheckBox->isChecked());
    presentationView.setSync(m_presentationSyncCheckBox->isChecked());
    presentationView.setScreen(m_presentationScreenSpinBox->value());
    documentView.setHighlightDuration(m_highlightDurationSpinBox->value());
    // An emptied or unreadable colour field is stored as yellow, the same colour
    // resetBehaviorTab() shows, and not as an invalid colour.
    s_settings->pageItem().setHighlightColor(readColor(m_highlightColorComboBox, Qt::yellow));
    s_settings->pageItem().setAnnotationColor(readColor(m_annotationColorComboBox, Qt::yellow));
    documentView.setSourceEditor(m_sourceEditorLineEdit->text());
}

void SettingsDialog::resetBehaviorTab()
{
    // The defaults of this tab are written out as literals and not asked from Settings, so a
    // default changed there has to be changed here as well.
    m_openUrlCheckBox->setChecked(true);
    m_autoRefreshCheckBox->setChecked(false);
    m_trackRecentlyUsedCheckBox->setChecked(false);
    // Reset although the user cannot see these three boxes, so pressing OK afterwards stores false
    // for them.
    m_restoreTabsCheckBox->setChecked(false);
    m_restoreBookmarksCheckBox->setChecked(false);
    m_restorePerFileSettingsCheckBox->setChecked(false);
    m_presentationSyncCheckBox->setChecked(false);
    // The value shown as "Default".
    m_presentationScreenSpinBox->setValue(-1);
    m_highlightDurationSpinBox->setValue(5000);
    showColor(m_highlightColorComboBox, Qt::yellow);
    showColor(m_annotationColorComboBox, Qt::yellow);
    m_sourceEditorLineEdit->clear();
}

// Graphics

void SettingsDialog::createGraphicsTab()
{
    Settings::PageItemSettings& pageItem = s_settings->pageItem();
    Settings::DocumentViewSettings& documentView = s_settings->documentView();

    m_keepObsoletePixmapsCheckBox =
        addCheckBox(m_graphicsLayout, tr("Keep obsolete pixmaps:"), QString(), pageItem.keepObsoletePixmaps());
    m_useDevicePixelRatioCheckBox =
        addCheckBox(m_graphicsLayout, tr("Use device pixel ratio:"), QString(), pageItem.useDevicePixelRatio());
    m_decoratePagesCheckBox =
        addCheckBox(m_graphicsLayout, tr("Decorate pages:"), QString(), pageItem.decoratePages());
    m_decorateLinksCheckBox =
        addCheckBox(m_graphicsLayout, tr("Decorate links:"), QString(), pageItem.decorateLinks());
    m_decorateFormFieldsCheckBox =
        addCheckBox(m_graphicsLayout, tr("Decorate form fields:"), QString(), pageItem.decorateFormFields());

    m_backgroundColorComboBox =
        addColorComboBox(m_graphicsLayout, tr("Background color:"), pageItem.backgroundColor());
    m_paperColorComboBox = addColorComboBox(m_graphicsLayout, tr("Paper color:"), pageItem.paperColor());
    // This colour may be unset. It then shows as an empty field, and acceptGraphicsTab() keeps it
    // unset.
    m_presentationBackgroundColorComboBox = addColorComboBox(
        m_graphicsLayout, tr("Presentation background color:"), s_settings->presentationView().backgroundColor());

    // The range also applies to the stored value: 12 pages per row would show as 10, and OK would
    // store 10.
    m_pagesPerRowSpinBox =
        addSpinBox(m_graphicsLayout, tr("Pages per row:"), QString(), 1, 10, 1, documentView.pagesPerRow());
    // The box keeps two decimals, Qt's default, which is enough for steps of 0.25. A stored value
    // with more decimals is rounded to two.
    m_pageSpacingSpinBox =
        addDoubleSpinBox(m_graphicsLayout, tr("Page spacing:"), 0.0, 25.0, 0.25, documentView.pageSpacing());
    m_thumbnailSpacingSpinBox = addDoubleSpinBox(m_graphicsLayout, tr("Thumbnail spacing:"), 0.0, 25.0, 0.25,
                                                 documentView.thumbnailSpacing());
    m_thumbnailSizeSpinBox = addDoubleSpinBox(m_graphicsLayout, tr("Thumbnail size:"), 30.0, 300.0, 10.0,
                                              documentView.thumbnailSize());

    QStringList texts;
    QList<int> values;
    // The entries show megabytes but carry bytes, the unit of cacheSize(): 8 becomes 8388608 and
    // 512 becomes 536870912. The product is computed as int, so a new entry has to stay below
    // 2048.
    for (int megabytes : {0, 8, 16, 32, 64, 128, 256, 512}) {
        texts << tr("%1 MB").arg(megabytes);
        values << megabytes * 1024 * 1024;
    }
    // The stored size must equal an entry exactly to be selected: 33554432 selects "32 MB", while
    // a size between two entries selects nothing.
    m_cacheSizeComboBox = addComboBox(m_graphicsLayout, tr("Cache size:"), texts, values, pageItem.cacheSize());

    m_prefetchCheckBox = addCheckBox(m_graphicsLayout, tr("Prefetch:"), QString(), documentView.prefetch());
    m_prefetchDistanceSpinBox = addSpinBox(m_graphicsLayout, tr("Prefetch distance:"), QString(), 1, 10, 1,
                                           documentView.prefetchDistance());
}

void SettingsDialog::acceptGraphicsTab()
{
    Settings::PageItemSettings& pageItem = s_settings->pageItem();
    Settings::DocumentViewSettings& documentView = s_settings->documentView();

    pageItem.setKeepObsoletePixmaps(m_keepObsoletePixmapsCheckBox->isChecked());
    pageItem.setUseDevicePixelRatio(m_useDevicePixelRatioCheckBox->isChecked());
    pageItem.setDecoratePages(m_decoratePagesCheckBox->isChecked());
    pageItem.setDecorateLinks(m_decorateLinksCheckBox->isChecked());
    pageItem.setDecorateFormFields(m_decorateFormFieldsCheckBox->isChecked());
    // An empty or unreadable field falls back to the theme's background, so a valid colour string
    // is not required from the user.
    pageItem.setBackgroundColor(readColor(m_backgroundColorComboBox, backgroundThemeColor()));
    pageItem.setPaperColor(readColor(m_paperColorComboBox, Qt::white));
    // The fallback is an invalid QColor on purpose of keeping "unset" apart from a real colour;
    // the page background above is replaced by the theme's instead.
    s_settings->presentationView().setBackgroundColor(readColor(m_presentationBackgroundColorComboBox, QColor()));
    documentView.setPagesPerRow(m_pagesPerRowSpinBox->value());
    documentView.setPageSpacing(m_pageSpacingSpinBox->value());
    documentView.setThumbnailSpacing(m_thumbnailSpacingSpinBox->value());
    documentView.setThumbnailSize(m_thumbnailSizeSpinBox->value());
    // Stores the bytes attached to the entry, not its text. With no selection currentData() is an
    // invalid QVariant, and toInt() gives 0.
    pageItem.setCacheSize(m_cacheSizeComboBox->currentData().toInt());
    documentView.setPrefetch(m_prefetchCheckBox->isChecked());
    documentView.setPrefetchDistance(m_prefetchDistanceSpinBox->value());
}

void SettingsDialog::resetGraphicsTab()
{
    // The plugin's page lies inside the Graphics tab, so resetting this tab covers it too,
    // whichever inner page is showing. Its accept() is called from SettingsDialog::accept() and
    // not from acceptGraphicsTab().
    if (m_pdfSettingsWidget)
        m_pdfSettingsWidget->reset();

    m_keepObsoletePixmapsCheckBox->setChecked(false);
    m_useDevicePixelRatioCheckBox->setChecked(false);
    m_decoratePagesCheckBox->setChecked(true);
    m_decorateLinksCheckBox->setChecked(true);
    m_decorateFormFieldsCheckBox->setChecked(true);
    showColor(m_backgroundColorComboBox, backgroundThemeColor());
    showColor(m_paperColorComboBox, Qt::white);
    // Empty text is the default here, meaning no colour of its own.
    m_presentationBackgroundColorComboBox->lineEdit()->clear();
    m_pagesPerRowSpinBox->setValue(3);
    m_pageSpacingSpinBox->setValue(5.0);
    m_thumbnailSpacingSpinBox->setValue(3.0);
    m_thumbnailSizeSpinBox->setValue(150.0);
    // Must be one of the sizes listed in createGraphicsTab(), or nothing would be selected.
    selectByData(m_cacheSizeComboBox, 32 * 1024 * 1024);
    m_prefetchCheckBox->setChecked(false);
    m_prefetchDistanceSpinBox->setValue(1);
}

// Interface

void SettingsDialog::createInterfaceTab()
{
    Settings::MainWindowSettings& mainWindow = s_settings->mainWindow();
    Settings::DocumentViewSettings& documentView = s_settings->documentView();
    const QString afterRestart = tr("Effective after restart.");

    // Texts and numbers are matched by position, so "Left" is stored as 2. The numbers are what
    // the settings file keeps; a new choice needs a new number, or existing files would change
    // their meaning.
    m_tabPositionComboBox = addComboBox(m_interfaceLayout, tr("Tab position:"),
                                        {tr("Top"), tr("Bottom"), tr("Left"), tr("Right")}, {0, 1, 2, 3},
                                        mainWindow.tabPosition());
    m_tabVisibilityComboBox = addComboBox(m_interfaceLayout, tr("Tab visibility:"),
                                          {tr("As needed"), tr("Always"), tr("Never")}, {0, 1, 2},
                                          mainWindow.tabVisibility());
    m_newTabNextToCurrentTabCheckBox = addCheckBox(m_interfaceLayout, tr("New tab next to current tab:"),
                                                   QString(), mainWindow.newTabNextToCurrentTab());
    m_recentlyUsedCountSpinBox = addSpinBox(m_interfaceLayout, tr("Recently used count:"), afterRestart, 1, 50, 1,
                                            mainWindow.recentlyUsedCount());
    // A tool bar is a list of names in Settings but one line of text here. joined() makes the text
    // and toolBarNames() splits it again on accept.
    m_fileToolBarLineEdit =
        addLineEdit(m_interfaceLayout, tr("File tool bar:"), afterRestart, joined(mainWindow.fileToolBar()));
    m_editToolBarLineEdit =
        addLineEdit(m_interfaceLayout, tr("Edit tool bar:"), afterRestart, joined(mainWindow.editToolBar()));
    m_viewToolBarLineEdit =
        addLineEdit(m_interfaceLayout, tr("View tool bar:"), afterRestart, joined(mainWindow.viewToolBar()));
    m_currentPageInWindowTitleCheckBox = addCheckBox(m_interfaceLayout, tr("Current page in window title:"),
                                                     QString(), mainWindow.currentPageInWindowTitle());
    m_instanceNameInWindowTitleCheckBox = addCheckBox(m_interfaceLayout, tr("Instance name in window title:"),
                                                      QString(), mainWindow.instanceNameInWindowTitle());
    m_synchronizeOutlineViewCheckBox = addCheckBox(m_interfaceLayout, tr("Synchronize outline view:"), QString(),
                                                   mainWindow.synchronizeOutlineView());
    m_highlightCurrentThumbnailCheckBox = addCheckBox(m_interfaceLayout, tr("Highlight current thumbnail:"),
                                                      QString(), documentView.highlightCurrentThumbnail());
    m_limitThumbnailsToResultsCheckBox = addCheckBox(m_interfaceLayout, tr("Limit thumbnails to results:"),
                                                     QString(), documentView.limitThumbnailsToResults());
    m_annotationOverlayCheckBox = addCheckBox(m_interfaceLayout, tr("Annotation overlay:"), QString(),
                                              s_settings->pageItem().annotationOverlay());
    m_formFieldOverlayCheckBox = addCheckBox(m_interfaceLayout, tr("Form field overlay:"), QString(),
                                             s_settings->pageItem().formFieldOverlay());
}

void SettingsDialog::acceptInterfaceTab()
{
    Settings::MainWindowSettings& mainWindow = s_settings->mainWindow();
    Settings::DocumentViewSettings& documentView = s_settings->documentView();

    mainWindow.setTabPosition(m_tabPositionComboBox->currentData().toInt());
    mainWindow.setTabVisibility(m_tabVisibilityComboBox->currentData().toInt());
    mainWindow.setNewTabNextToCurrentTab(m_newTabNextToCurrentTabCheckBox->isChecked());
    mainWindow.setRecentlyUsedCount(m_recentlyUsedCountSpinBox->value());
    // Spaces around the commas are removed here, so "a, b" and "a,b" are stored alike. Clearing
    // the field stores an empty list, not the default tool bar.
    mainWindow.setFileToolBar(toolBarNames(m_fileToolBarLineEdit->text()));
    mainWindow.setEditToolBar(toolBarNames(m_editToolBarLineEdit->text()));
    mainWindow.setViewToolBar(toolBarNames(m_viewToolBarLineEdit->text()));
    mainWindow.setCurrentPageInWindowTitle(m_currentPageInWindowTitleCheckBox->isChecked());
    mainWindow.setInstanceNameInWindowTitle(m_instanceNameInWindowTitleCheckBox->isChecked());
    mainWindow.setSynchronizeOutlineView(m_synchronizeOutlineViewCheckBox->isChecked());
    documentView.setHighlightCurrentThumbnail(m_highlightCurrentThumbnailCheckBox->isChecked());
    documentView.setLimitThumbnailsToResults(m_limitThumbnailsToResultsCheckBox->isChecked());
    s_settings->pageItem().setAnnotationOverlay(m_annotationOverlayCheckBox->isChecked());
    s_settings->pageItem().setFormFieldOverlay(m_formFieldOverlayCheckBox->isChecked());
}

void SettingsDialog::resetInterfaceTab()
{
    // Number 0 is "Top" here and "As needed" in the line below, as assigned in
    // createInterfaceTab().
    selectByData(m_tabPositionComboBox, 0);
    selectByData(m_tabVisibilityComboBox, 0);
    m_newTabNextToCurrentTabCheckBox->setChecked(true);
    m_recentlyUsedCountSpinBox->setValue(10);
    // The tool bar defaults come from Settings and are the only ones in this tab not written out
    // here, so they need no second copy.
    m_fileToolBarLineEdit->setText(joined(Settings::MainWindowSettings::defaultFileToolBar()));
    m_editToolBarLineEdit->setText(joined(Settings::MainWindowSettings::defaultEditToolBar()));
    m_viewToolBarLineEdit->setText(joined(Settings::MainWindowSettings::defaultViewToolBar()));
    m_currentPageInWindowTitleCheckBox->setChecked(false);
    m_instanceNameInWindowTitleCheckBox->setChecked(false);
    m_synchronizeOutlineViewCheckBox->setChecked(false);
    m_highlightCurrentThumbnailCheckBox->setChecked(false);
    m_limitThumbnailsToResultsCheckBox->setChecked(false);
    m_annotationOverlayCheckBox->setChecked(false);
    m_formFieldOverlayCheckBox->setChecked(true);
}

// Modifiers

void SettingsDialog::createModifiersTab()
{
    Settings::DocumentViewSettings& documentView = s_settings->documentView();
    Settings::PageItemSettings& pageItem = s_settings->pageItem();

    // Each gesture is read as a set of key flags and matched against the fixed choices of
    // addModifiersComboBox(). A stored combination that is not among them leaves its box without a
    // selection.
    m_zoomModifiersComboBox = addModifiersComboBox(m_modifiersLayout, tr("Zoom:"), documentView.zoomModifiers());
    m_rotateModifiersComboBox =
        addModifiersComboBox(m_modifiersLayout, tr("Rotate:"), documentView.rotateModifiers());
    m_scrollModifiersComboBox =
        addModifiersComboBox(m_modifiersLayout, tr("Scroll:"), documentView.scrollModifiers());
    m_copyToClipboardModifiersComboBox =
        addModifiersComboBox(m_modifiersLayout, tr("Copy to clipboard:"), pageItem.copyToClipboardModifiers());
    m_addAnnotationModifiersComboBox =
        addModifiersComboBox(m_modifiersLayout, tr("Add annotation:"), pageItem.addAnnotationModifiers());
}

void SettingsDialog::acceptModifiersTab()
{
    // Turns the number attached to the entry back into key flags. With no selection the number is
    // 0, which is Qt::NoModifier.
    const auto modifiers = [](const QComboBox* comboBox) {
        return Qt::KeyboardModifiers(comboBox->currentData().toInt());
    };
    s_settings->documentView().setZoomModifiers(modifiers(m_zoomModifiersComboBox));
    s_settings->documentView().setRotateModifiers(modifiers(m_rotateModifiersComboBox));
    s_settings->documentView().setScrollModifiers(modifiers(m_scrollModifiersComboBox));
    s_settings->pageItem().setCopyToClipboardModifiers(modifiers(m_copyToClipboardModifiersComboBox));
    s_settings->pageItem().setAddAnnotationModifiers(modifiers(m_addAnnotationModifiersComboBox));
}

void SettingsDialog::resetModifiersTab()
{
    // Two defaults are used twice: Ctrl for zooming and adding annotations, Shift for rotating and
    // copying. Nothing in this tab requires the five choices to differ.
    selectByData(m_zoomModifiersComboBox, static_cast<int>(Qt::ControlModifier));
    selectByData(m_rotateModifiersComboBox, static_cast<int>(Qt::ShiftModifier));
    selectByData(m_scrollModifiersComboBox, static_cast<int>(Qt::AltModifier));
    selectByData(m_copyToClipboardModifiersComboBox, static_cast<int>(Qt::ShiftModifier));
    selectByData(m_addAnnotationModifiersComboBox, static_cast<int>(Qt::ControlModifier));
}

// Controls

QCheckBox* SettingsDialog::addCheckBox(QFormLayout* layout, const QString& label, const QString& toolTip,
                                       bool checked)
{
    // Created as a child of the dialog, so it is deleted with it even if it never enters a layout.
    auto* checkBox = new QCheckBox(this);
    checkBox->setChecked(checked);
    checkBox->setToolTip(toolTip);
    // Without a layout the box would still be a child of the dialog and appear on top of its other
    // contents, so it is hidden. It keeps its state, and the accept and reset methods treat it
    // like a visible one. The label is not used in that case.
    if (layout)
        layout->addRow(label, checkBox);
    else
        checkBox->hide();
    return checkBox;
}

QSpinBox* SettingsDialog::addSpinBox(QFormLayout* layout, const QString& label, const QString& toolTip, int min,
                                     int max, int step, int value)
{
    auto* spinBox = new QSpinBox(this);
    // The range has to be set before the value, because setValue() cuts the value to the current
    // range. A new QSpinBox allows 0 to 99, so a highlight duration of 5000 would end up as 99.
    spinBox->setRange(min, max);
    spinBox->setSingleStep(step);
    spinBox->setValue(value);
    spinBox->setToolTip(toolTip);
    layout->addRow(label, spinBox);
    return spinBox;
}

QDoubleSpinBox* SettingsDialog::addDoubleSpinBox(QFormLayout* layout, const QString& label, double min,
                                                 double max, double step, double value)
{
    auto* spinBox = new QDoubleSpinBox(this);
    // Set before the value for the same reason as in addSpinBox(): the initial maximum is 99.99,
    // and a thumbnail size of 150 would be cut to it.
    spinBox->setRange(min, max);
    spinBox->setSingleStep(step);
    spinBox->setValue(value);
    // Every value edited through this helper is shown in pixels. Another unit would need a
    // parameter for the suffix.
    spinBox->setSuffix(QStringLiteral(" px"));
    layout->addRow(label, spinBox);
    return spinBox;
}

QComboBox* SettingsDialog::addComboBox(QFormLayout* layout, const QString& label, const QStringList& texts,
                                       const QList<int>& values, int value)
{
    auto* comboBox = new QComboBox(this);
    // Both lists are read with the same index, so values needs at least as many elements as texts.
    // The number travels as item data, where selectByData() looks for it.
    for (int i = 0; i < texts.size(); ++i)
        comboBox->addItem(texts.at(i), values.at(i));
    // Must come after the loop, since only existing entries can be found.
    selectByData(comboBox, value);
    layout->addRow(label, comboBox);
    return comboBox;
}

QComboBox* SettingsDialog::addColorComboBox(QFormLayout* layout, const QString& label, const QColor& color)
{
    auto* comboBox = new QComboBox(this);
    // Comes before showColor(), which needs the line edit that only an editable box has.
    comboBox->setEditable(true);
    // Text typed by the user stays in the field and is not added to the list when Enter is
    // pressed.
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    comboBox->addItems(QColor::colorNames());
    // Follows addItems(), because filling an empty box selects its first name and puts that into
    // the field. The text set here replaces it without changing the index, so only the text may be
    // read later.
    showColor(comboBox, color);
    layout->addRow(label, comboBox);
    return comboBox;
}

// Offers the three keys singly and in pairs. There is no entry for all three together and none for
// no key at all.
QComboBox* SettingsDialog::addModifiersComboBox(QFormLayout* layout, const QString& label,
                                                Qt::KeyboardModifiers modifiers)
{
    auto* comboBox = new QComboBox(this);
    // The key names are looked up in the translation context of QShortcut and not in that of this
    // dialog.
    comboBox->addItem(QShortcut::tr("Shift"), static_cast<int>(Qt::ShiftModifier));
    comboBox->addItem(QShortcut::tr("Ctrl"), static_cast<int>(Qt::ControlModifier));
    comboBox->addItem(QShortcut::tr("Alt"), static_cast<int>(Qt::AltModifier));
    // The flags are separate bits, so a pair is stored as one number: Shift 0x02000000 and Ctrl
    // 0x04000000 give 0x06000000. Only an entry with exactly that number is selected, regardless
    // of the order in which the flags were combined.
    comboBox->addItem(QShortcut::tr("Shift and Ctrl"), static_cast<int>(Qt::ShiftModifier | Qt::ControlModifier));
    comboBox->addItem(QShortcut::tr("Shift and Alt"), static_cast<int>(Qt::ShiftModifier | Qt::AltModifier));
    comboBox->addItem(QShortcut::tr("Ctrl and Alt"), static_cast<int>(Qt::ControlModifier | Qt::AltModifier));
    selectByData(comboBox, static_cast<int>(modifiers));
    layout->addRow(label, comboBox);
    return comboBox;
}

QLineEdit* SettingsDialog::addLineEdit(QFormLayout* layout, const QString& label, const QString& toolTip,
                                       const QString& text)
{
    // The text is taken as it is, with no validator or length limit. Any splitting or trimming is
    // left to the accept method that reads the field.
    auto* lineEdit = new QLineEdit(this);
    lineEdit->setText(text);
    lineEdit->setToolTip(toolTip);
    layout->addRow(label, lineEdit);
    return lineEdit;
}
