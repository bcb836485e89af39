// Taking a toast's offer to see fewer from a sender: the settings lists, the
// lesson, the toast's new words and what its undo takes back.

#include "sending/FewerFrom.h"
#include "day/ToastOffers.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/RelationshipWeights.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"
#include "triage/Answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

const QString kArlo = QStringLiteral("arlo@x.com");

Loop arloCard(LoopKind kind) {
    Loop l = test::loop(q("c:1"), kind);
    l.counterpart = q("Arlo Diaz");
    l.counterpartEmail = kArlo;
    return l;
}

// The toast of a dismissal of `card` that offers fewer from Arlo.
Toast dismissalToast(const std::optional<Loop>& card, Timestamp at) {
    Toast t = Toast::plain(q("Not for me: Arlo"), at);
    // Without a card the toast has nothing to undo, so the accepted offer cannot take its words
    // from a card's kind and falls back to "Dismissed."
    if (card)
        t.undo = *card;
    // The name is fixed here, apart from the card's counterpart. That lets a row change the card's
    // name and still expect "Arlo" in the text.
    t.offer = ToastOffer::fewerFrom(kArlo, q("Arlo"));
    return t;
}

TEST(FewerFrom, TheToastSaysSoInTheWordsOfTheDismissedCard) {
    struct Case {
        const char* name;
        std::optional<Loop> card;
        const char* text;
    };
    // The opening words follow the kind of the dismissed card: a reply or review gives "Not for
    // me", a promise "Not mine", a recap "Skipped" and a reminder "Dismissed". The second sentence
    // is the same in every row.
    const Case cases[] = {
        {"reply", arloCard(LoopKind::reply), "Not for me. Fewer from Arlo from now on."},
        {"review", arloCard(LoopKind::review), "Not for me. Fewer from Arlo from now on."},
        {"promise", arloCard(LoopKind::promise), "Not mine. Fewer from Arlo from now on."},
        {"recap", arloCard(LoopKind::recap), "Skipped. Fewer from Arlo from now on."},
        {"reminder", arloCard(LoopKind::reminder), "Dismissed. Fewer from Arlo from now on."},
        {"no card", std::nullopt, "Dismissed. Fewer from Arlo from now on."},
        // The offer's name, not the one the card shows.
        {"card showing another name",
         [] {
             Loop l = arloCard(LoopKind::reply);
             l.counterpart = q("Ari Diaz");
             return l;
         }(),
         "Not for me. Fewer from Arlo from now on."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        coreState(*acting.model).setToast(dismissalToast(c.card, test::t0));
        // The offer is taken from the toast itself, the way a press on it would, so this also
        // covers the path from the offer to the settings change.
        day::acceptOffer(*acting.model, *coreState(*acting.model).toast()->offer);
        EXPECT_EQ(coreState(*acting.model).toast()->text, q(c.text));
    }
}

TEST(FewerFrom, ListsChangeOnceAndUndoTakesThemBackWithTheCard) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Loop card = arloCard(LoopKind::reply);
    coreState(model).setLoops({card});
    // Taken before the dismissal, so that the undo at the end is compared with the card while it
    // was still open.
    const std::vector<Loop> before = test::cardsAsStored(model);
    coreState(model).mutatePrefs([](Preferences& p) {
        // Arlo is listed twice on purpose. Taking out just the first match would leave him a
        // priority person and a "fewer" person at once.
        p.priorityPeople = {kArlo, q("bo@x.com"), kArlo};
        p.broughtInFrom = {kArlo};
    });
    list::dismissLoop(model, card.id, 0);
    coreState(model).setToast(dismissalToast(card, test::t0)); // as if the dismissal offered it

    sending::acceptFewerFrom(model, kArlo, q("Arlo"));
    // The repeated call must add no second entry and no second lesson. It must also keep what the
    // toast remembers: by now Arlo is gone from the brought-in list, yet the undo still has to
    // know that he was there.
    sending::acceptFewerFrom(model, kArlo, q("Arlo"));

    const Preferences& p = coreState(model).prefs();
    EXPECT_EQ(p.fewerFromPeople, TextList{kArlo});
    EXPECT_EQ(p.priorityPeople, TextList{q("bo@x.com")});
    EXPECT_TRUE(p.broughtInFrom.empty());
    // The size is asserted, not just expected, because the next lines read the first element.
    ASSERT_EQ(p.learned.size(), 1u);
    EXPECT_EQ(p.learned.front().person, kArlo);
    EXPECT_EQ(p.learned.front().kind, Learned::Kind::fewer);
    const Toast& toast = *coreState(model).toast();
    // With the offer gone the toast cannot be accepted again. The two undo fields take its place
    // and say which list entries to reverse.
    EXPECT_FALSE(toast.offer.has_value());
    EXPECT_EQ(toast.undoFewer, kArlo);
    EXPECT_EQ(toast.undoBroughtIn, kArlo);

    EXPECT_TRUE(test::undoPutsBack(model, before));
    EXPECT_TRUE(coreState(model).prefs().fewerFromPeople.empty());
    // The undo puts the brought-in entry back as well as taking the "fewer" entry out. This works
    // because the first call had stored the address in undoBroughtIn.
    EXPECT_EQ(coreState(model).prefs().broughtInFrom, TextList{kArlo});
}

