/*
 * Declares the plugin that opens PDF documents and the settings form it creates, which work on the
 * same QSettings under the same mutex.
 */
#pragma once

#include "pdfviewer/plugin/interface/Model.h"

#include <QMutex>
#include <QObject>

class QCheckBox;
class QComboBox;
class QSettings;

class PdfSettingsWidget : public SettingsWidget
{
    Q_OBJECT
public:
    PdfSettingsWidget(QSettings* settings, QMutex* settingsMutex, QWidget* parent = nullptr);

    void accept() override;
    void reset() override;

private:
    // Both are borrowed from the plugin that creates the form, so the form must not be used after
    // the plugin is gone.
    QSettings* m_settings;
    QMutex* m_settingsMutex;
    QCheckBox* m_antialiasingCheckBox;
    QCheckBox* m_textAntialiasingCheckBox;
    QCheckBox* m_textHintingCheckBox;
    QComboBox* m_thinLineModeComboBox;
};

class PdfPlugin : public QObject, public Plugin
{
    Q_OBJECT
    Q_INTERFACES(Plugin)
    Q_PLUGIN_METADATA(IID "local.folvoview.Plugin")

public:
    explicit PdfPlugin(QObject* parent = nullptr);

    Model::Document* loadDocument(const QString& filePath) const override;
    SettingsWidget* createSettingsWidget(QWidget* parent) const override;

private:
    // A child object of the plugin, deleted with it.
    QSettings* m_settings;
    // Documents may be opened from any thread; one QSettings is not safe for that.
    mutable QMutex m_settingsMutex;
};
