#include "model/records/Deck.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace brx;

// The skipped ids are a set: order and repeats in the JSON do not matter, and
// the deck reads back as it was written.
TEST(Deck, SkippedIdsAreASet) {
    Deck deck{{QStringLiteral("b"), QStringLiteral("a")}, {QStringLiteral("a")}, Timestamp{700000000.25}};
    const auto text = encodeJson(deck);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QByteArray(R"({"queue":["b","a"],"skipped":["a"],"startedAt":700000000.25})"));
    const auto back = decodeJson<Deck>(*text);
    ASSERT_TRUE(back.has_value()) << back.error().message().toStdString();
    EXPECT_EQ(*back, deck);
    EXPECT_EQ(hashOf(*back), hashOf(deck));

    const auto twice = decodeJson<Deck>(R"({"queue":[],"skipped":["x","y","x"],"startedAt":1})");
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->skipped, (TextSet{QStringLiteral("x"), QStringLiteral("y")}));

    const auto bad = decodeJson<Deck>(R"({"queue":[],"skipped":[1],"startedAt":1})");
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(bad.error().message().startsWith(QStringLiteral("skipped[0]")))
        << bad.error().message().toStdString();
}

// ---- Going through the deck.

#include "day/Deck.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

namespace brx::deck_test {
namespace {

using test::q;

const QTimeZone kLosAngeles("America/Los_Angeles");
Timestamp la(int mo, int d, int h, int mi = 0) { return test::inZone(kLosAngeles, 2025, mo, d, h, mi); }

struct DeckWorld {
    test::ScopedTimeZone zone{"America/Los_Angeles"};
    test::ActingModel acting{la(6, 10, 10)};
    AppModel& model = *acting.model;

