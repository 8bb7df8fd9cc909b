/*
 * Turns the events of a book's text view into tool tips, jumps, menus, copied text and opened
 * addresses. An event enters through dispatch, which splits it into an action name and a list of
 * strings and picks one handler by that name. The handlers here that take the list return without
 * effect when it is too short, and those that need the open document ask m_place for it at that
 * moment. Jumps and note editing go back through m_page. The parser is shared, so the footnote
 * tool tip must leave its settings as it found them.
 */
#include "Vesk/UI/Document/Document/ItemClicks.h"

#include "Vesk/UI/Core/ItemClickEvent/ItemClickEvent.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"
#include "Vesk/UI/Document/Document/PageMarks.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IParser.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/research/Note.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ServiceConfig.h"
#include "core/text/Quran.h"
#include "core/xml/XmlHelper.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Report = PageGuard::Report;
using Vesk::Library::LibraryService;

namespace {

// The menu deletes itself when it hides, so callers keep no pointer to it. deleteLater is needed
// because a menu hides before the chosen action's triggered signal is sent: the menu and its
// actions must live until control returns to the event loop. Being a child of the page, a menu
// still open goes when the page does.
QMenu* popupMenu(DocumentWidget& page)
{
    auto* menu = new QMenu(&page);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    Core::MenuSettings::setMenuDirectionStylesheet(menu, QLocale().textDirection(), Core::CheckMenu, true);
    return menu;
}

} // namespace

ItemClicks::ItemClicks(DocumentWidget& page, DocumentPlace& place, std::shared_ptr<IParser> parser)
    : QObject(&page), m_page(page), m_place(place), m_parser(std::move(parser))
{}

// An unknown action matches no branch and has no effect. Report::Log makes a failure end in the
// log without a message box, since events such as hovering come too often to interrupt the reader.
// Handlers may therefore throw, provided they first undo what they changed.
void ItemClicks::dispatch(const QVariant& data)
{
    const Core::ItemClickEvent event(data);
    if (event.isEmpty())
        return;
    const QString action = event.action();
    const QStringList arguments = event.arguments();
    // A book whose marks lead nowhere must not take the page down with it.
    PageGuard().run(Report::Log,
                    QT_TRANSLATE_NOOP("vesk", "An item click of the book cannot be followed."), [&] {
        if (action == QLatin1String("ClickNoteResearch"))
            clickNoteResearch(arguments);
        else if (action == QLatin1String("HoverNote"))
            hoverNote(arguments);
        else if (action == QLatin1String("HoverFootNote"))
            hoverFootNote(arguments);
        else if (action == QLatin1String("GoToFootNote"))
            goToFootNote(arguments);
        else if (action == QLatin1String("GoBackToFootNoteLink"))
            goBackToFootNoteLink(arguments);
        else if (action == QLatin1String("onRelatedBookLinkClicked"))
            relatedBookLinkClicked(arguments);
        else if (action == QLatin1String("HoverAyah"))
            hoverAyah(arguments);
        else if (action == QLatin1String("onAyahClicked"))
            ayahClicked(arguments);
        else if (action == QLatin1String("onPageMarkClicked"))
            m_page.marks->onMarkClicked(arguments);
        else if (action == QLatin1String("CopyToClip"))
            copyToClip();
        else if (action == QLatin1String("openurl"))
            openUrl(arguments.value(0));
    });
}

// Takes a point in the page's own coordinates and gives the screen position that tool tips and
// menus need. Text that is not a number reads as 0.
QPoint ItemClicks::globalPoint(const QString& x, const QString& y) const
{
    return m_page.mapToGlobal(QPoint(x.toInt(), y.toInt()));
}

void ItemClicks::clickNoteResearch(QStringList arguments)
{
    const auto& document = m_place.document();
    if (arguments.size() < 1 || !document)
        return;
    m_page.onEditResearchNote(document->getId(), arguments.takeFirst());
}

