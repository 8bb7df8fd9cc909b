/*
 * Offers completions gathered anew for each prefix from two sources, a vocabulary model and a
 * words-and-roots database. setCompletionPrefix lets runVocabulary and runWordsRoots add to one
 * list, puts it in m_rows and then hands the prefix to the base completer, which works on m_rows.
 * Either source may be absent; a non-empty m_connection is the sign that the database was opened.
 */
#include "Vesk/UI/Core/SearchLineEdit/IndexAutoCompleter.h"

#include "core/models/ProxyModels.h"
#include "core/settings/Settings.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/SqlCipher.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringListModel>

#include <exception>

namespace Vesk::UI::Core {

namespace {

constexpr int kRows = 20;
// Up to 20 * 3 = 60 keys are read to find 20 different words; words with more keys than that can
// make the list shorter.
constexpr int kKeysPerWord = 3;

} // namespace

IndexAutoCompleter::IndexAutoCompleter(QLineEdit* lineEdit, const QString& wordsRootsPath)
    : AutoCompleter(lineEdit), m_rows(new QStringListModel(this))
{
    if (!wordsRootsPath.isEmpty() && QFile::exists(wordsRootsPath)) {
        const QString connection = QStringLiteral("SearchLineEdit RootsWords Completion ") + wordsRootsPath;
        QSqlDatabase db;
        try {
            Db::openSqlCipherDatabase(db, connection, wordsRootsPath, false);
            // Set only after opening did not throw, so hasWordsRoots stays false on failure. Just
            // the name is kept; runWordsRoots looks the connection up by it.
            m_connection = connection;
        } catch (const std::exception& e) {
            // Completion goes on from the vocabulary alone, which the log says once.
            static bool said = false;
            if (!said)
                qWarning("Completion: without words and roots, the words-and-roots list cannot be opened: %s",
                         e.what());
            said = true;
        }
    }
    // The base version is called on purpose: this class's setModel would take the rows for the
    // vocabulary.
    if (hasWordsRoots())
        AutoCompleter::setModel(m_rows);
}

IndexAutoCompleter::~IndexAutoCompleter() = default;

void IndexAutoCompleter::setModel(QAbstractItemModel* model)
{
    // The rows shown are gathered anew for every prefix; the vocabulary
    // only answers the queries.
    m_vocabulary = model;
    AutoCompleter::setModel(model || hasWordsRoots() ? m_rows : nullptr);
}

bool IndexAutoCompleter::runVocabulary(const QString& prefix, QStringList& rows)
{
    // Any other kind of model, or one destroyed since, ends in a null pointer here and adds no
    // rows.
    auto* proxy = qobject_cast<Vesk::IdentityProxyModel*>(m_vocabulary.data());
    auto* sql = proxy ? qobject_cast<QSqlQueryModel*>(proxy->sourceModel()) : nullptr;
    if (!sql)
        return false;
    QSqlQuery query = sql->query();
    query.bindValue(QStringLiteral(":string"), prefix);
    const bool ran = query.exec();
    // Handing the query back makes the model read its result again; the proxy's rows below depend
    // on it.
    sql->setQuery(query);
    for (int row = 0; row < proxy->rowCount(); ++row)
        rows << proxy->index(row, 0).data().toString();
    return ran;
}

bool IndexAutoCompleter::runWordsRoots(const QString& prefix, QStringList& rows)
{
    if (!hasWordsRoots())
        return false;
    const QString normal =
        Utility::TextPreProcess::normalizeWord(prefix, Utility::WordNormalizationSettings(0x0200));
    // With false, a closed connection is not opened here.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // A word is a key for each of its spellings (joined, or written with
    // the non-joiner) and is offered once: a few more keys than words.
    query.prepare(QStringLiteral("SELECT Word FROM Words WHERE WordNormal >= ? AND WordNormal < ? "
                                 "ORDER BY WordNormal, Id LIMIT %1")
                      .arg(kRows * kKeysPerWord));
    query.addBindValue(normal);
    // The upper bound makes this a prefix search: for ab the range takes in ab and abc but not ac.
    query.addBindValue(normal + QChar(0xFFFF));
    const bool ran = query.exec();
    QStringList words;
    // Counted in a list of its own, so rows already gathered from the vocabulary do not use up the
    // 20.
    while (words.size() < kRows && query.next()) {
        const QString word = query.value(0).toString();
        if (!words.contains(word))
            words << word;
    }
    rows << words;
    return ran;
}

bool IndexAutoCompleter::setCompletionPrefix(const QString& prefix)
{
    if (prefix.isEmpty() || prefix.size() < settings().minimumPrefixLength)
        return false;
    QStringList rows;
    // Both calls stand outside the return expression, where || would skip the second after a
    // success. The vocabulary goes first, and removeDuplicates keeps the first of equal rows, so
    // its order leads.
    const bool vocabulary = runVocabulary(prefix, rows);
    const bool words = runWordsRoots(prefix, rows);
    rows.removeDuplicates();
    // The rows are in place before the completer filters them.
    m_rows->setStringList(rows);
    // A source counts as successful when its query ran, even if it found nothing.
    return AutoCompleter::setCompletionPrefix(prefix) && (vocabulary || words);
}

Vesk::AutoCompleter* createIndexAutoCompleter(QLineEdit* lineEdit)
{
    // No vocabulary is set here; until the caller gives one through setModel, the words-and-roots
    // database is the sole source.
    auto* completer = new IndexAutoCompleter(lineEdit, Settings::getDecoratedWords_RootsDbPath());
    Vesk::AutoCompleterSettings settings;
    settings.wordMode = 1;
    completer->setSettings(settings);
    return completer;
}

} // namespace Vesk::UI::Core
