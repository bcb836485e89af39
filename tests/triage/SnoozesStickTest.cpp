// A put-off card while fresh copies of it arrive: the set-aside state table,
// the wrote-again line and "Keep aside". Berlin time in US English.

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "sending/PutOff.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"
#include "model/records/Moment.h"
#include "triage/SnoozeOption.h"
#include "triage/WroteAgainLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace snoozes_stick_test {
namespace {

using test::q;

const QTimeZone kAsideZone("Europe/Berlin");

// 2024-06-12 (a Wednesday) at `h`:`mi` in Berlin, or `d` days on.
Timestamp at(int h, int mi = 0, int d = 12) { return test::inZone(kAsideZone, 2024, 6, d, h, mi); }

const Timestamp kNow = at(10);
const Timestamp kMessage = at(9);

HoldRef hold(const char* id) { return HoldRef{q(id), q("me@acme.com"), at(14), at(15)}; }

using Opt = std::optional<Timestamp>;

TEST(SnoozesStick, SetAsideStateTable) {
    struct Case {
        const char* name;
        std::function<void(Loop& stored, Loop& copy)> set;
        Opt snoozedUntil, setAsideForThem, wroteWhileAside;
        const char* hold;
    };
    const Case cases[] = {
        {"same message: stays put off with the stored set-aside",
         [](Loop& s, Loop& c) {
             s.snoozedUntil = at(16);
             s.setAsideForThem = at(8);
             s.hold = hold("h1");
             c.wroteWhileAside = at(17);
         },
         at(16), at(8), at(17), "h1"},
        {"same message: the stored lack of a set-aside replaces the copy's",
         [](Loop& s, Loop& c) {
             s.snoozedUntil = at(16);
             c.setAsideForThem = at(8);
         },
         at(16), {}, {}, nullptr},
        {"the copy put off by its source keeps its own; only the hold is carried",
         [](Loop& s, Loop& c) {
             s.snoozedUntil = at(16);
             s.setAsideForThem = at(8);
             s.wroteWhileAside = at(18);
             s.hold = hold("h1");
             c.snoozedUntil = at(12);
             c.receivedAt = at(9, 30);
         },
         at(12), {}, {}, "h1"},
        {"the copy's own hold wins",
         [](Loop& s, Loop& c) {
             s.hold = hold("h1");
             c.hold = hold("h2");
         },
         {}, {}, {}, "h2"},
        {"a new message on a plain put-off: back now, with the offer",
         [](Loop& s, Loop& c) {
             s.snoozedUntil = at(9, 0, 13);
             c.receivedAt = at(9, 30);
         },
         {}, {}, at(9, 0, 13), nullptr},
        {"a new message on a card set aside for its person: back, no offer",
         [](Loop& s, Loop& c) {
             s.snoozedUntil = at(9, 0, 19);
             s.setAsideForThem = at(8);
             c.receivedAt = at(9, 30);
         },
         {}, {}, {}, nullptr},
        {"put off until exactly now counts as not put off",
         [](Loop& s, Loop&) {
             s.snoozedUntil = kNow;
             s.setAsideForThem = at(8);
         },
         {}, {}, {}, nullptr},
        {"back with an offer: the same message keeps it",
         [](Loop& s, Loop&) { s.wroteWhileAside = at(16); },
         {}, {}, at(16), nullptr},
        {"back with an offer: a second new message drops it",
         [](Loop& s, Loop& c) {
             s.wroteWhileAside = at(16);
             c.receivedAt = at(9, 45);
         },
         {}, {}, {}, nullptr},
        {"an offer whose moment is now has passed",
         [](Loop& s, Loop&) { s.wroteWhileAside = kNow; },
         {}, {}, {}, nullptr},
        {"the copy's own offer wins",
         [](Loop& s, Loop& c) {
             s.wroteWhileAside = at(16);
             c.wroteWhileAside = at(15);
         },
         {}, {}, at(15), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop stored = test::loop(q("g:1"));
        stored.receivedAt = kMessage;
        Loop copy = stored;
        c.set(stored, copy);
        Loop::carrySetAside(copy, stored, kNow);
        EXPECT_EQ(copy.snoozedUntil, c.snoozedUntil);
        EXPECT_EQ(copy.setAsideForThem, c.setAsideForThem);
        EXPECT_EQ(copy.wroteWhileAside, c.wroteWhileAside);
        EXPECT_EQ(copy.hold ? copy.hold->eventID : QString(), c.hold ? q(c.hold) : QString());
    }
}

// Only open cards carry their put-off state into the next copy.
TEST(SnoozesStick, ACardNoLongerOpenCarriesNothing) {
    test::ActingModel acting(kNow);
    AppModel& model = *acting.model;
    Loop stored = test::loop(q("g:1"));
    stored.receivedAt = kMessage;
    stored.status = Loop::Status::done;
    stored.snoozedUntil = at(16);
    stored.wroteWhileAside = at(17);
    coreState(model).setLoops({stored});
    Loop copy = test::loop(q("g:1"));
    copy.receivedAt = kMessage;
    takeIncomingLoop(model, copy);
    const Loop& merged = *findLoop(model, q("g:1"));
    EXPECT_FALSE(merged.snoozedUntil.has_value());
    EXPECT_FALSE(merged.wroteWhileAside.has_value());
}

TEST(SnoozesStick, WroteAgainLineOnlyWhileTheOfferHolds) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const test::ScopedLocale english;
    struct Case {
        const char* name;
        const char* counterpart;
        std::function<void(Loop&)> set;
        const char* line; // none: no line and no offer
    };
    const Case cases[] = {
        {"a first name", "Ana Souza", [](Loop&) {},
         "Ana wrote again \u00B7 you'd set this aside until tomorrow at 9:00\u202fAM"},
        {"no name: They", "", [](Loop&) {},
         "They wrote again \u00B7 you'd set this aside until tomorrow at 9:00\u202fAM"},
        {"later today reads as the time", "Ana Souza", [](Loop& l) { l.wroteWhileAside = at(16, 30); },
         "Ana wrote again \u00B7 you'd set this aside until 4:30\u202fPM"},
        {"put off again", "Ana Souza", [](Loop& l) { l.snoozedUntil = at(11); }, nullptr},
        {"put off until a time already past still offers", "Ana Souza", [](Loop& l) { l.snoozedUntil = kNow; },
         "Ana wrote again \u00B7 you'd set this aside until tomorrow at 9:00\u202fAM"},
        {"the moment has come", "Ana Souza", [](Loop& l) { l.wroteWhileAside = kNow; }, nullptr},
        {"done", "Ana Souza", [](Loop& l) { l.status = Loop::Status::done; }, nullptr},
        {"never cut short", "Ana Souza", [](Loop& l) { l.wroteWhileAside.reset(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting(kNow);
        AppModel& model = *acting.model;
        Loop card = test::loop(q("g:1"));
        card.counterpart = q(c.counterpart);
        card.wroteWhileAside = at(9, 0, 13);
        c.set(card);
        coreState(model).setLoops({test::loop(q("other")), card});
        const std::vector<Loop> before = test::cardsAsStored(model);

        const std::optional<QString> line = triage::wroteAgainAsideLine(model, card);
        EXPECT_EQ(line, c.line ? std::optional<QString>(QString::fromUtf8(c.line)) : std::nullopt);

        sending::keepAside(model, card.id);
        const Loop& after = *findLoop(model, card.id);
        if (!c.line) {
            EXPECT_EQ(test::cardsAsStored(model), before);
            EXPECT_FALSE(coreState(model).toast().has_value());
            continue;
        }
        EXPECT_EQ(after.snoozedUntil, card.wroteWhileAside);
        ASSERT_TRUE(coreState(model).toast().has_value());
        ASSERT_TRUE(coreState(model).toast()->undo.has_value());
        EXPECT_EQ(*coreState(model).toast()->undo, card);
        EXPECT_FALSE(triage::wroteAgainAsideLine(model, after).has_value());
    }
}

// The card's line follows its card and the clock without a rebuild of the
// card: it comes with a copy that cut a put-off short, turns its words at
// midnight and goes when the remembered moment passes.
TEST(SnoozesStick, TheLineOfAShownCardFollowsTheListAndTheClock) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const test::ScopedLocale english;
    test::ActingModel acting(at(22));
    AppModel& model = *acting.model;
    Loop card = test::loop(q("g:1"));
    card.counterpart = q("Ana Souza");
    coreState(model).setLoops({card});
    auto* line = triage::WroteAgainLineModel::forCard(model, card.id, [] {}, 13, nullptr);
    EXPECT_FALSE(line->shown());

    card.wroteWhileAside = at(9, 0, 13);
    coreState(model).setLoops({card});
    EXPECT_EQ(line->text(), QString::fromUtf8("Ana wrote again \u00B7 you'd set this aside until tomorrow at 9:00\u202fAM"));
    list::advanceClock(model, at(0, 30, 13));
    EXPECT_EQ(line->text(), QString::fromUtf8("Ana wrote again \u00B7 you'd set this aside until 9:00\u202fAM"));
    list::advanceClock(model, at(9, 0, 13));
    EXPECT_FALSE(line->shown());
    delete line;
}

TEST(SnoozesStick, KeepAsideOfAnUnknownCardChangesNothing) {
    test::ActingModel acting(kNow);
    AppModel& model = *acting.model;
    Loop card = test::loop(q("g:1"));
    card.wroteWhileAside = at(16);
    coreState(model).setLoops({card});
    sending::keepAside(model, q("g:2"));
    EXPECT_EQ(*findLoop(model, q("g:1")), card);
    EXPECT_FALSE(coreState(model).toast().has_value());
}

} // namespace
} // namespace snoozes_stick_test
} // namespace brx