TEST(FewerFrom, WithoutAToastOnlyTheListsChange) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // No toast is up, so there is nothing to reword. The list must change all the same, and no
    // toast may appear because of it.
    sending::acceptFewerFrom(model, kArlo, q("Arlo"));
    EXPECT_EQ(coreState(model).prefs().fewerFromPeople, TextList{kArlo});
    EXPECT_FALSE(coreState(model).toast().has_value());

    // Not brought in before: nothing for the undo to bring back.
    coreState(model).setToast(dismissalToast(arloCard(LoopKind::reply), test::t0));
    // Arlo is already listed from the call above, so the list still holds one entry. The toast is
    // now present, but he was not on the brought-in list, so undoBroughtIn stays unset.
    sending::acceptFewerFrom(model, kArlo, q("Arlo"));
    EXPECT_EQ(coreState(model).prefs().fewerFromPeople, TextList{kArlo});
    EXPECT_FALSE(coreState(model).toast()->undoBroughtIn.has_value());
}


// The item's own "Fewer from": dismissed, listed, learned, toast rewritten
// in the card's words; its undo takes both back; the person's next mail
// meets the raised threshold.
TEST(FewerFrom, TheActionOnAGmailCardDismissesListsAndUndoesBoth) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Loop card = test::gmailReply(q("g:1"));
    coreState(model).setLoops({card});
    const std::vector<Loop> before = test::cardsAsStored(model);
    const Person ann = *card.person();
    coreState(model).mutatePrefs([&](Preferences& p) {
        // Ann is entered here by name and not by her key. Accepting "fewer" has to match the
        // person, not the text of the entry, or she would keep her priority.
        p.priorityPeople = {q("name:ann smith"), q("bo@x.com")};
        p.broughtInFrom = {ann.key()};
    });
    const double threshold = list::triageThreshold(model, ann);
    // The base of 0.6 drops by 0.2 to 0.4. She is on the brought-in list too, but its 0.15 is not
    // added on top while she has priority.
    EXPECT_EQ(threshold, 0.6 - 0.2) << "a priority person by name";

    sending::fewerFrom(model, card.id);

    EXPECT_EQ(acting.status(card.id), Loop::Status::done);
    const Preferences& p = coreState(model).prefs();
    EXPECT_EQ(p.fewerFromPeople, TextList{ann.key()});
    EXPECT_EQ(p.priorityPeople, TextList{q("bo@x.com")}) << "every entry that refers to her";
    EXPECT_TRUE(p.broughtInFrom.empty());
    const std::vector<Person> listed = list::fewerFromList(model);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].key(), ann.key());
    const Toast& toast = *coreState(model).toast();
    EXPECT_EQ(toast.text, q("Not for me. Fewer from Ann from now on."));
    EXPECT_EQ(toast.undoFewer, ann.key());
    EXPECT_EQ(toast.undoBroughtIn, ann.key());
    // The threshold rises from 0.4 to 0.85, because the priority is gone and the "fewer" entry
    // adds 0.25 to the base of 0.6.
    EXPECT_EQ(list::triageThreshold(model, ann), 0.6 + 0.25);

    EXPECT_TRUE(test::undoPutsBack(model, before));
    EXPECT_TRUE(coreState(model).prefs().fewerFromPeople.empty());
    EXPECT_EQ(coreState(model).prefs().broughtInFrom, TextList{ann.key()});
    EXPECT_EQ(coreState(model).prefs().priorityPeople, TextList{q("bo@x.com")}) << "priority stays off";
    // After the undo she is brought in again but no longer a priority person, so 0.15 comes off
    // the base and gives 0.45, not the 0.4 she began with.
    EXPECT_EQ(list::triageThreshold(model, ann), 0.6 - 0.15);
}

