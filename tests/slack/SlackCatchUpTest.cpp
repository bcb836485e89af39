#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"

#include "slack/SlackCatchUp.h"
#include "slack/SlackCatchUpReading.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace brx::catch_up_pass {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;
using namespace slack;

const QString kList = QStringLiteral("/slack/api/users.conversations");
const QString kHistory = QStringLiteral("/slack/api/conversations.history");
const QString kReplies = QStringLiteral("/slack/api/conversations.replies");
const QString kToken = QStringLiteral("xoxp-catch-up-secret");

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

Reply ok(QJsonObject o) {
    o.insert("ok", true);
    return Reply::json(200, json(o));
}

Reply refused(const char* word, int status = 200) {
    return Reply::json(status, json(QJsonObject{{"ok", false}, {"error", word}}));
}

// A listing page of `conversations`; more to come with `next`.
Reply listing(const QJsonArray& conversations, const QString& next = {}, bool hasMore = false) {
    QJsonObject o{{"channels", conversations}};
    if (!next.isEmpty())
        o.insert("response_metadata", QJsonObject{{"next_cursor", next}});
    if (hasMore)
        o.insert("has_more", true);
    return ok(o);
}

QJsonObject im(const char* id, const char* user, double updated) {
    return QJsonObject{{"id", id}, {"is_im", true}, {"user", user}, {"updated", updated}};
}

QJsonObject channel(const char* id, double updated, bool shared = false) {
    return QJsonObject{{"id", id}, {"is_ext_shared", shared}, {"updated", updated}};
}

Reply messages(const QJsonArray& list, const QString& next = {}, bool hasMore = false) {
    QJsonObject o{{"messages", list}};
    if (!next.isEmpty())
        o.insert("response_metadata", QJsonObject{{"next_cursor", next}});
    o.insert("has_more", hasMore);
    return ok(o);
}

QString channelOf(const Request& r) { return r.query.queryItemValue("channel", QUrl::FullyDecoded); }

class SlackCatchUp : public ::testing::Test, protected test::ServedModel {
protected:
    SlackCatchUp() {
        sourcesState(*model).setSecrets({{QStringLiteral("slack_user_token"), kToken}});
        sourcesState(*model).slackIdentity = SlackClient::Identity{"U1", "T1", "https://t1.slack.com/"};
        sourcesState(*model).slackHolding = true;
        sourcesState(*model).setSlackStatus(QStringLiteral("Connected"));
    }

    Timestamp now() const { return coreState(*model).exactNow; }
    // A Slack time `seconds` after `at`, as Slack writes it.
    static QString ts(Timestamp at, double seconds) {
        return QString::number(at.unixSeconds() + seconds, 'f', 6);
    }
    void heardAgo(double seconds) { sourcesState(*model).slackHeard["T1"] = now() - seconds; }

    // Starts a catch-up and waits for its pass to end.
    void catchUp(bool isRetry = false, bool force = false) {
        startSlackCatchUp(*model, isRetry, force);
        ASSERT_TRUE(test::spinUntil([&] { return !sourcesState(*model).slackCatchingUp; }));
    }
    // A retry once its time has come.
    void retry() {
        ASSERT_TRUE(sourcesState(*model).slackCatchUpRetryAt.has_value());
        coreState(*model).exactNow = *sourcesState(*model).slackCatchUpRetryAt;
        sourcesState(*model).slackCatchUpRetryAt.reset();
        catchUp(true);
    }

    // Routes history and replies requests by channel; a channel without a
    // route answers with no messages.
    void serveHistories(std::map<QString, std::function<Reply(const Request&)>> byChannel) {
        histories_ = std::move(byChannel);
        server.on("GET", kHistory, [this](const Request& r) {
            const auto it = histories_.find(channelOf(r));
            return it == histories_.end() ? messages({}) : it->second(r);
        });
    }

    std::vector<QString> historyChannels() const {
        std::vector<QString> out;
        for (const Request& r : server.requests())
            if (r.path == kHistory)
                out.push_back(channelOf(r));
        return out;
    }

    std::optional<SlackCatchUpWork> saved() const {
        const auto it = sourcesState(*model).slackCatchUp.find("T1");
        return it == sourcesState(*model).slackCatchUp.end() ? std::nullopt : std::optional(it->second);
    }

