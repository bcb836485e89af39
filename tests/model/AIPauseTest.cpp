/*
 * Checks how failed AI calls pause work and how it starts again. Sorting, drafting and extras each
 * have their own end date in the sync state, so one can be paused while the others go on. Each
 * test sets the model's exactNow by hand, passes errors or answers to the ai functions, and reads
 * back the dates, the recorded problem and the tracked usage, so no test waits for real time. The
 * last two tests cover mail that rules judged during a pause, and the conditions for handing it
 * back to the AI.
 */
#include "ai/AIPause.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/TrackedUsage.h"

#include "foundation/Keychain.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "triage/Triage.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::utc;

// Problems are recorded under this source and looked up by it in health().
const ErrorSource kAI{ErrorSource::Kind::ai, {}};

// The service matters as much as the status: a 401 from "Brenvix" pauses nothing, while the same
// answer from "OpenAI" pauses sorting.
RequestError serviceAnswer(int status, const char* body, const char* service = "Brenvix") {
    return APIError::http(QString::fromLatin1(service), status, QString::fromLatin1(body));
}
// Holds an HttpError and no HTTP status, which is how the usage check below tells "network" from
// "http_429".
RequestError connectionLost() { return HttpError{HttpError::Kind::connectionLost, QStringLiteral("gone")}; }

// The members depend on their order: world supplies the environment for modelOwned, and model
// refers into that. The default time is half an hour before midnight UTC, so a pause of 900
// seconds ends at 23:45 and can't be mistaken for one that lasts until the daily reset.
struct PauseWorld {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    explicit PauseWorld(const char* now = "2026-12-16T23:30:00Z") { coreState(model).exactNow = utc(now); }
    // Shows whether a repeated failure was reported again: the date moves if it was. Empty when
    // nothing was recorded for the AI.
    std::optional<Timestamp> aiReportedAt() const {
        const auto it = listState(model).health().find(kAI);
        return it == listState(model).health().end() ? std::nullopt : it->second.reportedAt;
    }
};

TEST(AIPauseTest, TheDailyResetIsTheNextMidnightUTCStrictlyAfter) {
    // Midnight itself gives the following midnight, so a limit met at exactly 00:00:00 pauses for
    // a whole day and not for zero seconds. The fractions check that half a second before midnight
    // still rounds up to it, and a quarter second after doesn't fall back.
    const struct {
        const char* from;
        const char* reset;
    } cases[] = {
        {"2026-12-16T23:30:00Z", "2026-12-17T00:00:00Z"},
        {"2026-12-17T00:00:00Z", "2026-12-18T00:00:00Z"},
        {"2026-12-16T23:59:59.500Z", "2026-12-17T00:00:00Z"},
        {"2026-12-17T00:00:00.250Z", "2026-12-18T00:00:00Z"},
        {"1999-12-31T12:00:00Z", "2000-01-01T00:00:00Z"}, // before the clock's origin
    };
    for (const auto& c : cases)
        EXPECT_EQ(ai::nextDailyReset(utc(c.from)), utc(c.reset)) << c.from;
}

