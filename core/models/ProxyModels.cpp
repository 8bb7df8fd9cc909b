#include "core/models/ProxyModels.h"

#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTimer>

#include <optional>
#include <string_view>

namespace Vesk {

IAbstractItem::~IAbstractItem() = default;
IItemRows::~IItemRows() = default;

QList<QMetaObject::Connection> watchSourceRows(QAbstractItemModel* model, QObject* context,
                                               std::function<void()> all,
                                               std::function<void(int first, int last)> rows)
{
    return {QObject::connect(model, &QAbstractItemModel::dataChanged, context,
                             [rows](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                 if (!topLeft.parent().isValid())
                                     rows(topLeft.row(), bottomRight.row());
                             }),
            QObject::connect(model, &QAbstractItemModel::rowsInserted, context, all),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, all),
            QObject::connect(model, &QAbstractItemModel::rowsMoved, context, all),
            QObject::connect(model, &QAbstractItemModel::layoutChanged, context, all),
            QObject::connect(model, &QAbstractItemModel::modelReset, context, all)};
}

IdentityProxyModel::IdentityProxyModel(QObject* parent) : QIdentityProxyModel(parent) {}

void IdentityProxyModel::setDataFunction(DataFunction function)
{
    m_data = std::move(function);
}

void IdentityProxyModel::setHeaderDataFunction(HeaderDataFunction function)
{
    m_headerData = std::move(function);
}

QVariant IdentityProxyModel::data(const QModelIndex& index, int role) const
{
    if (m_data)
        return m_data(mapToSource(index), role);
    if (remapsColumns()) {
        const QModelIndex source = mapToSource(index);
        return source.isValid() ? source.data(role) : QVariant();
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant IdentityProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_headerData)
        return m_headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && remapsColumns()) {
        const int column = sourceColumn(section);
        return column < 0 ? QVariant() : sourceModel()->headerData(column, orientation, role);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void IdentityProxyModel::setColumnCount(int count)
{
    beginResetModel();
    m_columnCount = count < 0 ? -1 : count;
    endResetModel();
}

void IdentityProxyModel::setDetailViewColumnsFilter(const QList<int>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int IdentityProxyModel::sourceColumn(int column) const
{
    if (!sourceModel() || column < 0 || column >= columnCount())
        return -1;
    if (!m_columns.isEmpty())
        column = column < m_columns.size() ? m_columns.at(column) : -1;
    return column >= 0 && column < sourceModel()->columnCount() ? column : -1;
}

QModelIndex IdentityProxyModel::sourceRowIndex(const QModelIndex& proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid())
        return {};
    Q_ASSERT(proxyIndex.model() == this);
    return QIdentityProxyModel::mapToSource(createIndex(proxyIndex.row(), 0, proxyIndex.internalPointer()));
}

int IdentityProxyModel::columnCount(const QModelIndex& parent) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::columnCount(parent);
    if (!sourceModel() || parent.column() > 0)
        return 0;
    if (m_columnCount >= 0)
        return m_columnCount;
    return m_columns.size();
}

int IdentityProxyModel::rowCount(const QModelIndex& parent) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::rowCount(parent);
    // Children hang off a row's first cell, whichever source column it shows.
    if (!sourceModel() || parent.column() > 0)
        return 0;
    return sourceModel()->rowCount(sourceRowIndex(parent));
}

bool IdentityProxyModel::hasChildren(const QModelIndex& parent) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::hasChildren(parent);
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

QModelIndex IdentityProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::index(row, column, parent);
    if (!hasIndex(row, column, parent))
        return {};
    const QModelIndex source = sourceModel()->index(row, 0, sourceRowIndex(parent));
    return source.isValid() ? createIndex(row, column, source.internalPointer()) : QModelIndex();
}

QModelIndex IdentityProxyModel::parent(const QModelIndex& child) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::parent(child);
    const QModelIndex sourceParent = sourceRowIndex(child).parent();
    if (!sourceParent.isValid())
        return {};
    return createIndex(sourceParent.row(), 0, sourceParent.internalPointer());
}

QModelIndex IdentityProxyModel::sibling(int row, int column, const QModelIndex& index) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::sibling(row, column, index);
    return index.isValid() ? this->index(row, column, parent(index)) : QModelIndex();
}

