/*
 * Checks how a toast compares with another, how long it stays visible, which payloads make it
 * undoable, and what its offer says and does. Most tests start from a plain toast at one fixed
 * moment, apply one change from a table of small lambdas and look at the result. Tests that need
 * the app build an OwnedModel, put the toast in through CoreState::setToast and watch toastChanged
 * with a signal spy. Visibility checks pass the time in as an argument, so they don't wait on a
 * real clock.
 */
#include "model/Toast.h"
#include "day/ToastOffers.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/records/FirstThing.h"
#include "model/records/JoinedReport.h"
#include "model/records/MovedHold.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <QUrl>
#include <functional>
#include <optional>

using namespace brx;

namespace {

using brx::test::q;

// The half second is exact in binary floating point, so adding whole seconds lands exactly on a
// boundary: five seconds on is 700000005.5, with no rounding.
const Timestamp kToastAt{700000000.5};

// Sets only the id and title, so two cards built here differ by id alone and the rest keeps Loop's
// defaults.
Loop lunchCard(const char* id) {
    Loop loop;
    loop.id = q(id);
    loop.title = q("Lunch next week?");
    return loop;
}

// The start of a slot at a local wall-clock time.
DateInterval localSlot(int y, int mo, int d, int h, int mi) { return DateInterval{test::local(QDate(y, mo, d), h, mi), 1800}; }

} // namespace

TEST(Toast, PlainToastCarriesNothingElse) {
    const Toast a = Toast::plain(q("Dismissed"), kToastAt);
    const Toast b = Toast::plain(q("Dismissed"), kToastAt);
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isEmpty());
    // Each plain toast gets its own id, so the id is copied across first; the comparison then
    // covers whatever else plain() filled in.
    Toast same = b;
    same.id = a.id;
    EXPECT_EQ(a, same);
    // The optionals are tested for presence, not for what they hold. firstThingBefore would count
    // even if it recorded "none", because its outer layer would be set.
    EXPECT_FALSE(a.offer || a.shownFrom || a.firstThingBefore || a.canUndo() || a.needsAttention);
}

