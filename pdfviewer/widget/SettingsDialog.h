/*
 * Declares a tabbed dialog that presents stored options as form widgets. Behavior, graphics,
 * interface and modifiers each have a form layout and a create, an accept and a reset method,
 * while the shortcuts have a table view and the PDF page a widget of its own. The inputs are kept
 * as members so that the accept and reset methods can reach what was built earlier. The public
 * slots act on the dialog as a whole, apart from one confined to the current tab.
 */
#pragma once

#include "platform/os/Export.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

// Declared at global scope, so this does not name Vesk::Settings.
class Settings;
class SettingsWidget;

// Edits the viewer's settings, its shortcuts and the PDF plug-in's page.
// Nothing is stored before the dialog is accepted.
class VESK_EXPORT SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    QTabWidget* tabWidget() const { return m_tabWidget; }
    QTabWidget* graphicsTabWidget() const { return m_graphicsTabWidget; }

public slots:
    // Overrides a virtual slot of QDialog, so a call through a QDialog pointer also lands here.
    void accept() override;
    void reset();
    void resetCurrentTab();

private:
    void createBehaviorTab();
    void createGraphicsTab();
    void createInterfaceTab();
    void createModifiersTab();

    void acceptBehaviorTab();
    void acceptGraphicsTab();
    void acceptInterfaceTab();
    void acceptModifiersTab();

    void resetBehaviorTab();
    void resetGraphicsTab();
    void resetInterfaceTab();
    void resetModifiersTab();

    // The add helpers take the layout as an argument, so one set can serve all the form layouts.
    // The returned pointer is what later code needs to read or change the input.
    QCheckBox* addCheckBox(QFormLayout* layout, const QString& label, const QString& toolTip, bool checked);
    QSpinBox* addSpinBox(QFormLayout* layout, const QString& label, const QString& toolTip, int min, int max,
                         int step, int value);
    QDoubleSpinBox* addDoubleSpinBox(QFormLayout* layout, const QString& label, double min, double max,
                                     double step, double value);
    QComboBox* addComboBox(QFormLayout* layout, const QString& label, const QStringList& texts,
                           const QList<int>& values, int value);
    QComboBox* addColorComboBox(QFormLayout* layout, const QString& label, const QColor& color);
    // Qt::KeyboardModifiers is a flag set, so one value can hold a combination such as Ctrl and
    // Shift.
    QComboBox* addModifiersComboBox(QFormLayout* layout, const QString& label, Qt::KeyboardModifiers modifiers);
    QLineEdit* addLineEdit(QFormLayout* layout, const QString& label, const QString& toolTip,
                           const QString& text);

    // Static, so all dialogs share one pointer, and it needs a single definition in a source file.
    static Settings* s_settings;

    // Has its own current index, independent of m_tabWidget, so the two must not be confused when
    // looking for the current tab.
    QTabWidget* m_graphicsTabWidget;
    QFormLayout* m_graphicsLayout;
    // Starts as null and can be tested before it is set; the other widget pointers have no defined
    // value until they are assigned.
    SettingsWidget* m_pdfSettingsWidget = nullptr;
    QTableView* m_shortcutsTableView;
    QTabWidget* m_tabWidget;
    QDialogButtonBox* m_dialogButtonBox;
    QPushButton* m_defaultsButton;
    QPushButton* m_defaultsOnCurrentTabButton;
    QFormLayout* m_behaviorLayout;
    QFormLayout* m_interfaceLayout;
    QFormLayout* m_modifiersLayout;

    // Behavior
    QCheckBox* m_openUrlCheckBox;
    QCheckBox* m_autoRefreshCheckBox;
    QCheckBox* m_trackRecentlyUsedCheckBox;
    QCheckBox* m_restoreTabsCheckBox;
    QCheckBox* m_restoreBookmarksCheckBox;
    QCheckBox* m_restorePerFileSettingsCheckBox;
    QCheckBox* m_presentationSyncCheckBox;
    QSpinBox* m_presentationScreenSpinBox;
    QSpinBox* m_highlightDurationSpinBox;
    QComboBox* m_highlightColorComboBox;
    QComboBox* m_annotationColorComboBox;
    QLineEdit* m_sourceEditorLineEdit;

    // Graphics
    QCheckBox* m_keepObsoletePixmapsCheckBox;
    QCheckBox* m_useDevicePixelRatioCheckBox;
    QCheckBox* m_decoratePagesCheckBox;
    QCheckBox* m_decorateLinksCheckBox;
    QCheckBox* m_decorateFormFieldsCheckBox;
    QComboBox* m_backgroundColorComboBox;
    QComboBox* m_paperColorComboBox;
    QComboBox* m_presentationBackgroundColorComboBox;
    QSpinBox* m_pagesPerRowSpinBox;
    QDoubleSpinBox* m_pageSpacingSpinBox;
    QDoubleSpinBox* m_thumbnailSpacingSpinBox;
    QDoubleSpinBox* m_thumbnailSizeSpinBox;
    QComboBox* m_cacheSizeComboBox;
    QCheckBox* m_prefetchCheckBox;
    QSpinBox* m_prefetchDistanceSpinBox;

    // Interface
    QComboBox* m_tabPositionComboBox;
    QComboBox* m_tabVisibilityComboBox;
    QCheckBox* m_newTabNextToCurrentTabCheckBox;
    QSpinBox* m_recentlyUsedCountSpinBox;
    QLineEdit* m_fileToolBarLineEdit;
    QLineEdit* m_editToolBarLineEdit;
    QLineEdit* m_viewToolBarLineEdit;
    QCheckBox* m_currentPageInWindowTitleCheckBox;
    QCheckBox* m_instanceNameInWindowTitleCheckBox;
    QCheckBox* m_synchronizeOutlineViewCheckBox;
    QCheckBox* m_highlightCurrentThumbnailCheckBox;
    QCheckBox* m_limitThumbnailsToResultsCheckBox;
    QCheckBox* m_annotationOverlayCheckBox;
    QCheckBox* m_formFieldOverlayCheckBox;

    // Modifiers
    QComboBox* m_zoomModifiersComboBox;
    QComboBox* m_rotateModifiersComboBox;
    QComboBox* m_scrollModifiersComboBox;
    QComboBox* m_copyToClipboardModifiersComboBox;
    QComboBox* m_addAnnotationModifiersComboBox;
};
