// Handing a filed fix to its agent: counting starts for the daily cap, the
// run each lane records, and starting a Cursor agent against a fake Cursor
// that answers, refuses, or takes the start and drops the connection.

#include "trackers/FixHandoff.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/TrackedUsage.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CursorClient.h"

#include "tests/support/Async.h"
#include "tests/support/SealedSecrets.h"
#include "tests/support/FakeCursor.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {
namespace fix_handoff {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The model's clock is pinned to this value, in seconds, so start times can be compared exactly
// and the one-day window can be tested to the second.
constexpr double kNow = 1'800'000'000;
const QString kCard = QStringLiteral("fix:export");
// A GitHub tracker's id doubles as the repository its run is recorded with. The Linear one below
// holds a team id, which names no repository, so a run there has one only when the tracker's
// setting gives it.
const FixTracker kGitHub{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};
const FixTracker kLinear{FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Platform")};
const FiledIssue kIssue{FiledIssue::Tracker::github, QStringLiteral("#42"),
                        Url(QStringLiteral("https://github.com/acme/app/issues/42")), std::nullopt, std::nullopt};

// The one handoff here that reaches the fake Cursor; the other lanes leave its request list empty.
const trackers::AutoStartHandoff kCursor{CloudLane::cursorAPI, CodingAgent::cursor, QStringLiteral("Cursor"), std::nullopt};

using test::SealedSecrets;

// SealedSecrets comes first because bases are built in order and ServedModel is handed the address
// of the store. Destruction runs the other way round, so the store also outlives the model that
// uses it. A folder is passed when a test needs a second model to read what this one saved.
struct World : SealedSecrets, test::ServedModel {
    test::FakeCursor cursor;
    explicit World(QString folder = {}) : test::ServedModel(&store, std::move(folder)) {
        test::setNow(*model, Timestamp{kNow});
        // The address is set without naming a model, so it holds beyond this World until the
        // destructor sets it back.
        trackers::setCursorAPIBase(cursor.base());
        coreState(*model).setLoops({test::fixCard(kCard, QStringLiteral("Export crash"))});
        // Without a key the handoff ends before any request, with a toast asking for one in
        // Settings.
        sourcesState(*model).mutateSecrets(
            [](TextMap<QString>& all) { all[QString(Keychain::cursorApiKey)] = QStringLiteral("ck"); });
    }
    // Restores the real address, so a later test in the same process doesn't aim at a fake server
    // that is gone.
    ~World() { trackers::setCursorAPIBase(QUrl(QStringLiteral("https://api.cursor.com"))); }
    // Counts a start, then hands the fix over with it.
    void handOver(const trackers::AutoStartHandoff& handoff, const FixTracker& tracker = kGitHub,
                  const QString& title = QStringLiteral("Export crash")) {
        // The count goes in before the start, and its time travels with the handoff. That lets a
        // start that fails be taken off the daily cap again, so starts() reads 0 after a refusal
        // and 1 after a success.
        const Timestamp at = trackers::countAutoStart(*model, tracker);
        test::finish(trackers::handFixToAgent(*model, kCard, kIssue, title, QStringLiteral("It crashes."), handoff,
                                              tracker, at));
    }
    // Copies the run out of its box, so the result stays good when the model changes later. The
    // card must be in the model with its promise, which the constructor sees to; nullopt means the
    // card has no run.
    std::optional<CloudRun> run() const {
        const Box<CloudRun>& run = findLoop(*model, kCard)->promise->cloudRun;
        return run ? std::optional(*run) : std::nullopt;
    }
    size_t starts(const FixTracker& tracker = kGitHub) const {
        return trackers::fixAutoStart(*model, tracker.tracker, tracker.id).starts.size();
    }
    // Counts the POSTs alone, since those are what start an agent. Whatever else is asked of
    // Cursor after a lost answer must not look like a second start.
    int posts() const {
        int n = 0;
        for (const auto& r : cursor.server.requests())
            n += r.method == "POST";
        return n;
    }
    size_t started() const {
        return size_t(std::ranges::count_if(listState(*model).activity(), [](const Activity& a) {
            return a.kind == Activity::Kind::fixStarted;
        }));
    }
    // Needs a toast to be showing, so call it after handOver, which ends with one in these tests.
    const Toast& toast() const { return *coreState(*model).toast(); }
};

TEST(FixHandoff, CountingKeepsOnlyTheLastDaysStartsAndAppendsNow) {
    World w;
    // This tracker has no stored setting yet: counting must create one that holds the single start
    // and keeps the default cap.
    trackers::countAutoStart(*w.model, kLinear);
    const FixAutoStart fresh = trackers::fixAutoStart(*w.model, kLinear.tracker, kLinear.id);
    EXPECT_EQ(fresh.starts, std::vector<Timestamp>{Timestamp{kNow}});
    EXPECT_EQ(fresh.dailyCap, FixAutoStart{}.dailyCap);

    FixAutoStart s;
    s.isOn = true;
    // The window is open at its far end: a start exactly 86'400 seconds old is dropped, and one of
    // 86'399 is kept. Three starts become two, and the new one goes last.
    s.starts = {Timestamp{kNow - 86'400}, Timestamp{kNow - 86'399}, Timestamp{kNow - 10}};
    coreState(*w.model).mutatePrefs(
        [&](Preferences& p) { p.fixAutoStart[trackers::autoStartKey(kGitHub.tracker, kGitHub.id)] = s; });
    EXPECT_EQ(trackers::countAutoStart(*w.model, kGitHub), Timestamp{kNow});
    const FixAutoStart after = trackers::fixAutoStart(*w.model, kGitHub.tracker, kGitHub.id);
    EXPECT_EQ(after.starts, (std::vector<Timestamp>{Timestamp{kNow - 86'399}, Timestamp{kNow - 10}, Timestamp{kNow}}));
    // Counting changes the starts and must leave the tracker's switch as it was.
    EXPECT_TRUE(after.isOn);
}

TEST(FixHandoff, ACursorAgentsNameIsTheTitleCutAtEightyCharacters) {
    // 79 + 1 is exactly 80 characters, the longest title that passes uncut.
    const QString eighty = QString(79, u'a') + u'b';
    EXPECT_EQ(trackers::cursorAgentName(eighty), eighty);
    // These are 81 characters. The cut at 80 ends on the space, which is dropped before the
    // ellipsis, leaving 79 letters and the mark.
    EXPECT_EQ(trackers::cursorAgentName(QString(79, u'a') + QStringLiteral(" b")), QString(79, u'a') + QStringLiteral("…"));
    // Characters, not UTF-16 units: eighty faces are one name, and a cut
    // never splits one.
    QString faces;
    // A face takes two UTF-16 units, so this string has a size() of 160 but counts as 80
    // characters.
    for (int i = 0; i < 80; ++i)
        faces += QStringLiteral("😀");
    EXPECT_EQ(trackers::cursorAgentName(faces), faces);
    // The ellipsis is added after the 80 characters that are kept, so a cut name can be 81 long.
    EXPECT_EQ(trackers::cursorAgentName(faces + u'!'), faces + QStringLiteral("…"));
}

TEST(FixHandoff, TheLanesWithoutARequestRecordTheRunAndSaySo) {
    const struct {
        const char* name;
        trackers::AutoStartHandoff handoff;
        FixTracker tracker;
        // Stored on the tracker before the handoff; the next field is what the run must record. On
        // GitHub the tracker's id is used although nothing is set here.
        std::optional<QString> repoSetting;
        std::optional<QString> repo;
        // A handoff without a CodingAgent, such as Devin's, is reported as "other" and not by its
        // display name.
        const char* agent; // the usage event's
    } rows[] = {
        {"Claude in GitHub Actions", {CloudLane::githubAction, CodingAgent::claudeCode, QStringLiteral("Claude Code"), std::nullopt},
         kGitHub, std::nullopt, kGitHub.id, "claudeCode"},
        {"a Linear agent without a repository", {CloudLane::linearDelegation, std::nullopt, QStringLiteral("Devin"), std::nullopt},
         kLinear, std::nullopt, std::nullopt, "other"},
        {"a Linear agent with one", {CloudLane::linearDelegation, std::nullopt, QStringLiteral("Devin"), std::nullopt},
         kLinear, QStringLiteral("acme/web"), QStringLiteral("acme/web"), "other"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new World for each row keeps the activity, usage and start counts at zero before the
        // handoff, so the exact counts below hold.
        World w;
        FixAutoStart s;
        s.repo = row.repoSetting;
        coreState(*w.model).mutatePrefs([&](Preferences& p) {
            p.fixAutoStart[trackers::autoStartKey(row.tracker.tracker, row.tracker.id)] = s;
        });
        // Moves the clock on after the World is built, so startedAt must come from the time of the
        // handoff.
        test::setNow(*w.model, Timestamp{kNow + 5});
        w.handOver(row.handoff, row.tracker);
        ASSERT_TRUE(w.run());
        EXPECT_EQ(w.run()->lane, row.handoff.lane);
        EXPECT_EQ(w.run()->agentName, row.handoff.agentName);
        EXPECT_EQ(w.run()->startedAt, Timestamp{kNow + 5});
        EXPECT_EQ(w.run()->repo, row.repo);
        EXPECT_EQ(w.run()->title, QStringLiteral("Export crash"));
        EXPECT_FALSE(w.run()->cursorAgent);
        EXPECT_EQ(w.cursor.server.requests().size(), 0u);
        EXPECT_EQ(w.starts(row.tracker), 1u);
        ASSERT_EQ(w.started(), 1u);
        const auto entry = std::ranges::find_if(listState(*w.model).activity(), [](const Activity& a) {
            return a.kind == Activity::Kind::fixStarted;
        });
        // For the first row this reads "Claude Code · #42 in App": the tracker's name is shown,
        // not its id.
        EXPECT_EQ(entry->text, row.handoff.agentName + QStringLiteral(" · #42 in ") + row.tracker.name);
        ASSERT_EQ(usageTracked(*w.model).size(), 1u);
        const TrackedUsage& usage = usageTracked(*w.model).front();
        EXPECT_EQ(usage.name, "fix_started");
        // The lane property is "cloud" for both lanes; the route is what tells them apart.
        EXPECT_EQ(usage.properties, (UsageProperties{{QStringLiteral("agent"), QString::fromLatin1(row.agent)},
                                                     {QStringLiteral("lane"), QStringLiteral("cloud")},
                                                     {QStringLiteral("route"), enumText(row.handoff.lane)}}));
        EXPECT_EQ(w.toast().text, QStringLiteral("Filed as #42 and handed to ") + row.handoff.agentName);
        EXPECT_FALSE(w.toast().needsAttention);
        EXPECT_EQ(w.toast().offer, ToastOffer::open(QStringLiteral("Open"), kIssue.url));
    }
}

TEST(FixHandoff, ACursorStartIsSentAgainOnlyWhenCursorHasNoRunOfIt) {
    // The id is worked out from the card's key alone, so it is known before Cursor answers and a
    // lost start can be looked up by it.
    const QString agent = CursorClient::agentID(kCard);
    const struct {
        const char* name;
        std::optional<Reply> refusal; // none: Cursor starts it
        bool drop;                    // Cursor takes the start, then drops the connection
        int posts;
        // The recorded field tells the two empty cases apart: after a 500 the card has no run,
        // while after two 504s it has one that carries a problem.
        std::optional<QString> cursorRun; // none: no run at all, or one without Cursor's run
        bool recorded;
        std::optional<QString> problem;
        // An unconfirmed start stays counted, because Cursor may have taken it; a plain refusal
        // gives the count back.
        size_t starts;
        const char* toast;
    } rows[] = {
        {"started", std::nullopt, false, 1, QStringLiteral("run-1"), true, std::nullopt, 1,
         "Filed as #42 and handed to Cursor"},
        {"taken, then the connection dropped", std::nullopt, true, 1, QStringLiteral("run-1"), true, std::nullopt, 1,
         "Filed as #42 and handed to Cursor"},
        {"a 500 is not sent again", Reply::json(500, "{}"), false, 1, std::nullopt, false, std::nullopt, 0,
         "Filed as #42, but Cursor didn't start: "},
        {"a refused key", Reply::json(401, "{}"), false, 1, std::nullopt, false, std::nullopt, 0,
         "Filed as #42, but Cursor didn't start: "},
        {"two 504s: no third try, and the run stays unconfirmed", Reply::json(504, "{}"), false, 2, std::nullopt, true,
         QString::fromLatin1(trackers::kCursorStartUnconfirmed), 1, "Filed as #42, but Cursor didn't confirm its start: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        w.cursor.refuseStarts(row.refusal);
        w.cursor.dropAfterStart(row.drop);
        w.handOver(kCursor);
        EXPECT_EQ(w.posts(), row.posts);
        EXPECT_EQ(w.run().has_value(), row.recorded);
        if (w.run()) {
            EXPECT_EQ(w.run()->cursorAgent, agent);
            EXPECT_EQ(w.run()->cursorRun, row.cursorRun);
            EXPECT_EQ(w.run()->problem, row.problem);
            EXPECT_EQ(w.run()->repo, kGitHub.id);
        }
        EXPECT_EQ(w.starts(), row.starts);
        // The activity entry waits for Cursor's run, so the two 504s leave a run on the card but
        // no entry.
        EXPECT_EQ(w.started(), row.cursorRun ? 1u : 0u);
        // The failure toasts go on with the error's own words, so just their beginning is
        // compared.
        EXPECT_TRUE(w.toast().text.startsWith(QString::fromUtf8(row.toast))) << w.toast().text.toStdString();
        EXPECT_EQ(w.toast().needsAttention, !row.cursorRun);
        EXPECT_EQ(w.toast().offer, ToastOffer::open(QStringLiteral("Open"), kIssue.url));
        // Accepted starts leave an agent with the fake. Finding exactly one after the dropped
        // connection shows that the run was found again and not started twice.
        if (!row.refusal) {
            ASSERT_EQ(w.cursor.agents().size(), 1u);
            EXPECT_EQ(w.cursor.agents().front().id, agent);
            EXPECT_EQ(w.cursor.agents().front().repository, "https://github.com/acme/app");
            EXPECT_EQ(w.cursor.agents().front().name, "Export crash");
            EXPECT_TRUE(w.cursor.agents().front().prompt.contains(QStringLiteral("filed as #42")));
        }
    }
}

// The program killed while the start is out: its next start finds the run,
// with Cursor's agent id, on the card.
TEST(FixHandoff, TheRunIsSavedBeforeTheStartLeaves) {
    // Declared before the World so that the folder is removed after the model using it is gone.
    QTemporaryDir dir;
    World w(dir.path());
    std::optional<CloudRun> saved;
    // Runs while the start is still waiting for its answer. A second model is opened on the same
    // folder and secrets, and it can know about the run only from what the first one has already
    // saved.
    w.cursor.server.on("POST", QStringLiteral("/cursor/v1/agents"), [&](const FakeHttpServer::Request&) {
        AppModelEnv env = w.world.env();
        env.http = &w.http;
        env.secrets = &w.store;
        const OwnedModel killedOwned(env);
        AppModel& killed = *killedOwned;
        // If nothing was saved in time the card or its run may be missing; saved then stays empty
        // and the assertion after the handoff fails.
        if (const Loop* card = findLoop(killed, kCard); card && card->promise && card->promise->cloudRun)
            saved = *card->promise->cloudRun;
        // The ids differ from the derived one on purpose: the checks at the end show that the
        // answer's "bc-x" replaces the id saved beforehand.
        return Reply::json(201, R"({"agent":{"id":"bc-x"},"run":{"id":"r-9"}})");
    });
    w.handOver(kCursor);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cursorAgent, CursorClient::agentID(kCard));
    // Cursor names its run in the answer, so the copy saved before it has none.
    EXPECT_FALSE(saved->cursorRun);
    ASSERT_TRUE(w.run());
    EXPECT_EQ(w.run()->cursorAgent, "bc-x");
    EXPECT_EQ(w.run()->cursorRun, "r-9");
}

TEST(FixHandoff, ACursorStartThatCannotBeSentTakesItsCountBack) {
    const struct {
        const char* name;
        // In the second row the id "acme app" has a space where owner and name need a slash, so no
        // repository can be read from it.
        FixTracker tracker;
        bool key;
        const char* toast;
    } rows[] = {
        {"no key", kGitHub, false, "Filed as #42, but Cursor didn't start: Add your Cursor in Settings."},
        {"no repository", FixTracker{FiledIssue::Tracker::github, QStringLiteral("acme app"), QStringLiteral("App")}, true,
         "Filed as #42, but Cursor didn't start: Unexpected response: No repository to start Cursor in"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        // The constructor has already put a key in, so the row without one has to clear it again.
        if (!row.key) sourcesState(*w.model).mutateSecrets([](TextMap<QString>& all) { all.clear(); });
        w.handOver(kCursor, row.tracker);
        EXPECT_EQ(w.cursor.server.requests().size(), 0u);
        EXPECT_FALSE(w.run());
        // handOver counted the start before the handoff gave up, so 0 means the count was taken
        // back, not that it was never made.
        EXPECT_EQ(w.starts(row.tracker), 0u);
        EXPECT_EQ(w.toast().text, QString::fromUtf8(row.toast));
        EXPECT_TRUE(w.toast().needsAttention);
    }
}

} // namespace fix_handoff
} // namespace
} // namespace brx
