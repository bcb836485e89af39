// A new customer report that files its own fix and hands it to Cursor,
// against a fake GitHub and a fake Cursor: started once, and every report
// the step must leave alone left alone, without a request.

#include "trackers/AutoFileReport.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CursorClient.h"

#include "tests/support/Async.h"
#include "tests/support/SealedSecrets.h"
#include "tests/support/FakeCursor.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/StoredRenewal.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {
namespace auto_file_report {

using Reply = test::FakeHttpServer::Reply;

constexpr double kNow = 1'800'000'000;
// The id of the report and the id of its fix card end in the same thread id: "gmail:t1" gives
// "fix:t1". The tests find the fix card by that second id, so the two constants have to change
// together.
const QString kReport = QStringLiteral("gmail:t1");
const QString kFix = QStringLiteral("fix:t1");
// The fake server matches on the whole path, and the middle of this one is the id of kGitHub,
// "acme/app". A tracker with another id needs another path here, or the filed issues are neither
// answered nor counted.
const QString kIssues = QStringLiteral("/github/repos/acme/app/issues");
const FixTracker kGitHub{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};

using test::SealedSecrets;

// A confirmed mail from Dana, whom the user put first, reporting a bug.
Loop report() {
    Loop card = test::loop(kReport);
    card.title = QStringLiteral("Export crashes");
    card.counterpart = QStringLiteral("Dana Reyes");
    card.counterpartEmail = QStringLiteral("dana@acme.com");
    card.message = QStringLiteral("Export crashes on save");
    // The mail reference and the judgment below are optional parts of a card, so an empty one is
    // put in before its fields are set.
    card.gmail = GmailRef{};
    card.gmail->threadId = QStringLiteral("t1");
    card.gmail->subject = QStringLiteral("Export crashes");
    card.gmail->rfcMessageId = QStringLiteral("<m-t1>");
    card.judgment = Judgment{};
    card.judgment->report = CustomerReport::bug;
    // This field is optional too. The table of untouched reports resets it to get a sender about
    // whom nothing is known.
    card.senderConfirmed = true;
    return card;
}

// SealedSecrets comes first among the bases because ServedModel is handed the address of its
// store: the store is built before the model and outlives it.
struct World : SealedSecrets, test::ServedModel {
    test::FakeCursor cursor;
    // Taken before the constructor's body installs the recording copy, so the destructor has the
    // earlier wiring to put back.
    const AppWiring wiring = appWiring();
    // The cards closed, with their lines.
    std::vector<std::pair<QString, QString>> closed;
    World() : test::ServedModel(&store) {
        // Only closeLoop is replaced in this copy; every other hook stays as it was.
        AppWiring recording = wiring;
        // The hook writes down the id and the line but closes nothing, so the report stays in the
        // model's list and can arrive a second time. It holds a pointer to this World, which is
        // why it must not stay installed after the World is gone.
        recording.closeLoop = [this](AppModel&, const QString& id, const QString& text, bool, bool, auto, bool, bool,
                                     auto) { closed.emplace_back(id, text); };
        setAppWiring(std::move(recording));
        test::setNow(*model, Timestamp{kNow});
        // The address is set outside the model and is not undone with it, so the destructor sets
        // it again for whatever runs next.
        trackers::setCursorAPIBase(cursor.base());
        server.on("GET", QStringLiteral("/github/user"), Reply::json(200, R"({"login":"dana"})"));
        // The number in this answer is what the fix card must later show: 42 becomes the
        // identifier "#42".
        server.on("POST", kIssues,
                  Reply::json(201, R"({"number":42,"html_url":"https://github.com/acme/app/issues/42"})"));
        // These are the choices the step depends on: a tracker, a reporter put first, and auto
        // start on with Cursor. The table of untouched reports takes them away one at a time.
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.fixTracker = kGitHub;
            p.priorityPeople = {QStringLiteral("dana@acme.com")};
            FixAutoStart s;
            s.isOn = true;
            s.agent = CodingAgent::cursor;
            // The entry's key is made from the tracker's kind and its id. A change to the setting
            // has to build the same key, or it makes a second entry and leaves this one on.
            p.fixAutoStart[trackers::autoStartKey(kGitHub.tracker, kGitHub.id)] = s;
        });
        // The keys go straight into the secrets the model holds, not into the sealed store, so by
        // default no keyring read is needed to find them.
        sourcesState(*model).mutateSecrets([](TextMap<QString>& all) {
            all[QString(Keychain::githubToken)] = QStringLiteral("ghp_token");
            all[QString(Keychain::cursorApiKey)] = QStringLiteral("ck");
        });
        coreState(*model).setLoops({report()});
    }
    // The body of a destructor runs before the members go, so the fake Cursor is still alive while
    // the address is moved away from it.
    ~World() {
        trackers::setCursorAPIBase(QUrl(QStringLiteral("https://api.cursor.com")));
        setAppWiring(wiring);
    }
    // Waits until the whole step has ended, so a test can look at the counts and cards on the next
    // line.
    void arrive() { test::finish(trackers::autoFileReport(*model, kReport)); }
    int issuesFiled() const {
        // Both the method and the path must match, so a read such as GET /github/user does not
        // count as a filed issue.
        return int(std::ranges::count_if(server.requests(), [](const auto& r) { return r.method == "POST" && r.path == kIssues; }));
    }
    // There is no check for a missing card: assert findLoop for the id first, as the tests below
    // do for the fix card.
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
};

// Whether Cursor answers the start or takes it and drops the connection,
// one agent starts and the fix card records one run.
TEST(AutoFileReport, AKnownReportersNewReportFilesItsFixAndStartsCursorOnce) {
    // Each pass builds its own World, so agents and issues from the answered start cannot be
    // counted in the lost one.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "the start's answer lost" : "answered");
        World w;
        w.cursor.dropAfterStart(drop);
        w.arrive();
        EXPECT_EQ(w.issuesFiled(), 1);
        // An assertion rather than an expectation, because the next line reads the first agent.
        // With the answer lost, a blind second start would make this two.
        ASSERT_EQ(w.cursor.agents().size(), 1u);
        EXPECT_TRUE(w.cursor.agents()[0].repository.contains(QStringLiteral("acme/app")));
        ASSERT_TRUE(findLoop(*w.model, kFix));
        const PromiseRef& promise = *w.card(kFix).promise;
        ASSERT_TRUE(promise.issue);
        EXPECT_EQ(promise.issue->identifier, QStringLiteral("#42"));
        ASSERT_TRUE(promise.cloudRun);
        EXPECT_EQ(promise.cloudRun->agentName, QStringLiteral("Cursor"));
        // In the pass where the connection drops, the start's own answer never arrives, yet the
        // run's id must still end up on the card.
        EXPECT_EQ(promise.cloudRun->cursorRun, std::optional<QString>(QStringLiteral("run-1")));
        EXPECT_EQ(w.closed, (std::vector<std::pair<QString, QString>>{{kReport, QStringLiteral("Fixing in Cursor")}}));

        // The same report once more: its fix card is there, nothing is sent.
        w.arrive();
        // The counts run from the start of this World, so a 1 here means the second arrival added
        // nothing to the first.
        EXPECT_EQ(w.issuesFiled(), 1);
        EXPECT_EQ(w.cursor.agents().size(), 1u);
        EXPECT_EQ(w.closed.size(), 1u);
    }
}

