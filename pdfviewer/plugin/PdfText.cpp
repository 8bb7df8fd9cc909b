#include "pdfviewer/plugin/PdfText.h"

#include "core/text/TextFinder.h"

#include <private/qtextengine_p.h>

#include <QHash>
#include <QVarLengthArray>

#include <GfxFont.h>
#include <GfxState.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <UTF.h>
#include <goo/GooString.h>
#include <goo/gmem.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace Model::PdfText {

namespace {

bool isRightToLeft(uint c)
{
    const auto d = QChar::direction(c);
    return d == QChar::DirR || d == QChar::DirAL;
}

bool isMark(uint c)
{
    const auto k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

bool isStrong(uint c)
{
    return QChar::direction(c) == QChar::DirL || isRightToLeft(c);
}

// A character of the same bidi class as `c` in the first plane, for the
// text the bidi algorithm reads: its classes are all it looks at.
QChar bidiStandIn(uint c)
{
    if (c <= 0xFFFF)
        return QChar(ushort(c));
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return QLatin1Char('a');
    case QChar::DirR:
        return QChar(0x05D0);
    case QChar::DirAL:
        return QChar(0x0627);
    case QChar::DirEN:
        return QLatin1Char('0');
    case QChar::DirAN:
        return QChar(0x0660);
    case QChar::DirNSM:
        return QChar(0x0300);
    case QChar::DirBN:
        return QChar(0x200B);
    case QChar::DirWS:
        return QLatin1Char(' ');
    default:
        return QLatin1Char('!');
    }
}

// Characters writers put on the page for shaped glyphs.
bool isPresentationForm(uint c)
{
    return (c >= 0xFB00 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Appends a character in the form a reader types it: a presentation form
// as its letters, a mark's spacing form (a space and the mark) as the mark.
void appendTyped(QVector<uint>& out, uint c)
{
    if (!isPresentationForm(c)) {
        out.append(c);
        return;
    }
    const QVector<uint> letters = QString(QChar(ushort(c))).normalized(QString::NormalizationForm_KC).toUcs4();
    int from = 0;
    if (letters.size() > 1 && letters.at(0) == ' ' && isMark(letters.at(1)))
        from = 1;
    for (int i = from; i < letters.size(); ++i)
        out.append(letters.at(i));
}

// What a glyph is to the reading.
enum class Kind : quint8 {
    Nothing, // stands for no character
    Space,
    Mark, // combining marks only: they go with a letter
    Letter // anything else: a unit of its own
};

// One glyph as the page draws it. Its place is kept twice: on the page, and
// along its line, as if the line ran from the left whichever way it is
// turned (`frame`: x along the line, y across it, downwards).
struct Drawn
{
    int from = 0, count = 0; // its characters in Page::codes
    QRectF box; // on the page, points from its top left
    QRectF frame; // from its origin to its advance, ascent to descent
    qreal baseline = 0; // in the frame
    qreal size = 0; // the font's size
    qreal advance = 0; // the widest advance of the glyphs it is made of
    int font = 0; // in Page::fonts
    quint8 turn = 0; // quarter turns of its line, clockwise
    Kind kind = Kind::Nothing;
    int line = -1; // -1 until it is given one
    int base = -1; // a mark's letter
    qreal room = -1; // the room a space takes; -1 when not known
};

} // namespace
} // namespace Model::PdfText

Q_DECLARE_TYPEINFO(Model::PdfText::Drawn, Q_MOVABLE_TYPE);

namespace Model::PdfText {
namespace {

// A font of the page.
struct Font
{
    QByteArray family; // its name without a subset's tag
    double ascent = 0.95, descent = -0.35;
    double space = 0; // the width of its space (1 = its size), 0 when not known
};

// The glyphs of a page in the order drawn.
struct Page
{
    QVector<Drawn> drawn;
    QVector<uint> codes;
    QVector<Font> fonts;
};

// The width of a simple font's own space (in text space, 1 = the font's
// size), or 0 when its encoding has none.
double spaceWidth(const GfxFont& font)
{
    if (font.isCIDFont())
        return 0;
    auto& simple = const_cast<Gfx8BitFont&>(static_cast<const Gfx8BitFont&>(font));
    char** names = simple.getEncoding();
    for (int code = 0; names && code < 256; ++code)
        if (names[code] && std::strcmp(names[code], "space") == 0)
            return simple.getWidth(static_cast<unsigned char>(code));
    return 0;
}

// A point of the page in the frame of a line turned by `turn` quarters.
QPointF framed(int turn, qreal x, qreal y)
{
    switch (turn) {
    case 1:
        return {y, -x};
    case 2:
        return {-x, -y};
    case 3:
        return {-y, x};
    default:
        return {x, y};
    }
}

QPointF unframed(int turn, const QPointF& p)
{
    switch (turn) {
    case 1:
        return {-p.y(), p.x()};
    case 2:
        return {-p.x(), -p.y()};
    case 3:
        return {p.y(), -p.x()};
    default:
        return p;
    }
}

// Keeps every glyph the page draws, in the order drawn, with the
// characters it stands for (a text span with an actual text is one glyph
// standing for that text).
class Recorder : public OutputDev
{
public:
    explicit Recorder(Page& page) : m_page(page) {}

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return false; }

