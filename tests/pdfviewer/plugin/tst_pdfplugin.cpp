/*
 * Loads the built PDF plug-in and tests it through the Model interfaces. initTestCase writes the
 * fixture PDFs once into a temporary folder; later tests open them by name and compare what the
 * plug-in gives with known text, with pictures poppler-qt5 draws from the same file, or with a
 * saved copy read back. Besides the folder and the plug-in, the tests share two things that
 * outlive a single test: the plug-in's settings store, which has to be cleared again after use,
 * and work left running after its caller gave up, which has to be waited out before anything is
 * counted.
 */
#include "pdfviewer/plugin/interface/Model.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPluginLoader>
#include <QPointer>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QtConcurrent>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QTranslator>

#include <poppler-qt5.h>

#include <memory>

using namespace Vesk;

namespace {

// Several tests rest on its words: "brown", "quick" and "lazy" stand once, "the" twice but only
// once in small letters. Changing the sentence changes the hit counts they expect.
const QString latinText = QStringLiteral("The quick brown fox jumps over the lazy dog.");
// Sizes that keep poppler busy for a while (seconds), not for long.
const int hugeImageSide = 14000;
// 8 << 20 is 8,388,608 bytes of page content.
const qint64 heavyContentBytes = qint64(8) << 20;
// Found twice on the first Persian page: as a word of its own, and as the beginning of the longer
// word for library.
const QString persianWord = QStringLiteral("کتاب");
// Holds a zero-width non-joiner, which Qt's writer drops, and ends in lam and alef, which fonts
// usually draw as one ligature. The other lam is followed by a yeh, so a search for lam-alef has
// one place to hit.
const QString persianText =
    QStringLiteral("این کتاب فارسی است و کتابخانه‌ی ملی لا");
// One word for each case of find: vowels over letters, a madda (U+0653) after a plain alef, a
// shadda with a vowel, and a word with no marks. The last, kaf-teh-beh, does not match inside the
// first, where an alef stands before the beh, so a search for it has a single hit.
const QString marksText = QStringLiteral("الْكِتَابَ والقرا\u0653ن ثُمَّ كتب");

// Waits for the next modal dialog of the type and hands it to `answer`.
template <class Dialog> void answerDialog(std::function<void(Dialog*)> answer)
{
    // Must be armed before the call that opens the dialog: a modal dialog blocks its caller, and
    // only a timer running inside the dialog's own event loop can answer it. The timer has no
    // parent; it outlives this function and goes after its first answer.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // The cast lets through only the dialog type asked for, so two timers can wait at once,
        // one for a file dialog and one for the message box that follows it.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Deleted later and not at once, because this lambda and its captures belong to the
            // timer's connection and are still in use.
            timer->deleteLater();
            // Stopped before the answer is given: accepting a dialog may run events again, and a
            // live timer would then answer a second time.
            timer->stop();
            answer(dialog);
        }
    });
    timer->start();
}

} // namespace

// QtTest runs initTestCase first and then the other private slots in the order they are declared,
// handing the rows of a "_data" slot to the slot of the same name. The tests open documents of
// their own, so a note or field changed in one does not show in another; what they save goes to
// new names, and the shared fixtures stay as written.
class TestPdfPlugin : public QObject
{
    Q_OBJECT

private:
    // Removed with all its files when the test object is destroyed; fixtures, saved copies and
    // attachments are written below it.
    QTemporaryDir m_dir;
    // The plug-in's root object. It belongs to the loaded library, so nothing here deletes it.
    Plugin* m_plugin = nullptr;

    // What openUrl() was handed; cleared before each case of fileAttachment(), which checks it
    // after the case.
    QList<QUrl> m_opened;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The caller owns the document. It is null for a file that does not open, such as the damaged
    // one; a file locked with a password does give a document, which has to be unlocked before it
    // shows pages.
    std::unique_ptr<Model::Document> open(const QString& name) const
    {
        return std::unique_ptr<Model::Document>(m_plugin->loadDocument(path(name)));
    }

public slots:
    // Called by name through QDesktopServices, hence a slot; public, because QtTest takes private
    // slots for tests.
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    // Several fixtures are made from one already on disk, so the order counts: latin.pdf before
    // the rotated, locked, damaged and truncated ones, linked.pdf before lockedform.pdf. If a
    // check fails here, QtTest runs none of the tests.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The loader goes at the end of this function but the library stays loaded, since
        // QPluginLoader unloads only on an explicit unload(); m_plugin therefore stays valid.
        QPluginLoader loader(Testing::buildRoot() + "/Bin/Vesk/libFolvoView_Plug.so");
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        // The metadata is read from what was built into the library, so a changed interface id or
        // class name shows here and not as a failed cast further on.
        QCOMPARE(loader.metaData().value("IID").toString(), QStringLiteral("local.folvoview.Plugin"));
        QCOMPARE(loader.metaData().value("className").toString(), QStringLiteral("PdfPlugin"));
        m_plugin = qobject_cast<Plugin*>(loader.instance());
        QVERIFY(m_plugin);
        // The root object is made once.
        QCOMPARE(loader.instance(), QPluginLoader(loader.fileName()).instance());

