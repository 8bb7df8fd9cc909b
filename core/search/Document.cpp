/*
 * Holds a document's fields in three layers: stored values, values computed on demand, and
 * highlighted values on top. A read enters through the virtual getFieldValues and falls from the
 * highlighted layer to the stored and then the computed one. One mutex per document guards all
 * layers; it is recursive because derived methods hold it while they call base methods that lock
 * it again. On copying, each class lets its base copy first and then adds its own members.
 */
#include "core/search/Document.h"

#include <QMutexLocker>

namespace Vesk::Search {

const FieldConfigType FieldConfigType::NONE{0, 0, 0};

IFieldValueCalculator::~IFieldValueCalculator() = default;

Document::Document(int id) : m_id(id) {}

// Assigns in the body rather than in an initialiser list, so that the source's members are read
// under its lock.
Document::Document(const Document& other)
{
    *this = other;
}

Document& Document::operator=(const Document& other)
{
    if (this == &other)
        return *this;
    // Copied under the source's lock; the target is being made or is the
    // caller's own.
    QMutexLocker lock(&other.m_mutex);
    QMutexLocker own(&m_mutex);
    // Members are copied one by one because the mutex cannot be copied and each document keeps its
    // own; a new member must be added to this list.
    m_id = other.m_id;
    m_names = other.m_names;
    m_values = other.m_values;
    m_configs = other.m_configs;
    m_defaultConfig = other.m_defaultConfig;
    m_boosts = other.m_boosts;
    m_boost = other.m_boost;
    return *this;
}

Document::~Document() = default;

int Document::getId() const
{
    QMutexLocker lock(&m_mutex);
    return m_id;
}

void Document::resetId(int id)
{
    QMutexLocker lock(&m_mutex);
    m_id = id;
}

QStringList Document::storedFieldNames() const
{
    QMutexLocker lock(&m_mutex);
    return m_names;
}

QStringList Document::storedFieldValues(const QString& field) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(field);
}

QStringList Document::getFieldNames() const
{
    return storedFieldNames();
}

QStringList Document::getFieldValues(const QString& field) const
{
    return storedFieldValues(field);
}

bool Document::hasFieldValue(const QString& field) const
{
    // A field set to an empty list has no value, though its name is still listed.
    return !getFieldValues(field).isEmpty();
}

QString Document::getFieldValue(const QString& field, const QString& separator) const
{
    // Calls the virtual getFieldValues, so a derived document joins its highlighted or computed
    // values here.
    return getFieldValues(field).join(separator);
}

void Document::addFieldValue(const QString& field, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    // Tested before operator[] below creates the key. A name stands in m_names exactly once for
    // each key of m_values, and every method that changes one must keep the other in step.
    if (!m_values.contains(field))
        m_names.append(field);
    m_values[field].append(value);
}

void Document::setFieldValue(const QString& field, const QString& value)
{
    setFieldValues(field, QStringList{value});
}

void Document::setFieldValues(const QString& field, const QStringList& values)
{
    QMutexLocker lock(&m_mutex);
    if (!m_values.contains(field))
        m_names.append(field);
    // Replaces the old list, while the field keeps its place in the name order.
    m_values[field] = values;
}

void Document::removeField(const QString& field)
{
    QMutexLocker lock(&m_mutex);
    // The field's configuration and boost stay, and apply again if the field is added later; its
    // name then goes to the end.
    m_values.remove(field);
    m_names.removeAll(field);
}

FieldConfigType Document::getFieldConfig(const QString& field) const
{
    QMutexLocker lock(&m_mutex);
    return m_configs.value(field, m_defaultConfig);
}

void Document::setFieldConfig(const QString& field, const FieldConfigType& config)
{
    QMutexLocker lock(&m_mutex);
    // Does not list the field's name, so a configuration can be set before the field has values.
    m_configs.insert(field, config);
}

FieldConfigType Document::getDefaultFieldConfig() const
{
    QMutexLocker lock(&m_mutex);
    return m_defaultConfig;
}

void Document::setDefaultFieldConfig(const FieldConfigType& config)
{
    QMutexLocker lock(&m_mutex);
    m_defaultConfig = config;
}

float Document::getFieldBoost(const QString& field) const
{
    QMutexLocker lock(&m_mutex);
    return m_boosts.value(field, 1.0f);
}

void Document::setFieldBoost(const QString& field, float boost)
{
    QMutexLocker lock(&m_mutex);
    m_boosts.insert(field, boost);
}

float Document::getBoost() const
{
    QMutexLocker lock(&m_mutex);
    return m_boost;
}

void Document::setBoost(float boost)
{
    QMutexLocker lock(&m_mutex);
    m_boost = boost;
}

IndexedDocument::IndexedDocument(int id) : Document(id) {}

IndexedDocument::IndexedDocument(const IndexedDocument& other) : Document(other)
{
    QMutexLocker lock(&other.mutex());
    // Both documents then use the same calculator object, but each keeps its own computed lists. A
    // document's lock therefore does not keep two documents from calling the calculator at once.
    m_calculator = other.m_calculator;
    m_calculated = other.m_calculated;
}

IndexedDocument& IndexedDocument::operator=(const IndexedDocument& other)
{
    if (this == &other)
        return *this;
    Document::operator=(other);
    QMutexLocker lock(&other.mutex());
    QMutexLocker own(&mutex());
    m_calculator = other.m_calculator;
    m_calculated = other.m_calculated;
    return *this;
}

