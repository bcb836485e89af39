/*
 * Follows a draft from the request to the card, with a fake server in place of Gmail and the AI
 * service. A mail card's thread is read first, then the relay is asked for the text, and the
 * answer goes on the card only if nothing that matters has changed since. Tests start from a
 * DraftWorld where drafting works, then alter one thing: the card, the server's reply, the pause
 * or the model's life. Server handlers that change the model while a request is open are how
 * changes in between are played out.
 */
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/TrackedUsage.h"

#include "ai/AIPause.h"
#include "sending/Drafting.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

const QString kRelay = QStringLiteral("/brenvix/api/ai/responses");
const QString kCard = QStringLiteral("gmail:m1");
const QString kSlackCard = QStringLiteral("slack:C1:1.5");

// The text goes into the JSON as it is, without escaping, so it must not hold quotes or
// backslashes.
FakeHttpServer::Reply draftAnswer(const char* text) {
    return FakeHttpServer::Reply::json(
        200, QStringLiteral(R"({"output":[{"type":"message","content":[{"type":"output_text","text":"%1"}]}]})")
                 .arg(QLatin1String(text))
                 .toUtf8());
}

// The mail card's thread, which its draft reads first.
const QString kThread = QStringLiteral("/gmail/v1/users/me/threads/t1");
// The message and thread ids are the ones gmailCard() refers to, so the card's message is the
// latest on its thread.
FakeHttpServer::Reply threadAnswer() {
    return FakeHttpServer::Reply::json(
        200, R"({"messages":[{"id":"m1","threadId":"t1","labelIds":["INBOX"],"internalDate":"1700000000000",)"
             R"("payload":{"mimeType":"text/plain","headers":[{"name":"From","value":"ana@example.com"}],)"
             R"("body":{"data":"THVuY2g_"}}}]})");
}

// A card that meets every condition for a draft. The cases below spoil one condition at a time, so
// a refusal can have only that cause.
Loop gmailCard() {
    Loop l = test::requiredOnlyLoop();
    l.id = kCard;
    l.gmail = GmailRef{};
    l.gmail->threadId = "t1";
    l.gmail->messageId = "m1";
    l.gmail->replyTo = "ana@example.com";
    // Must be the address of the account that DraftWorld connects, or the card couldn't be
    // answered.
    l.gmail->account = QStringLiteral("me@example.com");
    return l;
}

// The other way to answer: a follow-up with a channel and a time stamp in place of a mail thread
// and an account.
Loop slackCard() {
    Loop l = test::requiredOnlyLoop();
    l.id = kSlackCard;
    l.source = LoopSource::slack;
    l.kind = LoopKind::followUp;
    l.slack = SlackRef{};
    l.slack->channel = "C1";
    l.slack->ts = "1.5";
    return l;
}

// A model that drafts through the service's relay (a fake server), with one
// connected Google account and a Gmail and a Slack card.
struct DraftWorld : test::ServedModel {
    // Consent and a session together make drafting possible. With no own key stored, the requests
    // go to the relay. Both replies set here are defaults that a test replaces by setting the same
    // path again.
    DraftWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        sourcesState(*model).setGoogleAccounts(
            {test::googleAccount(*model, QStringLiteral("me@example.com"), true)});
        coreState(*model).setLoops({gmailCard(), slackCard()});
        server.on("POST", kRelay, draftAnswer("Friday works."));
        server.on("GET", kThread, threadAnswer());
    }

    // The result of findLoop is used without a check for null, so the id must be that of a card in
    // the model. The test for a removed card calls findLoop itself.
    const Loop& card(const QString& id = kCard) const { return *findLoop(*model, id); }
    // Returns copies in the order they were tracked, so tests can check how often an event came as
    // well as what it held.
    std::vector<TrackedUsage> events(const char* name) const {
        std::vector<TrackedUsage> found;
        for (const auto& e : usageTracked(*model))
            if (e.name == QLatin1String(name))
                found.push_back(e);
        return found;
    }
};

