// Taking a toast's offer to see fewer from a sender: the settings lists, the
// lesson, the toast's new words and what its undo takes back.

#include "triage/Answers.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "sending/FewerFrom.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"
#include "day/ToastOffers.h"

#include <gtest/gtest.h>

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
    if (card)
        t.undo = *card;
    t.offer = ToastOffer::fewerFrom(kArlo, q("Arlo"));
    return t;
}

TEST(FewerFrom, TheToastSaysSoInTheWordsOfTheDismissedCard) {
    struct Case {
        const char* name;
        std::optional<Loop> card;
        const char* text;
    };
    const Case cases[] = {
        {"reply", arloCard(LoopKind::reply), "Not for me. Fewer from Arlo from now on."},
        {"review", arloCard(LoopKind::review), "Not for me. Fewer from Arlo from now on."},
        {"promise", arloCard(LoopKind::promise), "Not mine. Fewer from Arlo from now on."},
        {"recap", arloCard(LoopKind::recap), "Skipped. Fewer from Arlo from now on."},
        {"reminder", arloCard(LoopKind::reminder), "Dismissed. Fewer from Arlo from now on."},
        {"no card", std::nullopt, "Dismissed. Fewer from Arlo from now on."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        acting.model->core().setToast(dismissalToast(c.card, test::t0));
        day::acceptOffer(*acting.model, *acting.model->core().toast()->offer);
        EXPECT_EQ(acting.model->core().toast()->text, q(c.text));
    }
}

TEST(FewerFrom, ListsChangeOnceAndUndoTakesThemBackWithTheCard) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Loop card = arloCard(LoopKind::reply);
    model.core().setLoops({card});
    const std::vector<Loop> before = test::cardsAsStored(model);
    model.core().mutatePrefs([](Preferences& p) {
        p.priorityPeople = {kArlo, q("bo@x.com"), kArlo};
        p.broughtInFrom = {kArlo};
    });
    list::dismissLoop(model, card.id, 0);
    model.core().setToast(dismissalToast(card, test::t0)); // as if the dismissal offered it

    sending::acceptFewerFrom(model, kArlo, q("Arlo"));
    sending::acceptFewerFrom(model, kArlo, q("Arlo"));

    const Preferences& p = model.core().prefs();
    EXPECT_EQ(p.fewerFromPeople, TextList{kArlo});
    EXPECT_EQ(p.priorityPeople, TextList{q("bo@x.com")});
    EXPECT_TRUE(p.broughtInFrom.empty());
    ASSERT_EQ(p.learned.size(), 1u);
    EXPECT_EQ(p.learned.front().person, kArlo);
    EXPECT_EQ(p.learned.front().kind, Learned::Kind::fewer);
    const Toast& toast = *model.core().toast();
    EXPECT_FALSE(toast.offer.has_value());
    EXPECT_EQ(toast.undoFewer, kArlo);
    EXPECT_EQ(toast.undoBroughtIn, kArlo);

    EXPECT_TRUE(test::undoPutsBack(model, before));
    EXPECT_TRUE(model.core().prefs().fewerFromPeople.empty());
    EXPECT_EQ(model.core().prefs().broughtInFrom, TextList{kArlo});
}

TEST(FewerFrom, WithoutAToastOnlyTheListsChange) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    sending::acceptFewerFrom(model, kArlo, q("Arlo"));
    EXPECT_EQ(model.core().prefs().fewerFromPeople, TextList{kArlo});
    EXPECT_FALSE(model.core().toast().has_value());

    // Not brought in before: nothing for the undo to bring back.
    model.core().setToast(dismissalToast(arloCard(LoopKind::reply), test::t0));
    sending::acceptFewerFrom(model, kArlo, q("Arlo"));
    EXPECT_EQ(model.core().prefs().fewerFromPeople, TextList{kArlo});
    EXPECT_FALSE(model.core().toast()->undoBroughtIn.has_value());
}

} // namespace
} // namespace brx