TEST(AIPauseTest, AnOutagePausesSortingFifteenMinutesAndTheDailyLimitUntilMidnight) {
    // Starting at 23:59:30, the daily limit ends after 30 seconds and an outage after 900, at
    // 00:14:30. The daily limit thus gives the shorter pause here, which shows that its date is
    // chosen by the kind of error and not as the later of the two. "OpenAI" with the same words
    // gets the 15 minutes.
    const struct {
        const char* name;
        RequestError error;
        std::optional<Timestamp> until; // from 23:59:30 UTC
    } cases[] = {
        {"daily limit", serviceAnswer(429, R"({"error":"daily_limit"})"), utc("2026-12-17T00:00:00Z")},
        {"busy", serviceAnswer(429, R"({"error":"busy"})"), utc("2026-12-17T00:14:30Z")},
        {"server error", serviceAnswer(503, "{}"), utc("2026-12-17T00:14:30Z")},
        {"network", connectionLost(), utc("2026-12-17T00:14:30Z")},
        {"other daily limit", serviceAnswer(429, "daily_limit", "OpenAI"), utc("2026-12-17T00:14:30Z")},
        {"signed out", serviceAnswer(401, "{}"), std::nullopt},
        {"other's 401", serviceAnswer(401, "{}", "OpenAI"), utc("2026-12-17T00:14:30Z")},
    };
    for (const auto& c : cases) {
        PauseWorld w("2026-12-16T23:59:30Z");
        const Timestamp start = coreState(w.model).exactNow;
        ai::serviceUnavailable(w.model, c.error);
        EXPECT_EQ(syncState(w.model).modelPausedUntil, c.until) << c.name;
        // A 401 from "Brenvix" leaves neither a pause nor a problem, so the checks on a running
        // pause don't apply.
        if (!c.until) {
            EXPECT_FALSE(syncState(w.model).modelPausedAt || listState(w.model).lastError()) << c.name;
            continue;
        }
        EXPECT_EQ(syncState(w.model).modelPausedAt, start) << c.name;
        EXPECT_EQ(listState(w.model).lastError(), describe(c.error)) << c.name;
        EXPECT_EQ(listState(w.model).lastErrorSource, kAI) << c.name;

        // A second failure during the pause changes neither date nor problem.
        coreState(w.model).exactNow = start + 10;
        // Ten seconds in is still inside the shortest pause, the 30 seconds of the daily limit.
        // Were this failure to start afresh, the end would move to 00:14:40.
        ai::serviceUnavailable(w.model, serviceAnswer(500, "other"));
        EXPECT_EQ(syncState(w.model).modelPausedUntil, c.until) << c.name;
        EXPECT_EQ(syncState(w.model).modelPausedAt, start) << c.name;
        EXPECT_EQ(w.aiReportedAt(), start) << c.name;

        // At its date the pause is over, and a new one starts from now.
        coreState(w.model).exactNow = *c.until;
        // The end date is exclusive: at the exact moment of modelPausedUntil, work may go on.
        EXPECT_FALSE(ai::modelPaused(w.model)) << c.name;
        ai::serviceUnavailable(w.model, connectionLost());
        EXPECT_EQ(syncState(w.model).modelPausedUntil, *c.until + 900) << c.name;
    }
}

// sortingFailed returns true for the failure that starts the pause and false for those before it.
// It counts distinct messages, so one message that keeps failing by itself doesn't stop sorting
// for the rest.
TEST(AIPauseTest, TheThirdDifferentFailedMessagePausesSortingAndAnAnswerResetsTheCount) {
    PauseWorld w;
    const QString down = Triage::SortingDown::description();
    EXPECT_FALSE(ai::sortingFailed(w.model, "a"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "b"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "a")); // the same message counts once
    EXPECT_FALSE(syncState(w.model).modelPausedUntil.has_value());
    EXPECT_TRUE(ai::sortingFailed(w.model, "c"));
    EXPECT_EQ(syncState(w.model).modelPausedUntil, coreState(w.model).exactNow + 900);
    EXPECT_EQ(listState(w.model).lastError(), down);
    // Emptied as the pause starts. If a, b and c stayed, the first new failure after the pause, d,
    // would already be over the limit and pause sorting again.
    EXPECT_TRUE(syncState(w.model).triageMisses.empty());

    // The count starts again, and a good answer empties it.
    coreState(w.model).exactNow = coreState(w.model).exactNow + 900;
    EXPECT_FALSE(ai::sortingFailed(w.model, "d"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "e"));
    // Without this reset, f would be the third message after d and e and would start a pause.
    ai::modelAnswered(w.model);
    EXPECT_EQ(syncState(w.model).modelAnsweredAt, coreState(w.model).exactNow);
    EXPECT_FALSE(ai::sortingFailed(w.model, "f"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "g"));
    EXPECT_FALSE(ai::modelPaused(w.model));
}

TEST(AIPauseTest, AnAnswerClearsOnlyTheSortingDownProblem) {
    // Both problems are recorded under the same source, so the match has to be on the text: an
    // answer to sorting says nothing about a draft that failed.
    for (const QString& problem : {Triage::SortingDown::description(), QStringLiteral("Couldn't draft: x")}) {
        PauseWorld w;
        recordProblem(w.model, problem, kAI);
        // Puts the answer a minute after the report, so the two dates differ.
        coreState(w.model).exactNow = coreState(w.model).exactNow + 60;
        ai::modelAnswered(w.model);
        const bool cleared = problem == Triage::SortingDown::description();
        EXPECT_EQ(listState(w.model).health().at(kAI).isFailing(), !cleared) << problem.toStdString();
        EXPECT_EQ(listState(w.model).lastError().has_value(), !cleared) << problem.toStdString();
    }
}

