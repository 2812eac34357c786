// The store: what a station's later log does to its earlier one, that a log
// is stored whole or not at all, which logs are refused, and publication.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "host/robot/store/log_store.h"
#include "tests/support/temp_dir.h"

namespace stats::robot {
namespace {

using stats::testing::ScopedTempDir;

// Builds a Cabrillo 3.0 log with CRLF line endings and a SOAPBOX holding <, > and &. It adds qsos
// QSO lines one minute apart from 0900, each with a distinct partner: R3ABC0, R3ABC1 and so on.
// The minute is padded to two digits, so the tests keep qsos small; qsos = 0 gives a log with only
// a header.
std::string Log(const std::string& call, int qsos, const std::string& claimed = "10") {
    std::string log = "START-OF-LOG: 3.0\r\nCALLSIGN: " + call +
                      "\r\nCATEGORY-OPERATOR: SINGLE-OP\r\nCLAIMED-SCORE: " + claimed +
                      "\r\nSOAPBOX: tnx <all> & 73\r\n";
    for (int i = 0; i < qsos; ++i) {
        const std::string minute = (i < 10 ? "0" : "") + std::to_string(i);
        log += "QSO: 3525 CW 2024-02-18 09" + minute + " " + call + " 599 00001 R3ABC" +
               std::to_string(i) + " 599 00002\r\n";
    }
    return log + "END-OF-LOG:\r\n";
}

// The same call, sent first in lower case and then in upper case, is one station. The second log
// replaces the first as the counting one, the first stays in the history, and the acknowledgement
// gives the call in upper case.
TEST(LogStore, LaterLogOfAStationCountsAndTheEarlierStaysInTheHistory) {
    ScopedTempDir dir;
    // Open on a path with no file yet gives an empty store; every test here opens its file by a
    // relative path.
    LogStore store = LogStore::Open("store.sqlite");
    const std::string first = Log("ua3aaa", 2);
    const std::string second = Log("UA3AAA", 3);
    EXPECT_FALSE(store.Add(first, "first.cbr").replacedEarlier);
    // A second station in between, so the list below holds two stations.
    store.Add(Log("R3BBB", 1), "other.cbr");
    const Acknowledgement ack = store.Add(second, "second.cbr");
    EXPECT_TRUE(ack.replacedEarlier);
    EXPECT_EQ(ack.call, "UA3AAA");

    // Reopened, as the next command or the server would see it.
    LogStore again = LogStore::Open("store.sqlite");
    // List has one entry per station, not per submission. Each entry carries the counting log's
    // figures and the number of logs the station has sent.
    const std::vector<LogListing> list = again.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].call, "UA3AAA");
    EXPECT_EQ(list[1].qsoLines, 3u);
    EXPECT_EQ(list[1].submissions, 2u);
    EXPECT_EQ(list[1].category, "SINGLE-OP");

    // The history is found by the call in any case and runs oldest first, with each entry's bytes
    // exactly as sent.
    const std::vector<StoredLog> history = again.History("ua3aaa");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].rawBytes, first);
    EXPECT_EQ(history[1].rawBytes, second);

    // Only each station's counting log is returned, with the source name it came in under.
    const std::vector<StoredLog> counting = again.CountingLogs();
    ASSERT_EQ(counting.size(), 2u);
    EXPECT_EQ(counting[1].rawBytes, second);
    EXPECT_EQ(counting[1].sourceName, "second.cbr");

    // Latest acknowledges the counting log again, replacedEarlier included; a station that never
    // sent a log gets none.
    const std::optional<Acknowledgement> latest = again.Latest("UA3AAA");
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->qsoLines, 3u);
    EXPECT_TRUE(latest->replacedEarlier);
    EXPECT_FALSE(again.Latest("R9XYZ").has_value());
}

// Bytes outside the usual Cabrillo text must come back exactly as given.
TEST(LogStore, RawBytesAreKeptExactly) {
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    // A NUL, a lone CR, Windows-1251 text, no final line break.
    const std::string raw =
        std::string("START-OF-LOG: 2.0\nCALLSIGN: R3ABC\nNAME: \xC8\xE2\xE0\xED\r") +
        std::string(1, '\0') + "\nEND-OF-LOG:";
    // The NUL is built with std::string(1, '\0') because a string literal holding it would end the
    // C string there. Even this log must be taken, not refused.
    ASSERT_FALSE(store.Add(raw, "raw.cbr").Refused());
    EXPECT_EQ(store.CountingLogs().at(0).rawBytes, raw);
}

