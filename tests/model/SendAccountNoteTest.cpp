#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// In the cases below an unset and a false sent both count as not sent yet. Without a recipient the
// list stays empty, and the card's promise decides instead.
RecapRef recap(const QString& account, bool withRecipient, std::optional<bool> sent) {
    RecapRef r;
    r.account = account;
    if (withRecipient)
        r.to = {RecapRef::Recipient{QStringLiteral("Ann"), QStringLiteral("ann@y.com")}};
    r.emailSent = sent;
    return r;
}

PromiseRef promiseFor(std::optional<QString> account) {
    PromiseRef p;
    p.account = std::move(account);
    return p;
}

TEST(SendAccountNote, NamesTheAccountACardSendsFromWhenItIsNotConnected) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@work.com"))});

    const QString home = QStringLiteral("me@home.com");
    const std::optional<QString> homeNote = QStringLiteral("Connect me@home.com to send this.");
    struct Case {
        const char* what;
        // The lambdas capture home by reference, so they must run while this test's locals are
        // alive.
        std::function<void(Loop&)> shape;
        std::optional<QString> note;
    };
    for (const Case& c : std::vector<Case>{
             {"recap from another account", [&](Loop& l) { l.kind = Loop::Kind::recap; l.recap = recap(home, true, std::nullopt); }, homeNote},
             {"recap from the connected account", [&](Loop& l) { l.kind = Loop::Kind::recap; l.recap = recap("me@work.com", true, false); }, std::nullopt},
             {"address case differs", [&](Loop& l) { l.kind = Loop::Kind::recap; l.recap = recap("Me@Work.com", true, std::nullopt); },
              QStringLiteral("Connect Me@Work.com to send this.")},
             {"recap already sent, no promise", [&](Loop& l) { l.kind = Loop::Kind::recap; l.recap = recap(home, true, true); }, std::nullopt},
             {"recap without recipients falls to the promise",
              [&](Loop& l) {
                  l.kind = Loop::Kind::promise;
                  l.counterpartEmail = QStringLiteral("ann@y.com");
                  // This recap names the connected account, which by itself would give no note.
                  // Getting homeNote shows that the promise was asked.
                  l.recap = recap("me@work.com", false, std::nullopt);
                  l.promise = promiseFor(home);
              },
              homeNote},
             {"e-mail promise, no account", [&](Loop& l) { l.kind = Loop::Kind::promise; l.counterpartEmail = QStringLiteral("ann@y.com"); l.promise = promiseFor(std::nullopt); }, std::nullopt},
             {"follow-up", [&](Loop& l) { l.kind = Loop::Kind::followUp; l.counterpartEmail = QStringLiteral("ann@y.com"); l.promise = promiseFor(home); }, homeNote},
             {"follow-up without address", [&](Loop& l) { l.kind = Loop::Kind::followUp; l.promise = promiseFor(home); }, std::nullopt},
             {"reply", [&](Loop& l) { l.kind = Loop::Kind::reply; l.counterpartEmail = QStringLiteral("ann@y.com"); }, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        Loop l = test::requiredOnlyLoop();
        c.shape(l);
        EXPECT_EQ(sendAccountNote(model, l), c.note);
    }
}

} // namespace
} // namespace brx
