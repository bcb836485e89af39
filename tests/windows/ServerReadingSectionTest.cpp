// The Advanced tab's server reading preview against the fake service: the
// connect row's answers and its one request per press, the watch's waits on
// the fake clock and its end with the tab, the disconnect's own encoding of
// the address, and an older answer never replacing a newer one.

#include "windows/ServerReadingSection.h"
#include "model/AppModelEnv.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"

#include "foundation/Endpoints.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "platform/LinkOpener.h"
#include "platform/UserDefaults.h"
#include "service/ServerReadingRows.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"

#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <vector>

namespace brx::windows {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// One path carries all three requests: POST starts a connection, GET reads the list and DELETE
// stops an inbox. Counting by path alone therefore mixes them, and a test that means only list
// reads has to use gets().
const QString kConnect = QStringLiteral("/brenvix/api/google/connect");
const QString kUnreachable = QStringLiteral("Couldn't reach Brenvix. Try again in a moment.");

// A served model whose user defaults turn the preview on (unless `on` is
// false), with its section.
struct ReadingWorld : test::ServedModelWithSecrets {
    // The preview's default is written before the model is built and the section attached, so both
    // see it from the start. The section is attached last, once the model has its endpoints,
    // stores and time.
    explicit ReadingWorld(bool on = true) {
        defaults.set(QStringLiteral("BrenvixServerReading"), on);
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = &http;
        env.secrets = &store;
        env.defaults = &defaults;
        model = makeModel(env);
        // Starts the model's idea of now at the fake clock's time, so that both agree before a
        // test advances the clock.
        coreState(*model).exactNow = world.clock.now();
        section.setModel(*model);
    }
    // Counts list reads only; each comparison adds 0 or 1. POST and DELETE requests to the same
    // path are left out.
    int gets() const {
        int n = 0;
        for (const FakeHttpServer::Request& r : server.requests())
            n += r.method == "GET" && r.path == kConnect;
        return n;
    }
    // Lets the event loop run the answers that came in.
    void settle() { test::spinUntil([] { return false; }, 60); }
    // Must stay above `defaults`: members are initialised in declaration order, and the defaults
    // file's path is taken from this directory.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ServerReadingSection section;
};

// Replaces the process-wide link handler for the length of a scope and records each address
// instead of opening it. The handler captures `this`, so the destructor has to put the earlier one
// back before the object is gone.
struct OpenedLinks {
    OpenedLinks() {
        linkHandler() = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
    }
    ~OpenedLinks() { linkHandler() = desktop; }
    // Default member initialisers run before the constructor's body, so this keeps the earlier
    // handler even though it is declared below the code that replaces it.
    LinkHandler desktop = linkHandler();
    std::vector<QUrl> opened;
};

TEST(ServerReadingSection, ConnectSaysWhatTheServiceAnsweredAndOpensOnlyAnHttpsPage) {
    OpenedLinks links;
    // One answer of the service and what the section makes of it. An empty message means that
    // nothing is reported, as when the page opens.
    struct Row {
        const char* name;
        Reply reply;
        QString message;
        bool opens;
    };
    const Row rows[] = {
        {"consent page", Reply::json(200, R"({"url":"https://accounts.example/consent"})"), QString(), true},
        {"a file address", Reply::json(200, R"({"url":"file:///etc/passwd"})"), kUnreachable, false},
        {"not set up", Reply::json(503, "{}"), "Reading on Brenvix's server isn't set up yet.", false},
        {"not on", Reply::json(403, "{}"), "Reading on Brenvix's server isn't on for this account yet.", false},
        {"signed out there", Reply::json(401, "{}"),
         "Sign in to your Brenvix account again, in Settings \u2192 Accounts.", false},
        {"other", Reply::json(500, R"({"message":"boom"})"), kUnreachable, false},
        // The request was read whole and no answer came: it is not sent again.
        {"dropped", Reply::close(), kUnreachable, false},
    };
    // Each row gets its own world, so request counts and messages start afresh; only the recorded
    // links are shared, and they are cleared.
    for (const Row& row : rows) {
        ReadingWorld w;
        test::storeServiceSession(w);
        w.server.on("POST", kConnect, row.reply);
        links.opened.clear();
        w.section.startConnecting();
        w.section.startConnecting(); // a second press while the first runs
        // Works only because connecting() is already true when startConnecting() returns;
        // otherwise the wait would end at once and the checks below would run too early.
        ASSERT_TRUE(test::spinUntil([&] { return !w.section.connecting(); })) << row.name;
        EXPECT_EQ(w.section.message(), row.message) << row.name;
        // Two presses, one POST: the second is dropped while the first is under way, not queued to
        // run after it.
        EXPECT_EQ(w.server.count(kConnect), 1) << row.name;
        EXPECT_EQ(links.opened.size(), row.opens ? 1u : 0u) << row.name;
    }

    // No session is stored here, so the section answers by itself. The wording differs from the
    // 401 row, where a session existed and the service refused it.
    ReadingWorld signedOut;
    signedOut.section.startConnecting();
    ASSERT_TRUE(test::spinUntil([&] { return !signedOut.section.connecting(); }));
    EXPECT_EQ(signedOut.section.message(), "Sign in to your Brenvix account first, in Settings \u2192 Accounts.");
    EXPECT_TRUE(signedOut.server.requests().empty());
}

TEST(ServerReadingSection, TheWatchWaitsTenSecondsAfterAListAMinuteAfterAFailureAndEndsWithTheTab) {
    ReadingWorld w;
    test::storeServiceSession(w);
    w.server.on("GET", kConnect, Reply::json(200, R"({"inboxes":[]})"));
    w.section.startWatching();
    ASSERT_TRUE(test::spinUntil([&] { return w.gets() == 1; }));
    // The server counts a request before the section has necessarily handled its answer. Settling
    // lets the next wait begin on the fake clock, so that the advance below is measured from
    // there.
    w.settle();
    // Tests the ten seconds from both sides: at 9.5 the count is still 1, and the further 0.5
    // brings the second read.
    w.world.clock.advance(9.5);
    w.settle();
    EXPECT_EQ(w.gets(), 1);
    w.world.clock.advance(0.5);
    ASSERT_TRUE(test::spinUntil([&] { return w.gets() == 2; }));
    w.settle();

    // The service goes: the rows go, and it is asked once a minute.
    w.server.on("GET", kConnect, Reply::json(200, R"({"inboxes":[{"address":"a@x.com","mode":"reading"}]})"));
    w.world.clock.advance(10);
    ASSERT_TRUE(test::spinUntil([&] { return w.section.inboxes()->count() == 1; }));
    w.settle();
    w.server.on("GET", kConnect, Reply::json(502, "{}"));
    w.world.clock.advance(10);
    ASSERT_TRUE(test::spinUntil([&] { return w.section.inboxes()->count() == 0; }));
    w.settle();
    // The failed read is already in this count. After 59 seconds it must be unchanged and at 60
    // exactly one higher, which shows that the ten-second wait no longer applies.
    const int failed = w.gets();
    w.world.clock.advance(59);
    w.settle();
    EXPECT_EQ(w.gets(), failed);
    w.world.clock.advance(1);
    ASSERT_TRUE(test::spinUntil([&] { return w.gets() == failed + 1; }));

    // The tab goes: nothing more is asked.
    w.settle();
    w.section.stopWatching();
    const int atClose = w.gets();
    // Four steps of a minute each outlast both the ten-second and the one-minute wait, so a watch
    // still running would show itself whichever wait it was in.
    for (int i = 0; i < 4; ++i) {
        w.world.clock.advance(60);
        w.settle();
    }
    EXPECT_EQ(w.gets(), atClose);
}

TEST(ServerReadingSection, WithThePreviewOffNothingIsAsked) {
    ReadingWorld w(false);
    // A session is stored so that being signed out can't be the reason why nothing is asked; only
    // the preview's default is left to explain it.
    test::storeServiceSession(w);
    EXPECT_FALSE(w.section.shown());
    w.section.startWatching();
    w.world.clock.advance(120);
    w.settle();
    EXPECT_FALSE(w.section.watching());
    EXPECT_TRUE(w.server.requests().empty());
}

TEST(ServerReadingSection, DisconnectEncodesTheAddressItselfAndRefreshesTheListEitherWay) {
    ReadingWorld w;
    test::storeServiceSession(w);
    const QByteArray listed = R"({"inboxes":[{"address":"a+b@x.com","mode":"reading"}]})";
    w.server.on("GET", kConnect, Reply::json(200, listed));
    w.server.on("DELETE", kConnect, Reply::json(200, R"({"ok":true})"));
    w.section.disconnectInbox(QStringLiteral("a+b@x.com"));
    // The list is read after the disconnect request, so once this GET is seen the DELETE has been
    // recorded too and can be examined.
    ASSERT_TRUE(test::spinUntil([&] { return w.gets() == 1; }));
    // Finds the first DELETE recorded, or null if there is none. It is used only while a single
    // disconnect has been made.
    const auto deleteOf = [&]() -> const FakeHttpServer::Request* {
        for (const FakeHttpServer::Request& r : w.server.requests())
            if (r.method == "DELETE")
                return &r;
        return nullptr;
    };
    ASSERT_TRUE(deleteOf());
    EXPECT_EQ(deleteOf()->rawQuery, "address=a%2Bb%40x.com");
    EXPECT_EQ(deleteOf()->header("Authorization"), "Bearer ACCESS");
    EXPECT_TRUE(deleteOf()->body.isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return w.section.inboxes()->count() == 1; }));
    EXPECT_EQ(w.section.message(), QString());

    // The service can't be reached: the line says so, the row stays.
    w.server.on("DELETE", kConnect, Reply::json(503, "{}"));
    w.section.disconnectInbox(QStringLiteral("a+b@x.com"));
    // The second GET shows that the list is read again after a failed disconnect as well. It still
    // names the inbox, which is why the row remains.
    ASSERT_TRUE(test::spinUntil([&] { return w.gets() == 2; }));
    ASSERT_TRUE(test::spinUntil([&] { return w.section.message() == kUnreachable; }));
    EXPECT_EQ(w.section.inboxes()->rows().at(0).title, "a+b@x.com");

    // The request went and no answer came: it may have stopped, and the list
    // read again shows what it reads.
    w.server.clearRequests();
    w.server.on("DELETE", kConnect, Reply::close());
    w.section.disconnectInbox(QStringLiteral("a+b@x.com"));
    ASSERT_TRUE(test::spinUntil([&] { return w.gets() == 1; }));
    // Unlike the 503 above, where the service did answer, a closed connection leaves the outcome
    // unknown, so the message names the address and claims neither success nor failure.
    const QString mayHaveStopped =
        QStringLiteral("Brenvix's server didn't answer, so it may already have stopped reading a+b@x.com.");
    ASSERT_TRUE(test::spinUntil([&] { return w.section.message() == mayHaveStopped; }));
    EXPECT_EQ(w.server.count(kConnect), 2); // the one stop, then the list
}

TEST(ServerReadingSection, AnOlderAnswerNeverReplacesANewerOne) {
    ReadingWorld w;
    test::storeServiceSession(w);
    // The first fetch's answer comes only after the second's.
    std::vector<std::function<void()>> answers;
    int asked = 0;
    // Stands in for the list request and holds each call until the test releases it. `number` is
    // the call's own copy, so a later call can't change which address it returns. `ready` lives in
    // the suspended coroutine, so a stored release function may be called only while its fetch is
    // still waiting.
    w.section.setFetcher([&](AppModel&) -> QCoro::Task<std::optional<std::vector<BrenvixServer::ServerInbox>>> {
        const int number = ++asked;
        bool ready = false;
        answers.push_back([&ready] { ready = true; });
        // Polls on real time, not on the fake clock, so a held fetch can finish without the test
        // advancing anything.
        while (!ready) {
            QCoro::Task<> nap = QCoro::sleepFor(std::chrono::milliseconds(1));
            co_await std::move(nap);
        }
        BrenvixServer::ServerInbox inbox;
        inbox.address = number == 1 ? QStringLiteral("old@x.com") : QStringLiteral("new@x.com");
        inbox.mode = QStringLiteral("reading");
        co_return std::vector<BrenvixServer::ServerInbox>{inbox};
    });
    w.server.on("DELETE", kConnect, Reply::json(200, "{}"));
    w.section.startWatching();
    ASSERT_TRUE(test::spinUntil([&] { return asked == 1; }));
    // The refresh after a disconnect starts a second fetch while the watch's first is still held,
    // which gives the overlap this test needs.
    w.section.disconnectInbox(QStringLiteral("old@x.com"));
    ASSERT_TRUE(test::spinUntil([&] { return asked == 2; }));
    answers[1]();
    ASSERT_TRUE(test::spinUntil([&] { return w.section.inboxes()->count() == 1; }));
    answers[0]();
    w.settle();
    w.settle();
    ASSERT_EQ(w.section.inboxes()->count(), 1);
    EXPECT_EQ(w.section.inboxes()->rows().at(0).title, "new@x.com");
    // The fetcher refers to `asked` and `answers`, which are destroyed before `w`, so the watch is
    // ended while they still exist.
    w.section.stopWatching();
}

TEST(ServerReadingSection, DifferencesAreOfferedForAWeekWithOneSidedCardsAndLinkOnlyPlainThreadIds) {
    ReadingWorld w;
    using A = BrenvixServer::ServerInbox::Agreement;
    // Three cases: {10, 1, 0} has a difference and is offered, {10, 0, 0} has none, and the third
    // has no agreement at all. Only the first address may appear in differencesOffered().
    std::vector<BrenvixServer::ServerInbox> inboxes(3);
    inboxes[0].address = QStringLiteral("a+b@x.com");
    inboxes[0].agreement = A{10, 1, 0};
    inboxes[1].address = QStringLiteral("same@x.com");
    inboxes[1].agreement = A{10, 0, 0};
    inboxes[2].address = QStringLiteral("none@x.com");
    w.section.setFetcher([inboxes](AppModel&) -> QCoro::Task<std::optional<std::vector<BrenvixServer::ServerInbox>>> {
        co_return inboxes;
    });
    // Read by the fetcher at each call, so the test changes the reply by assigning here. Nullopt
    // means that no answer came, while an empty list is an answer with nothing in it.
    std::optional<std::vector<service::ServerDifferenceRow>> answer;
    QString asked;
    w.section.setDifferencesFetcher(
        [&](AppModel&, QString address) -> QCoro::Task<std::optional<std::vector<service::ServerDifferenceRow>>> {
            asked = address;
            co_return answer;
        });
    w.section.startWatching();
    w.settle();
    EXPECT_EQ(w.section.differencesOffered(), QStringList{QStringLiteral("a+b@x.com")});

    // No answer, then none to show, then two cards.
    w.section.showDifferences(QStringLiteral("a+b@x.com"));
    w.settle();
    EXPECT_EQ(asked, QStringLiteral("a+b@x.com"));
    // The panel opens even when the fetch fails, so that the note has somewhere to appear.
    EXPECT_TRUE(w.section.differencesOpen());
    EXPECT_EQ(w.section.differencesNote(), kUnreachable);
    answer = std::vector<service::ServerDifferenceRow>{};
    w.section.showDifferences(QStringLiteral("a+b@x.com"));
    w.settle();
    EXPECT_EQ(w.section.differencesNote(), QStringLiteral("Both made the same cards this week."));

    service::ServerDifferenceRow plain;
    plain.difference.address = QStringLiteral("a+b@x.com");
    plain.difference.threadId = QStringLiteral("18c2f0a9b7");
    plain.title = QStringLiteral("Pricing for the pilot");
    // Differs from `plain` only in its thread id, whose slashes and dots would change the link's
    // path, so the id alone decides that no link is offered.
    service::ServerDifferenceRow crafted = plain;
    crafted.difference.threadId = QStringLiteral("18c2/../settings");
    answer = std::vector<service::ServerDifferenceRow>{plain, crafted};
    w.section.showDifferences(QStringLiteral("a+b@x.com"));
    w.settle();
    EXPECT_TRUE(w.section.differencesNote().isEmpty());
    ASSERT_EQ(w.section.differences().size(), 2);
    EXPECT_TRUE(w.section.differences()[0].toMap().value(QStringLiteral("gmailShown")).toBool());
    EXPECT_FALSE(w.section.differences()[1].toMap().value(QStringLiteral("gmailShown")).toBool());

    OpenedLinks links;
    // Calls the opener directly for the row whose link is hidden: hiding it isn't enough, and
    // opening has to refuse the id as well.
    w.section.openInGmail(1);
    EXPECT_TRUE(links.opened.empty());
    w.section.openInGmail(0);
    ASSERT_EQ(links.opened.size(), 1u);
    // The thread of that row, in the account it was read in.
    EXPECT_EQ(links.opened[0].host(), QStringLiteral("mail.google.com"));
    EXPECT_EQ(links.opened[0].fragment(), QStringLiteral("all/18c2f0a9b7"));
    // Checks only the start of the address, so it holds however the plus and the at sign are
    // encoded.
    EXPECT_TRUE(links.opened[0].query().contains(QStringLiteral("authuser=a")));

    w.section.closeDifferences();
    EXPECT_FALSE(w.section.differencesOpen());
    w.section.stopWatching();
}


} // namespace
} // namespace brx::windows
