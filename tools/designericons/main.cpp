// Draws the pictures that the Qt Designer collections show in the widget box.
//   VeskDesignerIconGen <repository>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Paints small icons in code and saves each as an ICO or PNG file below a root folder. main() sets
// that root and then calls one function per library; each of these hands draw() a relative path
// and a function that paints the picture. draw() makes a fresh image and painter for each icon, so
// pen and brush settings never leak from one picture to the next. Shared shapes such as page(),
// tree() and funnel() leave the brush empty when they finish, and the painting functions rely on
// that for outlines drawn afterwards.
const QColor kInk(31, 78, 95);
const QColor kAccent(214, 150, 62);
const QColor kPaper(250, 250, 247);
const QColor kPlate(226, 236, 240);
const int kSize = 32;

// Must be set before the first draw(), which puts it and a slash in front of each path.
QString g_root;

// A QPainter with the icons' two line colours and a helper for rows of text. It paints straight
// into the image it is given, so that image has to outlive it.
struct Painter : QPainter
{
    explicit Painter(QImage* image) : QPainter(image)
    {
        setRenderHint(QPainter::Antialiasing);
        setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        setBrush(Qt::NoBrush);
    }
    // Replaces the whole pen, so a call without a width also goes back to 1.6 after thicker
    // strokes.
    void ink(qreal width = 1.6) { setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); }
    void accent(qreal width = 1.6)
    {
        setPen(QPen(kAccent, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Draws count level strokes, the first at top and the last at top + (count - 1) * step. With
    // top 17, count 3 and step 3 they lie at 17, 20 and 23; a count of zero draws nothing.
    void lines(qreal left, qreal right, qreal top, int count, qreal step)
    {
        for (int i = 0; i < count; ++i)
            drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
    }
};

// Every picture stands on the same soft plate, so the widget box looks even.
void draw(const QString& path, const std::function<void(Painter&)>& glyph)
{
    // Premultiplied alpha is the format QPainter blends fastest in; the image is turned into plain
    // ARGB only for saving.
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the corners outside the rounded plate have to be
    // cleared.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted and saved; painting must
        // be finished by then.
        Painter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(kPlate);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        p.setBrush(Qt::NoBrush);
        // The plate was drawn without a pen, so the glyph needs the ink pen put back. It starts
        // with that pen and an empty brush.
        p.ink();
        glyph(p);
    }
    const QString file = g_root + QLatin1Char('/') + path;
    // QImageWriter does not create folders, so a missing one would make the write fail.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The file's suffix picks the image format, so a path ending in .ico gives an icon and one
    // ending in .png a PNG. A failed write is reported on stderr, and the remaining pictures are
    // still drawn.
    QImageWriter writer(file, QFileInfo(file).suffix().toLatin1());
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
}

// A paper-coloured sheet outlined with whatever pen is current, so a caller that wants an ink
// border must not have switched to the accent pen before.
void page(Painter& p, const QRectF& r)
{
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
}

// One set of coordinates serves both directions: a track with a minus at its low end, a plus at
// its high end and a round knob between.
void slider(Painter& p, bool horizontal)
{
    // Upright, the distance along the track is measured from the bottom, since y grows downwards
    // in the image. The plus at 26.5 thus lands at y 5.5, near the top, and the minus at y 16 + 9
    // to 16 + 12.
    auto at = [horizontal](qreal along, qreal across) {
        return horizontal ? QPointF(along, across) : QPointF(across, 32 - along);
    };
    p.drawLine(at(9, 16), at(23, 16));
    p.drawLine(at(4, 16), at(7, 16));
    p.drawLine(at(25, 16), at(28, 16));
    // The short cross stroke turns the second end mark, drawn just before, into a plus.
    p.drawLine(at(26.5, 14.5), at(26.5, 17.5));
    p.setBrush(kAccent);
    p.drawEllipse(at(17, 16), 3, 3);
    p.setBrush(Qt::NoBrush);
}

// A root box with two child boxes, filling about 18 by 19 units from (x, y).
void tree(Painter& p, qreal x, qreal y)
{
    // The trunk begins inside the root box, which is 4 high, and the box is filled later, so it
    // hides the overlap. Drawing the boxes first would leave the line showing on them.
    p.drawLine(QPointF(x + 2, y + 3), QPointF(x + 2, y + 17));
    // The rows match the middles of the child boxes: 6 + 2 = 8 and 15 + 2 = 17.
    for (qreal row : {8.0, 17.0})
        p.drawLine(QPointF(x + 2, y + row), QPointF(x + 7, y + row));
    p.setBrush(kAccent);
    p.drawRect(QRectF(x, y, 5, 4));
    p.setBrush(kPaper);
    p.drawRect(QRectF(x + 8, y + 6, 10, 4));
    p.drawRect(QRectF(x + 8, y + 15, 10, 4));
    p.setBrush(Qt::NoBrush);
}

// The cone and stem are one closed path, scaled by the rectangle except for the stem, which is
// always 4 wide. For (7, 7, 18, 18) the centre is (16, 16), so the cone narrows to x 14 to 18 at y
// 17.
void funnel(Painter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.center().x() + 2, r.center().y() + 1);
    path.lineTo(r.center().x() + 2, r.bottom());
    // The left side of the stem ends 2 units higher than the right, which gives the spout its
    // slanted cut.
    path.lineTo(r.center().x() - 2, r.bottom() - 2);
    path.lineTo(r.center().x() - 2, r.center().y() + 1);
    path.closeSubpath();
    p.setBrush(kAccent);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
}