// A card that shows only an address: the notice calls the person by the
// name the user's people give that address, as the card does.
TEST(FewerFrom, TheNoticeNamesABareAddressByItsKnownName) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Loop known = test::gmailReply(q("g:1"));
    known.counterpart = q("Alice Jones");
    known.counterpartEmail = q("al@acme.com");
    Loop card = test::gmailReply(q("g:2"));
    card.counterpart = q("al@acme.com");
    card.counterpartEmail = q("al@acme.com");
    // Both cards must be in the list: the second shows just the address, and the first is where
    // the name Alice Jones for it can be found. The notice then uses the first name alone.
    coreState(model).setLoops({known, card});

    sending::fewerFrom(model, card.id);

    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("Not for me. Fewer from Alice from now on."));
}

TEST(FewerFrom, NothingForAnItemWithoutAPersonAndOnlyTheDismissalWhenListed) {
    struct Case {
        const char* name;
        std::function<Loop()> make;
    } none[] = {
        {"a blank counterpart", [] {
             // A single space stands for a counterpart that is present but blank, which must count
             // as no person.
             Loop l = test::gmailReply(q("g:1"));
             l.counterpart = q(" ");
             return l;
         }},
        {"a coding agent's item", [] { return test::loop(q("claude:1"), LoopKind::question, LoopSource::claudeCode); }},
        {"an unknown id", [] { return test::gmailReply(q("other")); }},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        AppModel& model = *acting.model;
        const Loop l = c.make();
        coreState(model).setLoops({l});
        // The whole of the preferences is kept for comparison, so a stray change to any list or
        // lesson would show, not just one to the "fewer" list.
        const Preferences prefs = coreState(model).prefs();
        // For the last row the list holds "other" while the action is given "g:1", an id that
        // matches no card. The other rows pass the id of their own card.
        sending::fewerFrom(model, l.id == q("other") ? q("g:1") : l.id);
        EXPECT_EQ(acting.status(l.id), Loop::Status::open);
        EXPECT_EQ(coreState(model).prefs(), prefs);
        EXPECT_FALSE(coreState(model).toast());
    }

    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Loop card = test::gmailReply(q("g:1"));
    coreState(model).setLoops({card});
    // She is listed before the action. Dismissing the card still makes sense, but there is nothing
    // new to list or learn.
    coreState(model).mutatePrefs([&](Preferences& p) { p.fewerFromPeople = {card.person()->key()}; });
    sending::fewerFrom(model, card.id);
    EXPECT_EQ(acting.status(card.id), Loop::Status::done);
    EXPECT_TRUE(coreState(model).prefs().learned.empty());
    ASSERT_TRUE(coreState(model).toast());
    // The undo must not remove an entry that was there before this action, so the toast does not
    // claim one, and its text leaves out the "Fewer from" sentence.
    EXPECT_FALSE(coreState(model).toast()->undoFewer);
    EXPECT_FALSE(coreState(model).toast()->text.contains(q("Fewer from")));
}

TEST(FewerFrom, RemovingTakesEveryEqualEntry) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.fewerFromPeople = {kArlo, q("name:jo ann"), kArlo};
    });
    const std::vector<Person> listed = list::fewerFromList(model);
    // The list is shown entry by entry, so the doubled address gives two people and the count is
    // three.
    ASSERT_EQ(listed.size(), 3u);
    // An entry that begins with "name:" has no address. It is shown as a person with the name in
    // capitals and the email unset.
    EXPECT_EQ(listed[1].name, q("Jo Ann"));
    EXPECT_FALSE(listed[1].email);
    // One removal takes out both entries for Arlo, the first and the third, and leaves the name
    // entry between them alone.
    list::removeFewerFrom(model, listed[0]);
    EXPECT_EQ(coreState(model).prefs().fewerFromPeople, TextList{q("name:jo ann")});
}

} // namespace
} // namespace brx
