#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace Vesk::Launcher {

// A language of the splash: its Windows language id (1025 Arabic, 1033
// English, 1065 Persian), the launcher's picture size and the card's texts.
struct SplashLanguage
{
    int id;
    int size;
    QString family;
    QString title;
    QString subtitle;
};

QList<SplashLanguage> splashLanguages();

// The splash card, size by size pixels: the emblem, the titles and a
// progress bar, empty or full. The shadow is translucent, so a picture laid
// over another leaves it out.
QImage drawSplashCard(const SplashLanguage& language, int size, bool fullBar, bool shadow);

} // namespace Vesk::Launcher
