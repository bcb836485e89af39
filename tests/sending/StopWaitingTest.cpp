// Stopping waits on several follow-ups at once, and the waits let go without
// the user.

#include "sending/StopWaiting.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Cards share a title and counterpart unless told otherwise, so tests tell them apart by id.
Loop followUp(const char* id, const char* title = "Invoice for March") {
    Loop l = test::loop(q(id), LoopKind::followUp);
    l.title = q(title);
    l.counterpart = q("Bo Chen");
    return l;
}

TEST(StopWaitingLike, ClosesTheOpenOnesRemembersThePatternAndUndoesBoth) {
    Loop closed = followUp("f:3");
    closed.status = LoopStatus::done;
    struct Case {
        const char* name;
        QString pattern;
        bool known;
        const char* text;
    };
    // This is 28 characters long with its closing space. Adding "C" makes 29, one over what is
    // shown whole: the cut leaves these 28, the space is trimmed, and the toast reads "Acme…" with
    // no gap.
    const QString of28 = q("Invoice for March from Acme ");
    const Case cases[] = {
        {"28 characters shown whole", q("Invoice for March from Acme!"), false,
         "Stopped waiting on 2 more. Brenvix won't wait on “Invoice for March from Acme!” emails."},
        {"29 characters cut and trimmed", of28 + q("C"), false,
         "Stopped waiting on 2 more. Brenvix won't wait on “Invoice for March from Acme…” emails."},
        {"a pattern already kept", q("Invoice"), true,
         "Stopped waiting on 2 more. Brenvix won't wait on “Invoice” emails."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ActingModel acting;
        AppModel& model = *acting.model;
        // f:4 has the same title as f:1 and f:2 but isn't passed in below. It has to stay open,
        // which shows that the ids choose the cards and not the pattern.
        coreState(model).setLoops({followUp("f:1"), followUp("f:2"), closed, followUp("f:4")});
        coreState(model).mutatePrefs(
            [&](Preferences& p) { p.notWaitingOn = c.known ? TextList{c.pattern} : TextList{}; });
        // Cards and rules are copied before the call, so undo can be held against the exact
        // earlier state.
        const std::vector<Loop> before = test::cardsAsStored(model);
        const TextList rulesBefore = coreState(model).prefs().notWaitingOn;

        // Of the four ids, f:3 is already done and "gone" matches no card. Both are skipped
        // without harm, which is why the toast counts 2.
        sending::acceptStopWaitingLike(model, c.pattern, {q("f:2"), q("f:3"), q("f:1"), q("gone")});

        EXPECT_EQ(findLoop(model, q("f:1"))->resolution, q("Stopped waiting"));
        EXPECT_EQ(findLoop(model, q("f:2"))->resolution, q("Stopped waiting"));
        EXPECT_EQ(findLoop(model, q("f:4"))->status, LoopStatus::open);
        // A pattern already kept isn't added a second time, so the list has one entry in every
        // case.
        EXPECT_EQ(coreState(model).prefs().notWaitingOn, TextList{c.pattern});
        const Toast& toast = *coreState(model).toast();
        EXPECT_EQ(toast.text, q(c.text));
        // The toast names a rule to take back only if this call added it. Otherwise undo would
        // remove a rule the user had before.
        EXPECT_EQ(toast.undoRule, c.known ? std::nullopt : std::optional<QString>(c.pattern));
        // These follow the order of the model's list, not that of the ids passed in, where f:2
        // came first.
        EXPECT_EQ(test::ids(toast.undoAlso), (std::vector<QString>{q("f:1"), q("f:2")}));
        // The whole batch makes a single entry, titled by the pattern, and undo removes it again.
        ASSERT_EQ(listState(model).activity().size(), 1u);
        EXPECT_EQ(listState(model).activity().front().title, q("Emails starting “") + c.pattern + q("”"));

        EXPECT_TRUE(test::undoPutsBack(model, before));
        EXPECT_EQ(coreState(model).prefs().notWaitingOn, rulesBefore);
        EXPECT_TRUE(listState(model).activity().empty());
    }
}

TEST(StopWaitingOnAll, EveryFollowUpUnderOneToastEvenNone) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // g:1 isn't a follow-up, so it must stay open while the two around it close.
    coreState(model).setLoops({followUp("f:1"), test::loop(q("g:1")), followUp("f:2")});
    const std::vector<Loop> before = test::cardsAsStored(model);

    sending::stopWaitingOnAll(model);

    EXPECT_EQ(coreState(model).toast()->text, q("Stopped waiting on 2"));
    EXPECT_EQ(findLoop(model, q("g:1"))->status, LoopStatus::open);
    EXPECT_EQ(listState(model).activity().front().title, q("Everything you were waiting on"));
    EXPECT_TRUE(test::undoPutsBack(model, before));

    // With no follow-up left the call still shows a toast, counting 0.
    coreState(model).setLoops({test::loop(q("g:1"))});
    sending::stopWaitingOnAll(model);
    EXPECT_EQ(coreState(model).toast()->text, q("Stopped waiting on 0"));
}

TEST(LetGo, ListsTheWaitsClosedWithoutTheUserUntilSeen) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // An hour before the model's present time, so closings up to two minutes later are still in
    // the past when the list is marked as seen.
    const Timestamp seen = test::t0 - 3600;
    // The kind is set after followUp() so that one card can differ from the others in that alone.
    const auto letGo = [&](const char* id, const char* resolution, std::optional<Timestamp> at,
                           LoopKind kind = LoopKind::followUp) {
        Loop l = followUp(id);
        l.kind = kind;
        l.status = LoopStatus::done;
        l.resolution = q(resolution);
        l.closedAt = at;
        return l;
    };
    // Each card tests one condition: the two resolutions that count, closings before and exactly
    // at the seen time, a missing closing time, a wait the user stopped, and a card that isn't a
    // follow-up.
    coreState(model).setLoops({
        letGo("auto", "Sent by an automation", seen + 60),
        letGo("quiet", "Let go after three quiet weeks", seen + 120),
        letGo("before", "Let go after three quiet weeks", seen - 60),
        letGo("at", "Sent by an automation", seen),
        letGo("no-time", "Sent by an automation", std::nullopt),
        letGo("user", "Stopped waiting", seen + 60),
        letGo("reply", "Sent by an automation", seen + 60, LoopKind::reply),
    });

    // Nothing has been marked as seen yet, so age doesn't matter. The last three cards are left
    // out for good: no closing time, closed by the user, wrong kind.
    EXPECT_EQ(test::ids(sending::letGoLoops(model)), (std::vector<QString>{q("auto"), q("quiet"), q("before"), q("at")}));
    coreState(model).mutatePrefs([&](Preferences& p) { p.letGoSeenAt = seen; });
    // Only closings strictly later than the seen time remain, so "at", closed at that very moment,
    // drops out along with "before".
    EXPECT_EQ(test::ids(sending::letGoLoops(model)), (std::vector<QString>{q("auto"), q("quiet")}));
    sending::markLetGoSeen(model);
    // Marking stores the present time, which is later than every closing above, so the list ends
    // up empty.
    EXPECT_EQ(coreState(model).prefs().letGoSeenAt, test::t0);
    EXPECT_TRUE(sending::letGoLoops(model).empty());
}

} // namespace
} // namespace brx