// A Cursor key stored before this run, which the start does not read, is
// read on the keyring's worker before the start is decided.
TEST(AutoFileReport, ACursorKeyStoredBeforeThisRunStartsCursor) {
    World w;
    // Takes out the key the World put in the model, so the copy stored on the next line is the
    // only one left to find.
    sourcesState(*w.model).mutateSecrets([](TextMap<QString>& all) { all.erase(QString(Keychain::cursorApiKey)); });
    w.store.put(QString(Keychain::cursorApiKey), "ck");
    w.arrive();
    EXPECT_EQ(w.issuesFiled(), 1);
    ASSERT_EQ(w.cursor.agents().size(), 1u);
    ASSERT_TRUE(findLoop(*w.model, kFix));
    ASSERT_TRUE(w.card(kFix).promise->cloudRun);
    EXPECT_EQ(w.card(kFix).promise->cloudRun->agentName, QStringLiteral("Cursor"));
}

TEST(AutoFileReport, AFailedCursorStartLeavesTheFiledFixWithoutARun) {
    World w;
    w.cursor.refuseStarts(Reply::json(500, "{}"));
    w.arrive();
    EXPECT_EQ(w.issuesFiled(), 1);
    ASSERT_TRUE(findLoop(*w.model, kFix));
    EXPECT_TRUE(w.card(kFix).promise->issue);
    EXPECT_FALSE(w.card(kFix).promise->cloudRun);
    // The issue is already filed when the start fails, so the report still closes, but with a line
    // that does not claim an agent is working.
    EXPECT_EQ(w.closed, (std::vector<std::pair<QString, QString>>{{kReport, QStringLiteral("Moved to its fix card")}}));
}