        using namespace PdfFixtures;
        // "brown" stands on the first two pages and not on the third, which gives the hits {1, 1,
        // 0}. The third page is also nearly empty, and changesShowInThePicture() counts on its
        // middle being white.
        QVERIFY(writeTextPdf(path("latin.pdf"), {latinText, QStringLiteral("Second page, brown again."),
                                                 QStringLiteral("Nothing here.")}));
        QVERIFY(writeTextPdf(path("persian.pdf"),
                             {persianText, QStringLiteral("صفحه‌ی دوم بی‌واژه")},
                             QStringLiteral("DejaVu Sans")));
        // Turns the second page only, index 1 in page(); the first and third stay upright.
        QVERIFY(rotatePages(path("latin.pdf"), path("rotated.pdf"), QStringLiteral("+90:2")));
        // "reader" is the password the tests unlock with.
        QVERIFY(encrypt(path("latin.pdf"), path("locked.pdf"), QStringLiteral("reader"),
                        QStringLiteral("owner")));
        QVERIFY(writeBytes(path("linked.pdf"), linkedPdf()));
        // The same document as linked.pdf but for the form's default resources, so a difference
        // between the two in textFieldsNeedTheFormsResources() comes from those alone.
        QVERIFY(writeBytes(path("noresources.pdf"), withoutFormResources(linkedPdf())));
        QVERIFY(encrypt(path("linked.pdf"), path("lockedform.pdf"), QStringLiteral("reader"),
                        QStringLiteral("owner")));
        QVERIFY(writeBytes(path("damaged.pdf"), damaged(readBytes(path("latin.pdf")))));
        QVERIFY(writeBytes(path("truncated.pdf"), truncated(readBytes(path("latin.pdf")), 0.3)));
        QVERIFY(writeBytes(path("notpdf.pdf"), "just some text\n"));
        QVERIFY(writeBytes(path("looping.pdf"), loopingPdf()));
        QVERIFY(writeBytes(path("square.pdf"), squarePagePdf(14400)));
        // A side of 14000 makes 196,000,000 pixels to decode, however small the picture asked for.
        QVERIFY(writeBytes(path("image.pdf"), hugeImagePdf(hugeImageSide)));
        QVERIFY(writeBytes(path("heavy.pdf"), heavyContentPdf(heavyContentBytes)));
        // Cairo's text keeps every mark, and a madda typed after its alef
        // stays a mark of its own.
        QVERIFY(writePangoPdf(path("marks.pdf"), {marksText}));
    }

    // opens() searches as many pages as hitsPerPage has entries, so an empty list means no search
    // at all; the locked row needs that, having no page to ask. The word is searched without
    // regard to case.
    void opens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pages"); // -1: does not open
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("hitsPerPage");
        QTest::newRow("latin") << "latin.pdf" << 3 << false << "BROWN" << QList<int>{1, 1, 0};
        QTest::newRow("persian") << "persian.pdf" << 2 << false << persianWord << QList<int>{2, 0};
        QTest::newRow("rotated") << "rotated.pdf" << 3 << false << "brown" << QList<int>{1, 1, 0};
        // A locked file opens all the same: it gives a document with no pages, where the three
        // broken files below give none.
        QTest::newRow("locked") << "locked.pdf" << 0 << true << "" << QList<int>{};
        QTest::newRow("linked") << "linked.pdf" << 2 << false << "page" << QList<int>{1, 1};
        QTest::newRow("damaged") << "damaged.pdf" << -1 << false << "" << QList<int>{};
        QTest::newRow("truncated") << "truncated.pdf" << -1 << false << "" << QList<int>{};
        QTest::newRow("not a pdf") << "notpdf.pdf" << -1 << false << "" << QList<int>{};
    }

    void opens()
    {
        QFETCH(QString, file);
        QFETCH(int, pages);
        QFETCH(bool, locked);
        QFETCH(QString, word);
        QFETCH(QList<int>, hitsPerPage);

        auto document = open(file);
        // Nothing may be asked of a document that did not open, so the rows with -1 end here.
        if (pages < 0) {
            QVERIFY(!document);
            return;
        }
        QVERIFY(document);
        QCOMPARE(document->isLocked(), locked);
        QCOMPARE(document->numberOfPages(), pages);
        // Pages count from 0, so the number of pages is the first index past the end. For the
        // locked document that is index 0, which gives no page either.
        QVERIFY(!document->page(pages));
        QVERIFY(!document->page(-1));
        for (int i = 0; i < hitsPerPage.size(); ++i) {
            std::unique_ptr<Model::Page> page(document->page(i));
            QVERIFY(page);
            const QList<QRectF> hits = page->search(word, false);
            QCOMPARE(hits.size(), hitsPerPage.at(i));
            // Hits are in points, inside the page.
            for (const QRectF& hit : hits)
                QVERIFY(QRectF(QPointF(), page->size()).contains(hit));
        }
    }

    // Before the password is given a locked document has no pages and no properties and cannot be
    // saved; after it, the same object shows its three pages without being opened again.
    void unlocksWithThePassword()
    {
        auto document = open("locked.pdf");
        QVERIFY(document && document->isLocked());
        // Nothing of a locked document is read.
        QCOMPARE(document->numberOfPages(), 0);
        QStandardItemModel model;
        document->loadProperties(&model);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!document->save(path("unlocked.pdf"), false));
        // unlock() answers whether the document is still locked, not whether the password was
        // right: true for "wrong", false for "reader".
        QVERIFY(document->unlock("wrong"));
        QVERIFY(document->isLocked());
        QVERIFY(!document->unlock("reader"));
        QVERIFY(!document->isLocked());
        QCOMPARE(document->numberOfPages(), 3);
        std::unique_ptr<Model::Page> page(document->page(0));
        QCOMPARE(page->search("lazy", false).size(), 1);
    }

    // With the second argument false, case is ignored; with true it has to match. The sentence has
    // "The" once and "the" once, so "THE" finds two without case and "the" one with it.
    void matchCaseAndText()
    {
        auto document = open("latin.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        QCOMPARE(page->search("BROWN", true).size(), 0);
        QCOMPARE(page->search("brown", true).size(), 1);
        // "The" begins the line, "the" stands later.
        QCOMPARE(page->search("THE", false).size(), 2);
        QCOMPARE(page->search("the", true).size(), 1);
        QCOMPARE(page->search("The quick", true).size(), 1);
        QCOMPARE(page->search("the quick", true).size(), 0);
        // A search for blanks alone finds nothing, though the line has a blank between its words.
        QCOMPARE(page->search("  ", false).size(), 0);
        // A null rectangle asks for the text of the whole page.
        QCOMPARE(page->text(QRectF()), latinText);
        // The text of a hit's rectangle is the word found.
        const QRectF hit = page->search("quick", false).value(0);
        // Without a hit, value(0) gives a null rectangle and not a failed assertion; text() then
        // gives the whole line and the comparison fails.
        QCOMPARE(page->text(hit), QStringLiteral("quick"));
    }

    // Poppler gives shaped Persian letters (presentation forms), and a
    // right-to-left word's letters as they stand on the page; both are undone.
    void persianReadsInLogicalOrder()
    {
        auto document = open("persian.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        const QString text = page->text(QRectF());
        // Qt's PDF writer leaves the zero-width non-joiner out.
        QCOMPARE(text, QString(persianText).remove(QChar(0x200C)));
        // The Arabic presentation forms begin at U+FB50. The letters as typed lie below it, so a
        // shaped form that was not undone is caught here.
        for (QChar c : text)
            QVERIFY2(c.unicode() < 0xFB50, "presentation form left in the text");
        // A word searched in its Arabic spelling finds the Persian one.
        QCOMPARE(page->search(QStringLiteral("فارسي"), false).size(), 1);
        // A match may run over the blank between two words; their order on the page is right to
        // left, but the search takes them as typed.
        QCOMPARE(page->search(QStringLiteral("فارسی است"), false).size(), 1);
        // Both letters have to be found although a font may draw them as one glyph.
        QCOMPARE(page->search(QStringLiteral("لا"), false).size(), 1);
        const QRectF hit = page->search(QStringLiteral("فارسی"), false).value(0);
        QCOMPARE(page->text(hit), QStringLiteral("فارسی"));
    }

    // Find matches as in a text book: letters unified and marks aside on
    // both sides; a hit's rectangle holds the marks drawn over its letters.
    void findsAsInATextBook_data()
    {
        // The rows give what is typed into find and what the page's text must be within the one
        // hit. The two differ where marks, the zwnj or the form of a letter are passed over.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("marked"); // the text of the one hit
        QTest::newRow("marks in the book")
            << QStringLiteral("marks.pdf") << QStringLiteral("الكتاب") << QStringLiteral("الْكِتَابَ");
        QTest::newRow("marks typed") << QStringLiteral("marks.pdf") << QStringLiteral("كَتَبَ")
                                     << QStringLiteral("كتب");
        // The typed alef with madda is one character, U+0622; the page has a plain alef, U+0627,
        // followed by the mark U+0653. Unified and without marks, both come to the plain alef.
        QTest::newRow("madda apart, typed on the alef")
            << QStringLiteral("marks.pdf") << QStringLiteral("القرآن") << QStringLiteral("القرا\u0653ن");
        QTest::newRow("madda apart, typed bare")
            << QStringLiteral("marks.pdf") << QStringLiteral("القران") << QStringLiteral("القرا\u0653ن");
        QTest::newRow("shadda") << QStringLiteral("marks.pdf") << QStringLiteral("ثم")
                                << QStringLiteral("ثُمَّ");
        // The writer left the zero-width non-joiner out.
        QTest::newRow("zwnj typed") << QStringLiteral("persian.pdf")
                                    << QStringLiteral("کتابخانه‌ی") << QStringLiteral("کتابخانهی");
    }

    // The hit's rectangle is turned back into text, which proves its extent: too small and marks
    // would be missing, too large and a neighbouring letter would come in.
    void findsAsInATextBook()
    {
        QFETCH(QString, file);
        QFETCH(QString, typed);
        QFETCH(QString, marked);
        auto document = open(file);
        QVERIFY(document);
        std::unique_ptr<Model::Page> page(document->page(0));
        const QList<QRectF> hits = page->search(typed, false);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(page->text(hits.first()), marked);
    }

    // Sizes are checked first, then ink and paper. The two resolutions differ on purpose: with
    // equal ones, an exchange of the axes would go unseen.
    void rendersWithRotations()
    {
        auto document = open("latin.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        const QSizeF size = page->size();
        QCOMPARE(size.toSize(), QSize(420, 595)); // A5 in points

        const QImage upright = page->render(72, 144, RotateBy0);
        // At 72 dpi a point is a pixel and at 144 two, so the A5 page comes out about 420 by 1190
        // pixels, and about 1190 by 420 after a quarter turn.
        QCOMPARE(upright.size(), QSize(qRound(size.width()), qRound(size.height() * 2)));
        // A quarter turn: the image is as wide as the page is high. The
        // resolutions are those of the unrotated page's axes (the render task
        // swaps them before it asks).
        const QImage turned = page->render(72, 144, RotateBy90);
        QCOMPARE(turned.size(), QSize(qRound(size.height() * 2), qRound(size.width())));
        QCOMPARE(page->render(72, 144, RotateBy180).size(), upright.size());
        QCOMPARE(page->render(72, 144, RotateBy270).size(), turned.size());
        // Part of the page, in pixels of the rendered image.
        QCOMPARE(page->render(72, 72, RotateBy0, QRect(QPoint(10, 20), QPoint(109, 69))).size(),
                 QSize(100, 50));
        // A rotation beyond three quarter turns renders upright.
        QCOMPARE(page->render(72, 144, Rotation(4)).size(), upright.size());

        // Ink on the page: the text is drawn, the paper is white.
        const QImage image = page->render(72, 72, RotateBy0);
        // Two pixels from the corner lies in the margin, so this pixel shows the paper and no
        // text.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        bool ink = false;
        // Looks through the strip where the first line stands, in pixels equal to points at 72
        // dpi, and stops at the first dark one.
        for (int x = 36; x < 300 && !ink; ++x)
            for (int y = 36; y < 60 && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 128;
        QVERIFY(ink);
        // The colour is set on the document and has to reach a page that was opened before.
        document->setPaperColor(Qt::yellow);
        QCOMPARE(page->render(72, 72, RotateBy0).pixelColor(2, 2), QColor(Qt::yellow));
    }

    // The pictures are poppler-qt5's to the pixel, whatever the page, part,
    // turn, paper and render settings.
    void rendersPopplersPixels_data()
    {
        // The part is in pixels of the finished picture and a null one means the whole page; the
        // rotation is in quarter turns. Both pass unchanged to the plug-in and to poppler.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("xres");
        QTest::addColumn<int>("yres");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QRect>("part");
        QTest::addColumn<QColor>("paper");
        QTest::addColumn<bool>("plainHints"); // no antialiasing, hinting, thin lines shaped
        const QColor white(Qt::white), sepia(250, 235, 200);
        QTest::newRow("latin") << "latin.pdf" << 0 << 150 << 150 << 0 << QRect() << white << false;
        QTest::newRow("latin, uneven resolutions")
            << "latin.pdf" << 0 << 72 << 144 << 0 << QRect() << white << false;
        QTest::newRow("persian, turned")
            << "persian.pdf" << 0 << 110 << 110 << 1 << QRect() << white << false;
        QTest::newRow("persian, upside down")
            << "persian.pdf" << 0 << 110 << 110 << 2 << QRect() << white << false;
        QTest::newRow("turned page, three quarters")
            << "rotated.pdf" << 1 << 96 << 96 << 3 << QRect() << white << false;
        QTest::newRow("part") << "latin.pdf" << 0 << 150 << 150 << 0 << QRect(33, 47, 301, 157) << white
                              << false;
        QTest::newRow("sepia paper") << "latin.pdf" << 0 << 150 << 150 << 0 << QRect() << sepia << false;
        QTest::newRow("form and notes") << "linked.pdf" << 1 << 150 << 150 << 0 << QRect() << white << false;
        QTest::newRow("notes, plain settings")
            << "linked.pdf" << 0 << 150 << 150 << 0 << QRect() << sepia << true;
        // The page is 14400 points, or 200 inches, a side; at 9 dpi that is 1800 pixels, small
        // enough to be drawn without being scaled down, so it can be compared with poppler's.
        QTest::newRow("grey page") << "square.pdf" << 0 << 9 << 9 << 0 << QRect() << white << false;
    }

    // Draws the same page twice, once through the plug-in and once with poppler-qt5 directly,
    // under the same hints, paper and part. The plug-in gets its hints by way of the settings
    // store, the reference by setRenderHint().
    void rendersPopplersPixels()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        QFETCH(int, xres);
        QFETCH(int, yres);
        QFETCH(int, rotation);
        QFETCH(QRect, part);
        QFETCH(QColor, paper);
        QFETCH(bool, plainHints);

        // The same store the plug-in reads; a value left in it would change the pictures of other
        // tests.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "folvoview", "pdf-plugin");
        store.clear();
        if (plainHints) {
            store.setValue("antialiasing", false);
            store.setValue("textAntialiasing", false);
            store.setValue("textHinting", true);
            store.setValue("thinLineMode", 2);
        }
        // Written out before the document is opened, because a document takes its hints at
        // opening.
        store.sync();
        auto document = open(file);
        // The document has its hints by now. Clearing the store at once keeps the values from the
        // next test even when a check below fails.
        store.clear();
        store.sync();
        document->setPaperColor(paper);
        std::unique_ptr<Model::Page> page(document->page(index));
        const QImage ours = page->render(xres, yres, Rotation(rotation), part);

        // A document of its own, read from the same file, so that nothing the plug-in does to its
        // document touches the reference.
        std::unique_ptr<Poppler::Document> reference(Poppler::Document::load(path(file)));
        reference->setRenderHint(Poppler::Document::Antialiasing, !plainHints);
        reference->setRenderHint(Poppler::Document::TextAntialiasing, !plainHints);
        reference->setRenderHint(Poppler::Document::TextHinting, plainHints);
        reference->setRenderHint(Poppler::Document::ThinLineShape, plainHints);
        reference->setPaperColor(paper);
        // The plug-in is asked in the page's axes and asks poppler in the picture's.
        if (rotation % 2)
            std::swap(xres, yres);
        // poppler takes -1 in all four places as the whole page, where the plug-in takes a null
        // rectangle.
        const bool whole = part.isNull();
        const QImage theirs = std::unique_ptr<Poppler::Page>(reference->page(index))
                                  ->renderToImage(xres, yres, whole ? -1 : part.x(), whole ? -1 : part.y(),
                                                  whole ? -1 : part.width(), whole ? -1 : part.height(),
                                                  Poppler::Page::Rotation(rotation));
        // Two null images compare equal, so the plug-in's has to be shown to exist first.
        QVERIFY(!ours.isNull());
        // Size and format are compared on their own to say what differs; the comparison of the
        // pixels only says that something does.
        QCOMPARE(ours.size(), theirs.size());
        QCOMPARE(ours.format(), theirs.format());
        QVERIFY(ours == theirs);
    }

    // Pages drawn one after another, with letters of several faces, sizes and
    // slants, at two resolutions, and at once: each still poppler-qt5's
    // picture.
    void rendersPopplersPixelsPageAfterPage()
    {
        {
            // The block ends the painter and then the writer, which completes the file; it must be
            // closed before it is opened below.
            QPdfWriter writer(path("mixed.pdf"));
            // At 72 dots an inch the painter's units are points.
            writer.setResolution(72);
            QPainter painter(&writer);
            for (int page = 0; page < 2; ++page) {
                // The writer begins with a page open, so one is added only before the second.
                if (page)
                    writer.newPage();
                int y = 40;
                for (const QString& family :
                     {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")}) {
                    for (const int size : {9, 12, 17}) {
                        // The second page has each size one larger, 10, 13 and 18 against 9, 12
                        // and 17, so that the two pages do not ask for the same letters.
                        painter.setFont(QFont(family, size + page));
                        // Starts at 30.25 on the first page and 60.5 on the second, so letters
                        // also fall between whole pixels.
                        painter.drawText(QPointF(30.25 * (page + 1), y), latinText);
                        painter.drawText(QPointF(30, y + size + 2), persianText);
                        // Room for the two lines just drawn: at size 9 the next pair begins 26
                        // points lower.
                        y += 2 * size + 8;
                    }
                }
                painter.save();
                // A slanted line, at 30 degrees on the first page and 45 on the second; the saved
                // state is restored so the turn does not carry over.
                painter.translate(200, 500);
                painter.rotate(30 + page * 15);
                painter.drawText(QPointF(0, 0), latinText);
                painter.restore();
            }
        }
        // One font at several sizes and slants, stroked, invisible and as a
        // clip, and a face that cannot be loaded, written by hand (Qt's writer
        // makes a font object a size).
        const QByteArray content =
            "BT /F1 12 Tf 40 780 Td (Hello wide world) Tj /F1 20 Tf 0 -30 Td (Hello wide world) Tj ET "
            "BT /F1 20 Tf 0.8 0.3 -0.3 0.8 60 650 Tm (Hello wide world) Tj 1 0 0 1.5 40 600 Tm (Hello wide) "
            "Tj ET "
            "BT /F1 20 Tf 40 540 Td 1 Tr (Hello) Tj 2 Tr (wide) Tj 3 Tr (world) Tj 0 Tr ( Hello) Tj ET "
            "BT /F1 20 Tf 40 500 Td 3 Tr (Hidden) Tj /F1 11 Tf (hidden) Tj 0 Tr (Shown) Tj ET "
            "BT 0 0 1 rg /F1 16 Tf 40 460 Td (Hello wide world) Tj ET "
            "BT /F2 20 Tf 40 430 Td (Broken face) Tj ET "
            "BT /F1 30 Tf 7 Tr 40 400 Td (Clip) Tj ET 1 0 0 rg 30 380 120 40 re f";
        // The object at index i is numbered i + 1 below, and the references rely on it: "4 0 R" is
        // the page's content, "5 0 R" and "6 0 R" the two fonts, "8 0 R" the bytes that are no
        // font. An object put in between means renumbering them.
        const QList<QByteArray> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 842] /Contents 4 0 R "
            "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>",
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            "<< /Type /Font /Subtype /TrueType /BaseFont /Broken /FirstChar 32 /LastChar 126 "
            "/FontDescriptor 7 0 R >>",
            "<< /Type /FontDescriptor /FontName /Broken /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
            "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >>",
            "<< /Length 16 >>\nstream\nnot a font at all\nendstream"};
        QByteArray pdf = "%PDF-1.4\n";
        QList<int> offsets;
        for (int i = 0; i < objects.size(); ++i) {
            // Taken before the object is added, since the table has to point at its first byte.
            // The header is 9 bytes long, so the first object stands at 9.
            offsets << pdf.size();
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
        }
        // Where the table begins, kept before the table is added, because startxref names it at
        // the end.
        const int xref = pdf.size();
        // The count is one more than the objects because entry 0, the head of the free list, is
        // part of the table.
        pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
        // An entry of the table must be exactly 20 bytes long, hence the padding to ten digits and
        // the blank before the line's end: offset 9 becomes "0000000009 00000 n ".
        for (const int offset : offsets)
            pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
               " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        QVERIFY(PdfFixtures::writeBytes(path("sizes.pdf"), pdf));

        for (const QString& file : {QStringLiteral("mixed.pdf"), QStringLiteral("sizes.pdf")}) {
            auto document = open(file);
            std::unique_ptr<Poppler::Document> reference(Poppler::Document::load(path(file)));
            // The hints a document of the plug-in has with an empty store, so the two can be
            // compared without setting anything.
            reference->setRenderHint(Poppler::Document::Antialiasing);
            reference->setRenderHint(Poppler::Document::TextAntialiasing);
            // Returning to 150 after 97 shows whether something kept from one resolution is
            // wrongly used at the other.
            for (const int dpi : {150, 97, 150}) {
                for (int index = 0; index < document->numberOfPages(); ++index) {
                    std::unique_ptr<Model::Page> page(document->page(index));
                    const QImage ours = page->render(dpi, dpi, RotateBy0);
                    const QImage theirs =
                        std::unique_ptr<Poppler::Page>(reference->page(index))->renderToImage(dpi, dpi);
                    QVERIFY2(
                        ours == theirs,
                        qPrintable(QStringLiteral("%1, page %2 at %3 dpi").arg(file).arg(index).arg(dpi)));
                }
            }
            // Pages drawn at once share their glyphs.
            QList<Model::Page*> pages;
            // The pictures to expect are drawn one after another before any thread starts, so the
            // drawing at once is held against undisturbed ones.
            QList<QImage> expected;
            QList<int> draws;
            for (int index = 0; index < document->numberOfPages(); ++index) {
                pages << document->page(index);
                expected << std::unique_ptr<Poppler::Page>(reference->page(index))->renderToImage(120, 120);
            }
            // Sixteen draws shared out in turn: eight for each page of mixed.pdf, and all sixteen
            // for the only page of sizes.pdf, so one page is also drawn by several threads
            // together.
            for (int i = 0; i < 16; ++i)
                draws << i % pages.size();
            // A std::function and not a bare lambda, because Qt 5's QtConcurrent wants function
            // objects that name their result_type.
            const std::function<bool(int)> same = [&](int index) {
                return pages.at(index)->render(120, 120, RotateBy0) == expected.at(index);
            };
            // blockingMapped() returns once all draws are done, so the lists captured by reference
            // outlive the threads, and the pages may be deleted after it.
            QVERIFY(!QtConcurrent::blockingMapped<QList<bool>>(draws, same).contains(false));
            qDeleteAll(pages);
        }
    }

    // A note added shows in the next picture: the plug-in renders what the
    // viewer changed.
    void changesShowInThePicture()
    {
        // The third page has its one short line at the top; the white middle checked first makes
        // sure a colour found there later is the highlight's.
        auto document = open("latin.pdf");
        std::unique_ptr<Model::Page> page(document->page(2));
        const QImage before = page->render(72, 72, RotateBy0);
        QCOMPARE(before.pixelColor(before.width() / 2, before.height() / 2), QColor(Qt::white));
        // The rectangle is in fractions of the page: from a quarter to three quarters both ways,
        // so it covers the middle pixel.
        std::unique_ptr<Model::Annotation> highlight(
            page->addHighlightAnnotation(QRectF(0.25, 0.25, 0.5, 0.5), Qt::blue));
        QVERIFY(highlight);
        // Asked of the same page object without opening it again. Only a change from white is
        // required, since the highlight may be blended with the paper.
        const QImage after = page->render(72, 72, RotateBy0);
        QCOMPARE(after.size(), before.size());
        QVERIFY(after.pixelColor(after.width() / 2, after.height() / 2) != QColor(Qt::white));
    }

    // Poppler counts the pages a looping page tree claims but cannot give
    // them all; the viewer and the PDF-book import rely on page() saying so.
    void loopingPageTreeGivesNoSecondPage()
    {
        auto document = open("looping.pdf");
        QVERIFY(document);
        QCOMPARE(document->numberOfPages(), 2);
        QVERIFY(std::unique_ptr<Model::Page>(document->page(0)));
        QVERIFY(!std::unique_ptr<Model::Page>(document->page(1)));
    }

    // A page five metres square at screen resolution stays within the render
    // budget, whole or in part, and keeps its proportions.
    void rendersWithinThePixelBudget()
    {
        auto document = open("square.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        QCOMPARE(page->size(), QSizeF(14400, 14400));
        // 14400 points at 96 dpi would be 19200 pixels a side, 368,640,000 in all, so the picture
        // has to come back smaller than asked.
        const QImage whole = page->render(96, 96, RotateBy0);
        QVERIFY(!whole.isNull());
        QVERIFY(qint64(whole.width()) * whole.height() <= Model::MaximumRenderPixels);
        // Keeps the scaling from going much further than the budget asks.
        QVERIFY(whole.width() > 4000);
        QCOMPARE(whole.width(), whole.height());
        // The page is a middle grey; two steps either way allow for rounding.
        QVERIFY(qAbs(qGray(whole.pixel(whole.width() / 2, whole.height() / 2)) - 128) <= 2);

        // A part twice as wide as high must stay so. A pixel of difference is allowed because its
        // sides are rounded to whole pixels.
        const QImage part = page->render(96, 96, RotateBy90, QRect(0, 0, 19200, 9600));
        QVERIFY(!part.isNull());
        QVERIFY(qint64(part.width()) * part.height() <= Model::MaximumRenderPixels);
        QVERIFY(qAbs(part.width() - 2 * part.height()) <= 1);
        // A part well within the budget comes at exactly the size asked for, though the page as a
        // whole would not.
        QCOMPARE(page->render(96, 96, RotateBy0, QRect(0, 0, 300, 200)).size(), QSize(300, 200));
    }

    // The renders, searches and text of a thread asked to stop give up.
    void cancelledWorkGivesUp()
    {
        auto document = open("latin.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        // Set before any work begins, so the calls must give up without having been under way.
        std::atomic_bool canceled{true};
        {
            // Ties the flag to the work this thread does until the block ends; the calls below
            // take no argument for it. An empty list, an empty text and a null image are how they
            // say they gave up.
            const Model::Cancellation cancellation(&canceled);
            QVERIFY(page->search("brown", false).isEmpty());
            QVERIFY(page->text(QRectF(QPointF(), page->size())).isEmpty());
            QVERIFY(page->render(72, 72, RotateBy0).isNull());
        }
        // The same page answers in full once the cancellation is gone: the empty result was not
        // kept.
        QCOMPARE(page->search("brown", false).size(), 1);
        QVERIFY(!page->render(72, 72, RotateBy0).isNull());
    }

    // Poppler decodes an image whole, deaf to the abort callback. A caller
    // that gives up returns all the same; the decode ends by itself, also
    // after the page and document went, and lets go of them.
    void givenUpWorkDoesNotHoldTheCaller_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("render");
        QTest::newRow("render, huge image") << "image.pdf" << true;
        QTest::newRow("text, heavy content") << "heavy.pdf" << false;
    }

    // The worker starts on a pool thread, is cancelled when its work is known to run, and has to
    // return. Then page and document are let go of while the work may still be using them, and it
    // has to end by itself.
    void givenUpWorkDoesNotHoldTheCaller()
    {
        QFETCH(QString, file);
        QFETCH(bool, render);
        // Work earlier tests gave up may still end.
        QVERIFY(Model::DetachedWork::waitForAll(60000));
        auto document = open(file);
        std::unique_ptr<Model::Page> page(document->page(0));
        std::atomic_bool canceled{false};
        // The cancellation is made on the pool thread because it covers the thread it is made on.
        // The lambda holds references to locals, so result() below must come before any of them
        // goes.
        QFuture<bool> work = QtConcurrent::run([&] {
            const Model::Cancellation cancellation(&canceled);
            return render ? page->render(72, 72, RotateBy0).isNull() : page->text(QRectF()).isEmpty();
        });
        // waitForAll(0) does not wait and is false while work runs, so this holds until the worker
        // is really under way; cancelling earlier would test only work that had not begun.
        QTRY_VERIFY(!Model::DetachedWork::waitForAll(0));
        canceled = true;
        // Blocks until the worker returns; true means it came back with nothing.
        QVERIFY(work.result());
        if (render) // still decoding after its caller left
            QVERIFY(!Model::DetachedWork::waitForAll(0));
        // Released on purpose before the work has been waited for.
        page.reset();
        document.reset();
        QVERIFY(Model::DetachedWork::waitForAll(120000));
    }

    // Work on a page that passes its budget is given up and the caller
    // hears the page is too heavy; a page within it is not.
    void workPastTheBudgetIsGivenUp_data()
    {
        // The huge image holds up only the drawing and is tried with that alone; the heavy content
        // holds up all three kinds of work.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("work");
        QTest::newRow("render, huge image") << "image.pdf"
                                            << "render";
        QTest::newRow("render, heavy content") << "heavy.pdf"
                                               << "render";
        QTest::newRow("text, heavy content") << "heavy.pdf"
                                             << "text";
        QTest::newRow("search, heavy content") << "heavy.pdf"
                                               << "search";
    }
    // An empty result alone could also be a page with nothing on it; exceeded() is what tells a
    // page given up from an empty one. The second half shows that a light page under a large
    // budget gives its hit and does not count as too heavy.
    void workPastTheBudgetIsGivenUp()
    {
        QFETCH(QString, file);
        QFETCH(QString, work);
        QVERIFY(Model::DetachedWork::waitForAll(120000));
        auto document = open(file);
        std::unique_ptr<Model::Page> page(document->page(0));
        const auto run = [&] {
            if (work == QLatin1String("render"))
                return page->render(72, 72, RotateBy0).isNull();
            if (work == QLatin1String("text"))
                return page->text(QRectF()).isEmpty();
            return page->search(QStringLiteral("heavy"), false).isEmpty();
        };
        {
            // Spent before any of the three kinds of work can finish. It holds for the calls made
            // until the end of the block.
            const Model::PageBudget budget(1);
            QVERIFY(run());
            QVERIFY(budget.exceeded());
        }
        // Once the budget's block ends, the thread has none; a leftover would cut short the work
        // of later tests.
        QVERIFY(!Model::PageBudget::current());
        auto light = open("latin.pdf");
        std::unique_ptr<Model::Page> lightPage(light->page(0));
        const Model::PageBudget generous(600000);
        QCOMPARE(lightPage->search(QStringLiteral("brown"), false).size(), 1);
        QVERIFY(!generous.exceeded());
        // Let go of before waiting, so the work given up has to end without them.
        page.reset();
        document.reset();
        QVERIFY(Model::DetachedWork::waitForAll(120000));
    }

    // A page of one word of many glyphs holds the page's text and find no
    // longer than their budget, and the reading given up stops soon after,
    // not once it has read the whole page.
    void longWordGivenUp_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("marks");
        QTest::newRow("text") << "text" << false;
        QTest::newRow("search") << "search" << false;
        QTest::newRow("search, letters with marks") << "search" << true;
    }
    // Work outside any budget is not what is measured here: the page is opened first, and the
    // budget covers just the one call.
    void longWordGivenUp()
    {
        QFETCH(QString, work);
        QFETCH(bool, marks);
        QVERIFY(Model::DetachedWork::waitForAll(120000));
        // The flag becomes 0 or 1 in the name, so the page with marks does not overwrite the one
        // without.
        const QString file = path(QStringLiteral("long-word-%1.pdf").arg(marks));
        QVERIFY(PdfFixtures::writeBytes(file, PdfFixtures::longWordPdf(200000, marks)));
        std::unique_ptr<Model::Document> document(m_plugin->loadDocument(file));
        QVERIFY(document);
        std::unique_ptr<Model::Page> page(document->page(0));
        QVERIFY(page);
        {
            const Model::PageBudget budget(1);
            QVERIFY(work == QLatin1String("text") ? page->text(QRectF()).isEmpty()
                                                  : page->search(QStringLiteral("بتث"), false).isEmpty());
            QVERIFY(budget.exceeded());
        }
        // Shorter than the waits elsewhere on purpose: it is the check that the reading stops soon
        // after it was given up.
        QVERIFY(Model::DetachedWork::waitForAll(15000));
    }

    // Flipping through pages that are too heavy leaves a few decodes
    // running, not one for every page (the viewer's tasks run off the GUI
    // thread, which never waits for them).
    void fewAbandonedDecodesAtOnce()
    {
        // Earlier work has to be gone, or it would count among the abandoned decodes below.
        QVERIFY(Model::DetachedWork::waitForAll(120000));
        auto document = open("image.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        int givenUp = 0, most = 0;
        // On a thread of its own, since a render may have to wait here when as many decodes as
        // allowed are still running.
        std::unique_ptr<QThread> flipping(QThread::create([&] {
            // Two more than may be abandoned at once, so the limit is reached and then has to
            // hold.
            for (int i = 0; i < Model::DetachedWork::MaximumAbandoned + 2; ++i) {
                // A new budget for each turn, as for each page of a reader flipping on.
                const Model::PageBudget budget(1);
                if (page->render(72, 72, RotateBy0).isNull() && budget.exceeded())
                    ++givenUp;
                // Read after each render, the moment a decode may have been added to the abandoned
                // ones.
                most = std::max(most, Model::DetachedWork::abandoned());
            }
        }));
        flipping->start();
        // The counters are plain integers written by that thread, so they may be read only after
        // it has ended.
        QVERIFY(flipping->wait(600000));
        QCOMPARE(givenUp, Model::DetachedWork::MaximumAbandoned + 2);
        QVERIFY2(most <= Model::DetachedWork::MaximumAbandoned, qPrintable(QString::number(most)));
        page.reset();
        document.reset();
        // The decodes end without page and document, and the count has to come back to nothing.
        QVERIFY(Model::DetachedWork::waitForAll(300000));
        QCOMPARE(Model::DetachedWork::abandoned(), 0);
    }

    // A thread asked to stop (the indexer at exit) stops reading a page.
    void interruptedThreadGivesUp()
    {
        auto document = open("heavy.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        // Not empty to begin with, so an empty text at the end shows that the call returned and
        // gave nothing.
        QString text = QStringLiteral("unread");
        std::unique_ptr<QThread> thread(QThread::create([&] { text = page->text(QRectF()); }));
        thread->start();
        // Waits until the reading has begun: an interruption asked of a thread that is not yet
        // running is lost.
        QTRY_VERIFY(!Model::DetachedWork::waitForAll(0));
        thread->requestInterruption();
        // The thread writes the text, so it must have ended before the text is looked at.
        QVERIFY(thread->wait(60000));
        QVERIFY(text.isEmpty());
        QVERIFY(Model::DetachedWork::waitForAll(60000));
    }

    // The counterpart of the tests that give up: the same page with no budget, cancellation or
    // interruption is read to its end and drawn. Without it, a plug-in that gave nothing for this
    // page would pass them.
    void heavyContentStillReads()
    {
        auto document = open("heavy.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        QCOMPARE(page->search("heavy", false).size(), 1);
        QVERIFY(!page->render(72, 72, RotateBy0).isNull());
    }

    // The turned page reports its size as it is seen, wider than high, and hits must lie in those
    // same turned axes; a hit left in the unturned ones could fall outside.
    void rotatedPageKeepsItsSearch()
    {
        auto document = open("rotated.pdf");
        std::unique_ptr<Model::Page> page(document->page(1));
        const QSizeF size = page->size();
        QVERIFY(size.width() > size.height());
        const QList<QRectF> hits = page->search("brown", false);
        QCOMPARE(hits.size(), 1);
        QVERIFY(QRectF(QPointF(), size).contains(hits.first()));
    }

    void linksOutlinePropertiesFonts()
    {
        auto document = open("linked.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        // The list holds bare pointers the caller has to delete, hence the qDeleteAll() below; the
        // same goes for annotations and form fields.
        QList<Model::Link*> links = page->links();
        QCOMPARE(links.size(), 2);
        const Model::Link* inside = links.at(0);
        // Link and outline targets count pages from 1, unlike page(), which counts from 0: this is
        // the second page. A link to an address has -1 here.
        QCOMPARE(inside->page, 2);
        QVERIFY(inside->urlOrFileName.isEmpty());
        QCOMPARE(inside->left, 0.25);
        QCOMPARE(inside->top, 0.5);
        QVERIFY(qAbs(inside->boundary.boundingRect().left() - 0.1) < 1e-6);
        // The boundary is in fractions of the page measured from its top: 35 points down a page
        // 300 high.
        QVERIFY(qAbs(inside->boundary.boundingRect().top() - 35.0 / 300) < 1e-6);
        QCOMPARE(links.at(1)->page, -1);
        QCOMPARE(links.at(1)->urlOrFileName, QStringLiteral("https://example.org/book"));
        qDeleteAll(links);

        QStandardItemModel outline;
        document->loadOutline(&outline);
        QCOMPARE(outline.rowCount(), 2);
        QCOMPARE(outline.columnCount(), 2);
        QCOMPARE(outline.item(0)->text(), QStringLiteral("Chapter one"));
        // The first role after Qt::UserRole holds the target's page, the third the height on that
        // page as a fraction; the second column shows the page as text.
        QCOMPARE(outline.item(0)->data(Qt::UserRole + 1).toInt(), 1);
        QCOMPARE(outline.item(1)->data(Qt::UserRole + 1).toInt(), 2);
        QCOMPARE(outline.item(1)->data(Qt::UserRole + 3).toReal(), 0.5);
        QCOMPARE(outline.item(1, 1)->text(), QStringLiteral("2"));
        QCOMPARE(outline.item(1)->child(0)->text(), QStringLiteral("Section"));
        QVERIFY(!(outline.item(0)->flags() & Qt::ItemIsEditable));

        QStandardItemModel fonts;
        document->loadFonts(&fonts);
        QCOMPARE(fonts.rowCount(), 1);
        QCOMPARE(fonts.item(0, 0)->text(), QStringLiteral("Helvetica"));
        QCOMPARE(fonts.item(0, 2)->text(), QStringLiteral("No"));
        QStringList headers;
        for (int column = 0; column < fonts.columnCount(); ++column)
            headers << fonts.horizontalHeaderItem(column)->text();
        // The inner parentheses are for the macro, which would otherwise split the list at its
        // commas.
        QCOMPARE(headers, (QStringList{"Name", "Type", "Embedded", "Subset", "File"}));
        // The labels are the reader's, in its language.
        QTranslator persian;
        QVERIFY(persian.load(Testing::buildRoot() + "/Translations/Vesk_fa.qm"));
        // Only the next load is done in Persian. The translator is removed before the comparisons,
        // so a failed one does not leave later tests with Persian labels.
        QCoreApplication::installTranslator(&persian);
        // Loaded into the model that already has the English row: the "No" in the first row has to
        // be replaced, not followed by a second row.
        document->loadFonts(&fonts);
        QCoreApplication::removeTranslator(&persian);
        QCOMPARE(fonts.horizontalHeaderItem(0)->text(), QStringLiteral("نام"));
        QCOMPARE(fonts.item(0, 2)->text(), QStringLiteral("نه"));

        auto latin = open("latin.pdf");
        QStandardItemModel properties;
        latin->loadProperties(&properties);
        QCOMPARE(properties.columnCount(), 2);
        QStringList keys;
        for (int row = 0; row < properties.rowCount(); ++row) {
            keys << properties.item(row, 0)->text();
            // "D:" begins a date as PDF stores it, so the model must hold dates made readable.
            QVERIFY(!properties.item(row, 1)->text().startsWith("D:"));
        }
        QVERIFY2(keys.contains("Producer") && keys.contains("CreationDate"), qPrintable(keys.join(',')));
        // Without an outline the model stays empty; the viewer lists the pages.
        latin->loadOutline(&outline);
        // The model still had the two rows of the other document, so this also checks that they
        // are cleared.
        QCOMPARE(outline.rowCount(), 0);
    }

    // Follows notes through their life: read, edited in an editor, added, written to a copy and
    // removed. Objects from annotations() are wrappers: deleting them leaves the notes in the
    // document, which is why the list can be fetched again and again.
    void annotations()
    {
        auto document = open("linked.pdf");
        std::unique_ptr<Model::Page> page(document->page(0));
        QVERIFY(page->canAddAndRemoveAnnotations());
        // The note and the highlight; the link annotations are not among them.
        QList<Model::Annotation*> annotations = page->annotations();
        QCOMPARE(annotations.size(), 2);
        QCOMPARE(annotations.at(0)->contents(), QStringLiteral("A note"));
        const QRectF note = annotations.at(0)->boundary();
        QVERIFY(qAbs(note.left() - 0.75) < 1e-6 && qAbs(note.top() - 10.0 / 300) < 1e-6);

        // Typing in the editor writes the note at every keystroke.
        std::unique_ptr<QWidget> editor(annotations.at(0)->createWidget());
        QVERIFY(editor);
        // Made before typing, so the two keys give two signals.
        QSignalSpy modified(annotations.at(0), &Model::Annotation::wasModified);
        QTest::keyClicks(editor.get(), "!!");
        QCOMPARE(modified.count(), 2);
        QCOMPARE(annotations.at(0)->contents(), QStringLiteral("A note!!"));
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        QVERIFY(editor->isHidden());
        editor.release(); // goes with its annotation
        qDeleteAll(annotations);
        // Nothing returns to an event loop between these lines, so deletions put off with
        // deleteLater() have to be carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        std::unique_ptr<Model::Annotation> added(
            page->addTextAnnotation(QRectF(0.1, 0.1, 0.1, 0.1), Qt::red));
        std::unique_ptr<Model::Annotation> highlight(
            page->addHighlightAnnotation(QRectF(0.2, 0.5, 0.3, 0.05), Qt::yellow));
        QVERIFY(added && highlight);
        QCOMPARE(highlight->boundary(), QRectF(0.2, 0.5, 0.3, 0.05));
        annotations = page->annotations();
        // The two from the file and the two just added, counted through new wrappers.
        QCOMPARE(annotations.size(), 4);
        qDeleteAll(annotations);

        // Written with the changes, read back from the copy.
        QVERIFY(document->save(path("annotated.pdf"), true));
        {
            // The copy is opened by itself, so what it shows comes from the written file and not
            // from the document in memory.
            auto copy = open("annotated.pdf");
            std::unique_ptr<Model::Page> copied(copy->page(0));
            annotations = copied->annotations();
            QCOMPARE(annotations.size(), 4);
            QCOMPARE(annotations.at(0)->contents(), QStringLiteral("A note!!"));
            qDeleteAll(annotations);
        }

        // Removed, the wrapper still belongs to the caller and deletes nothing
        // twice; its open editor, which points into it, goes at once.
        QPointer<QWidget> addedEditor(added->createWidget());
        page->removeAnnotation(added.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!addedEditor);
        annotations = page->annotations();
        // Only the removed note is gone; the added highlight is still among them.
        QCOMPARE(annotations.size(), 3);
        qDeleteAll(annotations);
        // The wrapper outlives its note: it can still be asked, and answers with nothing.
        QVERIFY(added->contents().isEmpty());
        added.reset();
    }

    // The second page has six fields, taken here by their order: text, check box, combo box, list,
    // and two radio buttons. An editor writes to its field as it is changed; the field's own
    // object goes at the end, and the editors still open with it.
    void formFields()
    {
        auto document = open("linked.pdf");
        std::unique_ptr<Model::Page> page(document->page(1));
        QList<Model::FormField*> fields = page->formFields();
        QCOMPARE(fields.size(), 6);
        QCOMPARE(fields.at(0)->name(), QStringLiteral("name"));
        const QRectF box = fields.at(0)->boundary();
        QVERIFY(qAbs(box.left() - 0.1) < 1e-6 && qAbs(box.top() - 80.0 / 300) < 1e-6);

        // A single-line text field: typing writes the field, Return hides the editor.
        QWidget* editor = fields.at(0)->createWidget();
        auto* line = qobject_cast<QLineEdit*>(editor);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("Hafez"));
        QSignalSpy modified(fields.at(0), &Model::FormField::wasModified);
        // One change of the text, one signal, although five letters were replaced.
        line->setText(QStringLiteral("Saadi"));
        QCOMPARE(modified.count(), 1);
        QTest::keyClick(line, Qt::Key_Return);
        QVERIFY(line->isHidden());

        auto* check = qobject_cast<QCheckBox*>(fields.at(1)->createWidget());
        QVERIFY(check);
        QVERIFY(!check->isChecked());
        check->setChecked(true);

        // A combo box with nothing chosen writes nothing until the user picks.
        std::unique_ptr<QComboBox> combo(qobject_cast<QComboBox*>(fields.at(2)->createWidget()));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        QSignalSpy comboModified(fields.at(2), &Model::FormField::wasModified);
        QCOMPARE(comboModified.count(), 0);
        combo->setCurrentIndex(1);
        QCOMPARE(comboModified.count(), 1);
        // An editor may also go before its field; the fields are deleted only further down.
        combo.reset();

        // A list selects only the chosen indices it has.
        std::unique_ptr<QListWidget> list(qobject_cast<QListWidget*>(fields.at(3)->createWidget()));
        QVERIFY(list);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().at(0)->text(), QStringLiteral("Saadi"));
        list.reset();

        // Checking one radio button unchecks its open sibling.
        std::unique_ptr<QRadioButton> small(qobject_cast<QRadioButton*>(fields.at(4)->createWidget()));
        std::unique_ptr<QRadioButton> large(qobject_cast<QRadioButton*>(fields.at(5)->createWidget()));
        // Both must be open together, as it is the sibling's open editor whose state is checked.
        QVERIFY(small && large);
        QVERIFY(!small->isChecked());
        QVERIFY(large->isChecked());
        small->setChecked(true);
        QVERIFY(!large->isChecked());
        small.reset();
        large.reset();

        // The editors go with their fields, which they point into.
        QPointer<QWidget> gone(editor), gone2(check);
        qDeleteAll(fields);
        // Runs the deletions put off until now, so the QPointers can tell whether the editors
        // went.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone && !gone2);

        // New wrappers read the document again: "Saadi" comes from the field itself, not from the
        // editor that is gone.
        fields = page->formFields();
        QCOMPARE(
            qobject_cast<QLineEdit*>(std::unique_ptr<QWidget>(fields.at(0)->createWidget()).get())->text(),
            QStringLiteral("Saadi"));
        qDeleteAll(fields);
    }

    // Goes through both entries of the attachment's menu with dialogs answered by timers:
    // cancelled, saved, saved and opened, and failed. Files opened are caught by openUrl().
    void fileAttachment()
    {
        // Addresses of files go to openUrl() instead of a program on the desktop; the handler is
        // for the whole process and is taken off again at the end.
        QDesktopServices::setUrlHandler("file", this, "openUrl");
        auto document = open("linked.pdf");
        std::unique_ptr<Model::Page> page(document->page(1));
        QList<Model::Annotation*> annotations = page->annotations();
        QCOMPARE(annotations.size(), 1);
        QCOMPARE(annotations.at(0)->contents(), QStringLiteral("Notes"));
        auto* button = qobject_cast<QToolButton*>(annotations.at(0)->createWidget());
        QVERIFY(button);
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        QVERIFY(!button->icon().isNull());
        const QList<QAction*> actions = button->menu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Save..."));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Save and open..."));

        // Its menu opens above the page it sits on.
        QGraphicsScene scene;
        // The scene takes the button over, so it is not deleted by hand.
        QGraphicsProxyWidget* proxy = scene.addWidget(button);
        // The signals are sent by hand, so no menu has to be opened and closed for it.
        emit button->menu()->aboutToShow();
        QCOMPARE(proxy->zValue(), 1.0);
        emit button->menu()->aboutToHide();
        QCOMPARE(proxy->zValue(), 0.0);

        const QByteArray contents = "Notes on the margins.\n";
        struct Case
        {
            int action;
            QString file; // empty: cancelled
            bool saved;
        };
        // The name with a blank and "#" is there because in an address "#" begins a fragment: the
        // file handed on to be opened must still be that whole name.
        const QList<Case> cases = {{0, QString(), false},
                                   {0, path("saved.txt"), true},
                                   {1, path("notes #1.txt"), true},
                                   {1, path("nowhere.txt"), false}};
        // A name that cannot be written, even by root: a link into a missing folder.
        QVERIFY(QFile::link(path("missing/folder/notes.txt"), path("nowhere.txt")));
        for (const Case& c : cases) {
            m_opened.clear();
            // Filled in while trigger() runs, which returns only after the dialogs are closed;
            // that is why they can be captured by reference.
            QString offered, warning;
            answerDialog<QFileDialog>([&](QFileDialog* dialog) {
                offered = dialog->selectedFiles().value(0);
                if (c.file.isEmpty()) {
                    dialog->reject();
                    return;
                }
                // Typed as the user would: selectFile() leaves a focused name field alone.
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(c.file);
                // accept() is protected in QFileDialog, so it is called through QDialog; being
                // virtual, it still runs the file dialog's own checks.
                static_cast<QDialog*>(dialog)->accept(); // checks the name as the user would
            });
            // Armed only where a warning is due: a timer whose box does not come would stay and
            // answer a later one.
            if (!c.file.isEmpty() && !c.saved)
                answerDialog<QMessageBox>([&](QMessageBox* box) {
                    warning = box->text();
                    box->accept();
                });
            actions.at(c.action)->trigger();
            // The name the file carries is offered without its folders.
            QCOMPARE(offered, QDir::current().absoluteFilePath("notes.txt"));
            QVERIFY(!QFile::exists(m_dir.filePath("../../notes.txt")));
            // A saved file must hold the attachment's bytes. In the warning the path stands
            // between U+2066 and U+2069, which isolate it as left-to-right text, so it keeps its
            // order inside a right-to-left sentence.
            if (c.saved)
                QCOMPARE(PdfFixtures::readBytes(c.file), contents);
            else if (!c.file.isEmpty())
                QCOMPARE(warning, QStringLiteral("Could not save file attachment to '%1'.")
                                      .arg(QChar(0x2066) + c.file + QChar(0x2069)));
            // A file is opened only by the second entry and only after it was written; cancelled
            // or failed cases must open nothing.
            const bool opens = c.saved && c.action == 1;
            QCOMPARE(m_opened, opens ? QList<QUrl>{QUrl::fromLocalFile(c.file)} : QList<QUrl>{});
        }
        QDesktopServices::unsetUrlHandler("file");
        qDeleteAll(annotations); // the scene still holds the button
    }

    // Poppler crashes setting a text field's text when the form names no
    // default resources: such fields are shown but refuse edits, and say why.
    void textFieldsNeedTheFormsResources_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("writable");
        QTest::newRow("with resources") << "linked.pdf" << QString() << true;
        QTest::newRow("without resources") << "noresources.pdf" << QString() << false;
        QTest::newRow("locked, with resources") << "lockedform.pdf"
                                                << "reader" << true;
    }

    // Edits the text field, combo box and check box of the same form with and without its
    // resources, then reads the text back through new objects.
    void textFieldsNeedTheFormsResources()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(bool, writable);
        auto document = open(file);
        QVERIFY(document);
        if (!password.isEmpty())
            QVERIFY(!document->unlock(password));
        std::unique_ptr<Model::Page> page(document->page(1));
        QList<Model::FormField*> fields = page->formFields();
        QCOMPARE(fields.size(), 6);

        std::unique_ptr<QLineEdit> line(qobject_cast<QLineEdit*>(fields.at(0)->createWidget()));
        QVERIFY(line);
        QCOMPARE(line->isReadOnly(), !writable);
        // The reason stands in the tool tip, so it is empty exactly when the field can be written.
        QCOMPARE(line->toolTip().isEmpty(), writable);
        QSignalSpy modified(fields.at(0), &Model::FormField::wasModified);
        QTest::keyClicks(line.get(), "!");
        line->setText(QStringLiteral("Saadi"));
        // One signal for the key typed and one for setText(). A read-only editor ignores the key;
        // setText() still changes what it shows, but nothing may be written to the field.
        QCOMPARE(modified.count(), writable ? 2 : 0);
        // The other kinds need no fonts and stay editable.
        std::unique_ptr<QComboBox> combo(qobject_cast<QComboBox*>(fields.at(2)->createWidget()));
        combo->setCurrentIndex(2);
        std::unique_ptr<QCheckBox> check(qobject_cast<QCheckBox*>(fields.at(1)->createWidget()));
        check->setChecked(true);
        line.reset();
        combo.reset();
        check.reset();
        qDeleteAll(fields);

        fields = page->formFields();
        std::unique_ptr<QWidget> again(fields.at(0)->createWidget());
        // Where edits are refused, the field keeps the text it came with.
        QCOMPARE(qobject_cast<QLineEdit*>(again.get())->text(),
                 writable ? QStringLiteral("Saadi") : QStringLiteral("Hafez"));
        again.reset();
        qDeleteAll(fields);
        // Saving has to work in all three cases, with the choices made in the other fields.
        QVERIFY(document->save(path("filled-" + file), true));
    }

    void saves()
    {
        auto document = open("linked.pdf");
        QVERIFY(document->canSave());
        QCOMPARE(document->saveFilter(), QStringList{"Portable document format (*.pdf)"});
        QVERIFY(document->save(path("copy.pdf"), true));
        auto copy = open("copy.pdf");
        QVERIFY(copy);
        QCOMPARE(copy->numberOfPages(), 2);
        // The folder does not exist; save() has to say so with false.
        QVERIFY(!document->save(m_dir.filePath("missing/folder/copy.pdf"), false));
    }

    // Render tasks on the pool and the search thread use one document at once.
    void rendersAndSearchesAtOnce()
    {
        auto document = open("latin.pdf");
        QList<Model::Page*> pages;
        for (int i = 0; i < document->numberOfPages(); ++i)
            pages << document->page(i);
        // Drawn before the threads start, as the picture to compare with.
        const QImage expected = pages.at(0)->render(100, 100, RotateBy0);
        QList<int> indices;
        for (int i = 0; i < 24; ++i)
            indices << i;
        // Odd numbers search the second page, even ones draw the first: twelve of each, mixed, on
        // one document.
        const std::function<bool(int)> check = [&](int i) {
            if (i % 2)
                return pages.at(1)->search("brown", false).size() == 1;
            return pages.at(0)->render(100, 100, RotateBy0) == expected;
        };
        const QList<bool> same = QtConcurrent::blockingMapped<QList<bool>>(indices, check);
        QVERIFY(!same.contains(false));
        qDeleteAll(pages);
    }

    // Documents take their rendering hints from the plug-in's store, read
    // afresh at every opening; antialiasing shows as grey edges on the text.
    void renderingHintsFollowTheStore()
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "folvoview", "pdf-plugin");
        // Counts the pixels that are neither black nor white, on a document opened anew, so the
        // store's present values are the ones used. The sync writes them out before the opening.
        auto greys = [&] {
            store.sync();
            auto document = open("latin.pdf");
            std::unique_ptr<Model::Page> page(document->page(0));
            const QImage image = page->render(72, 72, RotateBy0).convertToFormat(QImage::Format_Grayscale8);
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += qGray(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 255;
            return count;
        };
        store.clear();
        QVERIFY(greys() > 100);
        store.setValue("antialiasing", false);
        store.setValue("textAntialiasing", false);
        // Black text on white paper without antialiasing has no shades between, so not one grey
        // pixel may be left.
        QCOMPARE(greys(), 0);
        store.clear();
        QVERIFY(greys() > 100);
        // Leaves nothing pending that would write the file again after it is removed.
        store.sync();
        QFile::remove(store.fileName()); // as it was: the settings page starts from no file
    }

    // Needs a store without a file at the start, as renderingHintsFollowTheStore() leaves it.
    // reset() may not write one; accept() writes the page's values, here the defaults.
    void settingsPage()
    {
        std::unique_ptr<QWidget> parent(new QWidget);
        SettingsWidget* page = m_plugin->createSettingsWidget(parent.get());
        QVERIFY(page);
        QCOMPARE(page->parent(), parent.get());
        const QString store =
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "folvoview", "pdf-plugin").fileName();
        page->reset();
        QVERIFY(!QFile::exists(store));
        page->accept();
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "folvoview", "pdf-plugin");
        QCOMPARE(settings.value("antialiasing").toBool(), true);
        QCOMPARE(settings.value("textHinting").toBool(), false);
        QCOMPARE(settings.value("thinLineMode").toInt(), 0);
        // A stored value out of range still opens documents.
        settings.setValue("thinLineMode", 7);
        // Written out because the document reads the store when it is opened. The value stays
        // there, so a test declared after this one has to clear the store first.
        settings.sync();
        QVERIFY(open("latin.pdf"));
    }
};

VESK_TEST_MAIN(TestPdfPlugin)
#include "tst_pdfplugin.moc"
