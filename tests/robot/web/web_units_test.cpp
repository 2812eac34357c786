// The web server's parts that need no socket: what reaches a page, a JSON
// answer or the request log from a participant's text, the call in an
// address, the token, and the checks made before a body is read.
#include <gtest/gtest.h>

#include <string>

#include "host/robot/web/admin_token.h"
#include "host/robot/web/answers_json.h"
#include "host/robot/web/call_address.h"
#include "host/robot/web/client_address.h"
#include "host/robot/web/json_writer.h"
#include "host/robot/web/pages.h"
#include "host/robot/web/request_limits.h"
#include "host/robot/web/request_log.h"
#include "host/robot/web/web_text.h"

namespace stats::robot::web {
namespace {

TEST(RobotWebJson, EscapesEveryTextAndPlacesCommas) {
    struct Case {
        const char* label;
        std::string text;
        const char* json;
    };
    const Case cases[] = {
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
        {"line breaks and tab", "a\r\n\tb", R"("a\r\n\tb")"},
        {"control byte",
         std::string("a\x01"
                     "b\0c",
                     5),
         R"("a\u0001b\u0000c")"},
        {"markup", "</script>", R"("\u003c/script\u003e")"},
        {"UTF-8 kept", "\xD0\x96", "\"\xD0\x96\""},
        {"Windows-1251 made UTF-8", "\xC6", "\"\xD0\x96\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonWriter().String(c.text).Text(), c.json) << c.label;
    }
    // Commas go only between siblings: none after BeginObject or BeginArray, none before their
    // End, and a Key is followed by a colon and its value.
    JsonWriter json;
    json.BeginObject().Key("a").BeginArray().Number(1).Null().BeginObject().EndObject().EndArray();
    json.Key("b").String("x").EndObject();
    EXPECT_EQ(json.Text(), R"({"a":[1,null,{}],"b":"x"})");
}

// With categoryIndex and contest left unset, ranked_in reads "other" and contest is empty.
TEST(RobotWebJson, AcknowledgementInTheShapeClientsRead) {
    Acknowledgement ack;
    ack.call = "UA3VLM";
    ack.category = "SINGLE-OP";
    ack.qsoLines = 12;
    ack.claimed = "57";
    ack.computed = 55;
    ack.receivedAt = "2026-02-18 10:00:00";
    ack.problems = {{14, "no exchange"}};
    // A claimed text of digits is written as a JSON number, so "57" becomes 57.
    EXPECT_EQ(
        AcknowledgementJson(ack),
        R"({"call":"UA3VLM","category":"SINGLE-OP","ranked_in":"other","contest":"",)"
        R"("qsos":12,"claimed":57,"computed":55,)"
        R"("received":"2026-02-18 10:00:00","problems":[{"line":14,"reason":"no exchange"}]})");
    // An empty claimed text becomes null, while a claimed text that is no number stays a JSON
    // string.
    ack.claimed = "";
    EXPECT_NE(AcknowledgementJson(ack).find(R"("claimed":null)"), std::string::npos);
    ack.claimed = "about 60";
    EXPECT_NE(AcknowledgementJson(ack).find(R"("claimed":"about 60")"), std::string::npos);
}

// Address segments are upper-cased and "_" becomes "/". Any segment that is empty, holds a dot, a
// percent sign, a space or a non-ASCII byte, or is too long, is refused with no value rather than
// cleaned up.
TEST(RobotWebAddress, CallsInAddresses) {
    struct Case {
        const char* segment;
        const char* call; // nullptr: refused
    };
    const Case cases[] = {
        {"UA3VLM", "UA3VLM"},
        {"ua3vlm", "UA3VLM"},
        {"UA3VLM_P", "UA3VLM/P"},
        {"R9_UA3VLM_M", "R9/UA3VLM/M"},
        {"", nullptr},
        {"..", nullptr},
        {"UA3VLM.html", nullptr},
        {"UA3%00", nullptr},
        {"UA 3", nullptr},
        {"UA3VLM_P_QRP_12345678", nullptr}, // 21 characters: longer than add stores
        {"\xD0\x96", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> call = CallFromAddress(c.segment);
        if (c.call == nullptr) {
            EXPECT_FALSE(call) << c.segment;
        } else {
            EXPECT_EQ(call.value_or("(refused)"), c.call) << c.segment;
        }
    }
    EXPECT_FALSE(CallFromAddress(std::string(1000, 'A')));
    // The string is built with an explicit length of 7 so that the embedded NUL reaches
    // CallFromAddress.
    EXPECT_FALSE(CallFromAddress(std::string("UA3\0VLM", 7)));
    // This is the inverse mapping: each "/" becomes "_".
    EXPECT_EQ(AddressOfCall("R9/UA3VLM/M"), "R9_UA3VLM_M");
}

// Equality must cover the whole token, so a different last character, a longer token or an empty
// one all compare false.
TEST(RobotWebAdmin, TokenComparedWholly) {
    EXPECT_TRUE(ConstantTimeEquals("s3cret", "s3cret"));
    EXPECT_FALSE(ConstantTimeEquals("s3cret", "s3cres"));
    EXPECT_FALSE(ConstantTimeEquals("s3cret", "s3cret2"));
    EXPECT_FALSE(ConstantTimeEquals("s3cret", ""));
    EXPECT_EQ(BearerToken("Bearer s3cret"), "s3cret");
    // The scheme is matched regardless of case, and spaces around the token are dropped.
    EXPECT_EQ(BearerToken("bearer  s3cret "), "s3cret");
    // Any other scheme, or Bearer with nothing after it, yields an empty token.
    EXPECT_EQ(BearerToken("Basic czNjcmV0"), "");
    EXPECT_EQ(BearerToken("Bearer "), "");
}

// Each RequestShape gives, in order, the method, target, number of header lines, whether a length
// was sent, the length text and the transfer encoding. A status of 0 means CheckRequest let the
// request through.
TEST(RobotWebLimits, RefusedBeforeTheBodyIsRead) {
    RequestLimits limits;
    limits.maxLogBytes = 1000;
    struct Case {
        const char* label;
        RequestShape request;
        int status; // 0: let through
    };
    // tooLong is the first size above MaxBodyBytes(limits), so the case follows whatever margin
    // MaxBodyBytes adds over maxLogBytes.
    const std::string tooLong = std::to_string(MaxBodyBytes(limits) + 1);
    // A length of 100 digits gives 400, not 413: a length too large to be a number counts as
    // malformed. Too many header lines give 431. A target holding "..", a NUL or a backslash gives
    // 400.
    const Case cases[] = {
        {"plain get", {"GET", "/", 3, false, "", ""}, 0},
        {"upload within the limit", {"POST", "/logs", 3, true, "900", ""}, 0},
        {"upload over the limit", {"POST", "/logs", 3, true, tooLong, ""}, 413},
        {"a length of 100 digits", {"POST", "/logs", 3, true, std::string(100, '9'), ""}, 400},
        {"a length that is no number", {"POST", "/logs", 3, true, "12x", ""}, 400},
        // No length and no chunks: an empty body, refused later as an empty log.
        {"upload without a length", {"POST", "/logs", 3, false, "", ""}, 0},
        // Chunks are read up to the limit.
        {"upload in chunks", {"POST", "/logs", 3, false, "", "chunked"}, 0},
        {"many header lines", {"GET", "/", 10000, false, "", ""}, 431},
        {"dot dot", {"GET", "/logs/../etc/passwd", 3, false, "", ""}, 400},
        {"NUL", {"GET", std::string_view("/logs/A\0B", 9), 3, false, "", ""}, 400},
        {"backslash", {"GET", "/logs\\x", 3, false, "", ""}, 400},
    };
    for (const Case& c : cases) {
        const std::optional<Refusal> refusal = CheckRequest(c.request, limits);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status) << c.label;
    }
}

// Participant text goes into the claimed text, header names and values, problem reasons, the
// listing, message titles and bodies, and link labels and targets. On every page, in both
// languages, it must come out as entities and never as markup.
TEST(RobotWebPages, ParticipantTextNeverBecomesMarkup) {
    const std::string hostile = "<script>alert('x')</script>&\"";
    Acknowledgement ack;
    ack.call = "UA3VLM";
    ack.claimed = hostile;
    ack.header = {{1, "SOAPBOX", hostile}, {2, "X-" + hostile, "y"}};
    ack.problems = {{3, hostile}};
    LogListing listing;
    listing.call = hostile;
    listing.category = hostile;
    for (Lang lang : {Lang::kRu, Lang::kEn}) {
        for (const std::string& page :
             {AcknowledgementPage(ack, true, lang), UploadPage({listing}, 1000, true, lang),
              MessagePage(400, hostile, hostile, lang, {"/results", hostile}),
              MessagePage(200, hostile, hostile, lang, {}, "/ubn/" + hostile)}) {
            EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
            EXPECT_EQ(page.find("alert('x')"), std::string::npos);
            // The expected encoding is exact: < and > become &lt; and &gt;, and the apostrophe
            // becomes &#39;.
            EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)"), std::string::npos);
        }
        // The SOAPBOX is shown, as read.
        EXPECT_NE(AcknowledgementPage(ack, true, lang).find("SOAPBOX"), std::string::npos);
    }
}

// The acknowledgement says where the log goes: the contest's category, the
// other categories as written, a checklog, or a warning for another contest.
TEST(RobotWebPages, AcknowledgementSaysWhereTheLogIsRanked) {
    const std::string hostile = "<script>alert('x')</script>&\"";
    for (Lang lang : {Lang::kRu, Lang::kEn}) {
        Acknowledgement ack;
        ack.call = "UA3VLM";
        // A contest category is named by index in the reader's language, and with no other contest
        // set there is no warning block.
        ack.categoryIndex = 4; // the collective one
        std::string page = AcknowledgementPage(ack, true, lang);
        EXPECT_NE(page.find(lang == Lang::kRu ? "КОЛЛЕКТИВНАЯ" : "Collective"), std::string::npos);
        EXPECT_EQ(page.find("id=\"contest-warning\""), std::string::npos);

        // For kOtherCategory the page shows the category text as written, escaped, in the element
        // with id "category".
        ack.categoryIndex = kOtherCategory;
        ack.category = hostile;
        page = AcknowledgementPage(ack, true, lang);
        EXPECT_NE(page.find("id=\"category\""), std::string::npos);
        EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)"), std::string::npos);
        EXPECT_EQ(page.find("<script>"), std::string::npos);

        ack.checklog = true;
        page = AcknowledgementPage(ack, true, lang);
        // The checklog message is looked up through HtmlText so that it matches its escaped form
        // on the page.
        EXPECT_NE(page.find(HtmlText(MessageText(lang, Msg::kAckChecklog))), std::string::npos);

        ack.checklog = false;
        ack.contest = hostile;
        ack.contestName = "VELMORA";
        ack.otherContest = true;
        page = AcknowledgementPage(ack, true, lang);
        const std::size_t warning = page.find("id=\"contest-warning\"");
        ASSERT_NE(warning, std::string::npos);
        // The search starts at the warning, so the contest name must appear after the warning
        // block begins, not elsewhere on the page.
        EXPECT_NE(page.find("VELMORA", warning), std::string::npos);
        EXPECT_EQ(page.find("<script>"), std::string::npos);
    }
}

// A reason once, with its lines, however many lines share it.
TEST(RobotWebPages, ReasonsGroupedWithTheirLines) {
    Acknowledgement ack;
    ack.call = "UA3VLM";
    for (std::size_t line = 10; line < 310; ++line) {
        ack.problems.push_back({line, "the same long reason"});
    }
    ack.problems.push_back({5, "another reason"});
    ack.problems.push_back({400, "another reason"});
    const std::vector<ProblemGroup> groups = GroupProblems(ack.problems);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].reason, "the same long reason");
    EXPECT_EQ(LineNumbers(groups[0].lines), "10-309");
    EXPECT_EQ(LineNumbers(groups[1].lines), "5, 400");
    // Runs of three or more consecutive lines become a range, shorter ones are listed. Here 3 and
    // 4 stay separate, and 9, 10 and 11 become 9-11.
    EXPECT_EQ(LineNumbers({3, 4, 7, 9, 10, 11}), "3, 4, 7, 9-11");
    const std::string page = AcknowledgementPage(ack, false, Lang::kEn);
    std::size_t times = 0;
    // Counts every occurrence of the reason by searching again from one past each hit. The reason
    // must appear exactly once, however many lines share it.
    for (std::size_t at = page.find("the same long reason"); at != std::string::npos;
         at = page.find("the same long reason", at + 1)) {
        ++times;
    }
    EXPECT_EQ(times, 1u);
    EXPECT_NE(page.find("Lines: 10-309"), std::string::npos);
}

