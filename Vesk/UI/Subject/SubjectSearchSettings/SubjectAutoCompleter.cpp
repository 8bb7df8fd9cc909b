#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"

#include "core/search/IIndexModel.h"
#include "core/text/SqlTextFunctions.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"

#include <QCompleter>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <memory>

namespace Vesk::UI::Subject {

namespace {

const QString kConnection = QStringLiteral("DedazedAutoComplete");

// Debian's SQLCipher has FTS4 but not FTS5: the table keeps its name, its
// columns and its word splitting (unicode61, FTS5's default).
const QString kCreate =
    QStringLiteral("CREATE VIRTUAL TABLE ftsKeyword USING fts4(Title,TitleNorm,tokenize=unicode61)");
const QString kFillKeywords = QStringLiteral(
    "insert into ftsKeyword select * from ( select keyword as Title,VESKNORMAL(keyword)as TitleNorm FROM "
    "keyword order by TitleNorm COLLATE  PERSIAN_COLLATION ASC) ");
const QString kFillTags = QStringLiteral(
    "insert into ftsKeyword select * from (select Tag as Title,VESKNORMAL(Tag) as TitleNorm  FROM Tag "
    "order by TitleNorm COLLATE  PERSIAN_COLLATION ASC) ");
// The column is named on the left of MATCH, so that the bound text is
// nothing but quoted words.
const QString kComplete =
    QStringLiteral("select title from ftsKeyWord where TitleNorm MATCH :string ORDER BY rowid LIMIT 100");

// The words of a prefix as an FTS query: each word quoted, the last one a
// prefix ("a" "b*"). Quotes and the query syntax's signs never reach the
// query; an empty text when no word is left.
QString matchText(const QString& prefix)
{
    const QString normal =
        Utility::TextPreProcess::normalizeWord(prefix, Utility::WordNormalizationSettings(0x0200));
    QStringList words;
    QString word;
    for (QChar c : normal) {
        if (c.isLetterOrNumber() || c.isMark() || c == QChar(0x200C)) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    if (words.isEmpty())
        return QString();
    QStringList quoted;
    for (int i = 0; i < words.size(); ++i)
        quoted.append(QLatin1Char('"') + words.at(i) +
                      (i + 1 == words.size() ? QStringLiteral("*\"") : QStringLiteral("\"")));
    return quoted.join(QLatin1Char(' '));
}

// Completes from the subjects' keywords and tags; all completers share the
// one prepared query and word-list model.
class AutoCompleter : public Vesk::AutoCompleter
{
public:
    AutoCompleter(QLineEdit* lineEdit, QSqlQuery* query) : Vesk::AutoCompleter(lineEdit), m_query(query)
    {
        // The query's answer is the completion list; the completer must not
        // filter it again by the text typed.
        completer()->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    }

    bool setCompletionPrefix(const QString& prefix) override
    {
        if (!Vesk::AutoCompleter::setCompletionPrefix(prefix))
            return false;
        auto* model = qobject_cast<QSqlQueryModel*>(completer()->model());
        if (!model || !m_query)
            return false;
        const QString match = matchText(prefix);
        if (match.isEmpty()) {
            model->clear();
            return false;
        }
        m_query->bindValue(QStringLiteral(":string"), match);
        const bool ran = m_query->exec();
        model->setQuery(*m_query);
        return ran;
    }

private:
    QSqlQuery* m_query;
};

// Makes the completion table when the database lacks it, and prepares the
// completion query on it.
void prepareCompletionQuery(QSqlDatabase& database, QSqlQuery& query)
{
    query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' and name = 'ftsKeyword'"));
    if (!query.next()) {
        // Filled in one transaction: a table left half filled would never
        // be filled again.
        database.transaction();
        const bool filled = query.exec(kCreate) && query.exec(kFillKeywords) && query.exec(kFillTags);
        if (filled) {
            database.commit();
        } else {
            qWarning() << "The keyword completion table cannot be made:" << query.lastError().text();
            database.rollback();
        }
    }
    query.prepare(kComplete);
}

} // namespace

void prepareSubjectAutoCompletion(Vesk::Search::IIndexModel* fullTextIndexModel, const QString& databasePath)
{
    if (!fullTextIndexModel)
        return;
    // A connection of the name on another file is not this database's.
    if (QSqlDatabase::contains(kConnection) &&
        QSqlDatabase::database(kConnection, false).databaseName() != databasePath)
        QSqlDatabase::removeDatabase(kConnection);
    auto* database = new QSqlDatabase;
    try {
        Vesk::openSqlCipherDatabase(*database, kConnection, databasePath, false);
    } catch (const std::exception& error) {
        qWarning() << "Keyword completion is not available:" << error.what();
        delete database;
        return;
    }
    auto* query = new QSqlQuery(*database);
    auto* words = new QSqlQueryModel;
    words->setParent(fullTextIndexModel);
    fullTextIndexModel->setWordsListModel(words);
    QObject::connect(fullTextIndexModel, &QObject::destroyed, [database, query] {
        delete query;
        delete database;
    });
    // The table is made when the first completer is, not as the program
    // starts: the first start would write it before its window is drawn.
    auto prepared = std::make_shared<bool>(false);
    fullTextIndexModel->setAutoCompleterFactory(
        [database, query, words, prepared](QLineEdit* lineEdit) -> Vesk::AutoCompleter* {
            if (!*prepared) {
                *prepared = true;
                prepareCompletionQuery(*database, *query);
            }
            auto* completer = new AutoCompleter(lineEdit, query);
            AutoCompleterSettings settings;
            settings.wordMode = 1;
            completer->setSettings(settings);
            completer->setModel(words);
            return completer;
        });
}

} // namespace Vesk::UI::Subject
