#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Tools {

// An entry of an about text's contents; `parent` is the index of an
// earlier entry (-1 for a root) and `content` the index of the paragraph
// the entry leads to. Entries come in display order, parents first.
struct AboutTocEntry
{
    QString title;
    int level = 0;
    int parent = -1;
    int content = 0;
};

struct AboutLanguageText
{
    QStringList paragraphs;
    QVector<AboutTocEntry> toc;
};

// The three languages of one about database: Persian, Arabic, English.
struct AboutSource
{
    AboutLanguageText fa, ar, en;
};

// Reads an about text: a line "[fa]", "[ar]" or "[en]" starts a language;
// "= <level> <title>" adds a contents entry at that level that leads to the
// paragraph after it; every other line that is not empty is a paragraph.
// Lines that begin with "#" are comments. False, with the line in `error`,
// for a malformed source.
bool parseAboutSource(const QString& text, AboutSource* source, QString* error);

// Writes an about database: the Content and Toc tables of each language,
// ids in order (the contents in depth-first order). The Persian entries
// name their paragraph's id, the Arabic and English ones that id plus one,
// as the reader expects. Replaces an existing file.
bool writeAboutDatabase(const QString& path, const AboutSource& source, QString* error);

} // namespace Vesk::Tools
