/*
 * Opens PDF files through poppler with the user's stored rendering choices, and builds the form
 * that edits those choices. The form and the loader meet in one QSettings object guarded by one
 * mutex: accept() writes the keys, and a later loadDocument() reads them and turns them into
 * render hints. Key names and value meanings must therefore agree between the two.
 */
#include "pdfviewer/plugin/PdfPlugin.h"

#include "pdfviewer/plugin/PdfModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSettings>

#include <poppler-qt5.h>

namespace {

// Shared by the form, reset() and loadDocument(), so that a key not yet stored shows in the form
// as the value documents are opened with.
const bool defaultAntialiasing = true;
const bool defaultTextAntialiasing = true;
const bool defaultTextHinting = false;
const int defaultThinLineMode = 0;

} // namespace

PdfSettingsWidget::PdfSettingsWidget(QSettings* settings, QMutex* settingsMutex, QWidget* parent)
    : SettingsWidget(parent), m_settings(settings), m_settingsMutex(settingsMutex)
{
    auto* layout = new QFormLayout(this);
    QMutexLocker locker(m_settingsMutex);

    m_antialiasingCheckBox = new QCheckBox(this);
    m_antialiasingCheckBox->setChecked(m_settings->value("antialiasing", defaultAntialiasing).toBool());
    layout->addRow(tr("Antialiasing:"), m_antialiasingCheckBox);

    m_textAntialiasingCheckBox = new QCheckBox(this);
    m_textAntialiasingCheckBox->setChecked(
        m_settings->value("textAntialiasing", defaultTextAntialiasing).toBool());
    layout->addRow(tr("Text antialiasing:"), m_textAntialiasingCheckBox);

    m_textHintingCheckBox = new QCheckBox(this);
    m_textHintingCheckBox->setChecked(m_settings->value("textHinting", defaultTextHinting).toBool());
    layout->addRow(tr("Text hinting:"), m_textHintingCheckBox);

    m_thinLineModeComboBox = new QComboBox(this);
    // An entry's position is the value stored, and loadDocument() tests for 1 and 2, so reordering
    // these or inserting one would change what saved settings mean.
    m_thinLineModeComboBox->addItem(tr("None"));
    m_thinLineModeComboBox->addItem(tr("Solid"));
    m_thinLineModeComboBox->addItem(tr("Shaped"));
    m_thinLineModeComboBox->setCurrentIndex(m_settings->value("thinLineMode", defaultThinLineMode).toInt());
    layout->addRow(tr("Thin line mode:"), m_thinLineModeComboBox);
}

void PdfSettingsWidget::accept()
{
    QMutexLocker locker(m_settingsMutex);
    m_settings->setValue("antialiasing", m_antialiasingCheckBox->isChecked());
    m_settings->setValue("textAntialiasing", m_textAntialiasingCheckBox->isChecked());
    m_settings->setValue("textHinting", m_textHintingCheckBox->isChecked());
    m_settings->setValue("thinLineMode", m_thinLineModeComboBox->currentIndex());
}

void PdfSettingsWidget::reset()
{
    // Touches the widgets alone, so it needs no lock; the defaults are stored only if accept()
    // runs afterwards.
    m_antialiasingCheckBox->setChecked(defaultAntialiasing);
    m_textAntialiasingCheckBox->setChecked(defaultTextAntialiasing);
    m_textHintingCheckBox->setChecked(defaultTextHinting);
    m_thinLineModeComboBox->setCurrentIndex(defaultThinLineMode);
}

PdfPlugin::PdfPlugin(QObject* parent)
    : QObject(parent), m_settings(new QSettings(QSettings::NativeFormat, QSettings::UserScope, "folvoview",
                                                "pdf-plugin", this))
{
    setObjectName("PdfPlugin");
}

Model::Document* PdfPlugin::loadDocument(const QString& filePath) const
{
    Poppler::Document* document = Poppler::Document::load(filePath);
    if (!document)
        return nullptr;

    // Taken only once the file is loaded, so a slow load does not keep other threads from the
    // settings.
    QMutexLocker locker(&m_settingsMutex);
    // Picks up what another process may have written to the settings since they were last read.
    m_settings->sync();
    document->setRenderHint(Poppler::Document::Antialiasing,
                            m_settings->value("antialiasing", defaultAntialiasing).toBool());
    document->setRenderHint(Poppler::Document::TextAntialiasing,
                            m_settings->value("textAntialiasing", defaultTextAntialiasing).toBool());
    document->setRenderHint(Poppler::Document::TextHinting,
                            m_settings->value("textHinting", defaultTextHinting).toBool());
    const int thinLineMode = m_settings->value("thinLineMode", defaultThinLineMode).toInt();
    // A stored 2 turns solid off and shape on; 0, or a stray value such as 3, leaves both off.
    document->setRenderHint(Poppler::Document::ThinLineSolid, thinLineMode == 1);
    document->setRenderHint(Poppler::Document::ThinLineShape, thinLineMode == 2);
    return new Model::PdfDocument(document, filePath);
}

SettingsWidget* PdfPlugin::createSettingsWidget(QWidget* parent) const
{
    return new PdfSettingsWidget(m_settings, &m_settingsMutex, parent);
}
