/*
 * Presents the library to Qt views as a table. reload turns the service's records into one item
 * per series and an id-to-row map, and data then answers from these items without going back to
 * the service. Sort keys are worked out per column at first use; reload drops them all, setData
 * those of the favourite column. setData stores a change through the service first and puts a new
 * item into the row once that succeeded.
 */
#include "core/library/LibraryModel.h"

#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"

#include <QLocale>

#include <algorithm>
#include <functional>
#include <vector>

namespace Vesk::Library {

namespace {

// Field names as items are asked for them; exact names first, so that the
// case-blind lookup of the name table is needed only rarely.
int fieldOfName(const QString& name)
{
    // Names are nearly always copies of the field names' own texts
    // (toString), which never change or go: such a name is known by where
    // its text lies, without hashing it, as every row is asked by name.
    struct Text
    {
        const QChar* data;
        int size;
        int field;
    };
    // std::less orders pointers into unrelated buffers, which a plain < does not promise.
    const auto before = [](const Text& a, const Text& b) { return std::less<const QChar*>()(a.data, b.data); };
    static const std::vector<Text> own = [&before] {
        std::vector<Text> texts;
        for (int i = 0; i < FieldCount; ++i) {
            const QString text = toString(static_cast<FieldName>(i));
            if (!text.isEmpty())
                texts.push_back({text.constData(), int(text.size()), i});
        }
        std::sort(texts.begin(), texts.end(), before);
        return texts;
    }();
    // The search goes by address alone, so the probe's size and field do not matter. The size is
    // checked afterwards, as a string can start at the same place and be shorter.
    const auto at = std::lower_bound(own.begin(), own.end(), Text{name.constData(), 0, -1}, before);
    if (at != own.end() && at->data == name.constData() && at->size == name.size())
        return at->field;
    static const QHash<QString, int> exact = [] {
        QHash<QString, int> h;
        for (int i = 0; i < FieldCount; ++i)
            h.insert(toString(static_cast<FieldName>(i)), i);
        return h;
    }();
    // Equal text held in another buffer is found here by its contents; fieldFromName decides about
    // the rest, with -1 for no field.
    const auto it = exact.constFind(name);
    return it != exact.constEnd() ? it.value() : fieldFromName(name, -1);
}

// Fields whose sort key is a whole number: as text "10" would come before "9".
bool isNumeric(FieldName field)
{
    switch (field) {
    case FieldName::Favorite:
    case FieldName::SeriesOrder:
    case FieldName::VolumeCount:
    case FieldName::Century:
    case FieldName::PublishYear:
    case FieldName::NumberOfDownloadedVolumes:
    case FieldName::NumberOfIndexedVolumes:
    case FieldName::IsBooklet:
    case FieldName::IsPdf:
        return true;
    default:
        return false;
    }
}

QString languageName(const QString& code)
{
    const QLocale::Language language = QLocale(code).language();
    // QLocale falls back to the C locale for a code it does not know; the code itself is then
    // shown.
    if (language == QLocale::C || code.isEmpty())
        return code;
    return vesk::tr(QLocale::languageToString(language).toUtf8().constData());
}

} // namespace

SeriesItem::SeriesItem(QString id, Values values) : m_id(std::move(id)), m_values(std::move(values)) {}

QStringList SeriesItem::getFieldValues(const QString& fieldName) const
{
    const int field = fieldOfName(fieldName);
    // The range test covers the -1 of an unknown name, which would otherwise index outside the
    // array.
    return field >= 0 && field < FieldCount ? m_values[size_t(field)] : QStringList();
}

// The service is kept as a plain pointer and not owned, so it has to outlive the model's use of
// it.
LibraryModel::LibraryModel(LibraryService* service, QObject* parent)
    : QAbstractTableModel(parent), m_service(service)
{
    reload();
}

void LibraryModel::reload()
{
    // Read before the reset begins: if this throws, the rows and the views stay as they were.
    const auto records = m_service->readLibrary();
    beginResetModel();
    m_rows.clear();
    m_rowById.clear();
    m_sortKeys.clear();
    m_rows.reserve(records.size());
    for (const auto& r : records) {
        SeriesItem::Values v;
        const auto set = [&v](FieldName f, QStringList values) { v[size_t(f)] = std::move(values); };
        // Stored values go in first, so the record's own fields set below win over them. Keys
        // outside 0 to FieldCount - 1 are skipped, as they have no place in the array.
        for (auto it = r.values.constBegin(); it != r.values.constEnd(); ++it)
            if (it.key() >= 0 && it.key() < FieldCount)
                v[size_t(it.key())] = it.value();
        set(FieldName::Favorite, {r.series->favorite ? QStringLiteral("1") : QStringLiteral("0")});
        set(FieldName::SeriesOrder, {QString::number(r.order)});
        set(FieldName::Title, {r.series->title});
        if (v[size_t(FieldName::Language)].isEmpty() && !r.series->language.isEmpty())
            set(FieldName::Language, {r.series->language});
        set(FieldName::VolumeCount, {QString::number(r.series->serialCount)});
        set(FieldName::AutomationNumber, {r.series->id});
        set(FieldName::NumberOfDownloadedVolumes, {QString::number(r.downloadedVolumes)});
        set(FieldName::NumberOfIndexedVolumes, {QStringLiteral("0")});
        if (!r.series->coverPath.isEmpty())
            set(FieldName::CoverImage, {r.series->coverPath});
        set(FieldName::IsBooklet, {QStringLiteral("0")});
        set(FieldName::IsPdf, {r.pdf ? QStringLiteral("1") : QStringLiteral("0")});
        // Taken before the item is appended, the size is the new row's number: 0 for the first
        // series.
        m_rowById.insert(r.series->id, m_rows.size());
        m_rows << std::make_shared<SeriesItem>(r.series->id, std::move(v));
    }
    endResetModel();
}

int LibraryModel::rowOfSeries(const QString& seriesId) const
{
    return m_rowById.value(seriesId, -1);
}

int LibraryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int LibraryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FieldCount;
}

