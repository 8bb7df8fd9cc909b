// vesk-gallerybuilder <Data folder>: writes the sample gallery (pictures we
// draw, a generated tone, a generated video and gallery.db) below the folder.
#include "tools/gallerybuilder/GalleryBuilder.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: vesk-gallerybuilder <Data folder>\n";
        return 2;
    }
    QString error;
    if (!Vesk::Tools::GalleryBuilder::buildSample(args.at(1), &error)) {
        err << "vesk-gallerybuilder: " << error << "\n";
        return 1;
    }
    return 0;
}
