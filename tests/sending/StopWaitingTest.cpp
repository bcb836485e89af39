// Stopping waits on several follow-ups at once, and the waits let go without
// the user.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "sending/StopWaiting.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"
#include "tests/support/Undone.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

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
        model.core().setLoops({followUp("f:1"), followUp("f:2"), closed, followUp("f:4")});
        model.core().mutatePrefs([&](Preferences& p) { p.notWaitingOn = c.known ? TextList{c.pattern} : TextList{}; });
        const std::vector<Loop> before = test::cardsAsStored(model);
        const TextList rulesBefore = model.core().prefs().notWaitingOn;

        sending::acceptStopWaitingLike(model, c.pattern, {q("f:2"), q("f:3"), q("f:1"), q("gone")});

        EXPECT_EQ(model.findLoop(q("f:1"))->resolution, q("Stopped waiting"));
        EXPECT_EQ(model.findLoop(q("f:2"))->resolution, q("Stopped waiting"));
        EXPECT_EQ(model.findLoop(q("f:4"))->status, LoopStatus::open);
        EXPECT_EQ(model.core().prefs().notWaitingOn, TextList{c.pattern});
        const Toast& toast = *model.core().toast();
        EXPECT_EQ(toast.text, q(c.text));
        EXPECT_EQ(toast.undoRule, c.known ? std::nullopt : std::optional<QString>(c.pattern));
        EXPECT_EQ(test::ids(toast.undoAlso), (std::vector<QString>{q("f:1"), q("f:2")}));
        ASSERT_EQ(model.list().activity().size(), 1u);
        EXPECT_EQ(model.list().activity().front().title, q("Emails starting “") + c.pattern + q("”"));

        EXPECT_TRUE(test::undoPutsBack(model, before));
        EXPECT_EQ(model.core().prefs().notWaitingOn, rulesBefore);
        EXPECT_TRUE(model.list().activity().empty());
    }
}

TEST(StopWaitingOnAll, EveryFollowUpUnderOneToastEvenNone) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    model.core().setLoops({followUp("f:1"), test::loop(q("g:1")), followUp("f:2")});
    const std::vector<Loop> before = test::cardsAsStored(model);

    sending::stopWaitingOnAll(model);

    EXPECT_EQ(model.core().toast()->text, q("Stopped waiting on 2"));
    EXPECT_EQ(model.findLoop(q("g:1"))->status, LoopStatus::open);
    EXPECT_EQ(model.list().activity().front().title, q("Everything you were waiting on"));
    EXPECT_TRUE(test::undoPutsBack(model, before));

    model.core().setLoops({test::loop(q("g:1"))});
    sending::stopWaitingOnAll(model);
    EXPECT_EQ(model.core().toast()->text, q("Stopped waiting on 0"));
}

TEST(LetGo, ListsTheWaitsClosedWithoutTheUserUntilSeen) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Timestamp seen = test::t0 - 3600;
    const auto letGo = [&](const char* id, const char* resolution, std::optional<Timestamp> at,
                           LoopKind kind = LoopKind::followUp) {
        Loop l = followUp(id);
        l.kind = kind;
        l.status = LoopStatus::done;
        l.resolution = q(resolution);
        l.closedAt = at;
        return l;
    };
    model.core().setLoops({
        letGo("auto", "Sent by an automation", seen + 60),
        letGo("quiet", "Let go after three quiet weeks", seen + 120),
        letGo("before", "Let go after three quiet weeks", seen - 60),
        letGo("at", "Sent by an automation", seen),
        letGo("no-time", "Sent by an automation", std::nullopt),
        letGo("user", "Stopped waiting", seen + 60),
        letGo("reply", "Sent by an automation", seen + 60, LoopKind::reply),
    });

    EXPECT_EQ(test::ids(sending::letGoLoops(model)), (std::vector<QString>{q("auto"), q("quiet"), q("before"), q("at")}));
    model.core().mutatePrefs([&](Preferences& p) { p.letGoSeenAt = seen; });
    EXPECT_EQ(test::ids(sending::letGoLoops(model)), (std::vector<QString>{q("auto"), q("quiet")}));
    sending::markLetGoSeen(model);
    EXPECT_EQ(model.core().prefs().letGoSeenAt, test::t0);
    EXPECT_TRUE(sending::letGoLoops(model).empty());
}

} // namespace
} // namespace brx
