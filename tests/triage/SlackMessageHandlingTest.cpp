// The handling of a message from somebody else against the fake Slack: the
// gates that cost no read, the people and place directories, failed reads,
// and the outside flag. The AI is not agreed to, so the rules judge: a
// question becomes a card, anything else a left-out entry.

#include "triage/SlackMessageHandling.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/records/Person.h"

#include "model/records/GoogleAccount.h"
#include "slack/SlackPersonReads.h"
#include "tests/slack/SlackMessageWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::kConversationsInfo;
using test::kUsersInfo;
using test::slackMessage;
using Reply = FakeHttpServer::Reply;
using slack::SlackMentionContext;

struct HandlingWorld : test::SlackMessageWorld {
    HandlingWorld() {
        agree(false);
        people = {{"U1", test::slackPerson("U1", "Sam")},
                  {"U2", test::slackPerson("U2", "Ana", "Ana@Firm.example", "Europe/Paris")},
                  {"U3", test::slackPerson("U3", "Bo")},
                  {"U4", test::slackPerson("U4", "Cy")},
                  {"U5", test::slackPerson("U5", "Lee", "lee@partner.example")},
                  {"U6", test::slackPerson("U6", "Max", "max@firm.example")}};
        server.on("GET", kUsersInfo, [this](const FakeHttpServer::Request& r) {
            const auto it = people.find(r.query.queryItemValue("user", QUrl::FullyDecoded));
            return it != people.end() ? it->second
                                      : Reply::json(200, R"({"ok":false,"error":"user_not_found"})");
        });
        server.on("GET", kConversationsInfo, [](const FakeHttpServer::Request& r) {
            const QString channel = r.query.queryItemValue("channel", QUrl::FullyDecoded);
            return channel == u"C2" ? test::slackChannel("C2", "shared", true) : test::slackChannel(channel, "ops", false);
        });
    }

    SlackHandling handle(const SlackMessageEvent& event, SlackMentionContext context = {}) {
        return run(slack::handleSlackMessage(*model, event, std::move(context)));
    }
    // The user ids asked of users.info, in order.
    QStringList lookedUp() const {
        QStringList ids;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == kUsersInfo)
                ids << r.query.queryItemValue("user", QUrl::FullyDecoded);
        return ids;
    }
    // The card or left-out entry the message became, if any.
    bool judged() const { return !coreState(*model).loops().empty() || !leftOut().empty(); }

    std::map<QString, Reply> people;
};

TEST(SlackMessageHandling, GatesDropWhatNeverConcernsTheUserBeforeAnyRead) {
    using Change = std::function<void(SlackMessageEvent&)>;
    struct Case {
        const char* what;
        const char* type; // "im", "mpim" or "channel"
        QString text;
        Change change;
        SlackMentionContext context;
        bool judged;
        int userReads;
        int placeReads;
    };
    const std::optional<TextList> sam = TextList{QStringLiteral("Sam")};
    const auto subtype = [](const char* name) -> Change {
        return [name](SlackMessageEvent& e) { e.subtype = QString::fromLatin1(name); };
    };
    const Change inThread = [](SlackMessageEvent& e) { e.threadTs = QStringLiteral("1700000000.000100"); };
    const QString lunch = QStringLiteral("lunch today?");
    const Case cases[] = {
        {"no sender", "im", lunch, [](SlackMessageEvent& e) { e.user.reset(); }, {}, false, 0, 0},
        {"the user's own", "im", lunch, [](SlackMessageEvent& e) { e.user = QStringLiteral("U1"); }, {}, false, 0, 0},
        {"a bot, even in a direct message", "im", lunch,
         [](SlackMessageEvent& e) { e.botId = QStringLiteral("B1"); }, {}, false, 0, 0},
        {"a join notice that mentions the user", "channel", "<@U1> joined?", subtype("channel_join"), {}, false, 0, 0},
        {"a shared file is read", "im", lunch, subtype("file_share"), {}, true, 1, 0},
        {"a teammate asks someone else", "channel", "<@U3> can you check?", {}, {sam, false}, false, 0, 0},
        {"the user mentioned in a channel", "channel", "<@U1> can you check?", {}, {}, true, 2, 1},
        {"the user named in a channel", "channel", "Sam, can you check?", {}, {sam, false}, true, 1, 1},
        {"a reply in the user's thread", "channel", "done, ok?", inThread, {sam, true}, true, 1, 1},
        {"a group message mentions nobody", "mpim", lunch, {}, {}, true, 1, 0},
    };
    for (const Case& c : cases) {
        HandlingWorld w;
        const QString type = QString::fromLatin1(c.type);
        const QString channel = type == u"im" ? QStringLiteral("D1") : type == u"mpim" ? QStringLiteral("G1")
                                                                                      : QStringLiteral("C1");
        SlackMessageEvent event = slackMessage(channel, type, w.tsAgo(60), c.text);
        if (c.change)
            c.change(event);
        EXPECT_EQ(w.handle(event, c.context), SlackHandling::done()) << c.what;
        EXPECT_EQ(w.judged(), c.judged) << c.what;
        EXPECT_EQ(w.server.count(kUsersInfo), c.userReads) << c.what;
        EXPECT_EQ(w.server.count(kConversationsInfo), c.placeReads) << c.what;
        if (!coreState(*w.model).loops().empty() && event.channelType != u"channel") {
            // Direct and group conversations are never an outside question.
            EXPECT_FALSE(coreState(*w.model).loops().front().slack->outside) << c.what;
        }
    }
}