IndexedDocument::~IndexedDocument() = default;

void IndexedDocument::setFieldValueCalculator(std::shared_ptr<IFieldValueCalculator> calculator)
{
    QMutexLocker lock(&mutex());
    m_calculator = std::move(calculator);
    // The kept lists came from the former calculator; clearing them makes the next read ask the
    // new one. A null calculator leaves only stored values.
    m_calculated.clear();
}

std::shared_ptr<IFieldValueCalculator> IndexedDocument::getFieldValueCalculator() const
{
    QMutexLocker lock(&mutex());
    return m_calculator;
}

QStringList IndexedDocument::getFieldNames() const
{
    QMutexLocker lock(&mutex());
    QStringList names = storedFieldNames();
    if (m_calculator) {
        QStringList calculable = m_calculator->calculableFields().values();
        // The set has no fixed order, so sorting gives the same result each time: stored [title]
        // with calculable {text, title, body} gives [title, body, text].
        calculable.sort();
        for (const QString& name : qAsConst(calculable)) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

QStringList IndexedDocument::getFieldValues(const QString& field) const
{
    QMutexLocker lock(&mutex());
    QStringList stored = storedFieldValues(field);
    // An empty stored list counts as missing, so a field set to no values may still be computed.
    if (!stored.isEmpty() || !m_calculator)
        return stored;
    auto cached = m_calculated.constFind(field);
    if (cached != m_calculated.constEnd())
        return cached.value();
    if (!m_calculator->hasCalculableField(field))
        return {};
    // Runs with the document's lock held, so other threads wait for the result. The calculator may
    // read other fields of this document on the same thread, but not this one: it is not cached
    // yet, and the read would call the calculator again.
    const QStringList values = m_calculator->calculateFieldValues(field, *this);
    // An empty result is not kept, so that a later read tries again.
    if (!values.isEmpty())
        m_calculated.insert(field, values);
    return values;
}

bool IndexedDocument::hasFieldValue(const QString& field) const
{
    return !getFieldValues(field).isEmpty();
}

HighlightedDocument::HighlightedDocument(int id) : IndexedDocument(id) {}

HighlightedDocument::HighlightedDocument(const HighlightedDocument& other) : IndexedDocument(other)
{
    QMutexLocker lock(&other.mutex());
    m_highlighted = other.m_highlighted;
    m_highlightedOrder = other.m_highlightedOrder;
}

HighlightedDocument& HighlightedDocument::operator=(const HighlightedDocument& other)
{
    if (this == &other)
        return *this;
    IndexedDocument::operator=(other);
    QMutexLocker lock(&other.mutex());
    QMutexLocker own(&mutex());
    m_highlighted = other.m_highlighted;
    m_highlightedOrder = other.m_highlightedOrder;
    return *this;
}

HighlightedDocument::~HighlightedDocument() = default;

void HighlightedDocument::setFieldHighlightedValue(const QString& field, const QString& value)
{
    QMutexLocker lock(&mutex());
    if (!m_highlighted.contains(field))
        m_highlightedOrder.append(field);
    // Drops the highlighted values set before, where addFieldHighlightedValue appends to them.
    m_highlighted[field] = QStringList{value};
}

void HighlightedDocument::addFieldHighlightedValue(const QString& field, const QString& value)
{
    QMutexLocker lock(&mutex());
    if (!m_highlighted.contains(field))
        m_highlightedOrder.append(field);
    m_highlighted[field].append(value);
}

bool HighlightedDocument::hasFieldHighlightedValue(const QString& field) const
{
    QMutexLocker lock(&mutex());
    // The key alone is enough, because both methods that create it also store at least one value.
    return m_highlighted.contains(field);
}

QStringList HighlightedDocument::getFieldHighlightedValues(const QString& field) const
{
    QMutexLocker lock(&mutex());
    return m_highlighted.value(field);
}

void HighlightedDocument::clearFieldHighlightedValues()
{
    QMutexLocker lock(&mutex());
    m_highlighted.clear();
    m_highlightedOrder.clear();
}

QStringList HighlightedDocument::getOriginalFieldValues(const QString& field) const
{
    // The qualified call passes over the highlighted layer; it may still compute the field.
    return IndexedDocument::getFieldValues(field);
}

QString HighlightedDocument::getOriginalFieldValue(const QString& field, const QString& separator) const
{
    return getOriginalFieldValues(field).join(separator);
}

QStringList HighlightedDocument::getFieldNames() const
{
    QMutexLocker lock(&mutex());
    QStringList names = IndexedDocument::getFieldNames();
    for (const QString& name : qAsConst(m_highlightedOrder)) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QStringList HighlightedDocument::getFieldValues(const QString& field) const
{
    QMutexLocker lock(&mutex());
    auto it = m_highlighted.constFind(field);
    // Highlighted values replace the whole list, not value by value: a field with three stored
    // values and one highlighted value reads as one value.
    if (it != m_highlighted.constEnd())
        return it.value();
    return IndexedDocument::getFieldValues(field);
}

bool HighlightedDocument::hasFieldValue(const QString& field) const
{
    return !getFieldValues(field).isEmpty();
}

} // namespace Vesk::Search