// FailAddAtStatement(step) makes the step-th database statement of the next Add fail. For each of
// the four steps, both a replacing log and a new station's log must throw StoreError and leave no
// trace: one history entry for UA3AAA, none for R3NEW, and the first log still counting.
TEST(LogStore, LogThatFailsHalfwayLeavesTheStoreAsItWas) {
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    const std::string first = Log("UA3AAA", 2);
    store.Add(first, "first.cbr");
    // Each of the steps of storing a log in turn.
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE("failing step " + std::to_string(step));
        // Set before each Add, so both of them fail at the same step.
        store.FailAddAtStatement(step);
        EXPECT_THROW(store.Add(Log("UA3AAA", 5), "second.cbr"), StoreError);
        store.FailAddAtStatement(step);
        EXPECT_THROW(store.Add(Log("R3NEW", 1), "new.cbr"), StoreError);
        EXPECT_EQ(store.History("UA3AAA").size(), 1u);
        EXPECT_TRUE(store.History("R3NEW").empty());
        ASSERT_EQ(store.CountingLogs().size(), 1u);
        EXPECT_EQ(store.CountingLogs()[0].rawBytes, first);
    }
    // And the store still takes logs.
    EXPECT_TRUE(store.Add(Log("UA3AAA", 5), "second.cbr").replacedEarlier);
    // With nothing set to fail, the replacing log goes in and becomes the counting one.
    EXPECT_EQ(store.Latest("UA3AAA")->qsoLines, 5u);
}

// Each case is refused with a reason containing the given words, and none leaves a station behind.
// The last three CALLSIGN cases turn away values holding markup, path characters or too many
// characters.
TEST(LogStore, RefusedLogsAreNotStored) {
    struct Case {
        const char* label;
        std::string bytes;
        const char* refusal;
    };
    const Case cases[] = {
        {"empty", "", "not a Cabrillo log"},
        {"ADIF", "<CALL:5>R3ABC<EOR>", "not a Cabrillo log"},
        {"no CALLSIGN", "START-OF-LOG: 3.0\r\nQSO: 3525 CW 2024-02-18 0900 A 599 1 B 599 2\r\n",
         "no CALLSIGN"},
        {"blank CALLSIGN", "START-OF-LOG: 3.0\r\nCALLSIGN:   \r\n", "no CALLSIGN"},
        {"markup in CALLSIGN", "START-OF-LOG: 3.0\r\nCALLSIGN: M0NOM <\r\n", "not a callsign"},
        {"path in CALLSIGN", "START-OF-LOG: 3.0\r\nCALLSIGN: ../../x\r\n", "not a callsign"},
        {"call too long", "START-OF-LOG: 3.0\r\nCALLSIGN: " + std::string(1000, 'A') + "\r\n",
         "at most"},
    };
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case uses the same file name, so only the bytes decide.
        const Acknowledgement ack = store.Add(c.bytes, "log.txt");
        EXPECT_TRUE(ack.Refused());
        EXPECT_NE(ack.refusal.find(c.refusal), std::string::npos) << ack.refusal;
    }
    // No refused log reached the list.
    EXPECT_TRUE(store.List().empty());
}

