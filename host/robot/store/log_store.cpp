/*
 * Keeps submitted logs and the published results of a check in one SQLite file, used through a
 * single connection that LogStore::State guards with a mutex. Open creates the schema and brings
 * an earlier store's tables up to it, running DropRenderedPages, then AddPublicationColumns, then
 * AddGenerations. Add writes each log and points the station's counting row at it in one write
 * transaction, and the reading methods take their rows through the same connection.
 * PublicationWriter borrows that State and takes a fresh generation number. It writes its rows
 * under that number in short transactions, checking each time that no later writer has begun, and
 * its Commit switches the one publication head row to its generation. Readers join every
 * publication table on the head's generation, so rows of unfinished or superseded writers stay
 * unseen until DeleteEarlierGenerations removes them.
 */
#include "host/robot/store/log_store.h"

#include "base/file_names.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

namespace stats::robot {
namespace {

// Execute runs this whole text, and the upgrades run it again after they drop or rename a table;
// every statement here is IF NOT EXISTS, so it makes only what is absent. logs keeps every log
// received and is never updated. counting maps each call to the one logs row that counts, and
// because call is its primary key a station has at most one such row.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS logs (
    id          INTEGER PRIMARY KEY,
    call        TEXT NOT NULL CHECK (call <> ''),
    category    TEXT NOT NULL,
    source      TEXT NOT NULL,
    received_at TEXT NOT NULL,
    qso_lines   INTEGER NOT NULL,
    claimed     TEXT NOT NULL,
    computed    INTEGER NOT NULL,
    raw         BLOB NOT NULL
);
CREATE INDEX IF NOT EXISTS logs_by_call ON logs (call, id);
CREATE TABLE IF NOT EXISTS counting (
    call   TEXT PRIMARY KEY,
    log_id INTEGER NOT NULL REFERENCES logs (id)
);
-- A check's publication is written under a generation of its own (its
-- rows a part at a time, in short transactions) and shown once its head
-- row here, one at most, names that generation: readers take the rows of
-- the head's generation only, the others being a publication still written,
-- one given up, or the earlier one not deleted yet. A store published
-- before generations has its publication as generation 0.
CREATE TABLE IF NOT EXISTS publication (
    id           INTEGER PRIMARY KEY CHECK (id = 1),
    published_at TEXT NOT NULL,
    results_csv  TEXT NOT NULL,
    ubn_csv      TEXT NOT NULL,
    clocks_csv   TEXT NOT NULL DEFAULT '',
    generation   INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS publication_results (
    position   INTEGER PRIMARY KEY, -- in the table's order within a generation
    station    TEXT NOT NULL,
    category   TEXT NOT NULL,
    qsos       INTEGER NOT NULL,
    confirmed  INTEGER NOT NULL,
    credited   INTEGER NOT NULL DEFAULT 0,
    claimed    TEXT NOT NULL,
    score      INTEGER NOT NULL,
    section    TEXT NOT NULL DEFAULT '',
    remarks    TEXT NOT NULL DEFAULT '',
    generation INTEGER NOT NULL DEFAULT 0
);
-- ubn.csv in parts, in their order; a store published before keeps its
-- whole in publication.ubn_csv, which later publications leave empty.
CREATE TABLE IF NOT EXISTS publication_ubn_csv (
    part       INTEGER PRIMARY KEY,
    bytes      BLOB NOT NULL,
    generation INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS publication_stations (
    generation INTEGER NOT NULL,
    file_base  TEXT NOT NULL,
    call       TEXT NOT NULL,
    report     TEXT NOT NULL,
    PRIMARY KEY (generation, file_base)
);
-- The last generation a publication was begun under.
CREATE TABLE IF NOT EXISTS publication_generation (
    id   INTEGER PRIMARY KEY CHECK (id = 1),
    last INTEGER NOT NULL
);
)sql";

// Made after AddGenerations, which gives an earlier store's tables the column.
constexpr const char* kGenerationIndexes = R"sql(
CREATE INDEX IF NOT EXISTS publication_results_by_generation
    ON publication_results (generation, position);
CREATE INDEX IF NOT EXISTS publication_ubn_csv_by_generation
    ON publication_ubn_csv (generation, part);
)sql";

