#pragma once

#include <QString>

// Writes a book database from a small text source, one statement a line:
//
//   # a comment; blank lines are ignored
//   layout shipped|mapping        table layout: as books ship (default) or
//                                 as the store's mapping declares it
//   info id=<document id> [series=<id>] [language=<code>] [modified=yyyy/MM/dd] [: <title>]
//                                 the metadata, stored as the extra value "info"
//   creator <id> [main] [en=<English role>] [century=<text>] : <name> [| <role>]
//   meta publisher|publish-year|publish-place|edition|subject : <text>
//                                 more metadata for "info" (subject repeats)
//   extra <key> : <value>         another extra value
//   story <id> <type> [: <name>]
//   section <id> <type> <number> [parent=<id>] [: <title>]   (no ": " → NULL title)
//   item <id> story=<id> section=<id> [no=<text>] [length=<n>|null] : <markup>
//                                 the length defaults to the markup's counted length;
//                                 markup that is not well formed needs it given
//   pagelayout <id> <start page number>
//   page <id> [serial=<n>|null] [number=<text>|null] [layout=<id>]
//   break page=<id> item=<id> offset=<n>
//   toc <id> level=<n> [parent=<id>] [item=<id>] [start=<n>] [end=<n>] [: <title>]
//   sound start=<ms> end=<ms> item=<id> [offset=<n>] [enditem=<id>] endoffset=<n> : <file>
//                                 a recording of the text from the item's offset
//                                 to the end item's offset, in the book's order;
//                                 the sounds are stored as the extra value "sounds"
//
// Values are written as given, so fixtures can hold what books in the wild
// hold (unknown type names, id gaps, dangling references). Every value is a
// bound parameter.
namespace Vesk::Tools {

// Builds `dbPath` from the source text; an existing file is replaced.
// Throws std::runtime_error with the line number on a malformed source.
void buildBook(const QString& source, const QString& dbPath);
// The same from a source file.
void buildBookFile(const QString& sourcePath, const QString& dbPath);

} // namespace Vesk::Tools