// A head over shoulders, centred on cx. The head spans top + 0.5 to top + 9.5.
void person(Painter& p, qreal cx, qreal top)
{
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(cx, top + 5), 4.5, 4.5);
    QPainterPath body;
    body.moveTo(cx - 9, top + 20);
    // The curve does not reach its control points: its highest point is a quarter of the ends'
    // height plus three quarters of the controls', here top + 13.25. That leaves a gap below the
    // head.
    body.cubicTo(cx - 9, top + 11, cx + 9, top + 11, cx + 9, top + 20);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
}

// The solid title bar takes the top 5 units, so callers place their content below r.top() + 5.
void window(Painter& p, const QRectF& r)
{
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(kInk);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 5));
    p.setBrush(Qt::NoBrush);
}

// Sets its own thicker pen and goes back to the normal ink pen, whatever pen the caller had.
void magnifier(Painter& p, const QPointF& c, qreal radius)
{
    p.ink(2.2);
    p.drawEllipse(c, radius, radius);
    // A point at 45 degrees on the rim is about 0.71 of the radius away on each axis, so 0.72
    // starts the handle right at the ring. For a radius of 6.5 around (13, 13) it runs from about
    // 17.7 to 24.05.
    p.drawLine(c + QPointF(radius * 0.72, radius * 0.72), c + QPointF(radius * 1.7, radius * 1.7));
    p.ink();
}

