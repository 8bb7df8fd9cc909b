/*
 * Fills the panel that describes what is selected in the library list. The constructor fixes the
 * layout, fonts and colours once; update() then reads the selection on each call and hides the
 * panel, shows a count, or hands a single item with its creators to overviewHtml(). That method
 * builds one HTML table, passing key and value pairs through an OverviewRows object that holds
 * them back until a row is full. The links written into the table come back through the label's
 * linkActivated signal to openLink(), so the link format is shared by both methods.
 */
#include "Vesk/UI/Library/Library/BookOverview.h"

#include "Vesk/UI/Library/Library/LibraryItems.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/settings/ThemeValues.h"
#include "core/text/TextDirection.h"
#include "core/text/TextPreProcess.h"
#include "ui_LibraryWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include <QSet>
#include <QUrl>

namespace Vesk::UI::Library {

using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;
using Vesk::Library::toString;

// The page's form must be set up before this runs, since its widgets are used at once. The page is
// the parent and so deletes this object.
BookOverview::BookOverview(LibraryWidget& page) : QObject(&page), m_page(page)
{
    Ui::Library* form = page.m_form;
    if (AppConfig::instance()->hasConfig(Feature::SideBySideOverview)) {
        form->splitter_2->setOrientation(Qt::Horizontal);
        // Right to left puts the splitter's first widget at the right edge; the stretch factors
        // below give the second widget four times the first one's share of extra width.
        form->splitter_2->setLayoutDirection(Qt::RightToLeft);
        form->splitter_2->setStretchFactor(0, 1);
        form->splitter_2->setStretchFactor(1, 4);
        form->bookInfoBgWidget->setProperty("veskStyleSheetType", QString());
        form->bookInfoBgWidget->setProperty("veskBackground", QStringLiteral("0"));
        form->lblOverViewInfo->setProperty("veskBackground", QStringLiteral("0"));
    }
    // The splitter itself is asked, not the feature, so a form that is already horizontal gets one
    // pair per row too.
    if (form->splitter_2->orientation() == Qt::Horizontal)
        m_pairsPerRow = 1;
    m_keyFont = getFont(QStringLiteral("FontLibraryStatusKeys"));
    m_valueFont = getFont(QStringLiteral("FontLibraryStatusValues"));
    m_keyColor = getColor(QStringLiteral("FontLibraryStatusKeys"));
    m_valueColor = getColor(QStringLiteral("FontLibraryStatusValues"));
    connect(form->lblOverViewInfo, &QLabel::linkActivated, this,
            [this](const QString& link) { openLink(link); });
}

namespace {

// Gathers key and value pairs into table rows of `perRow` pairs.
class OverviewRows
{
public:
    // At least one pair per row: with zero, a row would count as full before it held a pair.
    OverviewRows(int perRow, bool rightToLeft) : m_perRow(qMax(1, perRow)), m_rightToLeft(rightToLeft) {}

