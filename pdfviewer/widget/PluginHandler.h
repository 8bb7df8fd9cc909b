#pragma once

#include "pdfviewer/plugin/interface/Model.h"
#include "platform/os/Export.h"

#include <QCoreApplication>

#include <functional>

// The single door from a file path to a document of a rendering plug-in.
// The PDF plug-in is loaded on first need and kept until the process ends.
class VESK_EXPORT PluginHandler
{
    Q_DECLARE_TR_FUNCTIONS(PluginHandler)

public:
    static Model::Document* loadDocument(const QString& filePath);
    static SettingsWidget* createPdfSettingsWidget(QWidget* parent);

    // How a failed load is told to the user, once per process; a critical
    // message box unless replaced (tests replace it).
    static void setFailureReporter(std::function<void(const QString& text)> reporter);

private:
    PluginHandler() = default;

    static void loadPdfPlugin();
    static Plugin* loadPlugin(const QString& fileName);
    static Plugin* loadStaticPlugin(const QString& objectName);

    static Plugin* s_pdfPlugin;
};
