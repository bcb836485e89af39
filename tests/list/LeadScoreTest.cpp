// What a person's standing does to the numbers: the needs-reply threshold
// their messages meet, and the weight their items take in the list's order.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/RelationshipWeights.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/FirstThing.h"
#include "model/records/NeedsYou.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace brx {
namespace leadscore_test {

using test::kWednesday;
using test::local;

// The same string is the person's address, the key of their relationship tally and their entry in
// the preference lists, so a row that names Ana through any of these reaches the same person.
const QString kAna = QStringLiteral("ana@x.example");

Person ana() { return Person{QStringLiteral("Ana Ruiz"), kAna, std::nullopt}; }

// Sets three counts and leaves the rest of Relationship at its defaults. Answered and done both
// count as acting on an item, so tally(3, 1, 0) means 4 acted on.
Relationship tally(qint64 answered, qint64 done, qint64 dismissed) {
    Relationship r;
    r.answered = answered;
    r.done = done;
    r.dismissed = dismissed;
    return r;
}

// The clock stands at Wednesday 10:00 local time, so a due time on that day counts as today
// whatever the real date. The members depend on their order: the model is built from the world's
// environment and the reference is bound to the model, so the world has to be declared first and
// is destroyed last.
class Weights : public ::testing::Test {
  protected:
    void SetUp() override { test::setNow(model, local(kWednesday, 10, 0)); }
    // Replaces the whole relationship map, so no tally from an earlier call remains.
    void withTally(const Relationship& r) { listState(model).setRelationships({{kAna, r}}); }
    // Builds the item without storing it; the tests put it into the model with setLoops
    // themselves.
    Loop fromAna(const QString& id, double rank) {
        Loop l = test::loop(id);
        l.rank = rank;
        l.counterpart = QStringLiteral("Ana Ruiz");
        l.counterpartEmail = kAna;
        return l;
    }

    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

// The expected numbers are written as sums, such as 0.6 - 0.2, so that they round as the rule's
// own arithmetic does; a literal 0.4 differs in the last bit and would fail the exact comparison.
// The tally rows fix where a habit begins to count: 4 acted on lowers the threshold by 0.1 and 3
// doesn't, 5 dismissed raises it by 0.1 and 4 doesn't.
TEST_F(Weights, ThresholdTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> prefs;
        std::optional<Relationship> relationship;
        double threshold;
    } cases[] = {
        {"nothing known", [](Preferences&) {}, std::nullopt, 0.6},
        {"a priority person", [](Preferences& p) { p.priorityPeople = {kAna}; }, std::nullopt, 0.6 - 0.2},
        {"a priority person by name", [](Preferences& p) { p.priorityPeople = {QStringLiteral("name:ana ruiz")}; },
         std::nullopt, 0.6 - 0.2},
        {"priority before fewer from",
         [](Preferences& p) {
             // Ana is in both lists and the priority rule alone decides. Adding the rules up would
             // give 0.65, and taking the other one first would give 0.85.
             p.priorityPeople = {kAna};
             p.fewerFromPeople = {kAna};
         },
         std::nullopt, 0.6 - 0.2},
        {"fewer from them", [](Preferences& p) { p.fewerFromPeople = {kAna}; }, std::nullopt, 0.6 + 0.25},
        {"fewer from, another case of the key is not them",
         [](Preferences& p) { p.fewerFromPeople = {QStringLiteral("Ana@x.example")}; }, std::nullopt, 0.6},
        {"brought in from them", [](Preferences& p) { p.broughtInFrom = {kAna}; }, std::nullopt, 0.6 - 0.15},
        {"acted on 3 + 1 of 4", [](Preferences&) {}, tally(3, 1, 0), 0.6 - 0.1},
        {"acted on only 3", [](Preferences&) {}, tally(3, 0, 0), 0.6},
        {"dismissed 5", [](Preferences&) {}, tally(0, 0, 5), 0.6 + 0.1},
        {"dismissed 4", [](Preferences&) {}, tally(0, 0, 4), 0.6},
        {"a base of the user's own, unclamped", [](Preferences& p) {
             // The adjustment applies to the user's base of 0.1, and the result of about -0.1 is
             // left below zero.
             p.triageThreshold = 0.1;
             p.priorityPeople = {kAna};
         }, std::nullopt, 0.1 - 0.2},
    };
    for (const Case& c : cases) {
        // Starts from default preferences before the row's change, since the rows share one model
        // and a list set by one would otherwise reach the next.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p = Preferences{};
            c.prefs(p);
        });
        // A row without a relationship stores an empty map, which also removes the tally of the
        // row before it.
        listState(model).setRelationships(c.relationship ? TextMap<Relationship>{{kAna, *c.relationship}}
                                                         : TextMap<Relationship>{});
        // Exactly the double the rule computes, not merely near it.
        EXPECT_EQ(list::triageThreshold(model, ana()), c.threshold) << c.name;
    }
}

