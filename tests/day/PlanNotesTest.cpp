// The notes beside the day plan: two at most, by priority, and the first
// thing's words.

#include "day/PlanNotes.h"

#include <gtest/gtest.h>

namespace brx::plan_notes_test {
namespace {

using Kind = PlanNote::Kind;

// Taken together the cases fix this order: slipped before the first thing, the first thing before
// due, due before away, and the week before a tip. With three sources filled the third is dropped,
// not joined to another note.
TEST(PlanNotes, AtMostTwoNotesInPriorityOrder) {
    const PlanNote first = day::firstThingPlanNote(QStringLiteral("Send the deck"), false, std::nullopt);
    const PlanNote tip{Kind::tip, QStringLiteral("Try the deck"), QStringLiteral("sparkles"), {}};
    struct Case {
        const char* name;
        // Filled by position: slipped, first thing, due, week, away, tip. A change in the order of
        // the fields would hand these texts to the wrong kind of note.
        day::PlanNoteSources sources;
        std::vector<Kind> kinds;
    } cases[] = {
        {"slipped, first thing and due: the due note waits",
         {QStringLiteral("Dana hasn't answered."), first, QStringLiteral("2 due today."), {}, {}, {}},
         {Kind::slipped, Kind::firstThing}},
        {"only the week and a tip", {{}, {}, {}, QStringLiteral("A light week."), {}, tip}, {Kind::week, Kind::tip}},
        {"due and away", {{}, {}, QStringLiteral("1 overdue."), {}, QStringLiteral("Since Friday, 2 closed."), {}},
         {Kind::due, Kind::away}},
        {"nothing to say", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Kind> kinds;
        for (const PlanNote& n : day::planNotesFrom(c.sources))
            kinds.push_back(n.kind);
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
    // The slipped source is bare text, unlike the first thing and the tip, which come in as
    // finished notes; planNotesFrom has to supply its symbol.
    const std::vector<PlanNote> notes =
        day::planNotesFrom({QStringLiteral("Dana hasn't answered."), {}, {}, {}, {}, {}});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].symbol, QStringLiteral("sparkle.magnifyingglass"));
    EXPECT_EQ(notes[0].text, QStringLiteral("Dana hasn't answered."));
}

// The flag changes only who picked the item, "as you picked" or "as suggested". A note adds a
// second sentence that ends at its closing quote, without a period. Kind and symbol stay the same
// in all three cases.
TEST(PlanNotes, TheFirstThingSaysWhoPickedItAndTheNote) {
    struct Case {
        bool suggested;
        std::optional<QString> note;
        const char* text;
    } cases[] = {
        {false, std::nullopt, "First, as you picked last night: \u201CSend the deck\u201D."},
        {true, std::nullopt, "First, as suggested last night: \u201CSend the deck\u201D."},
        {false, QStringLiteral("before standup"),
         "First, as you picked last night: \u201CSend the deck\u201D. Your note: \u201Cbefore standup\u201D"},
    };
    for (const Case& c : cases) {
        const PlanNote note = day::firstThingPlanNote(QStringLiteral("Send the deck"), c.suggested, c.note);
        EXPECT_EQ(note.text, QString::fromUtf8(c.text));
        EXPECT_EQ(note.kind, Kind::firstThing);
        EXPECT_EQ(note.symbol, QStringLiteral("arrow.turn.down.right"));
    }
}

} // namespace
} // namespace brx::plan_notes_test