    void startPage(int, GfxState* state, XRef*) override
    {
        m_width = state->getPageWidth();
        m_height = state->getPageHeight();
    }

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double, double, CharCode c,
                  int nBytes, const Unicode* u, int uLen) override
    {
        Drawn glyph = placed(state, x, y, dx, dy, c, nBytes);
        if (m_actual) {
            // The span's glyphs stand for its text together, on the
            // baseline of the widest (a mark may stand above or below it).
            if (!m_actualGlyphs) {
                m_actualGlyph = glyph;
            } else {
                const QRectF box = m_actualGlyph.box.united(glyph.box);
                const QRectF frame = m_actualGlyph.frame.united(glyph.frame);
                if (glyph.advance > m_actualGlyph.advance && glyph.turn == m_actualGlyph.turn)
                    m_actualGlyph = glyph;
                m_actualGlyph.box = box;
                m_actualGlyph.frame = frame;
            }
            ++m_actualGlyphs;
            return;
        }
        record(glyph, u, uLen);
    }

    void beginActualText(GfxState*, const GooString* text) override
    {
        Unicode* u = nullptr;
        const int length = TextStringToUCS4(text->toStr(), &u);
        m_actual = std::make_unique<std::vector<Unicode>>(u, u + std::max(0, length));
        gfree(u);
        m_actualGlyphs = 0;
    }

    void endActualText(GfxState*) override
    {
        if (m_actual && m_actualGlyphs)
            record(m_actualGlyph, m_actual->data(), int(m_actual->size()));
        m_actual.reset();
        m_actualGlyphs = 0;
    }

private:
    int font(const GfxState* state)
    {
        const GfxFont* gfxFont = state->getFont().get();
        auto it = m_fonts.find(gfxFont);
        if (it != m_fonts.end())
            return *it;
        Font f;
        if (gfxFont) {
            // A font's height as poppler takes it.
            f.ascent = gfxFont->getAscent();
            f.descent = gfxFont->getDescent();
            if (f.ascent <= 0 || f.ascent > 2)
                f.ascent = 0.95;
            if (f.descent >= 0 || f.descent < -2)
                f.descent = -0.35;
            f.space = spaceWidth(*gfxFont);
            if (gfxFont->getName()) {
                f.family = QByteArray::fromStdString(*gfxFont->getName());
                if (f.family.indexOf('+') == 6)
                    f.family.remove(0, 7);
            }
        }
        m_page.fonts.append(f);
        return *m_fonts.insert(gfxFont, m_page.fonts.size() - 1);
    }

    // Where a glyph stands.
    Drawn placed(GfxState* state, double x, double y, double dx, double dy, CharCode c, int nBytes)
    {
        // As poppler does, the spacing set between characters is no part of
        // the glyph.
        double spacing = state->getCharSpace();
        if (c == 0x20 && nBytes == 1)
            spacing += state->getWordSpace();
        double sx = 0, sy = 0;
        state->textTransformDelta(spacing * state->getHorizScaling(), 0, &sx, &sy);
        double x1 = 0, y1 = 0, w = 0, h = 0;
        state->transform(x, y, &x1, &y1);
        state->transformDelta(dx - sx, dy - sy, &w, &h);
        // The way the text runs: where the glyph advances to, or, for one
        // that advances by nothing (a mark), where its text matrix runs.
        double ax = w, ay = h;
        if (w == 0 && h == 0) {
            double tx = 0, ty = 0;
            state->textTransformDelta(1, 0, &tx, &ty);
            state->transformDelta(tx, ty, &ax, &ay);
        }
        Drawn glyph;
        glyph.turn = std::abs(ax) >= std::abs(ay) ? (ax >= 0 ? 0 : 2) : (ay >= 0 ? 1 : 3);
        glyph.font = font(state);
        const Font& f = m_page.fonts.at(glyph.font);
        glyph.size = state->getTransformedFontSize();
        const QPointF origin = framed(glyph.turn, x1, y1);
        const QPointF end = framed(glyph.turn, x1 + w, y1 + h);
        glyph.baseline = origin.y();
        glyph.frame = QRectF(QPointF(std::min(origin.x(), end.x()), origin.y() - f.ascent * glyph.size),
                             QPointF(std::max(origin.x(), end.x()), origin.y() - f.descent * glyph.size));
        glyph.advance = glyph.frame.width();
        const QPointF a = unframed(glyph.turn, glyph.frame.topLeft());
        const QPointF b = unframed(glyph.turn, glyph.frame.bottomRight());
        glyph.box = QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
        return glyph;
    }

