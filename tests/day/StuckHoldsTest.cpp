// Holds that could not be taken off, against a fake Calendar server: which
// failures count, giving up after eight, the daily try after that, holds
// whose time is over, the saved list, and the retry in the Google pass.

#include "day/StuckHolds.h"

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "shell/GoogleSync.h"
#include "state/Snapshot.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::stuck_holds_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");
const QString kOther = QStringLiteral("other@firm.example");
const QString kRetrying = QStringLiteral("Couldn't take a hold off your calendar. Brenvix will try again.");
const Timestamp kNow = Timestamp::fromUnixSeconds(1741680000); // 2025-03-11 08:00 UTC

// The meeting check and the delete use this same path, so tests tell the two apart by the
// request's method.
QString eventPath(const QString& id) { return test::kCalendarEventsPath + u'/' + id; }
// Builds the error a refused Calendar call gives. The body matters for a 403, where the reason in
// it decides whether the failure counts; the other statuses in the table below are told apart with
// an empty body.
RequestError http(int status, const char* body = "") {
    return APIError::http(QStringLiteral("Google Calendar"), status, QString::fromLatin1(body));
}

// A model with one signed-in account, the clock held at kNow and a fake server. The notifier puts
// what it would show into `posted`, so a test can count notices as well as read the problem in the
// list.
struct World : test::ServedModelWithSecrets {
    std::vector<Notifier::Notification> posted;
    bool muted = false;
    World() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(*model, kNow);
        sourcesState(*model).setGoogleAccounts({test::signedInGoogleAccount(*model, kMe)});
        auto notifier = std::make_shared<Notifier>();
        // Both callbacks hold `this`, so a World has to stay where it was made; each test builds
        // its own as a local.
        notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        // The flag is read at each call, not when the notifier is made, so a test can set `muted`
        // after the World is built.
        notifier->muted = [this] { return muted ? std::set<NotifierKind>{NotifierKind::heldTime} : std::set<NotifierKind>{}; };
        listState(*model).notifier = notifier;
    }
    // The meeting check finds a plain hold; the delete answers `reply`.
    void deleteAnswers(const QString& id, Reply reply) {
        server.on("GET", eventPath(id), Reply::json(200, R"({"id":")" + id.toUtf8() + R"("})"));
        // The give-up test calls this twice for one hold and relies on the later answer replacing
        // the earlier one.
        server.on("DELETE", eventPath(id), std::move(reply));
    }
    // Runs one whole retry pass for one account and returns when it has finished, so requests and
    // records can be checked straight after.
    void retry(const QString& account = kMe) { test::finish(day::retryHoldsStillOut(model.get(), account)); }
    // Counts real attempts to take the hold off. The GET of the meeting check goes to the same
    // path and is left out by the method.
    int deletes(const QString& id) const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "DELETE" && r.path == eventPath(id);
        return n;
    }
    const std::vector<HoldStillOut>& records() const { return dayState(*model).holdsToRelease(); }
    // Takes the last problem away, so that one found after the next pass must have been set by
    // that pass.
    void clearProblem() { listState(*model).setLastError(std::nullopt); }
};

// The hold starts 1800 seconds, half an hour, before its end. An end of kDistantFuture stands for
// a hold without an end, and the record then stores none.
HoldRef hold(const QString& id, const QString& account, Timestamp end) { return HoldRef{id, account, end - 1800, end}; }

