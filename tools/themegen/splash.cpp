// The core UI library's splash pictures: the launcher's card at the size the
// splash animates (390 pixels, 39 steps of 10), drawn by the launcher's code
// so the two splashes look alike.
#include "apps/launcher/pictures/SplashCard.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {
const int kSize = 390;

void write(const QImage& image, const QString& folder, const QString& name)
{
    if (!image.save(folder + QLatin1Char('/') + name, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
}
} // namespace

void splashPictures(const QString& folder)
{
    using Vesk::Launcher::drawSplashCard;
    QDir().mkpath(folder);
    for (const Vesk::Launcher::SplashLanguage& language : Vesk::Launcher::splashLanguages()) {
        const QString suffix = language.id == 1025   ? QStringLiteral("Ar")
                               : language.id == 1065 ? QStringLiteral("Fa")
                                                     : QStringLiteral("En");
        // Nothing is laid over these, so each keeps its shadow.
        write(drawSplashCard(language, kSize, false, true), folder,
              QStringLiteral("Splash-%1.png").arg(suffix));
        write(drawSplashCard(language, kSize, true, true), folder,
              QStringLiteral("Progress-%1.png").arg(suffix));
    }
    // The picture before a language is chosen: the card without texts.
    Vesk::Launcher::SplashLanguage plain = Vesk::Launcher::splashLanguages().first();
    plain.title.clear();
    plain.subtitle.clear();
    write(drawSplashCard(plain, kSize, true, true), folder, QStringLiteral("spashProgres.PNG"));
}
