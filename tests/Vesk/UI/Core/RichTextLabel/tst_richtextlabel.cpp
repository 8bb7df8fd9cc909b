/*
 * Holds RichTextLabel to the behaviour of a plain QLabel, which serves as the reference. Two
 * labels get the same settings and text, then size hints, heights for given widths and grabbed
 * pixels must agree, first on fresh labels and then after text, font, margin, alignment and
 * wrapping change on labels that were already measured. The links are tested on one label alone,
 * in a shown window: mouse events are aimed with font metrics, and the cursor shape, the
 * linkActivated signal and the accepted flag of a press are checked. The settings made by
 * configure(), above all its margin of 3, are what those aimed points rely on.
 */
#include "Vesk/UI/Core/RichTextLabel/RichTextLabel.h"

#include "tests/support/TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using Vesk::UI::Core::RichTextLabel;

namespace {

// A right-to-left table with links as the library's overview makes, long
// enough to wrap in a narrow label.
const QString kTable = QString::fromUtf8(
    "<html><head><style type=\"text/css\">.keys {color:#555555;}.values{color:#1b2b31;padding-left:5px;}"
    "a{text-decoration:none;}</style></head><body dir='rtl'><table align=\"right\"><tr>"
    "<td class='values' align='right'><a class='values' style='text-decoration:none;' "
    "href='sery,00003,author,1,book'><p>الکافی فی الاصول و الفروع و الروضة</p></a>&nbsp;</td>"
    "<td class='keys' align='right'>عنوان:&nbsp;</td>"
    "<td class='values' align='right'>فقه و اصول و اخلاق و تاریخ&nbsp;</td><td class='keys' "
    "align='right'>موضوع:&nbsp;</td>"
    "</tr><tr><td class='values' align='right'><a class='values' "
    "href='sery,00003,author,1,author'>کلینی</a>&nbsp;</td>"
    "<td class='keys' align='right'>نویسنده:&nbsp;</td><td></td><td></td></tr></table></body></html>");

// The link holds a paragraph, so the anchor spans a block, as in kTable. The title is long enough
// to wrap at the width of 200 used in heightAfterChanges().
const QString kLeftToRight = QStringLiteral(
    "<html><body dir='ltr'><table align=\"left\"><tr><td>Title:&nbsp;</td><td><a href='sery,7,author,2,book'>"
    "<p>A rather long title that has to wrap somewhere</p></a></td><td>Publisher:&nbsp;</td><td>Someone</td>"
    "</tr></table></body></html>");

// Works through property names, so one call serves either label as a plain QWidget. A misspelt
// name would not fail to compile: setProperty() would only add a dynamic property and the label
// would keep its default.
void configure(QWidget* label, bool wrap)
{
    // links() adds this 3 to its coordinates, so the two have to change together.
    label->setProperty("margin", 3);
    // AlignLeading has the same value as AlignLeft, so the result is left and top. fromValue()
    // keeps the flags type that the property expects.
    label->setProperty("alignment", QVariant::fromValue(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop));
    label->setProperty("wordWrap", wrap);
}

// Resizing comes first, because grab() renders the widget at its present size. Neither label has
// to be shown, and an image can be compared pixel by pixel.
QImage grabbed(QWidget* widget, const QSize& size)
{
    widget->resize(size);
    return widget->grab().toImage();
}

} // namespace

