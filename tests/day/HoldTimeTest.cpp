/*
 * Checks which cards may get a hold on the calendar. The first test keeps a usable account in
 * place and varies the card; the second keeps a card that qualifies and varies the accounts. Each
 * refusal therefore has a single cause.
 */
#include "day/HoldTime.h"

#include "foundation/APIError.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <functional>

namespace brx::hold_time_test {
namespace {

using Kind = Loop::Kind;

TEST(HoldTime, WhichCardsMayBeHeld) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    // Without an account every case would be refused, and the ones expecting false would prove
    // nothing.
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@x.com"))});
    const struct {
        const char* name;
        Kind kind;
        // Runs last, after the source and kind are set, so a case can override either or add one
        // disqualifying detail.
        std::function<void(Loop&)> change;
        bool held;
    } cases[] = {
        {"a reply", Kind::reply, [](Loop&) {}, true},
        {"a promise", Kind::promise, [](Loop&) {}, true},
        {"a hand-off", Kind::handoff, [](Loop&) {}, true},
        {"a review from GitHub", Kind::review, [](Loop& l) { l.source = Loop::Source::github; }, true},
        {"an invitation", Kind::review, [](Loop& l) { l.source = Loop::Source::calendar; }, false},
        {"a follow-up", Kind::followUp, [](Loop&) {}, false},
        {"an approval", Kind::approval, [](Loop&) {}, false},
        {"a question", Kind::question, [](Loop&) {}, false},
        {"a wait", Kind::waiting, [](Loop&) {}, false},
        {"a recap", Kind::recap, [](Loop&) {}, false},
        {"a reminder", Kind::reminder, [](Loop&) {}, false},
        {"a card being sent", Kind::reply, [](Loop& l) { l.status = Loop::Status::sending; }, false},
        {"a closed card", Kind::reply, [](Loop& l) { l.status = Loop::Status::done; }, false},
        {"a demo card", Kind::reply, [](Loop& l) { l.isDemo = true; }, false},
        {"a card already held", Kind::reply, [](Loop& l) { l.hold = HoldRef{}; }, false},
    };
    for (const auto& c : cases) {
        Loop loop = test::requiredOnlyLoop();
        // Mail is the starting source. For reviews the source decides: one from GitHub may be
        // held, but an invitation from the calendar may not.
        loop.source = Loop::Source::gmail;
        loop.kind = c.kind;
        c.change(loop);
        // For the card already held, an empty HoldRef is enough: having a hold at all blocks
        // another, whatever is in it.
        EXPECT_EQ(day::canHold(model, loop), c.held) << c.name;
    }
}

// The same reply card is tried against three sets of accounts, so only the accounts can change the
// answer.
TEST(HoldTime, NeedsAGoogleAccountWithAnAddress) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    Loop loop = test::requiredOnlyLoop();
    loop.kind = Kind::reply;
    EXPECT_FALSE(day::canHold(model, loop)) << "no account";
    GoogleAccount noAddress = test::googleAccount(QStringLiteral("me@x.com"));
    // An account can be connected without a known address, and it then counts as no account for
    // holding.
    noAddress.email.reset();
    sourcesState(model).setGoogleAccounts({noAddress});
    EXPECT_FALSE(day::canHold(model, loop)) << "an account without an address";
    // The account without an address comes first in the list, which shows that it does not stop a
    // usable one after it from being found.
    sourcesState(model).setGoogleAccounts({noAddress, test::googleAccount(QStringLiteral("me@x.com"))});
    EXPECT_TRUE(day::canHold(model, loop)) << "one account with an address";
}

} // namespace
} // namespace brx::hold_time_test
