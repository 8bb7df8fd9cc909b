#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

// PDF files for tests and benchmarks, made on the spot: with Qt's PDF writer,
// with Debian's command-line tools, by hand for the structures Qt does not
// write (links, outline, form, annotations), and by byte edits for the
// damaged ones.
namespace Vesk::PdfFixtures {

// One page per text, drawn in the given font family (Amiri for Persian) by
// QPainter::drawText, in the text's own direction or the one given.
bool writeTextPdf(const QString& path, const QStringList& pageTexts,
                  const QString& family = QStringLiteral("DejaVu Sans"),
                  Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);

// Where writeTextPdf draws the `length` characters from `from` of a page's
// text (points, from the page's top left), as Qt lays the text out: the
// place a reader sees them, told apart from the PDF's own text. Null when
// they are not drawn.
QRectF drawnPlace(const QString& pageText, int from, int length,
                  const QString& family = QStringLiteral("DejaVu Sans"),
                  Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);

// One page per text drawn by cairo through pango-view, in the font family
// at 14 pt and the text's own direction, on pages as wide as
// writeTextPdf's; the texts are pango markup.
bool writePangoPdf(const QString& path, const QStringList& pageMarkups,
                   const QString& family = QStringLiteral("DejaVu Sans"));

// The file with its pages turned by qpdf, e.g. "+90:2" turns page 2.
bool rotatePages(const QString& in, const QString& out, const QString& turns);

// The file written anew by qpdf, decrypted, with a cross-reference table in
// place of cross-reference streams and its objects numbered from 1, as
// withInfoEntry() needs.
bool withXrefTable(const QString& in, const QString& out);

enum class Encryption
{
    None,
    NoUserPassword, // encrypted, and opens without a password
    UserPassword,   // opens only with a password
    Unknown         // qpdf cannot tell
};

// How the file is encrypted, as qpdf reads it.
Encryption encryptionOf(const QString& path);

// The file written anew by qpdf, encrypted as `encrypted` is (same method,
// permissions, owner password and first /ID), which opens without a user
// password.
bool withEncryptionOf(const QString& in, const QString& encrypted, const QString& out);

// The file encrypted by qpdf (AES-256) with the user and owner passwords.
bool encrypt(const QString& in, const QString& out, const QString& userPassword,
             const QString& ownerPassword);

// Two Latin pages made by hand: page 1 links to page 2 (at a position) and to
// a web address; an outline of two entries with a child; a text note and a
// highlight on page 1; on page 2 a form (text, check box, combo box, list,
// radio pair) and a file attachment.
QByteArray linkedPdf();

// The form of linkedPdf() without its default resources (/DR), blanked in
// place so the cross-reference table still holds.
QByteArray withoutFormResources(const QByteArray& pdf);

// The bytes with every "obj" keyword, the cross-reference table and the
// trailer destroyed: nothing of the document can be found.
QByteArray damaged(const QByteArray& pdf);

// The first `fraction` of the bytes.
QByteArray truncated(const QByteArray& pdf, double fraction);

// The PDF with a document information entry added by an incremental update;
// `value` is written as a literal string (ASCII). The entry's object takes a
// number above every object the file lists, counts or holds. Empty, with the
// reason in `error`, when the cross-reference table cannot be read, or when
// the file must be written anew first (see needsWritingAnew()).
QByteArray withInfoEntry(const QByteArray& pdf, const QByteArray& key, const QByteArray& value,
                         QString* error = nullptr);

// Whether withInfoEntry() needs the file written anew by withXrefTable():
// it keeps cross-references or objects in streams, is encrypted, or the
// entry's object would take a number above what PDF readers take.
bool needsWritingAnew(const QByteArray& pdf);

// One page of text under a page tree that lists itself among its kids and
// counts two pages: the second page cannot be had.
QByteArray loopingPdf();

// One page per line, drawn from the left as writers do that lay a line out
// before they draw it: each line's characters in the reverse of the order
// typed (so the lines hold right-to-left letters, spaces and symbols only),
// in a Type 3 font of boxes whose characters the font's map to Unicode
// tells (in UTF-16, a character beyond U+FFFF as its two halves).
QByteArray drawnFromTheLeftPdf(const QStringList& lines);

// One square page `points` wide, painted grey, with the word "Wide" on it.
QByteArray squarePagePdf(int points);

// One page of 200 points holding a black `side` x `side` grey image, packed
// tight: drawing the page decodes every pixel, which poppler cannot stop.
QByteArray hugeImagePdf(int side);

// One page with the word "Heavy" and a second content stream that inflates
// to `bytes` of "q Q" operators: every render and every reading of its text
// works through them.
QByteArray heavyContentPdf(qint64 bytes);

// Pages for timing the reading of text, drawn in a font that only names
// its glyphs (poppler reads the letters from the names; nothing draws
// them). Every glyph is at least 3 units wide, as poppler keeps at most
// 50,000 narrower glyphs a page; it takes no page with a side of a million
// units or more, and these pages are empty when they would need one.

// One page holding one Arabic word of `glyphs` glyphs, drawn from the left
// as cairo and LibreOffice draw right-to-left text. Plain, its letters are
// of one width (beh, teh, theh, noon and yeh, whose middle forms are
// alike); with `marks`, each glyph is a letter and its mark in one (the
// letters beh, seen, meem, heh and kaf, of differing widths, narrower than
// a quarter of their height; fatha, kasra and shadda in turn), which poppler
// gives as two characters. The word runs far wider than the 14,400 units a
// page should have: up to about 300,000 glyphs fit.
QByteArray longWordPdf(int glyphs, bool marks);

// One page of `lines` lines of one Arabic letter each, in columns of 700
// lines, 72 columns to a page 14,400 units square (wider for more lines).
QByteArray oneGlyphLinesPdf(int lines);

bool writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

} // namespace Vesk::PdfFixtures