TEST(StuckHolds, OnlyRefusalsThatLookPermanentCountAsTries) {
    // Only 4xx answers can count, so 399 and 500 mark the edges on either side of 400 and 499.
    // Within the range 401, 408 and 429 are excepted, and a 403 counts unless its reason is a rate
    // limit or a quota. Errors without an HTTP status do not count.
    const struct {
        const char* name;
        RequestError error;
        bool counts;
    } cases[] = {
        {"400", http(400), true},
        {"404", http(404), true},
        {"499", http(499), true},
        {"401", http(401), false},
        {"408", http(408), false},
        {"429", http(429), false},
        {"403 rate limit in any case", http(403, R"({"reason":"RateLimitExceeded"})"), false},
        {"403 quota", http(403, R"({"reason":"quotaExceeded"})"), false},
        {"403 other", http(403, R"({"reason":"forbidden"})"), true},
        {"500", http(500), false},
        {"399", http(399), false},
        {"time-out", APIError::of(APIError::Kind::timedOut, QStringLiteral("slow")), false},
        {"lost connection", HttpError{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(day::isPermanentHoldFailure(c.error), c.counts) << c.name;
}

TEST(StuckHolds, EightCountedFailuresGiveUpAndThenTheHoldIsTriedOnceADay) {
    World w;
    w.deleteAnswers(QStringLiteral("ev1"), Reply::json(400, R"({"error":{"message":"bad"}})"));
    // This note is itself the first counted failure and makes no request. From here on the number
    // of tries is one more than the number of deletes.
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev1"), kMe, kDistantFuture), QStringLiteral("Reply to Ana"),
                          /*counts=*/true);
    ASSERT_EQ(w.records().size(), 1u);
    EXPECT_FALSE(w.records()[0].end) << "a hold to the distant future has no end";
    // Six passes take the tries from 1 to 7, one short of giving up. Each must still say that it
    // will be tried again, and none may post a notice.
    for (int pass = 2; pass <= 7; ++pass) {
        w.clearProblem();
        w.retry();
        EXPECT_EQ(w.records()[0].tries, pass);
        EXPECT_EQ(listState(*w.model).lastError(), kRetrying) << pass;
    }
    EXPECT_TRUE(w.posted.empty());
    // The eighth counted failure: seven deletes plus the one noted at the start. It sets the
    // give-up time and swaps the retry message for one asking the user to delete the hold.
    w.retry();
    EXPECT_EQ(w.deletes(QStringLiteral("ev1")), 7);
    EXPECT_EQ(w.records()[0].tries, 8);
    EXPECT_EQ(w.records()[0].gaveUpAt, kNow);
    const QString gaveUp = QStringLiteral(
        "Brenvix couldn't take the hold \u201CReply to Ana\u201D off your calendar. Delete it in Google Calendar.");
    EXPECT_EQ(listState(*w.model).lastError(), gaveUp);
    ASSERT_EQ(w.posted.size(), 1u);
    // The identifier carries the event id, which ties the notice to this one hold.
    EXPECT_EQ(w.posted[0].identifier, u"hold-stuck:ev1");
    EXPECT_EQ(w.posted[0].title, u"Couldn't take a hold off your calendar");
    EXPECT_EQ(w.posted[0].body, gaveUp);
    EXPECT_EQ(w.posted[0].weight, Notifier::Weight::news);

    // 86,399 s later nothing is tried; at 86,400 s one try, which moves the
    // give-up time on.
    test::setNow(*w.model, kNow + 86399);
    w.retry();
    EXPECT_EQ(w.deletes(QStringLiteral("ev1")), 7);
    test::setNow(*w.model, kNow + 86400);
    w.retry();
    EXPECT_EQ(w.deletes(QStringLiteral("ev1")), 8);
    // The next daily try is measured from this new time, not from the first give-up.
    EXPECT_EQ(w.records()[0].gaveUpAt, kNow + 86400);
    // The count stays at eight although the delete was refused once more.
    EXPECT_EQ(w.records()[0].tries, 8);
    EXPECT_EQ(w.posted.size(), 1u) << "the user is told once";

    // The daily try that works removes the record.
    w.deleteAnswers(QStringLiteral("ev1"), Reply::json(204, {}));
    // Exactly 86,400 s after the moved give-up time, so the next try is due again.
    test::setNow(*w.model, kNow + 2 * 86400);
    w.retry();
    EXPECT_TRUE(w.records().empty());
}

TEST(StuckHolds, FailuresThatDoNotCountAreRetriedEveryPassUntilTheHoldIsOver) {
    World w;
    const Timestamp end = kNow + 3 * 3600;
    w.deleteAnswers(QStringLiteral("ev1"), Reply::json(500, R"({"error":{"message":"Backend Error"}})"));
    // Here the meeting check is refused, before any delete, so no delete answer is set for ev2. A
    // failure at the check follows the same counting rule as one at the delete.
    w.server.on("GET", eventPath(QStringLiteral("ev2")), Reply::json(403, R"({"error":{"errors":[{"reason":"rateLimitExceeded"}]}})"));
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev1"), kMe, end), std::nullopt, false);
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev2"), kMe, end), std::nullopt, false);
    // Another account's hold waits for that account's pass.
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev3"), kOther, end), std::nullopt, false);
    for (int pass = 1; pass <= 3; ++pass)
        w.retry();
    // One delete for each pass: failures that do not count bring neither a daily wait nor a
    // give-up.
    EXPECT_EQ(w.deletes(QStringLiteral("ev1")), 3);
    ASSERT_EQ(w.records().size(), 3u);
    for (const HoldStillOut& r : w.records())
        EXPECT_EQ(r.tries, 0) << r.eventID.toStdString();
    EXPECT_FALSE(listState(*w.model).lastError()) << "no \"will try again\" for failures that do not count";

    const size_t requests = w.server.requests().size();
    // The clock stands exactly at the hold's end, which already counts as over.
    test::setNow(*w.model, end);
    w.retry();
    EXPECT_EQ(w.server.requests().size(), requests) << "a hold that is over is dropped without a call";
    ASSERT_EQ(w.records().size(), 1u);
    // This hold has the same end, yet it stays, because a pass only touches the holds of the
    // account it was called for.
    EXPECT_EQ(w.records()[0].account, kOther);
}

TEST(StuckHolds, ARecordKeepsItsFirstTitleAndAMutedGiveUpOnlyShowsTheProblem) {
    World w;
    w.muted = true;
    const HoldRef h = hold(QStringLiteral("ev1"), kMe, kNow + 3600);
    // Three notes for one event make one record. The missing title is filled in by "First", and
    // "Second" does not replace it.
    day::noteHoldStillOut(*w.model, h, std::nullopt, false);
    day::noteHoldStillOut(*w.model, h, QStringLiteral("First"), false);
    day::noteHoldStillOut(*w.model, h, QStringLiteral("Second"), false);
    ASSERT_EQ(w.records().size(), 1u);
    EXPECT_EQ(w.records()[0].title, u"First");
    // No request is made here: noting a failure does the counting and the giving up by itself,
    // outside a retry pass too.
    for (int i = 0; i < 8; ++i)
        day::noteHoldStillOut(*w.model, h, std::nullopt, true);
    EXPECT_EQ(w.records()[0].tries, 8);
    EXPECT_TRUE(w.records()[0].gaveUpAt);
    // Muting stops the notice only. The problem in the list is still set and names the hold by the
    // title it kept.
    EXPECT_EQ(listState(*w.model).lastError(),
              QStringLiteral("Brenvix couldn't take the hold \u201CFirst\u201D off your calendar. Delete it "
                             "in Google Calendar."));
    EXPECT_TRUE(w.posted.empty());
}

TEST(StuckHolds, AnEventGoneAtTheMeetingCheckIsDeletedAndForgotten) {
    World w;
    // A 404 counts as a failure in the table above, but in a retry it leads to another end: the
    // check's 404 does not stop the delete, and the delete's 404 means the event is gone, so the
    // record is removed.
    w.server.on("GET", eventPath(QStringLiteral("ev1")), Reply::json(404, R"({"error":{"message":"Not Found"}})"));
    w.server.on("DELETE", eventPath(QStringLiteral("ev1")), Reply::json(404, R"({"error":{"message":"Not Found"}})"));
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev1"), kMe, kNow + 3600), std::nullopt, true);
    w.retry();
    EXPECT_EQ(w.deletes(QStringLiteral("ev1")), 1);
    EXPECT_TRUE(w.records().empty());
}

TEST(StuckHolds, TheListSurvivesARestart) {
    World w;
    // The two records differ in their optional parts: one has a title, an end and a counted try,
    // the other has none of these. Both forms must come through the snapshot.
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev1"), kMe, kNow + 3600), QStringLiteral("Hold"), true);
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev2"), kMe, kDistantFuture), std::nullopt, false);
    const Snapshot saved = makeSnapshot(*w.model);
    ASSERT_TRUE(saved.holdsToRelease);
    OwnedModel restartedOwned{test::modelEnv()};
    AppModel& restarted = *restartedOwned;
    applySnapshot(restarted, saved);
    // Compares whole records, so a field lost on the way would show.
    EXPECT_EQ(dayState(restarted).holdsToRelease(), w.records());

    Snapshot without = saved;
    // A snapshot without the list empties it; the records applied just before must not linger.
    without.holdsToRelease.reset();
    applySnapshot(restarted, without);
    EXPECT_TRUE(dayState(restarted).holdsToRelease().empty());
}

TEST(StuckHolds, TheGooglePassRetriesTheAccountsHoldsBeforeReadingItsMail) {
    World w;
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.googleAccounts = {kMe}; });
    test::FakeMailbox mailbox{w.server, kMe};
    GoogleAccount account = test::signedInGoogleAccount(*w.model, kMe);
    account.aliasesReadAt = kNow;
    // Replaces the account World set up with one whose aliases are marked as read at kNow.
    sourcesState(*w.model).setGoogleAccounts({account});
    w.deleteAnswers(QStringLiteral("ev1"), Reply::json(204, {}));
    w.server.on("GET", test::kCalendarEventsPath, Reply::json(200, R"({"items":[]})"));
    // The hold is noted before the sync starts, so the pass finds it waiting and has to delete it
    // itself.
    day::noteHoldStillOut(*w.model, hold(QStringLiteral("ev1"), kMe, kNow + 3600), std::nullopt, false);

    test::finish(google::syncGoogleAccount(*w.model, account.auth));
    EXPECT_TRUE(w.records().empty());
    const auto& requests = w.server.requests();
    const auto deleted = std::ranges::find_if(requests, [](const auto& r) { return r.method == "DELETE"; });
    const auto mailRead = std::ranges::find_if(requests, [](const auto& r) { return r.path == test::kGmailListPath; });
    // Both requests must exist before their places are compared. A mail read that never happened
    // would give the end of the list, and any delete would then seem to come before it.
    ASSERT_NE(deleted, requests.end());
    ASSERT_NE(mailRead, requests.end());
    EXPECT_LT(deleted - requests.begin(), mailRead - requests.begin());
}

} // namespace
} // namespace brx::stuck_holds_test