    bool seen(const QString& channel, const QString& ts) const {
        return sourcesState(*model).slackSeen.contains(channel + u':' + ts);
    }

private:
    std::map<QString, std::function<Reply(const Request&)>> histories_;
};

TEST_F(SlackCatchUp, AThreeMinuteGapReadsEveryConversationOnceAndKeepsWhatMatters) {
    test::LogCapture logs;
    heardAgo(180);
    const Timestamp since = now() - 180;
    const QString T = ts(since, 0);
    server.on("GET", kList, [](const Request& r) {
        if (r.query.queryItemValue("types") == "im")
            return listing({im("D1", "U2", 1700000100), im("D2", "U3", 1700000200), im("DB", "USLACKBOT", 1),
                            im("DS", "U1", 1), QJsonObject{{"id", "DX"}, {"user", "U4"}, {"is_user_deleted", true}},
                            QJsonObject{{"id", "DN"}}});
        return listing({channel("C1", 1700000300), channel("C2", 1700000250, true), channel("C3", 1700000100)});
    });
    serveHistories({
        {"D1", [&](const Request&) {
             return messages({QJsonObject{{"ts", ts(since, 10)}, {"user", "U2"}, {"text", "hi"}},
                              QJsonObject{{"ts", ts(since, 5)}, {"user", "U1"}, {"text", "earlier, my own"}}});
         }},
        {"D2", [&](const Request&) { return messages({QJsonObject{{"ts", ts(since, 20)}, {"user", "U3"}, {"text", "ping"}}}); }},
        {"C1", [&](const Request&) {
             return messages({QJsonObject{{"ts", ts(since, 30)}, {"user", "U5"}, {"text", "lunch?"}},
                              QJsonObject{{"ts", ts(since, 40)}, {"user", "U5"}, {"text", "<@U1> look"}},
                              QJsonObject{{"ts", ts(since, 1)}, {"user", "U5"}, {"text", "a thread"},
                                          {"reply_count", 2}, {"latest_reply", ts(since, 50)},
                                          {"reply_users", QJsonArray{"U1", "U6"}}}});
         }},
        {"C2", [&](const Request&) {
             return messages({QJsonObject{{"ts", ts(since, 60)}, {"user", "U9"}, {"user_team", "T9"}, {"text", "can you help?"}},
                              QJsonObject{{"ts", ts(since, 61)}, {"user", "U9"}, {"user_team", "T9"},
                                          {"text", "see <https://x.example/?a=1>"}}});
         }},
        {"C3", [](const Request&) { return refused("access_denied"); }},
    });
    server.on("GET", kReplies, [&](const Request&) {
        return messages({QJsonObject{{"ts", ts(since, 1)}, {"thread_ts", ts(since, 1)}, {"user", "U5"}, {"text", "a thread"}},
                         QJsonObject{{"ts", ts(since, 45)}, {"thread_ts", ts(since, 1)}, {"user", "U6"}, {"text", "not for me"}},
                         QJsonObject{{"ts", ts(since, 50)}, {"thread_ts", ts(since, 1)}, {"user", "U1"}, {"text", "my reply"}}});
    });

    catchUp();

    // Direct conversations first, most recent first, then the channels.
    EXPECT_EQ(historyChannels(), (std::vector<QString>{"D2", "D1", "C1", "C2", "C3"}));
    EXPECT_EQ(server.count(kReplies), 1);
    EXPECT_EQ(server.count(kList), 2);
    for (const Request& r : server.requests()) {
        EXPECT_EQ(r.header("Authorization"), "Bearer " + kToken.toUtf8());
        EXPECT_FALSE(r.rawQuery.contains("xoxp"));
        if (r.path == kHistory || r.path == kReplies) {
            EXPECT_EQ(r.query.queryItemValue("oldest"), T);
            EXPECT_FALSE(r.query.hasQueryItem("cursor") || r.query.hasQueryItem("latest"));
        }
    }

    // Handed on: everything of the direct conversations, the mention, the
    // outside question, the user's own thread reply.
    for (const auto& [c, seconds] : std::vector<std::pair<QString, double>>{
             {"D1", 5}, {"D1", 10}, {"D2", 20}, {"C1", 40}, {"C2", 60}, {"C1", 50}})
        EXPECT_TRUE(seen(c, ts(since, seconds))) << c.toStdString() << " " << seconds;
    EXPECT_EQ(sourcesState(*model).slackSeen.count(), 6);
    EXPECT_EQ(sourcesState(*model).slackLastReply.at("slack:D1:"), ts(since, 5));
    EXPECT_EQ(sourcesState(*model).slackLastReply.at("slack:C1:" + ts(since, 1)), ts(since, 50));
    EXPECT_EQ(sourcesState(*model).slackDMPartners, (TextMap<QString>{{"D1", "U2"}, {"D2", "U3"}}));
    EXPECT_EQ(sourcesState(*model).slackExtShared, (TextMap<bool>{{"C2", true}}));

    // Finished: nothing saved, Slack heard up to the window's end.
    EXPECT_FALSE(saved());
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now());
    EXPECT_FALSE(sourcesState(*model).slackCatchUpRetryAt);
    EXPECT_FALSE(logs.all().contains(kToken));
}

