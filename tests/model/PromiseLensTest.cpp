// The promise lens: the day's headline, small numbers as words, each card's
// direction and the groups built from two lists.

#include "model/records/PromiseLens.h"
#include "foundation/APIError.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace brx::promise_lens_test {
namespace {

using Day = PromiseLens::Day;
using Direction = PromiseLens::Direction;

// Connected by default, because an unconnected day without agents gets the first-account headline
// whatever else is set.
Day day(bool connected = true) {
    Day d;
    d.connected = connected;
    return d;
}

// The name of the first agent is optional: a row may count agents without being able to name one.
Day agents(int asking, int owed, std::optional<QString> first = std::nullopt) {
    Day d = day();
    d.agentsAsking = asking;
    d.owed = owed;
    d.firstAgent = std::move(first);
    return d;
}

// Works on its own copy, so a base day can be reused, and lets a table row set several fields
// within one expression.
template <class F> Day with(Day d, F change) {
    change(d);
    return d;
}

struct HeadlineRow {
    const char* name;
    Day day;
    const char* headline;
};

// The rows fix the order of the rules. A missing account comes first unless an agent is asking,
// then the clear day, agents, late things, wind-down, what won't fit and what matters today.
// Moving a rule changes the headline on days where two of them apply.
TEST(PromiseLensHeadline, FirstRuleThatApplies) {
    const QString claude = QStringLiteral("Claude Code");
    // What is owed leads the agent headline only from 10 upwards and at five times the number of
    // agents or more. For one agent, 9 is too few although it passes five times; for three agents,
    // 14 is too few and 15 is enough. Counts below zero behave as zero, so -1 agents does not hold
    // back the first-account headline.
    const HeadlineRow rows[] = {
        {"nothing connected", with(day(false), [](Day& d) { d.late = 3; }), "Connect your first account."},
        {"nothing connected on a clear day", with(day(false), [](Day& d) { d.brenvix = true; }),
         "Connect your first account."},
        {"nothing connected, an agent asks", with(agents(1, 0), [](Day& d) { d.connected = false; }),
         "An agent needs you."},
        {"clear day with things late", with(day(), [](Day& d) { d.brenvix = true, d.late = 4; }), "Brenvix. Go home."},
        {"clear day with an agent asking", with(agents(1, 0, claude), [](Day& d) { d.brenvix = true; }),
         "Brenvix. Go home."},
        {"one named agent, 9 owed", agents(1, 9, claude), "Claude Code needs you."},
        {"one named agent, 10 owed", agents(1, 10, claude), "You owe 10. Claude Code needs you too."},
        {"one agent without a name", agents(1, 0), "An agent needs you."},
        {"one agent with an empty name", agents(1, 0, QString()), "An agent needs you."},
        {"two agents, 10 owed", agents(2, 10, claude), "You owe 10. Two agents need you too."},
        {"two agents, 9 owed", agents(2, 9), "Two agents need you."},
        {"three agents, 14 owed (under five times)", agents(3, 14), "Three agents need you."},
        {"three agents, 15 owed", agents(3, 15), "You owe 15. Three agents need you too."},
        {"twelve agents", agents(12, 0), "12 agents need you."},
        {"an agent before what is late", with(agents(1, 0), [](Day& d) { d.late = 2; }), "An agent needs you."},
        {"one late", with(day(), [](Day& d) { d.late = 1, d.windDown = true; }), "One thing is late."},
        {"two late", with(day(), [](Day& d) { d.late = 2; }), "Two things are late."},
        {"eleven late", with(day(), [](Day& d) { d.late = 11; }), "11 things are late."},
        {"wind-down before what won't fit", with(day(), [](Day& d) { d.windDown = true, d.wontFit = 3; }),
         "Wind-down."},
        {"one won't fit", with(day(), [](Day& d) { d.wontFit = 1, d.mattersToday = 4; }), "One thing won't fit today."},
        {"three won't fit", with(day(), [](Day& d) { d.wontFit = 3; }), "Three things won't fit today."},
        {"one matters today", with(day(), [](Day& d) { d.mattersToday = 1, d.owed = 7; }),
         "One thing needs you today."},
        {"twelve matter today", with(day(), [](Day& d) { d.mattersToday = 12; }), "12 things need you today."},
        {"nothing to say", with(day(), [](Day& d) { d.owed = 30; }), "Nothing's slipping."},
        {"counts below zero are none",
         with(day(), [](Day& d) { d.agentsAsking = -2, d.late = -1, d.wontFit = -5, d.mattersToday = -1; }),
         "Nothing's slipping."},
        {"agents below zero, nothing connected", with(agents(-1, 20), [](Day& d) { d.connected = false; }),
         "Connect your first account."},
    };
    for (const HeadlineRow& row : rows)
        EXPECT_EQ(PromiseLens::dayHeadline(row.day), QString::fromUtf8(row.headline)) << row.name;
}

TEST(PromiseLensNumberWord, WordsUpToTenThenDigits) {
    // Words run from zero to ten; 11 and above, and negative numbers, come out as digits. The
    // capital letter lets a headline begin with the word.
    const std::pair<int, const char*> rows[] = {{0, "Zero"}, {1, "One"},   {2, "Two"},   {7, "Seven"}, {10, "Ten"},
                                                {11, "11"},  {100, "100"}, {-1, "-1"}, {-10, "-10"}};
    for (const auto& [n, word] : rows)
        EXPECT_EQ(numberWord(n), QString::fromLatin1(word)) << n;
}

TEST(PromiseLensDay, EqualOnlyWhenEveryFieldIs) {
    const Day base = agents(1, 3, QStringLiteral("Codex"));
    EXPECT_EQ(base, agents(1, 3, QStringLiteral("Codex")));
    EXPECT_NE(base, agents(1, 3));
    // An empty name and no name give the same headline but are not the same day.
    EXPECT_NE(agents(1, 3, QString()), agents(1, 3));
    EXPECT_NE(base, with(base, [](Day& d) { d.connected = false; }));
}

// Supplies the model that both the direction of a card and the grouping take as an argument.
class PromiseLensCards : public ::testing::Test {
  protected:
    // Gmail is the default source because the direction then follows from the kind; the rows about
    // agents pass their own source.
    static Loop card(const char* id, Loop::Kind kind, Loop::Source source = Loop::Source::gmail) {
        return test::loop(QString::fromLatin1(id), kind, source);
    }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(PromiseLensCards, DirectionOfEachCard) {
    using K = Loop::Kind;
    using S = Loop::Source;
    // Kind alone is not enough. A waiting card from Slack is owed to you, but the same kind from a
    // coding agent is handed off. An agent's hand-off turns the other way and becomes something
    // you owe.
    const std::tuple<Loop, Direction> rows[] = {
        {card("reply", K::reply), Direction::youOwe},
        {card("promise", K::promise), Direction::youOwe},
        {card("follow-up", K::followUp), Direction::owedToYou},
        {card("waiting", K::waiting, S::slack), Direction::owedToYou},
        {card("approval", K::approval), Direction::handedOff},
        {card("question", K::question, S::slack), Direction::handedOff},
        {card("agent's wait", K::waiting, S::claudeCode), Direction::handedOff},
        {card("agent's review", K::review, S::codex), Direction::handedOff},
        {card("agent's hand-off", K::handoff, S::cursor), Direction::youOwe},
    };
    for (const auto& [loop, direction] : rows)
        EXPECT_EQ(lensDirection(model, loop), direction) << loop.id.toStdString();
}

TEST_F(PromiseLensCards, TitlesAndIds) {
    EXPECT_EQ(PromiseLens::title(Direction::youOwe), QStringLiteral("You owe"));
    EXPECT_EQ(PromiseLens::title(Direction::owedToYou), QStringLiteral("Owed to you"));
    EXPECT_EQ(PromiseLens::title(Direction::handedOff), QStringLiteral("Handed off"));
    // The id is the title itself, so rewording a title also changes the id of its group.
    EXPECT_EQ((PromiseLens::Group{Direction::handedOff, {}}).id(), QStringLiteral("Handed off"));
}

// The two lists are passed in this order, and the expected groups fix both the order of the groups
// and that of the cards in them.
struct GroupsRow {
    const char* name;
    std::vector<Loop> first;
    std::vector<Loop> second;
    std::vector<std::pair<Direction, std::vector<QString>>> groups;
};

// Groups normally run you owe, handed off, owed to you, and a direction without cards gets no
// group. A question or an approval moves the handed-off group to the front.
TEST_F(PromiseLensCards, GroupsInTheirOrder) {
    using K = Loop::Kind;
    using S = Loop::Source;
    auto ids = [](std::initializer_list<const char*> names) {
        std::vector<QString> out;
        for (const char* n : names)
            out.push_back(QString::fromLatin1(n));
        return out;
    };
    // As a follow-up it would belong under owed to you. It must vanish all the same, because
    // duplicates are found by id across both lists, whatever their kind.
    Loop askAgain = card("a", K::followUp); // the id of a card met earlier
    // The different title marks this as the later copy.
    askAgain.title = QStringLiteral("second copy");
    // In the question row, r comes from the first list and q from the second. The question brings
    // its whole group forward but does not overtake r, so the cards read r, q.
    const GroupsRow rows[] = {
        {"no cards", {}, {}, {}},
        {"you owe, then handed-off reviews, then owed to you",
         {card("w", K::waiting), card("a", K::reply), card("r", K::review, S::codex), card("b", K::promise)},
         {card("f", K::followUp)},
         {{Direction::youOwe, ids({"a", "b"})},
          {Direction::handedOff, ids({"r"})},
          {Direction::owedToYou, ids({"w", "f"})}}},
        {"a handed-off question comes first",
         {card("a", K::reply), card("r", K::review, S::codex)},
         {card("q", K::question), card("f", K::followUp)},
         {{Direction::handedOff, ids({"r", "q"})},
          {Direction::youOwe, ids({"a"})},
          {Direction::owedToYou, ids({"f"})}}},
        {"an approval comes first too", {card("p", K::approval), card("a", K::reply)}, {},
         {{Direction::handedOff, ids({"p"})}, {Direction::youOwe, ids({"a"})}}},
        {"a card in both lists lands once, where it came first",
         {card("a", K::reply), card("b", K::reply), card("a", K::reply)},
         {askAgain, card("f", K::followUp)},
         {{Direction::youOwe, ids({"a", "b"})}, {Direction::owedToYou, ids({"f"})}}},
        {"only the second list", {}, {card("f", K::followUp), card("g", K::followUp)},
         {{Direction::owedToYou, ids({"f", "g"})}}},
    };
    for (const GroupsRow& row : rows) {
        const std::vector<PromiseLens::Group> groups = PromiseLens::groups(row.first, row.second, model);
        // Reduced to directions and ids, so a failing row shows a difference in order or
        // membership, not in card details.
        std::vector<std::pair<Direction, std::vector<QString>>> got;
        for (const PromiseLens::Group& g : groups)
            got.emplace_back(g.direction, test::ids(g.loops));
        EXPECT_EQ(got, row.groups) << row.name;
    }
    // The first occurrence is the copy kept.
    const std::vector<PromiseLens::Group> groups = PromiseLens::groups({card("a", K::reply)}, {askAgain}, model);
    // Stops the test here if the count is wrong, since reading groups[0] from an empty vector
    // would be undefined.
    ASSERT_EQ(groups.size(), 1u);
    // Compares whole cards, where the table above looks only at ids and so cannot show which copy
    // was kept.
    EXPECT_EQ(groups[0], (PromiseLens::Group{Direction::youOwe, {card("a", K::reply)}}));
}

} // namespace
} // namespace brx::promise_lens_test