QModelIndex IdentityProxyModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::mapToSource(proxyIndex);
    const int column = sourceColumn(proxyIndex.column());
    if (!proxyIndex.isValid() || column < 0)
        return {};
    return QIdentityProxyModel::mapToSource(createIndex(proxyIndex.row(), column, proxyIndex.internalPointer()));
}

QModelIndex IdentityProxyModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::mapFromSource(sourceIndex);
    if (!sourceModel() || !sourceIndex.isValid())
        return {};
    const int column = m_columns.isEmpty() ? sourceIndex.column() : m_columns.indexOf(sourceIndex.column());
    if (column < 0 || column >= columnCount())
        return {};
    return createIndex(sourceIndex.row(), column, sourceIndex.internalPointer());
}

QItemSelection IdentityProxyModel::mapSelectionToSource(const QItemSelection& selection) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::mapSelectionToSource(selection);
    // Columns may be reordered, so ranges are mapped cell by cell.
    QItemSelection mapped;
    for (const QModelIndex& index : selection.indexes()) {
        const QModelIndex source = mapToSource(index);
        if (source.isValid())
            mapped.merge(QItemSelection(source, source), QItemSelectionModel::Select);
    }
    return mapped;
}

QItemSelection IdentityProxyModel::mapSelectionFromSource(const QItemSelection& selection) const
{
    if (!remapsColumns())
        return QIdentityProxyModel::mapSelectionFromSource(selection);
    QItemSelection mapped;
    for (const QModelIndex& index : selection.indexes()) {
        const QModelIndex proxy = mapFromSource(index);
        if (proxy.isValid())
            mapped.merge(QItemSelection(proxy, proxy), QItemSelectionModel::Select);
    }
    return mapped;
}

void IdentityProxyModel::beginColumnChange(bool reset, const std::function<void()>& identityBegin)
{
    m_resetting = reset;
    if (reset)
        beginResetModel();
    else
        identityBegin();
}

void IdentityProxyModel::endColumnChange(const std::function<void()>& identityEnd)
{
    if (m_resetting)
        endResetModel();
    else
        identityEnd();
    m_resetting = false;
}

void IdentityProxyModel::setSourceModel(QAbstractItemModel* source)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(source);
    if (!source)
        return;
    // The identity proxy would pass the source's column numbers and cells on
    // unchanged; with remapped columns those numbers mean other columns.
    disconnect(source, SIGNAL(columnsAboutToBeInserted(QModelIndex, int, int)), this, nullptr);
    disconnect(source, SIGNAL(columnsInserted(QModelIndex, int, int)), this, nullptr);
    disconnect(source, SIGNAL(columnsAboutToBeRemoved(QModelIndex, int, int)), this, nullptr);
    disconnect(source, SIGNAL(columnsRemoved(QModelIndex, int, int)), this, nullptr);
    disconnect(source, SIGNAL(columnsAboutToBeMoved(QModelIndex, int, int, QModelIndex, int)), this, nullptr);
    disconnect(source, SIGNAL(columnsMoved(QModelIndex, int, int, QModelIndex, int)), this, nullptr);
    disconnect(source, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)), this, nullptr);
    disconnect(source, SIGNAL(headerDataChanged(Qt::Orientation, int, int)), this, nullptr);

    connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                beginColumnChange(remapsColumns(), [&] { beginInsertColumns(mapFromSource(parent), first, last); });
            });
    connect(source, &QAbstractItemModel::columnsInserted, this, [this] { endColumnChange([this] { endInsertColumns(); }); });
    connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                beginColumnChange(remapsColumns(), [&] { beginRemoveColumns(mapFromSource(parent), first, last); });
            });
    connect(source, &QAbstractItemModel::columnsRemoved, this, [this] { endColumnChange([this] { endRemoveColumns(); }); });
    connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this,
            [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int column) {
                beginColumnChange(remapsColumns(), [&] {
                    beginMoveColumns(mapFromSource(from), first, last, mapFromSource(to), column);
                });
            });
    connect(source, &QAbstractItemModel::columnsMoved, this, [this] { endColumnChange([this] { endMoveColumns(); }); });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                if (!remapsColumns()) {
                    emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                    return;
                }
                // Any proxy column may show a changed source column: the whole rows changed.
                const QModelIndex sourceParent = topLeft.parent();
                const QModelIndex parent = sourceParent.isValid()
                                               ? createIndex(sourceParent.row(), 0, sourceParent.internalPointer())
                                               : QModelIndex();
                const int last = columnCount(parent) - 1;
                if (last < 0)
                    return;
                emit dataChanged(index(topLeft.row(), 0, parent), index(bottomRight.row(), last, parent), roles);
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation, int first, int last) {
        if (orientation == Qt::Horizontal && remapsColumns()) {
            if (columnCount() > 0)
                emit headerDataChanged(orientation, 0, columnCount() - 1);
            return;
        }
        emit headerDataChanged(orientation, first, last);
    });
}

