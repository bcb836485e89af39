// The reminders connector over Evolution Data Server, run against the real
// server on a private session bus with a temporary home; and its failure
// texts when no store answers.

#include "connectors/ConnectorWrites.h"
#include "connectors/RemindersConnector.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "platform/RemindersStore.h"

#include "tests/platform/LoadedLibraries.h"
#include "tests/platform/PrivateSession.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

namespace brx::eds_reminders_test {

// Gives the eight-digit form iCalendar uses for a date without a time: 4 March 2026 becomes
// 20260304.
QString dayText(QDate day) { return day.toString(QStringLiteral("yyyyMMdd")); }

// Builds one VTODO block with the CRLF line ends iCalendar asks for. The summary goes in
// unescaped, so a text with a comma, semicolon or backslash would have to be escaped by the
// caller.
QByteArray task(const char* uid, const char* summary, const QString& due, const char* status = "NEEDS-ACTION") {
    QByteArray t = QByteArray("BEGIN:VTODO\r\nUID:") + uid + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:" + summary +
                   "\r\nSTATUS:" + status + "\r\n";
    // An empty due leaves the property out altogether, which makes a task without a date.
    // VALUE=DATE marks a whole day rather than a moment in it.
    if (!due.isEmpty())
        t += "DUE;VALUE=DATE:" + due.toUtf8() + "\r\n";
    return t + "END:VTODO\r\n";
}

// A model whose preferences already say that reminders are connected, though no store has been
// asked yet. The members' order matters: the model is built from the world's environment, and the
// reference is bound to the finished model.
struct Connected {
    Connected() {
        coreState(model).mutatePrefs([](Preferences& p) { p.remindersConnected = true; });
    }
    // The day comes from the model's clock, read in the local time zone, so the due dates written
    // by a test agree with the day the model is in.
    QDate today() const {
        return QDateTime::fromSecsSinceEpoch(qint64(coreState(model).exactNow.unixSeconds())).date();
    }
    // Finds the loop made from a task by its id, the task's UID behind a fixed prefix: "water" is
    // looked up as "reminders:water". The result is null when the task made no loop.
    const Loop* item(const char* uid) const {
        return findLoop(model, QStringLiteral("reminders:") + QLatin1String(uid));
    }
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST(EdsReminders, TasksDueTodayBecomeItemsAndWritesReachTheStore) {
    const QString registry = QStringLiteral("/usr/libexec/evolution-source-registry");
    if (!QFile::exists(registry)) {
        GTEST_SKIP() << "evolution-data-server is not installed (scripts/install-deps installs it)";
    }
    test::PrivateSession session;
    if (!session.running()) {
        GTEST_SKIP() << "no private session bus could be started (dbus-daemon)";
    }

    // Declared after the session, so it is destroyed first and the model never outlives the
    // private bus.
    Connected c;
    // The personal task list of a new home, written before the server reads it.
    const QString folder = session.home() + QStringLiteral("/.local/share/evolution/tasks/system");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString today = dayText(c.today());
    QFile ics(folder + QStringLiteral("/tasks.ics"));
    ASSERT_TRUE(ics.open(QIODevice::WriteOnly));
    // Two tasks should become items, water and invoice. Each of the others misses for one reason:
    // due tomorrow, no due date, a title of spaces only, or already completed.
    ics.write("BEGIN:VCALENDAR\r\nPRODID:-//Brenvix tests//EN\r\nVERSION:2.0\r\n" +
              task("water", "Water the plants", today) + task("invoice", "Pay the invoice", today) +
              task("later", "Not yet", dayText(c.today().addDays(1))) + task("someday", "Someday", {}) +
              task("blank", "  ", today) + task("done", "Already done", today, "COMPLETED") + "END:VCALENDAR\r\n");
    // Closing flushes the buffered text, so the whole calendar is on disk before the first call to
    // the server.
    ics.close();

    test::finish(connectors::refreshRemindersConnected(c.model));
    ASSERT_TRUE(sourcesState(c.model).remindersConnected()) << "the data server did not answer";
    test::finish(connectors::readReminders(c.model));
    ASSERT_TRUE(c.item("water"));
    ASSERT_TRUE(c.item("invoice"));
    EXPECT_EQ(c.item("water")->title, QStringLiteral("Water the plants"));
    EXPECT_EQ(c.item("water")->connector->item, QStringLiteral("water"));
    for (const char* never : {"later", "someday", "blank", "done"})
        EXPECT_FALSE(c.item(never)) << never;

    // Marking the item done completes the task: the store lists it no more.
    const ConnectorRef water = *c.item("water")->connector;
    // The reference and the id are copies, so they stay usable whatever closing does to the loop
    // that item() pointed at.
    const QString waterId = c.item("water")->id;
    closeLoop(c.model, waterId, QStringLiteral("Done"), false, false);
    EXPECT_TRUE(test::finish(connectors::writeConnectorItem(c.model, water, false)));
    // The store is asked directly, with a bound one day ahead. At 10:00 today it reaches 10:00
    // tomorrow, so "later" is listed as well. "blank" is listed too: the store returns it,
    // although it made no item above.
    std::optional<std::vector<RemindersStore::Task>> open = test::finish(
        connectors::remindersStore(c.model)->openTasksDueBefore(coreState(c.model).exactNow + 86400));
    ASSERT_TRUE(open);
    std::vector<QString> ids;
    for (const RemindersStore::Task& t : *open)
        ids.push_back(t.id);
    // Sorted so that the comparison does not depend on the order in which the store lists its
    // tasks.
    std::ranges::sort(ids);
    EXPECT_EQ(ids, (std::vector<QString>{"blank", "invoice", "later"}));
    // A task that is gone gives false, without a problem.
    ConnectorRef gone = water;
    // Only the task's id is changed; the rest of the reference still comes from a real item.
    gone.item = QStringLiteral("no-such-task");
    EXPECT_FALSE(test::finish(connectors::writeConnectorItem(c.model, gone, false)));
    EXPECT_FALSE(currentProblem(c.model));

    // Disconnecting closes only the item still open.
    connectors::disconnectReminders(c.model);
    EXPECT_FALSE(coreState(c.model).prefs().remindersConnected);
    EXPECT_EQ(c.item("invoice")->status, Loop::Status::done);
    EXPECT_EQ(c.item("invoice")->resolution, QStringLiteral("Reminders disconnected"));
    EXPECT_EQ(c.item("water")->resolution, QStringLiteral("Done"));
}

// The data server's client libraries are not loaded as the program starts:
// the core library does not need them, and the store's own library, loaded
// when the store is first made, brings them.
TEST(EdsReminders, TheDataServersLibrariesLoadOnlyWithTheStore) {
    const std::vector<std::string> core = test::neededBy("/libbrenvix_core.so");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(core.empty());
    for (const std::string& lib : core) {
        EXPECT_EQ(lib.find("libecal"), std::string::npos) << lib;
        EXPECT_EQ(lib.find("libedataserver"), std::string::npos) << lib;
    }
    const std::shared_ptr<RemindersStore> store = makeEdsReminders();
    ASSERT_TRUE(store);
    const std::vector<std::string> eds = test::neededBy("/libbrenvix_eds.so");
    EXPECT_TRUE(std::any_of(eds.begin(), eds.end(), [](const std::string& l) { return l.find("libecal") == 0; }))
        << "the store's library was not loaded";
}

// A store that never answers, as without the data server.
class Unreachable final : public RemindersStore {
public:
    QCoro::Task<bool> reachable() override {
        ++asked;
        co_return false;
    }
    // No value means that the store gave no answer, which differs from an empty list, an answer
    // with no open tasks.
    QCoro::Task<std::optional<std::vector<Task>>> openTasksDueBefore(Timestamp) override { co_return std::nullopt; }
    QCoro::Task<Written> setCompleted(QString, bool) override { co_return Written{}; }
    int asked = 0;
};

TEST(RemindersWithoutStore, TheConnectorsOwnTextsShowAndAFailedReadWaitsToo) {
    Connected c;
    // Connected turns the preference on; it is turned off here so that the check after connecting
    // shows the failure left it off.
    coreState(c.model).mutatePrefs([](Preferences& p) { p.remindersConnected = false; });
    // The test keeps its own pointer beside the model's, to read how often the store was asked.
    const auto store = std::make_shared<Unreachable>();
    sourcesState(c.model).remindersStore = store;
    test::finish(connectors::connectReminders(c.model));
    EXPECT_FALSE(coreState(c.model).prefs().remindersConnected);
    ASSERT_TRUE(currentProblem(c.model));
    // The full stop is part of the check: it tells this text from the later one, which goes on
    // with "any more".
    EXPECT_TRUE(currentProblem(c.model)->startsWith(QStringLiteral("Brenvix can't see your reminders.")));

    // Set by hand, as if an earlier connection had worked, so that the read fails as a lost
    // connection.
    sourcesState(c.model).setRemindersConnected(true);
    test::finish(connectors::readReminders(c.model));
    ASSERT_TRUE(currentProblem(c.model));
    EXPECT_TRUE(
        currentProblem(c.model)->startsWith(QStringLiteral("Brenvix can't see your reminders any more.")));
    // Within 300 seconds of a failed read nothing is tried again.
    EXPECT_EQ(store->asked, 2);
    coreState(c.model).exactNow = coreState(c.model).exactNow + 299;
    test::finish(connectors::readReminders(c.model));
    EXPECT_EQ(store->asked, 2);
    // 299 + 1 makes exactly 300 seconds, and the store is asked again: the wait ends at 300, not
    // after it.
    coreState(c.model).exactNow = coreState(c.model).exactNow + 1;
    test::finish(connectors::readReminders(c.model));
    EXPECT_EQ(store->asked, 3);
}

} // namespace brx::eds_reminders_test
