// When the survey is offered (each condition of its rule failing alone), the
// days of use it counts, and what its answers send.

#include "data/Survey.h"
#include "data/UsageReporter.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/TrackedUsage.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

// Thursday 19 November 2026, 13:00 UTC.
const Timestamp kThursday1300{816786000};
// Seconds in a day. Adding it to a Timestamp keeps the hour, since the tests run in UTC, where no
// clock change can shift it.
constexpr double kDay = 86400;

// A model one step short of the survey: the settings, first day and five earlier days of use are
// in place, and data::noteActiveDay adds today as the sixth and makes the offer. A test spoils or
// shifts one thing before that call. The time zone comes first so that it is in force when days
// are numbered, and the clock and directory are declared before the model so that they outlive it.
struct SurveyWorld {
    test::ScopedTimeZone utc{"UTC"};
    QTemporaryDir dir;
    test::FakeClock clock;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    qint64 today = 0;

    explicit SurveyWorld(Timestamp now = kThursday1300, bool withKey = true) {
        test::setNow(model, now);
        // Day numbers depend on the time zone. Taking today from the given time, not from a fixed
        // date, makes the first day and the days of use move along with it in the Friday and
        // Saturday cases.
        today = Calendar::current().dayNumber(now);
        UsageReporter::Setup setup;
        if (withKey)
            setup.key = QStringLiteral("phc_test");
        setup.storePath = dir.filePath(QStringLiteral("usage.json"));
        // The reporter gets a bare pointer, so this clock must live as long as the reporter does.
        setup.clock = &clock;
        listState(model).usage = std::make_shared<UsageReporter>(std::move(setup));
        // Everything in place for the survey, but today's use.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.glassSea = true;
            p.simpleWindow = false;
            p.classicLook = false;
            p.shareUsage = true;
            p.demoMode = false;
            p.firstDay = today - 20;
            // Five days, the oldest 13 days back, which is the furthest that still counts. With
            // today they make six, exactly enough, so losing any one of them stops the offer.
            p.activeDays = {today - 13, today - 9, today - 5, today - 2, today - 1};
            p.surveyedAt = std::nullopt;
        });
    }
    // Names in the order tracked. Comparing the whole list also catches an unwanted extra event.
    QStringList events() const {
        QStringList out;
        for (const TrackedUsage& e : usageTracked(model))
            out << e.name;
        return out;
    }
};

// A case changes one thing in a world that otherwise gets the survey. An empty change leaves the
// world as it is, and now needs giving only where the time itself is tested. Cases that place
// meetings or dates around kThursday1300 rely on that default.
struct RuleCase {
    const char* name;
    std::function<void(SurveyWorld&)> change;
    bool offered;
    Timestamp now = kThursday1300;
};

class SurveyRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SurveyRule, OffersOnlyWhenEveryConditionHolds) {
    const RuleCase& c = GetParam();
    SurveyWorld w(c.now);
    // Calling an empty std::function throws, and the cases that test the time alone have none.
    if (c.change)
        c.change(w);
    // Whatever the setup or the change tracked is dropped, so the events compared below come from
    // noteActiveDay alone.
    usageTracked(w.model).clear();
    // Kept because some refused cases already have a survey date. A refusal must leave that date
    // as it was, not just avoid setting one.
    const std::optional<Timestamp> surveyedBefore = coreState(w.model).prefs().surveyedAt;
    data::noteActiveDay(w.model);
    EXPECT_EQ(w.events(), c.offered ? QStringList{"survey shown"} : QStringList{});
    if (!c.offered) {
        EXPECT_EQ(coreState(w.model).prefs().surveyedAt, surveyedBefore);
    }
    if (c.offered) {
        EXPECT_TRUE(listState(w.model).surveyShown());
        // The offer itself stamps the date, before any answer, so a survey that was shown but
        // ignored also starts the waiting time.
        EXPECT_EQ(coreState(w.model).prefs().surveyedAt, coreState(w.model).exactNow);
        EXPECT_EQ(usageTracked(w.model)[0].properties,
                  (UsageProperties{{"$survey_id", QStringLiteral("brenvix-survey-2026-11")}}));
    }
}