// ?lang= first, then the cookie, then Accept-Language by weight; Russian
// when nothing says.
TEST(RobotWebPages, ReaderLanguageChosen) {
    // With de at 0.9, en at 0.5 and ru at 0.4, the unsupported de is passed over and en wins on
    // weight. In "en;q=0.3, RU-ru", RU-ru has the implicit weight 1 and matches regardless of case
    // and region. An unknown cookie value such as xx is ignored, and an unknown ?lang= still ends
    // in Russian here.
    const struct {
        const char* target;
        const char* cookie;
        const char* accept;
        Lang lang;
    } cases[] = {
        {"/", "", "", Lang::kRu},
        {"/", "", "en-US,en;q=0.9", Lang::kEn},
        {"/", "", "de-DE,de;q=0.9,en;q=0.5,ru;q=0.4", Lang::kEn},
        {"/", "", "en;q=0.3, RU-ru", Lang::kRu},
        {"/", "", "de, fr", Lang::kRu},
        {"/", "theme=dark; lang=en", "ru", Lang::kEn},
        {"/", "lang=xx", "en", Lang::kEn},
        {"/results?lang=ru", "lang=en", "en", Lang::kRu},
        {"/results?x=1&lang=en", "", "ru", Lang::kEn},
        {"/results?lang=de", "", "", Lang::kRu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReaderLanguage(c.target, c.cookie, c.accept), c.lang)
            << c.target << " | " << c.cookie << " | " << c.accept;
    }
    // AskedLanguage reads only the query and gives no value when lang= is absent.
    EXPECT_EQ(AskedLanguage("/?lang=en"), Lang::kEn);
    EXPECT_FALSE(AskedLanguage("/").has_value());
}