    // Returns an empty string until a row is full, then the whole row. With four pairs per row and
    // six pairs, the fourth call returns the first row, the fifth and sixth return nothing, and
    // the closing call with `last` returns the remaining two.
    QString add(const QString& pair, bool last = false)
    {
        if (!pair.isEmpty())
            m_pending << pair;
        if (m_pending.size() < m_perRow && !(last && !m_pending.isEmpty()))
            return QString();
        // The closing row is filled up with empty pairs so that it has as many cells as the
        // others: two pairs waiting out of four get two blanks.
        while (last && m_pending.size() < m_perRow)
            m_pending << QStringLiteral("<td></td><td></td>");
        QString row;
        // Right to left, the first pair stands at the right edge.
        if (m_rightToLeft)
            for (int i = m_pending.size() - 1; i >= 0; --i)
                row += m_pending.at(i);
        else
            row = m_pending.join(QString());
        // Each row but the closing one also opens the next, which is why the caller starts its
        // text with a single opening row tag.
        row += last ? QStringLiteral("</tr>") : QStringLiteral("</tr><tr>");
        m_pending.clear();
        return row;
    }

private:
    int m_perRow;
    bool m_rightToLeft;
    QStringList m_pending;
};

QString fieldTitle(FieldName field)
{
    return vesk::tr(Vesk::Library::toStdString(field).c_str());
}

} // namespace

void BookOverview::update()
{
    QItemSelectionModel* selection = m_page.m_form->LibraryView->activeSelectionModel();
    const QModelIndexList selected = selection ? selection->selectedIndexes() : QModelIndexList();
    // The selection lists an index for each selected cell, so a row selected over five columns
    // would count as five; the set reduces them to one.
    QSet<int> rows;
    for (const QModelIndex& index : selected)
        rows.insert(index.row());
    QWidget* panel = m_page.m_form->bookInfoBgWidget;
    QLabel* label = m_page.m_form->lblOverViewInfo;
    if (rows.isEmpty()) {
        panel->hide();
        return;
    }
    if (rows.size() > 1) {
        panel->show();
        label->setText(vesk::tr("%L1 Book Selected").arg(rows.size()));
        return;
    }
    // At least one row is selected here, so first() has an index to return.
    const auto item = Items::itemOf(selected.first());
    auto* library = LibraryService::getInstance();
    const auto series = item ? library->getSeries(item->getId()) : nullptr;
    const QVector<Vesk::Library::SeriesCreator> creators =
        series ? library->getSeriesCreators(series->getId()) : QVector<Vesk::Library::SeriesCreator>();
    // A series implies an item, so the item can be dereferenced below, and overviewHtml() gets at
    // least one creator.
    if (!series || creators.isEmpty()) {
        panel->hide();
        return;
    }
    label->setWordWrap(true);
    label->setText(overviewHtml(*item, creators));
    panel->show();
}

QString BookOverview::overviewHtml(const IAbstractItem& item,
                                   const QVector<Vesk::Library::SeriesCreator>& creators) const
{
    const QLocale locale;
    const bool rtl = locale.textDirection() == Qt::RightToLeft;
    const QString seriesId = item.getId().toHtmlEscaped();
    // Values come from the books' metadata: they are shown as text, never as markup.
    const auto values = [&item](FieldName field) {
        QStringList list = item.getFieldValues(toString(field));
        for (QString& v : list)
            v = v.toHtmlEscaped();
        return list;
    };
    // Inserts key and value as they are, because values may hold links; callers escape metadata
    // first. Right to left, the value cell comes before its key, matching the reversed order of
    // pairs in OverviewRows.
    const auto pair = [rtl](const QString& key, const QString& value) {
        return rtl ? QStringLiteral("<td class='values' align='right'>%1&nbsp;</td>"
                                    "<td class='keys' align='right'>%2:&nbsp;</td>")
                         .arg(value, key)
                   : QStringLiteral("<td class='keys' align='left'>%1:&nbsp;</td>"
                                    "<td class='values' align='left'>%2&nbsp;</td>")
                         .arg(key, value);
    };
    const auto creatorLink = [&seriesId](const QString& creatorId, const QString& text) {
        // Percent encoding turns a comma in the creator's id into %2C, so it cannot split the link
        // in openLink(). All values go in with one arg() call, as a chained call would take that
        // %2 for a place marker.
        return QStringLiteral("<a class='values' style='text-decoration:none;' "
                              "href='sery,%1,author,%2,author'>%3</a>")
            .arg(seriesId, QString::fromLatin1(QUrl::toPercentEncoding(creatorId)), text);
    };
    OverviewRows rows(m_pairsPerRow, rtl);
    QString html = QStringLiteral("<tr>");

    // The title links to the main creator; where none is marked or its id is empty, the first
    // creator who counts as an author is taken.
    QString authorId;
    for (const auto& c : creators)
        if (c.main) {
            authorId = c.id;
            break;
        }
    if (authorId.isEmpty())
        for (const auto& c : creators)
            if (c.isAuthor()) {
                authorId = c.id;
                break;
            }
    const QString titleLink =
        QStringLiteral(
            "<a class='values' style='text-decoration:none;' href='sery,%1,author,%2,book'><p>%3</p></a>")
            .arg(seriesId, QString::fromLatin1(QUrl::toPercentEncoding(authorId)),
                 values(FieldName::Title).value(0));
    html += rows.add(pair(vesk::tr(Vesk::Library::toStdString(FieldName::Title).c_str()), titleLink));
    const QString subject = values(FieldName::Subject).value(0);
    // Subject keeps its place with dots when it is empty, while the optional fields below are left
    // out.
    html +=
        rows.add(pair(fieldTitle(FieldName::Subject), subject.isEmpty() ? QStringLiteral("...") : subject));
    QStringList languages;
    for (const QString& language : values(FieldName::Language))
        languages << vesk::tr(language.toUtf8().constData());
    if (!languages.join(QString()).isEmpty())
        html += rows.add(pair(fieldTitle(FieldName::Language), languages.join(QLatin1Char('-'))));
    // Read without escaping, since only the parsed number reaches the table, written in the
    // locale's digits.
    const QString volumes = item.getFieldValues(toString(FieldName::VolumeCount)).value(0);
    if (!volumes.isEmpty())
        html +=
            rows.add(pair(fieldTitle(FieldName::VolumeCount), locale.toString(volumes.toInt(nullptr, 10))));
    html += QLatin1Char(' ');

    // Each group shows its first creator by name and its second as a link of dots; later ones add
    // nothing. Authors A, B and C give A's name, then dots that open B.
    QString authors, others;
    int authorCount = 0, otherCount = 0;
    for (const auto& c : creators) {
        QString role = Utility::localizeComma(c.roleIn(locale));
        if (!role.isEmpty()) {
            // The role says nothing new beside a plain author, so it is dropped; other roles
            // follow the name in brackets.
            if (c.isAuthor() && c.englishRole.contains(QLatin1String("Author")))
                role.clear();
            else
                role = QStringLiteral("(") + role + QStringLiteral(")");
        }
        const QString text = (c.name + role).toHtmlEscaped();
        int& count = c.isAuthor() ? authorCount : otherCount;
        QString& target = c.isAuthor() ? authors : others;
        if (count == 0)
            target += creatorLink(c.id, text);
        else if (count == 1)
            target += creatorLink(c.id, QStringLiteral("..."));
        ++count;
    }
    // `rows` carries unfinished rows from one call to the next, so each returned piece must join
    // the HTML in the order of the calls. The strings gathered here and in `rest` keep that order.
    QString creatorRows;
    if (!authors.isEmpty())
        creatorRows += rows.add(pair(vesk::tr("Author"), authors));
    if (!others.isEmpty())
        creatorRows += rows.add(pair(vesk::tr("Other creators"), others));
    html += creatorRows;

    QString rest;
    const auto joined = [&](FieldName field) { return values(field).join(QLatin1Char(' ')); };
    if (const QString publishers = joined(FieldName::Publisher); !publishers.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::Publisher), publishers));
    if (const QString place = joined(FieldName::PublishPlace); !place.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::PublishPlace), place));
    if (const QString year = joined(FieldName::PublishYear); !year.isEmpty())
        rest += rows.add(
            pair(fieldTitle(FieldName::PublishYear), Utility::TextPreProcess::localizeDigit(year, locale)));
    const Vesk::Library::SeriesCreator* main = nullptr;
    for (const auto& c : creators)
        if (c.main) {
            main = &c;
            break;
        }
    // A century that is a plain number is rewritten in the locale's digits; other text is shown as
    // it stands.
    QString century = main ? main->century.toHtmlEscaped() : QString();
    bool isNumber = false;
    const int centuryNumber = century.toInt(&isNumber, 10);
    if (isNumber)
        century = locale.toString(centuryNumber);
    if (!century.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::Century), century));
    if (AppConfig::instance()->hasConfig(Feature::AuthorReligionInfo) && main && !main->religion.isEmpty())
        rest += rows.add(pair(fieldTitle(FieldName::AuthorReligion), main->religion.toHtmlEscaped()));
    html += rest;
    if (AppConfig::instance()->hasConfig(Feature::CatalogueNumber))
        html += rows.add(pair(QString::fromUtf8("اتوماسیون"), seriesId));
    // Flushes the pairs still waiting. Without this call, an unfilled last row would be lost.
    html += rows.add(QString(), true);

    // The nine values are placed by number in one call, so percent signs inside the finished table
    // are not read as markers. The value padding is on the left for right to left text, otherwise
    // on the right.
    return QStringLiteral("<html><head><style type=\"text/css\">%1.keys {font:%2;color:%3;}.values{font:%4;"
                          "color:%5;padding-%9:5px;}a{text-decoration:none;}</style></head><body dir='%6'>"
                          "<table align=\"%8\">%7</table></body></html>")
        .arg(QString(), Core::interfaceFont(m_keyFont), m_keyColor, Core::interfaceFont(m_valueFont),
             m_valueColor, rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"), html,
             rtl ? QStringLiteral("right") : QStringLiteral("left"),
             rtl ? QStringLiteral("left") : QStringLiteral("right"));
}

void BookOverview::openLink(const QString& link)
{
    if (!link.startsWith(QLatin1String("sery")))
        return;
    // The link 'sery,12,author,7,book' splits into five parts and opens creator 7 of series 12 on
    // 'book'. Creator links end in 'author' instead.
    const QStringList parts = link.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ApplicationController::instance()->showBibliographyInfo(
        parts.size() > 3 ? parts.at(3) : QString(), parts.size() > 1 ? parts.at(1) : QString(),
        parts.size() > 4 ? parts.at(4) : QStringLiteral("book"));
}

} // namespace Vesk::UI::Library
