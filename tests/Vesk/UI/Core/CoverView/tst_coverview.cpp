// The cover dialog: stepping through a list of pictures, their titles, the
// description strip and the zoom in 10 % steps about the mouse.

#include "core/models/ImageListModel.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/CoverView/DocumentCoverView.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/GraphicView/ExtGraphicView.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using Vesk::UI::Core::DocumentCoverView;
using Vesk::UI::Core::ExtGraphicView;

namespace {

// Rows of role values; a role a row lacks is invalid.
class Pictures : public QAbstractListModel
{
public:
    explicit Pictures(QList<QMap<int, QVariant>> rows) : m_rows(std::move(rows)) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() ? m_rows.at(index.row()).value(role) : QVariant();
    }

private:
    QList<QMap<int, QVariant>> m_rows;
};

// A plain fill is enough, because the tests tell pictures apart by size alone.
QPixmap picture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

// The width encodes the row: row 2 gets a picture 102 wide and the title "book 2". The caller owns
// the model.
Pictures* rows(int count)
{
    QList<QMap<int, QVariant>> list;
    for (int i = 0; i < count; ++i)
        list.append(
            {{Qt::DecorationRole, picture(100 + i, 50)}, {Qt::DisplayRole, QString("book %1").arg(i)}});
    return new Pictures(list);
}

// The dialog with the controls the tests press. The view must stay declared before the three
// pointers: members are initialised in order of declaration, and the pointers are looked up inside
// the view.
struct Cover
{
    Cover()
        : next(view.findChild<QPushButton*>("btnNext2")), previous(view.findChild<QPushButton*>("btnPrev2")),
          picture(view.findChild<ExtGraphicView*>("coverBookGraphicsView"))
    {}
    // The size of the picture shown.
    QSize shown() const
    {
        // A size of -1 x -1 means there is no scene or not exactly one item in it, which keeps
        // that case apart from the 0 x 0 of an empty pixmap. The cast relies on the single item
        // being a pixmap item.
        const auto items = picture->scene() ? picture->scene()->items() : QList<QGraphicsItem*>();
        if (items.size() != 1)
            return QSize(-1, -1);
        return static_cast<QGraphicsPixmapItem*>(items.first())->pixmap().size();
    }
    DocumentCoverView view;
    QPushButton* next;
    QPushButton* previous;
    ExtGraphicView* picture;
};

// Sends a wheel turn with Ctrl held to the viewport, since a scroll area takes its mouse and wheel
// input there. The delta is an angle in eighths of a degree, so 120 is one usual notch.
// sendEvent() delivers at once, and the caller can check the zoom right after. The result says
// whether the event was accepted.
bool ctrlWheel(ExtGraphicView* view, const QPoint& at, int delta)
{
    QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
    return event.isAccepted();
}

} // namespace

// The tests share no dialog: a function that needs one makes its own Cover, so no row, title or
// zoom carries over.
class CoverViewTest : public QObject
{
    Q_OBJECT
private slots:
    void stepping_data()
    {
        // A button is on only when there is a row on its side: previous needs a row above 0, next
        // a row below count - 1. With one row both are off.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("one row") << 1 << 0 << false << false;
        QTest::newRow("first of three") << 3 << 0 << false << true;
        QTest::newRow("middle") << 3 << 1 << true << true;
        QTest::newRow("last") << 3 << 2 << true << false;
    }
    void stepping()
    {
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        Cover c;
        QVERIFY(c.next && c.previous && c.picture);
        QCOMPARE(c.next->toolTip(), QString("Next Book"));
        QScopedPointer<Pictures> model(rows(count));
        c.view.setModel(model.data(), row);
        QCOMPARE(c.view.currentRow(), row);
        QCOMPARE(c.previous->isEnabled(), previous);
        QCOMPARE(c.next->isEnabled(), next);
        // Row 1, for example, is recognised by a picture of 101 x 50.
        QCOMPARE(c.shown(), QSize(100 + row, 50));
        QCOMPARE(c.view.windowTitle(), QString("book %1").arg(row));
        // The frame's caption follows the title.
        QCOMPARE(c.view.frame()->windowTitle(), QString("book %1").arg(row));
    }