// The paths are relative to the root and have to match the places where the designer collections
// look for their pictures.
void coreIcons()
{
    const QString core = QStringLiteral("Vesk/UI/Core/Designer/icons/");
    draw(core + "Zoom/HorizontalZoom.ico", [](Painter& p) { slider(p, true); });
    draw(core + "Zoom/VerticalZoom.ico", [](Painter& p) { slider(p, false); });
    draw(core + "Container/Container.ico", [](Painter& p) {
        page(p, QRectF(5, 6, 22, 20));
        p.setBrush(kAccent);
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(8 + i * 6, 9, 4, 4), 1, 1);
        p.setBrush(Qt::NoBrush);
        p.lines(8, 24, 17, 3, 3);
    });
    draw(core + "Tree/Tree.ico", [](Painter& p) { tree(p, 8, 6); });
    draw(core + "Facet/Facet.ico", [](Painter& p) { funnel(p, QRectF(7, 7, 18, 18)); });
    // The funnel stands in the top left of the page; the short lines run beside it and the long
    // ones below, so none cross it.
    draw(core + "FacetContainer/FacetContainer.ico", [](Painter& p) {
        page(p, QRectF(4, 5, 24, 22));
        funnel(p, QRectF(8, 8, 9, 9));
        p.lines(19, 25, 9, 2, 4);
        p.lines(8, 25, 20, 2, 4);
    });
    draw(core + "List/List.ico", [](Painter& p) {
        page(p, QRectF(5, 5, 22, 22));
        // Rows lie at y 10, 14.5, 19 and 23.5. The brush is filled for the bullet and emptied
        // again within each turn.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(kAccent);
            p.drawEllipse(QPointF(9.5, 10 + i * 4.5), 1.2, 1.2);
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(13, 10 + i * 4.5), QPointF(24, 10 + i * 4.5));
        }
    });
    draw(core + "ModernImage/ModernImage.ico", [](Painter& p) {
        page(p, QRectF(4, 7, 24, 18));
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(21, 12), 2.2, 2.2);
        p.setBrush(kInk);
        p.drawPolygon(
            QPolygonF({QPointF(6, 23), QPointF(12, 14), QPointF(17, 20), QPointF(20, 17), QPointF(26, 23)}));
        p.setBrush(Qt::NoBrush);
    });
    draw(core + "Maximum/Maximum.ico", [](Painter& p) {
        p.ink(2);
        const QPointF c(16, 16);
        // The two signs mirror one corner into all four. For sx = sy = -1 the corner is (7, 7),
        // its two edges run inwards to 12, and the diagonal ends at (13, 13).
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                const QPointF corner = c + QPointF(sx * 9, sy * 9);
                p.drawLine(corner, corner - QPointF(sx * 5, 0));
                p.drawLine(corner, corner - QPointF(0, sy * 5));
                p.drawLine(corner, c + QPointF(sx * 3, sy * 3));
            }
        }
    });
    draw(core + "MenuWidget/MenuWidget.ico", [](Painter& p) {
        page(p, QRectF(4, 6, 24, 9));
        // Text needs the font system, one reason why main() creates a QGuiApplication and not just
        // a QCoreApplication.
        p.drawText(QRectF(6, 6, 14, 9), Qt::AlignCenter, QStringLiteral("T"));
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(21, 9.5), QPointF(26, 9.5), QPointF(23.5, 12)}));
        p.setBrush(Qt::NoBrush);
        page(p, QRectF(10, 17, 18, 10));
        p.accent();
        p.lines(13, 25, 20, 2, 4);
    });
    draw(core + "MainWindowWidget/MainWindowWidget.ico", [](Painter& p) {
        window(p, QRectF(3, 5, 26, 22));
        p.setBrush(kAccent);
        // Both tabs end at y 15, where the line drawn last runs across and gives them a common
        // base.
        p.drawRect(QRectF(6, 12, 7, 3));
        p.setBrush(kPlate);
        p.drawRect(QRectF(14, 12, 7, 3));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(5, 15), QPointF(27, 15));
    });
    draw(core + "TOCWidget/TOC.ico", [](Painter& p) {
        page(p, QRectF(6, 4, 20, 24));
        for (int i = 0; i < 4; ++i) {
            const qreal y = 9 + i * 5;
            // Odd rows move 4 units to the right, so entries alternate between two levels while
            // all lines still end at x 22.
            const qreal indent = (i % 2) ? 4 : 0;
            p.accent();
            // With a round cap a single point comes out as a dot as wide as the pen. The colour
            // switches for each bullet and back for its line.
            p.drawPoint(QPointF(10 + indent, y));
            p.ink();
            p.drawLine(QPointF(13 + indent, y), QPointF(22, y));
        }
    });
    draw(core + "FindWidget/Find.ico", [](Painter& p) { magnifier(p, QPointF(13, 13), 6.5); });
    draw(core + "LazyTextView/LazyTextView.ico", [](Painter& p) {
        page(p, QRectF(6, 4, 20, 24));
        // Right-aligned lines: a page of Persian text.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(i == 4 ? 15 : 9, 9 + i * 4), QPointF(23, 9 + i * 4));
    });
    draw(core + "DocumentSetting/DocumentSetting.ico", [](Painter& p) {
        for (int i = 0; i < 3; ++i) {
            const qreal y = 9 + i * 7;
            p.drawLine(QPointF(6, y), QPointF(26, y));
            p.setBrush(kAccent);
            // The conditional takes in the whole sum after the colon, so the knobs stand at x 11,
            // 20 and 15.
            p.drawEllipse(QPointF(i == 1 ? 20 : 11 + i * 2, y), 2.5, 2.5);
            p.setBrush(Qt::NoBrush);
        }
    });
    draw(core + "ScrollContainer/ScrollContainer.ico", [](Painter& p) {
        page(p, QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(22, 4), QPointF(22, 28));
        p.drawLine(QPointF(4, 22), QPointF(28, 22));
        p.setBrush(kAccent);
        // The two lines above cut off strips 6 wide; a thumb of 3 units starting at 23.5 sits in
        // the middle of its strip.
        p.drawRoundedRect(QRectF(23.5, 7, 3, 8), 1, 1);
        p.drawRoundedRect(QRectF(7, 23.5, 8, 3), 1, 1);
        p.setBrush(Qt::NoBrush);
    });
    draw(core + "Login/Login.ico", [](Painter& p) {
        p.ink(2);
        p.drawEllipse(QPointF(11, 16), 5, 5);
        // The shaft starts at x 16, the right edge of the ring (11 + 5), so that it does not cross
        // the hole.
        p.drawLine(QPointF(16, 16), QPointF(27, 16));
        p.drawLine(QPointF(23, 16), QPointF(23, 20));
        p.drawLine(QPointF(26, 16), QPointF(26, 19));
        p.accent(2);
        p.drawPoint(QPointF(11, 16));
    });
    draw(core + "WebEngine/WebEngine.ico", [](Painter& p) {
        const QPointF c(16, 16);
        p.setBrush(kPaper);
        p.drawEllipse(c, 11, 11);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 5, 11);
        p.drawLine(QPointF(5, 16), QPointF(27, 16));
        p.accent();
        // At y 10 and 22 the circle reaches from about 6.8 to 25.2, so these lines stop just
        // inside its rim.
        p.drawLine(QPointF(7.5, 10), QPointF(24.5, 10));
        p.drawLine(QPointF(7.5, 22), QPointF(24.5, 22));
    });
    draw(core + "UserInfo/UserInfo.ico", [](Painter& p) { person(p, 16, 6); });
    draw(core + "Note/Note.ico", [](Painter& p) {
        QPainterPath sheet;
        sheet.moveTo(7, 5);
        sheet.lineTo(25, 5);
        sheet.lineTo(25, 21);
        sheet.lineTo(19, 27);
        sheet.lineTo(7, 27);
        sheet.closeSubpath();
        p.setBrush(QColor(255, 236, 160));
        p.drawPath(sheet);
        p.setBrush(Qt::NoBrush);
        // The outline leaves the lower right corner cut off; these two strokes add the fold's
        // edges inside it.
        p.drawPolyline(QPolygonF({QPointF(25, 21), QPointF(19, 21), QPointF(19, 27)}));
        p.lines(10, 22, 10, 3, 4);
    });
    draw(core + "PlayerShowWidget/PlayerShow.ico", [](Painter& p) {
        window(p, QRectF(4, 6, 24, 20));
        p.setBrush(kAccent);
        // The triangle is centred on y 18.5, the middle of the area between the title bar's end at
        // 11 and the bottom at 26.
        p.drawPolygon(QPolygonF({QPointF(13, 14), QPointF(21, 18.5), QPointF(13, 23)}));
        p.setBrush(Qt::NoBrush);
    });
    draw(core + "TabWidget/TabWidget.ico", [](Painter& p) {
        page(p, QRectF(4, 11, 24, 16));
        p.setBrush(kAccent);
        // Both tabs end at y 11, where the page begins; the accent one is a unit taller and so
        // reads as the selected tab.
        p.drawRect(QRectF(4, 6, 9, 5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(13, 7, 8, 4));
        p.setBrush(Qt::NoBrush);
        p.lines(8, 24, 16, 3, 3.5);
    });
    draw(core + "TreeAddressView/TreeAddressView.ico", [](Painter& p) {
        tree(p, 5, 6);
        p.accent(2);
        p.drawLine(QPointF(22, 12), QPointF(28, 12));
        p.drawLine(QPointF(25.5, 9.5), QPointF(28, 12));
        p.drawLine(QPointF(25.5, 14.5), QPointF(28, 12));
    });
    // The facet list's remove mark.
    draw(core + "Facet/cancel.png", [](Painter& p) {
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setBrush(Qt::NoBrush);
        p.accent(2.6);
        p.drawLine(QPointF(12, 12), QPointF(20, 20));
        p.drawLine(QPointF(20, 12), QPointF(12, 20));
    });
    draw(core + "ToolButton/ToolButton.png", [](Painter& p) {
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(5, 8, 22, 16), 3, 3);
        p.setBrush(Qt::NoBrush);
        p.accent(2.4);
        p.drawLine(QPointF(11, 19), QPointF(17, 13));
        p.ink(2.4);
        p.drawLine(QPointF(17, 13), QPointF(21, 13));
    });
}

