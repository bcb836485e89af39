// Every touch and button the item panel offers on a card has a help line,
// over every kind and source of card and many filled-in cards.
#include "itempanel/PanelHelp.h"
#include "list/CardOffers.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PanelTouch.h"
#include "model/records/SimpleAction.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace brx {
namespace {

using test::q;

// Serves both as the list to sweep and as a table indexed by seed. A kind missing here would not
// be tested with each source.
constexpr Loop::Kind kAllKinds[] = {Loop::Kind::reply,   Loop::Kind::followUp, Loop::Kind::review,
                                    Loop::Kind::approval, Loop::Kind::question, Loop::Kind::waiting,
                                    Loop::Kind::promise,  Loop::Kind::handoff,  Loop::Kind::recap,
                                    Loop::Kind::reminder};

// Builds 70 cards, 10 kinds times 5 sources plus 20 filled-in ones, and asks for the help line of
// everything offered on each.
TEST(PanelOffers, EveryTouchAndButtonOnOfferHasAHelpLine) {
    test::ScopedLocale locale;
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    // Comes before the cards are made, because their received time is counted back from the
    // model's clock.
    test::setNow(model, world.clock.now());
    std::vector<Loop> cards;
    for (const Loop::Kind kind : kAllKinds)
        for (const Loop::Source source : {Loop::Source::gmail, Loop::Source::slack, Loop::Source::github,
                                          Loop::Source::claudeCode, Loop::Source::calendar}) {
            Loop l = test::loop(q("c"), kind);
            l.counterpart = q("Ana Lima");
            l.counterpartEmail = q("ana@acme.test");
            l.receivedAt = coreState(model).exactNow - 600;
            l.source = source;
            cards.push_back(l);
        }
    for (int seed = 0; seed < 20; ++seed) {
        Loop full = test::fullLoop(seed);
        // The 20 seeds go through the ten kinds twice: seeds 3 and 13 both give the fourth one.
        full.kind = kAllKinds[seed % std::size(kAllKinds)];
        // Seeds 6 and 13 give a card that is being sent, so offers in that state are covered too.
        full.status = seed % 7 == 6 ? Loop::Status::sending : Loop::Status::open;
        cards.push_back(full);
    }
    const list::OfferSetting setting = list::offerSetting(model);
    std::size_t touches = 0;
    for (const Loop& c : cards) {
        // The buttons are worked out first because the touches on offer depend on them.
        const PanelButtons buttons = list::panelButtons(model, c);
        for (const PanelTouch& touch : list::panelTouches(model, c, setting, buttons)) {
            ++touches;
            // Trimmed, so a line of mere spaces counts as missing.
            EXPECT_FALSE(list::touchHelp(model, touch, c).trimmed().isEmpty())
                << c.id.toStdString() << " touch " << int(touch.which());
        }
        // Gathers the optional primary button, the actions beside it and both groups into one
        // list, so that one loop checks them all.
        std::vector<PanelButton> shown;
        if (buttons.primary)
            shown.push_back(PanelButton::act(*buttons.primary));
        for (const SimpleAction& action : buttons.beside)
            shown.push_back(PanelButton::act(action));
        for (const auto* group : {&buttons.doing, &buttons.closing})
            shown.insert(shown.end(), group->begin(), group->end());
        for (const PanelButton& b : shown)
            EXPECT_FALSE(list::buttonHelp(model, b, c).trimmed().isEmpty())
                << c.id.toStdString() << " button " << int(b.which());
    }
    // Keeps the test from passing on empty offers: over 70 cards, more than 300 touches means over
    // four a card on average.
    EXPECT_GT(touches, 300u) << "the sweep reaches many touches";
}

} // namespace
} // namespace brx
