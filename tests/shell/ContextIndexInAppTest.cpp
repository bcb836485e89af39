// The context index as the program runs it, with a fresh home and a fake
// Gmail: the app's own wiring and task cycles on the fake clock fill the
// index with the inbox's threads and the cards, mail the sync cycle reads is
// searchable within seconds, and turning the setting off erases the index's
// file and the chats while turning it on again starts over.
#include "context/ClearChats.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextStore.h"
#include "foundation/AppFolder.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "google/GoogleConnect.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "shell/Tasks.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ServedModel.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeMail;

const QString kOwner = QStringLiteral("me@firm.example");
constexpr qint64 kStartUnix = 1778307200;

// A fresh home, made before the model so that its folder is the model's.
struct FreshHome {
    FreshHome() {
        resetAppSupportFolderForTests();
        LocalCipher::resetKeyCacheForTesting();
    }
    ~FreshHome() {
        resetAppSupportFolderForTests();
        LocalCipher::resetKeyCacheForTesting();
    }
    QTemporaryDir dir;
    test::ScopedHome home{dir.path()};
};

FakeMail mail(const QString& id, const QString& subject, qint64 at) {
    return FakeMail{id, QStringLiteral("t-") + id, QStringLiteral("Ana Lima <ana@acme.example>"), kOwner, subject,
                    subject + QStringLiteral(" — can you look?"), at, {QStringLiteral("INBOX")}, {},
                    QStringLiteral("text/plain")};
}

// The program past its first run on a connected account, its services
// those of the tests' fake server; the menu bar's check and the trackers'
// cycle have their own tests and do nothing here, and the start of the
// services starts only the index (the account is connected already).
struct RunningApp : FreshHome, test::ServedModelWithSecrets {
    test::FakeMailbox mailbox{server, kOwner};
    std::shared_ptr<GoogleAuth> auth;

    RunningApp() {
        store.install();
        agree(true);
        model->core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.hasOnboarded = true;
            p.dataSharingVersion = 4;
            // The notice of the updated policy was shown: search runs.
            p.contextNoticeShownAt = Timestamp{0};
            p.googleAccounts = {kOwner};
            p.contextSearch = true;
        });
        model->sources().setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                     {QString(Keychain::brenvixSession), QStringLiteral("sess")},
                                     {QString(Keychain::brenvixRenewal), QStringLiteral("renew")}});
        test::serveDecisions(server, QStringLiteral("/openai/v1/decisions"));
        model->core().exactNow = Timestamp::fromUnixSeconds(double(kStartUnix));
        auth = google::makeGoogleAuth(*model);
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kStartUnix) + 86400)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kOwner;
        account.aliasesReadAt = model->core().exactNow;
        model->sources().setGoogleAccounts({account});
        model->taskBeats.menuBarCheck = [](AppModel&) -> QCoro::Task<> { co_return; };
        model->taskBeats.trackers = [](AppModel&) -> QCoro::Task<> { co_return; };
        model->taskBeats.serviceStart = [](AppModel& m) -> QCoro::Task<> {
            context::startContextIndexing(m);
            co_return;
        };
    }
    ~RunningApp() { shell::stopTasks(*model); }

    ContextIndexState& index() { return *model->agents().contextIndex; }
    bool holds(const QString& key) { return test::finish(index().store->hit(key)).has_value(); }
    QString indexFile() const {
        return *appSupportFolder() + QLatin1Char('/') + QLatin1String(ContextStore::kFileName);
    }
    // Lets `seconds` of fake time go by, a second at a time, the event loop
    // running between.
    void runFor(double seconds) {
        for (double gone = 0; gone < seconds; gone += 1) {
            world.clock.advance(1);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
        }
    }
    // Runs until `done` holds, letting at most `seconds` of fake time go by
    // (then the work under way is waited for without more time going by);
    // whether it held. Each half second of fake time waits a little real
    // time first, so that work on the store's worker on a busy machine does
    // not fall behind the fake clock.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double gone = 0; gone < seconds; gone += 0.5) {
            if (test::spinUntil(done, 40)) return true;
            world.clock.advance(0.5);
        }
        return test::spinUntil(done, 3000);
    }
};

TEST(ContextIndexInApp, KeepsTheInboxAndCardsAndFollowsTheSetting) {
    RunningApp app;
    app.mailbox.add(mail(QStringLiteral("m1"), QStringLiteral("Deck for Friday"), kStartUnix - 3600));
    app.mailbox.add(mail(QStringLiteral("m2"), QStringLiteral("Budget review"), kStartUnix - 7200));
    shell::startTasks(*app.model);

    // The first run: the cycle reads the inbox and the pass indexes the cards.
    ASSERT_TRUE(app.runUntil([&] { return app.index().running; }, 10));
    EXPECT_TRUE(app.runUntil([&] { return app.holds(QStringLiteral("gmail:") + kOwner + QStringLiteral(":t-m1")); }, 30));
    EXPECT_TRUE(app.runUntil([&] { return app.holds(QStringLiteral("gmail:") + kOwner + QStringLiteral(":t-m2")); }, 5));
    EXPECT_TRUE(app.runUntil([&] { return app.holds(QStringLiteral("card:gmail:t-m1")); }, 30));

    // New mail, read by the next 60 s cycle, is searchable within 3 s.
    app.mailbox.add(mail(QStringLiteral("m3"), QStringLiteral("Offsite plans"), kStartUnix + 30));
    const QString third = QStringLiteral("gmail:") + kOwner + QStringLiteral(":t-m3");
    ASSERT_TRUE(app.runUntil([&] { return app.mailbox.fetches(QStringLiteral("m3")) > 0; }, 70));
    EXPECT_TRUE(app.runUntil([&] { return app.holds(third); }, 3));

    // Off: the file goes and the chats are cleared, once.
    // Saved as when the user leaves the app.
    context::saveContextIndexIfDue(*app.model);
    ASSERT_TRUE(app.runUntil([&] { return QFileInfo::exists(app.indexFile()); }, 5));
    const int clearedBefore = context::chatsClearedCount();
    app.model->core().mutatePrefs([](Preferences& p) { p.contextSearch = false; });
    EXPECT_TRUE(app.runUntil([&] { return !app.index().running && !QFileInfo::exists(app.indexFile()); }, 35));
    app.runFor(35);
    EXPECT_EQ(context::chatsClearedCount(), clearedBefore + 1);
    EXPECT_FALSE(app.holds(third));

    // On again: a pass starts and the cards are indexed again.
    const int passes = app.index().passesMade;
    app.model->core().mutatePrefs([](Preferences& p) { p.contextSearch = true; });
    EXPECT_TRUE(app.runUntil([&] { return app.index().running && app.index().passesMade > passes; }, 35));
    EXPECT_TRUE(app.runUntil([&] { return app.holds(QStringLiteral("card:gmail:t-m1")); }, 5));
}

} // namespace
} // namespace brx