// A page with as many text lines as its height allows, one every 4 units. A height of 24 gives
// int(18 / 4) = 4 lines, at 5, 9, 13 and 17 below the top; a height of 18 gives 3.
void book(Painter& p, const QRectF& r)
{
    page(p, r);
    p.lines(r.left() + 3, r.right() - 3, r.top() + 5, int((r.height() - 6) / 4), 4);
}

void documentIcons()
{
    const QString document = QStringLiteral("Vesk/UI/Document/Designer/icons/");
    draw(document + "Document/Document.ico", [](Painter& p) {
        book(p, QRectF(7, 4, 18, 24));
        p.accent(2);
        p.drawLine(QPointF(10, 4), QPointF(10, 28));
    });
    draw(document + "DocumentTab/DocumentTab.ico", [](Painter& p) {
        p.setBrush(kAccent);
        p.drawRect(QRectF(5, 5, 10, 5));
        p.setBrush(Qt::NoBrush);
        book(p, QRectF(5, 10, 22, 18));
    });
    draw(document + "DocumentTab/RelationDocumentTab.ico", [](Painter& p) {
        book(p, QRectF(4, 5, 13, 18));
        book(p, QRectF(15, 9, 13, 18));
        p.accent(2);
        p.drawLine(QPointF(12, 26), QPointF(18, 26));
    });
}