// The lifetime is 5 seconds, or 8 with an offer, counted from shownFrom when that is set and
// otherwise from the toast's own time. The end is exclusive: a plain toast is up at 4.9 s and gone
// at 5 s. There is no lower bound, so a toast asked about before its start counts as visible.
TEST(Toast, StaysUpForItsLifetimeFromItsStart) {
    struct Case {
        const char* name;
        bool offer;
        std::optional<double> shownAfter; // seconds after `at`
        double at;                        // seconds after `at` asked about
        bool up;
    };
    // Lateness and offer add up: an offer shown 3 s late ends at 3 + 8 = 11 s, so it is still up
    // at 10.9 s. A plain toast shown 3 s late ends at 3 + 5 = 8 s.
    const Case cases[] = {
        {"plain, 4.9 s", false, std::nullopt, 4.9, true},
        {"plain, 5 s", false, std::nullopt, 5, false},
        {"offer, 7.9 s", true, std::nullopt, 7.9, true},
        {"offer, 8 s", true, std::nullopt, 8, false},
        {"shown 3 s late, 7.9 s", false, 3, 7.9, true},
        {"shown 3 s late, 8 s", false, 3, 8, false},
        {"offer shown 3 s late, 10.9 s", true, 3, 10.9, true},
        {"before its start", false, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Toast toast = Toast::plain(q("Allowed"), kToastAt);
        if (c.offer) toast.offer = ToastOffer::cancelInvite(q("gmail:1"));
        if (c.shownAfter) toast.shownFrom = kToastAt + *c.shownAfter;
        // A late start moves the window but does not lengthen it, so only the offer decides the
        // expected value.
        EXPECT_EQ(toast.lifetime(), c.offer ? 8.0 : 5.0);
        EXPECT_EQ(toastVisible(toast, kToastAt + c.at), c.up);

        // A fresh model for each case keeps an earlier toast from deciding the answer. The
        // overload that takes a model must agree with the one that takes a toast.
        OwnedModel modelOwned;
        AppModel& model = *modelOwned;
        coreState(model).setToast(toast);
        EXPECT_EQ(toastVisible(model, kToastAt + c.at), c.up);
    }
    // With no toast set there is nothing to show, whatever the time.
    OwnedModel emptyOwned;
    AppModel& empty = *emptyOwned;
    EXPECT_FALSE(toastVisible(empty, kToastAt));
}

TEST(Toast, EqualityCoversEveryField) {
    const Toast base = Toast::plain(q("Stopped waiting"), kToastAt);
    using Change = std::function<void(Toast&)>;
    // Each lambda changes one field of a copy of the base, and the name goes into the failure
    // trace. A field is checked only if it has a row, so a new Toast field needs one here. The
    // firstThingBefore row uses emplace because assigning std::nullopt would clear the outer
    // optional and leave the copy equal to the base.
    const std::pair<const char*, Change> changes[] = {
        {"text", [](Toast& t) { t.text = q("Stopped"); }},
        {"undo", [](Toast& t) { t.undo = lunchCard("gmail:1"); }},
        {"newerTookOver", [](Toast& t) { t.newerTookOver = true; }},
        {"undoAlso", [](Toast& t) { t.undoAlso.push_back(lunchCard("gmail:2")); }},
        {"offer", [](Toast& t) { t.offer = ToastOffer::cancelInvite(q("gmail:1")); }},
        {"logged", [](Toast& t) { t.logged.push_back(q("a")); }},
        {"undoMoves", [](Toast& t) { t.undoMoves.push_back(MovedHold{q("e"), q("me@x.com"), {kToastAt, 60}, {kToastAt + 60, 60}}); }},
        {"needsAttention", [](Toast& t) { t.needsAttention = true; }},
        {"undoLinear", [](Toast& t) { t.undoLinear = LinearIssueRef{q("1"), q("ENG-1"), Url(q("https://linear.app/x"))}; }},
        {"undoJoin", [](Toast& t) { t.undoJoin = JoinedReport{q("fix:1"), std::nullopt, std::nullopt, lunchCard("gmail:3")}; }},
        {"undoBroughtBack", [](Toast& t) { t.undoBroughtBack = BroughtBack{q("gmail:4"), std::nullopt, {}}; }},
        {"firstThingBefore, recorded as none", [](Toast& t) { t.firstThingBefore.emplace(std::nullopt); }},
        {"shownFrom", [](Toast& t) { t.shownFrom = kToastAt + 3; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Toast changed = base;
        change(changed);
        // Uses == inside EXPECT_FALSE so that the equality operator itself is what gets tested.
        EXPECT_FALSE(changed == base);
        // Guards against an equality that says "different" whenever a payload is present.
        EXPECT_EQ(changed, changed);
    }

    // The inner layer of the first-thing payload is compared too.
    Toast none = base, some = base;
    // Both outer optionals are set here, so the two toasts differ only in whether the inner one
    // holds a value.
    none.firstThingBefore.emplace(std::nullopt);
    some.firstThingBefore.emplace(FirstThing{20260316, q("gmail:1"), std::nullopt, true});
    EXPECT_FALSE(none == some);

    // Offers: same case and equal payloads.
    EXPECT_EQ(ToastOffer::fewerFrom(q("a@x.com"), q("Ann")), ToastOffer::fewerFrom(q("a@x.com"), q("Ann")));
    // The address is the same and only the name differs, so comparing the address alone would not
    // be enough.
    EXPECT_FALSE(ToastOffer::fewerFrom(q("a@x.com"), q("Ann")) == ToastOffer::fewerFrom(q("a@x.com"), q("Anne")));
    // Both offers carry the same id, so it takes more than the shared payload to tell them apart.
    EXPECT_FALSE(ToastOffer::cancelInvite(q("gmail:1")) ==
                 ToastOffer::sendInvite(q("gmail:1"), DateInterval{kToastAt, 1800}));
    // Canonically equal text is equal: "é" composed and decomposed.
    Toast composed = base, decomposed = base;
    // The composed word has four UTF-16 units and the decomposed one five. QString's own ==
    // compares units and would call them different, so toast equality has to do more than that.
    composed.text = q("Caf\u00E9");
    decomposed.text = q("Cafe\u0301");
    EXPECT_EQ(composed, decomposed);
}

// setToast emits toastChanged only when the new value differs from the one held. Repeating an
// equal toast is therefore silent, while a changed field or a cleared toast gives one notice each.
TEST(Toast, SettingAnEqualToastSendsNoChangeNotice) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // A spy counts only signals sent after it is made, so it has to exist before the first
    // setToast.
    QSignalSpy toasted(&coreState(model), &CoreState::toastChanged);
    Toast toast = Toast::plain(q("Snoozed"), kToastAt);
    toast.offer = ToastOffer::stopWaitingLike(q("Re: build"), {q("gmail:1")});

    coreState(model).setToast(toast);
    coreState(model).setToast(toast);
    EXPECT_EQ(toasted.count(), 1);

    // The id and text stay the same; a new start time alone is enough to count as a change.
    toast.shownFrom = kToastAt + 1;
    coreState(model).setToast(toast);
    EXPECT_EQ(toasted.count(), 2);

    coreState(model).setToast(std::nullopt);
    EXPECT_EQ(toasted.count(), 3);
}

TEST(Toast, OnlyPayloadsThatUndoTakesBackMakeItUndoable) {
    using Change = std::function<void(Toast&)>;
    // Each row sets a single payload on a plain toast, which shows that any one of these is enough
    // without the others.
    const std::pair<const char*, Change> undoable[] = {
        {"undo", [](Toast& t) { t.undo = lunchCard("gmail:1"); }},
        {"undoAlso", [](Toast& t) { t.undoAlso.push_back(lunchCard("gmail:2")); }},
        {"undoAdded", [](Toast& t) { t.undoAdded = q("added:1"); }},
        {"undoHold", [](Toast& t) { t.undoHold = q("hold"); }},
        {"undoCalendar", [](Toast& t) { t.undoCalendar.push_back(HoldRef{q("e"), q("me@x.com"), kToastAt, kToastAt + 60}); }},
        {"undoMoves", [](Toast& t) { t.undoMoves.push_back(MovedHold{q("e"), q("me@x.com"), {kToastAt, 60}, {kToastAt + 60, 60}}); }},
        {"undoTaught", [](Toast& t) { t.undoTaught = q("a lesson"); }},
        {"undoLinear", [](Toast& t) { t.undoLinear = LinearIssueRef{q("1"), q("ENG-1"), Url(q("https://linear.app/x"))}; }},
        {"undoJoin", [](Toast& t) { t.undoJoin = JoinedReport{q("fix:1"), std::nullopt, std::nullopt, lunchCard("gmail:3")}; }},
        {"undoBroughtBack", [](Toast& t) { t.undoBroughtBack = BroughtBack{q("gmail:4"), std::nullopt, {}}; }},
    };
    // These payloads travel with a toast but do not make canUndo() true by themselves, even where
    // the field name starts with "undo".
    const std::pair<const char*, Change> notUndoable[] = {
        {"undoRule", [](Toast& t) { t.undoRule = q("Re: build"); }},
        {"undoNext", [](Toast& t) { t.undoNext = q("next"); }},
        {"undoFewer and logged", [](Toast& t) { t.undoFewer = q("a@x.com"); t.logged.push_back(q("l1")); }},
        {"undoNeverFrom", [](Toast& t) { t.undoNeverFrom = q("x.com"); }},
        {"undoBroughtIn", [](Toast& t) { t.undoBroughtIn = q("x.com"); }},
        {"firstThingBefore", [](Toast& t) { t.firstThingBefore.emplace(std::nullopt); }},
        {"offer", [](Toast& t) { t.offer = ToastOffer::cancelInvite(q("gmail:1")); }},
    };
    for (const auto& [name, change] : undoable) {
        SCOPED_TRACE(name);
        Toast toast = Toast::plain(q("Done"), kToastAt);
        change(toast);
        EXPECT_TRUE(toast.canUndo());
    }
    for (const auto& [name, change] : notUndoable) {
        SCOPED_TRACE(name);
        Toast toast = Toast::plain(q("Done"), kToastAt);
        change(toast);
        EXPECT_FALSE(toast.canUndo());
        // Adding a card to the same toast turns canUndo() on, so the payloads above do not block
        // undoing; they just don't count towards it.
        toast.undo = lunchCard("gmail:1");
        EXPECT_TRUE(toast.canUndo());
    }
}

TEST(ToastOffer, ButtonAndHelpTexts) {
    struct Case {
        ToastOffer offer;
        const char* button;
        const char* help;
    };
    // The Linear wording depends on the link's host, compared without regard to case. A subdomain
    // such as eu.LINEAR.app matches, while notlinear.app, linear.app.evil.com and a mailto address
    // at that domain get the browser wording. "Stop 3" is the number of ids passed in. Invite
    // times use a 12-hour clock with padded minutes and a narrow no-break space (U+202F) before AM
    // or PM; an ordinary space would fail the comparison.
    const Case cases[] = {
        {ToastOffer::stopWaitingLike(q("Re: build"), {q("a"), q("b"), q("c")}), "Stop 3 like it",
         "Stop waiting on others that start the same way, and future ones"},
        {ToastOffer::open(q("Open ENG-12"), Url(q("https://linear.app/acme/issue/ENG-12"))), "Open ENG-12",
         "Open it in Linear"},
        {ToastOffer::open(q("Open"), Url(q("https://eu.LINEAR.app/acme"))), "Open", "Open it in Linear"},
        {ToastOffer::open(q("Open"), Url(q("https://notlinear.app/acme"))), "Open", "Open it in your browser"},
        {ToastOffer::open(q("Open"), Url(q("https://linear.app.evil.com/x"))), "Open", "Open it in your browser"},
        {ToastOffer::open(q("Open"), Url(q("https://github.com/acme/app/pull/3"))), "Open", "Open it in your browser"},
        {ToastOffer::open(q("Open"), Url(q("mailto:ann@linear.app"))), "Open", "Open it in your browser"},
        {ToastOffer::fewerFrom(q("ann@x.com"), q("Ann")), "Fewer from Ann", "From now on, show only Ann's clearest asks"},
        {ToastOffer::sendInvite(q("gmail:1"), localSlot(2026, 3, 3, 15, 0)), "Send the invite",
         "Put Tue, Mar 3, 3:00\u202FPM on your calendar with them invited, with 8 seconds to undo"},
        {ToastOffer::sendInvite(q("gmail:1"), localSlot(2026, 12, 20, 9, 5)), "Send the invite",
         "Put Sun, Dec 20, 9:05\u202FAM on your calendar with them invited, with 8 seconds to undo"},
        {ToastOffer::cancelInvite(q("gmail:1")), "Undo", "Stop the invite before it goes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        EXPECT_EQ(c.offer.buttonText(), q(c.button));
        EXPECT_EQ(c.offer.helpText(), q(c.help));
    }
}

TEST(ToastOffer, AcceptingOpenOrCancelInviteTakesTheToastAway) {
    struct Case {
        const char* name;
        ToastOffer offer;
        // Empty means that no link may be opened at all.
        std::optional<const char*> opened;
    };
    // Only the web address reaches the opener; file and javascript links are refused, and
    // cancelling an invite opens nothing.
    const Case cases[] = {
        {"web link", ToastOffer::open(q("Open"), Url(q("https://linear.app/acme/issue/ENG-12"))),
         "https://linear.app/acme/issue/ENG-12"},
        {"file link refused", ToastOffer::open(q("Open"), Url(q("file:///etc/passwd"))), std::nullopt},
        {"script link refused", ToastOffer::open(q("Open"), Url(q("javascript:alert(1)"))), std::nullopt},
        {"cancel invite", ToastOffer::cancelInvite(q("gmail:1")), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedModel modelOwned;
        AppModel& model = *modelOwned;
        QStringList opened;
        // Replaces the model's link opener with a recorder, so no browser starts and each opened
        // address can be checked. Returning true reports success.
        openWebLink(model) = [&](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        Toast toast = Toast::plain(q("Filed"), kToastAt);
        toast.offer = c.offer;
        coreState(model).setToast(toast);
        // Made after setToast, so the single notice counted below is the toast going away and not
        // its arrival.
        QSignalSpy toasted(&coreState(model), &CoreState::toastChanged);

        day::acceptOffer(model, *coreState(model).toast()->offer);

        // The toast goes even when its link was refused, so a rejected link does not leave the
        // offer on screen.
        EXPECT_FALSE(coreState(model).toast().has_value());
        EXPECT_EQ(toasted.count(), 1);
        // Comparing whole lists also catches a link opened twice.
        EXPECT_EQ(opened, c.opened ? QStringList{q(*c.opened)} : QStringList{});
    }
}
