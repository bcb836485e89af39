// What an agent's context tool calls turn into: the search request with its
// defaults and refusals, the dates, the subject of get_context, read_item's
// id and offset, and the entries the tools are listed with.
#include "context/ContextTools.h"

#include "foundation/Iso8601.h"
#include "tests/support/Async.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace brx::contexttoolargs {
namespace {

using context::ContextSearchRequest;
using Source = ContextItem::Source;

// Text that is not valid JSON parses to an empty object, so a typing mistake in a row would behave
// like "{}" and not stop the test.
QJsonValue args(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// The expected instants are worked out in the machine's own time zone, so the tests hold wherever
// they run. Milliseconds are divided by 1000 to give Unix seconds.
Timestamp localMidnight(int y, int m, int d) {
    return Timestamp::fromUnixSeconds(double(QDate(y, m, d).startOfDay(Qt::LocalTime).toMSecsSinceEpoch()) /
                                      1000.0);
}

const QString kNoQuery = QStringLiteral("Send a query: the words to look for.");
// The tail of the message. It begins with the closing quotation mark, so a row only adds the
// opening words and the source name as it was sent.
const QString kNoSource = QStringLiteral("”. Use gmail, calendar, slack, meetings, granola, drive, cards, or "
                                         "connectors.");

TEST(ContextToolArguments, SearchRequestRefusals) {
    struct Row {
        const char* arguments;
        QString message;
    };
    // A query has to be there as a string: a person alone is refused, and so is a number. An empty
    // query is refused here because the person is blank too. The messages treat spaces
    // differently: " gmail" is quoted with its space and doesn't match, while " next week " is
    // quoted trimmed.
    const Row rows[] = {
        {"{}", kNoQuery},
        {R"({"query":"   "})", kNoQuery},
        {R"({"person":"Wenna"})", kNoQuery},
        {R"({"query":7})", kNoQuery},
        {R"({"query":"","person":"  "})", kNoQuery},
        {R"({"query":"x","sources":["email"]})", QStringLiteral("There's no source “email") + kNoSource},
        {R"({"query":"x","sources":[" gmail"]})", QStringLiteral("There's no source “ gmail") + kNoSource},
        {R"({"query":"x","after":" next week "})",
         QStringLiteral("“next week” isn't a date. Send after as an ISO 8601 date, e.g. 2026-11-01.")},
        {R"({"query":"x","before":"2026-13-01"})",
         QStringLiteral("“2026-13-01” isn't a date. Send before as an ISO 8601 date, e.g. 2026-11-01.")},
    };
    for (const Row& row : rows) {
        const auto request = context::searchRequest(args(row.arguments));
        // Stops before error() is read, which only makes sense for a refused request.
        ASSERT_FALSE(request) << row.arguments;
        EXPECT_EQ(request.error(), row.message) << row.arguments;
    }
    // Arguments that are no object at all, a null or an array, get the same answer as an object
    // without a query.
    EXPECT_EQ(context::searchRequest(QJsonValue()).error(), kNoQuery);
    EXPECT_EQ(context::searchRequest(QJsonArray{"query"}).error(), kNoQuery);
}

TEST(ContextToolArguments, SearchRequestReadsAndDefaults) {
    // Pairs the JSON with a default request for "pricing" to which the row applies its change.
    // Fields that a row doesn't touch are therefore expected at their defaults, and an empty
    // change means the argument was ignored. The parameter is auto because each lambda has its own
    // type.
    auto request = [](std::string_view json, auto change) {
        ContextSearchRequest r;
        r.query = QStringLiteral("pricing");
        change(r);
        return std::pair{QByteArray(json.data(), qsizetype(json.size())), r};
    };
    // Values of the wrong type are passed over and not refused: 3 and null inside sources, sources
    // as a plain string, a numeric before, a limit of "5". The name "meetings" stands for both
    // meeting and granola, and naming granola as well doesn't add it twice. A limit is cut to a
    // whole number and held between 1 and 25, so 7.9 gives 7 and 26 gives 25. 1e300 has to be held
    // back before it is converted, since it fits no integer type.
    const std::pair<QByteArray, ContextSearchRequest> rows[] = {
        request(R"({"query":"pricing"})", [](auto&) {}),
        request(R"({"query":"pricing","person":"  Wenna ","company":""})",
                [](auto& r) { r.person = QStringLiteral("Wenna"); }),
        request(R"({"query":"pricing","sources":["Gmail","MEETINGS"]})",
                [](auto& r) { r.sources = {Source::gmail, Source::meeting, Source::granola}; }),
        request(R"({"query":"pricing","sources":["gmail",3,null,"granola","meetings"]})",
                [](auto& r) { r.sources = {Source::gmail, Source::meeting, Source::granola}; }),
        request(R"({"query":"pricing","sources":"gmail"})", [](auto&) {}),
        request(R"({"query":"pricing","after":"2026-11-01","before":"2026-11-30"})",
                [](auto& r) {
                    r.after = localMidnight(2026, 11, 1);
                    // A before that is only a date includes that day, so 2026-11-30 ends at the
                    // midnight that starts 1 December. With a time it is taken exactly: 10:00 at
                    // +02:00 is 08:00 UTC in the next row.
                    r.before = localMidnight(2026, 12, 1);
                }),
        request(R"({"query":"pricing","before":"2026-11-30T10:00:00+02:00"})",
                [](auto& r) { r.before = parseISO8601Date(u"2026-11-30T08:00:00Z"); }),
        request(R"({"query":"pricing","after":"","before":20261130})", [](auto&) {}),
        request(R"({"query":"pricing","limit":0})", [](auto& r) { r.limit = 1; }),
        request(R"({"query":"pricing","limit":1})", [](auto& r) { r.limit = 1; }),
        request(R"({"query":"pricing","limit":-4})", [](auto& r) { r.limit = 1; }),
        request(R"({"query":"pricing","limit":7.9})", [](auto& r) { r.limit = 7; }),
        request(R"({"query":"pricing","limit":26})", [](auto& r) { r.limit = 25; }),
        request(R"({"query":"pricing","limit":1e300})", [](auto& r) { r.limit = 25; }),
        request(R"({"query":"pricing","limit":-1e300})", [](auto& r) { r.limit = 1; }),
        request(R"({"query":"pricing","limit":"5"})", [](auto&) {}),
    };
    for (const auto& [json, expected] : rows) {
        const auto read = context::searchRequest(QJsonDocument::fromJson(json).object());
        ASSERT_TRUE(read) << json.constData() << " " << read.error().toStdString();
        // The whole request is compared, so an argument that leaks into another field fails the
        // row as well.
        EXPECT_EQ(*read, expected) << json.constData();
    }
    // An empty query with a person is a search of what is with them.
    const auto aboutPerson = context::searchRequest(args(R"({"query":"","person":"wenna@corvane.example"})"));
    // The empty query is accepted here only because a usable person comes with it; the same query
    // with a blank person is among the refusals.
    ASSERT_TRUE(aboutPerson);
    EXPECT_EQ(aboutPerson->query, QString());
    EXPECT_EQ(aboutPerson->person, QStringLiteral("wenna@corvane.example"));
    // The query is kept as sent.
    EXPECT_EQ(context::searchRequest(args(R"({"query":"  pilot  "})"))->query, QStringLiteral("  pilot  "));
}

TEST(ContextToolArguments, DatesSkipNoDayWhereMidnightIsSkipped) {
    // startOfDay gives the day's first moment, which is no invalid instant.
    const auto day = context::toolDate(u" 2026-03-29 ", false);
    ASSERT_TRUE(day);
    // The spaces around the date are ignored, and the result is the start of that day in local
    // time.
    EXPECT_EQ(*day, localMidnight(2026, 3, 29));
    // This time has neither seconds nor a zone offset and is refused. Empty text is no date here
    // either, although a search request with an empty after goes through as if none had been sent.
    EXPECT_FALSE(context::toolDate(u"2026-11-01T10:00", false));
    EXPECT_FALSE(context::toolDate(u"", true));
}

TEST(ContextToolArguments, SubjectAndItem) {
    using Kind = ContextEntity::Kind;
    struct Row {
        const char* arguments;
        std::optional<context::ContextSubject> subject;
    };
    // The first usable name wins, and person comes before deal: with both sent, "Wenna" is the
    // subject, trimmed. A blank person or a company that is a number is passed over, and the next
    // name is used.
    const Row rows[] = {
        {R"({"company":"Corvane","person":"  "})", context::ContextSubject{"Corvane", Kind::company}},
        {R"({"deal":"Pilot","person":" Wenna "})", context::ContextSubject{"Wenna", Kind::person}},
        {R"({"deal":"Pilot","company":3})", context::ContextSubject{"Pilot", Kind::deal}},
        {"{}", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(context::contextSubject(args(row.arguments)), row.subject) << row.arguments;

    const QString refusal = QStringLiteral("Send the id of an item from search_context or get_context.");
    struct ItemRow {
        QJsonObject arguments;
        std::optional<context::ItemRead> read;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // These rows are built as objects and not parsed from text because JSON has no way to write
    // infinity. The id is kept with its spaces, though one of only spaces is refused. An offset of
    // 12.9 becomes 12 and the string "40" counts as 0. 9223372036854775808.0 is 2 to the power 63,
    // one more than a qint64 can hold, so it is refused and not held to a maximum as a search
    // limit would be.
    const ItemRow items[] = {
        {QJsonObject{{"id", " gmail:a:1 "}}, context::ItemRead{" gmail:a:1 ", 0}},
        {QJsonObject{{"id", "gmail:a:1"}, {"offset", 12.9}}, context::ItemRead{"gmail:a:1", 12}},
        {QJsonObject{{"id", "gmail:a:1"}, {"offset", "40"}}, context::ItemRead{"gmail:a:1", 0}},
        {QJsonObject{{"id", "   "}}, std::nullopt},
        {QJsonObject{{"id", 4}}, std::nullopt},
        {QJsonObject{{"id", "gmail:a:1"}, {"offset", 1e300}}, std::nullopt},
        {QJsonObject{{"id", "gmail:a:1"}, {"offset", 9223372036854775808.0}}, std::nullopt},
        {QJsonObject{{"id", "gmail:a:1"}, {"offset", inf}}, std::nullopt},
    };
    for (const ItemRow& row : items) {
        const auto read = context::itemRead(row.arguments);
        if (row.read) {
            ASSERT_TRUE(read) << QJsonDocument(row.arguments).toJson().constData();
            EXPECT_EQ(*read, *row.read);
        } else {
            ASSERT_FALSE(read) << QJsonDocument(row.arguments).toJson().constData();
            // A bad offset gets the same message as a bad id, so one text covers each refused row.
            EXPECT_EQ(read.error(), refusal);
        }
    }
}

TEST(ContextToolArguments, EntriesFollowTheirFlags) {
    // Lists the names for a set of flags and checks each entry on the way: five keys, and
    // annotations that hold the read-only hint and nothing else.
    auto names = [](bool s, bool c, bool r) {
        QStringList out;
        for (const QJsonObject& e : context::contextToolEntries(s, c, r)) {
            EXPECT_EQ(e.keys().size(), 5);
            EXPECT_EQ(e.value("annotations").toObject(), (QJsonObject{{"readOnlyHint", true}}));
            out << e.value("name").toString();
        }
        return out;
    };
    // The order is fixed as search, context, read; a flag that is off leaves its entry out and
    // doesn't move the others.
    EXPECT_EQ(names(true, true, true), (QStringList{"search_context", "get_context", "read_item"}));
    EXPECT_EQ(names(false, true, false), QStringList{"get_context"});
    EXPECT_TRUE(names(false, false, false).isEmpty());
    const QJsonObject search = context::contextToolEntries(true, false, false).front().value("inputSchema").toObject();
    // This agrees with searchRequest, which refuses a person sent without any query.
    EXPECT_EQ(search.value("required").toArray(), QJsonArray{"query"});
    const QJsonArray sourceNames =
        search.value("properties").toObject().value("sources").toObject().value("items").toObject().value("enum").toArray();
    // The same names in the same order as in the refusal text of kNoSource. A new source has to be
    // added in both places.
    EXPECT_EQ(sourceNames, (QJsonArray{"gmail", "calendar", "slack", "meetings", "granola", "drive", "cards",
                                       "connectors"}));
    // The subject may come as a person, a company or a deal, so no single key can be required. The
    // key itself must be absent, not just an empty list.
    EXPECT_FALSE(context::contextToolEntries(false, true, false).front().value("inputSchema").toObject().contains("required"));
}

} // namespace
} // namespace brx::contexttoolargs
