// A calendar write cut off by the app's end: a child process (this test
// program again, on a data folder of the test's own) starts a hold or a plan
// entry against a fake Calendar server that reads the insert and never
// answers, and is killed with SIGKILL once the insert has arrived. A second
// model on the same folder, asked for the same thing again, finds the event
// by its marker and takes it as written: the server sees one insert.

#include "day/CalendarPlan.h"
#include "day/HoldTime.h"
#include "day/PlacePlan.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "model/OwnedModel.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::calendar_writes_cut_off_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");
const QString kCard = QStringLiteral("c1");
// The child's side, run only when the parent starts it.
const char* const kChildTest = "CalendarWriteChild.DISABLED_StartsTheWriteAndWaitsToBeKilled";
const char* const kFolderVar = "BRENVIX_CUT_OFF_FOLDER";
const char* const kServerVar = "BRENVIX_CUT_OFF_SERVER";
const char* const kWriteVar = "BRENVIX_CUT_OFF_WRITE";

Timestamp at(const char* iso) { return *parseISO8601Date(QString::fromLatin1(iso)); }

// Tuesday afternoon: the card's hold goes at 8:45 the next morning.
const Timestamp kNow = at("2025-03-11T16:20:00Z");
const DateInterval kHoldSlot{at("2025-03-12T08:45:00Z"), 900};
const DateInterval kLunch{at("2025-03-12T12:00:00Z"), 3600};

day::CalendarPlan lunchPlan() { return {QStringLiteral("Team lunch"), day::CalendarPlan::Event{kLunch, false}}; }

// Both processes seal and open the state file with one local data key.
void installKeyring(test::FakeSecretStore& store) {
    store.put(QString(Keychain::localDataKey), QByteArray(32, 'k').toBase64());
    store.install();
    LocalCipher::resetKeyCacheForTesting();
}

// A model on the data folder whose Google is the server at `google`, on a
// fake clock at Tuesday afternoon, with its account connected and a free
// calendar.
struct FolderModel {
    FolderModel(const QString& folder, const QUrl& google) : world(folder) {
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(google);
        env.http = &http;
        env.secrets = &secrets;
        model = makeModel(env);
        test::setNow(*model, kNow);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(*model).setGoogleAccounts({test::signedInGoogleAccount(*model, kMe)});
        setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            co_return std::vector<DateInterval>{};
        });
    }
    ~FolderModel() { setBusyTimesLoader({}); }

    test::FakeSecretStore secrets;
    test::ModelWorld world;
    HttpClient http{world.clock};
    ModelHolder model;
};

// What the child writes: the card's hold, or the lunch plan.
QCoro::Task<> startWrite(ModelPointer model, QString write) {
    if (write == u"hold") {
        Loop card = test::loop(kCard);
        card.counterpart = QStringLiteral("Ana");
        card.title = QStringLiteral("Budget for Q3");
        coreState(*model).setLoops({card});
        co_await day::previewHold(model, kCard, std::nullopt);
        co_await day::confirmHold(model);
    } else {
        co_await day::addToCalendar(model, lunchPlan());
    }
}

// The child: starts the write and lets the event loop run until it is
// killed (its own deadline only ends a child whose parent is gone).
TEST(CalendarWriteChild, DISABLED_StartsTheWriteAndWaitsToBeKilled) {
    const QString folder = qEnvironmentVariable(kFolderVar);
    ASSERT_FALSE(folder.isEmpty()) << "started only by CalendarWritesCutOff";
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    test::FakeSecretStore keyring;
    installKeyring(keyring);
    FolderModel m(folder, QUrl(qEnvironmentVariable(kServerVar)));
    QCoro::Task<> writing = startWrite(m.model.get(), qEnvironmentVariable(kWriteVar));
    QEventLoop waiting;
    QTimer::singleShot(60000, &waiting, &QEventLoop::quit);
    waiting.exec();
    ADD_FAILURE() << "never killed";
}

class CalendarWritesCutOff : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        folder = dataHome() + QStringLiteral("/Brenvix");
        ASSERT_TRUE(QDir().mkpath(folder));
        installKeyring(keyring);
    }
    void TearDown() override {
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }

    // Runs the child on the folder until the server has read its insert,
    // then kills it.
    void writeAndKill(const char* write) {
        QProcess child;
        // HOME and the XDG folders are the fixture's own temporary ones.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(kFolderVar), folder);
        env.insert(QString::fromLatin1(kServerVar), server.baseUrl().toString());
        env.insert(QString::fromLatin1(kWriteVar), QString::fromLatin1(write));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=") + QString::fromLatin1(kChildTest)});
        ASSERT_TRUE(child.waitForStarted(30000));
        const bool arrived = test::spinUntil(
            [&] { return inserts() == 1 || child.state() == QProcess::NotRunning; }, 60000);
        const bool running = child.state() != QProcess::NotRunning;
        if (running)
            ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(30000);
        ASSERT_TRUE(arrived && running) << "the child ended before its insert arrived: "
                                        << child.readAllStandardOutput().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    std::vector<FakeHttpServer::Request> sent(const QByteArray& method) const {
        std::vector<FakeHttpServer::Request> out;
        for (const auto& r : server.requests())
            if (r.method == method)
                out.push_back(r);
        return out;
    }
    int inserts() const { return int(sent("POST").size()); }

    test::FakeSecretStore keyring;
    QString folder;
    FakeHttpServer server;
};