// One prepared statement, finalized however the scope is left.
class Statement {
  public:
    // Prepares the whole text (length -1 reads to the terminating NUL); a failure throws from the
    // constructor, so the destructor never runs on a statement that was not prepared.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    // Not copyable: two copies would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    // Bound with SQLITE_TRANSIENT, so SQLite copies the text and the caller's string may go away
    // before Step.
    Statement& Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // A text that outlives the statement's step, bound without a copy.
    Statement& BindLarge(int index, std::string_view text) {
        // With SQLITE_STATIC, SQLite reads the caller's memory at each step, so the text must stay
        // alive and unchanged until the statement is reset or rebound; Reset clears the bindings
        // for that reason.
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_STATIC));
        return *this;
    }
    // logs.raw is NOT NULL, so an empty log's bytes take the zeroblob path below.
    Statement& BindBlob(int index, std::string_view bytes) {
        // A zero-length blob must still be a blob, not NULL.
        Check(bytes.empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                            : sqlite3_bind_blob(stmt_, index, bytes.data(),
                                                static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // Bytes that outlive the statement's step, bound without a copy.
    Statement& BindLargeBlob(int index, std::string_view bytes) {
        // Same contract as BindLarge; AppendUbnCsv uses it for parts that may be megabytes,
        // sparing a copy of each.
        Check(sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_STATIC));
        return *this;
    }
    // Every integer, sizes and counts included, is bound as a 64-bit value; callers cast size_t to
    // long long.
    Statement& Bind(int index, long long value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }

    // True while there is a row.
    bool Step() {
        // SQLITE_ROW means a row is ready for Text and Int, and SQLITE_DONE means the statement
        // finished. Any other code, SQLITE_BUSY after the busy timeout runs out included, becomes
        // a StoreError carrying the connection's message.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw StoreError(std::string("the store failed: ") + sqlite3_errmsg(db_));
        }
        return false;
    }
    // Lets a prepared statement run again with new values; clearing the bindings too means no
    // pointer bound by BindLarge or BindLargeBlob stays bound after the call that bound it.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // For statements that return no rows, or whose rows are not wanted: it steps until SQLITE_DONE
    // and throws as Step does.
    void Run() {
        while (Step()) {
        }
    }

    // Reads through sqlite3_column_blob, so TEXT and BLOB columns both come back byte for byte,
    // embedded NULs included; a NULL column gives a null pointer and so an empty string.
    std::string Text(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        const int size = sqlite3_column_bytes(stmt_, column);
        return bytes == nullptr ? std::string()
                                : std::string(bytes, static_cast<std::size_t>(size));
    }
    // A NULL column reads as 0.
    long long Int(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    // Every bind goes through here, so any bind failure throws with the connection's message.
    void Check(int rc) {
        if (rc != SQLITE_OK) {
            throw StoreError(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
        }
    }

    // Kept for error messages only; the statement does not own the connection.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// sqlite3_exec runs each semicolon-separated statement of the text in turn and stops at the first
// that fails. Its own message is preferred, with the connection's as the fallback, and it is freed
// before the throw.
void Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("the store failed: " + text);
    }
}

// A write transaction that rolls back unless committed. IMMEDIATE takes the
// write lock at once, so a busy store makes it wait (busy timeout) rather
// than fail halfway.
class WriteTransaction {
  public:
    // If the write lock is not had within the busy timeout, BEGIN IMMEDIATE fails, the constructor
    // throws and no transaction is open.
    explicit WriteTransaction(sqlite3* db) : db_(db) { Execute(db, "BEGIN IMMEDIATE"); }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    // Runs while an exception unwinds, so it must not throw: a failed ROLLBACK is ignored.
    ~WriteTransaction() {
        if (!committed_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    // committed_ is set only after COMMIT succeeds, so a failed commit still gets its rollback in
    // the destructor.
    void Commit() {
        Execute(db_, "COMMIT");
        committed_ = true;
    }

  private:
    sqlite3* db_;
    bool committed_ = false;
};

// A read that sees one state of the store from its first statement to its last.
class ReadTransaction {
  public:
    // A plain BEGIN takes no lock at once; in WAL mode the first read fixes the snapshot, and
    // every later statement in the scope sees that same state.
    explicit ReadTransaction(sqlite3* db) : db_(db) { Execute(db, "BEGIN"); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    // A read-only transaction has nothing to write, so COMMIT just ends the snapshot; its result
    // is ignored because the destructor must not throw.
    ~ReadTransaction() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_;
};

bool HasColumn(sqlite3* db, const char* table, const char* column) {
    Statement find(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
    find.Bind(1, table).Bind(2, column);
    return find.Step();
}

// A store written before results had `credited`, a section and remarks and
// checks a clocks.csv gains their columns; its publication stays readable
// until the next check replaces it. Its `confirmed` counted what the score
// used; its rows had no section.
void AddPublicationColumns(sqlite3* db) {
    // When all three columns are present the store is current; this is checked without a
    // transaction, since a column once added stays.
    if (HasColumn(db, "publication_results", "credited") &&
        HasColumn(db, "publication", "clocks_csv") &&
        HasColumn(db, "publication_results", "remarks")) {
        return; // the usual case: no write lock taken at every opening
    }
    WriteTransaction transaction(db); // then asked again, another process may have been first
    // The UPDATE runs in the same exec as the ALTER and inside the transaction, so no committed
    // state has the new column still at its default of 0.
    if (!HasColumn(db, "publication_results", "credited")) {
        Execute(db, "ALTER TABLE publication_results ADD COLUMN credited INTEGER NOT NULL "
                    "DEFAULT 0; UPDATE publication_results SET credited = confirmed");
    }
    if (!HasColumn(db, "publication", "clocks_csv")) {
        Execute(db, "ALTER TABLE publication ADD COLUMN clocks_csv TEXT NOT NULL DEFAULT ''");
    }
    // section and remarks came together, so remarks alone decides whether both are added.
    if (!HasColumn(db, "publication_results", "remarks")) {
        Execute(db, "ALTER TABLE publication_results ADD COLUMN section TEXT NOT NULL DEFAULT ''; "
                    "ALTER TABLE publication_results ADD COLUMN remarks TEXT NOT NULL DEFAULT ''");
    }
    // Nothing is kept unless every step above succeeded; otherwise the destructor rolls back and
    // the next Open tries again.
    transaction.Commit();
}

// A store whose publication held rendered pages (in one language: the
// results' HTML and a page a station) drops them: its results stay
// published; its stations' reports, which were pages only, come with the
// next check.
void DropRenderedPages(sqlite3* db) {
    // Either old column is reason enough to upgrade; each branch below tests its own column again
    // inside the transaction.
    const auto rendered = [db] {
        return HasColumn(db, "publication", "results_html") ||
               HasColumn(db, "publication_stations", "page_html");
    };
    if (!rendered()) {
        return;
    }
    // Taken only when an old column was seen; the columns are checked again inside, where another
    // process can no longer change the schema.
    WriteTransaction transaction(db);
    if (HasColumn(db, "publication", "results_html")) {
        Execute(db, "ALTER TABLE publication DROP COLUMN results_html");
    }
    if (HasColumn(db, "publication_stations", "page_html")) {
        // The old stations table is dropped with its rows rather than altered, and kSchema then
        // makes it again, empty and keyed by generation and file base. AddGenerations, which runs
        // after this, therefore finds the generation column already present and has no old rows to
        // copy.
        Execute(db, "DROP TABLE publication_stations");
        Execute(db, kSchema);
    }
    transaction.Commit();
}

// A store published before generations: its publication becomes generation
// 0, still shown, until the next check replaces it. Its stations, keyed by
// file name alone, are made again keyed by generation too.
void AddGenerations(sqlite3* db) {
    // All four tables must carry generation; any one missing sends the store through the upgrade.
    const auto added = [db] {
        return HasColumn(db, "publication", "generation") &&
               HasColumn(db, "publication_results", "generation") &&
               HasColumn(db, "publication_ubn_csv", "generation") &&
               HasColumn(db, "publication_stations", "generation");
    };
    if (!added()) {
        WriteTransaction transaction(db);
        // Each name is a std::string so it can be joined into the ALTER text. Only a table lacking
        // the column is altered, so a half-upgraded store is finished instead of failing on a
        // duplicate column.
        for (const std::string table :
             {"publication", "publication_results", "publication_ubn_csv"}) {
            if (!HasColumn(db, table.c_str(), "generation")) {
                Execute(db, ("ALTER TABLE " + table +
                             " ADD COLUMN generation INTEGER NOT NULL DEFAULT 0")
                                .c_str());
            }
        }
        if (!HasColumn(db, "publication_stations", "generation")) {
            // SQLite cannot change a table's primary key in place. So the old table is renamed,
            // kSchema makes the new one, the rows are copied under generation 0 to match the
            // head's default of 0, and then the old table is dropped.
            Execute(db, "ALTER TABLE publication_stations RENAME TO publication_stations_before");
            Execute(db, kSchema);
            Execute(db, "INSERT INTO publication_stations (generation, file_base, call, report) "
                        "SELECT 0, file_base, call, report FROM publication_stations_before; "
                        "DROP TABLE publication_stations_before");
        }
        transaction.Commit();
    }
    // Runs at every Open, outside the transaction; IF NOT EXISTS makes it a no-op once the indexes
    // exist. It must follow the upgrade, because an index on generation cannot be made before the
    // column exists.
    Execute(db, kGenerationIndexes);
}

// The publication rows of generations before `generation` other than the
// published one, deleted a few rows a transaction so that the write lock
// is never held for long (a part of ubn.csv may be megabytes).
void DeleteEarlierGenerations(sqlite3* db, long long generation) {
    // perTransaction is how many rows one transaction deletes from that table; ubn.csv parts, the
    // largest rows, go fewest at a time.
    struct Rows {
        const char* table;
        int perTransaction;
    };
    for (const Rows rows : {Rows{"publication_ubn_csv", 4}, Rows{"publication_stations", 256},
                            Rows{"publication_results", 1024}}) {
        const std::string table = rows.table;
        // The inner SELECT picks at most ?2 rowids, giving the DELETE its batch size. NOT IN keeps
        // the published generation's rows, and the < test keeps those of `generation` itself and
        // any later one. With no head row, NOT IN over an empty set is true, so every earlier
        // generation goes.
        Statement erase(db,
                        ("DELETE FROM " + table + " WHERE rowid IN (SELECT rowid FROM " + table +
                         " WHERE generation < ?1 AND generation NOT IN (SELECT "
                         "generation FROM publication) LIMIT ?2)")
                            .c_str());
        // Loops until a transaction deletes nothing. Example: 10 ubn.csv parts left by a
        // superseded writer take transactions deleting 4, 4 and 2 rows, and a fourth that deletes
        // none ends the loop.
        for (;;) {
            WriteTransaction transaction(db);
            // The statement is prepared once a table and reset before each run; the change count
            // is read right after the DELETE, before the reset and the commit.
            erase.Reset();
            erase.Bind(1, generation).Bind(2, static_cast<long long>(rows.perTransaction)).Run();
            const int deleted = sqlite3_changes(db);
            erase.Reset();
            transaction.Commit();
            if (deleted == 0) {
                break;
            }
        }
    }
}

} // namespace

// The connection and the lock that serializes its use. LogStore owns it, and PublicationWriter
// holds it by reference, so a writer must not outlive its store.
struct LogStore::State {
    sqlite3* db = nullptr;
    std::mutex mutex; // one connection, used by one thread at a time
    // The Add checkpoint that is to fail, counted from 1; 0 turns this off.
    int failAddAt = 0;

    // sqlite3_close_v2 accepts a null handle, and a handle whose open failed must still be closed,
    // which this does when Open throws.
    ~State() { sqlite3_close_v2(db); }

    // Counts Add's statements; the one chosen by a test fails.
    void Checkpoint(int& count) {
        // Example: with failAddAt 3, the third checkpoint of one Add throws. The WriteTransaction
        // then rolls back the log row and the counting row already written, and failAddAt returns
        // to 0 so the next Add succeeds. count is local to Add, so each Add counts from 1.
        if (failAddAt != 0 && ++count == failAddAt) {
            failAddAt = 0;
            throw StoreError("the store failed: injected failure");
        }
    }
};

// Only Open builds a LogStore, from a State whose connection is already set up.
LogStore::LogStore(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The defaulted moves leave the moved-from store with a null state_, so it may then only be
// destroyed or assigned to.
LogStore::LogStore(LogStore&&) noexcept = default;
LogStore& LogStore::operator=(LogStore&&) noexcept = default;
LogStore::~LogStore() = default;

// stat comes before SQLite is reached, because sqlite3_open_v2 with SQLITE_OPEN_CREATE would
// otherwise make an empty file at a mistyped path.
LogStore LogStore::OpenExisting(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        throw StoreError(path + ": no store: " + std::strerror(errno) +
                         " (add or serve creates one)");
    }
    // A directory passes stat, so it is refused here with the EISDIR text.
    if (S_ISDIR(file.st_mode)) {
        throw StoreError(path + ": no store: " + std::strerror(EISDIR));
    }
    return Open(path);
}

LogStore LogStore::Open(const std::string& path, bool* created) {
    struct stat file {};
    // Whether the file existed is asked before the open, which with SQLITE_OPEN_CREATE would make
    // it; created is true only if it did not exist and the open succeeded.
    const bool existed = ::stat(path.c_str(), &file) == 0;
    auto state = std::make_unique<State>();
    // SQLITE_OPEN_FULLMUTEX serializes calls into the connection inside SQLite. State's mutex is
    // what keeps a whole transaction from interleaving with another thread's statements.
    const int rc = sqlite3_open_v2(
        path.c_str(), &state->db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (created != nullptr) {
        *created = !existed && rc == SQLITE_OK;
    }
    // A failed open may still leave a handle with a message, or none when memory ran out; State's
    // destructor closes it either way as the exception leaves this function.
    if (rc != SQLITE_OK) {
        throw StoreError("cannot open the store " + path + ": " +
                         (state->db != nullptr ? sqlite3_errmsg(state->db) : "out of memory"));
    }
    // The command line and the server share the file: wait for each other's
    // writes instead of failing at once.
    sqlite3_busy_timeout(state->db, 10000);
    // Every setup failure is rethrown with the path in front, and the state, going out of scope,
    // closes the connection.
    try {
        // WAL is a property of the file and stays set; it lets readers go on while one writer
        // writes.
        Execute(state->db, "PRAGMA journal_mode = WAL");
        // "Stored" is answered after the commit. In WAL mode NORMAL keeps
        // every commit through a crash of the program; only a power cut may
        // lose the last commits before the next checkpoint, never corrupt
        // the store. FULL would wait for the disk at every log.
        Execute(state->db, "PRAGMA synchronous = NORMAL");
        // SQLite enforces foreign keys per connection and only with this on, so counting.log_id
        // must then name an existing logs row.
        Execute(state->db, "PRAGMA foreign_keys = ON");
        Execute(state->db, kSchema);
        // The order matters: DropRenderedPages first, so an old stations table is remade in its
        // current shape before AddGenerations would try to copy it.
        DropRenderedPages(state->db);
        AddPublicationColumns(state->db);
        AddGenerations(state->db);
    } catch (const StoreError& e) {
        throw StoreError("cannot open the store " + path + ": " + e.what());
    }
    return LogStore(std::move(state));
}

// Acknowledge parses the log before the lock is taken, so reading a large log does not hold up
// other callers; a refused log touches nothing in the store.
Acknowledgement LogStore::Add(std::string_view rawBytes, const std::string& sourceName,
                              std::string_view contestName) {
    Acknowledgement ack = Acknowledge(rawBytes, sourceName, contestName);
    if (ack.Refused()) {
        return ack;
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    sqlite3* db = state_->db;
    int statements = 0;
    // Everything from the lookup of an earlier log to the read of received_at runs in one
    // IMMEDIATE transaction, so the log, its counting row and the reported time commit together or
    // not at all.
    WriteTransaction transaction(db);
    {
        Statement earlier(db, "SELECT log_id FROM counting WHERE call = ?1");
        earlier.Bind(1, ack.call);
        // A counting row already present means this log replaces an earlier one; the id it held is
        // not needed.
        ack.replacedEarlier = earlier.Step();
    }
    state_->Checkpoint(statements);
    {
        // SQLite sets received_at at insert, in UTC, so the time stored and the time reported are
        // the same value.
        Statement insert(db, "INSERT INTO logs (call, category, source, received_at, qso_lines, "
                             "claimed, computed, raw) VALUES (?1, ?2, ?3, "
                             "strftime('%Y-%m-%d %H:%M:%S', 'now'), ?4, ?5, ?6, ?7)");
        insert.Bind(1, ack.call)
            .Bind(2, ack.category)
            .Bind(3, sourceName)
            .Bind(4, static_cast<long long>(ack.qsoLines))
            .Bind(5, ack.claimed)
            .Bind(6, ack.computed)
            .BindBlob(7, rawBytes);
        insert.Run();
        // The new log's id is the rowid of the insert just run on this connection, read before any
        // other statement runs.
        ack.logId = sqlite3_last_insert_rowid(db);
    }
    state_->Checkpoint(statements);
    {
        // INSERT OR REPLACE on the call, the primary key, moves the station's counting row to this
        // log; the earlier log stays in logs for History.
        Statement counting(db, "INSERT OR REPLACE INTO counting (call, log_id) VALUES (?1, ?2)");
        counting.Bind(1, ack.call).Bind(2, ack.logId).Run();
    }
    state_->Checkpoint(statements);
    {
        // Read back inside the transaction because the timestamp was made in SQL, not in C++.
        Statement received(db, "SELECT received_at FROM logs WHERE id = ?1");
        received.Bind(1, ack.logId);
        if (received.Step()) {
            ack.receivedAt = received.Text(0);
        }
    }
    state_->Checkpoint(statements);
    // The acknowledgement is returned only after COMMIT succeeds; if COMMIT throws, the
    // destructor's rollback leaves the store as it was.
    transaction.Commit();
    return ack;
}

std::vector<LogListing> LogStore::List() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // One row for each counting log; the subquery counts every log with the same call, the
    // counting one included. Example: logs 3 and 7 from one call, with 7 counting, give one row
    // with submissions 2.
    Statement list(state_->db, "SELECT l.call, l.category, l.qso_lines, l.received_at, "
                               "(SELECT count(*) FROM logs h WHERE h.call = l.call) "
                               "FROM counting c JOIN logs l ON l.id = c.log_id ORDER BY c.call");
    std::vector<LogListing> listings;
    while (list.Step()) {
        LogListing listing;
        listing.call = list.Text(0);
        listing.category = list.Text(1);
        listing.qsoLines = static_cast<std::size_t>(list.Int(2));
        listing.receivedAt = list.Text(3);
        listing.submissions = static_cast<std::size_t>(list.Int(4));
        listings.push_back(std::move(listing));
    }
    return listings;
}

namespace {

// ReadStored reads these columns by position, so the two must stay in step.
constexpr const char* kStoredColumns =
    "SELECT l.id, l.call, l.source, l.received_at, l.raw, l.category ";

// Copies one row by column index, so the SELECT must begin with kStoredColumns; raw comes back
// through Text, byte for byte.
StoredLog ReadStored(const Statement& row) {
    StoredLog log;
    log.logId = row.Int(0);
    log.call = row.Text(1);
    log.sourceName = row.Text(2);
    log.receivedAt = row.Text(3);
    log.rawBytes = row.Text(4);
    log.category = row.Text(5);
    return log;
}

} // namespace

std::optional<Acknowledgement> LogStore::Latest(const std::string& call,
                                                std::string_view contestName) {
    std::optional<StoredLog> stored;
    bool replacedEarlier = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Both statements read one snapshot, so an Add committing between them cannot make the
        // count of earlier logs disagree with the counting id.
        ReadTransaction read(state_->db);
        Statement latest(state_->db, (std::string(kStoredColumns) +
                                      "FROM counting c JOIN logs l ON l.id = c.log_id "
                                      "WHERE c.call = ?1")
                                         .c_str());
        // StationKey gives the form the store keys calls by.
        latest.Bind(1, StationKey(call));
        if (!latest.Step()) {
            return std::nullopt;
        }
        stored = ReadStored(latest);
        Statement earlier(state_->db, "SELECT count(*) FROM logs WHERE call = ?1 AND id < ?2");
        earlier.Bind(1, stored->call).Bind(2, stored->logId);
        // Counts logs of the same call with a smaller id. Example: ids 3 and 7 with 7 counting
        // give one earlier log, so replacedEarlier is true; a station's only log gives 0 and
        // false.
        replacedEarlier = earlier.Step() && earlier.Int(0) > 0;
    }
    // The stored bytes are acknowledged again after the lock and the snapshot are released, so the
    // parsing does not hold the store.
    Acknowledgement ack = Acknowledge(stored->rawBytes, stored->sourceName, contestName);
    ack.logId = stored->logId;
    ack.receivedAt = stored->receivedAt;
    ack.replacedEarlier = replacedEarlier;
    return ack;
}

// A single SELECT is its own consistent read, so no ReadTransaction is opened; every counting
// log's bytes are held in memory at once.
std::vector<StoredLog> LogStore::CountingLogs() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    Statement rows(state_->db, (std::string(kStoredColumns) +
                                "FROM counting c JOIN logs l ON l.id = c.log_id ORDER BY c.call")
                                   .c_str());
    std::vector<StoredLog> logs;
    while (rows.Step()) {
        logs.push_back(ReadStored(rows));
    }
    return logs;
}

void LogStore::ForEachCountingLog(const std::function<void(StoredLog&&)>& visit) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The snapshot lasts across every visit, so logs added meanwhile are not seen and no log is
    // seen twice. The mutex is also held through visit, and std::mutex is not recursive, which is
    // why visit must not call into the store.
    ReadTransaction read(state_->db);
    Statement rows(state_->db, (std::string(kStoredColumns) +
                                "FROM counting c JOIN logs l ON l.id = c.log_id ORDER BY c.call")
                                   .c_str());
    while (rows.Step()) {
        // Each row is copied out and handed over as an rvalue, so visit may take its bytes without
        // another copy.
        visit(ReadStored(rows));
    }
}

std::string LogStore::RawBytes(long long logId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    Statement raw(state_->db, "SELECT raw FROM logs WHERE id = ?1");
    raw.Bind(1, logId);
    // A missing id and a stored log with empty bytes both give an empty string.
    return raw.Step() ? raw.Text(0) : std::string();
}

std::vector<StoredLog> LogStore::History(const std::string& call) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    Statement rows(
        state_->db,
        (std::string(kStoredColumns) + "FROM logs l WHERE l.call = ?1 ORDER BY l.id").c_str());
    // Ordered by id, and Add always points the counting row at the log it just inserted, so the
    // counting log comes last.
    rows.Bind(1, StationKey(call));
    std::vector<StoredLog> logs;
    while (rows.Step()) {
        logs.push_back(ReadStored(rows));
    }
    return logs;
}

// The whole publication goes through one writer; AppendUbnCsv skips an empty ubn.csv, and Commit
// makes the result the published one.
void LogStore::Publish(const Publication& publication) {
    PublicationWriter writer(*this);
    writer.SetTables(publication);
    writer.AppendUbnCsv(publication.ubnCsv);
    for (const StationPublication& station : publication.stations) {
        writer.AddStation(station);
    }
    writer.Commit();
}

// The statements prepared once for every part, and the tables kept for the
// head row that Commit writes.
struct PublicationWriter::Parts {
    // The three statements are prepared once for the writer's life and reused through Reset by
    // every call.
    explicit Parts(sqlite3* db)
        : ubnCsv(db, "INSERT INTO publication_ubn_csv (generation, bytes) VALUES (?1, ?2)"),
          station(db, "INSERT OR REPLACE INTO publication_stations (generation, file_base, "
                      "call, report) VALUES (?1, ?2, ?3, ?4)"),
          last(db, "SELECT last FROM publication_generation") {}

    Statement ubnCsv;
    Statement station;
    Statement last;
    // SetTables fills it with publishedAt, resultsCsv and clocksCsv only; if it is still empty at
    // Commit, Commit removes the publication rather than show one without tables.
    std::optional<Publication> tables; // without results, ubnCsv and stations
};

namespace {

// The next generation, never one begun before.
long long BeginGeneration(sqlite3* db) {
    // The increment commits before any row is written, so every writer, in this process or
    // another, gets a number no earlier writer had.
    WriteTransaction transaction(db);
    // INSERT OR IGNORE makes the single row once, at 0, so the first writer of a store gets 1 and
    // never the 0 of a publication from before generations. Example: last 4 becomes 5, and 5 is
    // returned.
    Execute(db, "INSERT OR IGNORE INTO publication_generation (id, last) VALUES (1, 0); "
                "UPDATE publication_generation SET last = last + 1");
    // Read inside the same transaction, so the number read is the one this increment made.
    Statement last(db, "SELECT last FROM publication_generation");
    last.Step();
    const long long generation = last.Int(0);
    last.Reset();
    transaction.Commit();
    return generation;
}

} // namespace

// The mutex is held through the whole constructor, the deletion of leftovers included, which may
// take many short transactions.
PublicationWriter::PublicationWriter(LogStore& store) : state_(*store.state_) {
    std::lock_guard<std::mutex> lock(state_.mutex);
    generation_ = BeginGeneration(state_.db);
    // The statements are prepared on the same connection after BeginGeneration, and the destructor
    // finalizes them under the mutex too.
    parts_ = std::make_unique<Parts>(state_.db);
    // What a writer let go uncommitted or superseded left behind.
    DeleteEarlierGenerations(state_.db, generation_);
}

PublicationWriter::~PublicationWriter() {
    std::lock_guard<std::mutex> lock(state_.mutex);
    // Finalizing touches the shared connection, so it happens under the mutex; the rows written
    // stay in the store under a generation no head row names.
    parts_.reset();
}

// Within each write: a writer begun since supersedes this one.
void PublicationWriter::CheckLatest() {
    // Called inside each write transaction, after BEGIN IMMEDIATE, so no writer can begin between
    // this check and the rows written. Example: writer A holds generation 5, writer B begins and
    // takes 6, and A's next call reads 6 and throws.
    Statement& last = parts_->last;
    // Reset first in case an earlier call left the statement partway through its result.
    last.Reset();
    const bool latest = last.Step() && last.Int(0) == generation_;
    last.Reset();
    if (!latest) {
        throw StoreError("the store failed: a later check began publishing meanwhile; its "
                         "publication replaces this one");
    }
}

void PublicationWriter::SetTables(const Publication& tables) {
    std::lock_guard<std::mutex> lock(state_.mutex);
    sqlite3* db = state_.db;
    WriteTransaction transaction(db);
    CheckLatest();
    // Rows of this generation from an earlier SetTables call are removed first, so a second call
    // replaces the results rather than adding to them.
    Statement earlier(db, "DELETE FROM publication_results WHERE generation = ?1");
    earlier.Bind(1, generation_).Run();
    // position is an INTEGER PRIMARY KEY left unbound, so SQLite gives increasing values and
    // Published reads the rows back in this loop's order.
    Statement one(db, "INSERT INTO publication_results (generation, station, category, qsos, "
                      "confirmed, credited, claimed, score, section, remarks) VALUES (?1, ?2, "
                      "?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (const ResultRow& result : tables.results) {
        one.Reset();
        one.Bind(1, generation_)
            .Bind(2, result.station)
            .Bind(3, result.category)
            .Bind(4, static_cast<long long>(result.qsos))
            .Bind(5, static_cast<long long>(result.confirmed))
            .Bind(6, static_cast<long long>(result.credited))
            .Bind(7, result.claimed)
            .Bind(8, result.score)
            .Bind(9, result.section)
            .Bind(10, result.remarks)
            .Run();
    }
    // Reset after the loop releases the last bindings before the statement is finalized.
    one.Reset();
    transaction.Commit();
    // The head row is kept in memory, not written, until Commit; writing it now would show this
    // generation before its other parts exist.
    Publication head;
    head.publishedAt = tables.publishedAt;
    head.resultsCsv = tables.resultsCsv;
    head.clocksCsv = tables.clocksCsv;
    parts_->tables = std::move(head);
}

void PublicationWriter::AppendUbnCsv(std::string_view part) {
    // An empty part writes nothing and takes no transaction.
    if (part.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(state_.mutex);
    WriteTransaction transaction(state_.db);
    CheckLatest();
    Statement& insert = parts_->ubnCsv;
    insert.Reset();
    // The part is bound without a copy; it is valid for the whole Run, and the Reset after clears
    // the binding before the part can go away.
    insert.Bind(1, generation_).BindLargeBlob(2, part).Run();
    insert.Reset();
    transaction.Commit();
}

void PublicationWriter::AddStation(const StationPublication& station) {
    // One station goes through AddStations, with a callback that returns it for index 0.
    AddStations(1, [&station](std::size_t) -> const StationPublication& { return station; });
}

// All `count` stations go in one transaction, so a batch is stored whole or not at all; an empty
// batch takes no lock.
void PublicationWriter::AddStations(
    std::size_t count, const std::function<const StationPublication&(std::size_t)>& station) {
    if (count == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(state_.mutex);
    WriteTransaction transaction(state_.db);
    CheckLatest();
    Statement& insert = parts_->station;
    for (std::size_t i = 0; i < count; ++i) {
        const StationPublication& one = station(i);
        insert.Reset();
        // INSERT OR REPLACE is keyed by generation and file base, so a second station with the
        // same file base in this publication replaces the first.
        insert.Bind(1, generation_).Bind(2, one.fileBase).Bind(3, one.call);
        // The report, which may be large, is bound without a copy, so the reference station(i)
        // returned must stay valid until Run returns.
        insert.BindLarge(4, one.report).Run();
    }
    insert.Reset();
    transaction.Commit();
}

void PublicationWriter::Commit() {
    std::lock_guard<std::mutex> lock(state_.mutex);
    sqlite3* db = state_.db;
    {
        WriteTransaction transaction(db);
        CheckLatest();
        // Without SetTables there is no head to write.
        if (parts_->tables) {
            const Publication& tables = *parts_->tables;
            // nullif turns an empty publishedAt into NULL, and coalesce then puts in SQLite's
            // current UTC time. ubn_csv is written empty because this publication's ubn.csv lives
            // in publication_ubn_csv under its generation. INSERT OR REPLACE on id 1 swaps the
            // single head row, so readers move from one generation to the next at this commit.
            Statement head(db, "INSERT OR REPLACE INTO publication (id, generation, "
                               "published_at, results_csv, ubn_csv, clocks_csv) VALUES (1, ?1, "
                               "coalesce(nullif(?2, ''), strftime('%Y-%m-%d %H:%M:%S', 'now')), "
                               "?3, '', ?4)");
            head.Bind(1, generation_)
                .Bind(2, tables.publishedAt)
                .BindLarge(3, tables.resultsCsv)
                .BindLarge(4, tables.clocksCsv)
                .Run();
        } else {
            // Readers then find no head and report nothing published, and the deletion below
            // removes every earlier generation, since no head keeps any.
            Execute(db, "DELETE FROM publication"); // published without tables: nothing shown
        }
        transaction.Commit();
    }
    // Published: the earlier publication's rows go after it. A failure here
    // leaves them to the next writer, never this publication undone.
    try {
        // Runs after the commit, so the new publication is shown before the old rows go; this
        // generation's own rows are kept by the < test.
        DeleteEarlierGenerations(db, generation_);
    } catch (const StoreError&) {
    }
}

std::optional<Publication> LogStore::Published() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The head and its rows read one snapshot; without it, a Commit and deletion between the two
    // statements could leave the head read here naming rows already gone.
    ReadTransaction read(state_->db);
    Statement head(state_->db,
                   "SELECT generation, published_at, results_csv, clocks_csv FROM publication");
    if (!head.Step()) {
        return std::nullopt;
    }
    Publication publication;
    publication.publishedAt = head.Text(1);
    publication.resultsCsv = head.Text(2);
    publication.clocksCsv = head.Text(3);
    // Only rows of the head's generation, in the order SetTables inserted them.
    Statement rows(state_->db, "SELECT station, category, qsos, confirmed, credited, claimed, "
                               "score, section, remarks FROM publication_results WHERE "
                               "generation = ?1 ORDER BY position");
    rows.Bind(1, head.Int(0));
    while (rows.Step()) {
        ResultRow row;
        row.station = rows.Text(0);
        row.category = rows.Text(1);
        row.qsos = static_cast<std::size_t>(rows.Int(2));
        row.confirmed = static_cast<std::size_t>(rows.Int(3));
        row.credited = static_cast<std::size_t>(rows.Int(4));
        row.claimed = rows.Text(5);
        row.score = rows.Int(6);
        row.section = rows.Text(7);
        row.remarks = rows.Text(8);
        publication.results.push_back(std::move(row));
    }
    return publication;
}

// The id CHECK allows one row at most, so this only asks whether it exists, without reading its
// large text columns.
bool LogStore::IsPublished() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    Statement any(state_->db, "SELECT 1 FROM publication");
    return any.Step();
}

std::string LogStore::PublishedUbnCsv() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The same single snapshot as in Published, covering the head and its parts.
    ReadTransaction read(state_->db);
    Statement whole(state_->db, "SELECT generation, ubn_csv FROM publication");
    if (!whole.Step()) {
        return std::string();
    }
    // A store from before keeps its whole ubn.csv here, while later heads hold '' and their parts
    // follow in order; joining both reads either form back whole.
    std::string csv = whole.Text(1);
    Statement parts(state_->db, "SELECT bytes FROM publication_ubn_csv WHERE generation = ?1 "
                                "ORDER BY part");
    // Parts are read one at a time, but the whole file still ends up in one string.
    parts.Bind(1, whole.Int(0));
    while (parts.Step()) {
        csv += parts.Text(0);
    }
    return csv;
}

std::optional<StationPublication> LogStore::PublishedStation(const std::string& fileBaseOrCall) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Joined on the head's generation, so only the published stations are found, and none when
    // nothing is published.
    Statement one(state_->db, "SELECT s.call, s.file_base, s.report FROM publication p JOIN "
                              "publication_stations s ON s.generation = p.generation AND "
                              "s.file_base = ?1");
    // The argument, a call or a file base, is put through StationKey and then CabrilloFileBase
    // before it is compared with file_base.
    one.Bind(1, CabrilloFileBase(StationKey(fileBaseOrCall)));
    if (!one.Step()) {
        return std::nullopt;
    }
    StationPublication station;
    station.call = one.Text(0);
    station.fileBase = one.Text(1);
    station.report = one.Text(2);
    return station;
}

// Set under the mutex, since Add reads and clears it under the same lock.
void LogStore::FailAddAtStatement(int n) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failAddAt = n;
}

} // namespace stats::robot
