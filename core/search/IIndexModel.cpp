/*
 * Supplies the table behaviour that index models share: named columns, cell text drawn from
 * documents, and stored settings. A cell is resolved in steps: data() turns the column into a
 * field name, asks itself for the row's document under DocumentRole, and then reads that field.
 * Columns therefore need a name, given through setHeaderData(), before their cells show anything.
 * The commit callback is shared by the whole process and guarded by a mutex; the per-model
 * settings have no lock.
 */
#include "core/search/IIndexModel.h"

#include "core/models/Roles.h"
#include "core/search/Document.h"

#include <QMutex>
#include <QMutexLocker>

namespace Vesk::Search {

namespace {

QMutex g_commitMutex;
IIndexModel::CommitCallback g_commitCallback;

} // namespace

IIndexModel::IIndexModel(QObject* parent) : QAbstractTableModel(parent) {}

IIndexModel::~IIndexModel() = default;

// Held in a QPointer, so this turns null by itself once the word list model is destroyed
// elsewhere.
QAbstractItemModel* IIndexModel::wordListModel() const
{
    return m_wordListModel;
}

void IIndexModel::setWordsListModel(QAbstractItemModel* model)
{
    m_wordListModel = model;
}

Analyzer IIndexModel::defaultAnalyzer() const
{
    return m_defaultAnalyzer;
}

void IIndexModel::setDefaultAnalyzer(const Analyzer& analyzer)
{
    m_defaultAnalyzer = analyzer;
}

SimilarityType IIndexModel::similarityType() const
{
    return m_similarityType;
}

void IIndexModel::setSimilarityType(const SimilarityType& type)
{
    m_similarityType = type;
}

std::pair<QModelIndex, QModelIndex> IIndexModel::getChangedData() const
{
    const int rows = rowCount();
    if (rows <= 0)
        return {QModelIndex(), QModelIndex()};
    // Both corners are inclusive: 5 rows and 3 columns give (0, 0) and (4, 2).
    return {index(0, 0), index(rows - 1, columnCount() - 1)};
}

// The pointer is passed by reference, so the function may change the document or put another in
// its place; with no function set it stays as it is.
void IIndexModel::onReadDocument(std::shared_ptr<HighlightedDocument>& document) const
{
    if (m_onRead)
        m_onRead(document);
}

void IIndexModel::setOnReadDocumentFunction(OnReadDocumentFunction function)
{
    m_onRead = std::move(function);
}

QMap<IndexPropertyName, QString> IIndexModel::getIndexProperties() const
{
    return {};
}

void IIndexModel::setIndexProperties(const QMap<IndexPropertyName, QString>&) {}

bool IIndexModel::isDamaged() const
{
    return false;
}

void IIndexModel::reload()
{
    // The reset makes views drop what they hold and query again; persistent indexes into the model
    // become invalid.
    beginResetModel();
    endResetModel();
}

QString IIndexModel::multiValueFieldSeparator() const
{
    return QStringLiteral(" | ");
}

std::shared_ptr<const IIndexModel::FieldColumn> IIndexModel::fieldColumn(const QString&) const
{
    return nullptr;
}

void IIndexModel::setAutoCompleterFactory(AutoCompleterFactory factory)
{
    m_autoCompleterFactory = std::move(factory);
}

IIndexModel::AutoCompleterFactory IIndexModel::autoCompleterFactory() const
{
    return m_autoCompleterFactory;
}

// Returns a copy, so the caller runs the callback without holding the mutex, and a callback that
// calls setCommitCallback() does not deadlock.
IIndexModel::CommitCallback IIndexModel::commitCallback()
{
    QMutexLocker lock(&g_commitMutex);
    return g_commitCallback;
}

void IIndexModel::setCommitCallback(CommitCallback callback)
{
    QMutexLocker lock(&g_commitMutex);
    g_commitCallback = std::move(callback);
}

QString IIndexModel::Document2String(const Document* document, const QString& field, const QString& separator)
{
    if (!document)
        return QString();
    return document->getFieldValue(field, separator);
}

// An unnamed column and one out of range both give an empty name, which data() treats alike as
// nothing to show.
QString IIndexModel::columnFieldName(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : QString();
}

int IIndexModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant IIndexModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size() &&
        (role == Qt::DisplayRole || role == Qt::EditRole || role == IdRole))
        return m_columns.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool IIndexModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // IdRole is refused here although headerData() answers to it: a name is read under three roles
    // but written under two.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_columns[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool IIndexModel::insertColumns(int column, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count <= 0 || column < 0 || column > m_columns.size())
        return false;
    // Qt wants the last new column inclusive: 2 columns at position 1 are announced as 1 to 2.
    // They start without a name, so their cells are blank until setHeaderData().
    beginInsertColumns(parent, column, column + count - 1);
    for (int i = 0; i < count; ++i)
        m_columns.insert(column, QString());
    endInsertColumns();
    return true;
}

QHash<int, QByteArray> IIndexModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(DocumentRole, "document");
    names.insert(IdRole, "id");
    names.insert(ScoreRole, "score");
    names.insert(MultiValueRole, "multiValue");
    return names;
}

QVariant IIndexModel::data(const QModelIndex& index, int role) const
{
    // Answered before the validity check, so an invalid index yields -1.
    if (role == IdRole)
        return index.row();
    if ((role == Qt::DisplayRole || role == MultiValueRole) && index.isValid()) {
        const QString field = columnFieldName(index.column());
        if (field.isEmpty())
            return QVariant();
        // This call is virtual. The implementation here returns nothing for DocumentRole, so cells
        // stay blank unless a derived model supplies the document.
        const auto document = data(index, DocumentRole).value<std::shared_ptr<Document>>();
        if (!document)
            return QVariant();
        if (role == MultiValueRole)
            return document->getFieldValues(field);
        return Document2String(document.get(), field, multiValueFieldSeparator());
    }
    return QVariant();
}

} // namespace Vesk::Search