// The relationship factor is 0.8 + 0.4 × share, and the shares expected here equal (acted on + 1)
// / (settled + 2): 3 of 3 gives 4/5, 0 of 3 gives 1/5. Two answered items would give 3/4 and a
// factor of 1.1 by the same sum, but that row expects 1, so two are too few to count. Priority
// multiplies the result by 1.5.
TEST_F(Weights, LeadScoreWeighsPersonAndRelationship) {
    struct Case {
        const char* name;
        bool priority;
        std::optional<Relationship> relationship;
        double score;
    } cases[] = {
        {"nothing known: the rank", false, std::nullopt, 0.5},
        {"a priority person", true, std::nullopt, 0.75},
        {"answered 3 of 3: factor 1.12", false, tally(3, 0, 0), 0.5 * (0.8 + 0.4 * 0.8)},
        {"two settled: factor 1", false, tally(2, 0, 0), 0.5},
        {"dismissed 3: factor 0.88", false, tally(0, 0, 3), 0.5 * (0.8 + 0.4 * 0.2)},
        {"both", true, tally(3, 0, 0), 1.5 * (0.5 * (0.8 + 0.4 * 0.8))},
    };
    for (const Case& c : cases) {
        // Writes the list in both cases, so a row without priority clears what an earlier row set.
        coreState(model).mutatePrefs(
            [&](Preferences& p) { p.priorityPeople = c.priority ? TextList{kAna} : TextList{}; });
        listState(model).setRelationships(c.relationship ? TextMap<Relationship>{{kAna, *c.relationship}}
                                                         : TextMap<Relationship>{});
        const Loop l = fromAna("a", 0.5);
        coreState(model).setLoops({l});
        // A product can round differently with the order of its factors, so this allows a few
        // units in the last place where the threshold test asks for equality.
        EXPECT_DOUBLE_EQ(list::leadScore(model, l), c.score) << c.name;
    }
}

TEST_F(Weights, LeadScoreOfItemWithoutPersonTakesTheDueAndAskFactors) {
    // Ana's tally would bring a factor of 1.12 if it reached this item; the expected 0.4 × 1.35 ×
    // 1.2 = 0.648 shows that it doesn't.
    withTally(tally(3, 0, 0));
    Loop l = test::loop("plain");
    l.rank = 0.4;
    l.counterpart.clear();
    l.askedBy = local(kWednesday, 17, 0); // due today: 1.35
    l.timesAsked = 2;                      // asked twice: 1.2
    coreState(model).setLoops({l});
    EXPECT_DOUBLE_EQ(list::leadScore(model, l), 0.4 * 1.35 * 1.2);
}

TEST_F(Weights, TheFirstThingSortsAboveEverythingWhateverItsRank) {
    coreState(model).mutatePrefs([&](Preferences& p) { p.priorityPeople = {kAna}; });
    Loop first = fromAna("first", 0.9);
    // Together with the priority person, the asks would raise the score by ordinary factors; the
    // fixed value expected below replaces that product.
    first.timesAsked = 3;
    coreState(model).setLoops({first});
    // The record carries the day number of the model's own clock, so it belongs to the day the
    // model takes as today.
    dayState(model).setFirstThing(FirstThing{Calendar::current().dayNumber(coreState(model).exactNow),
                                             first.id, std::nullopt, std::nullopt});
    // This is the largest finite double, so no other finite score can sort above it.
    EXPECT_EQ(list::leadScore(model, first), 1.7976931348623157e308);
    // The first thing's rank itself stays as it was.
    EXPECT_EQ(findLoop(model, "first")->rank, 0.9);
}