TEST(DraftingTest, OnlyAnOpenUndraftedReplyOrFollowUpWithSomewhereToAnswerFromIsDrafted) {
    // Each change is made to a new gmailCard(). A draft that is present but empty still counts as
    // a draft, because the user may have cleared it. A missing account name falls back on the
    // first account, but a name that is no longer connected does not.
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        bool draftable;
    } cards[] = {
        {"reply", [](Loop&) {}, true},
        {"follow-up", [](Loop& l) { l.kind = LoopKind::followUp; }, true},
        {"empty draft", [](Loop& l) { l.draft = QString(); }, false},
        {"sending", [](Loop& l) { l.status = LoopStatus::sending; }, false},
        {"done", [](Loop& l) { l.status = LoopStatus::done; }, false},
        {"sample", [](Loop& l) { l.isDemo = true; }, false},
        {"promise", [](Loop& l) { l.kind = LoopKind::promise; }, false},
        {"waiting", [](Loop& l) { l.kind = LoopKind::waiting; }, false},
        {"to a no-reply address", [](Loop& l) { l.gmail->replyTo = "noreply@example.com"; }, false},
        {"nobody to answer", [](Loop& l) { l.gmail->replyTo = " "; }, false},
        {"account no longer connected", [](Loop& l) { l.gmail->account = QStringLiteral("old@example.com"); }, false},
        {"no account named: the first one", [](Loop& l) { l.gmail->account.reset(); }, true},
        {"neither Gmail nor Slack", [](Loop& l) { l.gmail.reset(); }, false},
        {"Slack, no account needed",
         [](Loop& l) {
             l.gmail.reset();
             l.slack = SlackRef{};
         },
         true},
    };
    DraftWorld w;
    for (const auto& c : cards) {
        // This copy is never added to the model: canDraft judges the card it is given, against the
        // model's accounts and pauses.
        Loop card = gmailCard();
        c.change(card);
        EXPECT_EQ(ai::canDraft(*w.model, card), c.draftable) << c.name;
    }

    // An account without an address answers nothing.
    sourcesState(*w.model).setGoogleAccounts({GoogleAccount{}});
    Loop unnamed = gmailCard();
    // Without a name the card falls back on the first account, and the one set here has no address
    // to answer from.
    unnamed.gmail->account.reset();
    EXPECT_FALSE(ai::canDraft(*w.model, unnamed));
    sourcesState(*w.model).setGoogleAccounts({});
    EXPECT_FALSE(ai::canDraft(*w.model, unnamed));
    // Slack needs no Google account, so it still works with the list empty.
    EXPECT_TRUE(ai::canDraft(*w.model, slackCard()));

    // Drafting paused for the day, then the reset passes.
    syncState(*w.model).draftsPausedUntil = Timestamp{coreState(*w.model).exactNow.seconds + 60};
    EXPECT_FALSE(ai::canDraft(*w.model, slackCard()));
    coreState(*w.model).exactNow = Timestamp{coreState(*w.model).exactNow.seconds + 60};
    EXPECT_TRUE(ai::canDraft(*w.model, slackCard()));

    // No drafter, whatever the card.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
    EXPECT_FALSE(ai::canDraft(*w.model, slackCard()));
}

TEST(DraftingTest, ADraftRequestPutsTheAnswerOnTheCardAndReportsIt) {
    DraftWorld w;
    test::finish(ai::requestDraft(*w.model, kCard));
    EXPECT_EQ(w.card().draft, "Friday works.");
    EXPECT_FALSE(w.card().timesOffered.has_value());
    // The mark that a draft is being written must be gone once the request ends, or the card would
    // seem busy and get no other request.
    EXPECT_TRUE(listState(*w.model).draftingLoopIDs().empty());
    // Counts requests to the relay alone; reading the thread is not among them.
    ASSERT_EQ(w.server.count(kRelay), 1);
    // The thread is read before the relay is asked, so the last request the server got is the one
    // for the draft.
    const QJsonObject body = w.server.requests().back().json();
    EXPECT_EQ(body.value("feature"), "reply");
    EXPECT_EQ(body.value("purpose"), "draft");
    EXPECT_EQ(w.server.requests().back().header("Authorization"), "Bearer sess-1");
    const auto requested = w.events("draft_requested");
    ASSERT_EQ(requested.size(), 1u);
    // Tells how the card stood when the draft was asked for, so has_draft is false although the
    // card has one by now.
    EXPECT_EQ(requested[0].properties, (UsageProperties{{"source", QStringLiteral("gmail")},
                                                        {"kind", QStringLiteral("reply")},
                                                        {"has_draft", false}}));

    // A Slack follow-up asks for a Slack nudge.
    test::finish(ai::requestDraft(*w.model, kSlackCard));
    EXPECT_EQ(w.card(kSlackCard).draft, "Friday works.");
    // The source and kind of the card choose the feature: a Gmail reply asks for "reply", a Slack
    // follow-up for "nudge_slack".
    EXPECT_EQ(w.server.requests().back().json().value("feature"), "nudge_slack");

    // A drafted card, or an id that is no card, asks nothing more.
    test::finish(ai::requestDraft(*w.model, kCard));
    test::finish(ai::requestDraft(*w.model, "gmail:none"));
    // Still the two requests from before, one for each card.
    EXPECT_EQ(w.server.count(kRelay), 2);
}

