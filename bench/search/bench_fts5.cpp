// The peer side of bench_fts: SQLite FTS5 (Debian's libsqlite3, unicode61
// with remove_diacritics 2) on the corpus and queries bench_fts wrote. Kept a
// program of its own because the project's programs link SQLCipher, whose
// symbols would stand in for libsqlite3's. Prints "name value" lines.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Milliseconds on the steady clock, which clock adjustments can't move. Its zero point is
// arbitrary, so only the difference of two calls means anything.
double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> lines(const char* path)
{
    std::vector<std::string> out;
    // An empty line becomes an empty item, and a file that can't be opened gives an empty list.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_fts5: %s\n", error ? error : "error");
        // SQLite allocates the message, so it is released here; sqlite3_free takes null as well.
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Runs a statement with one bound text; the rows it gave.
int run(sqlite3_stmt* statement, const std::string& text)
{
    // A statement that has been stepped takes no new binding until it is reset. Resetting at the
    // start lets callers run one prepared statement again and again.
    sqlite3_reset(statement);
    // The size is in bytes, and SQLITE_TRANSIENT makes SQLite keep a copy of its own.
    sqlite3_bind_text(statement, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    int rows = 0;
    // An INSERT gives no rows: the first step does all its work and the result is 0.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Fetching every column as text puts the cost of handing over the results into the
        // measured time.
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            sqlite3_column_text(statement, c);
        ++rows;
    }
    return rows;
}

void timed(sqlite3* db, const char* name, const char* sql, const std::vector<std::string>& queries)
{
    sqlite3_stmt* statement = nullptr;
    // Prepared once, outside the clock, so the times hold execution and fetching but no SQL
    // parsing.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_fts5: %s\n", sqlite3_errmsg(db));
        return;
    }
    std::vector<double> times;
    for (const std::string& query : queries) {
        const double start = now();
        run(statement, query);
        times.push_back(now() - start);
    }
    sqlite3_finalize(statement);
    std::sort(times.begin(), times.end());
    // With 30 sorted times the median is item 15 and the p95 is item 28 (30 * 95 / 100, rounded
    // down).
    std::printf("%s %f %f\n", name, times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)]);
}

} // namespace

// bench_fts5 <corpus> <words> <phrases> <prefixes> <checks>: every file one item a line; a check line
// is "<text>\t<query>".
int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: bench_fts5 corpus words phrases prefixes checks\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        return 1;
    if (!exec(db, "CREATE VIRTUAL TABLE t USING fts5(body, tokenize = 'unicode61 remove_diacritics 2')"))
        return 1;
    const std::vector<std::string> corpus = lines(argv[1]);
    const double start = now();
    // One transaction spares a commit per paragraph. The corpus is read before the clock starts,
    // while the COMMIT is inside the measured time.
    exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(body) VALUES (?)", -1, &insert, nullptr);
    for (const std::string& paragraph : corpus)
        run(insert, paragraph);
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    std::printf("index %f\n", now() - start);

    // Double quotes make an item an FTS5 string: a word such as AND is then text rather than an
    // operator, and several words must match as a phrase.
    const auto quoted = [](const std::vector<std::string>& items, const char* before, const char* after) {
        std::vector<std::string> out;
        for (const std::string& item : items)
            out.push_back(before + item + after);
        return out;
    };
    const std::vector<std::string> words = lines(argv[2]);
    timed(db, "word", "SELECT rowid FROM t WHERE t MATCH ? ORDER BY rank LIMIT 20", quoted(words, "\"", "\""));
    timed(db, "phrase", "SELECT rowid FROM t WHERE t MATCH ? ORDER BY rank LIMIT 20",
          quoted(lines(argv[3]), "\"", "\""));
    // The item ab becomes "ab" *, which matches tokens that begin with ab.
    timed(db, "prefix", "SELECT rowid FROM t WHERE t MATCH ? ORDER BY rank LIMIT 20",
          quoted(lines(argv[4]), "\"", "\" *"));
    // The same words and ordering as the word run, so the difference between the two is the cost
    // of building snippets of up to 25 tokens.
    timed(db, "highlight",
          "SELECT snippet(t, 0, '<b>', '</b>', '...', 25) FROM t WHERE t MATCH ? ORDER BY rank LIMIT 20",
          quoted(words, "\"", "\""));

    // Each check in a table of its own: does the query find the text?
    int number = 0;
    for (const std::string& check : lines(argv[5])) {
        // For "ab\tcd" the tab is at 2, so the text is "ab" and the query "cd". Without a tab,
        // npos + 1 wraps to 0 and the whole line serves as both text and query.
        const size_t tab = check.find('\t');
        sqlite3* one = nullptr;
        sqlite3_open(":memory:", &one);
        exec(one, "CREATE VIRTUAL TABLE t USING fts5(body, tokenize = 'unicode61 remove_diacritics 2')");
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(one, "INSERT INTO t(body) VALUES (?)", -1, &statement, nullptr);
        run(statement, check.substr(0, tab));
        // Finalized before the variable is used again for the query; the connection can close only
        // once both statements are gone.
        sqlite3_finalize(statement);
        sqlite3_prepare_v2(one, "SELECT rowid FROM t WHERE t MATCH ?", -1, &statement, nullptr);
        const int found = run(statement, "\"" + check.substr(tab + 1) + "\"");
        sqlite3_finalize(statement);
        sqlite3_close(one);
        std::printf("check%d %d\n", number++, found > 0 ? 1 : 0);
    }
    sqlite3_close(db);
    return 0;
}
