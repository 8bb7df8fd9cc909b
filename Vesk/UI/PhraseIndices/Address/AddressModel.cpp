/*
 * Turns a list of phrase index places into table rows whose first column is HTML. Places come in
 * through AddressProxyModel::setData, which passes them to its own AddressModel; that model stores
 * the shared pointers and builds a row's HTML anew whenever column 0 is asked for. The excerpt is
 * cut from a widened copy of the place's range, and the place is then found again inside that
 * copy.
 */
#include "Vesk/UI/PhraseIndices/Address/AddressModel.h"

#include "core/document/Address.h"
#include "core/document/IRange.h"
#include "core/i18n/LocalText.h"
#include "core/document/IPage.h"
#include "core/library/LibraryService.h"

namespace Vesk::UI::PhraseIndices {

namespace PI = Vesk::Document::PhraseIndex;
using Vesk::Document::RangeUnit;

namespace {

// Characters of context around a place, counted in the book's units.
constexpr int kExcerptLength = 200;

// The place with about 200 units around it, at word boundaries; a place of
// 200 units or more is cut to its first 200.
std::shared_ptr<Vesk::Document::IRange> surroundingRange(const std::shared_ptr<const Vesk::Document::IRange>& range)
{
    if (!range)
        return {};
    const int length = range->getLength(RangeUnit::Countable);
    // Works on a clone, as moving the ends would otherwise change the range the address holds.
    auto context = range->clone();
    if (!context)
        return {};
    if (length >= kExcerptLength) {
        context->resize(kExcerptLength, RangeUnit::Countable);
    } else {
        // A place of 40 units gets 80 on either side, 200 in all; for 41 the halving rounds down
        // to 79, giving 199.
        const int half = (kExcerptLength - length) / 2;
        context->moveStart(-half, RangeUnit::Countable);
        context->moveEnd(half, RangeUnit::Countable);
    }
    context->normalizeToWordBoundary();
    return context;
}

QString displayAddress(const PI::IAddress& address)
{
    QStringList parts;
    if (auto book = address.getBook())
        parts << book->getTitle();
    const auto series = Library::LibraryService::getInstance()->getSeries(address.getBookId());
    // The volume number appears for a series of more than one volume: page 45 of volume 3 gives
    // title, 3, 45, while a single-volume book gives title, 45.
    if (series && series->serialCount > 1)
        parts << QString::number(address.getVolume());
    parts << QString::number(address.getStartPageNumber());
    parts.removeAll(QString());
    // Numbers and comma as the interface's language writes them.
    return Vesk::joinedList(parts);
}

} // namespace

// The $ names are the placeholders rowHtml fills in; a name changed here must change there too. A
// click sends openBook with six comma-separated values, in this order.
AddressModel::AddressModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_template(QStringLiteral(
          "\n"
          "<div class=\"SubjectBox\">\n"
          "    <div class=\"Subject-Title\" "
          "onclick='myqt.onClickItem(\"openBook,$SeriesId,$VolNo,$SectionNo,$PageNo,$Offset,$Len\")'>\n"
          "        $Title\n"
          "    </div>\n"
          "    <div class=\"Subject-Text\">\n"
          "        $Text\n"
          "    </div>\n"
          "    <div class='Subject-Address'>\n"
          "        $Address\n"
          "    </div>\n"
          "</div>\n"))
{
}

// Replaces the whole list inside a model reset, so indexes taken before it are no longer valid. No
// entry may be null, as data uses it without a check.
void AddressModel::setData(const QVector<std::shared_ptr<PI::IAddress>>& addresses)
{
    beginResetModel();
    m_rows = addresses;
    endResetModel();
}

std::shared_ptr<PI::IAddress> AddressModel::addressAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int AddressModel::rowCount(const QModelIndex&) const
{
    return m_rows.size();
}

int AddressModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant AddressModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString AddressModel::rowHtml(const PI::IAddress& address) const
{
    const auto range = address.getRange();
    const auto context = surroundingRange(range);
    if (!range || !context)
        return QString(QLatin1String(""));
    QString text = context->getPlainText();
    // The excerpt may start before the place, so the place's offset is counted again in the
    // excerpt's characters.
    const int position = context->findBoundary(range->getStartBoundary(), RangeUnit::PlainText);
    const int size = range->getLength(RangeUnit::PlainText);
    // The text goes in as plain text, escaped, with the place marked.
    if (position >= 0 && position <= text.size()) {
        // Cuts before escaping, because position and end count raw characters and an escaped
        // ampersand takes five. The end is held to the text: in 210 characters, a place of 30 at
        // 190 ends at 210, not 220.
        const int end = qMin(text.size(), position + size);
        text = text.left(position).toHtmlEscaped() + QStringLiteral("<span class='vesk-searchresult'>") +
               text.mid(position, end - position).toHtmlEscaped() + QStringLiteral("</span>") +
               text.mid(end).toHtmlEscaped();
    } else {
        text = text.toHtmlEscaped();
    }
    QString row = m_template;
    row.replace(QStringLiteral("$Title"), range->getTocTitle(nullptr).toHtmlEscaped());
    row.replace(QStringLiteral("$SeriesId"), address.getBookId().toHtmlEscaped());
    row.replace(QStringLiteral("$VolNo"), QString::number(address.getVolume()));
    row.replace(QStringLiteral("$SectionNo"), QString::number(address.getSectionNo()));
    row.replace(QStringLiteral("$PageNo"), QString::number(address.getStartPageNumber()));
    row.replace(QStringLiteral("$Offset"), QString::number(address.getStartOffset()));
    row.replace(QStringLiteral("$Len"), QString::number(address.getTextLength()));
    // Escaped, its Arabic-Indic digits in the face that draws their shapes.
    row.replace(QStringLiteral("$Address"), Vesk::localNumbersHtml(displayAddress(address)));
    // Filled in last, so a placeholder name that occurs in the book's text is not itself replaced.
    row.replace(QStringLiteral("$Text"), text);
    return row;
}

QVariant AddressModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= m_rows.size())
        return {};
    const auto& address = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == 0)
            return rowHtml(*address);
        // Plain values from here on, since the proxy by default compares display data when it
        // sorts.
        if (index.column() == 1)
            return address->getBook() ? address->getBook()->getTitle() : QString();
        if (index.column() == 2) {
            // An unknown century gives an empty value, not 0.
            const auto century = address->getBook() ? address->getBook()->getCentury() : std::nullopt;
            return century ? QVariant(*century) : QVariant();
        }
        return {};
    case IdRole:
        return address->getId();
    case IRangeRole: {
        Vesk::Document::RangeList ranges;
        ranges.append(address->getRange());
        return QVariant::fromValue(ranges);
    }
    case DisplayAddressRole:
        return displayAddress(*address);
    default:
        return {};
    }
}

AddressProxyModel::AddressProxyModel(QObject* parent) : QSortFilterProxyModel(parent), m_model(new AddressModel(this))
{
    setSourceModel(m_model);
}

void AddressProxyModel::setData(const QVector<std::shared_ptr<PI::IAddress>>& addresses)
{
    // The proxy follows the source model's reset signals, so it needs no reset of its own.
    m_model->setData(addresses);
}

} // namespace Vesk::UI::PhraseIndices
