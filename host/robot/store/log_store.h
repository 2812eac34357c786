// The robot's store of submitted logs, an SQLite file shared by the command
// line and the web server (WAL mode, so readers never wait for a writer).
// Each log goes in whole in one transaction or not at all, with the bytes as
// received; a station's later log becomes the one that counts and the earlier
// stays in the history.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/robot/store/acknowledgement.h"

namespace stats::robot {

// A failure of the store itself (cannot open, disk full, corrupt); a log's
// own faults are refusals in its Acknowledgement, never this.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One counting log in the list of logs received.
struct LogListing {
    std::string call;
    std::string category;
    std::size_t qsoLines = 0;
    std::string receivedAt;      // UTC, "YYYY-MM-DD HH:MM:SS"
    std::size_t submissions = 0; // this station's logs received, the counting one included
};

// A counting log's bytes as received, for the check to read again.
struct StoredLog {
    long long logId = 0;
    std::string call;     // the store's key (StationKey)
    std::string category; // as the acknowledgement read it
    std::string sourceName;
    std::string receivedAt;
    std::string rawBytes;
};

// One row of the results table.
struct ResultRow {
    std::string station;
    // The contest's category's name (UTF-8), or the log's own text when it
    // is ranked among the other categories.
    std::string category;
    std::size_t qsos = 0;
    std::size_t confirmed = 0; // lines the other log confirmed
    std::size_t credited = 0;  // lines the score uses
    std::string claimed;       // as the log states it
    long long score = 0;
    // The table it is ranked in: a contest category's key
    // ("individual-1"), "other", or "checklog" (listed, never ranked).
    std::string section{};
    // What the committee should know, "; " between: another contest named,
    // QSO lines in modes other than the one declared, a checklog.
    std::string remarks{};
};

// One station's part of a publication: its report as data (verdicts and
// evidence), from which its page and text are rendered in the reader's
// language.
struct StationPublication {
    std::string call;     // as the log names it
    std::string fileBase; // the call as a file or address names it ('/' made '_')
    std::string report;   // SerializeReport's rows
};

// The outcome of one check, as published.
struct Publication {
    // UTC, "YYYY-MM-DD HH:MM:SS": when the check ran; Publish sets it to
    // now when it is empty.
    std::string publishedAt;
    std::string resultsCsv;
    std::string ubnCsv;             // large (a row a QSO line): Published() leaves it out
    std::string clocksCsv;          // a row a clock segment
    std::vector<ResultRow> results; // the rows of resultsCsv, for JSON
    std::vector<StationPublication> stations;
};

class LogStore {
  public:
    // Opens or creates the store; throws StoreError when it cannot.
    // `created`, when given, says whether the file was made now.
    static LogStore Open(const std::string& path, bool* created = nullptr);
    // Opens a store that exists; throws StoreError naming the file and the
    // reason (no such file) when it does not, so that a mistyped name is
    // never taken for an empty contest.
    static LogStore OpenExisting(const std::string& path);

    LogStore(LogStore&&) noexcept;
    LogStore& operator=(LogStore&&) noexcept;
    ~LogStore();

    // Reads and, unless refused, stores one log; the acknowledgement says
    // which, a log of another contest than `contestName` (the rules') with
    // a warning. Returns only after the commit. Throws StoreError when the
    // store fails, leaving it as it was.
    Acknowledgement Add(std::string_view rawBytes, const std::string& sourceName,
                        std::string_view contestName = kCabrilloContest);

    // The counting logs, by call.
    std::vector<LogListing> List();
    // The acknowledgement of a station's counting log, read again from its
    // stored bytes; none when the station sent none. `call` as StationKey.
    std::optional<Acknowledgement> Latest(const std::string& call,
                                          std::string_view contestName = kCabrilloContest);
    // Every counting log's bytes, by call.
    std::vector<StoredLog> CountingLogs();
    // The same one log at a time, so that a large contest is never all in
    // memory as bytes; the store is not to be used from `visit`.
    void ForEachCountingLog(const std::function<void(StoredLog&&)>& visit);
    // One stored log's bytes by its id; empty when there is no such log.
    std::string RawBytes(long long logId);
    // Every log a station sent, the counting one last.
    std::vector<StoredLog> History(const std::string& call);

    // Replaces the published results (PublicationWriter for one too large
    // to hold whole).
    void Publish(const Publication& publication);
    // The latest publication without its stations' reports and its ubn.csv,
    // which pages never show; none before the first.
    std::optional<Publication> Published();
    // Whether anything was published yet, without reading it.
    bool IsPublished();
    // The latest publication's ubn.csv; empty before the first.
    std::string PublishedUbnCsv();
    // One station's published report, by fileBase or call.
    std::optional<StationPublication> PublishedStation(const std::string& fileBaseOrCall);

    // Tests only: the Nth statement of the next Add fails as a full disk
    // would (0 = none), to show that a log half stored leaves no trace.
    void FailAddAtStatement(int n);

  private:
    friend class PublicationWriter;
    struct State;
    explicit LogStore(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// A publication written into the store a part at a time, so that a large
// check's (its ubn.csv, a report a station) is never whole in memory, and
// switched to at the end. Its rows go in under a generation of its own, each
// call in a short transaction of its own: between calls the store's write
// lock is free, so that other writers (Add, from any connection or thread)
// wait for one part at most, never for the whole publication. Readers see
// the published generation only: the earlier publication, whole, until
// Commit, which makes this one the published one for every reader at once
// in one small transaction; the earlier one's rows are deleted after it, a
// few at a time. A writer let go uncommitted (a failure, an interruption,
// the process killed) leaves the earlier publication as it was; its rows
// are deleted by the next writer when it begins. A writer begun while
// another is still writing supersedes it: the earlier one's next call
// throws StoreError and its rows go too. The same LogStore may be used
// meanwhile, between the writer's calls.
class PublicationWriter {
  public:
    // Begins a generation and deletes what earlier writers left behind;
    // throws StoreError, as every method does when the store fails.
    explicit PublicationWriter(LogStore& store);
    PublicationWriter(const PublicationWriter&) = delete;
    PublicationWriter& operator=(const PublicationWriter&) = delete;
    // Unless committed, what was written stays unpublished, for the next
    // writer to delete.
    ~PublicationWriter();

    // The time (now at Commit when empty), results.csv, clocks.csv and result
    // rows of `tables`; its ubnCsv and stations are not read (the two below).
    void SetTables(const Publication& tables);
    // The next part of ubn.csv.
    void AppendUbnCsv(std::string_view part);
    void AddStation(const StationPublication& station);
    // `count` stations, `station(i)` the ith, in one transaction.
    void AddStations(std::size_t count,
                     const std::function<const StationPublication&(std::size_t)>& station);
    // Publishes what was written, for every reader at once.
    void Commit();

  private:
    struct Parts;
    void CheckLatest();
    LogStore::State& state_;
    long long generation_ = 0;
    std::unique_ptr<Parts> parts_;
};

} // namespace stats::robot
