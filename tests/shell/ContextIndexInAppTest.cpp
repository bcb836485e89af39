// The context index as the program runs it, with a fresh home and a fake
// Gmail: the app's own wiring and task cycles on the fake clock fill the
// index with the inbox's threads and the cards, mail the sync cycle reads is
// searchable within seconds, and turning the setting off erases the index's
// file and the chats while turning it on again starts over. In the main
// window, the palette finds what the index holds: typed "budget" shows the
// thread and the event, Return opens the thread, and letters typed fast
// cost at most two searches of the store.
#include "capture/AskView.h"
#include "context/ClearChats.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextStore.h"
#include "foundation/AppFolder.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/records/PromiseLens.h"
#include "shell/Tasks.h"
#include "shell/WindowRegistry.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/OpenedLinks.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ServedModel.h"
#include "tests/support/StoredRenewal.h"
#include "tests/support/WindowItems.h"
#include "triage/Answers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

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
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.hasOnboarded = true;
            p.dataSharingVersion = 4;
            // The notice of the updated policy was shown: search runs.
            p.contextNoticeShownAt = Timestamp{0};
            p.googleAccounts = {kOwner};
            p.contextSearch = true;
        });
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                         {QString(Keychain::brenvixSession), QStringLiteral("sess")},
                                         {QString(Keychain::brenvixRenewal), test::storedRenewalText()}});
        test::serveDecisions(server, QStringLiteral("/openai/v1/decisions"));
        coreState(*model).exactNow = Timestamp::fromUnixSeconds(double(kStartUnix));
        auth = google::makeGoogleAuth(*model);
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kStartUnix) + 86400)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kOwner;
        account.aliasesReadAt = coreState(*model).exactNow;
        sourcesState(*model).setGoogleAccounts({account});
        taskBeats(*model).menuBarCheck = [](AppModel&) -> QCoro::Task<> { co_return; };
        taskBeats(*model).trackers = [](AppModel&) -> QCoro::Task<> { co_return; };
        taskBeats(*model).serviceStart = [](AppModel& m) -> QCoro::Task<> {
            context::startContextIndexing(m);
            co_return;
        };
    }
    ~RunningApp() { shell::stopTasks(*model); }

    ContextIndexState& index() { return *agentsState(*model).contextIndex; }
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

    // Off: the file goes and the chats are cleared, and cleared again at
    // the next tick while it stays off.
    // Saved as when the user leaves the app.
    context::saveContextIndexIfDue(*app.model);
    ASSERT_TRUE(app.runUntil([&] { return QFileInfo::exists(app.indexFile()); }, 5));
    const int clearedBefore = context::chatsClearedCount();
    coreState(*app.model).mutatePrefs([](Preferences& p) { p.contextSearch = false; });
    EXPECT_TRUE(app.runUntil([&] { return !app.index().running && !QFileInfo::exists(app.indexFile()); }, 35));
    const int clearedOff = context::chatsClearedCount();
    EXPECT_GT(clearedOff, clearedBefore);
    app.runFor(35);
    EXPECT_GT(context::chatsClearedCount(), clearedOff);
    EXPECT_FALSE(app.holds(third));

    // On again: a pass starts and the cards are indexed again.
    const int passes = app.index().passesMade;
    coreState(*app.model).mutatePrefs([](Preferences& p) { p.contextSearch = true; });
    EXPECT_TRUE(app.runUntil([&] { return app.index().running && app.index().passesMade > passes; }, 35));
    EXPECT_TRUE(app.runUntil([&] { return app.holds(QStringLiteral("card:gmail:t-m1")); }, 5));
}

// The palette shown in the window, none while none shows.
capture::AskViewModel* shownPalette(QQuickWindow* window) {
    for (QObject* o : test::objectsOf(window))
        if (auto* item = qobject_cast<QQuickItem*>(o); item && item->isVisible())
            if (auto* ask = item->property("ask").value<capture::AskViewModel*>()) return ask;
    return nullptr;
}

// Types `letters` on the window's keyboard, one key after the other.
void typeInto(QQuickWindow* window, const char* letters) {
    for (const char* c = letters; *c; ++c)
        QTest::keyClick(window, *c);
}

