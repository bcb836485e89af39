#include "context/SlackContextSource.h"

#include "foundation/HttpClient.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx {
namespace slack_context_source_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kToken = QStringLiteral("xoxp-secret-token");
QString path(const char* method) { return QStringLiteral("/api/") + QString::fromLatin1(method); }
Reply ok(const QByteArray& members) { return Reply::json(200, R"({"ok":true)" + members + "}"); }
Reply slackError(const char* code) {
    return Reply::json(200, QByteArray(R"({"ok":false,"error":")") + code + "\"}");
}

// Matches of every kind: with and without a channel name, a team, a thread
// and a user; a ts that is no number; a ts that reads loosely as one.
const QByteArray kMatches = R"(,"messages":{"matches":[
    {"channel":{"id":"C1","name":"general"},"ts":"1712.0003","user":"U1","username":"ana","team":"T9",
     "text":"budget <@U2>","permalink":"https://acme.slack.com/archives/C1/p1?thread_ts=1700.1"},
    {"channel":{"id":"D1","name":"U5","is_im":true},"ts":"1800","user":"U7","username":"zed","text":"hi"},
    {"channel":{"id":"C1","name":"general"},"ts":"abc","text":"x"},
    {"channel":{"id":"C1","name":"general"},"ts":"inf","text":"x"},
    {"channel":{"id":"C1","name":"general"},"ts":"1900","text":"late"}]})";

class SlackContextSourceTest : public ::testing::Test {
  protected:
    SlackContextSource source() {
        return SlackContextSource(QStringLiteral("T1"),
                                  slackSearching(SlackClient(http, clock, server.url(QStringLiteral("/api")), kToken)),
                                  {{QStringLiteral("U1"), QStringLiteral("Ana")}, {QStringLiteral("U2"), QStringLiteral("Bo")}});
    }
    std::expected<std::vector<ContextItem>, ContextSourceError> search(const ContextQuery& q) {
        return test::finish(source().search(q, {}));
    }
    std::vector<QString> searched() const {
        std::vector<QString> out;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == path("search.messages")) out.push_back(r.query.queryItemValue("query", QUrl::FullyDecoded));
        return out;
    }
    void TearDown() override {
        for (const FakeHttpServer::Request& r : server.requests())
            EXPECT_FALSE(r.rawQuery.contains(kToken.toUtf8()) || r.path.contains(kToken)) << r.path.toStdString();
    }

    const test::ScopedTimeZone utc{"UTC"};
    test::FakeClock clock;
    FakeHttpServer server;
    HttpClient http{clock};
};

ContextQuery query(const char* text, int limit = 10) {
    ContextQuery q;
    q.text = QString::fromUtf8(text);
    q.limit = limit;
    return q;
}

