#include "ai/AIPause.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "foundation/Keychain.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "triage/Triage.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::utc;

const ErrorSource kAI{ErrorSource::Kind::ai, {}};

RequestError serviceAnswer(int status, const char* body, const char* service = "Brenvix") {
    return APIError::http(QString::fromLatin1(service), status, QString::fromLatin1(body));
}
RequestError connectionLost() { return HttpError{HttpError::Kind::connectionLost, QStringLiteral("gone")}; }

struct PauseWorld {
    test::ModelWorld world;
    AppModel model{world.env()};
    explicit PauseWorld(const char* now = "2026-12-16T23:30:00Z") { model.core().exactNow = utc(now); }
    std::optional<Timestamp> aiReportedAt() const {
        const auto it = model.list().health().find(kAI);
        return it == model.list().health().end() ? std::nullopt : it->second.reportedAt;
    }
};

TEST(AIPauseTest, TheDailyResetIsTheNextMidnightUTCStrictlyAfter) {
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
        const Timestamp start = w.model.core().exactNow;
        ai::serviceUnavailable(w.model, c.error);
        EXPECT_EQ(w.model.sync().modelPausedUntil, c.until) << c.name;
        if (!c.until) {
            EXPECT_FALSE(w.model.sync().modelPausedAt || w.model.list().lastError()) << c.name;
            continue;
        }
        EXPECT_EQ(w.model.sync().modelPausedAt, start) << c.name;
        EXPECT_EQ(w.model.list().lastError(), describe(c.error)) << c.name;
        EXPECT_EQ(w.model.list().lastErrorSource, kAI) << c.name;

        // A second failure during the pause changes neither date nor problem.
        w.model.core().exactNow = start + 10;
        ai::serviceUnavailable(w.model, serviceAnswer(500, "other"));
        EXPECT_EQ(w.model.sync().modelPausedUntil, c.until) << c.name;
        EXPECT_EQ(w.model.sync().modelPausedAt, start) << c.name;
        EXPECT_EQ(w.aiReportedAt(), start) << c.name;

        // At its date the pause is over, and a new one starts from now.
        w.model.core().exactNow = *c.until;
        EXPECT_FALSE(ai::modelPaused(w.model)) << c.name;
        ai::serviceUnavailable(w.model, connectionLost());
        EXPECT_EQ(w.model.sync().modelPausedUntil, *c.until + 900) << c.name;
    }
}

TEST(AIPauseTest, TheThirdDifferentFailedMessagePausesSortingAndAnAnswerResetsTheCount) {
    PauseWorld w;
    const QString down = Triage::SortingDown::description();
    EXPECT_FALSE(ai::sortingFailed(w.model, "a"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "b"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "a")); // the same message counts once
    EXPECT_FALSE(w.model.sync().modelPausedUntil.has_value());
    EXPECT_TRUE(ai::sortingFailed(w.model, "c"));
    EXPECT_EQ(w.model.sync().modelPausedUntil, w.model.core().exactNow + 900);
    EXPECT_EQ(w.model.list().lastError(), down);
    EXPECT_TRUE(w.model.sync().triageMisses.empty());

    // The count starts again, and a good answer empties it.
    w.model.core().exactNow = w.model.core().exactNow + 900;
    EXPECT_FALSE(ai::sortingFailed(w.model, "d"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "e"));
    ai::modelAnswered(w.model);
    EXPECT_EQ(w.model.sync().modelAnsweredAt, w.model.core().exactNow);
    EXPECT_FALSE(ai::sortingFailed(w.model, "f"));
    EXPECT_FALSE(ai::sortingFailed(w.model, "g"));
    EXPECT_FALSE(ai::modelPaused(w.model));
}

TEST(AIPauseTest, AnAnswerClearsOnlyTheSortingDownProblem) {
    for (const QString& problem : {Triage::SortingDown::description(), QStringLiteral("Couldn't draft: x")}) {
        PauseWorld w;
        w.model.recordProblem(problem, kAI);
        w.model.core().exactNow = w.model.core().exactNow + 60;
        ai::modelAnswered(w.model);
        const bool cleared = problem == Triage::SortingDown::description();
        EXPECT_EQ(w.model.list().health().at(kAI).isFailing(), !cleared) << problem.toStdString();
        EXPECT_EQ(w.model.list().lastError().has_value(), !cleared) << problem.toStdString();
    }
}

TEST(AIPauseTest, ADraftFailurePausesDraftingOrExtrasByPurposeOrReportsTheError) {
    const Timestamp reset = utc("2026-12-17T00:00:00Z");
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
        {"OpenAI's limit", serviceAnswer(429, "daily_limit", "OpenAI"), {}, {},
         "Couldn't draft: " + describe(serviceAnswer(429, "daily_limit", "OpenAI"))},
        {"network", connectionLost(), {}, {}, "Couldn't draft: " + describe(connectionLost())},
    };
    for (const auto& c : cases) {
        PauseWorld w;
        ai::aiErrorNote(w.model, c.error);
        EXPECT_EQ(w.model.sync().draftsPausedUntil, c.drafts) << c.name;
        EXPECT_EQ(w.model.sync().extrasPausedUntil, c.extras) << c.name;
        EXPECT_EQ(ai::isAIPaused(w.model), c.drafts || c.extras) << c.name;
        EXPECT_FALSE(ai::modelPaused(w.model)) << c.name;
        EXPECT_EQ(w.model.list().lastError(), c.problem) << c.name;
        if (c.problem) {
            EXPECT_EQ(w.model.list().lastErrorSource, kAI) << c.name;
        }
        // Every failure is reported as "draft_failed" with its reason.
        ASSERT_FALSE(w.model.usageTracked.empty()) << c.name;
        const AppModel::TrackedUsage& event = w.model.usageTracked.back();
        EXPECT_EQ(event.name, "draft_failed") << c.name;
        const bool limit = c.drafts || c.extras;
        EXPECT_EQ(std::get<QString>(event.properties.at("reason")), limit ? "daily_limit" : "error") << c.name;
        EXPECT_EQ(std::get<QString>(event.properties.at("error")),
                  std::holds_alternative<HttpError>(c.error) ? "network" : "http_429")
            << c.name;
    }
}