void ItemClicks::hoverNote(QStringList arguments)
{
    // The list holds the note's id, then x and y. A note that is unknown or has no annotation
    // shows no tool tip.
    if (arguments.size() < 3)
        return;
    const auto note = Research::Model::Note::getNote(arguments.at(0).toInt());
    if (!note || note->getAnnotate().isEmpty())
        return;
    // The user's own words: shown as text (escaped, lines kept), never as
    // markup.
    QToolTip::showText(globalPoint(arguments.at(1), arguments.at(2)),
                       Qt::convertFromPlainText(note->getAnnotate(), Qt::WhiteSpaceNormal), &m_page);
}

// White space is first reduced to single spaces, so counting spaces counts words. Fields 0 to 100
// are kept, which makes 101 words, and "..." is added only when something was cut. With 16 words
// there are 15 spaces, and the last of them becomes the line break, leaving 15 words on the first
// line and one on the second.
QString ItemClicks::footnoteToolTip(const QString& plainText)
{
    const QString simplified = plainText.simplified();
    QString text = simplified.section(QLatin1Char(' '), 0, 100);
    if (text.size() < simplified.size())
        text += QStringLiteral("...");
    QString out;
    int spaces = 0;
    for (const QChar c : qAsConst(text)) {
        // The counter moves on spaces alone, because the left side of the condition is tested
        // first.
        if (c == QLatin1Char(' ') && ++spaces % 15 == 0)
            out += QStringLiteral("<br/>");
        else
            out += c;
    }
    return out;
}

void ItemClicks::hoverFootNote(QStringList arguments)
{
    const auto& document = m_place.document();
    if (arguments.size() < 3 || !document)
        return;
    const QString id = arguments.at(0);
    const QPoint at = globalPoint(arguments.at(1), arguments.at(2));
    // The parser is used for more than this tool tip, so its settings are saved before the flags
    // change. They are put back on both ways out: after a failure, before the exception travels on
    // to the guard in dispatch, and after success, before the early return for empty text.
    const ParserSettings saved = m_parser->getParserSettings();
    m_parser->resetFlags(ParserSettings::PageLayout);
    // The footnote's text alone: no page marks of the parser's either.
    m_parser->setFlags(ParserSettings::NoOffsets | ParserSettings::NoMarks | ParserSettings::NoPageMarks);
    QString html;
    try {
        const auto item = document->getItemById(id);
        const auto range = item ? item->getRange() : nullptr;
        if (range)
            html = m_parser->parseRanges({range}, nullptr, {});
    } catch (...) {
        m_parser->setParserSettings(saved);
        throw;
    }
    m_parser->setParserSettings(saved);
    if (html.isEmpty())
        return;
    QString text = footnoteToolTip(Xml::XmlHelper::toPlainText(html));
    // QToolTip does not move a tip whose text is the same as the one showing. The wrapper makes
    // the string differ while it looks the same, so the tip follows the mouse. On the next hover
    // the shown text is the wrapped one, the plain text differs from it, and no wrapper is needed.
    if (!text.isEmpty() && text == QToolTip::text())
        text = QStringLiteral("<div>") + text + QStringLiteral("</div>");
    QToolTip::showText(at, text, &m_page);
}

// Works only while the parser lays the book out in pages. In other layouts the click has no
// effect.
void ItemClicks::goToFootNote(QStringList arguments)
{
    const auto& document = m_place.document();
    if (arguments.isEmpty() || !document || !m_parser->getParserSettings().has(ParserSettings::PageLayout))
        return;
    const auto item = document->getItemById(arguments.first());
    const auto range = item ? item->getRange() : nullptr;
    if (!range)
        return;
    const auto startPage = range->getStartPage();
    const auto endPage = range->getEndPage();
    if (startPage && endPage && startPage->getPosition() != endPage->getPosition()) {
        // A footnote running on to a later page is shown up to the end of
        // its part on the page it starts on.
        const auto story = document->getStory(Doc::StoryType::Footnote, QString());
        const auto part = story ? startPage->getRange(story) : nullptr;
        if (part && part->getEndItem()) {
            // The end is moved before the range is scrolled to and selected, so both use the
            // shortened range. If the starting page has no footnote part, the range stays whole.
            range->setEndItem(part->getEndItem(), part->getEndOffset() - 1);
            range->normalizeToWordBoundary();
        }
    }
    m_page.scrollToRange(range, QAbstractItemView::EnsureVisible);
    m_page.setSelectionRange(range);
}

