/*
 * Compares, saves and restores the choices of a search, and holds the table of factories that make
 * the settings for a kind of search. The stream operators work in pairs: a writer puts out its
 * values in a fixed order without field names, and the reader has to take them in that same order.
 * Each reader works on a copy of its target and assigns it back after the last check, so
 * callbacks, labels and the model carry over from the target. The factory table is shared between
 * threads and is reached under one mutex.
 */
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

#include "core/models/FacetModel.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/RowDelegate.h"

#include <mutex>

namespace Vesk::UI::Search {

namespace {

// A list of names a stream may hold; a settings record has a few dozen.
constexpr quint32 kMaxNames = 1u << 16;

bool streamOk(const QDataStream& in)
{
    return in.status() == QDataStream::Ok;
}

// Marks a value that was read but is not acceptable. An earlier error stays: a stream already at
// ReadPastEnd is not relabelled as corrupt.
void refuse(QDataStream& in)
{
    if (in.status() == QDataStream::Ok)
        in.setStatus(QDataStream::ReadCorruptData);
}

// Qt's list form (a quint32 count, then the strings), read without
// reserving room on the word of the count.
bool readNames(QDataStream& in, QStringList* names)
{
    quint32 count = 0;
    in >> count;
    if (!streamOk(in))
        return false;
    // A count of 65536 still passes; 65537 is refused before a single string is read. A smaller
    // count that is wrong costs little, since the loop stops at the first string the stream cannot
    // supply.
    if (count > kMaxNames) {
        refuse(in);
        return false;
    }
    QStringList read;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        in >> name;
        if (!streamOk(in))
            return false;
        read.append(name);
    }
    *names = read;
    return true;
}

bool readBool(QDataStream& in, bool* value)
{
    qint8 byte = 0;
    in >> byte;
    if (!streamOk(in))
        return false;
    // QDataStream writes a bool as one byte, 0 or 1. Another value means that the reader is out of
    // step with the data, so it is refused instead of being taken as true.
    if (byte != 0 && byte != 1) {
        refuse(in);
        return false;
    }
    *value = byte == 1;
    return true;
}

void writeSelected(QDataStream& out, const QStringList& names)
{
    // The count has to be a quint32, because readNames() takes that type back.
    out << quint32(names.size());
    for (const QString& name : names)
        out << name;
}

} // namespace

SearchSettingsTypes::SearchSettingsTypes() = default;
SearchSettingsTypes::~SearchSettingsTypes() = default;

bool QuerySettings::DomainFilter::isDataEqual(const DomainFilter& other) const
{
    return model == other.model && filter == other.filter;
}

bool QuerySettings::QueryField::QueryFieldItem::operator==(const QueryFieldItem& other) const
{
    return name == other.name && fields == other.fields && label == other.label && selected == other.selected;
}

bool QuerySettings::FieldFilter::FieldValue::operator==(const FieldValue& other) const
{
    return name == other.name && filter == other.filter && label == other.label && selected == other.selected;
}

bool QuerySettings::Sort::SortItem::operator==(const SortItem& other) const
{
    return name == other.name && sorts == other.sorts && label == other.label;
}

bool QuerySettings::Facet::FacetSettings::isDataEqual(const FacetSettings& other) const
{
    return translationContext == other.translationContext &&
           normalizeDisplayRole == other.normalizeDisplayRole && emptyFacetItem == other.emptyFacetItem;
}

bool QuerySettings::Facet::isDataEqual(const Facet& other) const
{
    // The sizes are compared first because the loop below moves both iterators but tests just one
    // of them for the end. QMap keeps its keys sorted, so equal maps meet the same key at each
    // step: {a, b} against {a, c} fails at the second.
    if (!defaultSettings.isDataEqual(other.defaultSettings) ||
        settingsById.size() != other.settingsById.size())
        return false;
    for (auto a = settingsById.cbegin(), b = other.settingsById.cbegin(); a != settingsById.cend();
         ++a, ++b) {
        if (a.key() != b.key() || !a.value().isDataEqual(b.value()))
            return false;
    }
    return keyFields == other.keyFields;
}

bool QuerySettings::isDataEqual(const QuerySettings& other) const
{
    return domainFilter.isDataEqual(other.domainFilter) && queryField == other.queryField &&
           fieldFilters == other.fieldFilters && analyzer == other.analyzer && accuracy == other.accuracy &&
           sort == other.sort && facet.isDataEqual(other.facet);
}

const QString& UiSettings::DomainFilter::allId()
{
    // The id is compared and streamed as it stands, so it must be the same in every language.
    static const QString id = QStringLiteral("All");
    return id;
}

const QString& UiSettings::DomainFilter::customId()
{
    static const QString id = QStringLiteral("Select...");
    return id;
}

namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold registryMutex() while they use the map. As a local static it is built on first use,
// so a registration made during static initialization finds it ready.
QMap<SearchSettingsTypes::EnumType, SearchSettings::FactoryMethod>& registry()
{
    static QMap<SearchSettingsTypes::EnumType, SearchSettings::FactoryMethod> factories;
    return factories;
}

} // namespace