TEST(SlackMessageHandling, ThePeopleAndPlacesMetOnceCostNoReadAgain) {
    HandlingWorld w;
    SlackMessageEvent first = slackMessage("D1", "im", w.tsAgo(120), QStringLiteral("can <@U3> and you review this?"));
    EXPECT_EQ(w.handle(first), SlackHandling::done());
    EXPECT_EQ(w.lookedUp(), (QStringList{"U2", "U3"}));
    EXPECT_EQ(w.server.count(kConversationsInfo), 0); // a direct message's place needs no read

    const SourcesState& s = sourcesState(*w.model);
    EXPECT_EQ(s.slackNames, (TextMap<QString>{{"U2", "Ana"}, {"U3", "Bo"}}));
    EXPECT_EQ(s.slackEmails, (TextMap<QString>{{"U2", "Ana@Firm.example"}}));
    EXPECT_EQ(s.slackZones, (TextMap<QString>{{"U2", "Europe/Paris"}}));
    EXPECT_EQ(s.slackPhotos.at("U2"), Url(QStringLiteral("https://avatars.example/U2.png")));
    EXPECT_EQ(s.slackPlaces, (TextMap<QString>{{"D1", "Direct message"}}));
    EXPECT_TRUE(s.slackExtShared.empty()); // only channels have a shared flag

    const Loop* card = w.card(QStringLiteral("slack:D1:"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->preview, "can @Bo and you review this?"); // plain text, names filled in
    EXPECT_EQ(card->counterpart, "Ana");
    EXPECT_EQ(card->counterpartEmail, "Ana@Firm.example"); // as Slack gave it
    EXPECT_EQ(card->slack->place, "Direct message");
    EXPECT_TRUE(card->why.startsWith("Direct message"));

    // The next message from them reads nothing.
    w.server.clearRequests();
    EXPECT_EQ(w.handle(slackMessage("D1", "im", w.tsAgo(60), QStringLiteral("and <@U3>, any news?"))),
              SlackHandling::done());
    EXPECT_TRUE(w.server.requests().empty());

    // A channel is read once for its name and its shared flag.
    SlackMessageEvent inChannel = slackMessage("C1", "channel", w.tsAgo(30), QStringLiteral("<@U1> ok?"));
    w.handle(inChannel);
    inChannel.ts = w.tsAgo(20);
    w.handle(inChannel);
    EXPECT_EQ(w.server.count(kConversationsInfo), 1);
    EXPECT_EQ(w.lookedUp(), (QStringList{"U1"}));
    EXPECT_EQ(s.slackPlaces.at("C1"), "#ops");
    EXPECT_EQ(s.slackExtShared.at("C1"), false);
    EXPECT_TRUE(w.card(QStringLiteral("slack:C1:") + inChannel.ts)->why.startsWith("Mentioned in #ops"));
}

// A message from a known person brings back the card set aside until they
// write and the reminder waiting for them to write, told as by Slack.
TEST(SlackMessageHandling, AMessageFromAPersonBringsBackWhatWaitsForThem) {
    HandlingWorld w;
    const double now = w.now().seconds;
    // Ana's, by her address as Slack gives it or as kept.
    const auto anas = [&](Loop loop, const char* address, double receivedAgo) {
        loop.counterpart = QStringLiteral("Ana");
        loop.counterpartEmail = QString::fromLatin1(address);
        loop.receivedAt = Timestamp{now - receivedAgo};
        return loop;
    };
    Loop aside = anas(test::loop(QStringLiteral("gmail:t-pilot")), "ana@firm.example", 86400);
    aside.setAsideForThem = Timestamp{now - 36000};
    aside.snoozedUntil = *aside.setAsideForThem + 604800;
    Loop reminder = anas(test::loop(QStringLiteral("added:deck"), Loop::Kind::reminder, Loop::Source::added),
                         "Ana@Firm.example", 3600);
    reminder.reminder = ReminderRef{ReminderRef::Moment::theyWrite, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    coreState(*w.model).setLoops({aside, reminder});

    EXPECT_EQ(w.handle(slackMessage("D1", "im", w.tsAgo(60), QStringLiteral("thanks"))), SlackHandling::done());

    const Loop* back = w.card(QStringLiteral("gmail:t-pilot"));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->snoozedUntil);
    EXPECT_FALSE(back->setAsideForThem);
    const Loop* cameUp = w.card(QStringLiteral("added:deck"));
    ASSERT_TRUE(cameUp && cameUp->reminder);
    EXPECT_EQ(cameUp->reminder->cameAt, w.now());
    EXPECT_EQ(cameUp->reminder->via, QStringLiteral("Slack"));
}

// Handlings that overlap (a burst on the socket) read a person not yet in
// the directory once between them; when that read fails, the next one reads
// again for itself.
TEST(SlackMessageHandling, OverlappingHandlingsReadAPersonOnce) {
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails);
        HandlingWorld w;
        int reads = 0;
        w.server.on("GET", kUsersInfo, [&](const FakeHttpServer::Request&) {
            ++reads;
            return firstFails && reads == 1 ? Reply::json(200, R"({"ok":false,"error":"user_not_found"})")
                                            : test::slackPerson("U2", "Ana");
        });
        std::vector<QCoro::Task<SlackHandling>> handlings;
        for (int i = 0; i < 3; ++i)
            handlings.push_back(slack::handleSlackMessage(
                *w.model, slackMessage("D1", "im", w.tsAgo(60 - i), QStringLiteral("thanks")), {}));
        std::vector<SlackHandling> ends;
        for (QCoro::Task<SlackHandling>& handling : handlings)
            ends.push_back(w.run(std::move(handling)));
        EXPECT_EQ(reads, firstFails ? 2 : 1);
        EXPECT_EQ(sourcesState(*w.model).slackNames.at("U2"), "Ana");
        EXPECT_EQ(w.leftOut().size(), firstFails ? 2u : 3u);
    }
}

