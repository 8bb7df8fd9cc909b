#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QVector>

namespace Poppler {
class TextBox;
}

namespace Model::PdfText {

// One character of a page in logical order, with the rectangle (points of the
// unrotated page) of the glyph it came from. Word and line breaks are glyphs
// with a null rectangle.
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
// letters. The page's width (points; 0 when unknown) tells a line's
// direction by its place when nothing else does.
QVector<Glyph> logicalGlyphs(const QList<Poppler::TextBox*>& boxes, qreal pageWidth = 0);
// The form the glyphs' characters take: compatibility forms become their
// letters, the letters themselves stay.
QString normalize(const QString& text);

QString textIn(const QVector<Glyph>& glyphs, const QRectF& rect);
// Where the text stands, matched as find in a text book matches (letters
// unified, marks aside); a hit's rectangles span the marks over its letters.
QList<QRectF> find(const QVector<Glyph>& glyphs, const QString& text, bool matchCase);

} // namespace Model::PdfText
