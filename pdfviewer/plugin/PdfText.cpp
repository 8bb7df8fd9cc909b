#include "pdfviewer/plugin/PdfText.h"

#include "core/text/TextFinder.h"

#include <poppler-qt5.h>

#include <private/qtextengine_p.h>

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace Model::PdfText {

namespace {

bool isRightToLeft(QChar c)
{
    const auto d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

bool isMark(QChar c)
{
    const auto k = c.category();
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

bool isStrong(QChar c)
{
    return c.direction() == QChar::DirL || isRightToLeft(c);
}

bool isAlef(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x0622 || u == 0x0623 || u == 0x0625 || u == 0x0627;
}

// A character as the page's text gives it: a presentation form becomes its
// letters (lam with alef two, each keeping the glyph's rectangle), and the
// letters stay the book's own.
QString normalizeChar(QChar c)
{
    return QString(c).normalized(QString::NormalizationForm_KC);
}

struct Char
{
    QChar c;
    QRectF rect;
};

// What stands at one place of a line: a glyph, or a word of left-to-right
// text (whose characters poppler gives in their order), with the combining
// marks drawn over it.
struct Piece
{
    int first = 0, count = 0; // the piece's characters in the line's
    QRectF rect;
    int box = -1;
    bool mark = false; // combining marks alone, until they are given a base
    QChar kind;        // the character whose direction the piece takes
    QVarLengthArray<int, 2> marks;
};

struct Line
{
    QVector<int> boxes;
    QRectF rect;
    QVector<Char> chars;
    QVector<Piece> pieces;
    QVector<int> order; // base pieces from left to right; -1 is a space
    int chains = 1;
    bool shaped = false; // holds right-to-left letters or combining marks
    bool rtl = false;
    bool decided = true;
    bool marksApart = false; // poppler made words of marks alone
};

bool isShaped(const QString& text)
{
    for (QChar c : text)
        if (isRightToLeft(c) || isMark(c))
            return true;
    return false;
}

// Poppler gives a line of right-to-left text as more than one chain of
// words when its marks stand above and below it: such chains that share
// their height and touch are one line.
bool sameLine(const QRectF& a, const QRectF& b)
{
    const qreal height = std::min(a.height(), b.height());
    if (height <= 0)
        return false;
    const qreal overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const qreal gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
    return overlap >= height / 2 && gap <= height * 0.3;
}

void merge(Line& into, const Line& line)
{
    into.boxes += line.boxes;
    into.rect = into.rect.united(line.rect);
    into.chains += line.chains;
    into.shaped = into.shaped || line.shaped;
}

QVector<Line> linesOf(const QList<Poppler::TextBox*>& boxes)
{
    QVector<Line> lines;
    for (int i = 0; i < boxes.size();) {
        Line chain;
        do {
            chain.boxes.append(i);
            chain.rect = chain.rect.isNull() ? boxes.at(i)->boundingBox()
                                             : chain.rect.united(boxes.at(i)->boundingBox());
            chain.shaped = chain.shaped || isShaped(boxes.at(i)->text());
            ++i;
        } while (i < boxes.size() && boxes.at(i - 1)->nextWord() == boxes.at(i));
        // The chain joins the first line it shares, and so do the later
        // lines it shares: it may be what binds them.
        int into = -1;
        for (int n = 0; n < lines.size();) {
            if (!(lines.at(n).shaped || chain.shaped) || !sameLine(lines.at(n).rect, chain.rect)) {
                ++n;
                continue;
            }
            if (into < 0) {
                into = n++;
                continue;
            }
            merge(lines[into], lines.at(n));
            lines.remove(n);
        }
        if (into < 0)
            lines.append(std::move(chain));
        else
            merge(lines[into], chain);
    }
    return lines;
}

QChar kindOf(const Char* chars, int count)
{
    for (int i = 0; i < count; ++i)
        if (isStrong(chars[i].c))
            return chars[i].c;
    for (int i = 0; i < count; ++i)
        if (!isMark(chars[i].c))
            return chars[i].c;
    return count ? chars[0].c : QChar();
}

void addPiece(Line& line, int first, int count, int box)
{
    Piece piece;
    piece.first = first;
    piece.count = count;
    piece.box = box;
    piece.mark = true;
    for (int i = first; i < first + count; ++i) {
        const QRectF& r = line.chars.at(i).rect;
        piece.rect = piece.rect.isNull() ? r : piece.rect.united(r);
        piece.mark = piece.mark && isMark(line.chars.at(i).c);
    }
    piece.kind = kindOf(line.chars.constData() + first, count);
    line.pieces.append(piece);
}

// Poppler spreads the characters one glyph stands for (a letter with its
// marks, lam with alef) evenly over the glyph, in the order they were
// typed: such a run must not be turned round with the glyphs around it.
int glyphLength(const QVector<Char>& chars, int from, int end)
{
    constexpr qreal tolerance = 1e-3;
    const qreal width = chars.at(from).rect.width();
    bool mark = isMark(chars.at(from).c);
    int to = from + 1;
    for (; to < end; ++to) {
        const QRectF& r = chars.at(to).rect;
        if (std::abs(r.width() - width) > tolerance ||
            std::abs(r.left() - chars.at(to - 1).rect.right()) > tolerance)
            break;
        mark = mark || isMark(chars.at(to).c);
    }
    const int length = to - from;
    if (mark && length > 1)
        return length;
    if (length == 2 && chars.at(from).c.unicode() == 0x0644 && isAlef(chars.at(from + 1).c))
        return 2;
    return 1;
}

// Poppler ends a character's rectangle where the next one of its word
// begins; a mark drawn over a letter begins inside it and so cuts the
// letter short. The letter reaches to the next letter of the word, or the
// word's end.
void extendOverMarks(QVector<Char>& chars, int first, int end, qreal wordRight)
{
    for (int i = first; i < end; ++i) {
        if (isMark(chars.at(i).c) || i + 1 == end || !isMark(chars.at(i + 1).c))
            continue;
        int next = i + 1;
        while (next < end && isMark(chars.at(next).c))
            ++next;
        QRectF& rect = chars[i].rect;
        rect.setRight(std::max(rect.right(), next < end ? chars.at(next).rect.left() : wordRight));
    }
}

void readBoxes(Line& line, const QList<Poppler::TextBox*>& boxes)
{
    for (int b : qAsConst(line.boxes)) {
        Poppler::TextBox* box = boxes.at(b);
        const QString text = box->text();
        const int first = line.chars.size();
        bool whole = true;
        for (int i = 0; i < text.size(); ++i) {
            QRectF rect = box->charBoundingBox(i);
            if (rect.isNull())
                rect = box->boundingBox();
            line.chars.append({text.at(i), rect});
            whole = whole && !isRightToLeft(text.at(i)) && !isMark(text.at(i));
        }
        const int end = line.chars.size();
        if (end == first)
            continue;
        bool marks = true;
        for (int i = first; i < end && marks; ++i)
            marks = isMark(line.chars.at(i).c);
        line.marksApart = line.marksApart || marks;
        if (whole) {
            addPiece(line, first, end - first, b);
            continue;
        }
        // Glyphs are told apart by the rectangles poppler gave.
        QVarLengthArray<int, 16> lengths;
        for (int i = first; i < end; i += lengths.back())
            lengths.append(glyphLength(line.chars, i, end));
        extendOverMarks(line.chars, first, end, box->boundingBox().right());
        for (int i = first, k = 0; i < end; i += lengths.at(k++))
            addPiece(line, i, lengths.at(k), b);
    }
}

// A mark is drawn from where its base begins, moved over the base by the
// font: in text drawn from the left, the left end of a right-to-left
// letter and the right end of any other. So it goes to the base whose
// end lies nearest; one it stands inside counts a little farther, as the
// mark of the next letter often starts over the one before.
qreal markDistance(const Piece& base, qreal x)
{
    const qreal d = isRightToLeft(base.kind) ? base.rect.left() - x : x - base.rect.right();
    return d >= 0 ? d : -d * 1.5;
}

void attachMarks(Line& line)
{
    QVector<int> bases;
    for (int i = 0; i < line.pieces.size(); ++i)
        if (!line.pieces.at(i).mark)
            bases.append(i);
    const auto centre = [&line](int piece) { return line.pieces.at(piece).rect.center().x(); };
    std::stable_sort(bases.begin(), bases.end(), [&](int a, int b) { return centre(a) < centre(b); });
    if (bases.isEmpty()) {
        // Marks alone are kept as they are.
        for (int i = 0; i < line.pieces.size(); ++i)
            bases.append(i);
        for (Piece& piece : line.pieces)
            piece.mark = false;
        std::stable_sort(bases.begin(), bases.end(), [&](int a, int b) { return centre(a) < centre(b); });
        line.order = bases;
        return;
    }
    for (int i = 0; i < line.pieces.size(); ++i) {
        if (!line.pieces.at(i).mark)
            continue;
        const qreal x = centre(i);
        const int at = int(std::lower_bound(bases.begin(), bases.end(), x,
                                            [&](int piece, qreal value) { return centre(piece) < value; }) -
                           bases.begin());
        // The base is among the few nearest glyphs.
        int best = -1;
        qreal distance = 0;
        for (int k = std::max(0, at - 3); k < std::min(int(bases.size()), at + 3); ++k) {
            const qreal d = markDistance(line.pieces.at(bases.at(k)), x);
            if (best < 0 || d < distance) {
                best = bases.at(k);
                distance = d;
            }
        }
        line.pieces[best].marks.append(i);
    }
    line.order = bases;
}

// Poppler tells whether a space follows a word in its chain; glyphs it
// did not chain side by side (marks stood between them, or the line came
// in chains) are apart when a gap lies between them. A gap narrower than a
// tenth of the letters' height is no space, whatever poppler says: it
// weighs a line's gaps against its narrowest, which glyphs set on a
// rounded grid leave unsteady, and then parts a word at its last letter.
// Where poppler made words of marks alone, the gaps it weighed were the
// marks', and the gaps alone decide; so they do beside a glyph whose end
// poppler did not give. `leftEnd` is where the left glyph ends.
bool spaceBetween(const Line& line, const Piece& left, qreal leftEnd, bool leftGiven, const Piece& right,
                  const QList<Poppler::TextBox*>& boxes)
{
    if (left.box == right.box)
        return false;
    const qreal height = std::min(left.rect.height(), right.rect.height());
    const qreal gap = right.rect.left() - leftEnd;
    if (gap < height * 0.1)
        return false;
    if (line.marksApart || !leftGiven)
        return gap > height * 0.15;
    Poppler::TextBox* a = boxes.at(left.box);
    Poppler::TextBox* b = boxes.at(right.box);
    if (a->nextWord() == b)
        return a->hasSpaceAfter();
    if (b->nextWord() == a)
        return b->hasSpaceAfter();
    return gap > height * 0.15;
}

// A letter given with its marks as one text (poppler spreads them evenly)
// may span, as poppler reads such a text, only from where the letter is
// drawn to where its last mark is: narrower than any letter, and beside
// the letter rather than over it. Then one of its ends is where the letter
// starts, and its width is not known.
bool widthUnknown(const Line& line, const Piece& piece)
{
    if (piece.count < 2 || piece.mark || piece.rect.width() >= piece.rect.height() * 0.25)
        return false;
    for (int i = piece.first; i < piece.first + piece.count; ++i)
        if (isMark(line.chars.at(i).c))
            return true;
    return false;
}

// The piece's letters without marks, hamza or shaping.
QString bareLetters(const Line& line, const Piece& piece)
{
    QString text;
    for (int i = piece.first; i < piece.first + piece.count; ++i)
        text += line.chars.at(i).c;
    QString bare;
    for (QChar c : text.normalized(QString::NormalizationForm_KD))
        if (!isMark(c))
            bare += c;
    return bare;
}

// The width of the same letters where the line gives it, else that of the
// line's middle letter of the piece's direction.
qreal likelyWidth(const Line& line, const Piece& piece)
{
    const QString letters = bareLetters(line, piece);
    const bool rtl = isRightToLeft(piece.kind);
    QVarLengthArray<qreal, 8> same, all;
    for (int p : qAsConst(line.order)) {
        const Piece& other = line.pieces.at(p);
        if (widthUnknown(line, other) || isRightToLeft(other.kind) != rtl)
            continue;
        all.append(other.rect.width());
        if (bareLetters(line, other) == letters)
            same.append(other.rect.width());
    }
    QVarLengthArray<qreal, 8>& widths = same.isEmpty() ? all : same;
    if (widths.isEmpty())
        return 0;
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    return widths[widths.size() / 2];
}

void placeSpaces(Line& line, const QList<Poppler::TextBox*>& boxes)
{
    QVector<int> order;
    order.reserve(line.order.size() * 2);
    qreal leftEnd = 0;
    bool leftGiven = true;
    for (int k = 0; k < line.order.size(); ++k) {
        const Piece& piece = line.pieces.at(line.order.at(k));
        if (!widthUnknown(line, piece)) {
            if (k > 0 && spaceBetween(line, line.pieces.at(order.last()), leftEnd, leftGiven, piece, boxes))
                order.append(-1);
            order.append(line.order.at(k));
            leftEnd = piece.rect.right();
            leftGiven = true;
            continue;
        }
        // Glyphs of one word meet: the glyph on the left ends at the end of
        // the piece where the letter starts, or a space lies between them.
        // The letter is as wide as the same letters, or a middle letter.
        qreal start = piece.rect.right();
        if (k > 0) {
            const qreal toLeft = std::abs(leftEnd - piece.rect.left());
            const qreal toRight = std::abs(leftEnd - piece.rect.right());
            if (std::min(toLeft, toRight) <= piece.rect.height() * 0.1 || leftEnd > piece.rect.right())
                start = toLeft < toRight ? piece.rect.left() : piece.rect.right();
            else
                order.append(-1);
        }
        order.append(line.order.at(k));
        leftEnd = start + likelyWidth(line, piece);
        leftGiven = false;
    }
    line.order = std::move(order);
}

// A line of one chain without right-to-left letters or marks stands as
// poppler gives it.
void keepOrder(Line& line, const QList<Poppler::TextBox*>& boxes)
{
    for (int p = 0; p < line.pieces.size(); ++p) {
        if (p > 0 && boxes.at(line.pieces.at(p - 1).box)->hasSpaceAfter())
            line.order.append(-1);
        line.order.append(p);
    }
}

// The base direction a line shows by itself. Read left to right, the line
// starts with its leftmost strong letter; read right to left, with its
// rightmost: a reading fits when that letter has the reading's own
// direction, as the line's first strong letter gives a paragraph's
// direction. When both fit, or neither (the writer set the direction),
// the line is left to its paragraph.
void decideDirection(Line& line)
{
    QChar left, right;
    for (int p : qAsConst(line.order)) {
        if (p >= 0 && isStrong(line.pieces.at(p).kind)) {
            left = line.pieces.at(p).kind;
            break;
        }
    }
    for (int k = line.order.size() - 1; k >= 0; --k) {
        const int p = line.order.at(k);
        if (p >= 0 && isStrong(line.pieces.at(p).kind)) {
            right = line.pieces.at(p).kind;
            break;
        }
    }
    bool anyRtl = false;
    for (const Piece& piece : qAsConst(line.pieces))
        anyRtl = anyRtl || isRightToLeft(piece.kind);
    if (!anyRtl) {
        line.rtl = false;
        return;
    }
    const bool ltrFits = !left.isNull() && !isRightToLeft(left);
    const bool rtlFits = !right.isNull() && isRightToLeft(right);
    line.rtl = rtlFits;
    line.decided = ltrFits != rtlFits;
}

// Lines one under the other, close and overlapping, are taken for one
// paragraph.
bool sameParagraph(const QRectF& above, const QRectF& below)
{
    const qreal height = std::min(above.height(), below.height());
    const qreal gap = below.top() - above.bottom();
    return gap >= -height / 2 && gap <= height && below.left() < above.right() &&
           above.left() < below.right();
}

// An undecided line takes its paragraph's direction: that of the first
// line of the paragraph that shows one. A paragraph that shows none is
// read by its place on the page, nearer the right edge right to left;
// otherwise right to left, as the books read here are.
void decideParagraphs(QVector<Line>& lines, qreal pageWidth)
{
    for (int start = 0; start < lines.size();) {
        int end = start + 1;
        while (end < lines.size() && sameParagraph(lines.at(end - 1).rect, lines.at(end).rect))
            ++end;
        int shown = -1;
        for (int n = start; n < end && shown < 0; ++n)
            if (lines.at(n).decided)
                shown = n;
        for (int n = start; n < end; ++n) {
            Line& line = lines[n];
            if (line.decided)
                continue;
            if (shown >= 0) {
                line.rtl = lines.at(shown).rtl;
                continue;
            }
            line.rtl = true;
            if (pageWidth > 0) {
                const qreal leftGap = line.rect.left(), rightGap = pageWidth - line.rect.right();
                if (std::abs(leftGap - rightGap) > pageWidth * 0.05)
                    line.rtl = rightGap < leftGap;
            }
        }
        start = end;
    }
}

// The line's units (glyphs and spaces) stand in the order they are drawn;
// the order they were typed in is wanted. The bidi algorithm gives every
// run the same level whether it is read forwards or backwards (its rules
// look at both neighbours of a run alike), and turning runs round by
// level (rule L2) undoes itself; so the levels of the drawn order, with
// the line's base direction, turned round by L2, give the typed order.
QVector<int> typedOrder(const Line& line)
{
    const QVector<int>& drawn = line.order;
    QString text(drawn.size(), QChar());
    bool anyRtl = false;
    for (int k = 0; k < drawn.size(); ++k) {
        text[k] = drawn.at(k) < 0 ? QChar(QLatin1Char(' ')) : line.pieces.at(drawn.at(k)).kind;
        anyRtl = anyRtl || isRightToLeft(text.at(k));
    }
    if (!anyRtl)
        return drawn;

    QTextEngine engine;
    engine.text = text;
    engine.option.setTextDirection(line.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    engine.itemize();
    const QScriptItemArray& items = engine.layoutData->items;
    const int runs = items.size();
    if (runs == 0)
        return drawn;
    QVarLengthArray<quint8, 32> levels(runs);
    QVarLengthArray<int, 32> runOrder(runs);
    for (int r = 0; r < runs; ++r)
        levels[r] = quint8(items.at(r).analysis.bidiLevel);
    QTextEngine::bidiReorder(runs, levels.data(), runOrder.data());

    QVector<int> typed;
    typed.reserve(drawn.size());
    for (int k = 0; k < runs; ++k) {
        const int r = runOrder[k];
        const int from = items.at(r).position;
        const int to = r + 1 < runs ? items.at(r + 1).position : drawn.size();
        if (levels[r] & 1) {
            for (int i = to - 1; i >= from; --i)
                typed.append(drawn.at(i));
        } else {
            for (int i = from; i < to; ++i)
                typed.append(drawn.at(i));
        }
    }
    return typed;
}

// The letters of a text that have a case, in order.
QString casedLetters(const QString& text, int from, int to)
{
    QString out;
    for (int i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c.toLower() != c.toUpper())
            out += c;
    }
    return out;
}

void appendChars(QVector<Glyph>& out, const Line& line, const Piece& piece, int n)
{
    for (int i = piece.first; i < piece.first + piece.count; ++i) {
        const Char& ch = line.chars.at(i);
        for (QChar c : normalizeChar(ch.c))
            out.append({c, ch.rect, n});
    }
}

} // namespace

QString normalize(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

QVector<Glyph> logicalGlyphs(const QList<Poppler::TextBox*>& boxes, qreal pageWidth)
{
    QVector<Line> lines = linesOf(boxes);
    for (Line& line : lines) {
        readBoxes(line, boxes);
        if (line.shaped || line.chains > 1) {
            attachMarks(line);
            placeSpaces(line, boxes);
            decideDirection(line);
        } else {
            keepOrder(line, boxes);
        }
    }
    decideParagraphs(lines, pageWidth);

    QVector<Glyph> out;
    for (int n = 0; n < lines.size(); ++n) {
        const Line& line = lines.at(n);
        if (line.order.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append({QLatin1Char('\n'), QRectF(), n});
        for (int p : typedOrder(line)) {
            if (p < 0) {
                out.append({QLatin1Char(' '), QRectF(), n});
                continue;
            }
            const Piece& piece = line.pieces.at(p);
            appendChars(out, line, piece, n);
            for (int m : piece.marks)
                appendChars(out, line, line.pieces.at(m), n);
        }
    }
    return out;
}

QString textIn(const QVector<Glyph>& glyphs, const QRectF& rect)
{
    const bool all = rect.isEmpty();
    QString out;
    QChar pendingBreak;
    for (const Glyph& g : glyphs) {
        if (g.rect.isNull()) {
            if (!out.isEmpty() && pendingBreak != QLatin1Char('\n'))
                pendingBreak = g.c;
            continue;
        }
        if (!all && !rect.contains(g.rect.center()))
            continue;
        if (!pendingBreak.isNull() && !out.isEmpty())
            out += pendingBreak;
        pendingBreak = QChar();
        out += g.c;
    }
    return out;
}

QList<QRectF> find(const QVector<Glyph>& glyphs, const QString& text, bool matchCase)
{
    using Vesk::Utility::TextFinder;
    // Matched as find in a text book matches, by its own finder: letters
    // unified, marks, tatweel and ZWNJ aside. The finder gives places in the
    // text it reads, here one character for each glyph, and a match takes in
    // the marks that follow its letters, so its rectangles span them too.
    QString hay(glyphs.size(), QChar());
    for (int i = 0; i < glyphs.size(); ++i)
        hay[i] = glyphs.at(i).c;
    QString needle = normalize(text);
    if (!matchCase) {
        // Each character alone, so that the hay's places stay the glyphs'.
        for (QChar& c : hay)
            c = c.toCaseFolded();
        for (QChar& c : needle)
            c = c.toCaseFolded();
    }
    TextFinder finder(needle);
    if (!finder.isValid())
        return {};
    finder.reset(hay);
    const QString typedCase = casedLetters(needle, 0, needle.size());

    QList<QRectF> hits;
    while (finder.next()) {
        const int at = finder.offset();
        const int end = at + finder.length();
        // The finder reads Latin in lower case; its letters match the
        // typed ones one for one, so their case is checked here.
        if (matchCase && casedLetters(hay, at, end) != typedCase)
            continue;
        // One rectangle per line the hit spans.
        QRectF current;
        int currentLine = -1;
        for (int i = at; i < end; ++i) {
            const QRectF& r = glyphs.at(i).rect;
            if (r.isNull())
                continue;
            const bool sameLine = glyphs.at(i).line == currentLine;
            currentLine = glyphs.at(i).line;
            if (current.isNull() || sameLine) {
                current = current.isNull() ? r : current.united(r);
            } else {
                hits.append(current);
                current = r;
            }
        }
        if (!current.isNull())
            hits.append(current);
    }
    return hits;
}

} // namespace Model::PdfText