// A handling waiting for another's read of a person goes on once, when that
// read ends, however many reads of other people end before it has had a turn
// of the event loop (as a burst of answers ends them).
TEST(SlackMessageHandling, AWaitForAPersonsReadEndsWithThatReadAlone) {
    using Read = std::optional<std::expected<SlackClient::Person, RequestError>>;
    HandlingWorld w;
    w.people["U2"] = Reply::hang();
    const SlackClient client = SlackClient::of(*w.model, QStringLiteral("xoxp-world-secret"));
    QStringList ended;
    auto keep = [](QCoro::Task<Read> read, QString who, QStringList& ends, Read& out) -> QCoro::Task<> {
        out = co_await std::move(read);
        ends << who;
    };
    Read first;
    Read waited;
    QCoro::Task<> reading = keep(slack::readSlackPersonOnce(*w.model, client, "U2"), "reader", ended, first);
    QCoro::Task<> waiting = keep(slack::readSlackPersonOnce(*w.model, client, "U2"), "waiter", ended, waited);

    // A stopped client's reads end there and then.
    CancelToken stop;
    stop.cancel();
    const SlackClient stopped = SlackClient::of(*w.model, QStringLiteral("xoxp-world-secret"), stop);
    std::vector<QCoro::Task<Read>> others;
    for (const char* id : {"U3", "U4", "U5"})
        others.push_back(slack::readSlackPersonOnce(*w.model, stopped, QString::fromLatin1(id)));
    for (QCoro::Task<Read>& other : others)
        EXPECT_TRUE(other.isReady());

    ASSERT_TRUE(test::spinUntil([&] { return w.lookedUp() == QStringList{"U2"}; }));
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(ended.isEmpty());

    // The read of U2 runs out of time: the waiter goes on after it, with
    // nothing, to read for itself.
    w.world.clock.advance(31);
    ASSERT_TRUE(test::spinUntil([&] { return ended.size() == 2; }));
    EXPECT_EQ(ended, (QStringList{"reader", "waiter"}));
    ASSERT_TRUE(first);
    EXPECT_FALSE(*first);
    EXPECT_FALSE(waited);
    EXPECT_EQ(w.lookedUp(), QStringList{"U2"});
}