    void record(Drawn glyph, const Unicode* u, int uLen)
    {
        // As poppler does, glyphs off the page are no part of its text.
        const QRectF& r = glyph.box;
        if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) ||
            !std::isfinite(r.bottom()) || r.right() < 0 || r.left() > m_width || r.bottom() < 0 ||
            r.top() > m_height)
            return;
        glyph.from = m_page.codes.size();
        for (int i = 0; i < uLen; ++i)
            if (u[i] != 0 && u[i] <= 0x10FFFF)
                appendTyped(m_page.codes, u[i]);
        glyph.count = m_page.codes.size() - glyph.from;
        bool space = glyph.count > 0, mark = glyph.count > 0;
        for (int i = glyph.from; i < m_page.codes.size(); ++i) {
            space = space && QChar::isSpace(m_page.codes.at(i));
            mark = mark && isMark(m_page.codes.at(i));
        }
        glyph.kind = glyph.count == 0 ? Kind::Nothing : space ? Kind::Space : mark ? Kind::Mark : Kind::Letter;
        if (glyph.kind != Kind::Nothing)
            m_page.drawn.append(glyph);
    }

    Page& m_page;
    double m_width = 0, m_height = 0;
    QHash<const GfxFont*, int> m_fonts;
    std::unique_ptr<std::vector<Unicode>> m_actual;
    int m_actualGlyphs = 0;
    Drawn m_actualGlyph;
};

struct StopCheck
{
    const std::function<bool()>* stop;
    int count = 0;

    // Asks now and then, so that asking costs nothing.
    bool operator()()
    {
        return *stop && (++count & 1023) == 0 && (*stop)();
    }
};

bool abortReading(void* data)
{
    const auto* stop = static_cast<const std::function<bool()>*>(data);
    return *stop && (*stop)();
}

// What stands at one place of a line: a letter's glyph with the glyphs of
// the marks drawn over it.
struct Piece
{
    int glyph = -1;
    QVarLengthArray<int, 2> marks;
    uint kind = 0; // the character whose direction the piece takes
};

struct Line
{
    int first = 0; // the first of its glyphs drawn
    QVector<int> glyphs; // in the order drawn
    QVector<Piece> pieces;
    QVector<int> order; // pieces from left to right; -1 is a space
    QRectF frame;
    int turn = 0;
    bool rtl = false;
    bool decided = true;
};

uint kindOf(const Page& page, const Drawn& glyph)
{
    const uint* codes = page.codes.constData() + glyph.from;
    for (int i = 0; i < glyph.count; ++i)
        if (isStrong(codes[i]))
            return codes[i];
    for (int i = 0; i < glyph.count; ++i)
        if (!isMark(codes[i]))
            return codes[i];
    return glyph.count ? codes[0] : 0;
}

// Two glyphs stand on one line: turned alike, their baselines within a
// fraction of their size.
bool sameBaseline(const Drawn& a, const Drawn& b, qreal fraction)
{
    return a.turn == b.turn && std::abs(a.baseline - b.baseline) <= fraction * std::max(a.size, b.size);
}

// The room along the line between two glyphs, 0 when they overlap.
qreal gapBetween(const Drawn& a, const Drawn& b)
{
    return std::max<qreal>(0, std::max(a.frame.left(), b.frame.left()) - std::min(a.frame.right(), b.frame.right()));
}

// How far apart on one baseline glyphs are still of one line, in their
// size: wider gaps part columns.
constexpr qreal kLineGap = 1.5;