TEST(DraftingTest, OneRequestPerCardAtATime) {
    DraftWorld w;
    // Left unfinished, so the calls that follow meet a request under way.
    auto first = ai::requestDraft(*w.model, kCard);
    // The card is marked within the call itself, before an answer can arrive. That mark is what
    // turns the next calls away.
    EXPECT_EQ(listState(*w.model).draftingLoopIDs(), TextSet{kCard});
    auto second = ai::requestDraft(*w.model, kCard);
    // The second call is over at once and doesn't wait for the first, so its caller can't take the
    // end for a finished draft.
    EXPECT_TRUE(second.isReady());
    ai::draftCard(*w.model, kCard); // the main key's request does nothing either
    test::finish(std::move(first));
    EXPECT_EQ(w.server.count(kRelay), 1);
    EXPECT_EQ(w.card().draft, "Friday works.");
    EXPECT_TRUE(listState(*w.model).draftingLoopIDs().empty());
    // The calls turned away are not reported as requests.
    EXPECT_EQ(w.events("draft_requested").size(), 1u);
}

TEST(DraftingTest, AResultNeverOverwritesACardThatChangedMeanwhile) {
    // Before the answer is put in, the card's latest message, its draft and its status must be as
    // they were. The title is not part of that, so the last case gets the text.
    const struct {
        const char* name;
        QString id;
        std::function<void(Loop&)> change;
        // A missing draft and an empty one differ here: QString() is what the user left after
        // clearing, and it must stay as it is.
        std::optional<QString> draftAfter;
    } cases[] = {
        {"a newer message on the thread", kCard, [](Loop& l) { l.gmail->messageId = "m2"; }, std::nullopt},
        {"the user's own draft", kCard, [](Loop& l) { l.draft = QStringLiteral("My words"); }, "My words"},
        {"the user cleared their draft", kCard, [](Loop& l) { l.draft = QString(); }, QString()},
        {"marked done", kCard, [](Loop& l) { l.status = LoopStatus::done; }, std::nullopt},
        {"being sent", kCard, [](Loop& l) { l.status = LoopStatus::sending; }, std::nullopt},
        {"a newer Slack message", kSlackCard, [](Loop& l) { l.slack->ts = "2.5"; }, std::nullopt},
        {"nothing that matters", kCard, [](Loop& l) { l.title = "Lunch, then?"; }, "Friday works."},
    };
    for (const auto& c : cases) {
        // A new world for each case, so the count of one event below covers this request alone.
        DraftWorld w;
        // The card changes while the model writes.
        w.server.on("POST", kRelay, [&](const FakeHttpServer::Request&) {
            changeLoop(*w.model, c.id, c.change);
            return draftAnswer("Friday works.");
        });
        test::finish(ai::requestDraft(*w.model, c.id));
        EXPECT_EQ(w.card(c.id).draft, c.draftAfter) << c.name;
        // The answer came, so the request is reported all the same.
        EXPECT_EQ(w.events("draft_requested").size(), 1u) << c.name;
        EXPECT_TRUE(listState(*w.model).draftingLoopIDs().empty()) << c.name;
    }

    // The card is gone altogether.
    DraftWorld w;
    w.server.on("POST", kRelay, [&](const FakeHttpServer::Request&) {
        // Replaces the whole list, leaving only the Slack card, which must not receive a text
        // written for the mail card.
        coreState(*w.model).setLoops({slackCard()});
        return draftAnswer("Friday works.");
    });
    test::finish(ai::requestDraft(*w.model, kCard));
    EXPECT_EQ(findLoop(*w.model, kCard), nullptr);
    EXPECT_FALSE(w.card(kSlackCard).draft.has_value());
}

