// One sync pass a little after a meeting: the promise step reads the recent
// meetings, asks the notes service, and the user's promises from the meeting
// are on the list with one notification, what others owe put off as owed
// cards. The calendar and the notes service are fakes; the pass is the app's
// own list of steps.

#include "connectors/GranolaNotes.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/SyncSteps.h"
#include "shell/SyncCycles.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::meeting_promises_cycle {
namespace {

const Timestamp kEnd = Timestamp::fromUnixSeconds(1'800'000'000);
const QString kMe = QStringLiteral("me@acme.com");

using Answer = std::expected<std::optional<QString>, RequestError>;

// Answers any span of time with its one meeting, so the test does not depend on the span that the
// promise step asks for.
struct OneMeetingCalendar : CalendarClient {
    OneMeetingCalendar(const GoogleAccount& account, Meeting m) : CalendarClient(account), meeting(std::move(m)) {}
    Result<std::vector<Meeting>> meetingsEnded(Timestamp, Timestamp) const override {
        co_return std::vector<Meeting>{meeting};
    }
    Meeting meeting;
};

TEST(MeetingPromisesCycle, AMeetingThatEndedSeventySecondsAgoGivesItsCardsAndOneNoticeInOnePass) {
    test::ActingModel w(kEnd + 70);
    AppModel& model = *w.model;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
    });
    sourcesState(model).setGoogleAccounts({test::googleAccount(model, kMe, true)});

    // The half hour starts 1800 seconds before kEnd and so ends exactly at kEnd, 70 seconds before
    // the model's time.
    Meeting review = test::halfHourMeeting(QStringLiteral("Budget review"), kEnd - 1800,
                                           {kMe, QStringLiteral("dana@acme.com")});
    review.uid = QStringLiteral("uid-budget");
    review.attendees[1].name = QStringLiteral("Dana Reyes");
    // The maker holds review by reference, so it has to be cleared before review goes out of
    // scope. Each client it makes gets its own copy of the meeting.
    setCalendarClientMaker(
        [&](const GoogleAccount& a) { return std::make_shared<OneMeetingCalendar>(a, review); });

    std::vector<QString> asked;
    dayState(model).setGranolaConnected(true);
    // The fake tells the questions apart by the line format they ask for: one with "PROMISE |"
    // gets two promises, one with "OWED |" gets one debt, and anything else gets an empty answer,
    // which is not an error.
    dayState(model).granola = std::make_shared<GranolaNotes>([&](QString q) -> QCoro::Task<Answer> {
        asked.push_back(q);
        if (q.contains(QStringLiteral("PROMISE |")))
            co_return std::optional<QString>(QStringLiteral(
                "PROMISE | Dana Reyes | send the deck | by EOD | I'll send the deck tonight\n"
                "PROMISE | dana@acme.com | book the room | next week | I'll book it"));
        if (q.contains(QStringLiteral("OWED |")))
            co_return std::optional<QString>(QStringLiteral("OWED | Dana | send the numbers | Monday"));
        co_return std::optional<QString>{};
    });
    std::vector<Notifier::Notification> posted;
    listState(model).notifier->deliver = [&](const Notifier::Notification& n) { posted.push_back(n); };

    // The pass runs the app's own promise step, as the cycle does.
    std::vector<shell::SyncStep> steps;
    // The step is picked by its name from the app's list. The check for exactly one match guards
    // against a renamed step, with which the pass would have nothing to run.
    for (const shell::SyncStep& step : shell::standardSyncSteps())
        if (step.name == QLatin1String("findPromisesInMeetings"))
            steps.push_back(step);
    ASSERT_EQ(steps.size(), 1u);
    syncSteps(model) = steps;
    test::finish(shell::runSyncPass(model));
    setCalendarClientMaker({});

    const QString key = meetingCheckKey(review);
    // A card's id is made of its sort, the meeting's key and its place among the answers of that
    // sort. Places count from 0 for each sort, so the two promises end in :0 and :1 and the debt
    // starts again at :0.
    const Loop* deck = findLoop(model, QStringLiteral("promise:") + key + QStringLiteral(":0"));
    const Loop* room = findLoop(model, QStringLiteral("promise:") + key + QStringLiteral(":1"));
    const Loop* owed = findLoop(model, QStringLiteral("owed:") + key + QStringLiteral(":0"));
    ASSERT_TRUE(deck);
    ASSERT_TRUE(room);
    ASSERT_TRUE(owed);
    EXPECT_EQ(deck->counterpartEmail, QStringLiteral("dana@acme.com"));
    EXPECT_EQ(deck->why, QStringLiteral("From \u201CBudget review\u201D"));
    EXPECT_EQ(owed->kind, Loop::Kind::followUp);
    ASSERT_TRUE(owed->snoozedUntil);
    // 172,800 seconds are two days of 86,400, counted from the meeting's end and not from the
    // pass. It is a lower bound, so a later date passes too.
    EXPECT_GE(*owed->snoozedUntil, review.end + 172'800) << "put off two days at least";
    // Three cards came of the meeting but one notification is posted, and it carries the id of the
    // first promise.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].title, QStringLiteral("From Budget review"));
    EXPECT_EQ(posted[0].identifier, deck->id);
    // The check is recorded under the same key that the card ids contain. This is asserted first
    // because at() needs the key to be there.
    ASSERT_TRUE(dayState(model).promiseChecks.contains(key));
    EXPECT_TRUE(dayState(model).promiseChecks.at(key).found);
}

} // namespace
} // namespace brx::meeting_promises_cycle