// The letters and spaces of the page become lines. Glyphs drawn one after
// the other on one baseline, close, are a run; runs on one baseline that
// meet are a line (a writer draws a line's parts in any order). The lines
// are read in the order the page draws them.
QVector<Line> readLines(Page& page, StopCheck& stopped)
{
    struct Run
    {
        int first;
        int turn;
        qreal baseline, size, left, right;
        int line = -1;
    };
    QVector<Run> runs;
    QVector<int> runOf(page.drawn.size(), -1);
    int previous = -1;
    for (int i = 0; i < page.drawn.size(); ++i) {
        const Drawn& glyph = page.drawn.at(i);
        if (glyph.kind == Kind::Mark)
            continue;
        const bool joins = previous >= 0 && sameBaseline(page.drawn.at(previous), glyph, 0.25) &&
                           gapBetween(page.drawn.at(previous), glyph) <=
                               kLineGap * std::max(page.drawn.at(previous).size, glyph.size);
        if (!joins)
            runs.append({i, glyph.turn, glyph.baseline, glyph.size, glyph.frame.left(), glyph.frame.right()});
        Run& run = runs.last();
        run.left = std::min(run.left, glyph.frame.left());
        run.right = std::max(run.right, glyph.frame.right());
        run.size = std::max(run.size, glyph.size);
        runOf[i] = runs.size() - 1;
        previous = i;
        if (stopped())
            return {};
    }

    // Runs by their baseline, those close enough to share it together, and
    // along it.
    QVector<int> byBaseline(runs.size());
    std::iota(byBaseline.begin(), byBaseline.end(), 0);
    std::sort(byBaseline.begin(), byBaseline.end(), [&runs](int a, int b) {
        const Run& ra = runs.at(a);
        const Run& rb = runs.at(b);
        return ra.turn != rb.turn ? ra.turn < rb.turn : ra.baseline < rb.baseline;
    });
    QVector<int> band;
    QVector<Line> lines;
    const auto settle = [&] {
        std::sort(band.begin(), band.end(), [&runs](int a, int b) { return runs.at(a).left < runs.at(b).left; });
        qreal right = 0;
        for (int k = 0; k < band.size(); ++k) {
            Run& run = runs[band.at(k)];
            if (k == 0 || run.left > right + kLineGap * run.size) {
                lines.append(Line());
                lines.last().first = run.first;
                lines.last().turn = run.turn;
                right = run.right;
            } else {
                right = std::max(right, run.right);
                lines.last().first = std::min(lines.last().first, run.first);
            }
            run.line = lines.size() - 1;
        }
        band.clear();
    };
    for (int k = 0; k < byBaseline.size(); ++k) {
        const Run& run = runs.at(byBaseline.at(k));
        if (!band.isEmpty()) {
            const Run& start = runs.at(band.first());
            if (run.turn != start.turn || run.baseline - start.baseline > 0.25 * std::max(run.size, start.size))
                settle();
        }
        band.append(byBaseline.at(k));
    }
    if (!band.isEmpty())
        settle();

    // In the order drawn.
    QVector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&lines](int a, int b) { return lines.at(a).first < lines.at(b).first; });
    QVector<int> place(lines.size());
    QVector<Line> ordered;
    ordered.reserve(lines.size());
    for (int k = 0; k < order.size(); ++k) {
        place[order.at(k)] = k;
        ordered.append(std::move(lines[order.at(k)]));
    }
    for (int i = 0; i < page.drawn.size(); ++i)
        if (runOf.at(i) >= 0)
            page.drawn[i].line = place.at(runs.at(runOf.at(i)).line);
    return ordered;
}

// The letter a mark goes to: the one it is drawn over, or, where its box
// is empty or lies on the border between two letters, the one it follows
// in reading. Writers draw a cluster's glyphs one after the other, a letter
// and its marks: in the order typed, the letter before its marks, or from
// the left, the marks of a right-to-left letter before it. Of the letters
// drawn just before and just after the mark, the one read first is its
// base.
int baseOf(const Page& page, int mark, int before, int after)
{
    const Drawn& m = page.drawn.at(mark);
    const auto near = [&](int letter) {
        if (letter < 0)
            return false;
        const Drawn& l = page.drawn.at(letter);
        return sameBaseline(l, m, 1) && gapBetween(l, m) <= std::max(l.size, m.size);
    };
    if (!near(before))
        before = -1;
    if (!near(after))
        after = -1;
    if (before < 0 || after < 0)
        return before < 0 ? after : before;
    const QRectF& a = page.drawn.at(before).frame;
    const QRectF& b = page.drawn.at(after).frame;
    // Only a glyph's own advance tells where it is drawn: a mark of none
    // is moved over its letter from wherever the writer put it.
    const qreal width = m.frame.width();
    if (m.advance > m.size * 0.05) {
        const auto over = [&m](const QRectF& r) {
            return std::min(r.right(), m.frame.right()) - std::max(r.left(), m.frame.left());
        };
        const qreal overA = over(a), overB = over(b);
        if (std::max(overA, overB) >= width / 2 && std::abs(overA - overB) > width * 0.1)
            return overA > overB ? before : after;
    }
    const uint kindA = kindOf(page, page.drawn.at(before));
    const uint kindB = kindOf(page, page.drawn.at(after));
    if (isRightToLeft(kindA) == isRightToLeft(kindB)) {
        const bool rightFirst = isRightToLeft(kindA);
        return (a.center().x() > b.center().x()) == rightFirst ? before : after;
    }
    // Letters of both directions: the nearer.
    const qreal x = m.frame.center().x();
    return std::abs(a.center().x() - x) <= std::abs(b.center().x() - x) ? before : after;
}