// Acknowledge reads a log without storing it. The call is trimmed and upper-cased. SOAPBOX tags
// keep the numbers of the log lines they came from, and the SOAPBOX after END-OF-LOG is not taken
// as a header tag. The log's eighth line is cut short and its tenth has month 13: both are
// reported as problems yet still count among the three QSO lines. The X-QSO line is counted
// separately.
TEST(Acknowledgement, HeaderProblemsAndScore) {
    const std::string log =
        "START-OF-LOG: 2.0\r\nCALLSIGN: ua3aaa/p \r\nCATEGORY: SINGLE-OP ALL\r\n"
        "CLAIMED-SCORE: 7\r\nSOAPBOX: first line\r\nSOAPBOX: second\r\n"
        "QSO: 3525 CW 2024-02-18 0900 UA3AAA/P 599 00001 DL1ABC 599 00002\r\n"
        "QSO: 3525 CW 2024-02-18\r\n"
        "X-QSO: 3525 CW 2024-02-18 0901 UA3AAA/P 599 00002 DL2ABC 599 00003\r\n"
        "QSO: 3525 CW 2024-13-18 0902 UA3AAA/P 599 00003 DL3ABC 599 00004\r\n"
        "END-OF-LOG:\r\nSOAPBOX: after the end\r\n";
    const Acknowledgement ack = Acknowledge(log, "log.cbr");
    ASSERT_FALSE(ack.Refused()) << ack.refusal;
    EXPECT_EQ(ack.call, "UA3AAA/P");
    EXPECT_EQ(ack.category, "SINGLE-OP ALL");
    EXPECT_EQ(ack.claimed, "7");
    EXPECT_EQ(ack.qsoLines, 3u);
    EXPECT_EQ(ack.xQsoLines, 1u);
    std::string soapbox;
    for (const HeaderTag& tag : ack.header) {
        if (tag.tag == "SOAPBOX") {
            soapbox += std::to_string(tag.line) + ":" + tag.value + ";";
        }
    }
    EXPECT_EQ(soapbox, "5:first line;6:second;");
    ASSERT_EQ(ack.problems.size(), 2u);
    EXPECT_EQ(ack.problems[0].line, 8u);
    EXPECT_EQ(ack.problems[1].line, 10u);
    // One QSO with a foreign station on 80m: 1 point, 5 for the station-and-mode.
    EXPECT_EQ(ack.computed, 6);
}

// Publishing again replaces the whole earlier publication, its stations included. Published leaves
// ubnCsv empty because that text is read through PublishedUbnCsv, and the store stamps publishedAt
// itself. A station's report is found by its file base or by its call in any case.
TEST(LogStore, PublicationReplacesTheEarlierAndFindsAStationByItsFileName) {
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    EXPECT_FALSE(store.Published().has_value());
    EXPECT_FALSE(store.IsPublished());
    Publication first;
    first.resultsCsv = "old";
    first.stations.push_back({"R3OLD", "R3OLD", "old report"});
    store.Publish(first);

    Publication second;
    second.resultsCsv = "station,category,qsos,confirmed,credited,claimed,score\n";
    second.ubnCsv = "station,line,call,band,mode,time,verdict,detail,partner_line\n";
    second.clocksCsv = "station,first_line,last_line,offset_minutes,partner_lines\n";
    // The fields, in order: station, category, qsos, confirmed, credited, claimed, score. The
    // checks below read them in that order.
    second.results.push_back({"UA3AAA/P", "SINGLE-OP", 4, 2, 3, "7", 6});
    second.stations.push_back({"UA3AAA/P", "UA3AAA_P", "report"});
    store.Publish(second);

    const std::optional<Publication> published = store.Published();
    ASSERT_TRUE(published.has_value());
    EXPECT_EQ(published->resultsCsv, second.resultsCsv);
    EXPECT_TRUE(published->ubnCsv.empty()); // read on its own
    EXPECT_EQ(store.PublishedUbnCsv(), second.ubnCsv);
    ASSERT_EQ(published->results.size(), 1u);
    EXPECT_EQ(published->clocksCsv, second.clocksCsv);
    EXPECT_EQ(published->results[0].qsos, 4u);
    EXPECT_EQ(published->results[0].confirmed, 2u);
    EXPECT_EQ(published->results[0].credited, 3u);
    EXPECT_EQ(published->results[0].claimed, "7");
    EXPECT_EQ(published->results[0].score, 6);
    EXPECT_FALSE(published->publishedAt.empty());
    EXPECT_FALSE(store.PublishedStation("R3OLD").has_value());
    for (const char* name : {"UA3AAA_P", "ua3aaa/p"}) {
        const std::optional<StationPublication> station = store.PublishedStation(name);
        ASSERT_TRUE(station.has_value()) << name;
        EXPECT_EQ(station->report, "report");
    }
}

// The rows a query of the store's file counts, as any reader would see them.
long long CountRows(const char* path, const std::string& sql) {
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open(path, &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int64(stmt, 0);
        }
        // sqlite3_finalize accepts a null statement, so this runs whether or not the prepare
        // succeeded.
        sqlite3_finalize(stmt);
    }
    // Closed even after a failed open, since sqlite3_open can still hand back a handle; closing a
    // null handle does nothing.
    sqlite3_close(db);
    return count;
}

