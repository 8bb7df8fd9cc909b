#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>

class PDFDoc;

namespace Model::PdfText {

// One UTF-16 unit of a page's text in logical order, with the rectangle
// (points of the page as poppler-qt5 lays it out) of the glyph it came from;
// a character beyond U+FFFF is two units with one rectangle. Word and line
// breaks are units with a null rectangle.
struct Glyph
{
    QChar c;
    QRectF rect;
    int line = 0;
};

// PDF text of Persian and Arabic often comes as presentation forms (the
// shaped glyphs) and in the order the glyphs stand on the page, marks as
// glyphs of their own. All is undone here, line by line, so that what is
// indexed, searched and copied is the text a reader typed, in the book's own
// letters. The glyphs are read as the page draws them, one unit each
// whatever characters they stand for; poppler's reading of the page tells
// the lines and their order. `index` counts pages from 0; the page's width
// (points; 0 when unknown) tells a line's direction by its place when
// nothing else does. When `stop` says so the reading ends with nothing.
QVector<Glyph> logicalGlyphs(PDFDoc* document, int index, qreal pageWidth,
                             const std::function<bool()>& stop = {});
// The form the glyphs' characters take: presentation forms (the shapes of
// Arabic letters, ligatures) become their letters; every other character
// stays the book's own.
QString normalize(const QString& text);

QString textIn(const QVector<Glyph>& glyphs, const QRectF& rect);
// Where the text stands, matched as find in a text book matches (letters
// unified, marks aside); a hit's rectangles span the marks over its letters.
QList<QRectF> find(const QVector<Glyph>& glyphs, const QString& text, bool matchCase);

} // namespace Model::PdfText

Q_DECLARE_TYPEINFO(Model::PdfText::Glyph, Q_MOVABLE_TYPE);