// The line a mark with no letter drawn beside it stands on: of the lines
// whose baselines are within its size, the one that reaches over it, or
// the nearest; -1 when there is none.
class LineFinder
{
public:
    LineFinder(const QVector<Line>& lines) : m_lines(lines)
    {
        m_byBaseline.resize(lines.size());
        std::iota(m_byBaseline.begin(), m_byBaseline.end(), 0);
        std::sort(m_byBaseline.begin(), m_byBaseline.end(), [this](int a, int b) { return key(a) < key(b); });
    }

    int lineOf(const Drawn& mark) const
    {
        const auto at = std::lower_bound(m_byBaseline.begin(), m_byBaseline.end(),
                                         std::make_pair(mark.turn, mark.baseline - mark.size),
                                         [this](int line, const std::pair<int, qreal>& k) { return key(line) < k; });
        int best = -1;
        qreal distance = 0;
        // A few nearest are enough; a page of many lines on one baseline
        // must not make this a scan.
        int looked = 0;
        for (auto it = at; it != m_byBaseline.end() && looked < 16; ++it, ++looked) {
            const Line& line = m_lines.at(*it);
            if (line.turn != mark.turn || line.frame.bottom() - mark.baseline > 2 * mark.size + line.frame.height())
                break;
            const qreal across = std::abs(line.frame.center().y() - mark.frame.center().y());
            const qreal along = std::max<qreal>(0, std::max(line.frame.left() - mark.frame.right(),
                                                            mark.frame.left() - line.frame.right()));
            if (along > mark.size || across > 2 * mark.size)
                continue;
            const qreal d = along * 4 + across;
            if (best < 0 || d < distance) {
                best = *it;
                distance = d;
            }
        }
        return best;
    }

private:
    std::pair<int, qreal> key(int line) const
    {
        const Line& l = m_lines.at(line);
        return {l.turn, l.frame.bottom()};
    }

    const QVector<Line>& m_lines;
    QVector<int> m_byBaseline;
};

// Marks go to their letters; every glyph of the page's text to its line.
void gather(Page& page, QVector<Line>& lines, StopCheck& stopped)
{
    // The letters drawn just before and after each mark, a space between
    // them parting them.
    const int count = page.drawn.size();
    QVector<int> before(count, -1), after(count, -1);
    int last = -1;
    for (int i = 0; i < count; ++i) {
        before[i] = last;
        const Kind kind = page.drawn.at(i).kind;
        if (kind == Kind::Letter)
            last = i;
        else if (kind == Kind::Space)
            last = -1;
    }
    last = -1;
    for (int i = count - 1; i >= 0; --i) {
        after[i] = last;
        const Kind kind = page.drawn.at(i).kind;
        if (kind == Kind::Letter)
            last = i;
        else if (kind == Kind::Space)
            last = -1;
    }
    for (int i = 0; i < count; ++i) {
        Drawn& glyph = page.drawn[i];
        if (glyph.kind == Kind::Mark) {
            glyph.base = baseOf(page, i, before.at(i), after.at(i));
            if (glyph.base >= 0)
                glyph.line = page.drawn.at(glyph.base).line;
        }
        if (stopped())
            return;
    }

    // A space takes the room from where it is drawn to the letter drawn
    // beside it on its right: the pen moves by it, whichever way the writer
    // draws.
    QVector<int> next(count, -1);
    last = -1;
    for (int i = count - 1; i >= 0; --i) {
        next[i] = last;
        if (page.drawn.at(i).kind == Kind::Letter)
            last = i;
    }
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        Drawn& glyph = page.drawn[i];
        if (glyph.kind == Kind::Letter)
            previous = i;
        if (glyph.kind != Kind::Space)
            continue;
        for (int letter : {previous, next.at(i)}) {
            if (letter < 0 || !sameBaseline(page.drawn.at(letter), glyph, 0.25))
                continue;
            const qreal room = page.drawn.at(letter).frame.left() - glyph.frame.left();
            if (room > -glyph.size * 0.05 && (glyph.room < 0 || room < glyph.room))
                glyph.room = std::max<qreal>(room, 0);
        }
    }

    for (int i = 0; i < count; ++i) {
        const Drawn& glyph = page.drawn.at(i);
        if (glyph.kind == Kind::Letter) {
            Line& line = lines[glyph.line];
            line.frame = line.frame.isNull() ? glyph.frame : line.frame.united(glyph.frame);
        }
    }
    // A mark with no letter beside it goes to the line it stands on, or
    // stands alone.
    const LineFinder finder(lines);
    for (int i = 0; i < count; ++i) {
        Drawn& glyph = page.drawn[i];
        if (glyph.kind == Kind::Mark && glyph.line < 0) {
            glyph.line = finder.lineOf(glyph);
            if (glyph.line < 0) {
                glyph.line = lines.size();
                lines.append(Line());
                lines.last().first = i;
                lines.last().turn = glyph.turn;
                lines.last().frame = glyph.frame;
            }
        }
        lines[glyph.line].glyphs.append(i);
        if (stopped())
            return;
    }
}