TEST_F(SlackCatchUp, WhenToStartAndHowFarBack) {
    // Every pass fails on its first request, so the window is saved.
    server.on("GET", kList, refused("internal_error", 500));
    const struct {
        const char* what;
        std::optional<double> ago;
        std::optional<double> since; // seconds before now; none: no catch-up
    } cases[] = {
        {"90 s", 90, std::nullopt},
        {"120 s", 120, 120},
        {"three days", 3 * 86400, 172800},
        {"two minutes ahead", -120, 172800},
        {"never heard", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sourcesState(*model).slackHeard.clear();
        sourcesState(*model).slackCatchUp.clear();
        server.clearRequests();
        if (c.ago)
            heardAgo(*c.ago);
        catchUp();
        if (!c.since) {
            EXPECT_TRUE(server.requests().empty());
            EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now());
            EXPECT_FALSE(saved());
            continue;
        }
        EXPECT_EQ(server.count(kList), 1);
        ASSERT_TRUE(saved());
        EXPECT_EQ(saved()->since, now() - *c.since);
        EXPECT_EQ(saved()->through, now());
        EXPECT_EQ(sourcesState(*model).slackCatchUpTries, 1);
    }
}

TEST_F(SlackCatchUp, FailuresAreRetriedThenGivenUpOrDropped) {
    // A listing that fails for the moment: five retries, then given up.
    heardAgo(600);
    server.on("GET", kList, refused("ratelimited"));
    catchUp();
    for (int i = 2; i <= 6; ++i)
        retry();
    EXPECT_EQ(server.count(kList), 6);
    EXPECT_FALSE(saved());
    EXPECT_FALSE(sourcesState(*model).slackCatchUpRetryAt);
    EXPECT_EQ(sourcesState(*model).slackCatchUpTries, 0);
    ASSERT_TRUE(listState(*model).lastError());
    EXPECT_TRUE(
        listState(*model).lastError()->startsWith("Slack: couldn't read what came while Brenvix was away ("));
    EXPECT_TRUE(listState(*model).lastError()->endsWith(")."));
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now());

    // A token Slack refuses: given up at once.
    heardAgo(600);
    server.clearRequests();
    server.on("GET", kList, refused("invalid_auth"));
    catchUp();
    EXPECT_EQ(server.count(kList), 1);
    EXPECT_FALSE(sourcesState(*model).slackCatchUpRetryAt);
    EXPECT_FALSE(saved());

    // A token that may not list: dropped without a word.
    heardAgo(600);
    listState(*model).setLastError(std::nullopt);
    server.on("GET", kList, refused("missing_scope"));
    catchUp();
    EXPECT_FALSE(listState(*model).lastError());
    EXPECT_FALSE(saved());
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now());
}

TEST_F(SlackCatchUp, APassThatMadeProgressKeepsBeingRetried) {
    heardAgo(600);
    server.on("GET", kList, [](const Request& r) {
        return r.query.queryItemValue("types") == "im" ? listing({im("D1", "U2", 5)}) : refused("internal_error", 500);
    });
    serveHistories({});
    catchUp();
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->directsListed);
    EXPECT_EQ(sourcesState(*model).slackCatchUpTries, 0); // progress
    for (int i = 1; i <= 4; ++i) {
        retry();
        EXPECT_EQ(sourcesState(*model).slackCatchUpTries, i);
    }
    retry(); // the fifth pass without progress gives up
    EXPECT_FALSE(saved());
    EXPECT_TRUE(listState(*model).lastError().has_value());
}

