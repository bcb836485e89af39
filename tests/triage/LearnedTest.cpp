// What the sorting learned: one lesson per person kept for 14 days, which
// lessons still hold, and the line the clear list shows.

#include "triage/Learn.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::learnedtest {
namespace {

constexpr Timestamp kNow{800000000};
// In seconds, the unit in which timestamps are added and subtracted here.
constexpr double kDay = 86400;

using Kind = Learned::Kind;

// A negative age dates the lesson after kNow: -0.01 days is 864 seconds ahead.
Learned lesson(const char* person, const char* name, Kind kind, double daysAgo) {
    return Learned{QString::fromUtf8(person), QString::fromUtf8(name), kind, kNow - daysAgo * kDay};
}

// Sets the two counts that the rarely-answered rule is tried with: 6 dismissed and 0 answered
// holds, 6 and 2 does not, and 4 and 0 does not.
Relationship dismissedOnly(qint64 dismissed, qint64 answered = 0) {
    Relationship r;
    r.dismissed = dismissed;
    r.answered = answered;
    return r;
}

// The clock is set to kNow, the same moment lesson() counts back from, so an age given in days is
// exact for the model too.
struct LearnedWorld {
    LearnedWorld() { test::setNow(model, kNow); }
    // Replaces the whole list as given and prunes nothing, so a test can plant lessons that
    // learn() would drop.
    void stored(std::vector<Learned> lessons) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.learned = std::move(lessons); });
    }
    void prefs(const std::function<void(Preferences&)>& change) { coreState(model).mutatePrefs(change); }
    // Keeps the stored order, so a test can check where a lesson stands as well as whether it is
    // there.
    QStringList people() const {
        QStringList out;
        for (const Learned& l : coreState(model).prefs().learned)
            out << l.person;
        return out;
    }
    // Declared before the model, so the locale is in place while the model is built and goes only
    // after it. The expected lines contain joining words that depend on it.
    test::ScopedLocale english;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST(Learned, ALessonReplacesTheSamePersonsAndDropsThoseOlderThanTwoWeeks) {
    LearnedWorld w;
    w.stored({lesson("ana@x.example", "Ana", Kind::fewer, 2), lesson("old@x.example", "Old", Kind::closer, 14.01),
              lesson("bo@x.example", "Bo", Kind::fewer, 8), lesson("edge@x.example", "Edge", Kind::fewer, 14)});
    int changes = 0;
    // Connected after stored(), whose own change is therefore not counted; both signals expected
    // below come from within learn().
    QObject::connect(&coreState(w.model), &CoreState::prefsChanged, [&] { ++changes; });

    // Ana's two-day-old lesson gives way to this one, and the lesson of 14.01 days goes, being 864
    // seconds over the limit.
    triage::learn(w.model, QStringLiteral("ana@x.example"), QStringLiteral("Ana"), Kind::closer);

    // The new lesson stands last; the one exactly 14 days old stays; eight
    // days old is kept though no longer shown.
    EXPECT_EQ(w.people(), (QStringList{"bo@x.example", "edge@x.example", "ana@x.example"}));
    const Learned& fresh = coreState(w.model).prefs().learned.back();
    EXPECT_EQ(fresh.kind, Kind::closer);
    // The lesson is dated by the model's clock, not by the machine's.
    EXPECT_EQ(fresh.at, kNow);
    // The settings' observers run after each of the two changes.
    EXPECT_EQ(changes, 2);
}

TEST(Learned, WhetherALessonStillHolds) {
    struct Case {
        const char* what;
        Learned entry;
        std::function<void(Preferences&)> prefs;
        // Empty leaves the model without a relationship for this person, so the preferences alone
        // have to uphold the lesson.
        std::optional<Relationship> relationship;
        bool holds;
    };
    const auto none = [](Preferences&) {};
    const auto broughtIn = [](Preferences& p) { p.broughtInFrom = {"ana@x.example"}; };
    const auto fewer = [](Preferences& p) { p.fewerFromPeople = {"ana@x.example"}; };
    const Case cases[] = {
        {"closer, still brought in", lesson("ana@x.example", "Ana", Kind::closer, 1), broughtIn, {}, true},
        {"closer, taken off the list", lesson("ana@x.example", "Ana", Kind::closer, 1), none, {}, false},
        {"fewer, still in fewer-from", lesson("ana@x.example", "Ana", Kind::fewer, 1), fewer, {}, true},
        {"fewer, brought back since", lesson("ana@x.example", "Ana", Kind::fewer, 1), broughtIn, {}, false},
        {"fewer from dismissals, still rarely answered", lesson("ana@x.example", "Ana", Kind::fewer, 1), none,
         dismissedOnly(6), true},
        {"fewer from dismissals, answered since", lesson("ana@x.example", "Ana", Kind::fewer, 1), none,
         dismissedOnly(6, 2), false},
        {"fewer, four dismissals are not rarely answered", lesson("ana@x.example", "Ana", Kind::fewer, 1), none,
         dismissedOnly(4), false},
        {"fewer, no relationship at all", lesson("ana@x.example", "Ana", Kind::fewer, 1), none, {}, false},
        {"exactly seven days old", lesson("ana@x.example", "Ana", Kind::fewer, 7), fewer, {}, true},
        {"eight days old", lesson("ana@x.example", "Ana", Kind::fewer, 8), fewer, {}, false},
        {"dated after now (the clock went back)", lesson("ana@x.example", "Ana", Kind::fewer, -0.01), fewer, {},
         false},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that lists and relationships from one row cannot uphold
        // the lesson of the next.
        LearnedWorld w;
        w.prefs(c.prefs);
        if (c.relationship)
            listState(w.model).setRelationships({{QStringLiteral("ana@x.example"), *c.relationship}});
        // The caller passes only the oldest moment allowed. A lesson dated exactly there, seven
        // days back, still holds, and one of eight days does not. One 864 seconds after the
        // model's clock fails as well, though it is newer than the limit.
        EXPECT_EQ(triage::isStillLearned(w.model, c.entry, kNow - 7 * kDay), c.holds) << c.what;
    }
}