// Limits are tested in pairs, one on each side, so that moving one by a single step fails a case.
// The last three cases shift the time: Thursday 12:59 is a minute too early, Friday 13:00 is
// accepted, and Saturday 15:00 is refused although the hour has passed.
INSTANTIATE_TEST_SUITE_P(
    EachCondition, SurveyRule,
    ::testing::Values(
        RuleCase{"allHold", {}, true},
        RuleCase{"alreadyUp", [](SurveyWorld& w) { listState(w.model).setSurveyShown(true); }, false},
        RuleCase{"doneForToday", [](SurveyWorld& w) { dayState(w.model).setDoneForTodayShown(true); }, false},
        RuleCase{
            "samples",
            [](SurveyWorld& w) { coreState(w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
            false},
        RuleCase{"noKey",
                 [](SurveyWorld& w) { listState(w.model).usage = std::make_shared<UsageReporter>(); }, false},
        RuleCase{"noSharing",
                 [](SurveyWorld& w) {
                     coreState(w.model).mutatePrefs([](Preferences& p) { p.shareUsage = false; });
                 },
                 false},
        RuleCase{"inMeeting",
                 [](SurveyWorld& w) {
                     // Runs from 12:50 to 13:10, so the offer at 13:00 falls inside it.
                     Meeting m;
                     m.id = QStringLiteral("m");
                     m.start = kThursday1300 - 600;
                     m.end = kThursday1300 + 600;
                     coreState(w.model).setMeetings({m});
                 },
                 false},
        RuleCase{"tentativeMeeting",
                 [](SurveyWorld& w) {
                     // The same times as the case above; being tentative is the one difference,
                     // and it lets the survey through.
                     Meeting m;
                     m.id = QStringLiteral("m");
                     m.start = kThursday1300 - 600;
                     m.end = kThursday1300 + 600;
                     m.isTentative = true;
                     coreState(w.model).setMeetings({m});
                 },
                 true},
        RuleCase{"meetingEndsNow",
                 [](SurveyWorld& w) {
                     // The end is exclusive: a meeting until 13:00 no longer counts as running at
                     // 13:00.
                     Meeting m;
                     m.id = QStringLiteral("m");
                     m.start = kThursday1300 - 600;
                     m.end = kThursday1300;
                     coreState(w.model).setMeetings({m});
                 },
                 true},
        RuleCase{"sourceFailing",
                 [](SurveyWorld& w) {
                     // A single source that has been failing for one minute is enough to hold the
                     // survey back.
                     SourceHealth failing;
                     failing.failingSince = kThursday1300 - 60;
                     listState(w.model).setHealth({{ErrorSource{}, failing}});
                 },
                 false},
        RuleCase{"glassOff",
                 [](SurveyWorld& w) {
                     coreState(w.model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
                 },
                 false},
        RuleCase{"noFirstDay",
                 [](SurveyWorld& w) {
                     // An unknown first day counts against the offer instead of passing as long
                     // ago.
                     coreState(w.model).mutatePrefs([](Preferences& p) { p.firstDay = std::nullopt; });
                 },
                 false},
        RuleCase{"firstDay13DaysAgo",
                 [](SurveyWorld& w) {
                     // With the next case this fixes the limit: 13 days since the first day is too
                     // few, and 14 is enough.
                     coreState(w.model).mutatePrefs([&](Preferences& p) { p.firstDay = w.today - 13; });
                 },
                 false},
        RuleCase{"firstDay14DaysAgo",
                 [](SurveyWorld& w) {
                     coreState(w.model).mutatePrefs([&](Preferences& p) { p.firstDay = w.today - 14; });
                 },
                 true},
        RuleCase{"aDay14DaysBackDoesNotCount",
                 [](SurveyWorld& w) {
                     // Moves the oldest day from 13 to 14 days back and keeps the other four.
                     // Those four and today make five, one short of the six needed.
                     coreState(w.model).mutatePrefs([&](Preferences& p) {
                         p.activeDays = {w.today - 14, w.today - 9, w.today - 5, w.today - 2, w.today - 1};
                     });
                 },
                 false},
        RuleCase{"surveyed90DaysAgo",
                 [](SurveyWorld& w) {
                     // Exactly 90 days, or 7776000 seconds, is still too soon; the next case adds
                     // one second and is offered.
                     coreState(w.model).mutatePrefs(
                         [](Preferences& p) { p.surveyedAt = kThursday1300 - 90 * kDay; });
                 },
                 false},
        RuleCase{"surveyed90DaysAndASecondAgo",
                 [](SurveyWorld& w) {
                     coreState(w.model).mutatePrefs(
                         [](Preferences& p) { p.surveyedAt = kThursday1300 - 90 * kDay - 1; });
                 },
                 true},
        RuleCase{"thursday1259", {}, false, kThursday1300 - 60},
        RuleCase{"friday1300", {}, true, kThursday1300 + kDay},
        RuleCase{"saturday1500", {}, false, kThursday1300 + 2 * kDay + 7200}),
    [](const auto& info) { return std::string(info.param.name); });

// Thirty days include today, so the day 29 back stays and the one 30 back is dropped. The second
// call on the same day must not add today again.
TEST(SurveyDays, TodayJoinsOnceAndOnlyTheLastThirtyDaysStay) {
    SurveyWorld w;
    coreState(w.model).mutatePrefs([&](Preferences& p) {
        p.firstDay = std::nullopt; // never offered here
        p.activeDays = {w.today - 30, w.today - 29, w.today - 3};
    });
    data::noteActiveDay(w.model);
    EXPECT_EQ(coreState(w.model).prefs().activeDays, (DayNumbers{w.today - 29, w.today - 3, w.today}));
    data::noteActiveDay(w.model);
    EXPECT_EQ(coreState(w.model).prefs().activeDays, (DayNumbers{w.today - 29, w.today - 3, w.today}));

    // Replying and moving to Linear count as use; the kinds in the loop below, such as snoozing or
    // dismissing, do not.
    EXPECT_TRUE(data::countsAsActiveDay(Activity::Kind::replied));
    EXPECT_TRUE(data::countsAsActiveDay(Activity::Kind::movedToLinear));
    for (const Activity::Kind k : {Activity::Kind::snoozed, Activity::Kind::dismissed, Activity::Kind::closedOnItsOwn,
                                   Activity::Kind::fixStarted, Activity::Kind::fixStopped, Activity::Kind::prepped})
        EXPECT_FALSE(data::countsAsActiveDay(k)) << enumText(k).toStdString();
}

// Sends answers that are blank, padded, too long and absent in one go, then a mostly empty set,
// then a dismissal. The property number follows the question's place, so a skipped question leaves
// a gap and does not shift the later ones.
TEST(SurveyAnswers, AreTrimmedCutAndLeftOutWhenBlank) {
    SurveyWorld w;
    listState(w.model).setSurveyShown(true);
    QString long1500;
    // Alternates one and two code points, giving 1500 visible characters in 2250 QChars. A cut
    // that counted QChars would then end at a different place from one that counts characters.
    for (int i = 0; i < 1500; ++i)
        long1500 += i % 2 ? QStringLiteral("e\u0301") : QStringLiteral("a"); // "é" as two code points
    data::sendSurvey(w.model, QStringLiteral("Very disappointed"), QStringLiteral("  \n "),
                     QStringLiteral("\n Less mail,\nmore time. \n"), long1500, std::nullopt);
    // Asserted because the next line takes a reference to the first event.
    ASSERT_EQ(usageTracked(w.model).size(), 1u);
    const TrackedUsage& sent = usageTracked(w.model)[0];
    EXPECT_EQ(sent.name, QStringLiteral("survey sent"));
    EXPECT_FALSE(listState(w.model).surveyShown());
    EXPECT_EQ(sent.properties.at("$survey_id"), UsageValue(QStringLiteral("brenvix-survey-2026-11")));
    EXPECT_EQ(sent.properties.at("$survey_response"), UsageValue(QStringLiteral("Very disappointed")));
    // An answer of nothing but white space is left out altogether, not sent as an empty string.
    EXPECT_FALSE(sent.properties.contains("$survey_response_1"));
    // Trimming touches the ends only; the line break inside the answer stays.
    EXPECT_EQ(sent.properties.at("$survey_response_2"), UsageValue(QStringLiteral("Less mail,\nmore time.")));
    const QString cut = std::get<QString>(sent.properties.at("$survey_response_3"));
    // A pair of "a" and the accented letter takes 3 QChars, so 1000 characters are 500 pairs, or
    // 1500 QChars. The cut falls between characters and never parts a letter from its accent.
    EXPECT_EQ(cut, long1500.left(1500)) << "1000 characters of one or two code points";
    EXPECT_FALSE(sent.properties.contains("$survey_response_4"));

    // Ends the life of the event that sent refers to, so the checks below read the list afresh.
    usageTracked(w.model).clear();
    // Comparing the whole property map shows that the three empty answers leave no keys, while the
    // last keeps its number 4.
    data::sendSurvey(w.model, QStringLiteral("I no longer use Brenvix"), {}, {}, {}, QStringLiteral("Engineering lead"));
    EXPECT_EQ(usageTracked(w.model)[0].properties,
              (UsageProperties{{"$survey_id", QStringLiteral("brenvix-survey-2026-11")},
                               {"$survey_response", QStringLiteral("I no longer use Brenvix")},
                               {"$survey_response_4", QStringLiteral("Engineering lead")}}));

    usageTracked(w.model).clear();
    // Sending took the survey down earlier, so it is put up again; otherwise the check that
    // dismissing hides it would pass without any effect.
    listState(w.model).setSurveyShown(true);
    data::dismissSurvey(w.model);
    EXPECT_FALSE(listState(w.model).surveyShown());
    EXPECT_EQ(usageTracked(w.model)[0].name, QStringLiteral("survey dismissed"));
}

} // namespace
} // namespace brx
