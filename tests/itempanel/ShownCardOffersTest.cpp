// The offers of the shown cards: made once per card, made again only for the
// card that changed or after the model's own fields changed, and every touch
// on offer with a help line.
#include "itempanel/ShownCardOffers.h"
#include "foundation/APIError.h"
#include "itempanel/PanelHelp.h"
#include "list/CardOffers.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QObject>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// The sweep at the end walks this list and also picks from it by index, so a kind left out here
// goes unchecked there.
constexpr Loop::Kind kAllKinds[] = {Loop::Kind::reply,   Loop::Kind::followUp, Loop::Kind::review,
                                    Loop::Kind::approval, Loop::Kind::question, Loop::Kind::waiting,
                                    Loop::Kind::promise,  Loop::Kind::handoff,  Loop::Kind::recap,
                                    Loop::Kind::reminder};

// The model's time is set from the world's clock, and the cards take their age from the model, so
// the offers do not depend on when the test runs.
class ShownOffers : public ::testing::Test {
  protected:
    ShownOffers() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }
    Loop card(const char* id, Loop::Kind kind = Loop::Kind::reply) {
        Loop l = test::loop(q(id), kind);
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@acme.test");
        // Ten minutes before the model's own time.
        l.receivedAt = coreState(model).exactNow - 600;
        return l;
    }
    test::ScopedLocale locale;
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// Follows the cache through its count of sets made: 3 for the first pass, 4 after one card
// changed, 7 after the model changed, 8 after a dropped card was asked for again.
TEST_F(ShownOffers, OnlyTheCardThatChangedIsMadeAgain) {
    std::vector<Loop> cards{card("a"), card("b"), card("c", Loop::Kind::followUp)};
    list::CardOffersCache cache;
    for (const Loop& c : cards)
        (void)cache.offers(model, c);
    EXPECT_EQ(cache.made(), 3);
    for (const Loop& c : cards)
        (void)cache.offers(model, c);
    EXPECT_EQ(cache.made(), 3) << "unchanged cards keep their sets";

    cards[1].draft = q("Yes, Thursday.");
    // The card keeps its id and only its draft is new, so the cache has to compare the content and
    // not just the id.
    const list::CardOfferSet& changed = cache.offers(model, cards[1]);
    EXPECT_EQ(cache.made(), 4);
    EXPECT_EQ(changed, list::cardOfferSet(model, cards[1])) << "the set follows the card";
    (void)cache.offers(model, cards[0]);
    EXPECT_EQ(cache.made(), 4);

    cache.modelChanged();
    for (const Loop& c : cards)
        (void)cache.offers(model, c);
    EXPECT_EQ(cache.made(), 7) << "a change of the model's own fields makes every set again";

    // Drops the sets of the other two cards, so asking for the third makes it anew.
    cache.keepOnly({cards[0]});
    (void)cache.offers(model, cards[2]);
    EXPECT_EQ(cache.made(), 8) << "a card no longer shown lost its set";
}

// Here nobody calls modelChanged by hand: the watch has to notice the changed fields and clear the
// cache by itself.
TEST_F(ShownOffers, TheFieldsTheOffersReadMakeTheSetsAgain) {
    const Loop a = card("a");
    list::CardOffersCache cache;
    // Ties the watch to an object that is declared after the cache and so is destroyed before it.
    QObject context;
    list::watchOfferFields(model, cache, &context);
    (void)cache.offers(model, a);
    // The card is the same as before, so the second set can only come from the changed preference.
    coreState(model).mutatePrefs([](Preferences& p) { p.classicLook = !p.classicLook; });
    (void)cache.offers(model, a);
    EXPECT_EQ(cache.made(), 2);
    Person bo;
    bo.name = q("Bo");
    // The note is filed under the card's id, and from then on the card's touches must be those for
    // handing it off.
    dayState(model).setHandOffNotes({{a.id, HandOffNote{bo, q("Over to you"), std::nullopt}}});
    EXPECT_EQ(cache.offers(model, a).touches, list::handOffTouches(model, a));
}

// Runs 70 cards through the cache: ten kinds by five sources, then 20 filled ones. Help read by
// position must equal the help worked out for the touch itself, which ties the cache's order to
// the set's.
TEST_F(ShownOffers, EveryTouchAndButtonOnOfferHasAHelpLine) {
    std::vector<Loop> cards;
    for (const Loop::Kind kind : kAllKinds)
        for (const Loop::Source source : {Loop::Source::gmail, Loop::Source::slack, Loop::Source::github,
                                          Loop::Source::claudeCode, Loop::Source::calendar}) {
            Loop l = card("c", kind);
            l.source = source;
            cards.push_back(l);
        }
    for (int seed = 0; seed < 20; ++seed) {
        Loop full = test::fullLoop(seed);
        // With ten kinds and 20 seeds, each kind comes up twice. Seeds 6 and 13 are being sent, so
        // cards that are not open are covered as well.
        full.kind = kAllKinds[seed % std::size(kAllKinds)];
        full.status = seed % 7 == 6 ? Loop::Status::sending : Loop::Status::open;
        cards.push_back(full);
    }
    list::CardOffersCache cache;
    std::size_t touches = 0;
    for (const Loop& c : cards) {
        const list::CardOfferSet& set = cache.offers(model, c);
        // The index starts again for each card, while touches keeps adding up over all of them for
        // the check at the end.
        for (std::size_t i = 0; i < set.touches.size(); ++i, ++touches) {
            const QString help = cache.touchHelp(model, c, i);
            EXPECT_FALSE(help.trimmed().isEmpty()) << c.id.toStdString() << " touch " << int(set.touches[i].which());
            EXPECT_EQ(help, list::touchHelp(model, set.touches[i], c));
        }
        for (const list::OfferedButton& b : set.shown)
            EXPECT_FALSE(b.help.trimmed().isEmpty()) << c.id.toStdString() << " button " << int(b.button.which());
    }
    // Guards against a sweep that passes because the sets are empty; it asks for more than four
    // touches a card on average.
    EXPECT_GT(touches, 300u) << "the sweep reaches many touches";
    // A position past the last touch gives an empty string.
    EXPECT_EQ(cache.touchHelp(model, cards.front(), 10000), QString());
}

} // namespace
} // namespace brx