// A publication written a part at a time: other connections see the earlier
// one, whole, until the commit, and store logs meanwhile (the write lock is
// free between parts: were it held, Add would wait for it and fail); one let
// go uncommitted leaves the earlier as it was, and its rows are gone once
// the next is published.
TEST(LogStore, PublicationWrittenInPartsShowsOnlyWhenCommitted) {
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    Publication first;
    first.resultsCsv = "old";
    first.ubnCsv = "old rows\n";
    first.results.push_back({"R3OLD", "SO", 1, 1, 1, "1", 1});
    first.stations.push_back({"R3OLD", "R3OLD", "old report"});
    store.Publish(first);
    // reader is a second connection on the same file. It checks what others are shown, and it adds
    // logs while the writer sits between parts.
    LogStore reader = LogStore::Open("store.sqlite");
    // Checks that reader still sees the first publication in full, with no trace of R3NEW.
    const auto earlierShown = [&reader](const char* when) {
        EXPECT_EQ(reader.Published()->resultsCsv, "old") << when;
        EXPECT_EQ(reader.Published()->results.at(0).station, "R3OLD") << when;
        EXPECT_EQ(reader.PublishedUbnCsv(), "old rows\n") << when;
        EXPECT_TRUE(reader.PublishedStation("R3OLD").has_value()) << when;
        EXPECT_FALSE(reader.PublishedStation("R3NEW").has_value()) << when;
    };

    Publication tables;
    tables.resultsCsv = "new";
    tables.results.push_back({"R3NEW", "SO", 2, 2, 2, "2", 2});
    int logs = 0;
    // The first writer goes out of scope at the end of its iteration without Commit; the second
    // commits. Both write the same parts.
    for (bool commit : {false, true}) {
        PublicationWriter writer(store);
        writer.SetTables(tables);
        writer.AppendUbnCsv("header\n");
        // Each Add names a new station, R3UP1 to R3UP4, so the list ends with four entries.
        EXPECT_FALSE(reader.Add(Log("R3UP" + std::to_string(++logs), 1), "up.cbr").Refused());
        // An empty part adds no row: after the commit, the three appends leave two rows in the UBN
        // table.
        writer.AppendUbnCsv("");
        writer.AppendUbnCsv("row 1\nrow 2\n");
        // AddStations takes a count and a function that gives station k by reference. The static
        // keeps the referred-to station alive after the lambda returns.
        writer.AddStations(1, [](std::size_t) -> const StationPublication& {
            static const StationPublication station{"R3NEW", "R3NEW", "new report"};
            return station;
        });
        EXPECT_FALSE(reader.Add(Log("R3UP" + std::to_string(++logs), 1), "up.cbr").Refused());
        // Checked after all parts are written and before any commit.
        earlierShown("while written");
        if (commit) {
            writer.Commit();
        }
    }
    EXPECT_EQ(reader.List().size(), 4u);
    EXPECT_EQ(reader.Published()->resultsCsv, "new");
    EXPECT_EQ(reader.Published()->results.at(0).station, "R3NEW");
    // The parts are joined in the order they were appended.
    EXPECT_EQ(reader.PublishedUbnCsv(), "header\nrow 1\nrow 2\n");
    EXPECT_FALSE(reader.PublishedStation("R3OLD").has_value());
    EXPECT_EQ(reader.PublishedStation("R3NEW")->report, "new report");
    // Neither the earlier publication's rows nor the dropped writer's stay.
    for (const char* table :
         {"publication_results", "publication_ubn_csv", "publication_stations"}) {
        // Rows of any generation other than the one the publication row now names must be gone,
        // from both the first publication and the dropped writer.
        EXPECT_EQ(CountRows("store.sqlite", std::string("SELECT count(*) FROM ") + table +
                                                " WHERE generation <> (SELECT generation FROM "
                                                "publication)"),
                  0)
            << table;
    }
    EXPECT_EQ(CountRows("store.sqlite", "SELECT count(*) FROM publication_ubn_csv"), 2);
}

