/*
 * Serves a find index in two forms: a view on a list model of paragraphs, or a database of words,
 * positions and stored content. The constructor settles the form, and the functions branch on
 * which of the two pointers is set; adding documents and transactions need the database and throw
 * without it. addDocument writes the stored fields as JSON text, and data() parses that text back
 * into a document's fields. A transaction is wrapped in a model reset, so views meet its changes
 * as one.
 */
#include "search/find/IndexModel.h"

#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/text/TextFinder.h"
#include "platform/db/SqlCipher.h"
#include "search/find/IndicesDatabase.h"

#include <QAbstractListModel>
#include <QPair>
#include <QVector>

#include <stdexcept>

namespace Vesk::Search::Find {

namespace {

// The source model's role whose value becomes a row's "page" field.
constexpr int kPageNoRole = 1291;

// Must escape whatever ContentReader could not take literally, above all quotes and backslashes,
// as data() reads this text back.
QString jsonString(const QString& text)
{
    QString out;
    // Room for the two quotes; escapes may make the string grow further.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            // The remaining control characters become four hex digits: 0x1f is written as 001f
            // after the backslash and the u. Characters outside ASCII are kept as they are.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads the stored content: one JSON object whose members hold scalars,
// where a name may come more than once (a field with several values). Any
// other text gives no members.
class ContentReader
{
public:
    explicit ContentReader(const QString& text) : m_text(text) {}

    // Keeps the members in the order of the text. A fault anywhere drops those already read, so
    // the caller gets the whole object or nothing.
    QVector<QPair<QString, QString>> members()
    {
        QVector<QPair<QString, QString>> result;
        skipSpace();
        if (!take(QLatin1Char('{')))
            return {};
        skipSpace();
        // An empty object is valid and has no members.
        if (!take(QLatin1Char('}'))) {
            for (;;) {
                QString name;
                QString value;
                skipSpace();
                if (!readString(&name))
                    return {};
                skipSpace();
                if (!take(QLatin1Char(':')))
                    return {};
                skipSpace();
                if (!readValue(&value))
                    return {};
                result.append({name, value});
                skipSpace();
                if (take(QLatin1Char('}')))
                    break;
                // After a comma the loop expects another name, so a comma before the closing brace
                // voids the text.
                if (!take(QLatin1Char(',')))
                    return {};
            }
        }
        skipSpace();
        // Anything but blanks after the closing brace voids the text as well.
        return m_at == m_text.size() ? result : QVector<QPair<QString, QString>>();
    }

private:
    // Moves on only when the character matches, so callers can try one and then another.
    bool take(QChar c)
    {
        if (m_at < m_text.size() && m_text.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    void skipSpace()
    {
        while (m_at < m_text.size() &&
               (m_text.at(m_at) == QLatin1Char(' ') || m_text.at(m_at) == QLatin1Char('\t') ||
                m_text.at(m_at) == QLatin1Char('\n') || m_text.at(m_at) == QLatin1Char('\r')))
            ++m_at;
    }
    // Appends the unescaped characters to the output, which the caller passes in empty. On failure
    // it may hold a part of the string.
    bool readString(QString* out)
    {
        if (!take(QLatin1Char('"')))
            return false;
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at++);
            if (c == QLatin1Char('"'))
                return true;
            if (c != QLatin1Char('\\')) {
                *out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            const QChar e = m_text.at(m_at++);
            switch (e.unicode()) {
            case '"':
            case '\\':
            case '/':
                *out += e;
                break;
            case 'b':
                *out += QLatin1Char('\b');
                break;
            case 'f':
                *out += QLatin1Char('\f');
                break;
            case 'n':
                *out += QLatin1Char('\n');
                break;
            case 'r':
                *out += QLatin1Char('\r');
                break;
            case 't':
                *out += QLatin1Char('\t');
                break;
            case 'u': {
                // Four digits must be left in the text. A character beyond the 16-bit range comes
                // as two such escapes, and the two units appended in turn form its surrogate pair.
                if (m_at + 4 > m_text.size())
                    return false;
                bool ok = false;
                const ushort code = m_text.mid(m_at, 4).toUShort(&ok, 16);
                if (!ok)
                    return false;
                m_at += 4;
                *out += QChar(code);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    // Numbers, true and false are kept as their text; nested objects and arrays are refused. The
    // character that ends a bare value is not consumed: for 12} the token is 12, and members()
    // still finds the brace.
    bool readValue(QString* out)
    {
        if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('"'))
            return readString(out);
        const int start = m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at);
            if (c == QLatin1Char(',') || c == QLatin1Char('}') || c.isSpace())
                break;
            if (c == QLatin1Char('{') || c == QLatin1Char('[') || c == QLatin1Char('"'))
                return false;
            ++m_at;
        }
        const QString token = m_text.mid(start, m_at - start);
        // No value at all, as when a comma follows the colon directly.
        if (token.isEmpty())
            return false;
        *out = token == QLatin1String("null") ? QString() : token;
        return true;
    }

    // A reference, so the text must outlive the reader. data() creates and uses the reader within
    // one expression, and the members returned are strings of their own.
    const QString& m_text;
    int m_at = 0;
};

std::runtime_error notSupported()
{
    return std::runtime_error("Not supported!");
}

} // namespace

namespace Private {

struct IndexModelImpl
{
    // Not owned: the list model must live as long as this index uses it.
    QAbstractListModel* source = nullptr;
    // Null in the list-model form.
    std::unique_ptr<IndicesDatabase> database;
    // A transaction's model reset is open.
    bool resetOpen = false;
};

} // namespace Private

IndexModel::IndexModel(const Analyzer& analyzer, QObject* parent)
    : IndexModel(sqliteMemoryDBFileName(), analyzer, parent)
{}

IndexModel::IndexModel(const QString& path, const Analyzer& analyzer, QObject* parent)
    : IIndexModel(parent), d(std::make_unique<Private::IndexModelImpl>())
{
    setDefaultAnalyzer(analyzer);
    d->database = std::make_unique<Private::IndicesDatabase>(path);
}

IndexModel::IndexModel(QAbstractListModel* source, const Analyzer& analyzer, QObject* parent)
    : IIndexModel(parent), d(std::make_unique<Private::IndexModelImpl>())
{
    setDefaultAnalyzer(analyzer);
    d->source = source;
}

IndexModel::~IndexModel()
{
    // Drops a transaction left open. The check comes first because rollbackTransaction throws
    // without a database, and an exception leaving a destructor ends the program.
    if (d->database)
        rollbackTransaction();
}

int IndexModel::addDocument(const Document& document, const Analyzer*)
{
    if (!d->database)
        throw notSupported();
    // The words of all fields go into one list, so a hit tells the document but not the field.
    QStringList words;
    QString members;
    for (const QString& field : document.getFieldNames()) {
        const FieldConfigType config = document.getFieldConfig(field);
        for (const QString& value : document.getFieldValues(field)) {
            // With 1 the value is indexed whole, as a single word; with 2 it is split by the
            // finder's own tokenizer, as searchDb splits the query. Other values leave the field
            // out of the search, though it may still be stored.
            if (config.index == 1)
                words.append(value);
            else if (config.index == 2)
                words.append(Utility::TextFinder::tokenizeText(value));
            if (config.store == 1) {
                if (!members.isEmpty())
                    members += QLatin1Char(',');
                // A field with several values repeats its name: a and b under title become
                // "title":"a","title":"b". ContentReader returns such repeats one by one.
                members += jsonString(field) + QLatin1Char(':') + jsonString(value);
            }
        }
    }
    // Without a stored field the content is a null string and not an empty object; the reader
    // finds no members in either.
    const QString content = members.isEmpty() ? QString() : QLatin1Char('{') + members + QLatin1Char('}');
    return d->database->insertDocument(words, content) ? 0 : -1;
}

void IndexModel::deleteDocument(const Document&, const Analyzer*)
{
    throw notSupported();
}

void IndexModel::deleteAll()
{
    throw notSupported();
}

// The word and position tables are kept whole by every insert: there is
// nothing to merge or compact.
void IndexModel::optimize() {}

bool IndexModel::startTransaction()
{
    if (!d->database)
        throw notSupported();
    // A second start before the end must not open a second reset, as the end closes just one.
    if (!d->resetOpen) {
        beginResetModel();
        d->resetOpen = true;
    }
    return d->database->transaction();
}

bool IndexModel::commitTransaction()
{
    if (!d->database)
        throw notSupported();
    const bool ok = d->database->commit();
    // The reset is closed whether or not the commit worked; otherwise the views would stay in the
    // middle of it.
    if (d->resetOpen) {
        d->resetOpen = false;
        endResetModel();
    }
    return ok;
}

bool IndexModel::rollbackTransaction()
{
    if (!d->database)
        throw notSupported();
    const bool ok = d->database->rollback();
    // This also runs without a transaction, from reset() and the destructor. The flag then
    // prevents an endResetModel() that has no beginning.
    if (d->resetOpen) {
        d->resetOpen = false;
        endResetModel();
    }
    return ok;
}

int IndexModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (d->source)
        return d->source->rowCount();
    // A negative count from the database is shown as no rows.
    return d->database ? qMax(0, d->database->documentCount()) : 0;
}

QVariant IndexModel::data(const QModelIndex& index, int role) const
{
    if (role == DocumentRole) {
        if (!index.isValid())
            return QVariant();
        // FindProxyModel::data() casts the document to this class, so a plain Document would leave
        // its rows without one.
        auto document = std::make_shared<HighlightedDocument>(index.row());
        if (d->source) {
            const QModelIndex source = d->source->index(index.row(), index.column());
            document->addFieldValue(QStringLiteral("text"), source.data(Qt::DisplayRole).toString());
            // Paragraphs get a page field only if the source model names that role.
            if (d->source->roleNames().contains(kPageNoRole))
                document->addFieldValue(QStringLiteral("page"), source.data(kPageNoRole).toString());
        } else if (d->database) {
            for (const auto& member : ContentReader(d->database->documentContent(index.row())).members())
                document->addFieldValue(member.first, member.second);
        }
        // Called once the fields are in place, so the hook sees the complete document.
        onReadDocument(document);
        return QVariant::fromValue(std::shared_ptr<Document>(document));
    }
    // The row serves as the id, which fits searchDb, where the ids of hits are used as rows.
    if (role == IdRole)
        return index.row();
    if (d->source)
        return d->source->index(index.row(), index.column()).data(role);
    return IIndexModel::data(index, role);
}

QAbstractListModel* IndexModel::sourceModel() const
{
    return d->source;
}

QString IndexModel::IndicesPath() const
{
    return d->database ? d->database->path() : QString();
}

bool IndexModel::isIndicesInRAM() const
{
    const QString path = IndicesPath();
    // SQLite takes a memory database as a URI with this parameter; both parts must be there. The
    // list-model form has an empty path and so gives false.
    return path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) &&
           path.contains(QLatin1String("mode=memory"), Qt::CaseInsensitive);
}

void IndexModel::reset(const Analyzer* analyzer)
{
    // Discards what is not committed; documents already committed stay in the index.
    if (d->database)
        rollbackTransaction();
    // A null analyzer keeps the present one.
    if (analyzer)
        setDefaultAnalyzer(*analyzer);
}

QList<int> IndexModel::findWordDocument(const QStringList& words, bool wholeWords, bool withContent) const
{
    // Empty in the list-model form, whose text the proxy scans itself.
    return d->database ? d->database->findWordDocument(words, wholeWords, withContent) : QList<int>();
}

Private::IndicesDatabase* IndexModel::database() const
{
    // The index keeps ownership. Null in the list-model form.
    return d->database.get();
}

} // namespace Vesk::Search::Find