// Days are counted from Wednesday 00:00 and a part of a day is dropped towards zero. Saturday
// 12:00 lies 3.5 days back, counts as 3 and still weighs 1.35, while Saturday 00:00 is 4 whole
// days back and falls to 1.0. Tomorrow 09:00 is 33 hours ahead, counts as 1 and weighs 1.15. In
// the last row the date alone would give 1.35, but the words take that weight away.
TEST_F(Weights, PromiseDueFactorCountsWholeDaysFromTheStartOfToday) {
    struct Case {
        const char* name;
        Timestamp due;
        std::optional<QString> words;
        double weight;
    } cases[] = {
        {"later today", local(kWednesday, 18, 0), std::nullopt, 1.35},
        {"yesterday evening", local(kWednesday.addDays(-1), 20, 0), std::nullopt, 1.35},
        {"three and a half days back", local(kWednesday.addDays(-4), 12, 0), std::nullopt, 1.35},
        {"four whole days back", local(kWednesday.addDays(-4), 0, 0), std::nullopt, 1.0},
        {"tomorrow", local(kWednesday.addDays(1), 9, 0), std::nullopt, 1.15},
        {"in two days", local(kWednesday.addDays(2), 9, 0), std::nullopt, 1.0},
        {"words naming tomorrow", local(kWednesday, 18, 0), QStringLiteral("by tomorrow"), 1.0},
    };
    for (const Case& c : cases) {
        Loop l = test::loop("p", Loop::Kind::promise);
        // The optional has to be filled before its fields can be set through it.
        l.promise = PromiseRef{};
        l.promise->dueDate = c.due;
        l.promise->due = c.words;
        EXPECT_DOUBLE_EQ(promiseDueWeight(model, l), c.weight) << c.name;
    }
    // The same due time gave a promise 1.35 above, so the 1.0 here comes from the item's kind.
    Loop reply = test::loop("r");
    reply.promise = PromiseRef{};
    reply.promise->dueDate = local(kWednesday, 18, 0);
    EXPECT_DOUBLE_EQ(promiseDueWeight(model, reply), 1.0) << "not a promise";
}

// The first recap has promises ranked 2 and 5 and scores 5: the highest one counts, not their sum
// of 7 and not the recap's own rank of 1.
TEST_F(Weights, RecapWeighsTheMostOfItsOwnPromises) {
    Loop recap = test::loop("recap:m1", Loop::Kind::recap, Loop::Source::calendar);
    recap.rank = 1.0;
    recap.recap = RecapRef{};
    Loop other = test::loop("recap:m2", Loop::Kind::recap, Loop::Source::calendar);
    other.rank = 0.1;
    other.recap = RecapRef{};
    // The promises share one meeting end, so of what is set here only the m1 or m2 in the id ties
    // a promise to its recap.
    const auto promise = [&](const QString& id, double rank) {
        Loop p = test::loop(id, Loop::Kind::promise, Loop::Source::calendar);
        p.rank = rank;
        p.promise = PromiseRef{};
        p.promise->meetingEnd = local(kWednesday, 9, 0);
        return p;
    };
    // The promise ranked 9 sits in the same list as those of m1; if the meetings were mixed up,
    // the first recap would score 9 as well.
    coreState(model).setLoops({recap, other, promise("promise:m1:a", 2.0), promise("promise:m1:b", 5.0),
                               promise("promise:m2:c", 9.0)});
    EXPECT_DOUBLE_EQ(list::leadScore(model, recap), 5.0);
    EXPECT_DOUBLE_EQ(list::leadScore(model, other), 9.0);
}

} // namespace leadscore_test
} // namespace brx