TEST_F(CalendarWritesCutOff, TheSameWriteAfterTheRestartFindsTheEventInsteadOfWritingItAgain) {
    const struct {
        const char* write;
        const char* marker;
        QString markerValue; // empty: the plan's own id, which the test does not know
        DateInterval window;
    } cases[] = {
        {"hold", "brenvixHold", kCard, kHoldSlot},
        {"plan", "brenvixEvent", QString(), kLunch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        server.clearRequests();
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        // The insert is read and never answered; the event it made is
        // listed by its marker afterwards.
        server.on("POST", test::kCalendarEventsPath, Reply::hang());
        server.on("GET", test::kCalendarEventsPath, [&](const FakeHttpServer::Request& r) {
            const QString asked = r.query.queryItemValue(QStringLiteral("privateExtendedProperty"), QUrl::FullyDecoded);
            const QString value = asked.section(u'=', 1);
            return Reply::json(200, QStringLiteral(R"({"timeZone":"UTC","items":[{"id":"ev7","start":{"dateTime":"%1"},)"
                                                   R"("end":{"dateTime":"%2"},"extendedProperties":{"private":{"%3":"%4"}}}]})")
                                        .arg(formatISO8601Date(c.window.start), formatISO8601Date(c.window.end()),
                                             QString::fromLatin1(c.marker), value)
                                        .toUtf8());
        });
        writeAndKill(c.write);
        if (HasFatalFailure())
            return;
        // A second insert would be answered, so that it shows as a second
        // insert rather than as a wait.
        server.on("POST", test::kCalendarEventsPath, Reply::json(200, R"({"id":"again"})"));

        test::ScopedLocale locale;
        test::ScopedTimeZone zone{"UTC"};
        FolderModel again(folder, server.baseUrl());
        if (QString::fromLatin1(c.write) == u"hold") {
            ASSERT_NE(findLoop(*again.model, kCard), nullptr) << "the card was saved with the record";
            test::finish(day::previewHold(again.model.get(), kCard, std::nullopt));
            test::finish(day::confirmHold(again.model.get()));
            const Loop* card = findLoop(*again.model, kCard);
            ASSERT_TRUE(card && card->hold);
            EXPECT_EQ(card->hold->eventID, u"ev7");
            EXPECT_TRUE(dayState(*again.model).holdsMaybeWritten.empty());
        } else {
            test::finish(day::addToCalendar(again.model.get(), lunchPlan()));
            ASSERT_TRUE(coreState(*again.model).toast());
            EXPECT_TRUE(coreState(*again.model).toast()->text.startsWith(u"Added to your calendar: "));
            ASSERT_EQ(coreState(*again.model).toast()->undoCalendar.size(), 1u);
            EXPECT_EQ(coreState(*again.model).toast()->undoCalendar[0].eventID, u"ev7");
            EXPECT_TRUE(dayState(*again.model).plansMaybeWritten.empty());
        }
        // One insert, and one listing by the marker that insert carried, in
        // the window of its time.
        const auto posts = sent("POST");
        ASSERT_EQ(posts.size(), 1u) << "the insert cut off reached the server once";
        const QString written = posts[0].json()[QStringLiteral("extendedProperties")]
                                    .toObject()[QStringLiteral("private")]
                                    .toObject()[QString::fromLatin1(c.marker)]
                                    .toString();
        if (!c.markerValue.isEmpty()) {
            EXPECT_EQ(written, c.markerValue);
        }
        const auto listed = sent("GET");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].query.queryItemValue(QStringLiteral("privateExtendedProperty"), QUrl::FullyDecoded),
                  QString::fromLatin1(c.marker) + u'=' + written);
        EXPECT_EQ(listed[0].query.queryItemValue(QStringLiteral("timeMin"), QUrl::FullyDecoded),
                  CalendarClient::timeText(c.window.start));
        EXPECT_EQ(listed[0].query.queryItemValue(QStringLiteral("timeMax"), QUrl::FullyDecoded),
                  CalendarClient::timeText(c.window.end()));
    }
}

} // namespace
} // namespace brx::calendar_writes_cut_off_test
