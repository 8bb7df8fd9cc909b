#pragma once

#include "platform/os/Export.h"

#include <QHash>
#include <QMetaType>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace Vesk::Search {

// How an index keeps a field: store 0 not stored, 1 stored; index 0 not
// indexed, 1 the whole value is one term, 2 cut into words; term vector 0
// none, 1 terms, 2 with positions, 3 with offsets, 4 with both.
struct VESK_EXPORT FieldConfigType
{
    int store = 1;
    int index = 2;
    int termVector = 0;

    // A field the index leaves out altogether.
    static const FieldConfigType NONE;

    bool operator==(const FieldConfigType& other) const
    {
        return store == other.store && index == other.index && termVector == other.termVector;
    }
    bool operator!=(const FieldConfigType& other) const { return !(*this == other); }
};

class IndexedDocument;

// Computes fields of an indexed document that the index does not store,
// when they are first read.
class VESK_EXPORT IFieldValueCalculator
{
public:
    virtual ~IFieldValueCalculator();
    virtual QSet<QString> calculableFields() const = 0;
    virtual bool hasCalculableField(const QString& field) const = 0;
    // The values of one field; an empty list when they cannot be computed now.
    virtual QStringList calculateFieldValues(const QString& field, const IndexedDocument& document) = 0;
    virtual void removeCalculableField(const QString& field) = 0;
};

// A document of an index: an id and fields, each with its values in order,
// how the index keeps it and its boost. Documents are shared between a
// search's worker and the views, so every access is locked.
class VESK_EXPORT Document
{
public:
    explicit Document(int id = -1);
    Document(const Document& other);
    Document& operator=(const Document& other);
    virtual ~Document();

    int getId() const;
    // Gives the document another id; none (-1) by default.
    void resetId(int id = -1);

    // Field names in the order their first values were added.
    virtual QStringList getFieldNames() const;
    virtual QStringList getFieldValues(const QString& field) const;
    virtual bool hasFieldValue(const QString& field) const;
    // The values joined by the separator; empty when there are none.
    QString getFieldValue(const QString& field, const QString& separator = QStringLiteral(" ")) const;

    void addFieldValue(const QString& field, const QString& value);
    void setFieldValue(const QString& field, const QString& value);
    void setFieldValues(const QString& field, const QStringList& values);
    void removeField(const QString& field);

    // A field's own configuration, else the document's default.
    FieldConfigType getFieldConfig(const QString& field) const;
    void setFieldConfig(const QString& field, const FieldConfigType& config);
    FieldConfigType getDefaultFieldConfig() const;
    void setDefaultFieldConfig(const FieldConfigType& config);

    // Boosts are 1 unless set.
    float getFieldBoost(const QString& field) const;
    void setFieldBoost(const QString& field, float boost);
    float getBoost() const;
    void setBoost(float boost);

protected:
    QRecursiveMutex& mutex() const { return m_mutex; }
    // The values added to the document, nothing computed.
    QStringList storedFieldValues(const QString& field) const;
    QStringList storedFieldNames() const;

private:
    mutable QRecursiveMutex m_mutex;
    int m_id;
    QStringList m_names;
    QHash<QString, QStringList> m_values;
    QHash<QString, FieldConfigType> m_configs;
    FieldConfigType m_defaultConfig;
    QHash<QString, float> m_boosts;
    float m_boost = 1.0f;
};

// A document read from an index, whose missing fields a calculator may
// compute on demand. Stored values always win over computed ones; a computed
// list is kept once it is not empty.
class VESK_EXPORT IndexedDocument : public Document
{
public:
    explicit IndexedDocument(int id = -1);
    IndexedDocument(const IndexedDocument& other);
    IndexedDocument& operator=(const IndexedDocument& other);
    ~IndexedDocument() override;

    void setFieldValueCalculator(std::shared_ptr<IFieldValueCalculator> calculator);
    std::shared_ptr<IFieldValueCalculator> getFieldValueCalculator() const;

    // Stored names, then the calculable names not stored.
    QStringList getFieldNames() const override;
    QStringList getFieldValues(const QString& field) const override;
    bool hasFieldValue(const QString& field) const override;

private:
    std::shared_ptr<IFieldValueCalculator> m_calculator;
    mutable QHash<QString, QStringList> m_calculated;
};

// A document with the hits marked: beside each field's original values it
// may hold highlighted values (HTML), which are then its current values.
class VESK_EXPORT HighlightedDocument : public IndexedDocument
{
public:
    explicit HighlightedDocument(int id = -1);
    HighlightedDocument(const HighlightedDocument& other);
    HighlightedDocument& operator=(const HighlightedDocument& other);
    ~HighlightedDocument() override;

    void setFieldHighlightedValue(const QString& field, const QString& value);
    void addFieldHighlightedValue(const QString& field, const QString& value);
    bool hasFieldHighlightedValue(const QString& field) const;
    QStringList getFieldHighlightedValues(const QString& field) const;
    void clearFieldHighlightedValues();

    QStringList getOriginalFieldValues(const QString& field) const;
    QString getOriginalFieldValue(const QString& field, const QString& separator = QStringLiteral(" ")) const;

    // Names with original or highlighted values.
    QStringList getFieldNames() const override;
    // The highlighted values when the field has any, else the original ones.
    QStringList getFieldValues(const QString& field) const override;
    bool hasFieldValue(const QString& field) const override;

private:
    QHash<QString, QStringList> m_highlighted;
    QStringList m_highlightedOrder;
};

} // namespace Vesk::Search

Q_DECLARE_METATYPE(std::shared_ptr<Vesk::Search::Document>)