TEST(AIPauseTest, TheDailyLimitOfDraftingIsReportedOncePerPause) {
    PauseWorld w;
    const RequestError limit = serviceAnswer(429, R"({"error":"daily_limit"})");
    const Timestamp first = w.model.core().exactNow;
    ai::aiErrorNote(w.model, limit);
    w.model.core().exactNow = first + 600;
    ai::aiErrorNote(w.model, limit);
    EXPECT_EQ(w.aiReportedAt(), first);
    EXPECT_EQ(w.model.sync().draftsPausedUntil, utc("2026-12-17T00:00:00Z"));

    // The next day's limit is a new pause with its problem.
    w.model.core().exactNow = utc("2026-12-17T09:00:00Z");
    EXPECT_FALSE(ai::isAIPaused(w.model));
    ai::aiErrorNote(w.model, limit);
    EXPECT_EQ(w.aiReportedAt(), w.model.core().exactNow);
    EXPECT_EQ(w.model.sync().draftsPausedUntil, utc("2026-12-18T00:00:00Z"));
}

// Two accounts with rule-judged mail; "m1" of a@x has its card.
struct RejudgeWorld : PauseWorld {
    const Timestamp t = utc("2026-12-16T12:00:00Z");
    RejudgeWorld() {
        model.core().mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        model.sources().setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        std::vector<GoogleAccount> accounts(2);
        accounts[0].email = QStringLiteral("a@x.com");
        accounts[0].readThrough = t;
        accounts[1].email = QStringLiteral("b@x.com");
        accounts[1].readThrough = t - 20;
        model.sources().setGoogleAccounts(accounts);
        for (const char* id : {"m1", "m2", "m3", "other"})
            model.sources().processedIDs.insert(QString::fromLatin1(id));
        model.sources().ruleJudged = {{"m1", {"m1", "a@x.com", t - 100}},
                            {"m2", {"m2", "a@x.com", t - 50}},
                            {"m3", {"m3", "b@x.com", t - 10}}};
        Loop card = test::fullLoop(1);
        card.gmail->messageId = QStringLiteral("m1");
        model.addLoop(card);
        model.sync().modelPausedAt = t - 3600;
        model.sync().modelPausedUntil = t - 2700;
        model.sync().modelAnsweredAt = t - 60;
    }
    TextList processed() const { return model.sources().processedIDs.order(); }
};

TEST(AIPauseTest, RuleJudgedMailGoesBackToTheAIOnceItAnswers) {
    RejudgeWorld w;
    w.model.core().saveScheduled = false;
    ai::rejudgeAfterModelPause(w.model);
    EXPECT_EQ(w.processed(), (TextList{"m1", "other"}));
    EXPECT_EQ(w.model.sources().googleAccounts()[0].readThrough,
              w.t - 50); // not back to m1, which has its card
    EXPECT_EQ(w.model.sources().googleAccounts()[1].readThrough, w.t - 20); // already read from before m3
    EXPECT_TRUE(w.model.sources().ruleJudged.empty());
    EXPECT_TRUE(w.model.core().saveScheduled);
}

TEST(AIPauseTest, RuleJudgedMailWaitsWhileTheAICannotTakeIt) {
    const struct {
        const char* name;
        std::function<void(RejudgeWorld&)> setUp;
    } cases[] = {
        {"still paused",
         [](RejudgeWorld& w) { w.model.sync().modelPausedUntil = w.model.core().exactNow + 1; }},
        {"no client", [](RejudgeWorld& w) { w.model.sources().setSecrets({}); }},
        {"never answered", [](RejudgeWorld& w) { w.model.sync().modelAnsweredAt.reset(); }},
        {"answered as it paused",
         [](RejudgeWorld& w) { w.model.sync().modelAnsweredAt = w.model.sync().modelPausedAt; }},
        {"answered before",
         [](RejudgeWorld& w) { w.model.sync().modelAnsweredAt = *w.model.sync().modelPausedAt - 1; }},
    };
    for (const auto& c : cases) {
        RejudgeWorld w;
        c.setUp(w);
        for (int pass = 0; pass < 2; ++pass)
            ai::rejudgeAfterModelPause(w.model);
        EXPECT_EQ(w.model.sources().ruleJudged.size(), 3u) << c.name;
        EXPECT_EQ(w.processed().size(), 4u) << c.name;
        EXPECT_EQ(w.model.sources().googleAccounts()[0].readThrough, w.t) << c.name;
    }
    // Without a pause ever, one good answer is enough.
    RejudgeWorld w;
    w.model.sync().modelPausedAt.reset();
    w.model.sync().modelPausedUntil.reset();
    ai::rejudgeAfterModelPause(w.model);
    EXPECT_TRUE(w.model.sources().ruleJudged.empty());
}

} // namespace
} // namespace brx