TEST(SlackMessageHandling, AFailedLookUpEndsTheHandlingAndComesBackOnlyWhenItMayPass) {
    Reply limited = Reply::json(429, R"({"ok":false,"error":"ratelimited"})");
    limited.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("0")));
    struct Case {
        const char* what;
        Reply reply;
        SlackHandling result;
        bool timesOut;
    };
    const Case cases[] = {
        {"Slack is down", Reply::json(500, R"({"ok":false,"error":"fatal_error"})"), SlackHandling::retry(), false},
        {"a rate limit that lasts", limited, SlackHandling::retry(), false},
        {"the connection is reset", Reply::close(), SlackHandling::retry(), false},
        {"no answer in time", Reply::hang(), SlackHandling::retry(), true},
        {"no such user", Reply::json(200, R"({"ok":false,"error":"user_not_found"})"), SlackHandling::done(), false},
    };
    for (const Case& c : cases) {
        HandlingWorld w;
        w.people["U3"] = c.reply;
        const SlackMessageEvent event =
            slackMessage("D1", "im", w.tsAgo(60), QStringLiteral("<@U3> and <@U4>, can you?"));
        std::optional<SlackHandling> handled;
        auto keep = [](QCoro::Task<SlackHandling> t, std::optional<SlackHandling>& out) -> QCoro::Task<> {
            out = co_await std::move(t);
        };
        QCoro::Task<> running = keep(slack::handleSlackMessage(*w.model, event, {}), handled);
        bool waited = false;
        while (!handled) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            w.world.clock.advance(0);
            // The read of U3 hangs: its time runs out.
            if (c.timesOut && !waited && w.lookedUp().size() == 2) {
                w.world.clock.advance(31);
                waited = true;
            }
        }
        EXPECT_EQ(*handled, c.result) << c.what;
        EXPECT_FALSE(w.lookedUp().contains("U4")) << c.what;
        EXPECT_EQ(sourcesState(*w.model).slackNames, (TextMap<QString>{{"U2", "Ana"}})) << c.what;
        EXPECT_FALSE(w.judged()) << c.what;
        EXPECT_TRUE(listState(*w.model).lastError().value_or(QString()).startsWith("Slack: ")) << c.what;
        EXPECT_EQ(listState(*w.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::slack, {}})) << c.what;
    }
}

TEST(SlackMessageHandling, AnOutsideQuestionCountsOnlyInASharedChannelAndNotFromAColleague) {
    struct Case {
        const char* what;
        const char* channel;
        const char* sender;
        QString text;
        SlackMentionContext context;
        bool card;
        std::optional<bool> outside;
    };
    const QString question = QStringLiteral("Does the export support CSV?");
    const Case cases[] = {
        {"a shared channel", "C2", "U5", question, {}, true, true},
        {"a channel not shared", "C1", "U5", question, {}, false, std::nullopt},
        {"a colleague's address", "C2", "U6", question, {}, false, std::nullopt},
        {"the user mentioned", "C2", "U5", "<@U1> " + question, {}, true, std::nullopt},
        {"a reply in the user's thread", "C2", "U5", question, {TextList{}, true}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        HandlingWorld w;
        sourcesState(*w.model).setGoogleAccounts({test::googleAccount(QStringLiteral("sam@firm.example"))});
        SlackMessageEvent event = slackMessage(c.channel, "channel", w.tsAgo(60), c.text);
        event.user = QString::fromLatin1(c.sender);
        event.userTeam = QStringLiteral("T9");
        event.threadTs = QStringLiteral("1700000000.000100");
        EXPECT_EQ(w.handle(event, c.context), SlackHandling::done()) << c.what;
        const Loop* card = w.card(QStringLiteral("slack:") + c.channel + QStringLiteral(":1700000000.000100"));
        ASSERT_EQ(card != nullptr, c.card) << c.what;
        if (card) {
            EXPECT_EQ(card->slack->outside, c.outside) << c.what;
        }
        EXPECT_TRUE(w.leftOut().empty()) << c.what;
    }

    // The same question without a question mark never passes the gate.
    HandlingWorld w;
    SlackMessageEvent statement = slackMessage("C2", "channel", w.tsAgo(60), QStringLiteral("The export supports CSV."));
    statement.userTeam = QStringLiteral("T9");
    EXPECT_EQ(w.handle(statement), SlackHandling::done());
    EXPECT_TRUE(w.server.requests().empty());
}

} // namespace
} // namespace brx