// A writer begun while another still writes supersedes it: the earlier
// one's next step fails, whichever commits first, and the later one's
// publication is the one shown. A writer let go is superseded by the next
// one's beginning: its rows go then.
TEST(LogStore, LaterPublicationWriterSupersedesAnEarlierStillWriting) {
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    // store and other are two connections on one file, so the two writers below do not share a
    // connection.
    LogStore other = LogStore::Open("store.sqlite");
    Publication tables;
    tables.resultsCsv = "earlier";
    {
        // Goes out of scope without a commit when the block ends; its part stays until the next
        // writer begins.
        PublicationWriter dropped(store);
        dropped.AppendUbnCsv("dropped\n");
    }
    PublicationWriter earlier(store);
    // Beginning a new writer removed the dropped writer's part.
    EXPECT_EQ(CountRows("store.sqlite", "SELECT count(*) FROM publication_ubn_csv"), 0);
    earlier.SetTables(tables);
    earlier.AppendUbnCsv("earlier\n");
    // Once later has begun, every further step of earlier throws StoreError, even a Commit made
    // before later commits.
    PublicationWriter later(other);
    tables.resultsCsv = "later";
    later.SetTables(tables);
    later.AppendUbnCsv("later\n");
    EXPECT_THROW(earlier.AppendUbnCsv("more\n"), StoreError);
    EXPECT_THROW(earlier.Commit(), StoreError);
    later.Commit();
    EXPECT_EQ(store.Published()->resultsCsv, "later");
    EXPECT_EQ(store.PublishedUbnCsv(), "later\n");
    // Only later's single part remains; earlier's part was removed as well.
    EXPECT_EQ(CountRows("store.sqlite", "SELECT count(*) FROM publication_ubn_csv"), 1);
}

