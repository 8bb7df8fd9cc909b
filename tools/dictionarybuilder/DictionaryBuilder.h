#pragma once

#include "core/search/Analyzer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Tools {

// A word of an entry: its kind (shown as its title) and its meanings.
struct DictionaryWord
{
    QString word;
    QString kind;
    QStringList meanings;
};

// An entry: a headword, its roots and the words under it.
struct DictionaryEntry
{
    QString headword;
    QStringList roots;
    QVector<DictionaryWord> words;
};

// A row of the database's book list: a passage of a library book that
// descriptions cite.
struct DictionaryBook
{
    QString bookId;
    QString name;
    QString seriesId;
    int volume = 1;
    int section = 1;
};

// A row of the completion list.
struct DictionaryCompletion
{
    QString word;
    int type = 0;
    QString extra;
};

// One document of the full-text index: one word of an entry in one book.
// `pages` holds one "page,start,end" reference per description (empty when
// the description cites nothing).
struct DictionaryDocument
{
    int parentId = 0;
    QString parentEntry;
    int id = 0;
    QString title;
    QStringList descriptions;
    QStringList pages;
    QStringList roots;
    QString bookId;
};

// Reads the entries file (see entries.txt). On an error returns nothing and
// sets `error` with the line number.
QVector<DictionaryEntry> parseDictionaryEntries(const QString& text, QString* error);

// Writes the database's tables Books and AutoComplete, replacing the file;
// encrypted with the program's key unless `plain`. False, with `error`, when
// it cannot be written.
bool writeDictionaryDatabase(const QString& path, const QVector<DictionaryBook>& books,
                             const QVector<DictionaryCompletion>& completions, bool plain, QString* error);

// How the index is written: as the dictionary page searches it.
Vesk::Search::Analyzer dictionaryIndexAnalyzer();

// Writes the full-text index into `folder`, replacing what it holds.
bool writeDictionaryIndex(const QString& folder, const QVector<DictionaryDocument>& documents,
                          QString* error);

// The documents, completions and cited books of the entries. `sourceText`
// is a book in the book builder's form whose sections, one page each, are
// searched for each word: the first section holding it is cited.
struct DictionaryContent
{
    QVector<DictionaryDocument> documents;
    QVector<DictionaryCompletion> completions;
    QVector<DictionaryBook> books;
};
DictionaryContent dictionaryContent(const QVector<DictionaryEntry>& entries, const QString& sourceText);

} // namespace Vesk::Tools