TEST(AIPauseTest, ADraftFailurePausesDraftingOrExtrasByPurposeOrReportsTheError) {
    const Timestamp reset = utc("2026-12-17T00:00:00Z");
    // A daily limit pauses what its purpose names, and a limit without a purpose counts as
    // drafting. Paused extras are not reported as a problem, while paused drafts are, in the
    // error's own words. Other failures pause nothing and get the "Couldn't draft: " prefix.
    const struct {
        const char* name;
        RequestError error;
        std::optional<Timestamp> drafts, extras;
        std::optional<QString> problem; // null: nothing reported
    } cases[] = {
        {"extra", serviceAnswer(429, R"({"error":"daily_limit","purpose":"extra"})"), {}, reset, {}},
        {"draft", serviceAnswer(429, R"({"error":"daily_limit","purpose":"draft"})"), reset, {},
         describe(serviceAnswer(429, R"({"error":"daily_limit","purpose":"draft"})"))},
        {"no purpose", serviceAnswer(429, "daily_limit"), reset, {}, describe(serviceAnswer(429, "daily_limit"))},
        {"busy", serviceAnswer(429, "busy"), {}, {}, "Couldn't draft: " + describe(serviceAnswer(429, "busy"))},
        // Nothing drafts it again by itself.
        {"OpenAI's limit", serviceAnswer(429, "daily_limit", "OpenAI"), {}, {},
         "Couldn't draft: OpenAI is busy right now. Try again."},
        {"network", connectionLost(), {}, {}, "Couldn't draft: " + describe(connectionLost())},
    };
    for (const auto& c : cases) {
        PauseWorld w;
        ai::aiErrorNote(w.model, c.error);
        EXPECT_EQ(syncState(w.model).draftsPausedUntil, c.drafts) << c.name;
        EXPECT_EQ(syncState(w.model).extrasPausedUntil, c.extras) << c.name;
        // True when either drafts or extras are paused. Sorting has its own test, modelPaused,
        // which stays false here: a failed draft doesn't hold up sorting.
        EXPECT_EQ(ai::isAIPaused(w.model), c.drafts || c.extras) << c.name;
        EXPECT_FALSE(ai::modelPaused(w.model)) << c.name;
        EXPECT_EQ(listState(w.model).lastError(), c.problem) << c.name;
        if (c.problem) {
            EXPECT_EQ(listState(w.model).lastErrorSource, kAI) << c.name;
        }
        // Every failure is reported as "draft_failed" with its reason.
        ASSERT_FALSE(usageTracked(w.model).empty()) << c.name;
        // The last event is the one this failure added.
        const TrackedUsage& event = usageTracked(w.model).back();
        EXPECT_EQ(event.name, "draft_failed") << c.name;
        // Follows the expected pause, not the status: the 429 from "OpenAI" mentions a daily limit
        // but is tracked with the reason "error".
        const bool limit = c.drafts || c.extras;
        EXPECT_EQ(std::get<QString>(event.properties.at("reason")), limit ? "daily_limit" : "error") << c.name;
        // The one status among these cases is 429, so each HTTP failure gives "http_429".
        EXPECT_EQ(std::get<QString>(event.properties.at("error")),
                  std::holds_alternative<HttpError>(c.error) ? "network" : "http_429")
            << c.name;
    }
}

TEST(AIPauseTest, TheDailyLimitOfDraftingIsReportedOncePerPause) {
    PauseWorld w;
    const RequestError limit = serviceAnswer(429, R"({"error":"daily_limit"})");
    const Timestamp first = coreState(w.model).exactNow;
    ai::aiErrorNote(w.model, limit);
    // At 23:40 the pause until midnight is still running, so the second limit must leave the first
    // report's date alone.
    coreState(w.model).exactNow = first + 600;
    ai::aiErrorNote(w.model, limit);
    EXPECT_EQ(w.aiReportedAt(), first);
    EXPECT_EQ(syncState(w.model).draftsPausedUntil, utc("2026-12-17T00:00:00Z"));

    // The next day's limit is a new pause with its problem.
    coreState(w.model).exactNow = utc("2026-12-17T09:00:00Z");
    // Nothing clears the old date: it has simply passed, and the next limit replaces it.
    EXPECT_FALSE(ai::isAIPaused(w.model));
    ai::aiErrorNote(w.model, limit);
    EXPECT_EQ(w.aiReportedAt(), coreState(w.model).exactNow);
    EXPECT_EQ(syncState(w.model).draftsPausedUntil, utc("2026-12-18T00:00:00Z"));
}

