// Which of the user's Slack messages are remembered as questions, and whose
// answer a direct-message question waits on.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/PromiseLens.h"

#include "slack/SlackClient.h"
#include "slack/SlackQuestions.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::slack_questions {
namespace {

using test::q;
using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const char* const kTs = "1700000000.000100";

SlackMessageEvent mine(const char* channel, const char* type, const char* text, const char* thread = nullptr,
                       const char* subtype = nullptr) {
    SlackMessageEvent e;
    e.channel = q(channel);
    e.channelType = q(type);
    e.user = "U1";
    e.ts = q(kTs);
    if (thread)
        e.threadTs = q(thread);
    if (subtype)
        e.subtype = q(subtype);
    e.text = q(text);
    return e;
}

class Questions : public ::testing::Test {
protected:
    Questions() {
        sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
        sourcesState(model).slackNames = {{"U2", "Bo Chen"}, {"U3", "Cy Diaz"}};
        sourcesState(model).slackDMPartners = {{"D1", "U2"}};
        sourcesState(model).slackPlaces = {{"C1", "#launch"}};
    }
    TextMap<SlackQuestion>& questions() { return sourcesState(model).slackQuestions; }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(Questions, OnlyMessagesThatAskOnePersonAreKept) {
    struct Case {
        const char* label;
        SlackMessageEvent event;
        // Nothing kept when the key is null.
        const char* key = nullptr;
        const char* partner = nullptr;
        const char* thread = nullptr;
        const char* place = nullptr;
        const char* text = nullptr;
    };
    const Case cases[] = {
        {"a direct question", mine("D1", "im", "Is the deck ready?"), "D1", "U2", nullptr, nullptr,
         "Is the deck ready?"},
        {"a direct question before its partner is known", mine("D9", "im", "Can you send it?"), "D9"},
        {"a reply in a direct thread", mine("D1", "im", "Is the deck ready?", "1699999999.1")},
        {"the no-reply phrase wins", mine("D1", "im", "Ready? No reply needed.")},
        {"no question", mine("D1", "im", "Thanks, see you tomorrow.")},
        {"the only question mark is in a link", mine("D1", "im", "Notes: <https://x.example/a?b=1|here>")},
        {"a footer in capitals", mine("D1", "im", "Can you look? UNSUBSCRIBE here")},
        {"a footer with a curly apostrophe", mine("D1", "im", "Any news? You\u2019re receiving this as a member")},
        {"a subtype that is not a message", mine("D1", "im", "Is it ready?", nullptr, "channel_join")},
        {"a channel question to nobody", mine("C1", "channel", "Is the deck ready?")},
        {"a channel question to two people", mine("C1", "channel", "<@U2> <@U3> is the deck ready?")},
        {"the user and one other person, links and invisibles made plain",
         mine("C1", "channel", "<@U1> <@U2> is <https://x.example|the\u200B deck> ready?"),
         "C1:1700000000.000100", "U2", kTs, "#launch", "@U1 @Bo Chen is the deck ready?"},
        {"one person named twice", mine("C1", "channel", "<@U2> ready? <@U2>"), "C1:1700000000.000100", "U2", kTs,
         "#launch"},
        {"a thread reply without a question mark", mine("C1", "channel", "<@U2> please confirm", "1699.5")},
        {"a thread reply with one", mine("C1", "channel", "<@U2> confirmed?", "1699.5"), "C1:1699.5", "U2",
         "1699.5", "#launch"},
        {"a group message with no place", mine("G1", "mpim", "<@U3> lunch?"), "G1:1700000000.000100", "U3", kTs,
         "Group message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        questions().clear();
        slack::noteSlackQuestion(model, c.event);
        if (!c.key) {
            EXPECT_TRUE(questions().empty());
            continue;
        }
        ASSERT_EQ(questions().size(), 1u);
        const auto& [key, got] = *questions().begin();
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(got.channel, c.event.channel);
        EXPECT_EQ(got.ts, kTs);
        EXPECT_EQ(got.askedAt, Timestamp::fromUnixSeconds(1700000000.0001));
        EXPECT_EQ(got.partner, c.partner ? std::optional(q(c.partner)) : std::nullopt);
        EXPECT_EQ(got.thread, c.thread ? std::optional(q(c.thread)) : std::nullopt);
        EXPECT_EQ(got.place, c.place ? std::optional(q(c.place)) : std::nullopt);
        EXPECT_FALSE(got.checkedAt);
        if (c.text) {
            EXPECT_EQ(got.text, c.text);
        }
    }
}

TEST_F(Questions, AThreadWithAnOpenCardIsAnsweredNotAskedAndANewQuestionReplacesTheOld) {
    Loop card = test::loop(QStringLiteral("slack:C1:1699.5"), Loop::Kind::reply, Loop::Source::slack);
    coreState(model).setLoops({card});
    const SlackMessageEvent reply = mine("C1", "channel", "<@U2> does that work?", "1699.5");
    slack::noteSlackQuestion(model, reply);
    EXPECT_TRUE(questions().empty());

    card.status = Loop::Status::done;
    coreState(model).setLoops({card});
    slack::noteSlackQuestion(model, reply);
    ASSERT_TRUE(questions().contains("C1:1699.5"));

    SlackMessageEvent again = mine("C1", "channel", "<@U3> and you?", "1699.5");
    again.ts = "1700000500.5";
    slack::noteSlackQuestion(model, again);
    ASSERT_EQ(questions().size(), 1u);
    const SlackQuestion& now = questions().at("C1:1699.5");
    EXPECT_EQ(now.ts, "1700000500.5");
    EXPECT_EQ(now.partner, "U3");
    EXPECT_EQ(now.askedAt, Timestamp::fromUnixSeconds(1700000500.5));
}

// ---- The partner of a direct-message question.

const QString kInfo = QStringLiteral("/slack/api/conversations.info");
const QString kHistory = QStringLiteral("/slack/api/conversations.history");

class Partner : public ::testing::Test, protected test::ServedModel {
protected:
    Partner() {
        sourcesState(*model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
        question.channel = "D1";
        question.ts = "1700000000.1";
        question.text = "Is the deck ready?";
    }
    std::expected<std::optional<QString>, RequestError> partner() {
        return test::finish(slack::slackQuestionPartner(*model, question, SlackClient::of(*model, "xoxp-t")));
    }
    // The partner found, or "failed".
    std::optional<QString> found() {
        const auto got = partner();
        return got ? *got : std::optional<QString>("failed");
    }
    SlackQuestion question;
};

TEST_F(Partner, TheQuestionThenTheCacheThenSlack) {
    question.partner = "U7";
    sourcesState(*model).slackDMPartners = {{"D1", "U8"}};
    EXPECT_EQ(found(), std::optional<QString>("U7"));
    question.partner.reset();
    EXPECT_EQ(found(), std::optional<QString>("U8"));
    EXPECT_TRUE(server.requests().empty());

    sourcesState(*model).slackDMPartners.clear();
    server.on("GET", kInfo, Reply::json(200, R"({"ok":true,"channel":{"id":"D1","is_im":true}})"));
    EXPECT_EQ(found(), std::optional<QString>());
    EXPECT_TRUE(sourcesState(*model).slackDMPartners.empty());

    server.on("GET", kInfo, Reply::json(200, R"({"ok":true,"channel":{"id":"D1","is_im":true,"user":"U2"}})"));
    EXPECT_EQ(found(), std::optional<QString>("U2"));
    EXPECT_EQ(sourcesState(*model).slackDMPartners.at("D1"), "U2");
}

TEST_F(Partner, WithoutTheScopeTheFirstOtherWriterIsThePartner) {
    struct Case {
        const char* label;
        const char* infoError;
        const char* history; // messages of the history answer
        std::optional<SlackIdentity> me;
        std::optional<QString> expected; // none: no partner
        bool fails = false;
    };
    const SlackIdentity me{"U1", "T1", "https://t1.slack.com/"};
    const Case cases[] = {
        {"the first other writer", "missing_scope", R"([{"user":"U1"},{"user":"U4"},{"user":"U5"}])", me, "U4"},
        {"only the user wrote", "missing_scope", R"([{"user":"U1"},{"user":"U1"}])", me, std::nullopt},
        {"nobody wrote", "missing_scope", "[]", me, std::nullopt},
        {"without an identity the first writer", "missing_scope", R"([{"user":"U1"},{"user":"U4"}])", std::nullopt,
         "U1"},
        {"a trailing blank is another error", "missing_scope ", "[]", me, std::nullopt, true},
        {"another error", "channel_not_found", "[]", me, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sourcesState(*model).slackDMPartners.clear();
        sourcesState(*model).slackIdentity = c.me;
        server.clearRequests();
        server.on("GET", kInfo, Reply::json(200, QByteArray(R"({"ok":false,"error":")") + c.infoError + "\"}"));
        server.on("GET", kHistory, Reply::json(200, QByteArray(R"({"ok":true,"messages":)") + c.history + "}"));
        const auto got = partner();
        if (c.fails) {
            ASSERT_FALSE(got);
            const APIError* error = std::get_if<APIError>(&got.error());
            ASSERT_TRUE(error);
            EXPECT_EQ(error->body, c.infoError);
            EXPECT_EQ(server.count(kHistory), 0);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.expected);
        EXPECT_EQ(sourcesState(*model).slackDMPartners.contains("D1"), c.expected.has_value());
        ASSERT_EQ(server.count(kHistory), 1);
        EXPECT_EQ(server.requests().back().query.queryItemValue("oldest"), "0");
    }

    // A failed history read goes to the caller.
    sourcesState(*model).slackIdentity = me;
    server.on("GET", kInfo, Reply::json(200, R"({"ok":false,"error":"missing_scope"})"));
    server.on("GET", kHistory, Reply::json(200, R"({"ok":false,"error":"ratelimited_forever"})"));
    EXPECT_FALSE(partner());
}

} // namespace
} // namespace brx::slack_questions