// A mark whose letter was not drawn beside it goes to the nearest letter of
// its line, drawn from where its base begins: the left end of a
// right-to-left letter, the right end of any other. One it stands inside
// counts a little farther, as the mark of the next letter often starts over
// the one before.
qreal markDistance(const Page& page, const Piece& base, qreal x)
{
    const QRectF& r = page.drawn.at(base.glyph).frame;
    const qreal d = isRightToLeft(base.kind) ? r.left() - x : x - r.right();
    return d >= 0 ? d : -d * 1.5;
}

// Poppler's test for text drawn twice, as writers make bold of a regular
// font: the same characters at nearly the same place.
bool drawnAgain(const Page& page, const Drawn& a, const Drawn& b)
{
    return a.count == b.count && std::abs(a.frame.left() - b.frame.left()) < 0.1 * a.size &&
           std::abs(a.baseline - b.baseline) < 0.1 * a.size &&
           std::equal(page.codes.constData() + a.from, page.codes.constData() + a.from + a.count,
                      page.codes.constData() + b.from);
}

// The width of a glyph's font's space where it is drawn: of the font's own,
// or one drawn in a font of its family, or a fifth of its size.
qreal spaceOf(const Page& page, const Drawn& glyph)
{
    const double space = page.fonts.at(glyph.font).space;
    return (space > 0 ? space : 0.2) * glyph.size;
}

// Fonts that do not tell their space take that of a space drawn in a font
// of their family (writers put a word's letters and its spaces in fonts of
// their own).
void settleSpaces(Page& page)
{
    QHash<QByteArray, double> drawn;
    for (const Drawn& glyph : qAsConst(page.drawn)) {
        const Font& font = page.fonts.at(glyph.font);
        if (glyph.kind == Kind::Space && glyph.size > 0 && glyph.advance > 0 && !drawn.contains(font.family))
            drawn.insert(font.family, glyph.advance / glyph.size);
    }
    for (Font& font : page.fonts)
        if (font.space <= 0)
            font.space = drawn.value(font.family, 0);
}

// The numbers below `count` in the order of their places along the line,
// those at one place in their own order. The places are taken once, so
// that sorting a long line reads them in one run.
template <typename Place> QVector<int> byCentre(int count, const Place& place)
{
    std::vector<std::pair<qreal, int>> keyed(count);
    for (int i = 0; i < count; ++i)
        keyed[i] = {place(i), i};
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const std::pair<qreal, int>& a, const std::pair<qreal, int>& b) { return a.first < b.first; });
    QVector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = keyed[i].second;
    return order;
}