// A store whose publication was written before results had `credited`,
// checks a clocks.csv and the web rendered pages in the reader's language:
// its results still read (its old `confirmed`, what the score used, as
// credited), its pages dropped, and published over.
TEST(LogStore, PublicationOfAnEarlierStoreIsReadAndReplaced) {
    ScopedTempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("old.sqlite", &db), SQLITE_OK);
    // The schema and rows such a store holds: HTML columns, no credited, clocks_csv or generation
    // column, the UBN text in a single column, and a station page instead of a report.
    const char* oldSchema =
        "CREATE TABLE publication (id INTEGER PRIMARY KEY CHECK (id = 1), published_at TEXT NOT "
        "NULL, results_html TEXT NOT NULL, results_csv TEXT NOT NULL, ubn_csv TEXT NOT NULL);"
        "CREATE TABLE publication_results (position INTEGER PRIMARY KEY, station TEXT NOT NULL, "
        "category TEXT NOT NULL, qsos INTEGER NOT NULL, confirmed INTEGER NOT NULL, claimed TEXT "
        "NOT NULL, score INTEGER NOT NULL);"
        "CREATE TABLE publication_stations (file_base TEXT PRIMARY KEY, call TEXT NOT NULL, "
        "ubn_text TEXT NOT NULL, page_html TEXT NOT NULL);"
        "INSERT INTO publication_stations VALUES ('R3BBB', 'R3BBB', 'text', '<html>');"
        "INSERT INTO publication VALUES (1, '2024-02-19 10:00:00', '<html>', 'csv', 'ubn');"
        "INSERT INTO publication_results VALUES (1, 'R3BBB', 'SO', 5, 4, '12', 11);";
    ASSERT_EQ(sqlite3_exec(db, oldSchema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    for (int opening = 0; opening < 2; ++opening) { // the second finds the columns there
        // The first opening brings the old tables up to date; the second must find that already
        // done and read the same values.
        LogStore store = LogStore::Open("old.sqlite");
        const std::optional<Publication> published = store.Published();
        ASSERT_TRUE(published.has_value());
        EXPECT_EQ(published->resultsCsv, "csv");
        EXPECT_TRUE(published->clocksCsv.empty());
        ASSERT_EQ(published->results.size(), 1u);
        EXPECT_EQ(published->results[0].confirmed, 4u);
        // The old confirmed count is read both as confirmed and as credited.
        EXPECT_EQ(published->results[0].credited, 4u);
        EXPECT_EQ(published->results[0].score, 11);
        EXPECT_FALSE(store.PublishedStation("R3BBB").has_value()) << "a page, not a report";
        // The old schema has no table of parts, so the UBN text comes from the single column.
        EXPECT_EQ(store.PublishedUbnCsv(), "ubn");
    }
    LogStore store = LogStore::Open("old.sqlite");
    Publication next;
    next.clocksCsv = "clocks";
    next.results.push_back({"R3BBB", "SO", 5, 3, 4, "12", 11});
    // The first publish carries no stations. Publishing again with one shows its report, and
    // confirmed is now read as stored (3), apart from credited (4).
    store.Publish(next);
    EXPECT_EQ(store.Published()->clocksCsv, "clocks");
    next.stations.push_back({"R3BBB", "R3BBB", "report"});
    store.Publish(next);
    EXPECT_EQ(store.PublishedStation("R3BBB")->report, "report");
    EXPECT_EQ(store.Published()->results.at(0).confirmed, 3u);
}

// A store published before publications had generations (ubn.csv in parts,
// a report a station, keyed by file name): all of it still read, as
// generation 0, then replaced whole.
TEST(LogStore, PublicationOfAStoreBeforeGenerationsIsReadAndReplaced) {
    ScopedTempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("old.sqlite", &db), SQLITE_OK);
    // This schema has parts, clocks_csv and credited but no generation column. The single ubn_csv
    // column is empty and the text lies in two parts, and the station is keyed by the file base
    // R3BBB_P.
    const char* oldSchema =
        "CREATE TABLE publication (id INTEGER PRIMARY KEY CHECK (id = 1), published_at TEXT NOT "
        "NULL, results_csv TEXT NOT NULL, ubn_csv TEXT NOT NULL, clocks_csv TEXT NOT NULL "
        "DEFAULT '');"
        "CREATE TABLE publication_results (position INTEGER PRIMARY KEY, station TEXT NOT NULL, "
        "category TEXT NOT NULL, qsos INTEGER NOT NULL, confirmed INTEGER NOT NULL, credited "
        "INTEGER NOT NULL DEFAULT 0, claimed TEXT NOT NULL, score INTEGER NOT NULL, section "
        "TEXT NOT NULL DEFAULT '', remarks TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE publication_ubn_csv (part INTEGER PRIMARY KEY, bytes BLOB NOT NULL);"
        "CREATE TABLE publication_stations (file_base TEXT PRIMARY KEY, call TEXT NOT NULL, "
        "report TEXT NOT NULL);"
        "INSERT INTO publication VALUES (1, '2024-02-19 10:00:00', 'csv', '', 'clocks');"
        "INSERT INTO publication_results VALUES (1, 'R3BBB', 'SO', 5, 4, 3, '12', 11, 's', '');"
        "INSERT INTO publication_ubn_csv (bytes) VALUES ('head\n'), ('rows\n');"
        "INSERT INTO publication_stations VALUES ('R3BBB_P', 'R3BBB/P', 'report');";
    ASSERT_EQ(sqlite3_exec(db, oldSchema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    for (int opening = 0; opening < 2; ++opening) { // the second finds it done
        // Read twice: on the opening that brings the file up to date and on the one after it.
        LogStore store = LogStore::Open("old.sqlite");
        const std::optional<Publication> published = store.Published();
        ASSERT_TRUE(published.has_value());
        EXPECT_EQ(published->publishedAt, "2024-02-19 10:00:00");
        EXPECT_EQ(published->clocksCsv, "clocks");
        ASSERT_EQ(published->results.size(), 1u);
        EXPECT_EQ(published->results[0].credited, 3u);
        EXPECT_EQ(store.PublishedUbnCsv(), "head\nrows\n");
        // Found by its call in lower case, not by its file base.
        EXPECT_EQ(store.PublishedStation("r3bbb/p")->report, "report");
    }
    LogStore store = LogStore::Open("old.sqlite");
    Publication next;
    next.ubnCsv = "next\n";
    next.stations.push_back({"R3CCC", "R3CCC", "next report"});
    // Publishing replaces all of generation 0: no results, since next has none, the new UBN text,
    // and only the new station.
    store.Publish(next);
    EXPECT_TRUE(store.Published()->results.empty());
    EXPECT_EQ(store.PublishedUbnCsv(), "next\n");
    EXPECT_FALSE(store.PublishedStation("R3BBB/P").has_value());
    // Only R3CCC's row is left in the file.
    EXPECT_EQ(CountRows("old.sqlite", "SELECT count(*) FROM publication_stations"), 1);
}

} // namespace
} // namespace stats::robot