TEST_F(SlackCatchUp, APassSpendsAtMost45RequestsAndAStuckListingPauses) {
    heardAgo(600);
    QJsonArray many;
    for (int i = 0; i < 50; ++i)
        many.append(im(QByteArray("D" + QByteArray::number(i)).constData(), "U2", 1000 - i));
    server.on("GET", kList, [&](const Request& r) {
        return r.query.queryItemValue("types") == "im" ? listing(many) : listing({});
    });
    serveHistories({});
    catchUp();
    EXPECT_EQ(server.requests().size(), 45u);
    ASSERT_TRUE(saved());
    EXPECT_EQ(sourcesState(*model).slackCatchUpTries, 0);
    EXPECT_EQ(sourcesState(*model).slackCatchUpRetryAt, now() + 60);
    retry();
    EXPECT_EQ(server.requests().size(), 45u + 7u); // the other 6 and the channel listing
    EXPECT_FALSE(saved());

    // A listing that says there is more but gives no new cursor.
    heardAgo(600);
    server.clearRequests();
    server.on("GET", kList, listing({im("D1", "U2", 5)}, {}, true));
    catchUp();
    EXPECT_EQ(server.requests().size(), 1u);
    ASSERT_TRUE(saved());
    EXPECT_FALSE(saved()->directsListed);
    retry();
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].query.hasQueryItem("cursor"), false);
}

TEST_F(SlackCatchUp, ConnectingAgainWhileAPassRunsExtendsTheWindow) {
    heardAgo(600);
    const Timestamp firstThrough = now();
    server.on("GET", kList, [&](const Request& r) {
        if (r.query.queryItemValue("types") == "im") {
            // The socket greets again meanwhile, five minutes later.
            if (coreState(*model).exactNow == firstThrough) {
                coreState(*model).exactNow = firstThrough + 300;
                startSlackCatchUp(*model, false, false);
            }
            return listing({im("D1", "U2", 5)});
        }
        return listing({});
    });
    serveHistories({{"D1", [](const Request&) { return messages({}, {}, false); }}});
    startSlackCatchUp(*model, false, false);
    ASSERT_TRUE(
        test::spinUntil([&] { return server.count(kList) >= 4 && !sourcesState(*model).slackCatchingUp; }));
    // Once the first pass ended, a second one started at once and read the
    // conversation again, from the first window's end.
    EXPECT_EQ(server.count(kHistory), 2);
    EXPECT_FALSE(saved());
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), firstThrough + 300);
}

TEST_F(SlackCatchUp, AFreshStartWidensSavedWorkAndRereadsFromItsOldEnd) {
    heardAgo(600);
    SlackCatchUpWork work;
    work.since = now() - 600;
    work.through = now() - 100;
    work.directsListed = work.channelsListed = true;
    SlackCatchUpConversation read;
    read.id = "D1";
    read.isDirect = true;
    read.historyDone = true;
    SlackCatchUpConversation waiting;
    waiting.id = "C9";
    work.conversations = {read, waiting};
    sourcesState(*model).slackCatchUp["T1"] = work;
    server.on("GET", kList, [](const Request& r) {
        return r.query.queryItemValue("types") == "im" ? listing({im("D1", "U2", 5)}) : listing({channel("C9", 1)});
    });
    serveHistories({});

    // A retry keeps the window: it does not list again.
    catchUp(true);
    EXPECT_EQ(server.count(kList), 0);
    EXPECT_EQ(historyChannels(), std::vector<QString>{"C9"});
    EXPECT_FALSE(saved());
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now() - 100);

    // A fresh start lists both again and reads D1 from the old window's end.
    sourcesState(*model).slackCatchUp["T1"] = work;
    heardAgo(600);
    server.clearRequests();
    catchUp();
    EXPECT_EQ(server.count(kList), 2);
    ASSERT_EQ(historyChannels(), (std::vector<QString>{"D1", "C9"}));
    const auto& history = server.requests();
    const auto oldestOf = [&](const QString& c) {
        for (const Request& r : history)
            if (r.path == kHistory && channelOf(r) == c)
                return r.query.queryItemValue("oldest");
        return QString();
    };
    EXPECT_EQ(oldestOf("D1"), ts(now() - 100, 0));
    EXPECT_EQ(oldestOf("C9"), ts(now() - 600, 0));
    EXPECT_FALSE(saved());
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now());
}