// The line's glyphs become pieces in the order they stand, from the left,
// with the spaces between them.
void arrange(const Page& page, Line& line)
{
    const auto centre = [&page, &line](int piece) {
        return page.drawn.at(line.pieces.at(piece).glyph).frame.center().x();
    };
    QVector<int> lone; // marks with no letter drawn beside them
    QVector<int> spaces;
    QHash<int, int> pieceOf; // a letter's glyph to its piece
    for (int g : qAsConst(line.glyphs)) {
        const Drawn& glyph = page.drawn.at(g);
        if (glyph.kind == Kind::Letter) {
            pieceOf.insert(g, line.pieces.size());
            Piece piece;
            piece.glyph = g;
            piece.kind = kindOf(page, glyph);
            line.pieces.append(piece);
        } else if (glyph.kind == Kind::Space) {
            spaces.append(g);
        }
    }
    for (int g : qAsConst(line.glyphs)) {
        const Drawn& glyph = page.drawn.at(g);
        if (glyph.kind != Kind::Mark)
            continue;
        if (glyph.base >= 0 && pieceOf.contains(glyph.base))
            line.pieces[pieceOf.value(glyph.base)].marks.append(g);
        else
            lone.append(g);
    }
    QVector<int> bases = byCentre(line.pieces.size(), centre);
    // Text drawn twice is read once.
    bases.erase(std::unique(bases.begin(), bases.end(),
                            [&](int a, int b) {
                                return drawnAgain(page, page.drawn.at(line.pieces.at(a).glyph),
                                                  page.drawn.at(line.pieces.at(b).glyph));
                            }),
                bases.end());
    if (bases.isEmpty()) {
        // Marks alone are kept as they are.
        for (int g : qAsConst(lone)) {
            Piece piece;
            piece.glyph = g;
            piece.kind = kindOf(page, page.drawn.at(g));
            line.pieces.append(piece);
        }
        line.order = byCentre(line.pieces.size(), centre);
        return;
    }
    for (int g : qAsConst(lone)) {
        const qreal x = page.drawn.at(g).frame.center().x();
        const int at = int(std::lower_bound(bases.begin(), bases.end(), x,
                                            [&](int piece, qreal value) { return centre(piece) < value; }) -
                           bases.begin());
        int best = -1;
        qreal distance = 0;
        for (int k = std::max(0, at - 3); k < std::min(int(bases.size()), at + 3); ++k) {
            const qreal d = markDistance(page, line.pieces.at(bases.at(k)), x);
            if (best < 0 || d < distance) {
                best = bases.at(k);
                distance = d;
            }
        }
        line.pieces[best].marks.append(g);
    }

    // A space stands where the page draws one, or where the glyphs leave a
    // gap nearly as wide as their font's space (a fifth of their size for a
    // font whose space is not known).
    std::sort(spaces.begin(), spaces.end(), [&page](int a, int b) {
        return page.drawn.at(a).frame.center().x() < page.drawn.at(b).frame.center().x();
    });
    QVector<int> order;
    order.reserve(bases.size() * 2);
    int s = 0;
    for (int k = 0; k < bases.size(); ++k) {
        if (k > 0) {
            const Drawn& left = page.drawn.at(line.pieces.at(bases.at(k - 1)).glyph);
            const Drawn& right = page.drawn.at(line.pieces.at(bases.at(k)).glyph);
            // A space drawn that takes no room (a writer's zero-width
            // non-joiner) parts nothing.
            bool space = false;
            while (s < spaces.size() && page.drawn.at(spaces.at(s)).frame.center().x() < right.frame.center().x()) {
                const Drawn& drawn = page.drawn.at(spaces.at(s));
                space = space || (drawn.frame.center().x() > left.frame.center().x() &&
                                  (drawn.room < 0 || drawn.room >= drawn.advance * 0.3));
                ++s;
            }
            if (space || right.frame.left() - left.frame.right() >=
                             std::max(spaceOf(page, left), spaceOf(page, right)) * 0.6)
                order.append(-1);
        }
        order.append(bases.at(k));
    }
    line.order = std::move(order);
}

// The base direction a line shows by itself. Read left to right, the line
// starts with its leftmost strong letter; read right to left, with its
// rightmost: a reading fits when that letter has the reading's own
// direction, as the line's first strong letter gives a paragraph's
// direction. When both fit, or neither (the writer set the direction),
// the line is left to its paragraph.
void decideDirection(Line& line)
{
    uint left = 0, right = 0;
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
    const bool ltrFits = left && !isRightToLeft(left);
    const bool rtlFits = right && isRightToLeft(right);
    line.rtl = rtlFits;
    line.decided = ltrFits != rtlFits;
}

// Lines one under the other, close and overlapping, are taken for one
// paragraph.
bool sameParagraph(const Line& above, const Line& below)
{
    const qreal height = std::min(above.frame.height(), below.frame.height());
    const qreal gap = below.frame.top() - above.frame.bottom();
    return above.turn == below.turn && gap >= -height / 2 && gap <= height &&
           below.frame.left() < above.frame.right() && above.frame.left() < below.frame.right();
}

