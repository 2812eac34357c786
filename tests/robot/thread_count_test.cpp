// The check's outputs do not depend on the number of threads it runs on: a
// contest with every kind of error checked on one thread and on four gives
// the same ubn.csv, results.csv, clocks.csv and station reports (verdicts and
// evidence), byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/robot/outputs/check_command.h"
#include "host/robot/simulate/simulator.h"
#include "host/robot/threads/parallel_for.h"
#include "tests/support/temp_dir.h"

namespace stats::robot {
namespace {

using stats::testing::ScopedTempDir;

// The publication as the store gives it back, every part of it.
Publication CheckOn(std::size_t threads, const std::vector<StoredLog>& stored) {
    ScopedTempDir dir;
    LogStore store = LogStore::Open("store.sqlite");
    SetWorkerThreads(threads);
    const CheckedContest contest = CheckLogs(stored, CheckRules());
    PublishCheck(contest, stored, store);
    SetWorkerThreads(0);
    Publication publication = store.Published().value();
    publication.ubnCsv = store.PublishedUbnCsv();
    for (const SubmittedLog& log : contest.logs) {
        publication.stations.push_back(store.PublishedStation(log.call).value());
    }
    return publication;
}

TEST(ThreadCount, OutputsAreTheSameOnOneThreadAndOnFour) {
    SimulationOptions options;
    options.stations = 80;
    options.qsos = 250;
    options.seed = 11;
    options.bustedRate = options.missingRate = options.exchangeRate = 0.02;
    options.dupeRate = options.uniqueRate = 0.01;
    options.clockRate = 0.1;
    options.noLogRate = 0.06;
    options.misdatedRate = options.clockJumpRate = options.nbspRate = 0.05;
    options.blankFieldRate = options.doubleBustRate = options.partnerDupeRate = 0.01;
    const SimulatedContest simulated = Simulate(options);
    std::vector<StoredLog> stored(simulated.logTexts.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        stored[i].logId = static_cast<long long>(i) + 1;
        stored[i].rawBytes = simulated.logTexts[i];
    }

    const Publication one = CheckOn(1, stored);
    const Publication four = CheckOn(4, stored);
    // Every kind of verdict is there to be compared.
    for (const char* verdict :
         {",BUSTED,", ",NIL,", ",BAD-EXCHANGE,", ",DUPE,", ",UNIQUE,", ",NO-LOG,", ",REFUSED,"}) {
        EXPECT_NE(one.ubnCsv.find(verdict), std::string::npos) << verdict;
    }
    EXPECT_GT(one.clocksCsv.size(), 100u);
    EXPECT_TRUE(one.ubnCsv == four.ubnCsv);
    EXPECT_TRUE(one.resultsCsv == four.resultsCsv);
    EXPECT_TRUE(one.clocksCsv == four.clocksCsv);
    ASSERT_EQ(one.stations.size(), four.stations.size());
    for (std::size_t i = 0; i < one.stations.size(); ++i) {
        EXPECT_EQ(one.stations[i].call, four.stations[i].call);
        EXPECT_TRUE(one.stations[i].report == four.stations[i].report) << one.stations[i].call;
    }
}

} // namespace
} // namespace stats::robot
