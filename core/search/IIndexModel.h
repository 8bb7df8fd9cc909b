#pragma once

#include "core/search/Analyzer.h"
#include "core/search/Types.h"
#include "platform/os/Export.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>

class QLineEdit;

namespace Vesk {
class AutoCompleter;
}

namespace Vesk::Search {

class Document;
class HighlightedDocument;

// An index of documents, shown as a table whose rows are the documents.
// Every change happens inside a transaction. Columns are named by field
// (horizontal header, edit, display and IdRole); a cell shows its row's
// values of that field.
class VESK_EXPORT IIndexModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using OnReadDocumentFunction = std::function<void(std::shared_ptr<HighlightedDocument>& document)>;
    using AutoCompleterFactory = std::function<Vesk::AutoCompleter*(QLineEdit* lineEdit)>;
    // Asked before a commit ends; false keeps the transaction open.
    using CommitCallback = std::function<bool(IIndexModel* model)>;

    explicit IIndexModel(QObject* parent = nullptr);
    ~IIndexModel() override;

    // The words a search line completes from; not owned.
    virtual QAbstractItemModel* wordListModel() const;
    virtual void setWordsListModel(QAbstractItemModel* model);
    virtual Analyzer defaultAnalyzer() const;
    virtual void setDefaultAnalyzer(const Analyzer& analyzer);
    virtual SimilarityType similarityType() const;
    virtual void setSimilarityType(const SimilarityType& type);
    // The analyzer may be null: the default one is used.
    virtual int addDocument(const Document& document, const Analyzer* analyzer) = 0;
    virtual void deleteDocument(const Document& document, const Analyzer* analyzer) = 0;
    // The cells the open transaction changed; here every cell, or two
    // invalid indexes when the index is empty.
    virtual std::pair<QModelIndex, QModelIndex> getChangedData() const;
    // Runs the on-read function on a document just read from the index.
    virtual void onReadDocument(std::shared_ptr<HighlightedDocument>& document) const;
    virtual void setOnReadDocumentFunction(OnReadDocumentFunction function);
    virtual QMap<IndexPropertyName, QString> getIndexProperties() const;
    virtual void setIndexProperties(const QMap<IndexPropertyName, QString>& properties);
    // Lets views read the index afresh.
    virtual void reload();
    // True when the index's files are there but cannot be read, so that only
    // writing it anew can mend it; a failed write that left the last commit
    // whole is not damage.
    virtual bool isDamaged() const;
    virtual void deleteAll() = 0;
    virtual void optimize() = 0;
    virtual bool startTransaction() = 0;
    virtual bool rollbackTransaction() = 0;
    virtual bool commitTransaction() = 0;

    // What separates the values of a field shown in one cell.
    virtual QString multiValueFieldSeparator() const;

    // A field of one term per document, by document number: `values` names
    // each value once, `ordinals[number]` the position of its document's
    // value there, or -1 for a deleted document or one without the field.
    struct FieldColumn
    {
        QVector<int> ordinals;
        QStringList values;
    };
    // The column of a field as the current reader has it, kept until the
    // index changes; null when the engine keeps none, and then a caller
    // reads the documents (DocumentRole) instead. Any thread.
    virtual std::shared_ptr<const FieldColumn> fieldColumn(const QString& field) const;

    void setAutoCompleterFactory(AutoCompleterFactory factory);
    AutoCompleterFactory autoCompleterFactory() const;

    // The process-wide commit callback; empty by default.
    static CommitCallback commitCallback();
    static void setCommitCallback(CommitCallback callback);

    // A field's values joined by the separator; a null string without a
    // document.
    static QString Document2String(const Document* document, const QString& field, const QString& separator);

    // The field name of a column (its horizontal header).
    QString columnFieldName(int column) const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;
    // IdRole: the row. Display and MultiValueRole: the values of the
    // column's field in the row's document (DocumentRole).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QPointer<QAbstractItemModel> m_wordListModel;
    Analyzer m_defaultAnalyzer;
    SimilarityType m_similarityType;
    OnReadDocumentFunction m_onRead;
    AutoCompleterFactory m_autoCompleterFactory;
    QStringList m_columns{QString()};
};

} // namespace Vesk::Search