TEST(AutoFileReport, AReportTheStepMustNotActOnIsLeftUntouched) {
    // Every row spoils one condition in a World that would otherwise file and start, so a row that
    // fails points at the one check that let it through.
    const struct {
        const char* name;
        std::function<void(World&)> change;
    } rows[] = {
        {"auto start off",
         [](World& w) {
             coreState(*w.model).mutatePrefs([](Preferences& p) {
                 p.fixAutoStart[trackers::autoStartKey(kGitHub.tracker, kGitHub.id)].isOn = false;
             });
         }},
        {"no tracker chosen",
         [](World& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.fixTracker.reset(); }); }},
        {"a sample report",
         [](World& w) {
             // setLoops replaces the whole list, so the sample takes the place of the report under
             // the same id.
             coreState(*w.model).setLoops({[] {
                 Loop l = report();
                 l.isDemo = true;
                 return l;
             }()});
         }},
        {"an agent at work on it",
         [](World& w) {
             Loop l = report();
             CardWork::Run run;
             run.state = CardWork::State::running;
             CardWork work;
             work.run = run;
             l.work = work;
             coreState(*w.model).setLoops({l});
         }},
        {"its fix card already listed",
         [](World& w) {
             // The report itself is unchanged here; the listed card with the id the step would use
             // is the only difference.
             coreState(*w.model).setLoops(
                 {report(), test::fixCard(kFix, QStringLiteral("Fix \u201CExport crashes\u201D"))});
         }},
        {"a reporter the user hasn't dealt with",
         [](World& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.priorityPeople.clear(); }); }},
        {"a sender that wasn't confirmed",
         [](World& w) {
             coreState(*w.model).setLoops({[] {
                 Loop l = report();
                 l.senderConfirmed.reset();
                 return l;
             }()});
         }},
        {"another computer reading this mail for the shared list",
         [](World& w) {
             // A session and its renewal are not the whole case: the row also sets the agreement
             // to share data and turns demo mode off.
             sourcesState(*w.model).mutateSecrets([](TextMap<QString>& all) {
                 all[QString(Keychain::brenvixSession)] = QStringLiteral("s");
                 all[QString(Keychain::brenvixRenewal)] = test::storedRenewalText();
             });
             coreState(*w.model).mutatePrefs([](Preferences& p) {
                 p.dataSharingAgreedAt = Timestamp{1};
                 p.demoMode = false;
                 p.dataSharingVersion = 1000;
             });
         }},
        {"GitHub not connected",
         [](World& w) {
             sourcesState(*w.model).mutateSecrets(
                 [](TextMap<QString>& all) { all.erase(QString(Keychain::githubToken)); });
         }},
        {"not a customer report",
         [](World& w) {
             coreState(*w.model).setLoops({[] {
                 Loop l = report();
                 // The judgment stays and only its report kind is emptied, so the row covers mail
                 // that was judged and found to be something else.
                 l.judgment->report.reset();
                 return l;
             }()});
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        row.change(w);
        // A copy taken after the row's change and before the arrival. Comparing whole lists also
        // catches an altered field or an added card, not just a closed one.
        const std::vector<Loop> before = coreState(*w.model).loops();
        w.arrive();
        EXPECT_EQ(coreState(*w.model).loops(), before);
        EXPECT_EQ(w.issuesFiled(), 0);
        EXPECT_TRUE(w.cursor.agents().empty());
        EXPECT_TRUE(w.closed.empty());
    }
}

} // namespace auto_file_report
} // namespace
} // namespace brx