// The argument is a serial number, turned into an index by taking away the serial number of the
// first item in the footnote story. If the story starts at 200, then 203 gives index 3. Text that
// is not a number, or a serial before the start of the story, ends the jump.
void ItemClicks::goBackToFootNoteLink(QStringList arguments)
{
    const auto& document = m_place.document();
    if (arguments.isEmpty() || !document)
        return;
    bool ok = false;
    const int serial = arguments.first().toInt(&ok);
    if (!ok)
        return;
    const auto story = document->getStory(Doc::StoryType::Footnote, QString());
    const auto storyRange = story ? document->getStoryRange(story) : nullptr;
    const auto first = storyRange ? storyRange->getItem(0) : nullptr;
    if (!first)
        return;
    const int index = serial - first->getSerialNo();
    if (index < 0)
        return;
    const auto item = storyRange->getItem(index);
    const auto range = item ? item->getRange() : nullptr;
    const auto pages = range ? range->getPages() : QVector<std::shared_ptr<Doc::IPage>>();
    if (pages.isEmpty() || !pages.first())
        return;
    // The mark is looked for in the main text of the first page the footnote stands on, by
    // comparing the mark's reference with the footnote's item id. If no mark there refers to it,
    // the view stays where it is.
    const auto main = pages.first()->getRange(document->getMainStory());
    if (!main)
        return;
    for (const auto& mark : main->getFootnotes()) {
        if (mark->getRefId() == item->getItemId()) {
            m_page.scrollToRange(mark->getRange(), QAbstractItemView::EnsureVisible);
            m_page.setSelectionRange(mark->getRange());
            return;
        }
    }
}

// The first argument holds the symbols of one link, joined by "|", and the next four hold volumes,
// pages, link ids and sections in the same order. No known relation means no action, one leads
// straight to the book, and several open a menu.
void ItemClicks::relatedBookLinkClicked(QStringList arguments)
{
    const auto& document = m_place.document();
    if (arguments.size() < 7 || !document)
        return;
    const QStringList symbols = arguments.at(0).split(QLatin1Char('|'));
    const QString volumes = arguments.at(1);
    const QString pages = arguments.at(2);
    const QString linkIds = arguments.at(3);
    const QString sections = arguments.at(4);
    const QPoint at = globalPoint(arguments.at(5), arguments.at(6));
    const auto info = document->getSeriesInfo();
    const QString seriesId = info ? info->getId() : QString();
    LibraryService* library = LibraryService::getInstance();
    // One id per symbol, empty where the library knows no relation, so that
    // each keeps its place in the "|"-separated lists.
    QStringList related;
    int found = -1;
    int count = 0;
    for (const QString& symbol : symbols) {
        related << library->getRelationSeriesId(seriesId, symbol);
        // With three symbols of which only the second is known, found is 1 and count is 1. Volumes
        // "2|5|7" then give volume 5.
        if (!related.last().isEmpty()) {
            found = related.size() - 1;
            ++count;
        }
    }
    const auto part = [](const QString& list, int i) { return list.split(QLatin1Char('|')).value(i); };
    if (count == 0)
        return;
    // A single symbol means the other arguments are single values too, so they are used without
    // splitting.
    if (symbols.size() == 1) {
        m_page.navigateRelatedDocument(related.first(), volumes.toInt(), sections.toInt(), pages.toInt(),
                                       linkIds);
        return;
    }
    if (count == 1) {
        m_page.navigateRelatedDocument(related.at(found), part(volumes, found).toInt(),
                                       part(sections, found).toInt(), part(pages, found).toInt(),
                                       part(linkIds, found));
        return;
    }
    QMenu* menu = popupMenu(m_page);
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < related.size(); ++i) {
        const auto series = related.at(i).isEmpty() ? nullptr : library->getSeries(related.at(i));
        if (!series)
            continue;
        // The action carries the index in the lists, not its position in the menu. The two differ
        // once a relation without a series has been skipped.
        QAction* action = menu->addAction(series->getTitle());
        action->setData(i);
        group->addAction(action);
        // The entry's part of each "|"-separated list; a missing part reads 0.
        connect(action, &QAction::triggered, &m_page, [=] {
            m_page.navigateRelatedDocument(related.at(i), part(volumes, i).toInt(), part(sections, i).toInt(),
                                           part(pages, i).toInt(), part(linkIds, i));
        });
    }
    menu->popup(at);
}