// Two accounts with rule-judged mail; "m1" of a@x has its card.
struct RejudgeWorld : PauseWorld {
    // The mail and pause dates are counted from this noon, while exactNow keeps the default 23:30
    // of the same day, so they all lie in the past.
    const Timestamp t = utc("2026-12-16T12:00:00Z");
    // Sets up a world where rejudging may go ahead: a client, a pause that is over, and an answer
    // since it began. The tests then take away one condition at a time.
    RejudgeWorld() {
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        std::vector<GoogleAccount> accounts(2);
        accounts[0].email = QStringLiteral("a@x.com");
        // Read past both of its rule-judged messages, at t - 100 and t - 50, so it must be wound
        // back to fetch one again. The second account stopped at t - 20, before m3 at t - 10, and
        // will reach it anyway.
        accounts[0].readThrough = t;
        accounts[1].email = QStringLiteral("b@x.com");
        accounts[1].readThrough = t - 20;
        sourcesState(model).setGoogleAccounts(accounts);
        // "other" is processed but not rule-judged, so it has to stay processed.
        for (const char* id : {"m1", "m2", "m3", "other"})
            sourcesState(model).processedIDs.insert(QString::fromLatin1(id));
        sourcesState(model).ruleJudged = {{"m1", {"m1", "a@x.com", t - 100}},
                                          {"m2", {"m2", "a@x.com", t - 50}},
                                          {"m3", {"m3", "b@x.com", t - 10}}};
        Loop card = test::fullLoop(1);
        card.gmail->messageId = QStringLiteral("m1");
        addLoop(model, card);
        // The pause ran from 60 to 45 minutes before t, and the answer came a minute before t, so
        // it is later than the pause's start.
        syncState(model).modelPausedAt = t - 3600;
        syncState(model).modelPausedUntil = t - 2700;
        syncState(model).modelAnsweredAt = t - 60;
    }
    TextList processed() const { return sourcesState(model).processedIDs.order(); }
};

TEST(AIPauseTest, RuleJudgedMailGoesBackToTheAIOnceItAnswers) {
    RejudgeWorld w;
    // Cleared first, so that the flag checked at the end can come from the rejudging alone.
    coreState(w.model).saveScheduled = false;
    ai::rejudgeAfterModelPause(w.model);
    // m2 and m3 are forgotten so that they can be read again. m1 stays, because a second reading
    // could raise a second card for it.
    EXPECT_EQ(w.processed(), (TextList{"m1", "other"}));
    EXPECT_EQ(sourcesState(w.model).googleAccounts()[0].readThrough,
              w.t - 50); // not back to m1, which has its card
    EXPECT_EQ(sourcesState(w.model).googleAccounts()[1].readThrough, w.t - 20); // already read from before m3
    // The list is emptied in full, m1 included, so a second call would find nothing left to send
    // back.
    EXPECT_TRUE(sourcesState(w.model).ruleJudged.empty());
    EXPECT_TRUE(coreState(w.model).saveScheduled);
}

TEST(AIPauseTest, RuleJudgedMailWaitsWhileTheAICannotTakeIt) {
    // Each case breaks one condition. The answer must be strictly later than the pause's start:
    // one at the same moment, or a second earlier, doesn't show that the AI is back.
    const struct {
        const char* name;
        std::function<void(RejudgeWorld&)> setUp;
    } cases[] = {
        {"still paused",
         [](RejudgeWorld& w) { syncState(w.model).modelPausedUntil = coreState(w.model).exactNow + 1; }},
        {"no client", [](RejudgeWorld& w) { sourcesState(w.model).setSecrets({}); }},
        {"never answered", [](RejudgeWorld& w) { syncState(w.model).modelAnsweredAt.reset(); }},
        {"answered as it paused",
         [](RejudgeWorld& w) { syncState(w.model).modelAnsweredAt = syncState(w.model).modelPausedAt; }},
        {"answered before",
         [](RejudgeWorld& w) { syncState(w.model).modelAnsweredAt = *syncState(w.model).modelPausedAt - 1; }},
    };
    for (const auto& c : cases) {
        RejudgeWorld w;
        c.setUp(w);
        // Run twice, so that a pass that should wait can't quietly change something that lets the
        // next one through.
        for (int pass = 0; pass < 2; ++pass)
            ai::rejudgeAfterModelPause(w.model);
        // Nothing may be half done: the three entries, the four processed ids and the read date
        // all stay, so the mail can still go back later.
        EXPECT_EQ(sourcesState(w.model).ruleJudged.size(), 3u) << c.name;
        EXPECT_EQ(w.processed().size(), 4u) << c.name;
        EXPECT_EQ(sourcesState(w.model).googleAccounts()[0].readThrough, w.t) << c.name;
    }
    // Without a pause ever, one good answer is enough.
    RejudgeWorld w;
    // With no pause date to compare against, the answer at t - 60 is enough by itself.
    syncState(w.model).modelPausedAt.reset();
    syncState(w.model).modelPausedUntil.reset();
    ai::rejudgeAfterModelPause(w.model);
    EXPECT_TRUE(sourcesState(w.model).ruleJudged.empty());
}

} // namespace
} // namespace brx
