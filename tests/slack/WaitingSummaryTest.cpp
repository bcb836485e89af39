// The sentence about what has waited longest, on the day of the first read.

#include "slack/WaitingSummary.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace brx::waiting_summary_test {
namespace {

using K = Loop::Kind;
using S = Loop::Source;

// Must stay above `kNow`: objects of one file are initialised from top to bottom, and `kNow` is
// computed through `at`, which reads this zone.
const QTimeZone kNewYork("America/New_York");
// Wednesday 13 May 2026, 10:00 in New York.
Timestamp at(int day, int h, int mi = 0) { return test::inZone(kNewYork, 2026, 5, day, h, mi); }
const Timestamp kNow = at(13, 10);
constexpr double kHour = 3600;

Loop card(const char* id, K kind, S source, const char* who, Timestamp received) {
    Loop l = test::loop(QString::fromLatin1(id), kind, source);
    l.counterpart = QString::fromLatin1(who);
    l.receivedAt = received;
    return l;
}

// The card was received ten days ago in each case, so its age can't explain a difference between
// cases. `due` holds the words shown in the sentence and `dueDate` the moment that is compared.
// `forMe` set to true marks a promise made to the user, who then has nothing to deliver.
Loop promise(const char* id, const char* title, std::optional<QString> due, std::optional<Timestamp> dueDate,
             std::optional<bool> forMe = std::nullopt) {
    Loop l = card(id, K::promise, S::gmail, "Cy Park", kNow - 10 * 24 * kHour);
    l.title = QString::fromLatin1(title);
    PromiseRef ref;
    ref.due = std::move(due);
    ref.dueDate = dueDate;
    ref.forMe = forMe;
    l.promise = ref;
    return l;
}

// The zone and the locale come before the model, so they are already in force when it is built.
class WaitingSummary : public ::testing::Test {
  protected:
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale locale;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    void SetUp() override {
        test::setNow(model, kNow);
        // Taken from the same moment as the model's clock, so the first read falls on the model's
        // today, which is the condition for a sentence.
        const qint64 today = Calendar::current().dayNumber(kNow);
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.demoMode = false;
            p.firstReadDay = today;
        });
    }
};

