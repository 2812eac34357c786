/*
 * Builds the robot's JSON answers with JsonWriter. Each function starts a fresh writer, chains
 * keys and values, closes every object and array it opened, and returns the text. Claimed is
 * shared by the acknowledgement and the results, so a claimed score reads the same in both.
 */
#include "host/robot/web/answers_json.h"

#include "host/robot/web/json_writer.h"

namespace stats::robot::web {
namespace {

// A claimed score as the log wrote it: a number when it is one.
void Claimed(JsonWriter& json, const std::string& claimed) {
    // An empty claim is written as null, not as an empty string or zero.
    if (claimed.empty()) {
        json.Null();
    } else if (claimed.size() <= 18 &&
               claimed.find_first_not_of("0123456789") == std::string::npos) {
        // At most 18 digits always fits a long long, so stoll cannot overflow: "1234" becomes
        // 1234, while "-5", "12.5" or a 19-digit text stay strings.
        json.Number(std::stoll(claimed));
    } else {
        // Anything else the log wrote is kept as text.
        json.String(claimed);
    }
}

} // namespace

// One object per listing, in the vector's order; size_t counts are cast to long long for Number.
std::string LogsJson(const std::vector<LogListing>& logs) {
    JsonWriter json;
    json.BeginObject().Key("logs").BeginArray();
    for (const LogListing& log : logs) {
        json.BeginObject()
            .Key("call")
            .String(log.call)
            .Key("category")
            .String(log.category)
            .Key("qsos")
            .Number(static_cast<long long>(log.qsoLines))
            .Key("received")
            .String(log.receivedAt)
            .EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

// ranked_in is derived from the acknowledgement by RankedIn rather than read from a field of it.
std::string AcknowledgementJson(const Acknowledgement& ack) {
    JsonWriter json;
    json.BeginObject()
        .Key("call")
        .String(ack.call)
        .Key("category")
        .String(ack.category)
        .Key("ranked_in") // a category's key, "other" or "checklog"
        .String(RankedIn(ack))
        .Key("contest")
        .String(ack.contest)
        .Key("qsos")
        .Number(static_cast<long long>(ack.qsoLines))
        .Key("claimed");
    // The chain breaks here because Claimed takes the writer itself. The "claimed" key was written
    // just before, so Claimed must write exactly one value.
    Claimed(json, ack.claimed);
    json.Key("computed").Number(ack.computed).Key("received").String(ack.receivedAt);
    // Problems keep their order; an acknowledgement with none gives an empty array.
    json.Key("problems").BeginArray();
    for (const LineProblem& problem : ack.problems) {
        json.BeginObject()
            .Key("line")
            .Number(static_cast<long long>(problem.line))
            .Key("reason")
            .String(problem.reason)
            .EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

// Rows are written in the publication's order, each with section and remarks beside the fields the
// header lists.
std::string ResultsJson(const Publication& publication) {
    JsonWriter json;
    json.BeginObject().Key("published").String(publication.publishedAt);
    json.Key("results").BeginArray();
    for (const ResultRow& row : publication.results) {
        json.BeginObject()
            .Key("station")
            .String(row.station)
            .Key("category")
            .String(row.category)
            .Key("qsos")
            .Number(static_cast<long long>(row.qsos))
            .Key("confirmed")
            .Number(static_cast<long long>(row.confirmed))
            .Key("credited")
            .Number(static_cast<long long>(row.credited))
            .Key("claimed");
        // This is the same number-or-string-or-null rule as the acknowledgement's claimed score.
        Claimed(json, row.claimed);
        json.Key("score")
            .Number(row.score)
            .Key("section") // a category's key, "other" or "checklog"
            .String(row.section)
            .Key("remarks")
            .String(row.remarks)
            .EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

// Call and report are written as given; the report is one string, however many lines it holds.
std::string UbnJson(std::string_view call, std::string_view report) {
    JsonWriter json;
    json.BeginObject().Key("call").String(call).Key("report").String(report).EndObject();
    return json.Text();
}

// The count of logs is a size_t and is cast to long long for Number.
std::string CheckJson(std::string_view publishedAt, std::size_t logs) {
    JsonWriter json;
    json.BeginObject()
        .Key("published")
        .String(publishedAt)
        .Key("logs")
        .Number(static_cast<long long>(logs))
        .EndObject();
    return json.Text();
}

// Every error answer shares this shape: a single "error" key.
std::string ErrorJson(std::string_view message) {
    JsonWriter json;
    json.BeginObject().Key("error").String(message).EndObject();
    return json.Text();
}

} // namespace stats::robot::web
