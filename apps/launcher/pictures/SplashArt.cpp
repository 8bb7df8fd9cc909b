// Draws the launcher's splash pictures and writes them as PNG files and as a
// C++ source that compiles them into the launcher.
//
//   SplashArt <output folder>
//
// Picture 129 is the splash with an empty bar, 130 the same card with the bar
// full. The launcher lays strips of 130 over 129, so the two agree everywhere
// but in the bar, and 130 leaves out the translucent shadow (laid twice it
// would darken).

#include "apps/launcher/pictures/SplashCard.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

using Vesk::Launcher::SplashLanguage;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: SplashArt <output folder>\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    QString source;
    QTextStream code(&source);
    code << "// Made by SplashArt at build time.\n"
            "#include \"apps/launcher/pictures/SplashPictures.h\"\n\n"
            "namespace Vesk::Launcher {\nnamespace {\n";
    QStringList entries;
    for (const SplashLanguage& language : Vesk::Launcher::splashLanguages()) {
        for (const int id : {129, 130}) {
            const QString name = QStringLiteral("splash_%1_%2").arg(id).arg(language.id);
            const QString file = out + QLatin1Char('/') + name + QStringLiteral(".png");
            const bool fullBar = id == 130;
            if (!Vesk::Launcher::drawSplashCard(language, language.size, fullBar, !fullBar)
                     .save(file, "PNG")) {
                QTextStream(stderr) << "SplashArt: cannot write " << file << "\n";
                return 1;
            }
            QFile png(file);
            png.open(QIODevice::ReadOnly);
            const QByteArray bytes = png.readAll();
            code << "const unsigned char " << name << "[] = {";
            for (int i = 0; i < bytes.size(); ++i)
                code << (i ? "," : "") << (i % 24 ? "" : "\n") << int(static_cast<unsigned char>(bytes[i]));
            code << "};\n";
            entries << QStringLiteral("    {%1, %2, %3, sizeof %3},\n").arg(id).arg(language.id).arg(name);
        }
    }
    code << "} // namespace\n\nconst SplashResource splashResources[] = {\n"
         << entries.join(QString()) << "};\nconst std::size_t splashResourceCount = " << entries.size()
         << ";\n\n} // namespace Vesk::Launcher\n";
    code.flush();

    QFile cpp(out + QStringLiteral("/SplashPictures.cpp"));
    if (!cpp.open(QIODevice::WriteOnly | QIODevice::Truncate) || cpp.write(source.toUtf8()) < 0) {
        QTextStream(stderr) << "SplashArt: cannot write " << cpp.fileName() << "\n";
        return 1;
    }
    return 0;
}