// Favorite and CoverImage hold a flag and a path, so they give no text. For Language each code is
// turned into its name before the names are joined.
QString LibraryModel::displayText(const SeriesItem& item, FieldName field)
{
    const QStringList& values = item.values(field);
    switch (field) {
    case FieldName::Favorite:
    case FieldName::CoverImage:
        return QString();
    case FieldName::AutomationNumber:
        return item.getId();
    case FieldName::Language: {
        QStringList names;
        for (const QString& code : values)
            names << languageName(code);
        return names.join(QStringLiteral(", "));
    }
    default:
        return Utility::TextPreProcess::localizeDigit(values.join(QStringLiteral(", ")), QLocale());
    }
}

// The first request for a column makes the keys of all its rows; later ones are plain lookups. The
// row must be in range, which data has checked.
QVariant LibraryModel::sortKey(int row, int column) const
{
    auto it = m_sortKeys.find(column);
    if (it == m_sortKeys.end()) {
        const auto field = static_cast<FieldName>(column);
        const Utility::WordNormalizationSettings settings(0x0200);
        QVector<QVariant> keys;
        keys.reserve(m_rows.size());
        for (const auto& item : m_rows) {
            // A field without values gives an empty string here, which toInt turns into 0, so such
            // a series sorts with the zeros.
            const QString first = item->values(field).value(0);
            if (isNumeric(field))
                keys << first.toInt();
            else
                keys << Utility::TextPreProcess::normalizeWord(item->values(field).join(QLatin1Char(' ')),
                                                               settings);
        }
        it = m_sortKeys.insert(column, keys);
    }
    return it->value(row);
}

QVariant LibraryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= FieldCount)
        return QVariant();
    const auto& item = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayText(*item, static_cast<FieldName>(index.column()));
    case SeriesItemRole:
        // QVariant tells types apart exactly, so the pointer is stored as the interface's. It
        // shares ownership: a receiver's item survives a reload.
        return QVariant::fromValue(std::static_pointer_cast<IAbstractItem>(item));
    case FavoriteRole:
        return item->values(FieldName::Favorite).value(0) == QLatin1String("1");
    case SortRole:
        return sortKey(index.row(), index.column());
    case IdRole:
        return item->getId();
    default:
        return QVariant();
    }
}

bool LibraryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != FavoriteRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    const int row = index.row();
    const bool favorite = value.toBool();
    const auto old = m_rows.at(row);
    // The library comes first; when it refuses, the row keeps its old item and no signal goes out.
    if (!m_service->setFavorite(old->getId(), favorite))
        return false;
    // Items are never changed once handed out; the row gets a new one.
    SeriesItem::Values v = old->allValues();
    v[size_t(FieldName::Favorite)] = QStringList{favorite ? QStringLiteral("1") : QStringLiteral("0")};
    m_rows[row] = std::make_shared<SeriesItem>(old->getId(), std::move(v));
    m_sortKeys.remove(int(FieldName::Favorite));
    // The whole row is announced, since FavoriteRole and SeriesItemRole give the same answer in
    // each of its columns.
    emit dataChanged(this->index(row, 0), this->index(row, FieldCount - 1),
                     {FavoriteRole, SeriesItemRole, SortRole, Qt::DisplayRole});
    return true;
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are left to Qt, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= FieldCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return vesk::tr(toStdString(static_cast<FieldName>(section)).c_str());
    return QVariant();
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

} // namespace Vesk::Library
