// The simple look's search: which palette rows show and in what order, the
// rows joined to list items, the implicit and chosen highlight, the keys,
// and a chosen row running and closing.

#include "capture/SimpleSearch.h"
#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/PromiseLens.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::capture {
namespace {

using test::q;
using G = PaletteItem::Group;

// Each row gets the subtitle "sub", so a result's topic tells whether the subtitle was carried
// over ("sub") or left out (empty).
PaletteItem row(G group, const char* title, PaletteItem::Command command, bool leads = false) {
    PaletteItem item;
    item.group = group;
    item.title = q(title);
    item.subtitle = q("sub");
    item.command = std::move(command);
    item.leads = leads;
    return item;
}

// Packs a result's id, its join to a list item and its muting into one string, such as
// "Later:Later one+loop+muted", so one list comparison checks all three along with the order.
QStringList ids(const std::vector<SimpleSearchResult>& results) {
    QStringList out;
    for (const SimpleSearchResult& r : results)
        out << r.id + (r.loop ? q("+loop") : QString()) + (r.muted ? q("+muted") : QString());
    return out;
}

// Commands in the rows refer to these items by id: "a", "b" and "c" find theirs, "nowhere" finds
// none.
struct SearchWorld : test::PaletteWorld {
    SearchWorld() {
        Loop a = test::loop(q("a"));
        a.counterpart = q("Ann Lee");
        Loop b = test::loop(q("b"), Loop::Kind::followUp);
        b.counterpart = q("Bo Park");
        Loop c = test::loop(q("c"));
        c.counterpart = q("Cy Moe");
        coreState(model).setLoops({a, b, c});
    }
};

TEST(SimpleSearchResults, RowsAreJoinedToItemsOncePerItemInThreeRuns) {
    SearchWorld w;
    const std::vector<PaletteItem> rows{
        row(G::open, "Up next row", palette::Focus{q("c")}),
        row(G::actions, "Add it", palette::StartDay{}),
        row(G::today, "Deck", palette::Focus{q("a")}),
        row(G::found, "Deck again", palette::Focus{q("a")}),
        row(G::snoozed, "Later one", palette::BringBack{q("c")}),
        row(G::found, "Gone", palette::Focus{q("nowhere")}),
        row(G::people, "Bo Park", palette::OpenPerson{q("bo@x.com")}, true),
        row(G::calendar, "Follow", palette::Focus{q("b")}),
    };
    // The runs are the leading row, then rows joined to an item, then the rest, each in the order
    // given. "Up next row" takes c and "Deck" takes a, so "Later one" and "Deck again" are dropped
    // as repeats. "Gone" names an unknown item, yet stays as a plain row in the last run.
    EXPECT_EQ(ids(simpleSearchResults(w.model, rows, false)),
              (QStringList{q("People:Bo Park"), q("Up next:Up next row+loop"), q("Today:Deck+loop"),
                           q("Meetings:Follow+loop+muted"), q("Actions:Add it"), q("From your mail and meetings:Gone")}))
        << "the set-aside row of c comes after c's Up next row and is dropped";

    // A blank text drops Up next, so the bring-back row shows c, muted.
    const std::vector<SimpleSearchResult> blank = simpleSearchResults(w.model, rows, true);
    // With c free again, "Later one" keeps its input place, between the rows of a and b.
    EXPECT_EQ(ids(blank), (QStringList{q("People:Bo Park"), q("Today:Deck+loop"), q("Later:Later one+loop+muted"),
                                       q("Meetings:Follow+loop+muted"), q("Actions:Add it"),
                                       q("From your mail and meetings:Gone")}));
    // Names: the list item's heading; the palette title without one. Topics
    // only for a few groups, never muted without an item.
    EXPECT_EQ(blank[1].name, q("Ann"));
    // Index 4 starts the last run, after one leading and three joined rows.
    EXPECT_EQ(blank[4].name, q("Add it"));
    EXPECT_EQ(blank[4].topic, QString());
    EXPECT_FALSE(blank[4].muted);
    const std::vector<SimpleSearchResult> meeting =
        simpleSearchResults(w.model, {row(G::calendar, "Standup", palette::OpenMeeting{q("m1")})}, false);
    // The same "sub" that was left out for the actions row comes through for a meeting, so the
    // group decides.
    EXPECT_EQ(meeting[0].topic, q("sub"));
}

TEST(SimpleSearchSelection, ImplicitWhileTypingChosenWhileThere) {
    SearchWorld w;
    const std::vector<SimpleSearchResult> two = simpleSearchResults(
        w.model, {row(G::actions, "One", palette::StartDay{}), row(G::actions, "Two", palette::WindDown{})}, false);
    struct Case {
        std::optional<QString> chosen;
        bool blank;
        std::optional<int> index;
    };
    // A choice is looked up by id, so it holds on a blank field too. A chosen id that has left the
    // results highlights nothing; it does not fall back to row 0.
    for (const Case& c : {Case{std::nullopt, false, 0}, Case{std::nullopt, true, std::nullopt},
                          Case{q("Actions:Two"), true, 1}, Case{q("Actions:Gone"), false, std::nullopt}}) {
        SCOPED_TRACE(c.chosen.value_or(q("none")).toStdString());
        EXPECT_EQ(simpleSearchSelection(two, c.chosen, c.blank), c.index);
    }
    // Typed text would normally highlight row 0, but an empty list has no such row.
    EXPECT_EQ(simpleSearchSelection({}, std::nullopt, false), std::nullopt);
}

TEST(SimpleSearchModel, ArrowsStopAtTheEndsAndReturnRunsTheRowAndCloses) {
    SearchWorld w;
    // Opened first, so that the closed palette at the end is the work of the performed row.
    listState(w.model).setPaletteOpen(true);
    SimpleSearchModel search(w.model);
    QStringList opened;
    search.openWindow = [&](const QString& id) { opened << id; };
    search.setQuery(q("settings"));
    search.settle();
    ASSERT_FALSE(search.results().empty());
    EXPECT_EQ(search.selectedIndex(), 0) << "typing highlights the first row";
    // True means the key was taken, even though the highlight had nowhere to go.
    EXPECT_TRUE(search.key(Qt::Key_Up));
    EXPECT_EQ(search.selectedIndex(), 0);
    const int last = int(search.results().size()) - 1;
    // Presses Down last + 2 times, two more than needed from row 0. With three rows that is four
    // presses, which must still end at index 2.
    for (int i = 0; i <= last + 1; ++i)
        search.key(Qt::Key_Down);
    EXPECT_EQ(search.selectedIndex(), last);
    EXPECT_FALSE(search.key(Qt::Key_A)) << "other keys stay the field's";

    // Typing drops the choice back to the first row.
    search.setQuery(q("settings "));
    EXPECT_EQ(search.selectedIndex(), 0);
    // Found by its command rather than by position, so the test does not depend on where the
    // settings row ranks.
    const auto settings = std::ranges::find_if(search.results(), [](const SimpleSearchResult& r) {
        return std::holds_alternative<palette::OpenSettings>(r.item.command);
    });
    ASSERT_NE(settings, search.results().end());
    // The argument is an index into the current results, hence the distance from their beginning.
    search.perform(int(settings - search.results().begin()));
    EXPECT_EQ(opened, QStringList{q("settings")});
    EXPECT_FALSE(listState(w.model).paletteOpen());
}

TEST(SimpleSearchModel, ABlankFieldHighlightsNothingAndEscapeCloses) {
    SearchWorld w;
    listState(w.model).setPaletteOpen(true);
    SimpleSearchModel search(w.model);
    search.setQuery(q("   "));
    search.settle();
    EXPECT_EQ(search.selectedIndex(), std::nullopt);
    EXPECT_FALSE(search.nothingFound()) << "spaces alone never say Nothing found";
    // Return is taken as well when no row is highlighted, so the return value alone does not show
    // that something ran.
    EXPECT_TRUE(search.key(Qt::Key_Return));
    EXPECT_TRUE(listState(w.model).paletteOpen()) << "Return on nothing does nothing";
    search.setQuery(q("zzqx no such thing"));
    search.settle();
    // Compares the two answers with each other, so the check holds whether or not the odd words
    // match a row.
    EXPECT_EQ(search.nothingFound(), search.results().empty());
    EXPECT_TRUE(search.key(Qt::Key_Escape));
    EXPECT_FALSE(listState(w.model).paletteOpen());
}

} // namespace
} // namespace brx::capture
