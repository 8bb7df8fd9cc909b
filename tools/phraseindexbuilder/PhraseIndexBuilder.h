#pragma once

#include <QString>
#include <QVector>

namespace Vesk::Tools {

// An entry of a source database: a plain title (with its language code) or
// a verse (surah and ayah).
struct PhraseEntry
{
    int id = 0;
    QString title;
    QString lang;
    int surah = 0;
    int ayah = 0;
};

// A place of an entry in the book.
struct PhraseAddress
{
    int entryId = 0;
    int section = 0;
    int startPage = 0;
    int startOffset = 0;
    int length = 0;
};

struct QuranVerse
{
    int surah = 0;
    int ayah = 0;
    QString text;
};

// Writes a source database (tables MainIndex and IndexAddress), replacing
// the file. False when it cannot be written.
bool writePhraseSource(const QString& path, const QVector<PhraseEntry>& entries,
                       const QVector<PhraseAddress>& addresses);

// Writes a Quran database (table QuranSurahVerses), replacing the file.
bool writeQuranDatabase(const QString& path, const QVector<QuranVerse>& verses);

// The verses we typed: surahs 1, 96 (verses 1 to 5), 112, 113 and 114.
QVector<QuranVerse> sampleVerses();

// Writes the installation's sample: <data>/Quran.db and the phrase-index
// sources of the sample book in <data>/PhraseIndices/00001_001/.
bool writeSample(const QString& dataFolder);

} // namespace Vesk::Tools