    void buttonsWalkTheRows()
    {
        Cover c;
        QScopedPointer<Pictures> model(rows(3));
        c.view.setModel(model.data(), 0);
        // Two steps reach row 2, the last of three, where next goes off. The step back leaves the
        // picture of row 1, 101 wide, which is the one still expected after the model is taken
        // away.
        c.next->click();
        c.next->click();
        QCOMPARE(c.view.currentRow(), 2);
        QVERIFY(!c.next->isEnabled());
        QCOMPARE(c.shown(), QSize(102, 50));
        c.previous->click();
        QCOMPARE(c.view.windowTitle(), QString("book 1"));

        // Without a model nothing steps and both buttons are off; the
        // picture stays.
        c.view.setModel(nullptr, 0);
        // -1 stands for no row.
        QCOMPARE(c.view.currentRow(), -1);
        QVERIFY(!c.next->isEnabled() && !c.previous->isEnabled());
        // Calls the slot directly, because a click on the disabled button would not reach it.
        c.view.onNextItem();
        QCOMPARE(c.view.currentRow(), -1);
        QCOMPARE(c.shown(), QSize(101, 50));
    }

    // A row without a title keeps the last title, one without a picture the
    // last picture; a picture given as an image is shown as well.
    void missingRolesKeepWhatIsShown()
    {
        Cover c;
        QImage image(70, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Row 0 has both roles, row 1 only an image, row 2 only a title, and row 3 a decoration
        // that is not a picture. The steps below meet them in that order.
        Pictures model({{{Qt::DecorationRole, picture(40, 40)}, {Qt::DisplayRole, QString("first")}},
                        {{Qt::DecorationRole, image}},
                        {{Qt::DisplayRole, QString("third")}},
                        {{Qt::DecorationRole, QString("no picture")}}});
        c.view.setModel(&model, 0);
        c.view.onNextItem();
        QCOMPARE(c.shown(), QSize(70, 30));
        QCOMPARE(c.view.windowTitle(), QString("first"));
        c.view.onNextItem();
        QCOMPARE(c.shown(), QSize(70, 30));
        QCOMPARE(c.view.windowTitle(), QString("third"));
        c.view.onNextItem();
        // A decoration that is present but holds no picture is not treated as a missing one: it
        // empties the view instead of keeping the 70 x 30 image.
        QCOMPARE(c.shown(), QSize(0, 0));
        // A row outside the model changes nothing.
        c.view.loadItemInformation(9);
        // Row 9 of four is refused and the last valid row stays current.
        QCOMPARE(c.view.currentRow(), 3);
    }

    void descriptionStrip()
    {
        Cover c;
        auto* strip = c.view.findChild<QWidget*>("descriptionBgWidget");
        // The dialog is never shown here, so isVisible() would be false either way; isHidden()
        // tells whether the strip itself was switched off.
        QVERIFY(strip->isHidden());
        c.view.setDescription("a picture");
        QVERIFY(!strip->isHidden());
        QCOMPARE(c.view.descriptionLabel()->text(), QString("a picture"));
        c.view.setDescription(QString());
        QVERIFY(strip->isHidden());
    }

    // Ctrl with the wheel steps the zoom control by 10 %, within 40 % to
    // 500 %, and the point under the mouse stays under it.
    void wheelStepsTheZoomAboutTheMouse()
    {
        Cover c;
        // A point can be held under the mouse only while the scroll bars have room to move, which
        // is what the large picture, centred below, is for.
        Pictures model({{{Qt::DecorationRole, picture(1600, 1200)}}});
        c.view.setModel(&model, 0);
        c.view.show();
        // The viewport has its real size only once the window is up, and the positions below are
        // worked out from that size. The frame is the window to wait for, not the view inside it.
        QVERIFY(QTest::qWaitForWindowExposed(c.view.frame()));
        ExtGraphicView* view = c.picture;
        view->centerOn(800, 600);
        // Well away from the middle on purpose. Zooming about the centre from 1.0 to 1.1 would
        // move a point 300 pixels from it by 30, far beyond the tolerance of 2.
        const QPoint at(view->viewport()->width() - 40, 30);
        const QPointF under = view->mapToScene(at);
        QVERIFY(ctrlWheel(view, at, 120));
        // One notch adds 10 to the starting 100, and the view's scale is that value divided by
        // 100.
        QCOMPARE(c.view.zoomWidget()->getZoomPos(), 110);
        QVERIFY(qAbs(view->transform().m11() - 1.1) < 1e-6);
        // Scroll positions and mapped points are whole pixels, so an error of a pixel on each axis
        // is allowed.
        QVERIFY2((view->mapFromScene(under) - at).manhattanLength() <= 2,
                 qPrintable(
                     QString("%1,%2").arg(view->mapFromScene(under).x()).arg(view->mapFromScene(under).y())));

        c.view.zoomWidget()->setZoomValue(500);
        QVERIFY(qAbs(view->transform().m11() - 5.0) < 1e-6);
        // 500 + 10 would pass the upper end, so the value stays at 500.
        ctrlWheel(view, at, 120);
        QCOMPARE(c.view.zoomWidget()->getZoomPos(), 500);
        // From 45 a full step down would give 35; the value stops at the lower end, 40.
        c.view.zoomWidget()->setZoomValue(45);
        ctrlWheel(view, at, -120);
        QCOMPARE(c.view.zoomWidget()->getZoomPos(), 40);
        QVERIFY(qAbs(view->transform().m11() - 0.4) < 1e-6);

        // A new model starts at 100 %.
        c.view.setModel(&model, 0);
        // Setting the very same model again counts as a new one: the zoom was at 40 just before.
        QCOMPARE(c.view.zoomWidget()->getZoomPos(), 100);
        QCOMPARE(view->transform().m11(), 1.0);
        c.view.frame()->close();
    }

    // The library's picture list: the file's picture under the series'
    // title; showBookInfo runs the dialog until it is closed.
    void pictureListOfFiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("cover one.png");
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(file));
        // Two files, of which the second is never written.
        Vesk::ImageListModel model(nullptr,
                                   {QUrl::fromLocalFile(file), QUrl::fromLocalFile(dir.filePath("gone.png"))},
                                   "The series");
        Cover c;
        // Starts on row 1, so that row 0 at the end proves that showBookInfo() moved there.
        c.view.setModel(&model, 1);
        bool wasModal = false;
        // Must be queued before showBookInfo(), which does not return until the dialog is closed.
        // The timer fires inside that loop, notes which widget is modal and ends the dialog.
        QTimer::singleShot(0, [&] {
            wasModal = QApplication::activeModalWidget() == c.view.frame();
            c.view.reject();
        });
        c.view.showBookInfo(0);
        QVERIFY(wasModal);
        QCOMPARE(c.view.currentRow(), 0);
        QCOMPARE(c.shown(), QSize(64, 48));
        QCOMPARE(c.view.windowTitle(), QString("The series"));
        // A file that is gone shows an empty picture.
        c.next->click();
        // 0 x 0 and not -1 x -1: the scene still holds its one item, only with an empty pixmap.
        QCOMPARE(c.shown(), QSize(0, 0));
    }

    // A picture for a person to look at, saved where VESK_SCREENSHOT says.
    void screenshot()
    {
        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (file.isEmpty())
            QSKIP("VESK_SCREENSHOT names no file");
        // The application directory is set before the theme is asked for by a relative name.
        Vesk::Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(), true).isEmpty());
        QImage image(500, 700, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 140));
        QList<QMap<int, QVariant>> list;
        for (int i = 0; i < 3; ++i)
            list.append({{Qt::DecorationRole, QPixmap::fromImage(image)},
                         {Qt::DisplayRole, QString("جلد %1").arg(i + 1)}});
        Pictures model(list);
        Cover c;
        // The middle of three rows, so both step buttons are enabled in the picture.
        c.view.setModel(&model, 1);
        c.view.setDescription("نگاره‌ی جلد کتاب");
        c.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(c.view.frame()));
        ctrlWheel(c.picture, QPoint(100, 100), 120);
        // Gives the window time to repaint after the zoom before it is grabbed.
        QTest::qWait(200);
        QVERIFY(c.view.frame()->grab().save(file));
        c.view.frame()->close();
    }
};

VESK_TEST_MAIN(CoverViewTest)
#include "tst_coverview.moc"