namespace {

// A character that no caseless comparison takes for another. ASCII is
// lower-cased by the normalisation; a character of two UTF-16 units is
// folded by one kind of expression and not by another, so it is left to
// the expression itself.
bool isPlain(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return u < 'A' || u > 'Z';
    return !c.isSurrogate() && c.toLower() == c && c.toCaseFolded() == c;
}

bool isPlain(const QString& text)
{
    for (const QChar c : text)
        if (!isPlain(c))
            return false;
    return true;
}

// The words occur in this order without overlapping: what the wildcard
// pattern of the words joined by "*" finds.
bool containsInOrder(std::u16string_view value, const std::vector<std::u16string>& words)
{
    size_t from = 0;
    for (const std::u16string& word : words) {
        const size_t at = value.find(word, from);
        if (at == std::u16string_view::npos)
            return false;
        from = at + word.size();
    }
    return true;
}

// The regular expression a wildcard QRegExp stands for, made as QRegExp
// makes it: "*" and "?" match any text and any character, a backslash is
// itself, brackets are sets, and the rest is taken literally. QRegExp's "."
// matches a line break too. Empty for another syntax.
QRegularExpression regularExpressionOf(const QRegExp& expression)
{
    if (expression.patternSyntax() != QRegExp::Wildcard)
        return {};
    const QString wildcard = expression.pattern();
    const int length = wildcard.size();
    QString pattern;
    pattern.reserve(length + 8);
    for (int i = 0; i < length;) {
        const QChar c = wildcard.at(i++);
        switch (c.unicode()) {
        case '\\':
            pattern += QLatin1String("\\\\");
            break;
        case '*':
            pattern += QLatin1String(".*");
            break;
        case '?':
            pattern += QLatin1Char('.');
            break;
        case '$':
        case '(':
        case ')':
        case '+':
        case '.':
        case '^':
        case '{':
        case '|':
        case '}':
            pattern += QLatin1Char('\\');
            pattern += c;
            break;
        case '[':
            pattern += c;
            if (i < length && wildcard.at(i) == QLatin1Char('^'))
                pattern += wildcard.at(i++);
            if (i < length && wildcard.at(i) == QLatin1Char(']'))
                pattern += wildcard.at(i++);
            while (i < length && wildcard.at(i) != QLatin1Char(']')) {
                if (wildcard.at(i) == QLatin1Char('\\'))
                    pattern += QLatin1Char('\\');
                pattern += wildcard.at(i++);
            }
            break;
        default:
            pattern += c;
        }
    }
    // Never without an option: a default expression is what the base class
    // answers while it holds a QRegExp.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (expression.caseSensitivity() == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

// Rows made per slice of idle time, so that typing is never kept waiting.
constexpr int kIdleSliceMs = 4;
// How long changed rows wait for their first slice: views repaint and
// lists recount first.
constexpr int kIdleDelayMs = 50;

} // namespace

AbstractItemFilterProxyModel::AbstractItemFilterProxyModel(const QStringList& fieldNames, QObject* parent)
    : QSortFilterProxyModel(parent), m_fieldNames(fieldNames), m_idleFill(new QTimer(this))
{
    m_idleFill->setSingleShot(true);
    m_idleFill->setInterval(0);
    connect(m_idleFill, &QTimer::timeout, this, &AbstractItemFilterProxyModel::makeValuesWhileIdle);
    // The base class starts with an empty QRegExp, copied for every row
    // filtered until an expression is set: held instead as setFilterExpression
    // holds one, standing for the same empty QRegExp.
    holdKey(QRegularExpression(QString(), QRegularExpression::DotMatchesEverythingOption), filterRegExp());
}

void AbstractItemFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& c : qAsConst(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    m_rowValues.clear();
    m_byItem.clear();
    m_liveItems = 0;
    m_spans.clear();
    m_text.clear();
    m_sortKeys.clear();
    m_wholeKeys.clear();
    m_keyGeneration = 1;
    m_idleFill->stop();
    m_itemRows = dynamic_cast<const IItemRows*>(model);
    if (model)
        m_sourceConnections = watchSourceRows(
            model, this, [this] { dropValues(); }, [this](int first, int last) { dropValues(first, last); });
    QSortFilterProxyModel::setSourceModel(model);
    if (model)
        dropValues();
}

void AbstractItemFilterProxyModel::dropValues()
{
    // The rows may stand for other items now; the items' values stay.
    m_rowValues.clear();
    dropSortKeys();
    m_nextIdleRow = 0;
    m_idleFill->start(kIdleDelayMs);
    // Items only held here are gone from the source. They are looked for
    // once the values have doubled since, so that dropping stays cheap.
    if (m_byItem.size() <= 2 * m_liveItems + 1024)
        return;
    size_t live = 0;
    for (auto it = m_byItem.begin(); it != m_byItem.end();) {
        if (it->second.item.use_count() == 1) {
            it = m_byItem.erase(it);
            continue;
        }
        for (int i = it->second.first; i < it->second.first + it->second.count; ++i)
            live += size_t(m_spans[size_t(i)].length);
        ++it;
    }
    m_liveItems = m_byItem.size();
    if (m_text.size() > 2 * live + 4096) {
        std::vector<Span> spans;
        std::u16string text;
        text.reserve(live);
        for (auto& entry : m_byItem) {
            Values& values = entry.second;
            const int first = int(spans.size());
            for (int i = values.first; i < values.first + values.count; ++i) {
                const Span span = m_spans[size_t(i)];
                spans.push_back({int(text.size()), span.length});
                text.append(m_text, size_t(span.offset), size_t(span.length));
            }
            values.first = first;
        }
        m_spans.swap(spans);
        m_text.swap(text);
    }
}

void AbstractItemFilterProxyModel::dropSortKeys() const
{
    // The keys' room stays for the next rows: made afresh on every reset of
    // the source, it cost more in first touches of memory than the keys.
    if (++m_keyGeneration != 0)
        return;
    for (SortKey& key : m_sortKeys)
        key.made = 0;
    for (WholeKey& key : m_wholeKeys)
        key.made = 0;
    m_keyGeneration = 1;
}

void AbstractItemFilterProxyModel::dropValues(int first, int last)
{
    // A changed row's values are made anew, even for the same item.
    const int end = qMin(last + 1, int(m_rowValues.size()));
    for (int row = qMax(0, first); row < end; ++row) {
        if (Values* known = m_rowValues[size_t(row)])
            known->stale = known->item != nullptr;
        m_rowValues[size_t(row)] = nullptr;
    }
    const int keysEnd = qMin(last + 1, m_sortKeys.size());
    for (int row = qMax(0, first); row < keysEnd; ++row) {
        m_sortKeys[row].made = 0;
        m_wholeKeys[size_t(row)].made = 0;
    }
    m_nextIdleRow = qMin(m_nextIdleRow, qMax(0, first));
    m_idleFill->start(kIdleDelayMs);
}

void AbstractItemFilterProxyModel::makeValuesWhileIdle()
{
    if (!sourceModel())
        return;
    QElapsedTimer slice;
    slice.start();
    const int rows = sourceModel()->rowCount();
    while (m_nextIdleRow < rows) {
        normalizedValues(m_nextIdleRow++);
        if ((m_nextIdleRow & 63) == 0 && slice.elapsed() >= kIdleSliceMs) {
            m_idleFill->start(0);
            return;
        }
    }
}

const AbstractItemFilterProxyModel::Values&
AbstractItemFilterProxyModel::normalizedValues(int sourceRow) const
{
    // Any change in the number of rows drops the values, so a row within
    // them needs no count of the source's rows.
    if (size_t(sourceRow) >= m_rowValues.size())
        m_rowValues.resize(size_t(sourceModel()->rowCount()), nullptr);
    Values*& known = m_rowValues[size_t(sourceRow)];
    if (known && !known->stale)
        return *known;
    static Values none;
    if (const IAbstractItem* shown = m_itemRows ? m_itemRows->itemAtRow(sourceRow) : nullptr) {
        const auto found = m_byItem.find(shown);
        if (found != m_byItem.end() && !found->second.stale)
            return *(known = &found->second);
    }
    auto item = sourceModel()->index(sourceRow, 0).data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
    if (!item)
        return *(known = &none);
    auto found = m_byItem.find(item.get());
    if (found != m_byItem.end() && !found->second.stale)
        return *(known = &found->second);
    // Made anew in place: other rows of the same item see the new values.
    Values& values = m_byItem[item.get()];
    values = Values();
    values.first = int(m_spans.size());
    values.item = item;
    const Utility::WordNormalizationSettings settings(0x0200);
    for (const QString& field : m_fieldNames) {
        const QStringList fieldValues = item->getFieldValues(field);
        for (const QString& value : fieldValues) {
            const QString normalized = Utility::TextPreProcess::normalizeWord(value, settings);
            values.plain = values.plain && isPlain(normalized);
            m_spans.push_back({int(m_text.size()), int(normalized.size())});
            m_text.append(reinterpret_cast<const char16_t*>(normalized.utf16()), size_t(normalized.size()));
            ++values.count;
        }
    }
    return *(known = &values);
}

const AbstractItemFilterProxyModel::SortKey*
AbstractItemFilterProxyModel::sortKey(const QModelIndex& sourceIndex, const QAbstractItemModel* source,
                                      int role) const
{
    const int row = sourceIndex.row();
    if (sourceIndex.model() != source || row < 0)
        return nullptr;
    if (sourceIndex.column() == m_sortKeyColumn && role == m_sortKeyRole && row < m_sortKeys.size()) {
        const SortKey& key = m_sortKeys.at(row);
        if (key.made == m_keyGeneration && key.id == sourceIndex.internalId())
            return &key;
    }
    if (sourceIndex.parent().isValid())
        return nullptr;
    const int rows = source->rowCount();
    if (row >= rows)
        return nullptr;
    if (m_sortKeyColumn != sourceIndex.column() || m_sortKeyRole != role) {
        dropSortKeys();
        m_sortKeyColumn = sourceIndex.column();
        m_sortKeyRole = role;
    }
    if (m_sortKeys.size() < rows) {
        m_sortKeys.resize(rows);
        m_wholeKeys.resize(size_t(rows));
    }
    SortKey& key = m_sortKeys[row];
    key.value = sourceIndex.data(m_sortKeyRole);
    key.id = sourceIndex.internalId();
    key.type = key.value.userType();
    key.number = key.type == QMetaType::Int ? *static_cast<const int*>(key.value.constData()) : 0;
    key.made = m_keyGeneration;
    m_wholeKeys[size_t(row)] = {key.id, key.number, key.type == QMetaType::Int ? m_keyGeneration : 0};
    return &key;
}

bool AbstractItemFilterProxyModel::lessThan(const QModelIndex& sourceLeft,
                                            const QModelIndex& sourceRight) const
{
    if (m_setting == Setting::Rebuild) {
        // Only rows that were shown are sorted again: in the order they were
        // shown. A descending sort asks with the rows swapped.
        const auto shownAt = [this](const QModelIndex& index) {
            const int row = index.row();
            return !index.parent().isValid() && row >= 0 && size_t(row) < m_shownAt.size()
                       ? m_shownAt[size_t(row)]
                       : -1;
        };
        return sortOrder() == Qt::AscendingOrder ? shownAt(sourceLeft) < shownAt(sourceRight)
                                                 : shownAt(sourceRight) < shownAt(sourceLeft);
    }
    // Two whole numbers already read: compared at once, as keyLessThan
    // would compare them.
    const int left = sourceLeft.row();
    const int right = sourceRight.row();
    if (left >= 0 && right >= 0 && size_t(left) < m_wholeKeys.size() && size_t(right) < m_wholeKeys.size() &&
        sourceLeft.column() == m_sortKeyColumn && sourceRight.column() == m_sortKeyColumn) {
        const WholeKey& l = m_wholeKeys[size_t(left)];
        const WholeKey& r = m_wholeKeys[size_t(right)];
        if (l.made == m_keyGeneration && r.made == m_keyGeneration && l.id == sourceLeft.internalId() && r.id == sourceRight.internalId() &&
            sourceLeft.model() == sourceRight.model() && sourceLeft.model() == sourceModel() &&
            sortRole() == m_sortKeyRole)
            return l.number < r.number;
    }
    return keyLessThan(sourceLeft, sourceRight);
}

bool AbstractItemFilterProxyModel::keyLessThan(const QModelIndex& sourceLeft,
                                               const QModelIndex& sourceRight) const
{
    const QAbstractItemModel* source = sourceModel();
    const int role = sortRole();
    const SortKey* left = sortKey(sourceLeft, source, role);
    const SortKey* right = left ? sortKey(sourceRight, source, role) : nullptr;
    // Whole numbers and texts compare as the base class compares them;
    // any other pair is left to it.
    if (left && right && left->type == right->type) {
        if (left->type == QMetaType::Int)
            return left->number < right->number;
        if (left->type == QMetaType::QString) {
            const QString& l = *static_cast<const QString*>(left->value.constData());
            const QString& r = *static_cast<const QString*>(right->value.constData());
            return isSortLocaleAware() ? l.localeAwareCompare(r) < 0
                                       : l.compare(r, sortCaseSensitivity()) < 0;
        }
    }
    return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
}

void AbstractItemFilterProxyModel::learnExpression(const QRegExp& expression) const
{
    m_pattern = expression.pattern();
    m_syntax = expression.patternSyntax();
    m_caseSensitivity = expression.caseSensitivity();
    m_learnt = true;
    m_words.clear();
    m_wordsOnly = false;
    if (m_syntax != QRegExp::Wildcard || !expression.isValid())
        return;
    for (const QChar c : qAsConst(m_pattern)) {
        const ushort u = c.unicode();
        if (u == '?' || u == '[' || u == ']' || u == '\\')
            return;
        if (u != '*' && m_caseSensitivity == Qt::CaseInsensitive && !isPlain(c))
            return;
    }
    for (const QString& word : m_pattern.split(QLatin1Char('*'), Qt::SkipEmptyParts))
        m_words.emplace_back(reinterpret_cast<const char16_t*>(word.utf16()), size_t(word.size()));
    m_wordsOnly = true;
}

void AbstractItemFilterProxyModel::setFilterRegExpAtOnce(const QRegExp& expression)
{
    // A vertical sort's hint: the columns stay, so headers keep their
    // sections, and selections are kept row by row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    {
        // The base class still moves the persistent indexes of every row it
        // removes or inserts; only the signals are held back.
        const QSignalBlocker quiet(this);
        // The rows are mapped by the old expression first, as the base
        // class would map them, so that the new one orders them as it does;
        // where each row is shown and whether it stays are known before.
        const int shown = rowCount();
        const int sourceRows = sourceModel() ? sourceModel()->rowCount() : 0;
        m_settingExpression = &expression;
        m_shownAt.assign(size_t(sourceRows), -1);
        std::vector<int> order(size_t(shown), -1);
        for (int row = 0; row < shown; ++row) {
            const int sourceRow = mapToSource(index(row, 0)).row();
            order[size_t(row)] = sourceRow;
            if (sourceRow >= 0 && sourceRow < sourceRows)
                m_shownAt[size_t(sourceRow)] = row;
        }
        m_accepts.assign(size_t(sourceRows), 0);
        for (int row = 0; row < sourceRows; ++row)
            m_accepts[size_t(row)] = filterAcceptsRow(row, QModelIndex()) ? 1 : 0;
        // The base class pays for every run of rows it removes with a pass
        // over all its rows, and for every row removed with a node of a set.
        // When rows only leave, sorting the rest afresh in the order they
        // were shown gives the same rows in the same order, for a comparison
        // per row and step of a binary search. The weights are measured.
        qint64 runs = 0;
        int kept = 0;
        bool before = true;
        for (int row = 0; row < shown; ++row) {
            const int sourceRow = order[size_t(row)];
            const bool stays = sourceRow >= 0 && sourceRow < sourceRows && m_accepts[size_t(sourceRow)];
            kept += stays ? 1 : 0;
            runs += !stays && before ? 1 : 0;
            before = stays;
        }
        bool comesBack = false;
        for (int row = 0; row < sourceRows && !comesBack; ++row)
            comesBack = m_accepts[size_t(row)] && m_shownAt[size_t(row)] < 0;
        int steps = 1;
        while ((1 << steps) < kept)
            ++steps;
        const bool afresh = !comesBack && sortColumn() >= 0 &&
                            runs * shown + 350 * qint64(shown - kept) > 150 * qint64(kept) * steps;
        m_setting = afresh ? Setting::KeepShown : Setting::Answer;
        setFilterExpression(expression);
        if (afresh) {
            m_setting = Setting::Rebuild;
            invalidate();
            rowCount();
        }
        m_setting = Setting::None;
        m_settingExpression = nullptr;
        m_accepts.clear();
        m_shownAt.clear();
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void AbstractItemFilterProxyModel::setFilterExpression(const QRegExp& expression)
{
    const QRegularExpression key = regularExpressionOf(expression);
    if (key.patternOptions() == QRegularExpression::NoPatternOption) {
        setFilterRegExp(expression);
        return;
    }
    holdKey(key, expression);
}

void AbstractItemFilterProxyModel::holdKey(const QRegularExpression& key, const QRegExp& expression)
{
    // Kept before the base class filters by it.
    m_key = key;
    m_keyExpression = expression;
    m_keyed = true;
    setFilterRegularExpression(key);
}

bool AbstractItemFilterProxyModel::holdsKey() const
{
    return m_keyed && filterRegularExpression() == m_key;
}

QRegExp AbstractItemFilterProxyModel::filterExpression() const
{
    return holdsKey() ? m_keyExpression : filterRegExp();
}

bool AbstractItemFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_setting != Setting::None && !sourceParent.isValid() && sourceRow >= 0 &&
        size_t(sourceRow) < m_accepts.size())
        return m_setting == Setting::KeepShown ? m_shownAt[size_t(sourceRow)] >= 0
                                               : m_accepts[size_t(sourceRow)] != 0;
    // Reading the base class's expression copies it: a QRegExp at a cost
    // that outweighs filtering a row, a QRegularExpression almost for free.
    const QRegExp* held = m_settingExpression;
    std::optional<QRegExp> copy;
    if (!held) {
        const QRegularExpression current = filterRegularExpression();
        if (m_keyed && current == m_key) {
            held = &m_keyExpression;
        } else if (!current.pattern().isEmpty()) {
            return anyValueMatches(sourceRow, sourceParent, [&current](const QString& value) {
                return current.match(value).hasMatch();
            });
        } else if (current.patternOptions() != QRegularExpression::NoPatternOption) {
            return true; // an empty QRegularExpression
        } else {
            // A QRegExp, or an empty QRegularExpression without options.
            copy.emplace(filterRegExp());
            held = &*copy;
        }
    }
    const QRegExp& expression = *held;
    if (expression.isEmpty())
        return true;
    if (isTopLevelRow(sourceRow, sourceParent)) {
        if (!m_learnt || expression.pattern() != m_pattern || expression.patternSyntax() != m_syntax ||
            expression.caseSensitivity() != m_caseSensitivity)
            learnExpression(expression);
        const Values& values = normalizedValues(sourceRow);
        // Plain words in plain values need no caseless comparison, so a plain
        // search finds exactly what the expression finds.
        if (m_wordsOnly && (values.plain || m_caseSensitivity == Qt::CaseSensitive)) {
            const Span* span = m_spans.data() + values.first;
            const Span* const end = span + values.count;
            for (; span != end; ++span)
                if (containsInOrder(std::u16string_view(m_text.data() + span->offset, size_t(span->length)),
                                    m_words))
                    return true;
            return false;
        }
    }
    return anyValueMatches(sourceRow, sourceParent,
                           [&expression](const QString& value) { return expression.indexIn(value) >= 0; });
}