QString ItemClicks::verseToolTip(const QString& surah, const QString& first, const QString& last)
{
    const QString name = getQuranSurahName(surah.toInt(), true);
    if (last == QLatin1String("0"))
        return QStringLiteral("%1(%L2)-%L3").arg(name, surah, first);
    return QStringLiteral("%1(%L2)-(%L3-%L4)").arg(name, surah, first, last);
}

void ItemClicks::hoverAyah(QStringList arguments)
{
    // The list holds the surah, the first and last verse, then x and y. A click on a verse has no
    // last verse, so there the point is at 2 and 3.
    if (arguments.size() < 5)
        return;
    QToolTip::showText(globalPoint(arguments.at(3), arguments.at(4)),
                       verseToolTip(arguments.at(0), arguments.at(1), arguments.at(2)), &m_page);
}

// Surah 2 and verse 255 give the path /fa/ayah/2/255/ after the host.
QString ItemClicks::verseAddress(const QString& surah, const QString& verse)
{
    return ServiceConfig::host(QStringLiteral("zofra")) +
           QStringLiteral("/fa/ayah/%1/%2/").arg(surah, verse);
}

void ItemClicks::ayahClicked(QStringList arguments)
{
    if (arguments.size() < 4 || arguments.at(0).isEmpty() || arguments.at(1).isEmpty())
        return;
    const QString surah = arguments.at(0);
    const QString verse = arguments.at(1);
    QMenu* menu = popupMenu(m_page);
    auto* group = new QActionGroup(menu);
    // Editions without the Quran program offer only the site, as the main
    // menu offers no Quran entries there.
    if (!AppConfig::instance()->hasConfig(Feature::NoQuran)) {
        QAction* quran = menu->addAction(vesk::tr("Quran"));
        connect(quran, &QAction::triggered, menu,
                [surah, verse] { Utility::SendToQuran(surah.toInt(nullptr, 10), verse.toInt(nullptr, 10)); });
        group->addAction(quran);
    }
    QAction* site = menu->addAction(vesk::tr("Zofra Site"));
    connect(site, &QAction::triggered, menu, [surah, verse] {
        const QString address = verseAddress(surah, verse);
        // The address is copied into the timer's function and the timer has no context object, so
        // it still fires after the menu has been deleted.
        QTimer::singleShot(100, [address] { QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode)); });
    });
    group->addAction(site);
    Core::MenuSettings::setMenuDirectionStylesheet(menu, m_page.layoutDirection(), Core::LargeIconMenu, true);
    menu->popup(globalPoint(arguments.at(2), arguments.at(3)));
}

void ItemClicks::copyToClip()
{
    // The data belongs to this method until the clipboard takes it over through release(). With
    // nothing selected it is deleted here, and the clipboard keeps its old content.
    std::unique_ptr<QMimeData> data(Core::SelectedText::getSelectedText(Core::SelectedTextArgs(
        &m_page, Core::SelectionTypes::Range, Core::SelectionTypes::Copy, QColor())));
    if (data && !data->text().isEmpty())
        QApplication::clipboard()->setMimeData(data.release(), QClipboard::Clipboard);
}

// An event without an argument arrives as an empty string, which makes an invalid URL and opens
// nothing. An address without a scheme is dropped too.
void ItemClicks::openUrl(const QString& address)
{
    // Only web addresses leave the program: the event comes from a page
    // that shows a book's text.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(url);
}

} // namespace Vesk::UI::Document
