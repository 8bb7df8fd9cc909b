// The book page's clicks on the text: footnote marks and footnotes, verses
// with their tool tips and menu, and links of a commentary to their place.
#include "DocumentPage.h"

// Drives a book page by sending it the text events that a click or hover on the book's text
// produces, and checks what comes out: the selection and scrolls recorded by the text view, the
// tool tip shown, the menu built and the addresses opened. An event is one comma-separated string,
// its name first and its arguments after. The library and its books are set up once and shared by
// the tests, while each test makes its own page. The text view keeps its last selection, so a test
// clears it before checking that an event selects nothing.
class DocumentItemClicksTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        // Must be set before a page is made: the tests read the selection and scrolls through a
        // RecordingTextView, which this factory supplies.
        Core::ILazyTextViewFactory::setInstance(std::make_shared<RecordingFactory>());
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        importPageBooks(*m_library);
    }

    // Footnote marks and footnotes lead to each other; events that name
    // nothing, or do not fit, change nothing.
    void footnoteClicks()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00810")));
        RecordingTextView* view = host.view();
        host.page->onUserEvent(QStringLiteral("GoToFootNote,n1,5,5"));
        QVERIFY(view->selected);
        QCOMPARE(view->selected->getStartItem()->getSerialNo(), 2);
        QCOMPARE(view->selected->getPlainText(), QStringLiteral("پانوشت شرح که کوتاه است."));
        QCOMPARE(view->scrolledRanges.last(), view->selected);

        // The argument 2 is the serial number of the footnote item selected just above. The way
        // back ends on the mark alone, not on the whole paragraph that holds it.
        host.page->onUserEvent(QStringLiteral("GoBackToFootNoteLink,2,5,5"));
        QCOMPARE(view->selected->getStartItem()->getSerialNo(), 1);
        QCOMPARE(view->selected->getPlainText(), QStringLiteral("۱"));

        // Covers an unknown mark, missing arguments, a value that is no number, a negative and a
        // too large serial, names that differ in case or are unknown, an empty event and a book
        // link with too few arguments.
        for (const char* event : {"GoToFootNote,missing,1,1", "GoToFootNote", "GoBackToFootNoteLink,x",
                                  "GoBackToFootNoteLink,-5", "GoBackToFootNoteLink,99", "goToFootNote,n1",
                                  "Unknown,1,2", "", "onRelatedBookLinkClicked,L,1,2"}) {
            // Cleared on each pass, so that a selection left from before cannot be taken for one
            // made by this event.
            view->selected.reset();
            const int scrolled = view->scrolledRanges.size();
            host.page->onUserEvent(QString::fromUtf8(event));
            QVERIFY2(!view->selected, event);
            QCOMPARE(view->scrolledRanges.size(), scrolled);
        }
        // Without pages laid out there is no footnote area to go to.
        host.page->setShowPageBreak(false);
        // The same event selected item 2 at the start of the test. The selection is still empty
        // from the last pass of the loop, so it needs no reset here.
        host.page->onUserEvent(QStringLiteral("GoToFootNote,n1,5,5"));
        QVERIFY(!view->selected);
    }

    void footnoteAndVerseToolTips()
    {
        Host host;
        host.window.show();
        // QToolTip::text() gives a text only while a tip is visible, so the window has to be on
        // screen before the first hover.
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QVERIFY(host.page->initTab(QStringLiteral("00810")));
        host.page->onUserEvent(QStringLiteral("HoverFootNote,n1,10,10"));
        QCOMPARE(QToolTip::text(), QStringLiteral("پانوشت شرح که کوتاه است."));
        // The same hover again must give the same words inside a div: the two tips read alike but
        // differ as strings.
        host.page->onUserEvent(QStringLiteral("HoverFootNote,n1,10,10"));
        QCOMPARE(QToolTip::text(), QStringLiteral("<div>پانوشت شرح که کوتاه است.</div>"));
        // The parser is as it was.
        QVERIFY(host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::PageLayout));
        QVERIFY(!host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::NoOffsets));

        // The third value is the last verse of a range. With 0 the tip names verse 255 alone, with
        // 257 it names 255-257.
        host.page->onUserEvent(QStringLiteral("HoverAyah,2,255,0,10,20"));
        QCOMPARE(QToolTip::text(), QStringLiteral("البقرة(2)-255"));
        host.page->onUserEvent(QStringLiteral("HoverAyah,2,255,257,10,20"));
        QCOMPARE(QToolTip::text(), QStringLiteral("البقرة(2)-(255-257)"));
        QToolTip::hideText();

        // A long footnote: 101 words and "...", a line break for every 15th space.
        QStringList words;
        for (int i = 0; i < 300; ++i)
            words << QStringLiteral("w%1").arg(i);
        const QString tip = Vesk::UI::Document::ItemClicks::footnoteToolTip(words.join(' '));
        QVERIFY(tip.endsWith(QStringLiteral("w100...")));
        // The 101 words w0 to w100 have 100 spaces between them, and 100 / 15 gives 6 whole steps:
        // breaks at spaces 15, 30, 45, 60, 75 and 90. The first falls between w14 and w15.
        QCOMPARE(tip.count(QStringLiteral("<br/>")), 6);
        QVERIFY(tip.startsWith(QStringLiteral("w0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14<br/>w15 ")));
    }

    void verseMenu()
    {
        Host host;
        host.window.show();
        QVERIFY(host.page->initTab(QStringLiteral("00810")));
        UrlCatcher catcher;
        // Addresses go to the catcher instead of a browser. The file scheme is caught too, so that
        // a local file opened by mistake would show up in the count below. The cleanup guard is
        // declared after the catcher and so runs first, removing the handlers while the catcher
        // still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        auto cleanup = qScopeGuard([] {
            for (const char* scheme : {"http", "https", "file"})
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        });
        QSignalSpy verses(Vesk::ApplicationController::instance(),
                          &Vesk::ApplicationController::showQuranVerse);
        // The shipped edition has no Quran program; this one has.
        const bool noQuran = Vesk::AppConfig::instance()->hasConfig(Vesk::Feature::NoQuran);
        Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoQuran, false);
        // A failed check returns from the test at once, so the guard puts the setting back on that
        // path too. The application's configuration is shared beyond this test.
        auto restoreQuran = qScopeGuard(
            [noQuran] { Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoQuran, noQuran); });

        host.page->onUserEvent(QStringLiteral("onAyahClicked,2,255,10,20"));
        // Menus of earlier clicks may still be children of the page, so the last one found is
        // taken as the newest.
        auto* menu = host.page->findChildren<QMenu*>().last();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(0)->trigger();
        QCOMPARE(verses.size(), 1);
        QCOMPARE(verses.first(), (QList<QVariant>{2, 255}));
        // The site is not opened inside trigger(): the list is still empty right after it, and
        // QTRY_COMPARE runs the event loop until the address arrives.
        menu->actions().at(1)->trigger();
        QVERIFY(catcher.urls.isEmpty()); // a moment later
        QTRY_COMPARE(catcher.urls.size(), 1);
        QVERIFY(catcher.urls.first().toString().endsWith(QStringLiteral("/fa/ayah/2/255/")));
        menu->hide();
        // Persian digits go to the site as written and to the tool as 0.
        host.page->onUserEvent(QStringLiteral("onAyahClicked,2,۲۵۵,10,20"));
        menu = host.page->findChildren<QMenu*>().last();
        menu->actions().at(0)->trigger();
        QCOMPARE(verses.last(), (QList<QVariant>{2, 0}));
        menu->actions().at(1)->trigger();
        QTRY_COMPARE(catcher.urls.size(), 2);
        // Fully decoded, because the Persian digits would otherwise be compared in their
        // percent-encoded form.
        QVERIFY(catcher.urls.last().path(QUrl::FullyDecoded).endsWith(QStringLiteral("/fa/ayah/2/۲۵۵/")));
        menu->hide();
        // A click without a chapter builds no menu. The count is compared because menus of earlier
        // clicks can still be found.
        const int menus = host.page->findChildren<QMenu*>().size();
        host.page->onUserEvent(QStringLiteral("onAyahClicked,,255,10,20"));
        QCOMPARE(host.page->findChildren<QMenu*>().size(), menus);
        // An edition without the Quran program offers the site alone.
        Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoQuran, true);
        host.page->onUserEvent(QStringLiteral("onAyahClicked,2,255,10,20"));
        // Set back before the menu is examined: its actions were chosen when the event built it.
        Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoQuran, false);
        menu = host.page->findChildren<QMenu*>().last();
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), vesk::tr("Zofra Site"));
        menu->hide();

        // Only web addresses are opened.
        host.page->onUserEvent(QStringLiteral("openurl,https://example.org/a"));
        host.page->onUserEvent(QStringLiteral("openurl,file:///etc/passwd"));
        host.page->onUserEvent(QStringLiteral("openurl"));
        host.page->onUserEvent(QStringLiteral("OpenUrl,https://example.org/b"));
        // Two addresses came from the menus above and one from the first openurl. The file
        // address, the event without an address and the differently cased name add none. Nothing
        // is waited for here, so openurl has to open its address at once.
        QCOMPARE(catcher.urls.size(), 3);
        QCOMPARE(catcher.urls.last(), QUrl(QStringLiteral("https://example.org/a")));
    }

    // A link of a commentary opens its book in the related pane at the
    // link's destination; a destination that is not there selects nothing.
    void relatedLinksReachTheirDestination()
    {
        // Declared before the host, so it is destroyed after the page that refers to it.
        Core::TabWidget related;
        related.addTab(new BookTab, QString());
        Host host;
        host.page->addRelatedWidget(&related, Core::WidgetRole::None);
        // The links of a book show for its related books only.
        QVERIFY(host.page->initTab(QStringLiteral("00800")));
        QVERIFY(
            !host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::ShowRelatedLinks));
        QVERIFY(host.page->initTab(QStringLiteral("00810")));
        QVERIFY(host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::ShowRelatedLinks));
        QCOMPARE(host.page->documentParser()->getParserSettings().bookSymbols, QStringList{"L"});
        // Finds the view through the tab of the opened volume, and gives null when the tab, its
        // page or a recording view is not there.
        const auto relatedView = [&]() -> RecordingTextView* {
            QWidget* tab = related.findTabById(QStringLiteral("00800_001"));
            auto* page = tab ? tab->findChild<DocumentWidget*>() : nullptr;
            return page ? qobject_cast<RecordingTextView*>(page->lazyTextView()) : nullptr;
        };

        host.page->onUserEvent(QStringLiteral("onRelatedBookLinkClicked,L,1,2,4,1,10,10"));
        RecordingTextView* view = relatedView();
        QVERIFY(view);
        QVERIFY(view->selected);
        QCOMPARE(view->selected->getStartItem()->getSerialNo(), 2);
        // The end offset equals the item's length, so the selection reaches to the end of the
        // destination paragraph.
        QCOMPARE(view->selected->getEndOffset(), view->selected->getStartItem()->getLength());
        QCOMPARE(view->selected->getPlainText().trimmed(),
                 QStringLiteral("این بند شرح می‌شود."));

        // The first value is the relation's symbol, the third the page and the fourth the
        // destination. Values split by a bar are parallel lists: in the last case the first parts
        // make X,1,9,1,1, which is not found, and the second parts make L,1,2,4,1, the link that
        // worked above.
        const struct
        {
            const char* event;
            bool selects;
        } cases[] = {
            {"onRelatedBookLinkClicked,L,1,2,99,1,10,10", false},         // no such destination
            {"onRelatedBookLinkClicked,L,1,9,4,1,10,10", false},          // no such page
            {"onRelatedBookLinkClicked,X,1,2,4,1,10,10", false},          // no such relation
            {"onRelatedBookLinkClicked,X|L,1|1,9|2,1|4,1|1,10,10", true}, // the part of the one found
        };
        // The view fetched after the first link is used throughout, so later links have to open in
        // that same tab.
        for (const auto& c : cases) {
            view->selected.reset();
            host.page->onUserEvent(QString::fromUtf8(c.event));
            QCOMPARE(bool(view->selected), c.selects);
        }

        // Several related books: a menu of those the library has.
        host.page->onUserEvent(
            QStringLiteral("onRelatedBookLinkClicked,L|X|L,1|1|1,2|2|2,4|4|99,1|1|1,10,10"));
        auto* menu = host.page->findChildren<QMenu*>().last();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        // An action's data is the entry's place in the event's lists, not its row in the menu. Of
        // L, X and L the middle one is dropped, so row 1 carries 2.
        QCOMPARE(menu->actions().at(0)->data().toInt(), 0);
        QCOMPARE(menu->actions().at(1)->data().toInt(), 2);
        // The last case of the loop left a selection. The entry that finds nothing is also
        // triggered first, so that the other one's selection cannot hide its result.
        view->selected.reset();
        menu->actions().at(1)->trigger();
        QVERIFY(!view->selected); // the third entry's destination, 99, is not there
        menu->actions().at(0)->trigger();
        QVERIFY(view->selected);
        menu->hide();
    }
};

VESK_TEST_MAIN(DocumentItemClicksTest)
#include "tst_documentitemclicks.moc"