TEST_F(SlackContextSourceTest, TheAgentsWordsNeverBecomeSlackSearchTerms) {
    server.on("GET", path("search.messages"), ok(R"(,"messages":{"matches":[]})"));
    ContextQuery dated = query("in:#private  budget -from:@boss\n  plan");
    dated.after = Timestamp::fromUnixSeconds(1'700'000'000); // 2023-11-14 22:13 UTC
    dated.before = Timestamp::fromUnixSeconds(1'700'100'000); // 2023-11-16 02:00 UTC
    const std::vector<QString> texts = {
        SlackContextSource::searchText(dated, {QStringLiteral("U3")}),
        SlackContextSource::searchText(query(QString(400, u'a').toUtf8().constData()), {}),
    };
    EXPECT_FALSE(texts[0].contains(QStringLiteral("in:"))) << texts[0].toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("budget plan from:<@U3> after:2023-11-13 before:2023-11-17"));
    EXPECT_EQ(texts[1].size(), SlackContextSource::kTextLimit);

    ASSERT_TRUE(search(query("in:#private budget")).has_value());
    EXPECT_EQ(searched(), std::vector<QString>{QStringLiteral("budget")});
}

TEST_F(SlackContextSourceTest, MatchesBecomeItemsWithinTheLimitAndDates) {
    server.on("GET", path("search.messages"), ok(kMatches));
    ContextQuery window = query("budget");
    window.after = Timestamp::fromUnixSeconds(1712.0003);
    window.before = Timestamp::fromUnixSeconds(1900);
    struct Row {
        const char* what;
        ContextQuery query;
        QString count;
        std::vector<QString> keys;
    };
    const Row rows[] = {
        {"a limit of 3 asks for 10", query("budget", 3), "10",
         {"slack:T9:C1:1712.0003", "slack:T1:D1:1800", "slack:T1:C1:1900"}},
        {"a limit of 40 asks for 40", query("budget", 40), "40",
         {"slack:T9:C1:1712.0003", "slack:T1:D1:1800", "slack:T1:C1:1900"}},
        {"the limit", query("budget", 1), "10", {"slack:T9:C1:1712.0003"}},
        {"at `after` in, at `before` out", window, "10", {"slack:T9:C1:1712.0003", "slack:T1:D1:1800"}},
    };
    for (const Row& row : rows) {
        const auto items = search(row.query);
        ASSERT_TRUE(items.has_value()) << row.what;
        std::vector<QString> keys;
        for (const ContextItem& i : *items)
            keys.push_back(i.key);
        EXPECT_EQ(keys, row.keys) << row.what;
        EXPECT_EQ(server.requests().back().query.queryItemValue("count"), row.count) << row.what;
    }

    const auto items = search(query("budget"));
    const ContextItem& named = (*items)[0];
    EXPECT_EQ(named.title, QStringLiteral("Slack message in #general"));
    EXPECT_EQ(named.gist, QStringLiteral("budget @Bo"));
    ASSERT_EQ(named.participants.size(), 1u);
    EXPECT_EQ(named.participants[0].name, QStringLiteral("Ana"));
    EXPECT_EQ(named.participants[0].identities, TextList{QStringLiteral("slack:T9:U1")});
    const std::optional<ContextRef> namedRef = ContextRef::fromText(named.ref);
    ASSERT_TRUE(namedRef.has_value());
    EXPECT_EQ(namedRef->thread, QStringLiteral("1700.1"));
    const ContextItem& direct = (*items)[1];
    EXPECT_EQ(direct.title, QStringLiteral("Slack message in a direct message"));
    EXPECT_EQ(direct.participants[0].name, QStringLiteral("zed"));
    EXPECT_EQ(ContextRef::fromText(direct.ref)->channelName, QStringLiteral("Direct message"));
    EXPECT_TRUE((*items)[2].participants.empty());
}

TEST_F(SlackContextSourceTest, TheScopesSlackUser) {
    server.on("GET", path("search.messages"), ok(R"(,"messages":{"matches":[]})"));
    server.on("GET", path("users.lookupByEmail"), [](const FakeHttpServer::Request& r) {
        return r.query.queryItemValue("email", QUrl::FullyDecoded) == u"ann@acme.com" ? ok(R"(,"user":{"id":"U4"})")
                                                                  : slackError("users_not_found");
    });
    auto scoped = [](TextList identities, TextList emails) {
        ContextQuery q = query("plan");
        q.scope.emplace().identities = std::move(identities);
        q.scope->emails = std::move(emails);
        return q;
    };
    ASSERT_TRUE(search(scoped({QStringLiteral("slack:T1:U8"), QStringLiteral("slack:T2:U9")}, {})).has_value());
    ASSERT_TRUE(search(scoped({QStringLiteral("slack:T2:U9")}, {})).has_value());
    ASSERT_TRUE(search(scoped({}, {QStringLiteral("ann@acme.com")})).has_value());
    const auto nobody = search(scoped({}, {QStringLiteral("who@acme.com")}));
    ASSERT_TRUE(nobody.has_value());
    EXPECT_TRUE(nobody->empty());
    EXPECT_EQ(searched(), (std::vector<QString>{QStringLiteral("plan from:<@U8>"), QStringLiteral("plan"),
                                                QStringLiteral("plan from:<@U4>")}));
    EXPECT_TRUE(search(query("")).value().empty());
    EXPECT_EQ(searched().size(), 3u);
}

TEST_F(SlackContextSourceTest, SlackRefusalsNeedReconnectingOthersPassOn) {
    struct Row {
        const char* code;
        bool reconnect;
    };
    const Row rows[] = {{"missing_scope", true}, {"not_allowed_token_type", true}, {"no_permission", true},
                        {"invalid_auth", false}};
    for (const Row& row : rows) {
        server.on("GET", path("search.messages"), slackError(row.code));
        const auto items = search(query("budget"));
        ASSERT_FALSE(items.has_value()) << row.code;
        if (row.reconnect) {
            EXPECT_EQ(std::get<ContextSourceProblem>(items.error()),
                      ContextSourceProblem::needsReconnecting(QStringLiteral("Slack search needs reconnecting")))
                << row.code;
        } else {
            const auto* error = std::get_if<RequestError>(&items.error());
            ASSERT_TRUE(error) << row.code;
            EXPECT_EQ(std::get<APIError>(*error).body, QString::fromLatin1(row.code));
        }
    }
}

TEST_F(SlackContextSourceTest, ReadsAMessageOrItsThread) {
    server.on("GET", path("conversations.history"), ok(R"(,"messages":[{"ts":"1800","text":"hi <@U1>"}])"));
    server.on("GET", path("conversations.replies"), ok(R"(,"messages":[
        {"ts":"1700.1","user":"U6","text":"first"},{"ts":"1701","text":"second"}])"));
    ContextRef direct;
    direct.channel = QStringLiteral("D1");
    direct.ts = QStringLiteral("1800");
    direct.channelName = QStringLiteral("Direct message");
    const auto message = test::finish(source().read(direct, 12000, 0, {}));
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->text, QStringLiteral("In Direct message:\n\nhi @Ana"));
    EXPECT_EQ(message->title, QStringLiteral("Slack message in Direct message"));
    const auto beyond = test::finish(source().read(direct, 12000, 500, {}));
    EXPECT_TRUE(beyond->text.isEmpty());
    EXPECT_EQ(beyond->offset, beyond->total);

    ContextRef thread = direct;
    thread.thread = QStringLiteral("1700.1");
    const auto replies = test::finish(source().read(thread, 12000, 0, {}));
    ASSERT_TRUE(replies.has_value());
    EXPECT_TRUE(replies->text.startsWith(QStringLiteral("Thread in Direct message\n\nU6, "))) << replies->text.toStdString();
    EXPECT_TRUE(replies->text.contains(QStringLiteral(": first\n\nSomeone, "))) << replies->text.toStdString();
    EXPECT_TRUE(replies->text.endsWith(QStringLiteral(": second")));

    ContextRef noTs;
    noTs.channel = QStringLiteral("C1");
    const auto missing = test::finish(source().read(noTs, 12000, 0, {}));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(std::get<ContextSourceProblem>(missing.error()), ContextSourceProblem::notFound());
}

} // namespace
} // namespace slack_context_source_test
} // namespace brx