// Replies come first, then promises, then follow-ups, and with all three the follow-up is dropped.
// A reply counts from exactly 48 hours, and 5.5 days are worded as 5. The promise due on 13 May at
// 0:00 is ten hours past its time but still yields nothing, because today isn't overdue. Titles
// lose their first capital inside the sentence.
TEST_F(WaitingSummary, PicksTheLongestWaitsAndKeepsTwoClauses) {
    const Loop reply48 = card("r48", K::reply, S::gmail, "Ana Ruiz", kNow - 48 * kHour);
    const Loop overdue = promise("p", "Send the deck", QStringLiteral("Friday"), at(8, 17));
    // From 4 May 9:00 to 13 May 10:00 is nine days and an hour, too long for a weekday name, so
    // the sentence gives the date.
    const Loop followUp9 = card("f9", K::followUp, S::gmail, "Bo Chen", at(4, 9));
    struct Case {
        const char* name;
        std::vector<Loop> cards;
        std::optional<QString> sentence;
    } const cases[] = {
        {"a reply of 47 hours", {card("r47", K::reply, S::gmail, "Ana Ruiz", kNow - 47 * kHour)}, std::nullopt},
        {"a reply of exactly 48 hours", {reply48}, "Ana Ruiz has waited 2 days for your reply."},
        {"the earliest reply of several",
         {reply48, card("r5", K::reply, S::slack, "Dee Fox", kNow - 5.5 * 24 * kHour), reply48},
         "Dee Fox has waited 5 days for your reply."},
        {"reply, promise and follow-up", {followUp9, overdue, reply48},
         "Ana Ruiz has waited 2 days for your reply, and you told Cy you\u2019d send the deck by Friday."},
        {"promise and follow-up", {followUp9, overdue}, "You told Cy you\u2019d send the deck by Friday, and Bo Chen "
                                                        "hasn't answered your email from May 4."},
        {"a mail follow-up of nine days", {followUp9}, "Bo Chen hasn't answered your email from May 4."},
        {"a Slack follow-up of two days", {card("f2", K::followUp, S::slack, "Bo Chen", kNow - 48 * kHour)},
         "Bo Chen hasn't answered your message from Monday."},
        {"the earliest due promise",
         {overdue, promise("p2", "Call Ed", QStringLiteral("last week"), at(5, 9))}, "You told Cy you\u2019d call Ed by last week."},
        {"a promise due today", {promise("p", "Send the deck", QStringLiteral("today"), at(13, 0))}, std::nullopt},
        {"a promise the user is owed", {promise("p", "Send the deck", QStringLiteral("Friday"), at(8, 17), true)},
         std::nullopt},
        {"a promise without due words", {promise("p", "Send the deck", std::nullopt, at(8, 17))}, std::nullopt},
        {"a promise without a due date", {promise("p", "Send the deck", QStringLiteral("soon"), std::nullopt)},
         std::nullopt},
        {"a coding agent's reply", {card("a", K::reply, S::codex, "Codex", kNow - 72 * kHour)}, std::nullopt},
        {"a sample card", {[&] {
             Loop l = reply48;
             l.isDemo = true;
             return l;
         }()},
         std::nullopt},
        {"nothing waiting", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        coreState(model).setLoops(c.cards);
        EXPECT_EQ(slack::waitingSummary(model), c.sentence) << c.name;
    }
}

TEST_F(WaitingSummary, OnlyOnTheDayOfTheFirstReadAndNotInDemoMode) {
    coreState(model).setLoops({card("r", K::reply, S::gmail, "Ana Ruiz", kNow - 72 * kHour)});
    // Shows first that this card does produce a sentence, so that each absence below can be put
    // down to the preference just changed.
    ASSERT_TRUE(slack::waitingSummary(model));
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_FALSE(slack::waitingSummary(model));
    // Demo mode is switched off again, so the missing first-read day is the sole reason for no
    // sentence.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.firstReadDay = std::nullopt;
    });
    EXPECT_FALSE(slack::waitingSummary(model));
    const qint64 yesterday = Calendar::current().dayNumber(kNow) - 1;
    coreState(model).mutatePrefs([&](Preferences& p) { p.firstReadDay = yesterday; });
    EXPECT_FALSE(slack::waitingSummary(model));
}

// The choice between weekday and date goes by calendar days, not elapsed time. From 7 May 0:05 to
// 13 May 23:55 almost seven whole days pass, but it is six calendar days, so the weekday is used.
// From 6 May 23:30 to 13 May 0:30 is just six days and an hour, yet seven calendar days, so the
// date is used.
TEST_F(WaitingSummary, SinceWordsCountCalendarDays) {
    // Not a number, so no calendar day can be derived from it. The words then fall back to the
    // weekday: 4 May gives "from Monday", although measured from `kNow` it would be a date.
    const Timestamp nowhere{std::numeric_limits<double>::quiet_NaN()};
    struct Case {
        const char* name;
        Timestamp date, now;
        const char* words;
    } const cases[] = {
        {"today", at(13, 8), kNow, "from Wednesday"},
        {"six calendar days, nearly seven whole ones", at(7, 0, 5), at(13, 23, 55), "from Thursday"},
        {"seven calendar days, under seven whole ones", at(6, 23, 30), at(13, 0, 30), "from May 6"},
        {"a later day", at(15, 9), kNow, "from Friday"},
        {"a now that has no day", at(4, 9), nowhere, "from Monday"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slack::waitingSinceWords(c.date, c.now), QString::fromLatin1(c.words)) << c.name;
}

} // namespace
} // namespace brx::waiting_summary_test
