#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"

#include "slack/SlackCatchUpReading.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::catch_up_reading {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using namespace slack;

const QString kHistory = QStringLiteral("/slack/api/conversations.history");
const QString kReplies = QStringLiteral("/slack/api/conversations.replies");

Reply refused(const char* word, int status = 200) {
    return Reply::json(status, QJsonDocument(QJsonObject{{"ok", false}, {"error", word}}).toJson());
}

Reply page(const QJsonArray& list, bool hasMore = false, const QString& next = {}) {
    QJsonObject o{{"ok", true}, {"messages", list}, {"has_more", hasMore}};
    if (!next.isEmpty())
        o.insert("response_metadata", QJsonObject{{"next_cursor", next}});
    return Reply::json(200, QJsonDocument(o).toJson());
}

QJsonObject message(const char* ts, const char* user, const char* text = "x") {
    return QJsonObject{{"ts", ts}, {"user", user}, {"text", text}};
}

SlackMessageEvent event(const char* channel, const char* ts, const char* user, const char* channelType = "channel") {
    SlackMessageEvent e;
    e.channel = channel;
    e.channelType = channelType;
    e.ts = ts;
    e.user = QString::fromUtf8(user);
    return e;
}

class CatchUpReading : public ::testing::Test, protected test::ServedModel {
protected:
    CatchUpReading() {
        sourcesState(*model).setSecrets({{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-t")}});
        sourcesState(*model).slackIdentity = SlackClient::Identity{"U1", "T1", "https://t1.slack.com/"};
        sourcesState(*model).slackHolding = true;
        work.since = Timestamp::fromUnixSeconds(1700000000);
        work.through = work.since + 600;
        SlackCatchUpConversation c;
        c.id = "C1";
        work.conversations = {c};
    }

    SlackCatchUpConversation& conversation() { return work.conversations[0]; }

    // One step on C1; the budget it spent and its outcome.
    std::pair<int, bool> step() {
        int budget = 10;
        const auto done = test::finish(readCatchUpStep(*model, work, "C1", "xoxp-t", "U1", "T1", budget));
        return {10 - budget, done.has_value()};
    }

    SlackCatchUpWork work;
};

TEST_F(CatchUpReading, ErrorsCostTheThreadTheConversationOrThePass) {
    const struct {
        const char* what;
        bool threadPage;
        Reply reply;
        bool passGoesOn;
        bool unreadable;
        bool threadDone;
    } cases[] = {
        {"history, missing_scope", false, refused("missing_scope"), true, true, true},
        {"history, a word of no list", false, refused("access_denied"), true, true, true},
        {"history, thread_not_found", false, refused("thread_not_found"), false, false, false},
        {"history, 500 channel_not_found", false, refused("channel_not_found", 500), false, false, false},
        {"history, invalid_auth", false, refused("invalid_auth"), false, false, false},
        {"history, ratelimited", false, refused("ratelimited"), false, false, false},
        {"thread, thread_not_found", true, refused("thread_not_found"), true, false, true},
        {"thread, not_in_channel", true, refused("not_in_channel"), true, true, true},
        {"thread, token_revoked", true, refused("token_revoked"), false, false, false},
        {"thread, 503", true, refused("x", 503), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SlackCatchUpConversation fresh;
        fresh.id = "C1";
        if (c.threadPage) {
            fresh.historyDone = true;
            fresh.threads = {SlackCatchUpThread{"1699999999.000100", std::nullopt, false, false, std::nullopt}};
        }
        conversation() = fresh;
        server.on("GET", c.threadPage ? kReplies : kHistory, c.reply);
        const auto [spent, goesOn] = step();
        EXPECT_EQ(spent, 1);
        EXPECT_EQ(goesOn, c.passGoesOn);
        EXPECT_EQ(conversation().unreadable, c.unreadable);
        if (c.threadPage)
            EXPECT_EQ(conversation().threads[0].done, c.threadDone);
        else
            EXPECT_EQ(conversation().historyDone, c.unreadable);
    }

    // Nothing to read: no request, nothing spent.
    server.clearRequests();
    conversation().unreadable = true;
    EXPECT_EQ(step(), (std::pair<int, bool>{0, true}));
    conversation() = SlackCatchUpConversation{};
    conversation().id = "C1";
    conversation().historyDone = true;
    EXPECT_EQ(step(), (std::pair<int, bool>{0, true}));
    int budget = 3;
    EXPECT_TRUE(test::finish(readCatchUpStep(*model, work, "C9", "xoxp-t", "U1", "T1", budget)).has_value());
    EXPECT_EQ(budget, 3);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CatchUpReading, HistoryPagesMoveOnByCursorOrBelowTheOldestMessage) {
    // A cursor that comes back the same: the next page asks below the page's
    // oldest message, without a cursor.
    server.on("GET", kHistory, page({message("1700000050.000000", "U2"), message("1700000020.5", "U2")}, true, "k1"));
    step();
    EXPECT_EQ(conversation().cursor, "k1");
    step();
    EXPECT_EQ(conversation().cursor, std::nullopt);
    EXPECT_EQ(conversation().latest, "1700000020.5");
    step();
    const auto& r = server.requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].query.queryItemValue("cursor"), "k1");
    EXPECT_FALSE(r[1].query.hasQueryItem("latest"));
    EXPECT_EQ(r[2].query.queryItemValue("latest"), "1700000020.5");
    EXPECT_FALSE(r[2].query.hasQueryItem("cursor"));
    EXPECT_EQ(r[2].query.queryItemValue("oldest"), "1700000000.000000");
    EXPECT_EQ(r[2].query.queryItemValue("limit"), "200");

    // More, no usable cursor and no messages: nothing moves.
    conversation().cursor.reset();
    conversation().latest = "1700000020.5";
    server.on("GET", kHistory, page({}, true));
    step();
    EXPECT_EQ(conversation().latest, "1700000020.5");
    EXPECT_EQ(conversation().cursor, std::nullopt);

    // The end of a head read resumes the read it set aside.
    conversation().headOldest = work.since + 300;
    conversation().backlogCursor = "old";
    conversation().backlogPending = true;
    server.on("GET", kHistory, page({}));
    step();
    EXPECT_EQ(server.requests().back().query.queryItemValue("oldest"), "1700000300.000000");
    EXPECT_EQ(conversation().cursor, "old");
    EXPECT_FALSE(conversation().headOldest || conversation().backlogPending || conversation().historyDone);
    step();
    EXPECT_TRUE(conversation().historyDone);
}

TEST_F(CatchUpReading, ThreadsOfInterestAreWaitingAndAllTheirRepliesKept) {
    // An open card on a thread of C1 the user neither started nor joined.
    Loop card = test::loop("slack:C1:1699999990.000100", Loop::Kind::reply, Loop::Source::slack);
    card.slack = SlackRef{"C1", "1699999990.000200", QString("1699999990.000100"), "#c1"};
    coreState(*model).setLoops({card});
    conversation().cursor = "k"; // the history read is under way
    server.on("GET", kHistory, page({}, true, "k2"));
    server.on("GET", kReplies,
              page({message("1699999990.000100", "U5"), message("1700000000.000000", "U5", "at the oldest"),
                    message("1700000000.000001", "U6", "a millionth later"), message("nan", "U6")}));
    step();
    ASSERT_EQ(conversation().threads.size(), 1u);
    EXPECT_TRUE(conversation().threads[0].waiting);
    EXPECT_TRUE(conversation().threads[0].done);
    EXPECT_EQ(server.count(kHistory), 0); // the waiting thread went first
    EXPECT_EQ(server.requests()[0].query.queryItemValue("ts"), "1699999990.000100");
    EXPECT_EQ(sourcesState(*model).slackSeen.order(), (TextList{"C1:1700000000.000001"}));
}

TEST_F(CatchUpReading, KeptMessagesOfAChannel) {
    SlackCatchUpConversation shared;
    shared.id = "C1";
    shared.extShared = true;
    SlackMessageEvent q = event("C1", "1", "U9");
    q.userTeam = "T9";
    q.text = "does this work?";
    EXPECT_TRUE(catchUpKeepsMessage(q, shared, "U1", "T1"));
    q.text = "see <https://x.example/?a|doc> and https://y.example/?b";
    EXPECT_FALSE(catchUpKeepsMessage(q, shared, "U1", "T1"));
    q.text = "<@U1> see https://y.example/?b";
    EXPECT_TRUE(catchUpKeepsMessage(q, shared, "U1", "T1"));
    q.text = "ours?";
    q.userTeam = "T1";
    EXPECT_FALSE(catchUpKeepsMessage(q, shared, "U1", "T1"));
    shared.extShared = false;
    q.userTeam = "T9";
    EXPECT_FALSE(catchUpKeepsMessage(q, shared, "U1", "T1"));
    EXPECT_TRUE(catchUpKeepsMessage(event("C1", "1", "U1"), shared, "U1", "T1"));
}

TEST_F(CatchUpReading, TakeInHandsOnInTimeOrderAndStopsWhenTheUserChanges) {
    // A card that already covers one message.
    Loop card = test::loop("slack:C1:5.0", Loop::Kind::reply, Loop::Source::slack);
    card.receivedAt = Timestamp::fromUnixSeconds(5.5);
    coreState(*model).setLoops({card});

    SlackMessageEvent own = event("D1", "4.0", "U1", "im");
    own.threadTs = "3.0";
    SlackMessageEvent ownFile = event("C1", "9.0", "U1");
    ownFile.subtype = "file_share";
    SlackMessageEvent joined = event("C1", "10.0", "U1");
    joined.subtype = "channel_join";
    std::vector<SlackMessageEvent> messages = {event("C2", "8.0", "U2"), own, event("C1", "5.0", "U2"),
                                               event("C3", "nan", "U2"), ownFile, joined, event("C4", "7.0", "U2")};

    std::vector<QString> handed;
    const auto record = [&](AppModel& m, SlackMessageEvent e) -> QCoro::Task<> {
        handed.push_back(e.channel + u':' + e.ts);
        if (e.channel == u"C4")
            sourcesState(m).slackIdentity->teamId = "T2"; // another workspace connected meanwhile
        co_return;
    };
    test::finish(takeInCatchUpMessages(*model, messages, "U1", "T1", record));
    EXPECT_EQ(handed, (std::vector<QString>{"C3:nan", "D1:4.0", "C4:7.0"}));
    EXPECT_EQ(sourcesState(*model).slackLastReply,
              (TextMap<QString>{{"slack:D1:3.0", "4.0"}, {"slack:C1:9.0", "9.0"}}));
}

} // namespace
} // namespace brx::catch_up_reading