bool AbstractItemFilterProxyModel::isTopLevelRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return !sourceParent.isValid() && sourceRow >= 0 &&
           (size_t(sourceRow) < m_rowValues.size() || sourceRow < sourceModel()->rowCount());
}

bool AbstractItemFilterProxyModel::anyValueMatches(int sourceRow, const QModelIndex& sourceParent,
                                                   const std::function<bool(const QString&)>& matches) const
{
    if (isTopLevelRow(sourceRow, sourceParent)) {
        const Values& values = normalizedValues(sourceRow);
        const Span* span = m_spans.data() + values.first;
        const Span* const end = span + values.count;
        for (; span != end; ++span)
            if (matches(QString::fromRawData(reinterpret_cast<const QChar*>(m_text.data() + span->offset),
                                             span->length)))
                return true;
        return false;
    }
    const auto item = sourceModel()
                          ->index(sourceRow, 0, sourceParent)
                          .data(SeriesItemRole)
                          .value<std::shared_ptr<IAbstractItem>>();
    if (!item)
        return false;
    const Utility::WordNormalizationSettings settings(0x0200);
    for (const QString& field : m_fieldNames)
        for (const QString& value : item->getFieldValues(field))
            if (matches(Utility::TextPreProcess::normalizeWord(value, settings)))
                return true;
    return false;
}

} // namespace Vesk
