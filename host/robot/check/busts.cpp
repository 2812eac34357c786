#include "host/robot/check/busts.h"

#include <algorithm>
#include <tuple>

#include "host/robot/check/call_distance.h"
#include "host/robot/check/exchange.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

// Waiting lines a thread takes at a time when looking for candidates.
constexpr std::size_t kRun = 4096;

struct Waiting {
    std::uint32_t bandMode;
    std::int64_t time;
    std::uint32_t line;
};

struct Candidate {
    int distance; // both sides' edits together
    std::int64_t gap;
    std::uint32_t x, y;
    LinkKind kindX, kindY;
};

// The edits from a logged call to a station's own call: 0 when the same;
// calls whose letters differ too much are not measured.
int Edits(const ContestLines& lines, const std::vector<std::uint64_t>& letters,
          std::uint32_t logged, std::uint32_t own) {
    if (logged == own) {
        return 0;
    }
    if (!MayBeWithin(letters[logged], letters[own], kBustDistance)) {
        return kBustDistance + 1;
    }
    return CallDistance(lines.CallText(logged), lines.CallText(own));
}

} // namespace

void FindBusts(const ContestLines& lines, const CheckRules& rules,
               const std::vector<std::int64_t>& times, Links& links) {
    std::vector<Waiting> waiting;
    for (std::uint32_t line = 0; line < lines.Size(); ++line) {
        if (lines.Facts(line).matchable && !links.Tied(line)) {
            waiting.push_back({lines.Facts(line).bandMode, times[line], line});
        }
    }
    std::sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
        return std::tie(a.bandMode, a.time, a.line) < std::tie(b.bandMode, b.time, b.line);
    });
    std::vector<std::uint64_t> letters(lines.Calls());
    ParallelFor((letters.size() + kRun - 1) / kRun, [&](std::size_t run) {
        const std::size_t end = std::min(letters.size(), (run + 1) * kRun);
        for (std::size_t call = run * kRun; call < end; ++call) {
            letters[call] = CallLetters(lines.CallText(static_cast<std::uint32_t>(call)));
        }
    });
    // The candidates of each run of waiting lines on a thread of its own (the
    // runs fixed whatever the threads), gathered in the runs' order; the one
    // sort below makes the ties the same on any number of threads.
    const std::size_t runs = (waiting.size() + kRun - 1) / kRun;
    std::vector<std::vector<Candidate>> found(runs);
    ParallelFor(runs, [&](std::size_t run) {
        const std::size_t end = std::min(waiting.size(), (run + 1) * kRun);
        for (std::size_t i = run * kRun; i < end; ++i) {
            const std::uint32_t x = waiting[i].line;
            const std::uint32_t ownX = lines.OwnCall(x);
            const std::uint32_t callX = lines.Facts(x).call;
            for (std::size_t j = i + 1;
                 j < waiting.size() && waiting[j].bandMode == waiting[i].bandMode &&
                 waiting[j].time - waiting[i].time <= rules.windowMinutes;
                 ++j) {
                const std::uint32_t y = waiting[j].line;
                const std::uint32_t ownY = lines.OwnCall(y);
                const std::uint32_t callY = lines.Facts(y).call;
                if (ownX == ownY || lines.Facts(x).log == lines.Facts(y).log) {
                    continue;
                }
                const int editsX =
                    Edits(lines, letters, callX, ownY); // x's call against y's station
                if (editsX > kBustDistance) {
                    continue;
                }
                const int editsY = Edits(lines, letters, callY, ownX);
                if (editsY > kBustDistance || (editsX == 0 && editsY == 0)) {
                    continue;
                }
                if (!ExchangesConfirm(lines, x, y, rules)) {
                    continue;
                }
                const LinkKind kindX = editsX == 0 ? LinkKind::kBustedByOther : LinkKind::kBusted;
                const LinkKind kindY = editsY == 0 ? LinkKind::kBustedByOther : LinkKind::kBusted;
                found[run].push_back(
                    {editsX + editsY, waiting[j].time - waiting[i].time, x, y, kindX, kindY});
            }
        }
    });
    std::vector<Candidate> candidates;
    for (std::vector<Candidate>& some : found) {
        candidates.insert(candidates.end(), some.begin(), some.end());
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.distance, a.gap, a.x, a.y) < std::tie(b.distance, b.gap, b.x, b.y);
    });
    for (const Candidate& c : candidates) {
        if (!links.Tied(c.x) && !links.Tied(c.y)) {
            links.Tie(c.x, c.kindX, c.y, c.kindY);
        }
    }
}

} // namespace stats::robot