TEST(Learned, TheLineOfTheWeek) {
    struct Case {
        const char* what;
        std::vector<Learned> lessons;
        // No value means there is no line to show, which is not the same as an empty one.
        std::optional<QString> line;
    };
    const Case cases[] = {
        {"nothing learned", {}, std::nullopt},
        {"only lessons that no longer hold", {lesson("gone@x.example", "Gone", Kind::fewer, 1)}, std::nullopt},
        {"only a closer look",
         {lesson("oskar@x.example", "Oskar", Kind::closer, 1)},
         QStringLiteral("Learned this week: a closer look at Oskar")},
        {"both kinds, newest first",
         {lesson("tobin@x.example", "Tobin", Kind::fewer, 3), lesson("oskar@x.example", "Oskar", Kind::closer, 2),
          lesson("mara@x.example", "Mara", Kind::fewer, 1)},
         QStringLiteral("Learned this week: fewer from Mara and Tobin · a closer look at Oskar")},
        {"three names are all listed",
         {lesson("a@x.example", "Ann", Kind::fewer, 3), lesson("b@x.example", "Ben", Kind::fewer, 2),
          lesson("c@x.example", "Cal", Kind::fewer, 1)},
         QStringLiteral("Learned this week: fewer from Cal, Ben, and Ann")},
        {"four names: the first two and 2 more",
         {lesson("a@x.example", "Ann", Kind::fewer, 4), lesson("b@x.example", "Ben", Kind::fewer, 3),
          lesson("c@x.example", "Cal", Kind::fewer, 2), lesson("d@x.example", "Dee", Kind::fewer, 1)},
         QStringLiteral("Learned this week: fewer from Dee, Cal, and 2 more")},
        {"equal times keep the order they were recorded in",
         {lesson("a@x.example", "Ann", Kind::closer, 1), lesson("b@x.example", "Ben", Kind::closer, 1)},
         QStringLiteral("Learned this week: a closer look at Ann and Ben")},
    };
    // Names run from newest to oldest inside each kind, and the fewer part comes before the closer
    // look. Mara at one day and Tobin at three give "Mara and Tobin". Three names are written out;
    // with four, the two newest stay and 4 - 2 = 2 are counted. Lessons with equal times are not
    // swapped.
    for (const Case& c : cases) {
        LearnedWorld w;
        w.prefs([](Preferences& p) {
            p.fewerFromPeople = {"tobin@x.example", "mara@x.example", "a@x.example", "b@x.example", "c@x.example",
                                 "d@x.example"};
            p.broughtInFrom = {"oskar@x.example", "a@x.example", "b@x.example"};
        });
        // Changes only the lessons, so the two lists set above stay as they are.
        w.stored(c.lessons);
        EXPECT_EQ(triage::learnedLine(w.model), c.line) << c.what;
    }
}

TEST(Learned, UndoingFewerTakesTheLessonOffTheLineButKeepsIt) {
    LearnedWorld w;
    // The line needs the person on this list as well as the recorded lesson, and there is no
    // relationship here that could stand in for it.
    w.prefs([](Preferences& p) { p.fewerFromPeople = {"ana@x.example"}; });
    triage::learn(w.model, QStringLiteral("ana@x.example"), QStringLiteral("Ana"), Kind::fewer);
    EXPECT_EQ(triage::learnedLine(w.model), QStringLiteral("Learned this week: fewer from Ana"));
    // Only the list is emptied. Whether a lesson holds is worked out when the line is read, so the
    // line goes without the lesson being touched.
    w.prefs([](Preferences& p) { p.fewerFromPeople.clear(); });
    EXPECT_EQ(triage::learnedLine(w.model), std::nullopt);
    // The record itself is still stored, and leaves by its age or by a newer lesson for the same
    // person.
    EXPECT_EQ(w.people(), QStringList{"ana@x.example"});
}

} // namespace
} // namespace brx::learnedtest
