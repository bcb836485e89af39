#include "foundation/JSONValue.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Person.h"

#include "slack/SlackClient.h"
#include "slack/SlackPartner.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ServedModel.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kInfo = QStringLiteral("/slack/api/conversations.info");
const QString kUser = QStringLiteral("/slack/api/users.info");

Reply channelOf(const QByteArray& user) {
    return Reply::json(200, R"({"ok":true,"channel":{"id":"D1","is_im":true,"user":")" + user + R"("}})");
}

// Slack's answer to a client it asks to wait for no time: still limited
// after the client's waits.
Reply tooManyNow() {
    Reply r = Reply::json(429, R"({"ok":false,"error":"ratelimited"})");
    r.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("0")));
    return r;
}

class SlackPartner : public ::testing::Test, protected test::ServedModel {
protected:
    SlackPartner() {
        sourcesState(*model).setSecrets(
            {{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-secret")}});
    }

    // Slack's rate-limit waits of no time end on the way.
    slack::SlackDMPartner partnerOf(const QString& channel) {
        return test::finishEndingDueWaits(slack::slackDMPartner(*model, channel), world.clock);
    }
};

TEST_F(SlackPartner, FillsTheCachesOnceAndSendsTheTokenOnlyInTheHeader) {
    server.on("GET", kInfo, channelOf("U1"));
    server.on("GET", kUser, Reply::json(200, R"({"ok":true,"user":{"id":"U1","name":"ann","tz":"Europe/Paris",
        "profile":{"display_name":"  Ann\n","real_name":"Ann Lee","email":"Ann.Lee@Example.COM",
                   "image_72":"https://avatars.example/ann_72.png"}}})"));

    const slack::SlackDMPartner expected{QStringLiteral("Ann"), QStringLiteral("ann.lee@example.com")};
    EXPECT_EQ(partnerOf("D1"), expected);
    EXPECT_EQ(partnerOf("D1"), expected);
    EXPECT_EQ(server.count(kInfo), 1);
    EXPECT_EQ(server.count(kUser), 1);

    EXPECT_EQ(sourcesState(*model).slackDMPartners.at("D1"), "U1");
    EXPECT_EQ(sourcesState(*model).slackNames.at("U1"), "Ann");
    EXPECT_EQ(sourcesState(*model).slackEmails.at("U1"), "Ann.Lee@Example.COM"); // as Slack gave it
    EXPECT_EQ(sourcesState(*model).slackZones.at("U1"), "Europe/Paris");
    EXPECT_EQ(sourcesState(*model).slackPhotos.at("U1").text, "https://avatars.example/ann_72.png");

    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].query.queryItemValue("channel", QUrl::FullyDecoded), "D1");
    EXPECT_EQ(server.requests()[1].query.queryItemValue("user", QUrl::FullyDecoded), "U1");
    for (const FakeHttpServer::Request& r : server.requests()) {
        EXPECT_EQ(r.header("Authorization"), "Bearer xoxp-secret");
        EXPECT_FALSE(r.rawQuery.contains("xoxp")) << r.path.toStdString();
        EXPECT_FALSE(r.path.contains("xoxp"));
        EXPECT_TRUE(r.body.isEmpty());
    }
}

TEST_F(SlackPartner, APersonWithoutAddressGivesANameAndNoCacheEntry) {
    // Stale entries from an earlier run of the caches go when Slack has none.
    sourcesState(*model).slackEmails["U2"] = "old@example.com";
    sourcesState(*model).slackPhotos["U2"] = Url(QStringLiteral("https://avatars.example/old.png"));
    server.on("GET", kInfo, channelOf("U2"));
    server.on("GET", kUser, Reply::json(200, R"({"ok":true,"user":{"id":"U2","name":"bo","profile":{"real_name":" Bo "}}})"));

    EXPECT_EQ(partnerOf("D2"), (slack::SlackDMPartner{QStringLiteral("Bo"), std::nullopt}));
    EXPECT_FALSE(sourcesState(*model).slackEmails.contains("U2"));
    EXPECT_FALSE(sourcesState(*model).slackPhotos.contains("U2"));
    EXPECT_FALSE(sourcesState(*model).slackZones.contains("U2"));
}

TEST_F(SlackPartner, WithoutATokenNothingIsAsked) {
    sourcesState(*model).setSecrets({});
    server.on("GET", kInfo, channelOf("U1"));
    EXPECT_EQ(partnerOf("D1"), slack::SlackDMPartner{});
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(sourcesState(*model).slackDMPartners.empty());
}