void libraryIcons()
{
    draw(QStringLiteral("Vesk/UI/Library/Designer/icons/img/Resources/Library.png"), [](Painter& p) {
        const QColor spines[] = {kInk, kAccent, QColor(120, 150, 160), kInk, kAccent};
        for (int i = 0; i < 5; ++i) {
            p.setBrush(spines[i]);
            const qreal height = (i % 2) ? 16 : 19;
            // All spines end at y 25 and only their tops differ, 19 high for even and 16 for odd
            // positions. A step of 4.5 with a width of 3.5 leaves a gap of one unit.
            p.drawRect(QRectF(5 + i * 4.5, 25 - height, 3.5, height));
        }
        p.setBrush(Qt::NoBrush);
        p.ink(2);
        p.drawLine(QPointF(3, 26), QPointF(29, 26));
    });
}

void galleryIcons()
{
    // Four tiles, one of them a picture.
    draw(QStringLiteral("Vesk/UI/Gallery/Designer/icons/GalleryWidget.ico"), [](Painter& p) {
        p.drawRect(QRectF(4, 4, 11, 11));
        p.drawRect(QRectF(17, 4, 11, 11));
        p.drawRect(QRectF(4, 17, 11, 11));
        // The brush may stay filled here, because the painter ends with this picture.
        p.setBrush(kAccent);
        p.drawRect(QRectF(17, 17, 11, 11));
    });
    // A picture between the two arrows of a slide show.
    draw(QStringLiteral("Vesk/UI/SlideShow/Designer/icons/SliderShow/SlideShow.ico"), [](Painter& p) {
        p.drawRect(QRectF(8, 7, 16, 18));
        p.setBrush(kAccent);
        p.drawPolygon(QPolygonF({QPointF(10, 23), QPointF(15, 15), QPointF(22, 23)}));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(5, 12), QPointF(2, 16), QPointF(5, 20)}));
        p.drawPolyline(QPolygonF({QPointF(27, 12), QPointF(30, 16), QPointF(27, 20)}));
    });
}

void subjectTreeIcons()
{
    // A small tree: a root with two branches, one leaf marked.
    draw(QStringLiteral("Vesk/UI/SubjectTree/Designer/icons/SubjectTree/SubjectTree.ico"), [](Painter& p) {
        p.drawRect(QRectF(4, 4, 10, 7));
        // One stroke leaves the root's lower edge at y 11 and turns towards the lower box; the
        // upper branch starts from the same trunk at y 15.
        p.drawPolyline(QPolygonF({QPointF(9, 11), QPointF(9, 24), QPointF(17, 24)}));
        p.drawLine(QPointF(9, 15), QPointF(17, 15));
        p.drawRect(QRectF(17, 11, 11, 7));
        p.setBrush(kAccent);
        p.drawRect(QRectF(17, 21, 11, 7));
    });
}