    static Loop card(const char* id, Timestamp received, LoopSource source = LoopSource::gmail,
                     LoopKind kind = LoopKind::reply) {
        Loop l = test::loop(q(id), kind, source);
        l.counterpart = q("Ana Lima");
        l.receivedAt = received;
        return l;
    }
    std::vector<QString> cards() { return test::ids(day::deckCards(model)); }
    void change(const char* id, const std::function<void(Loop&)>& f) { changeLoop(model, q(id), f); }
};

std::vector<QString> qs(std::initializer_list<const char*> ids) {
    std::vector<QString> out;
    for (const char* id : ids)
        out.push_back(q(id));
    return out;
}

// A card older than a week by one second is old; exactly a week is not;
// coding agents' cards never are, nor cards that are not open.
TEST(DeckOldCards, MoreThanAWeekAndNeverTheAgents) {
    DeckWorld w;
    const Timestamp now = coreState(w.model).exactNow;
    Loop sending = DeckWorld::card("sending", now - 30 * 86400.0);
    sending.status = Loop::Status::sending;
    coreState(w.model).setLoops({
        DeckWorld::card("week", now - 604800.0),
        DeckWorld::card("week+1", now - 604801.0),
        DeckWorld::card("claude", now - 30 * 86400.0, LoopSource::claudeCode, LoopKind::question),
        DeckWorld::card("codex", now - 30 * 86400.0, LoopSource::codex, LoopKind::question),
        DeckWorld::card("cursor", now - 30 * 86400.0, LoopSource::cursor, LoopKind::question),
        DeckWorld::card("fu", now - 9 * 86400.0, LoopSource::gmail, LoopKind::followUp),
        sending,
    });
    EXPECT_EQ(test::ids(day::oldDeckCards(w.model)), qs({"week+1", "fu"}));

    day::startDeck(w.model, /*oldOnly=*/true);
    ASSERT_TRUE(listState(w.model).deck().has_value());
    EXPECT_EQ(listState(w.model).deck()->queue, qs({"week+1", "fu"}));
    EXPECT_EQ(listState(w.model).deck()->startedAt, now);
    EXPECT_EQ(coreState(w.model).focusedLoopID(), q("week+1"));
}

// With nothing to go through no deck starts: a running deck, the focus and
// the card being edited stay as they were. With no deck every read is empty
// and skip and tomorrow do nothing.
TEST(DeckStart, NothingToGoThroughChangesNothing) {
    DeckWorld w;
    const Timestamp now = coreState(w.model).exactNow;
    coreState(w.model).setLoops({DeckWorld::card("new", now - 60)});
    EXPECT_TRUE(day::deckCards(w.model).empty());
    EXPECT_TRUE(day::deckUpNext(w.model).empty());
    EXPECT_TRUE(day::deckSending(w.model).empty());
    EXPECT_EQ(day::deckDoneCount(w.model), 0);
    day::skipDeckCard(w.model);
    day::deckCardTomorrow(w.model);
    EXPECT_FALSE(listState(w.model).deck().has_value());
    EXPECT_FALSE(findLoop(w.model, q("new"))->snoozedUntil.has_value());

    const Deck running{{q("gone")}, {}, Timestamp{5}};
    listState(w.model).setDeck(running);
    coreState(w.model).setFocusedLoopID(q("new"));
    coreState(w.model).setEditingLoopID(q("new"));
    day::startDeck(w.model, /*oldOnly=*/true); // "new" is not old
    EXPECT_EQ(listState(w.model).deck(), running);
    EXPECT_EQ(coreState(w.model).focusedLoopID(), q("new"));
    EXPECT_EQ(coreState(w.model).editingLoopID(), q("new"));

    // Over the whole list a new deck replaces it and editing ends.
    day::startDeck(w.model, /*oldOnly=*/false);
    EXPECT_EQ(listState(w.model).deck()->queue, qs({"new"}));
    EXPECT_FALSE(coreState(w.model).editingLoopID().has_value());
    EXPECT_EQ(coreState(w.model).focusedLoopID(), q("new"));
}

// Cards dealt with elsewhere drop out and count as done; a card being sent
// is listed as sending and comes back at its place when the send is undone;
// a card that came after the start is not in the deck; skipping the last
// card leaves a finished deck with nothing focused.
TEST(DeckWalk, CardsLeaveAndComeBackAtTheirPlace) {
    DeckWorld w;
    const Timestamp now = coreState(w.model).exactNow;
    coreState(w.model).setLoops(
        {DeckWorld::card("a", now - 300), DeckWorld::card("b", now - 200), DeckWorld::card("c", now - 100)});
    day::startDeck(w.model, /*oldOnly=*/false);
    const std::vector<QString> all = listState(w.model).deck()->queue;
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(w.cards(), all);
    EXPECT_EQ(test::ids(day::deckUpNext(w.model)), std::vector<QString>(all.begin() + 1, all.end()));
    EXPECT_EQ(coreState(w.model).focusedLoopID(), all[0]);

    coreState(w.model).setLoops([&] {
        std::vector<Loop> loops = coreState(w.model).loops();
        loops.push_back(DeckWorld::card("late", now));
        return loops;
    }());
    changeLoop(w.model, all[0], [](Loop& l) { l.status = Loop::Status::sending; });
    EXPECT_EQ(w.cards(), std::vector<QString>(all.begin() + 1, all.end()));
    EXPECT_EQ(test::ids(day::deckSending(w.model)), std::vector<QString>{all[0]});
    EXPECT_EQ(day::deckDoneCount(w.model), 1);

    changeLoop(w.model, all[0], [](Loop& l) { l.status = Loop::Status::open; }); // the send undone
    EXPECT_EQ(w.cards(), all);
    EXPECT_EQ(day::deckDoneCount(w.model), 0);

    changeLoop(w.model, all[1], [](Loop& l) { l.status = Loop::Status::done; });
    EXPECT_EQ(w.cards(), (std::vector<QString>{all[0], all[2]}));
    EXPECT_EQ(day::deckDoneCount(w.model), 1);

    coreState(w.model).setEditingLoopID(all[0]);
    day::skipDeckCard(w.model);
    EXPECT_FALSE(coreState(w.model).editingLoopID().has_value());
    EXPECT_EQ(coreState(w.model).focusedLoopID(), all[2]);
    EXPECT_EQ(findLoop(w.model, all[0])->status, Loop::Status::open); // untouched on the list
    day::skipDeckCard(w.model);
    EXPECT_TRUE(w.cards().empty());
    EXPECT_FALSE(coreState(w.model).focusedLoopID().has_value());
    ASSERT_TRUE(listState(w.model).deck().has_value()); // finished, not ended
    EXPECT_EQ(listState(w.model).deck()->skipped, (TextSet{all[0], all[2]}));
    EXPECT_EQ(day::deckDoneCount(w.model), 1);

    coreState(w.model).setEditingLoopID(all[2]);
    day::endDeck(w.model);
    EXPECT_FALSE(listState(w.model).deck().has_value());
    EXPECT_FALSE(coreState(w.model).editingLoopID().has_value());
}

// "Tomorrow" puts the card off to the morning time of the next day (the
// next existing time on a clock change), keeps editing, and the card comes
// back at its place while the same deck runs.
TEST(DeckTomorrow, TheNextMorningAndBackAtItsPlace) {
    {
        DeckWorld w;
        const Timestamp now = coreState(w.model).exactNow;
        coreState(w.model).setLoops({DeckWorld::card("a", now - 300), DeckWorld::card("b", now - 200)});
        day::startDeck(w.model, /*oldOnly=*/false);
        const std::vector<QString> all = listState(w.model).deck()->queue;
        coreState(w.model).setEditingLoopID(all[1]);
        day::deckCardTomorrow(w.model);
        EXPECT_EQ(findLoop(w.model, all[0])->snoozedUntil, la(6, 11, 8, 45));
        EXPECT_EQ(coreState(w.model).editingLoopID(), all[1]);
        EXPECT_EQ(w.cards(), std::vector<QString>{all[1]});
        EXPECT_EQ(coreState(w.model).focusedLoopID(), all[1]);
        EXPECT_EQ(day::deckDoneCount(w.model), 1);
        ASSERT_TRUE(coreState(w.model).toast().has_value()); // the put-off's undoable notice

        test::setNow(w.model, la(6, 11, 8, 45));
        EXPECT_EQ(w.cards(), all);
    }
    struct Case {
        const char* name;
        const char* zone;
        Timestamp now;
        int hour, minute;
        Timestamp back;
    };
    const QTimeZone berlin("Europe/Berlin");
    const Case cases[] = {
        {"late evening", "America/Los_Angeles", la(6, 10, 23, 50), 8, 45, la(6, 11, 8, 45)},
        // 2:30 does not exist on 9 March 2025 in Los Angeles: the clocks go to 3:00.
        {"in the gap", "America/Los_Angeles", la(3, 8, 12), 2, 30, test::utc(2025, 3, 9, 10, 0)},
        // 2:30 happens twice on 26 October 2025 in Berlin: the first, in summer time.
        {"twice", "Europe/Berlin", test::inZone(berlin, 2025, 10, 25, 12), 2, 30, test::utc(2025, 10, 26, 0, 30)},
        {"no such time: this time tomorrow", "Europe/Berlin", test::inZone(berlin, 2025, 10, 25, 12), 25, 0,
         test::inZone(berlin, 2025, 10, 26, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScopedTimeZone zone(c.zone);
        test::ActingModel acting(c.now);
        coreState(*acting.model).mutatePrefs([&](Preferences& p) {
            p.morningHour = c.hour;
            p.morningMinute = c.minute;
        });
        EXPECT_EQ(day::deckTomorrowMoment(*acting.model), c.back);
    }
}

// The hand-off planner's ids: none does nothing, one only focuses the card,
// two or more start a deck over them as given.
TEST(DeckStart, OverTheIdsTheHandOffPlannerGives) {
    DeckWorld w;
    const Timestamp now = coreState(w.model).exactNow;
    coreState(w.model).setLoops({DeckWorld::card("a", now - 300), DeckWorld::card("b", now - 200)});
    day::startDeckOver(w.model, {});
    EXPECT_FALSE(listState(w.model).deck().has_value());
    day::startDeckOver(w.model, qs({"b"}));
    EXPECT_FALSE(listState(w.model).deck().has_value());
    EXPECT_EQ(coreState(w.model).focusedLoopID(), q("b"));
    day::startDeckOver(w.model, qs({"gone", "b", "a"}));
    ASSERT_TRUE(listState(w.model).deck().has_value());
    EXPECT_EQ(listState(w.model).deck()->queue, qs({"gone", "b", "a"}));
    EXPECT_EQ(w.cards(), qs({"b", "a"}));
    EXPECT_EQ(coreState(w.model).focusedLoopID(), q("b"));
    EXPECT_EQ(day::deckDoneCount(w.model), 1); // the card no longer on the list counts as dealt with
}

} // namespace
} // namespace brx::deck_test

#include "shell/PanelKeys.h"

namespace brx::deck_test {
namespace {

// The panel's keys while a deck runs: "s" skips, "l" puts off till
// tomorrow, Return on a finished deck ends it; while a card is being edited
// the keys are the editor's.
TEST(DeckKeys, SkipTomorrowAndEnd) {
    DeckWorld w;
    const Timestamp now = coreState(w.model).exactNow;
    coreState(w.model).setLoops({DeckWorld::card("a", now - 300), DeckWorld::card("b", now - 200)});
    day::startDeck(w.model, /*oldOnly=*/false);
    const std::vector<QString> all = listState(w.model).deck()->queue;
    const shell::ListPanel panel;
    const auto press = [&](int key, const char* text) {
        return shell::listPanelKey(w.model, panel, key, q(text), Qt::NoModifier);
    };

    coreState(w.model).setEditingLoopID(all[0]);
    EXPECT_FALSE(press(Qt::Key_S, "s"));
    EXPECT_EQ(w.cards(), all);
    coreState(w.model).setEditingLoopID(std::nullopt);

    EXPECT_TRUE(press(Qt::Key_S, "s"));
    EXPECT_EQ(listState(w.model).deck()->skipped, TextSet{all[0]});
    EXPECT_TRUE(press(Qt::Key_L, "l"));
    EXPECT_EQ(findLoop(w.model, all[1])->snoozedUntil, la(6, 11, 8, 45));
    EXPECT_TRUE(w.cards().empty());
    EXPECT_TRUE(press(Qt::Key_Return, ""));
    EXPECT_FALSE(listState(w.model).deck().has_value());
}

} // namespace
} // namespace brx::deck_test