// An undecided line takes its paragraph's direction: that of the first
// line of the paragraph that shows one. A paragraph that shows none is
// read by its place on the page, nearer the right edge right to left;
// otherwise right to left, as the books read here are.
void decideParagraphs(QVector<Line>& lines, qreal pageWidth)
{
    for (int start = 0; start < lines.size();) {
        int end = start + 1;
        while (end < lines.size() && sameParagraph(lines.at(end - 1), lines.at(end)))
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
            if (pageWidth > 0 && line.turn == 0) {
                const qreal leftGap = line.frame.left(), rightGap = pageWidth - line.frame.right();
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
        const uint kind = drawn.at(k) < 0 ? uint(' ') : line.pieces.at(drawn.at(k)).kind;
        text[k] = bidiStandIn(kind);
        anyRtl = anyRtl || isRightToLeft(kind);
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

void append(QVector<Glyph>& out, const uint* codes, int count, const QRectF& rect, int line)
{
    for (QChar c : QString::fromUcs4(codes, count))
        out.append({c, rect, line});
}

// Which of a glyph's letters a mark drawn over it belongs to: the one whose
// share of the glyph (a ligature's letters share it evenly, from where the
// glyph's direction starts) it is drawn over. A mark of no advance, whose
// place is not known, goes to the last.
int letterOfMark(const Page& page, const Piece& piece, const Drawn& mark)
{
    const Drawn& glyph = page.drawn.at(piece.glyph);
    int letters = 0;
    for (int i = glyph.from; i < glyph.from + glyph.count; ++i)
        letters += isMark(page.codes.at(i)) ? 0 : 1;
    if (letters < 2 || mark.advance <= mark.size * 0.05 || glyph.frame.width() <= 0)
        return letters - 1;
    qreal share = (mark.frame.center().x() - glyph.frame.left()) / glyph.frame.width();
    if (isRightToLeft(piece.kind))
        share = 1 - share;
    return qBound(0, int(share * letters), letters - 1);
}

// A piece's characters: its letters, each followed by the marks drawn over
// it, the marks taking its place, in their canonical order (writers draw a
// letter's marks each in an order of its own).
void appendPiece(QVector<Glyph>& out, const Page& page, const Piece& piece, int n)
{
    const int start = out.size();
    const Drawn& glyph = page.drawn.at(piece.glyph);
    QVarLengthArray<int, 2> after;
    for (int m : piece.marks)
        after.append(letterOfMark(page, piece, page.drawn.at(m)));
    const auto appendMarks = [&](int letter) {
        for (int k = 0; k < piece.marks.size(); ++k) {
            if (after.at(k) != letter)
                continue;
            const Drawn& mark = page.drawn.at(piece.marks.at(k));
            append(out, page.codes.constData() + mark.from, mark.count, glyph.box, n);
        }
    };
    int letter = -1;
    for (int i = glyph.from; i < glyph.from + glyph.count; ++i) {
        const uint c = page.codes.at(i);
        if (!isMark(c)) {
            if (letter >= 0)
                appendMarks(letter);
            ++letter;
        }
        append(out, &c, 1, glyph.box, n);
    }
    appendMarks(std::max(letter, 0));
    for (int i = start; i < out.size();) {
        int end = i;
        while (end < out.size() && out.at(end).c.combiningClass() > 0)
            ++end;
        std::stable_sort(out.begin() + i, out.begin() + end, [](const Glyph& a, const Glyph& b) {
            return a.c.combiningClass() < b.c.combiningClass();
        });
        i = end + 1;
    }
}

} // namespace

QString normalize(const QString& text)
{
    bool any = false;
    for (QChar c : text)
        any = any || isPresentationForm(c.unicode());
    if (!any)
        return text;
    QVector<uint> typed;
    typed.reserve(text.size());
    for (uint c : text.toUcs4())
        appendTyped(typed, c);
    return QString::fromUcs4(typed.constData(), typed.size());
}

QVector<Glyph> logicalGlyphs(PDFDoc* document, int index, qreal pageWidth, const std::function<bool()>& stop)
{
    if (!document || index < 0 || index >= document->getNumPages())
        return {};
    Page page;
    {
        Recorder recorder(page);
        // As poppler-qt5 reads a page's text: in the page's own rotation.
        document->displayPageSlice(&recorder, index + 1, 72, 72, 0, false, false, false, -1, -1, -1, -1,
                                   &abortReading, const_cast<std::function<bool()>*>(&stop));
    }
    if (stop && stop())
        return {};
    settleSpaces(page);
    StopCheck stopped{&stop};
    QVector<Line> lines = readLines(page, stopped);
    gather(page, lines, stopped);
    if (stop && stop())
        return {};
    for (Line& line : lines) {
        arrange(page, line);
        decideDirection(line);
        if (stopped())
            return {};
    }
    decideParagraphs(lines, pageWidth);

    QVector<Glyph> out;
    out.reserve(page.codes.size() + page.drawn.size() + lines.size());
    int n = 0;
    for (const Line& line : qAsConst(lines)) {
        if (line.order.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append({QLatin1Char('\n'), QRectF(), n});
        for (int p : typedOrder(line)) {
            if (p < 0)
                out.append({QLatin1Char(' '), QRectF(), n});
            else
                appendPiece(out, page, line.pieces.at(p), n);
        }
        ++n;
        if (stopped())
            return {};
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
    // text it reads, here one unit for each unit of the glyphs, and a match
    // takes in the marks that follow its letters, so its rectangles span
    // them too.
    QString hay(glyphs.size(), QChar());
    for (int i = 0; i < glyphs.size(); ++i)
        hay[i] = glyphs.at(i).c;
    QString needle = normalize(text);
    if (!matchCase) {
        // Each unit alone, so that the hay's places stay the glyphs'.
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