// The success of the committee's check reads as one, with the way on.
TEST(RobotWebPages, SuccessInItsOwnStyleWithTheLinkOnward) {
    // Only a 200 page gets the "message good" class. The onward link carries id "onward" with the
    // given target and label.
    const std::string done = MessagePage(200, "Results published", "Checked 2 logs", Lang::kEn,
                                         {"/results", "See the results"});
    EXPECT_NE(done.find("class=\"message good\""), std::string::npos);
    EXPECT_NE(done.find("<a id=\"onward\" href=\"/results\">See the results</a>"),
              std::string::npos);
    EXPECT_EQ(MessagePage(404, "No", "none", Lang::kEn).find("message good"), std::string::npos);
    // Every page offers the other language.
    EXPECT_NE(done.find("href=\"/?lang=ru\""), std::string::npos);
    EXPECT_NE(UploadPage({}, 1000, false, Lang::kRu).find("href=\"/?lang=en\""), std::string::npos);
    EXPECT_NE(UploadPage({}, 1000, false, Lang::kRu).find("<html lang=\"ru\">"), std::string::npos);
}

// The time argument is left as {}, which prints as the epoch. CR, LF, space and NUL in the target
// become \xHH escapes, so each request stays on one line with space-separated fields. The target
// is built with an explicit length of 18 to keep its NUL. A duration of 1.25 prints with one
// decimal as 1.2ms.
TEST(RobotWebLog, OneHarmlessLineARequest) {
    const std::string line =
        RequestLogLine({}, "127.0.0.1", "GET", std::string("/logs/\r\nFAKE 200\0x", 18), 400, 1.25);
    EXPECT_EQ(line,
              "1970-01-01T00:00:00Z 127.0.0.1 GET /logs/\\x0D\\x0AFAKE\\x20200\\x00x 400 1.2ms");
    // Empty fields and a negative duration are each written as "-".
    EXPECT_EQ(RequestLogLine({}, "", "", "", 400, -1), "1970-01-01T00:00:00Z - - - 400 -");
}

