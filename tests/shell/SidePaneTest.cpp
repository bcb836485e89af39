/*
 * Checks what the side pane shows, and the captions and scenery around it, as plain functions of
 * their input, with no window or model. The choice of content runs from a table: each input starts
 * as an empty pane from paneInput, and withChange lays one piece of state after another over it,
 * so a case with two pieces settles which one wins. The other tests call the helpers for identity,
 * the back pill, hints and the beach directly. Dates are passed in, so the season does not depend
 * on the day of the run.
 */
#include "shell/SidePane.h"

#include "tests/support/LoopFixtures.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx::shell {
namespace {

Person ana() {
    return Person{QStringLiteral("Ana Lima"), QStringLiteral("ana@example.com"), std::nullopt};
}

struct PaneCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    SidePaneInput input;
    SidePaneShows shows;
    // The item shown, if any.
    const char* item;
};

class SidePaneChoice : public testing::TestWithParam<PaneCase> {};

TEST_P(SidePaneChoice, TakesTheFirstCaseThatApplies) {
    const SidePaneContent c = chooseSidePane(GetParam().input);
    EXPECT_EQ(c.shows, GetParam().shows);
    EXPECT_EQ(c.item ? c.item->id : QString(), QString::fromLatin1(GetParam().item));
}

SidePaneInput paneInput(bool glass, bool previous = false) {
    SidePaneInput i;
    i.glassSea = glass;
    i.previousItemView = previous;
    return i;
}

// Takes the input by value and returns the changed copy, so calls can be nested. The changes below
// each set a different field, so the order of nesting makes no difference.
SidePaneInput withChange(SidePaneInput i, const std::function<void(SidePaneInput&)>& change) {
    change(i);
    return i;
}

const auto shownB = [](SidePaneInput& i) { i.shown = test::loop(QStringLiteral("B")); };
const auto heldA = [](SidePaneInput& i) { i.held = test::loop(QStringLiteral("A")); };
const auto history = [](SidePaneInput& i) { i.historyOpen = true; };
const auto person = [](SidePaneInput& i) { i.person = ana(); };
const auto meeting = [](SidePaneInput& i) { i.gamePlanMeeting = test::halfHourMeeting(QStringLiteral("Sync"), {}); };

// The order the rows settle: a held item comes before a shown one (A wins over B), an item before
// the history, and the history before a person. The history counts only in glass; on paper the
// same input gives the empty pane. The previous item view turns one pair round: with B shown and
// the history open it gives the book, where the newer view gives the item.
INSTANTIATE_TEST_SUITE_P(
    Cases, SidePaneChoice,
    testing::Values(
        PaneCase{"HeldBeforeShown", withChange(withChange(paneInput(false), shownB), heldA), SidePaneShows::paperItem, "A"},
        PaneCase{"GlassItem", withChange(paneInput(true), shownB), SidePaneShows::glassItem, "B"},
        PaneCase{"ItemBeforeHistory", withChange(withChange(paneInput(true), shownB), history), SidePaneShows::glassItem, "B"},
        PaneCase{"History", withChange(paneInput(true), history), SidePaneShows::book, ""},
        PaneCase{"HistoryOnlyInGlass", withChange(paneInput(false), history), SidePaneShows::paperEmpty, ""},
        PaneCase{"Person", withChange(paneInput(true), person), SidePaneShows::person, ""},
        PaneCase{"HistoryBeforePerson", withChange(withChange(paneInput(true), person), history), SidePaneShows::book, ""},
        PaneCase{"Meeting", withChange(paneInput(false), meeting), SidePaneShows::meetingPeople, ""},
        PaneCase{"GlassBeach", paneInput(true), SidePaneShows::glassBeach, ""},
        PaneCase{"PaperEmpty", paneInput(false), SidePaneShows::paperEmpty, ""},
        PaneCase{"PreviousViewCard", withChange(paneInput(true, true), shownB), SidePaneShows::card, "B"},
        PaneCase{"PreviousViewHistory", withChange(withChange(paneInput(true, true), shownB), history), SidePaneShows::book, ""},
        PaneCase{"PreviousViewNothing", paneInput(false, true), SidePaneShows::paperEmpty, ""}),
    [](const testing::TestParamInfo<PaneCase>& info) { return std::string(info.param.name); });

TEST(SidePane, NewContentHasANewIdentity) {
    SidePaneContent a = chooseSidePane(withChange(paneInput(true), shownB));
    SidePaneContent b = chooseSidePane(withChange(paneInput(true), heldA));
    EXPECT_NE(a.identity(), b.identity());
    // The same item B has the same identity in the glass and the paper look, so identity follows
    // the item and not the look.
    EXPECT_EQ(a.identity(), chooseSidePane(withChange(paneInput(false), shownB)).identity());
}

