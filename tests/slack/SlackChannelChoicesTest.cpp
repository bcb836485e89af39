#include "slack/SlackChannelChoices.h"
#include "agents/AgentDrafts.h"
#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace brx::slack_channel_choices {
namespace {

using Reply = test::FakeHttpServer::Reply;

const QString kListing = QStringLiteral("/slack/api/users.conversations");
const char* const kChannels =
    R"({"ok":true,"channels":[{"id":"C7","name":"releases"},{"id":"C9","name":"team10"},
        {"id":"C8","name":"design"},{"id":"C6","name":"team2"}],
        "response_metadata":{"next_cursor":""}})";

agents::AgentDraftRequest slackTo(const QString& entry) {
    agents::AgentDraftRequest r;
    r.via = QStringLiteral("slack");
    r.to = {entry};
    r.text = QStringLiteral("The release is out.");
    return r;
}

class SlackChannelChoices : public ::testing::Test, protected test::ServedModel {
protected:
    SlackChannelChoices() {
        sourcesState(*model).setSecrets({{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-c")}});
        // A channel the cards already show, found without the listing.
        Loop card = test::loop("slack:C1:1.0", Loop::Kind::reply, Loop::Source::slack);
        card.slack = SlackRef{"C1", "1.0", std::nullopt, "#eng"};
        coreState(*model).setLoops({card});
    }
    std::expected<AgentDraft, QString> draftTo(const QString& entry) {
        return test::finish(agents::makeAgentDraft(model.get(), slackTo(entry), LoopSource::claudeCode));
    }
};

TEST_F(SlackChannelChoices, AChannelOfTheUsersListIsFoundAndTheListReadOnce) {
    server.on("GET", kListing, Reply::json(200, kChannels));
    struct Case {
        const char* entry;
        const char* channel;
        const char* place;
    };
    const Case cases[] = {
        {"#eng", "C1", "#eng"},           // on a card: no listing needed
        {"#Releases", "C7", "#releases"}, // only in the user's list
        {"design", "C8", "#design"},      // a name no direct message has
    };
    for (const Case& c : cases) {
        const auto draft = draftTo(QString::fromUtf8(c.entry));
        ASSERT_TRUE(draft.has_value()) << c.entry << ": " << draft.error().toStdString();
        ASSERT_TRUE(draft->slack.has_value()) << c.entry;
        EXPECT_EQ(draft->slack->channel, c.channel) << c.entry;
        EXPECT_EQ(draft->slack->place, c.place) << c.entry;
        EXPECT_EQ(draft->slackPerson, std::nullopt) << c.entry;
    }
    ASSERT_EQ(server.count(kListing), 1);
    const auto& asked = server.requests().back();
    EXPECT_EQ(asked.query.queryItemValue("types", QUrl::FullyDecoded), "public_channel,private_channel");
    EXPECT_EQ(asked.header("authorization"), "Bearer xoxp-c");
    ASSERT_TRUE(dayState(*model).slackChannelChoices().has_value());
    // Kept by name, the numbers inside names in their value's order.
    QStringList names;
    for (const SlackChannel& c : *dayState(*model).slackChannelChoices())
        names << c.name;
    EXPECT_EQ(names, QStringList({"#design", "#releases", "#team2", "#team10"}));
}

TEST_F(SlackChannelChoices, AListThatCannotBeReadIsTriedAgainNextTime) {
    int asked = 0;
    server.on("GET", kListing, [&](const test::FakeHttpServer::Request&) {
        return ++asked == 1 ? Reply::json(200, R"({"ok":false,"error":"missing_scope"})")
                            : Reply::json(200, kChannels);
    });
    const auto refused = draftTo(QStringLiteral("#releases"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "The user isn't in a Slack channel called #releases that Brenvix can see. Name "
                               "another channel, or someone they message.");
    EXPECT_EQ(dayState(*model).slackChannelChoices(), std::nullopt);
    ASSERT_TRUE(listState(*model).lastError().has_value());
    EXPECT_TRUE(listState(*model).lastError()->startsWith("Couldn't list Slack channels: "))
        << listState(*model).lastError()->toStdString();

    const auto found = draftTo(QStringLiteral("#releases"));
    ASSERT_TRUE(found.has_value()) << found.error().toStdString();
    EXPECT_EQ(found->slack->channel, "C7");
    EXPECT_EQ(server.count(kListing), 2);
}

TEST_F(SlackChannelChoices, NothingIsAskedWithoutAToken) {
    sourcesState(*model).setSecrets({});
    test::finish(slack::loadSlackChannelChoices(model.get()));
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_EQ(dayState(*model).slackChannelChoices(), std::nullopt);
}

} // namespace
} // namespace brx::slack_channel_choices