bool SearchSettings::registerFactoryMethod(SearchSettingsTypes::EnumType type, FactoryMethod factory)
{
    // The test and the insertion share one lock; otherwise two threads could both find the kind
    // free.
    std::lock_guard<std::mutex> lock(registryMutex());
    if (registry().contains(type))
        return false;
    registry().insert(type, std::move(factory));
    return true;
}

bool SearchSettings::hasFactoryMethod(SearchSettingsTypes::EnumType type)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    return registry().contains(type);
}

SearchSettings SearchSettings::create(SearchSettingsTypes::EnumType type)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // value() gives an empty function for an unknown kind, so the test below covers a missing
    // factory and an empty one alike.
    const FactoryMethod factory = registry().value(type);
    return factory ? factory() : SearchSettings();
}

QDataStream& operator<<(QDataStream& out, const QuerySettings& settings)
{
    out << settings.domainFilter.title << settings.domainFilter.id << settings.domainFilter.filter;
    QStringList selected;
    for (const auto& item : settings.queryField.items) {
        if (item.selected)
            selected.append(item.name);
    }
    // Names are stored instead of positions, so a record still fits when the order of the items
    // changes.
    writeSelected(out, selected);
    // The number of filters is not written. The reader takes one list for each filter its target
    // already has, so both sides need the same number.
    for (const auto& fieldFilter : settings.fieldFilters) {
        QStringList values;
        for (const auto& value : fieldFilter.values) {
            if (value.selected)
                values.append(value.name);
        }
        writeSelected(out, values);
    }
    out << qint32(settings.accuracy) << qint32(settings.sort.index);
    return out;
}

QDataStream& operator>>(QDataStream& in, QuerySettings& settings)
{
    QuerySettings read = settings;
    in >> read.domainFilter.title >> read.domainFilter.id >> read.domainFilter.filter;
    QStringList names;
    if (!streamOk(in) || !readNames(in, &names))
        return in;
    // An empty list leaves the flags as they are. With A, B and C all selected, a list holding B
    // keeps B alone, while an empty list keeps all three.
    if (!names.isEmpty()) {
        for (auto& item : read.queryField.items)
            item.selected = names.contains(item.name);
    }
    for (auto& fieldFilter : read.fieldFilters) {
        if (!readNames(in, &names))
            return in;
        if (!names.isEmpty()) {
            for (auto& value : fieldFilter.values)
                value.selected = names.contains(value.name);
        }
    }
    qint32 accuracy = 0;
    qint32 index = 0;
    in >> accuracy >> index;
    if (!streamOk(in))
        return in;
    read.accuracy = accuracy;
    read.sort.index = index;
    settings = read;
    return in;
}

QDataStream& operator<<(QDataStream& out, const UiSettings& settings)
{
    out << settings.domainFilter.flag << settings.domainFilter.visible;
    out << settings.queryField.multiSelection << settings.queryField.masterItem
        << settings.queryField.visible;
    for (const auto& fieldFilter : settings.fieldFilters)
        out << fieldFilter.multiSelection << fieldFilter.masterItem << fieldFilter.visible;
    out << settings.sort.title << settings.sort.visible;
    // This order differs from that of the declarations; the list of flags in the reader has to
    // follow it.
    out << settings.advancedSearchVisible << settings.option2 << settings.wordsAndRootsVisible
        << settings.option1 << settings.option3 << settings.option4;
    out << qint32(settings.toolBarState);
    return out;
}

QDataStream& operator>>(QDataStream& in, UiSettings& settings)
{
    UiSettings read = settings;
    if (!readBool(in, &read.domainFilter.flag) || !readBool(in, &read.domainFilter.visible) ||
        !readBool(in, &read.queryField.multiSelection))
        return in;
    in >> read.queryField.masterItem;
    if (!streamOk(in) || !readBool(in, &read.queryField.visible))
        return in;
    for (auto& fieldFilter : read.fieldFilters) {
        if (!readBool(in, &fieldFilter.multiSelection))
            return in;
        in >> fieldFilter.masterItem;
        if (!streamOk(in) || !readBool(in, &fieldFilter.visible))
            return in;
    }
    in >> read.sort.title;
    if (!streamOk(in) || !readBool(in, &read.sort.visible))
        return in;
    for (bool* flag : {&read.advancedSearchVisible, &read.option2, &read.wordsAndRootsVisible, &read.option1,
                       &read.option3, &read.option4}) {
        if (!readBool(in, flag))
            return in;
    }
    qint32 toolBarState = 0;
    in >> toolBarState;
    if (!streamOk(in))
        return in;
    // A state outside 0 to 2 discards the whole record, although the values before it were read
    // without error.
    if (toolBarState < 0 || toolBarState > 2) {
        refuse(in);
        return in;
    }
    read.toolBarState = toolBarState;
    settings = read;
    return in;
}

} // namespace Vesk::UI::Search