void dictionaryIcons()
{
    // An open book with a magnifying glass over its right page.
    draw(QStringLiteral("Vesk/UI/Dictionary/Designer/icons/Dictionary.ico"), [](Painter& p) {
        // A single line goes round the left page, back up the spine to (16, 9) and along the top
        // of the right page only. The rest of that page stays open for the glass.
        p.drawPolyline(QPolygonF({QPointF(16, 9), QPointF(10, 6), QPointF(4, 8), QPointF(4, 25), QPointF(10, 23),
                                  QPointF(16, 26), QPointF(16, 9), QPointF(22, 6), QPointF(28, 8)}));
        p.lines(7, 13, 12, 3, 4);
        p.accent(2);
        p.drawEllipse(QPointF(22, 17), 4.5, 4.5);
        p.drawLine(QPointF(25.5, 20.5), QPointF(29, 24));
    });
}

void subjectIcons()
{
    // A tag with its hole beside two lines of text.
    draw(QStringLiteral("Vesk/UI/Subject/Designer/icons/Subject/Subject.ico"), [](Painter& p) {
        p.setBrush(kAccent);
        p.drawPolygon(
            QPolygonF({QPointF(4, 6), QPointF(14, 6), QPointF(20, 12), QPointF(14, 18), QPointF(4, 18)}));
        p.setBrush(Qt::NoBrush);
        // Drawn after the brush is emptied, so the hole is a ring on the accent colour and not a
        // cut through it.
        p.drawEllipse(QPointF(8, 12), 1.5, 1.5);
        p.ink(2);
        p.drawLine(QPointF(4, 23), QPointF(28, 23));
        p.drawLine(QPointF(4, 27), QPointF(22, 27));
    });
}

} // namespace

void bibliographyIcons()
{
    // A catalogue card with its lines and a hole for the drawer's rod.
    draw(QStringLiteral("Vesk/UI/Bibliography/Designer/icons/Bibliography.ico"), [](Painter& p) {
        p.drawRect(QRectF(4, 7, 24, 18));
        p.lines(8, 24, 12, 3, 3);
        p.accent(2);
        p.drawEllipse(QPointF(16, 22), 1.5, 1.5);
    });
}

void textViewIcons()
{
    // A page of plain lines in a frame.
    draw(QStringLiteral("Vesk/UI/SimpleTextView/Designer/icons/SimpleTextView/SimpleTextView.ico"),
         [](Painter& p) {
             p.drawRect(QRectF(5, 4, 22, 24));
             p.lines(9, 23, 9, 5, 3.5);
             p.accent(2);
             p.drawLine(QPointF(9, 26), QPointF(17, 26));
         });
}

void searchIcons()
{
    const QString search = QStringLiteral("Vesk/UI/Search/Designer/icons/");
    // A magnifying glass over a list of results.
    draw(search + "Search/Search.ico", [](Painter& p) {
        // The glass has no fill, so the ends of the result lines stay visible inside its ring.
        p.lines(4, 16, 7, 4, 5);
        p.accent(2);
        p.drawEllipse(QPointF(20, 16), 6, 6);
        p.drawLine(QPointF(24.5, 20.5), QPointF(29, 25));
    });
    // The same on a tab.
    draw(search + "SearchTab/SearchTab.ico", [](Painter& p) {
        p.setBrush(kAccent);
        p.drawRect(QRectF(4, 4, 10, 5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 9, 24, 19));
        p.accent(2);
        p.drawEllipse(QPointF(15, 18), 4.5, 4.5);
        p.drawLine(QPointF(18.5, 21.5), QPointF(23, 26));
    });
}

int main(int argc, char** argv)
{
    // Has to exist before the text in the menu picture is painted.
    QGuiApplication app(argc, argv);
    // Without an argument the icons go below the current folder.
    g_root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    coreIcons();
    documentIcons();
    libraryIcons();
    galleryIcons();
    subjectTreeIcons();
    dictionaryIcons();
    subjectIcons();
    bibliographyIcons();
    textViewIcons();
    searchIcons();
    return 0;
}