TEST_F(SlackPartner, AFailedCallStoresNothingAndIsTriedAgain) {
    const Reply good = Reply::json(200, R"({"ok":true,"user":{"id":"U1","profile":{"display_name":"Ann"}}})");
    const std::vector<std::pair<const char*, Reply>> failures = {
        {"ok false", Reply::json(200, R"({"ok":false,"error":"channel_not_found"})")},
        {"rate limited", tooManyNow()},
        {"ok missing", Reply::json(200, R"({"channel":{"user":"U1"},"user":{"id":"U1"}})")},
        {"not json", Reply::json(502, "<html>Bad gateway</html>")},
    };
    for (const auto& [label, bad] : failures) {
        SCOPED_TRACE(label);
        // A rate-limited call is sent three times before it fails.
        const int sends = bad.status == 429 ? 3 : 1;
        sourcesState(*model).slackDMPartners.clear();
        sourcesState(*model).slackNames.clear();
        server.clearRequests();

        // The channel's user cannot be read: nothing is stored.
        server.on("GET", kInfo, bad);
        EXPECT_EQ(partnerOf("D1"), slack::SlackDMPartner{});
        EXPECT_TRUE(sourcesState(*model).slackDMPartners.empty());

        // Next time the channel is asked again; now the person fails.
        server.on("GET", kInfo, channelOf("U1"));
        server.on("GET", kUser, bad);
        EXPECT_EQ(partnerOf("D1"), slack::SlackDMPartner{});
        EXPECT_EQ(server.count(kInfo), sends + 1);
        EXPECT_EQ(sourcesState(*model).slackDMPartners.at("D1"), "U1");
        EXPECT_FALSE(sourcesState(*model).slackNames.contains("U1"));

        // The person is asked again, the channel no more.
        server.on("GET", kUser, good);
        EXPECT_EQ(partnerOf("D1").name, QStringLiteral("Ann"));
        EXPECT_EQ(server.count(kInfo), sends + 1);
        EXPECT_EQ(server.count(kUser), sends + 1);
    }
}

TEST_F(SlackPartner, OutsideIdsStayOneQueryValue) {
    const QString channel = QStringLiteral("D1&user=U9#x y+z");
    server.on("GET", kInfo, channelOf("U1&channel=C9"));
    server.on("GET", kUser, Reply::json(200, R"({"ok":true,"user":{"name":"odd"}})"));
    EXPECT_EQ(partnerOf(channel).name, QStringLiteral("odd"));
    ASSERT_EQ(server.requests().size(), 2u);
    const QUrlQuery& info = server.requests()[0].query;
    EXPECT_EQ(info.queryItems().size(), 1);
    EXPECT_EQ(info.queryItemValue("channel", QUrl::FullyDecoded), channel);
    const QUrlQuery& user = server.requests()[1].query;
    EXPECT_EQ(user.queryItems().size(), 1);
    EXPECT_EQ(user.queryItemValue("user", QUrl::FullyDecoded), "U1&channel=C9");
}

TEST_F(SlackPartner, AModelGoneDuringTheCallIsLeftAlone) {
    server.on("GET", kInfo, channelOf("U1"));
    auto pending = slack::slackDMPartner(*model, QStringLiteral("D1"));
    model.reset();
    EXPECT_EQ(test::finish(std::move(pending)), slack::SlackDMPartner{});
    EXPECT_EQ(server.count(kUser), 0);
}

TEST(SlackPerson, NameFallsBackAndOddMembersAreLeftOut) {
    struct Case {
        const char* answer;
        SlackClient::Person person;
    };
    const auto q = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    const std::vector<Case> cases = {
        {R"({"user":{"name":"ann","profile":{"display_name":" ","real_name":" Ann Lee\n"}}})",
         {"Ann Lee", std::nullopt, std::nullopt, std::nullopt, q("Ann Lee")}},
        {R"({"user":{"name":" ann ","tz":"UTC","profile":{"display_name":"","real_name":"","email":"a@b.c"}}})",
         {"ann", q("a@b.c"), q("UTC"), std::nullopt, std::nullopt}},
        {R"({"user":{"name":"","profile":{"display_name":7,"image_72":"not a url at all ::"}}})", {"U7"}},
        {R"({"user":{"name":"ann","tz":"UTC"}})", {"ann", std::nullopt, q("UTC")}},
        {R"({"ok":true})", {"U7"}},
        {R"({"user":{"profile":{"display_name":"Ann","image_72":"https://x.example/a.png","email":5}}})",
         {"Ann", std::nullopt, std::nullopt, Url(QStringLiteral("https://x.example/a.png"))}},
    };
    for (const Case& c : cases) {
        const auto answer = JSONValue::parse(QByteArray(c.answer));
        ASSERT_TRUE(answer.has_value()) << c.answer;
        EXPECT_EQ(SlackClient::personFrom(*answer, QStringLiteral("U7")), c.person) << c.answer;
    }
}

TEST_F(SlackPartner, ATimeZoneIsReadOnceKeptAndAskedAgainWhenTheProfileHadNone) {
    auto zoneOf = [&](std::optional<QString> id) {
        return test::finishEndingDueWaits(slack::slackTimeZone(*model, std::move(id)), world.clock);
    };
    EXPECT_EQ(zoneOf(std::nullopt), std::nullopt);

    server.on("GET", kUser, Reply::json(200, R"({"ok":true,"user":{"id":"U1","profile":{"display_name":"Ann"}}})"));
    EXPECT_EQ(zoneOf(QStringLiteral("U1")), std::nullopt);
    EXPECT_EQ(zoneOf(QStringLiteral("U1")), std::nullopt);
    EXPECT_EQ(server.count(kUser), 2); // nothing kept: read again

    server.on("GET", kUser,
              Reply::json(200, R"({"ok":true,"user":{"id":"U1","tz":"Asia/Tokyo","profile":{"display_name":"Ann"}}})"));
    EXPECT_EQ(zoneOf(QStringLiteral("U1")), QTimeZone("Asia/Tokyo"));
    // Kept: answered without Slack, also without a token.
    sourcesState(*model).setSecrets({});
    EXPECT_EQ(zoneOf(QStringLiteral("U1")), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(server.count(kUser), 3);

    // A zone name this system does not know gives none.
    sourcesState(*model).slackZones[QStringLiteral("U9")] = QStringLiteral("Mars/Olympus_Mons");
    EXPECT_EQ(zoneOf(QStringLiteral("U9")), std::nullopt);
}

} // namespace
} // namespace brx