// Posts the key presses of `letters` to the window all at once: keys typed
// faster than the program turns, which it finds waiting together.
void typeAtOnce(QQuickWindow* window, const char* letters) {
    for (const char* c = letters; *c; ++c) {
        const QString text = QString(QLatin1Char(*c));
        const int key = Qt::Key_A + (*c - 'a');
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
}

// The calendar's one event, an hour after the start: "Budget planning" with
// Ana, its page in Google Calendar.
QByteArray budgetEvent() {
    const auto iso = [](qint64 unix) {
        return QDateTime::fromSecsSinceEpoch(unix, QTimeZone::utc()).toString(Qt::ISODate);
    };
    return QStringLiteral(R"({"items":[{"id":"e1","summary":"Budget planning","start":{"dateTime":"%1"},)"
                          R"("end":{"dateTime":"%2"},"htmlLink":"https://calendar.google.com/event?eid=e1",)"
                          R"("attendees":[{"email":"ana@acme.example","displayName":"Ana Lima"}]}]})")
        .arg(iso(kStartUnix + 3600), iso(kStartUnix + 5400))
        .toUtf8();
}

TEST(ContextIndexInApp, ThePaletteShowsTheIndexedThreadAndEventAndOpensTheThread) {
    RunningApp app;
    test::OpenedLinks links;
    app.mailbox.add(mail(QStringLiteral("m2"), QStringLiteral("Budget review"), kStartUnix - 7200));
    app.server.on("GET", test::kCalendarEventsPath, test::FakeHttpServer::Reply::json(200, budgetEvent()));
    coreState(*app.model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    shell::startTasks(*app.model);
    const QString thread = QStringLiteral("gmail:") + kOwner + QStringLiteral(":t-m2");
    const QString event = QStringLiteral("cal:") + kOwner + QStringLiteral(":e1");
    ASSERT_TRUE(app.runUntil([&] { return app.index().running; }, 10));
    ASSERT_TRUE(app.runUntil([&] { return app.holds(thread) && app.holds(event); }, 60));
    // The thread was answered already: its card is done, so the palette
    // offers the thread itself, not the card.
    ASSERT_NE(findLoop(*app.model, QStringLiteral("gmail:t-m2")), nullptr);
    list::markDone(*app.model, QStringLiteral("gmail:t-m2"));

    // The main window as the program opens it, the palette opened with
    // Ctrl+K, the word typed into its field key by key.
    QQmlEngine engine;
    shell::WindowRegistry windows{engine, *app.model};
    const test::OpenedMainWindow opened = test::openMainWindow(engine, windows);
    ASSERT_TRUE(opened.window);
    QTest::keyClick(opened.window, Qt::Key_K, Qt::ControlModifier);
    test::settleWindow();
    ASSERT_TRUE(test::spinUntil([&] { return listState(*app.model).paletteOpen(); }, 3000));
    capture::AskViewModel* ask = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (ask = shownPalette(opened.window)) != nullptr; }, 3000));
    typeInto(opened.window, "budget");
    ASSERT_EQ(ask->query(), QStringLiteral("budget"));

    const auto foundRow = [&](const char* symbol, const char* title) -> int {
        const std::vector<capture::PaletteItem>& rows = ask->rows()->items();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].group == capture::PaletteItem::Group::found && rows[i].symbol == QLatin1String(symbol) &&
                rows[i].title == QLatin1String(title))
                return int(i);
        return -1;
    };
    ASSERT_TRUE(test::spinUntil(
        [&] { return foundRow("envelope", "Budget review") >= 0 && foundRow("calendar", "Budget planning") >= 0; },
        5000));

    // Return on the thread's row opens the thread, through the link opener.
    const int threadRow = foundRow("envelope", "Budget review");
    while (ask->selection() < threadRow) {
        const int before = ask->selection();
        QTest::keyClick(opened.window, Qt::Key_Down);
        ASSERT_GT(ask->selection(), before);
    }
    ASSERT_EQ(ask->selection(), threadRow);
    QTest::keyClick(opened.window, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return !links.opened.isEmpty(); }, 3000));
    EXPECT_EQ(links.opened.size(), 1);
    EXPECT_TRUE(links.opened.front().startsWith(QStringLiteral("https://mail.google.com/"))) << links.opened.front().toStdString();
    EXPECT_TRUE(links.opened.front().endsWith(QStringLiteral("t-m2"))) << links.opened.front().toStdString();

    // Four letters typed fast into the palette, opened again, while the
    // store's worker is busy writing a large batch (as while indexing; a
    // search of so small an index would otherwise end between two keys):
    // the store is searched at most twice, and the last answer is for the
    // whole word.
    QTest::keyClick(opened.window, Qt::Key_K, Qt::ControlModifier);
    test::settleWindow();
    ASSERT_TRUE(test::spinUntil([&] { return listState(*app.model).paletteOpen(); }, 3000));
    ASSERT_TRUE(test::spinUntil([&] { return (ask = shownPalette(opened.window)) != nullptr; }, 3000));
    QTest::keyClick(opened.window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(opened.window, Qt::Key_Backspace);
    ASSERT_TRUE(ask->query().isEmpty()) << ask->query().toStdString();
    ASSERT_FALSE(app.index().askCancel);
    const int searchesBefore = app.index().askSearches;
    std::vector<ContextItem> batch;
    for (int i = 0; i < 4000; ++i) {
        ContextItem item;
        item.key = QStringLiteral("card:batch-%1").arg(i);
        item.source = ContextItem::Source::card;
        item.ref = QStringLiteral(R"({"loop":"batch-%1"})").arg(i);
        item.at = Timestamp::fromUnixSeconds(double(kStartUnix - i));
        item.title = QStringLiteral("Note %1 about the offsite").arg(i);
        batch.push_back(std::move(item));
    }
    QCoro::Task<int> writing = app.index().store->write(std::move(batch));
    typeAtOnce(opened.window, "plan");
    ASSERT_TRUE(test::spinUntil([&] { return ask->query() == QStringLiteral("plan"); }, 3000)) << ask->query().toStdString();
    ASSERT_TRUE(test::spinUntil([&] { return app.index().askQuery() == QStringLiteral("plan") && !app.index().askCancel; }, 20000));
    EXPECT_LE(app.index().askSearches - searchesBefore, 2);
    test::finish(std::move(writing));
}

} // namespace
} // namespace brx