// Only a peer on the proxies list has its X-Forwarded-For read, and then only the last entry, and
// only if it is a valid address. Otherwise the peer's own address is used: for an empty header, an
// invalid entry, an entry with CRLF, any other peer, or an empty proxy list.
TEST(RobotWebLog, ClientAddressBelievedOnlyFromTheTrustedProxy) {
    const std::vector<std::string> proxies = {"127.0.0.1", "::1"};
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } cases[] = {
        {"127.0.0.1", "203.0.113.7", "203.0.113.7"},
        {"::1", "2001:db8::5", "2001:db8::5"},
        // The client may send an X-Forwarded-For of its own: nginx appends the
        // address it saw, and only that last one is believed.
        {"127.0.0.1", "10.0.0.1, 198.51.100.2", "198.51.100.2"},
        {"127.0.0.1", "", "127.0.0.1"},
        {"127.0.0.1", "not-an-address", "127.0.0.1"},
        {"127.0.0.1", "203.0.113.7\r\nFAKE", "127.0.0.1"},
        // Any other peer speaks only for itself.
        {"192.0.2.9", "203.0.113.7", "192.0.2.9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, proxies), c.client)
            << c.peer << " / " << c.forwardedFor;
    }
    EXPECT_EQ(ClientAddress("127.0.0.1", "203.0.113.7", {}), "127.0.0.1");
}

} // namespace
} // namespace stats::robot::web