TEST_F(SlackCatchUp, TheHeardMarkFollowsThePresentWhileNothingWaits) {
    sourcesState(*model).slackHeardSaved.reset();
    noteSlackHeard(*model, std::nullopt, false);
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now());
    EXPECT_EQ(sourcesState(*model).slackHeardSaved, now());
    // Within a minute the mark moves without asking for a save, unless forced.
    coreState(*model).exactNow = now() + 30;
    sourcesState(*model).slackMacAhead = 90; // this computer runs 90 s ahead of Slack
    noteSlackHeardIfIdle(*model);
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now() - 90);
    EXPECT_EQ(sourcesState(*model).slackHeardSaved, now() - 30);
    noteSlackHeard(*model, Timestamp{5}, true);
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), Timestamp{5});
    EXPECT_EQ(sourcesState(*model).slackHeardSaved, now());

    // Work waiting or a catch-up paused: a sign of life leaves the mark.
    sourcesState(*model).slackCatchUpRetryAt = now() + 60;
    noteSlackHeardIfIdle(*model);
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), Timestamp{5});
    sourcesState(*model).slackCatchUpRetryAt.reset();
    sourcesState(*model).slackCatchUp["T1"] = SlackCatchUpWork{};
    noteSlackHeardIfIdle(*model);
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), Timestamp{5});
    sourcesState(*model).slackCatchUp.clear();
    sourcesState(*model).slackHolding = false;
    noteSlackHeardIfIdle(*model);
    EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), Timestamp{5});
    sourcesState(*model).slackIdentity.reset();
    noteSlackHeard(*model, std::nullopt, true);
    EXPECT_EQ(sourcesState(*model).slackHeard.size(), 1u);
}

TEST_F(SlackCatchUp, DisconnectingLosingTheLeaseOrReconnectingStopsThePass) {
    enum class Stop { disconnect, leaseMoves, reconnect };
    for (const Stop stop : {Stop::disconnect, Stop::leaseMoves, Stop::reconnect}) {
        SCOPED_TRACE(int(stop));
        sourcesState(*model).setSecrets({{QStringLiteral("slack_user_token"), kToken}});
        sourcesState(*model).slackIdentity = SlackClient::Identity{"U1", "T1", "https://t1.slack.com/"};
        sourcesState(*model).slackHolding = true;
        sourcesState(*model).slackTask = TaskHandle();
        sourcesState(*model).slackCatchUp.clear();
        sourcesState(*model).slackSeen = RecentIDs(sourcesState(*model).slackSeen.limit());
        heardAgo(600);
        server.clearRequests();
        server.on("GET", kList, [](const Request& r) {
            return r.query.queryItemValue("types") == "im" ? listing({im("D1", "U2", 5), im("D2", "U3", 4)})
                                                           : listing({});
        });
        serveHistories({{"D1", [&](const Request&) {
                             if (stop == Stop::disconnect)
                                 saveSecret(*model, QString(), QStringLiteral("slack_user_token"));
                             else if (stop == Stop::leaseMoves)
                                 sourcesState(*model).slackHolding = false;
                             else
                                 sourcesState(*model).slackTask->cancel();
                             return messages({QJsonObject{{"ts", "1700000000.000100"}, {"user", "U2"}, {"text", "x"}}});
                         }}});
        catchUp();
        EXPECT_EQ(historyChannels(), std::vector<QString>{"D1"});
        // Nothing of the page that came after the stop is handed on, and
        // nothing of the pass is kept.
        EXPECT_EQ(sourcesState(*model).slackSeen.count(), 0);
        EXPECT_FALSE(saved());
        EXPECT_FALSE(sourcesState(*model).slackCatchUpRetryAt);
        if (stop == Stop::disconnect)
            EXPECT_TRUE(sourcesState(*model).slackHeard.empty());
        else
            EXPECT_EQ(sourcesState(*model).slackHeard.at("T1"), now() - 600);
    }
}

} // namespace
} // namespace brx::catch_up_pass
