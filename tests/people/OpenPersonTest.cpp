#include "people/OpenPerson.h"
#include "people/PeopleBeside.h"

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::openPersonTest {
namespace {

using test::q;

const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);

Loop withAnn(const char* id, const char* email = "ann@example.com") {
    Loop l = test::loop(q(id));
    l.counterpart = q("Ann Lee");
    l.counterpartEmail = q(email);
    l.title = q(id);
    l.receivedAt = kNow - 3600;
    return l;
}

const Person kAnn{q("Ann Lee"), q("ann@example.com"), std::nullopt};
const Person kBob{q("Bob"), q("bob@example.org"), std::nullopt};

class OpenPersonTest : public ::testing::Test {
  protected:
    OpenPersonTest() {
        test::setNow(model, kNow);
        Loop bob = test::loop(q("gmail:bob"));
        bob.counterpart = q("Bob");
        bob.counterpartEmail = q("bob@example.org");
        coreState(model).setLoops({withAnn("gmail:a"), withAnn("gmail:b"), bob});
    }
    ListState& list() { return listState(model); }
    CoreState& core() { return coreState(model); }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

enum class Op { openPerson, closePerson, closePeople, togglePeople, togglePalette };

void apply(AppModel& model, Op op) {
    switch (op) {
    case Op::openPerson: openPerson(model, kBob); break;
    case Op::closePerson: closePerson(model); break;
    case Op::closePeople: closePeople(model); break;
    case Op::togglePeople: togglePeople(model); break;
    case Op::togglePalette: shell::togglePalette(model); break;
    }
}

// The four states and every operation from each. A person page is opened
// while "gmail:a" has the focus and is shown; on the page the focus moves to
// "gmail:b". Giving the focus back brings "gmail:a" back, shown as well.
TEST_F(OpenPersonTest, TheFourStatesAndTheirMoves) {
    struct Case {
        bool people, person;
        Op op;
        bool peopleAfter, personAfter;
        bool focusBack; // "gmail:a" focused and shown again
        bool pageKept;  // `pageItemID` holds its value (closing People always drops it)
        const char* wayBack; // the way back's focused card afterwards, "" for none
    };
    const Case cases[] = {
        {false, false, Op::openPerson, false, true, false, false, "gmail:b"},
        {false, false, Op::closePerson, false, false, false, true, ""},
        {false, false, Op::closePeople, false, false, false, false, ""},
        {false, false, Op::togglePeople, true, false, false, true, ""},
        {true, false, Op::openPerson, true, true, false, false, "gmail:b"},
        {true, false, Op::closePerson, true, false, false, true, ""},
        {true, false, Op::closePeople, false, false, false, false, ""},
        {true, false, Op::togglePeople, false, false, false, false, ""},
        {false, true, Op::openPerson, false, true, false, false, "gmail:a"},
        {false, true, Op::closePerson, false, false, true, false, ""},
        {false, true, Op::closePeople, false, false, true, false, ""},
        {false, true, Op::togglePeople, true, false, true, false, ""},
        {true, true, Op::openPerson, true, true, false, false, "gmail:a"},
        {true, true, Op::closePerson, true, false, true, false, ""},
        {true, true, Op::closePeople, false, false, true, false, ""},
        {true, true, Op::togglePeople, true, false, true, false, ""},
        // The palette leaves a person page only when one is open; it closes
        // People (and History) and flips itself, here shut.
        {false, false, Op::togglePalette, false, false, false, false, ""},
        {true, false, Op::togglePalette, false, false, false, false, ""},
        {false, true, Op::togglePalette, false, false, true, false, ""},
        {true, true, Op::togglePalette, false, false, true, false, ""},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(&c - cases);
        list().setPersonOpen(std::nullopt);
        list().setPeopleOpen(c.people);
        list().setPaletteOpen(true);
        list().setHistoryOpen(true);
        core().setFocusedLoopID(q("gmail:a"));
        list().setShownLoopID(q("gmail:a"));
        if (c.person) {
            openPerson(model, kAnn);
            list().setPaletteOpen(true);
            list().setHistoryOpen(true);
        }
        core().setFocusedLoopID(q("gmail:b"));
        list().setShownLoopID(std::nullopt);
        list().setPageItemID(q("gmail:b"));
        core().setEditingLoopID(q("gmail:b"));

        apply(model, c.op);

        EXPECT_EQ(list().peopleOpen(), c.peopleAfter) << label;
        EXPECT_EQ(list().personOpen().has_value(), c.personAfter) << label;
        // Opening a person and showing People close the palette and History.
        const bool overlaysKept = c.op == Op::closePerson || c.op == Op::closePeople;
        EXPECT_EQ(list().paletteOpen(), overlaysKept) << label;
        EXPECT_EQ(list().historyOpen(), overlaysKept) << label;
        EXPECT_EQ(core().focusedLoopID(), q(c.focusBack ? "gmail:a" : "gmail:b")) << label;
        EXPECT_EQ(list().shownLoopID(), c.focusBack ? std::optional(q("gmail:a")) : std::nullopt) << label;
        EXPECT_EQ(list().pageItemID().has_value(), c.pageKept) << label;
        const std::optional<PersonReturn> back = list().personReturn();
        EXPECT_EQ(back ? back->focused.value_or(QString()) : QString(), q(c.wayBack)) << label;
        EXPECT_EQ(list().personOpen().has_value(), back.has_value()) << label;
        const bool editEnds = c.op == Op::closePerson || (c.op != Op::openPerson && c.person);
        EXPECT_EQ(core().editingLoopID().has_value(), !editEnds) << label;
    }
}

// Opening the person already open touches none of the page's fields, but
// the palette and History still close.
TEST_F(OpenPersonTest, TheSamePersonAgainChangesNothing) {
    openPerson(model, kAnn);
    list().setPageItemID(q("gmail:a"));
    list().setPaletteOpen(true);
    QSignalSpy person(&list(), &ListState::personOpenChanged);
    QSignalSpy back(&list(), &ListState::personReturnChanged);
    QSignalSpy page(&list(), &ListState::pageItemIDChanged);
    openPerson(model, kAnn);
    EXPECT_EQ(person.count() + back.count() + page.count(), 0);
    EXPECT_EQ(list().pageItemID(), q("gmail:a"));
    EXPECT_FALSE(list().paletteOpen());
}

// The remembered card was closed meanwhile: the focus stays where it is,
// the shown card is not touched, and the draft edit still ends.
TEST_F(OpenPersonTest, AClosedCardIsNotFocusedAgain) {
    core().setFocusedLoopID(q("gmail:a"));
    list().setShownLoopID(q("gmail:a"));
    openPerson(model, kAnn);
    core().setFocusedLoopID(q("gmail:b"));
    list().setShownLoopID(q("gmail:b"));
    core().setEditingLoopID(q("gmail:b"));
    core().mutateLoops([](std::vector<Loop>& loops) { loops[0].status = Loop::Status::done; });
    closePerson(model);
    EXPECT_EQ(core().focusedLoopID(), q("gmail:b"));
    EXPECT_EQ(list().shownLoopID(), q("gmail:b"));
    EXPECT_FALSE(core().editingLoopID());
}

// A card picked on a person page becomes the way back: leaving the page
// focuses it with nothing shown.
TEST_F(OpenPersonTest, APickedCardIsTheWayBack) {
    core().setFocusedLoopID(q("gmail:a"));
    list().setShownLoopID(q("gmail:a"));
    openPerson(model, kAnn);
    openPageItem(model, core().loops()[1]);
    EXPECT_EQ(list().pageItemID(), q("gmail:b"));
    core().setFocusedLoopID(q("gmail:a"));
    closePerson(model);
    EXPECT_EQ(core().focusedLoopID(), q("gmail:b"));
    EXPECT_EQ(list().shownLoopID(), std::nullopt);
}

// Beside the glass view stands only a card opened from the page and with
// the person beside; outside the glass look the focused card always shows.
TEST_F(OpenPersonTest, TheCardBeside) {
    const auto besideID = [this] {
        const std::optional<Loop> beside = people::loopOpenBeside(model);
        return beside ? std::optional<QString>(beside->id) : std::nullopt;
    };
    core().mutatePrefs([](Preferences& p) { p.glassSea = false; });
    core().setFocusedLoopID(q("gmail:a"));
    ASSERT_EQ(besideID(), q("gmail:a"));
    openPerson(model, kAnn);
    EXPECT_EQ(besideID(), q("gmail:a"));

    core().mutatePrefs([](Preferences& p) { p.glassSea = true; });
    EXPECT_EQ(besideID(), std::nullopt);
    list().setPageItemID(q("gmail:a"));
    EXPECT_EQ(besideID(), q("gmail:a"));
    list().setHistoryOpen(true);
    EXPECT_EQ(besideID(), std::nullopt);
    list().setHistoryOpen(false);

    // The page's card is not with the person beside.
    openPerson(model, kBob);
    list().setPageItemID(q("gmail:a"));
    EXPECT_EQ(besideID(), std::nullopt);
    list().setPersonOpen(std::nullopt);
    EXPECT_EQ(besideID(), q("gmail:a"));
}

} // namespace
} // namespace brx::openPersonTest