TEST(DraftingTest, AFailedRequestIsReportedAndTheDailyLimitPausesDrafting) {
    // The name is also that of the namespace. Before "::" C++ looks only for namespaces and types,
    // so the calls to ai::requestDraft below are not affected.
    const ErrorSource ai{ErrorSource::Kind::ai, {}};
    {
        DraftWorld w;
        w.server.on("POST", kRelay, FakeHttpServer::Reply::json(503, "{}"));
        test::finish(ai::requestDraft(*w.model, kCard));
        EXPECT_FALSE(w.card().draft.has_value());
        EXPECT_EQ(listState(*w.model).lastError(),
                  "Couldn't draft: Brenvix's server is having trouble. Try again.");
        EXPECT_EQ(listState(*w.model).lastErrorSource, ai);
        // A server error is shown to the user but stops nothing.
        EXPECT_FALSE(syncState(*w.model).draftsPausedUntil.has_value());
        const auto failed = w.events("draft_failed");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].properties.at("reason"), UsageValue(QStringLiteral("error")));
        // The two events exclude each other: draft_requested is tracked when an answer came,
        // draft_failed when none did.
        EXPECT_TRUE(w.events("draft_requested").empty());
        EXPECT_TRUE(listState(*w.model).draftingLoopIDs().empty());
        EXPECT_TRUE(ai::canDraft(*w.model, w.card())); // no pause: the next request may go
    }
    {
        DraftWorld w;
        // The code "daily_limit" in the body leads to the pause, and the message in it is shown
        // word for word, without the "Couldn't draft" that other failures get.
        w.server.on("POST", kRelay,
                    FakeHttpServer::Reply::json(429, R"({"error":"daily_limit","purpose":"draft","message":"Out for today."})"));
        test::finish(ai::requestDraft(*w.model, kCard));
        // The pause ends at the next daily reset counted from exactNow, not after a fixed length
        // of time.
        EXPECT_EQ(syncState(*w.model).draftsPausedUntil, ai::nextDailyReset(coreState(*w.model).exactNow));
        EXPECT_EQ(listState(*w.model).lastError(), "Out for today.");
        EXPECT_EQ(w.events("draft_failed")[0].properties.at("reason"),
                  UsageValue(QStringLiteral("daily_limit")));
        // Until the reset nothing more is asked.
        EXPECT_FALSE(ai::canDraft(*w.model, w.card(kSlackCard)));
        test::finish(ai::requestDraft(*w.model, kSlackCard));
        // The one request is the refused one. The Slack card was never sent, so the pause covers
        // all drafting and not just the card that met the limit.
        EXPECT_EQ(w.server.count(kRelay), 1);
    }
}

TEST(DraftingTest, ARequestWhoseModelIsGoneEndsQuietly) {
    DraftWorld w;
    // Set by both handlers, so the wait below ends whichever of the two requests arrives.
    bool answered = false;
    w.server.on("POST", kRelay, [&](const FakeHttpServer::Request&) {
        answered = true;
        return draftAnswer("Friday works.");
    });
    // The thread is read before the model is asked: the model may be gone
    // by then, and nothing more is asked.
    w.server.on("GET", kThread, [&](const FakeHttpServer::Request&) {
        answered = true;
        return threadAnswer();
    });
    auto pending = ai::requestDraft(*w.model, kCard);
    // The model goes while the request is still open, so the code that handles the thread's answer
    // must find that out before it uses the model.
    w.model.reset();
    ASSERT_TRUE(test::spinUntil([&] { return answered; }));
    // The request still has to come to an end for its caller, although there is no card left to
    // put a draft on.
    test::finish(std::move(pending));
    // The work stopped after the thread was read, and the relay was never asked for a text that
    // nobody could use.
    EXPECT_EQ(w.server.count(kRelay), 0);
}

} // namespace
} // namespace brx