class TestRichTextLabel : public QObject
{
    Q_OBJECT
private slots:
    // Sizes and pixels as a QLabel's with the same text and settings: the
    // scroll area and the splitter around it lay out by these.
    void asQLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("table, wrapped") << kTable << true;
        QTest::newRow("table, one line") << kTable << false;
        QTest::newRow("left to right, wrapped") << kLeftToRight << true;
        QTest::newRow("plain count") << QStringLiteral("12 Book Selected") << false;
        QTest::newRow("plain count, wrapped") << QStringLiteral("12 Book Selected") << true;
        QTest::newRow("plain right to left") << QString::fromUtf8("۱۲ کتاب انتخاب شده") << true;
        // A null text still has to give the reference's hints and heights, with wrapping on.
        QTest::newRow("empty") << QString() << true;
    }
    void asQLabel()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrap);
        QLabel label;
        RichTextLabel ours;
        // The settings go in before the text, in the same order for both labels, so a difference
        // found below cannot come from the setup.
        for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&ours)}) {
            configure(w, wrap);
            w->setProperty("text", text);
        }
        // A QLabel with wrapped text turns on height-for-width in its size policy, which layouts
        // read before they ask for heightForWidth().
        QCOMPARE(ours.sizePolicy(), label.sizePolicy());
        QCOMPARE(ours.sizeHint(), label.sizeHint());
        QCOMPARE(ours.minimumSizeHint(), label.minimumSizeHint());
        // The ends, 0 and QWIDGETSIZE_MAX, are widths a layout may try. The list is not sorted:
        // 472 is asked after 489, so a height kept from a wider call would show up as soon as the
        // two differ.
        for (int width : {0, 120, 300, 489, 472, 1000, QWIDGETSIZE_MAX})
            QCOMPARE(ours.heightForWidth(width), label.heightForWidth(width));
        // One middling size, one narrow and tall, one wide and low. The widths differ, so the
        // width in the failure message is enough to tell which one failed.
        for (const QSize& size : {QSize(489, 120), QSize(180, 260), QSize(1000, 60)})
            QVERIFY2(grabbed(&ours, size) == grabbed(&label, size),
                     qPrintable(QString::number(size.width())));
    }

    // The height follows the text and the font as soon as they change,
    // though the old ones were measured at the same width.
    void heightAfterChanges()
    {
        QLabel label;
        RichTextLabel ours;
        configure(&label, true);
        configure(&ours, true);
        label.setText(kLeftToRight);
        ours.setText(kLeftToRight);
        // Measures once at 200 before anything changes. Without this call there would be no
        // earlier height to keep by mistake, and the checks after the new text would prove less.
        QCOMPARE(ours.heightForWidth(200), label.heightForWidth(200));
        label.setText(kTable);
        ours.setText(kTable);
        QCOMPARE(ours.heightForWidth(200), label.heightForWidth(200));
        QCOMPARE(ours.sizeHint(), label.sizeHint());
        QFont font = ours.font();
        // pointSize() is -1 for a font sized in pixels, so doubling relies on a default font sized
        // in points.
        font.setPointSize(font.pointSize() * 2);
        label.setFont(font);
        // Taken after the reference has its new font but before ours has, so it is the height in
        // the old font.
        const int before = ours.heightForWidth(200);
        ours.setFont(font);
        // Equality with the reference alone would not show that the larger font had any effect;
        // the strict comparison does.
        QVERIFY(ours.heightForWidth(200) > before);
        QCOMPARE(ours.heightForWidth(200), label.heightForWidth(200));
        QCOMPARE(ours.sizeHint(), label.sizeHint());
        QVERIFY(grabbed(&ours, QSize(300, 300)) == grabbed(&label, QSize(300, 300)));
        // The label's own settings, changed after it was measured.
        for (QLabel* l : {&label, static_cast<QLabel*>(&ours)}) {
            // These QLabel setters are not virtual, so a call through the base pointer runs no
            // code of RichTextLabel. Its next measurement has to pick up the new values all the
            // same.
            l->setMargin(9);
            l->setIndent(4);
            l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        }
        QCOMPARE(ours.heightForWidth(200), label.heightForWidth(200));
        QCOMPARE(ours.sizeHint(), label.sizeHint());
        QVERIFY(grabbed(&ours, QSize(300, 400)) == grabbed(&label, QSize(300, 400)));
        // Without wrapping the text is laid out on its natural lines, so both hints must be worked
        // out afresh.
        label.setWordWrap(false);
        ours.setWordWrap(false);
        QCOMPARE(ours.sizeHint(), label.sizeHint());
        QCOMPARE(ours.minimumSizeHint(), label.minimumSizeHint());
    }

    // A click on a link reports its target; the press goes on to the widgets
    // below; the pointer is a hand over a link only.
    void links()
    {
        RichTextLabel label;
        configure(&label, true);
        label.setText(QStringLiteral("<html><body><p>before <a href='sery,12,author,7,author'>the author</a> "
                                     "after</p></body></html>"));
        label.resize(400, 60);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QSignalSpy activated(&label, &RichTextLabel::linkActivated);
        const QFontMetrics fm(label.font());
        // The text sits at the top left inside the margin of 3, so half a line height further down
        // is the middle of the first line.
        const int y = 3 + fm.height() / 2;
        // The link starts after "before ", so the width of "before the au" ends inside "the
        // author", while "be" ends inside the first word.
        const QPoint onLink(3 + fm.horizontalAdvance(QStringLiteral("before the au")), y);
        const QPoint offLink(3 + fm.horizontalAdvance(QStringLiteral("be")), y);

        // Starts beside the link, so the hand seen next must come from the move onto it, and the
        // last move shows that the arrow returns.
        QTest::mouseMove(&label, offLink);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(&label, onLink);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(&label, offLink);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);

        // Neither a left click beside the link nor a right click on it may report a target. Both
        // run before the good click, so the count must still be 0.
        QTest::mouseClick(&label, Qt::LeftButton, {}, offLink);
        QTest::mouseClick(&label, Qt::RightButton, {}, onLink);
        QCOMPARE(activated.count(), 0);
        QTest::mouseClick(&label, Qt::LeftButton, {}, onLink);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("sery,12,author,7,author"));

        // Built by hand because QTest::mouseClick() gives no access to the event. sendEvent()
        // returns after delivery, and the accepted flag can then be read from press.
        QMouseEvent press(QEvent::MouseButtonPress, onLink, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&label, &press);
        QVERIFY(!press.isAccepted());

        // New text while over a link gives the pointer back.
        QTest::mouseMove(&label, onLink);
        // The pointer stays where it is, so no mouse move can reset the shape. The comparison
        // retries, which allows the change to come a little later, and a click on the old spot
        // must add no signal.
        label.setText(QStringLiteral("2 Book Selected"));
        QTRY_COMPARE(label.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(&label, Qt::LeftButton, {}, onLink);
        QCOMPARE(activated.count(), 1);
    }
};

VESK_TEST_MAIN(TestRichTextLabel)
#include "tst_richtextlabel.moc"
