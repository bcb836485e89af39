// The simple look's person page: what it lists, which row it shows, how
// the keys walk it, the sentence under the name and the star.
#include "windows/SimplePerson.h"
#include "foundation/APIError.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/OpenPerson.h"
#include "people/PersonLedger.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::simple_person_test {
using namespace brx::windows;
namespace {

using test::q;
using Kind = PersonPick::Kind;

PersonPick item(const char* id) { return {Kind::item, q(id)}; }
PersonPick entry(const char* id) { return {Kind::entry, q(id)}; }

std::vector<QString> idsOf(const std::vector<Loop>& loops) { return test::ids(loops); }

TEST(SimplePerson, EachItemShowsOnceAtItsFirstPlace) {
    people::PersonLedger ledger;
    // The same ids are put in several lists on purpose: a is owed and to be raised, p is promised
    // and snoozed, b is owed and waited on, and w is waited on twice. Walking the lists in turn
    // and keeping first sightings gives a, b, p, s as open. Waiting then drops b, because it is
    // already open, and keeps one w.
    ledger.owe = {test::loop(q("a")), test::loop(q("b"))};
    ledger.promised = {test::loop(q("p"))};
    ledger.toRaise = {test::loop(q("a"))};
    ledger.snoozed = {test::loop(q("p")), test::loop(q("s"))};
    ledger.waitingOn = {test::loop(q("b")), test::loop(q("w")), test::loop(q("w"))};
    const PersonItemLists lists = personItemLists(ledger);
    EXPECT_EQ(idsOf(lists.open), (std::vector<QString>{q("a"), q("b"), q("p"), q("s")}));
    EXPECT_EQ(idsOf(lists.waiting), std::vector<QString>{q("w")}) << "an owed item is not shown again as waited on";

    Activity done;
    done.id = q("e1");
    // Keys walk one flat order made of the open items, then the waiting ones, then the history
    // entries, so the step down from w leaves the items and lands on e1.
    EXPECT_EQ(personPickOrder(lists, {done}),
              (std::vector<PersonPick>{item("a"), item("b"), item("p"), item("s"), item("w"), entry("e1")}));
}

TEST(SimplePerson, TheShownPickFallsBackWithoutForgettingAndStepsHoldAtTheEnds) {
    const std::vector<PersonPick> order{item("a"), item("b"), entry("e")};
    const std::optional<PersonPick> none;
    // The flag tells whether the shown row is the user's own pick. Here a is shown only because it
    // comes first, so the flag is false.
    EXPECT_EQ(shownPick(order, none), (ShownPick{item("a"), false}));
    EXPECT_EQ(shownPick(order, item("b")), (ShownPick{item("b"), true}));
    EXPECT_EQ(shownPick(order, item("gone")), (ShownPick{item("a"), false})) << "a pick that left shows the first";
    // With no rows there is nothing to fall back on, so even a stored pick gives the default
    // value.
    EXPECT_EQ(shownPick({}, item("a")), ShownPick{});

    // A step starts from the row that is shown, not from the stored pick, and is held within the
    // order. With nothing picked the start is index 0, so down gives 1, which is b, and up would
    // give -1 and is held at 0, which is a. A pick that is gone starts from index 0 in the same
    // way.
    const struct {
        const char* name;
        std::optional<PersonPick> picked;
        int step;
        std::optional<PersonPick> next;
    } cases[] = {
        {"down from nothing picks the second", none, +1, item("b")},
        {"up from nothing picks the first", none, -1, item("a")},
        {"down on the last stays", entry("e"), +1, entry("e")},
        {"up on the first stays", item("a"), -1, item("a")},
        {"a gone pick steps from the first", item("gone"), +1, item("b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepPick(order, c.picked, c.step), c.next) << c.name;
    EXPECT_EQ(stepPick({}, none, +1), std::nullopt);
}

TEST(SimplePerson, TheSentenceIsTheirsBeforeTheUsers) {
    Relationship both;
    // Five answers are enough for a sentence, and each side has its own reply time: 1800 reads as
    // within an hour, 7200 as within a few hours. Lowering theyAnswered to 1 rules their sentence
    // out and lets the user's show; lowering answered to 2 as well leaves none.
    both.theyAnswered = 5;
    both.theirReplyTime = 1800;
    both.answered = 5;
    both.yourReplyTime = 7200;
    EXPECT_EQ(personReplySentence(both), q("Answers you within an hour"));
    Relationship yours = both;
    yours.theyAnswered = 1;
    EXPECT_EQ(personReplySentence(yours), q("You usually reply within a few hours"));
    Relationship few = yours;
    few.answered = 2;
    EXPECT_EQ(personReplySentence(few), std::nullopt);
    EXPECT_EQ(personReplySentence(std::nullopt), std::nullopt);
}

// The sentence follows what the app learns of their answers while the page
// shows.
TEST(SimplePerson, TheSentenceFollowsTheirAnswersWhileItShows) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Person ann{q("Ann Smith"), q("ann@acme.com"), std::nullopt};
    SimplePersonModel page(model, ann);
    // The page starts without any relationship, so the sentence seen later can only come from the
    // change made while it exists.
    ASSERT_EQ(page.sentence(), QString());
    Relationship both;
    both.theyAnswered = 5;
    both.theirReplyTime = 1800;
    both.answered = 5;
    both.yourReplyTime = 7200;
    listState(model).setRelationships({{ann.key(), both}});
    // The event loop gets a turn before the page is read, so a refresh that was queued rather than
    // made at once has taken place by then.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.sentence(), q("Answers you within an hour"));
}

TEST(SimplePerson, ThePageListsWalksStarsAndCloses) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Person ann{q("Ann Smith"), q("ann@acme.com"), std::nullopt};

    // Nothing with them: no rows, nothing shown, the walking keys not
    // handled, Escape still closes.
    openPerson(model, ann);
    {
        // The block ends this page's life before the loops are set, so the second page is built
        // from a model that already has rows. The person must be opened again for it, since Escape
        // has closed them here.
        SimplePersonModel page(model, ann);
        EXPECT_TRUE(page.rows().isEmpty());
        EXPECT_EQ(page.detail(), q("nothing"));
        EXPECT_EQ(page.nameHelp(), q("ann@acme.com"));
        EXPECT_FALSE(page.key(Qt::Key_Down, 0, QString(), false));
        EXPECT_FALSE(page.key(Qt::Key_J, 0, q("j"), false));
        EXPECT_TRUE(page.key(Qt::Key_Escape, 0, QString(), false));
        EXPECT_FALSE(listState(model).personOpen());
    }

    coreState(model).setLoops({test::gmailReply(q("r1")), test::gmailReply(q("r2"))});
    openPerson(model, ann);
    SimplePersonModel page(model, ann);
    ASSERT_EQ(page.order().size(), 2u);
    EXPECT_EQ(page.detail(), q("item"));
    EXPECT_FALSE(page.chosen()) << "the first row shows, not yet chosen";
    // False hands the key back as not handled. J with Ctrl is refused, and so is a J whose last
    // argument is true; only the plain press moves the pick.
    EXPECT_FALSE(page.key(Qt::Key_J, Qt::ControlModifier, q("j"), false));
    EXPECT_FALSE(page.key(Qt::Key_J, 0, q("j"), true)) << "j acts on key down only";
    EXPECT_TRUE(page.key(Qt::Key_J, 0, q("j"), false));
    EXPECT_EQ(page.shown(), (ShownPick{page.order()[1], true}));

    // Closed elsewhere, the pick shows the first row; back, it is shown
    // again.
    const QString picked = page.order()[1].id;
    // The loop is copied out before it is erased. A pointer into the model's list would not
    // outlast the removal, and the copy is what gets put back further down.
    const Loop kept = *findLoop(model, picked);
    coreState(model).mutateLoops([&](std::vector<Loop>& loops) {
        std::erase_if(loops, [&](const Loop& l) { return l.id == picked; });
    });
    QCoreApplication::processEvents();
    // The page keeps the stored pick when its row disappears and only stops showing it. That is
    // why the same id counts as chosen again once the loop is back, without another key press.
    // Overwriting the pick with the fallback row would break this.
    EXPECT_FALSE(page.chosen());
    EXPECT_EQ(page.order().size(), 1u);
    coreState(model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(kept); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.chosen());
    EXPECT_EQ(page.shown().pick->id, picked);

    // The star follows the settings.
    EXPECT_EQ(page.starSymbol(), q("star"));
    // The page reads its star from the stored settings, so the event loop runs after each toggle
    // before the symbol or the help text is compared.
    page.toggleStar();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.starSymbol(), q("star.fill"));
    EXPECT_EQ(page.starHelp(), q("Put back among everyone else"));
    page.toggleStar();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.starHelp(), q("Put first"));
}

} // namespace
} // namespace brx::simple_person_test