TEST(SidePane, BackPillNamesThePersonOrTheCompany) {
    const BackPill p = backPill(ana());
    EXPECT_EQ(p.name, QStringLiteral("Ana"));
    EXPECT_EQ(p.tooltip, QStringLiteral("Back to Ana's page (esc)"));
    // A company has a domain and no address, and its name is kept whole, where Ana Lima is cut to
    // Ana.
    const BackPill c = backPill(Person{QStringLiteral("Acme Labs"), std::nullopt, QStringLiteral("acme.com")});
    EXPECT_EQ(c.name, QStringLiteral("Acme Labs"));
    EXPECT_EQ(c.tooltip, QStringLiteral("Back to Acme Labs's page (esc)"));
    // No name: the address stands in.
    EXPECT_FALSE(backPill(Person{QString(), QStringLiteral("jo@example.com"), std::nullopt}).name.isEmpty());
}

TEST(SidePane, EmptySceneCaption) {
    EXPECT_EQ(emptySceneCaption(true), QStringLiteral("Nothing open"));
    EXPECT_EQ(emptySceneCaption(false), QStringLiteral("Press ↓ or pick something from the list to open it here"));
}

TEST(SidePane, TheGlassBeachsHintTakesTheFirstCaseThatApplies) {
    const Person company{QStringLiteral("Acme Robotics"), std::nullopt, QStringLiteral("acme.example")};
    const Person nameless{QString(), QStringLiteral("kim@example.com"), std::nullopt};
    const QString open = QStringLiteral("Press \u2193 or pick something from the list to open it here");
    const struct {
        const char* what;
        BeachHintInput input;
        std::optional<QString> hint;
    } cases[] = {
        {"a person's page, even with nothing connected", {.person = ana()},
         QStringLiteral("Pick something with Ana")},
        {"a company's page", {.person = company, .demoMode = true},
         QStringLiteral("Pick something with Acme Robotics")},
        {"a person without a name", {.person = nameless}, QStringLiteral("Pick something with Kim")},
        {"nothing connected, no samples", {}, std::nullopt},
        {"the first inbox being read", {.connected = true, .readingFirstInbox = true},
         QStringLiteral("Reading your inbox\u2026")},
        {"an empty list", {.connected = true, .listEmpty = true}, std::nullopt},
        {"the chat in its place", {.demoMode = true, .chatShown = true}, std::nullopt},
        {"samples on the list", {.demoMode = true}, open},
        {"a connection and a list", {.connected = true}, open},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glassBeachHint(c.input), c.hint) << c.what;
}

TEST(SidePane, BeachAboveTheSand) {
    const auto above = [](bool clear, bool reading, bool shells) {
        return beachAbove({.listIsClearNow = clear, .readingFirstInbox = reading, .hasShells = shells});
    };
    // Shells alone are not enough for the sand: the list must also be clear and the first inbox
    // not being read. Until the list is clear it is the sky, and a clear list without shells has
    // the sea.
    EXPECT_EQ(above(false, false, true), BeachAbove::sky);
    EXPECT_EQ(above(true, true, true), BeachAbove::sea);
    EXPECT_EQ(above(true, false, false), BeachAbove::sea);
    EXPECT_EQ(above(true, false, true), BeachAbove::sand);
}

// The paper pane's beach has the season's visitor, but not on a clear list
// with shells on the sand.
TEST(SidePane, BeachSeasonGivesWayToTheShells) {
    // One zone for both the calendar and the instants, so noon falls on the named day on any
    // machine.
    const QTimeZone utc = QTimeZone::utc();
    const Calendar calendar{utc};
    const auto at = [&](int month, int day) {
        return Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, month, day), QTime(12, 0), utc).toSecsSinceEpoch()));
    };
    const auto season = [&](bool clear, bool shells, Timestamp now) {
        return beachSeason({.listIsClearNow = clear, .hasShells = shells}, now, calendar);
    };
    EXPECT_EQ(season(false, false, at(12, 15)), Season::winter);
    EXPECT_EQ(season(false, true, at(12, 15)), Season::winter);
    EXPECT_EQ(season(true, false, at(10, 31)), Season::halloween);
    // Same December day as the winter cases: only a clear list and shells together remove the
    // visitor. The July case below has none because no season applies.
    EXPECT_EQ(season(true, true, at(12, 15)), std::nullopt);
    EXPECT_EQ(season(false, false, at(7, 1)), std::nullopt);
}

} // namespace
} // namespace brx::shell
