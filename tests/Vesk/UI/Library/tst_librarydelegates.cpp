// The library page's row and tile delegates: covers, stars, redrawn cards.
#include "LibraryPage.h"

// Checks the delegates by calling paint() and editorEvent() directly and comparing pixels, cover
// counts and favourite marks. The tests share one library on disk, filled once, so each test that
// changes a mark, a cover file or the application's sheet puts it back for those that follow.
class LibraryDelegatesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::Library> m_library;
    // The queue factory hands out this member's address, so the pointer is good only while the
    // test object lives.
    RecordingQueue m_queue;

    QAbstractItemModel* shown(LibraryWidget& page) { return listOf(page)->model(); }

private slots:
    void initTestCase()
    {
        // The texts are checked as the code has them: no translation.
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true);
        m_library = std::make_unique<Fixture::Library>();
        QVERIFY(m_library->ready());
        importLibraryBooks(*m_library);
        // Delivers the events the import has already posted to this thread before a test looks at
        // the library.
        QCoreApplication::processEvents();
        Vesk::Library::IDownloadQueue::setFactory([this] { return &m_queue; });
    }

    // Qt Test runs this before each test function, so what one test queued is not counted in the
    // next.
    void init()
    {
        m_queue.items.clear();
        m_queue.shown = 0;
    }

    void detailsStar()
    {
        auto model = LibraryService::getInstance()->getLibraryModel();
        DetailsModeDelegate delegate;
        QStyleOptionViewItem option;
        // In a cell of 60 by 30 the star is hit at the centre, 30, 15; the point 3, 3 misses it.
        option.rect = QRect(0, 0, 60, 30);
        const QModelIndex index = rowOf(model.get(), "00002");
        const auto click = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
            QMouseEvent e(type, at, button, button, Qt::NoModifier);
            return delegate.editorEvent(&e, model.get(), option, index);
        };
        QVERIFY(!model->data(index, Vesk::FavoriteRole).toBool());
        // The return value is false even when the click toggles the mark, so the mark has to be
        // read from the model.
        QVERIFY(!click(QEvent::MouseButtonRelease, QPoint(30, 15), Qt::LeftButton));
        QVERIFY(model->data(index, Vesk::FavoriteRole).toBool());
        click(QEvent::MouseButtonRelease, QPoint(30, 15), Qt::LeftButton);
        QVERIFY(!model->data(index, Vesk::FavoriteRole).toBool());
        // Three events that must leave the mark alone: a release beside the star, a release of the
        // right button, and a press without its release.
        click(QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton);
        click(QEvent::MouseButtonRelease, QPoint(30, 15), Qt::RightButton);
        click(QEvent::MouseButtonPress, QPoint(30, 15), Qt::LeftButton);
        QVERIFY(!model->data(index, Vesk::FavoriteRole).toBool());
    }

    // Covers load off the GUI thread, once per series however often a card
    // is painted, and are cached; a cover that arrives after a zoom change
    // is dropped.
    void tileCovers()
    {
        LibraryWidget page;
        TileCanvas tile(page);
        IconModeDelegate* delegate = tile.delegate;
        QVERIFY(delegate);
        const QModelIndex index = tile.row("00001");
        QSignalSpy loaded(delegate, &IconModeDelegate::loadedImage);
        tile.paint(index);
        // No event loop runs between the two paints, so the first cover cannot have been delivered
        // yet; the second paint finds the id already waiting and does not ask again.
        tile.paint(index);
        QCOMPARE(delegate->pendingCovers(), QStringList{"00001"});
        QCOMPARE(delegate->coverSize(), QSize(100, 140));
        // The retrying check runs the event loop, which lets the finished cover come in from its
        // thread.
        QTRY_COMPARE(delegate->cachedCoverCount(), 1);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(delegate->pendingCovers().isEmpty());
        tile.paint(index);
        QCOMPARE(loaded.count(), 1);

        // A zoom change empties the cache; a cover of the old size is dropped.
        tile.tiles->setProperty("Vesk_HighlightDelegate_ZoomFactor", 2.0);
        tile.paint(index);
        QCOMPARE(delegate->cachedCoverCount(), 0);
        // Integer division: 3 * 230 * 350 is 241500, which goes into 12582912 52 times.
        QCOMPARE(delegate->cacheMaxCost(), 12582912 / (3 * 230 * 350));
        // Handed in directly, as a late cover would be: 100 by 140 was the size before the zoom
        // doubled. Its id differs from the one still loading, so the 00001 cover asked for at the
        // new zoom can still arrive and be counted.
        delegate->loadeImageFinish(QStringLiteral("00002"), new QImage(100, 140, QImage::Format_RGB32));
        QCOMPARE(delegate->cachedCoverCount(), 0);
        QTRY_COMPARE(delegate->cachedCoverCount(), 1);
        tile.painter.end();

        // Covers read in the pool's threads.
        QImage* cover = IconModeDelegate::loadCoverImage(QStringLiteral("00001"), QSize(50, 70));
        QCOMPARE(cover->size(), QSize(50, 70));
        QVERIFY(cover->pixelColor(25, 35).red() > 90);
        // The loader returns an image the caller owns. The pixel above is from its middle and is
        // held to a threshold, as scaling can shift the exact colour.
        delete cover;
    }

    // A cover file that cannot be read leaves the placeholder: it is no
    // longer waited for, and is not read again at every paint until the
    // zoom changes.
    void unreadableCover()
    {
        const QString path = Vesk::Settings::getBookCoverImage(QStringLiteral("00002"), false);
        QFile file(path);
        // ReadWrite opens the file without emptying it, so the real cover can be read before it is
        // overwritten.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray cover = file.readAll();
        // Runs on every way out, including a failed check that returns early. It is declared after
        // file and cover, so both still exist when it uses them.
        const auto putBack = qScopeGuard([&] {
            file.resize(0);
            file.write(cover);
            file.close();
        });
        // Shrinking the file also brings the position back from the end to 0, so the text is
        // written at the start.
        file.resize(0);
        file.write("not a picture");
        // The delegate reads the cover by its path, not through this QFile, so the text must leave
        // the buffer first.
        file.flush();

        LibraryWidget page;
        TileCanvas tile(page);
        IconModeDelegate* delegate = tile.delegate;
        QVERIFY(delegate);
        const QModelIndex index = tile.row("00002");
        QSignalSpy loaded(delegate, &IconModeDelegate::loadedImage);
        tile.paint(index);
        QCOMPARE(delegate->pendingCovers(), QStringList{"00002"});
        QTRY_VERIFY(delegate->pendingCovers().isEmpty());
        // The signal comes for a failed load too: it has fired once while the cache stays empty.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(delegate->cachedCoverCount(), 0);
        tile.paint(index);
        // Checked straight after the paint, before the event loop can run, so a new request would
        // still be waiting here.
        QVERIFY(delegate->pendingCovers().isEmpty());

        tile.tiles->setProperty("Vesk_HighlightDelegate_ZoomFactor", 2.0);
        tile.paint(index);
        // The zoom change forgets the failure: the id is waited for again, and a second failed
        // load brings the count to 2.
        QCOMPARE(delegate->pendingCovers(), QStringList{"00002"});
        QTRY_COMPARE(loaded.count(), 2);
        tile.painter.end();
    }

    // A card drawn again comes from what was laid out before, and looks
    // the same; marked filter hits draw it anew.
    void tileCardsRedrawn()
    {
        LibraryWidget page;
        QAbstractItemView* tiles = listOf(page)->getView(ListWidget::LargeIconView);
        auto* delegate = qobject_cast<IconModeDelegate*>(tiles->itemDelegate());
        const QModelIndex index = rowOf(tiles->model(), "00004");
        const QString title = index.data(Vesk::SeriesItemRole)
                                  .value<std::shared_ptr<Vesk::IAbstractItem>>()
                                  ->getFieldValues(QStringLiteral("Title"))
                                  .value(0);
        // Each card is drawn on a fresh white canvas, so areas the delegate leaves unpainted are
        // equal and two images can be compared whole. The view goes in as the option's widget; the
        // filter text is set as a property on it.
        const auto card = [&](int width) {
            QImage canvas(width, 210, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            QStyleOptionViewItem option;
            option.widget = tiles;
            option.rect = QRect(0, 0, width, 210);
            option.font = tiles->font();
            delegate->paint(&painter, option, index);
            return canvas;
        };
        const QImage plain = card(130);
        // The first call lays the card out and the second draws from what was kept; the two must
        // match in every pixel.
        QCOMPARE(card(130), plain);
        // The first two characters of this card's own title, so the filter is sure to have a hit
        // on it.
        tiles->setProperty("Vesk_HighlightDelegate_FilterText", title.left(2));
        const QImage marked = card(130);
        QVERIFY(marked != plain);
        QCOMPARE(card(130), marked);
        tiles->setProperty("Vesk_HighlightDelegate_FilterText", QString());
        // With the filter cleared, the marked card kept from the last paint must not be used
        // again.
        QCOMPARE(card(130), plain);
    }

    // Cards laid out ahead of the first paint look as those laid out by it;
    // when the application's sheet changes in between, the first paint
    // draws them under the new one.
    void tileCardsPreparedAhead()
    {
        // Takes a page of its own for each case, since a delegate that has already painted the
        // card no longer shows what a first paint does.
        const auto card = [](LibraryWidget& page, bool prepared) {
            QAbstractItemView* tiles = listOf(page)->getView(ListWidget::LargeIconView);
            auto* delegate = qobject_cast<IconModeDelegate*>(tiles->itemDelegate());
            if (prepared)
                delegate->prepare(tiles);
            QImage canvas(130, 210, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            QStyleOptionViewItem option;
            option.widget = tiles;
            option.rect = QRect(0, 0, 130, 210);
            option.font = tiles->font();
            delegate->paint(&painter, option, rowOf(tiles->model(), "00004"));
            return canvas;
        };
        LibraryWidget plainPage, preparedPage;
        const QImage plain = card(plainPage, false);
        QCOMPARE(card(preparedPage, true), plain);

        const QString sheet = qApp->styleSheet();
        LibraryWidget before;
        QAbstractItemView* tiles = listOf(before)->getView(ListWidget::LargeIconView);
        // Prepared under the old sheet and not painted until the new one is set, so what was laid
        // out here is out of date by then.
        qobject_cast<IconModeDelegate*>(tiles->itemDelegate())->prepare(tiles);
        qApp->setStyleSheet(sheet + QStringLiteral("\ntable{margin-top:40px;}"));
        LibraryWidget after;
        const QImage restyled = card(after, false);
        // Proves that the added rule alters this card; otherwise the next comparison could not
        // tell an old layout from a new one.
        QVERIFY(restyled != plain);
        QCOMPARE(card(before, false), restyled);
        // The sheet belongs to the whole application, so it would carry over into the next test.
        qApp->setStyleSheet(sheet);
    }

    // The star of a tile: a left click released on it toggles the mark.
    void tileStar()
    {
        LibraryWidget page;
        QAbstractItemView* tiles = listOf(page)->getView(ListWidget::LargeIconView);
        auto* delegate = qobject_cast<IconModeDelegate*>(tiles->itemDelegate());
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 130, 210);
        QAbstractItemModel* model = tiles->model();
        const QModelIndex index = rowOf(model, "00004");
        // For this tile the star's point is 19, 146: 0 + 12 + 7 across, and 209 - 70 + 7 down, as
        // QRect::bottom() is one less than top plus height.
        const QPoint star(option.rect.left() + 12 + 7, option.rect.bottom() - 70 + 7);
        const auto click = [&](QPoint at, Qt::MouseButton button) {
            QMouseEvent e(QEvent::MouseButtonRelease, at, button, button, Qt::NoModifier);
            QVERIFY(!delegate->editorEvent(&e, model, option, index));
        };
        // The starting mark is read rather than assumed, and the last click brings it back.
        const bool before = model->data(index, Vesk::FavoriteRole).toBool();
        click(star, Qt::LeftButton);
        QCOMPARE(model->data(index, Vesk::FavoriteRole).toBool(), !before);
        // Neither the right button on the star nor a left click elsewhere on the tile may undo the
        // toggle.
        click(star, Qt::RightButton);
        click(QPoint(60, 20), Qt::LeftButton);
        QCOMPARE(model->data(index, Vesk::FavoriteRole).toBool(), !before);
        click(star, Qt::LeftButton);
        QCOMPARE(model->data(index, Vesk::FavoriteRole).toBool(), before);
    }
};

VESK_TEST_MAIN(LibraryDelegatesTest)
#include "tst_librarydelegates.moc"
