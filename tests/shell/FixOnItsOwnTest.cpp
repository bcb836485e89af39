// A fix that starts on its own, through the app's own composition and sync
// steps with a fresh home, against a fake mailbox, a fake AI, a fake GitHub
// and a fake Cursor: a confirmed report from a known customer files an
// issue, starts one Cursor agent and shows its run on the fix card; the
// GitHub step of the 120-second cycle then finds the run's pull request and
// the card offers it. A report whose sender can't be confirmed starts
// nothing and says why.

#include "card/PromiseNotes.h"
#include "card/PromiseRow.h"
#include "list/ReasonChips.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/SyncSteps.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CursorClient.h"
#include "trackers/KnownReporters.h"
#include "windows/AutoStartSettingsModel.h"
#include "windows/FixSettings.h"

#include "tests/shell/FixMailWorld.h"
#include "tests/support/FakeCursor.h"
#include "tests/support/FakeMailbox.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {
namespace {
namespace fix_on_its_own {

const QString kIssues = test::kFixIssues;
const FixTracker kGitHub{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};

struct World : test::FixMailWorld {
    test::FakeCursor cursor;

    World() {
        coreState(*model).mutatePrefs(
            [](Preferences& p) { p.priorityPeople = {QStringLiteral("dana@acme.com")}; });
        trackers::setCursorAPIBase(cursor.base());
    }
    ~World() { trackers::setCursorAPIBase(QUrl(QStringLiteral("https://api.cursor.com"))); }

    // The settings as Settings → Agents leaves them: the repository chosen,
    // auto start on with Cursor and its key saved.
    void chooseCursor() {
        windows::FixSettingsModel fixes;
        chooseRepository(fixes);
        ASSERT_EQ(coreState(*model).prefs().fixTracker.value_or(FixTracker{}).id, kGitHub.id);
        windows::AutoStartSettingsModel& settings = *fixes.autoStart();
        settings.chooseAgent(2);
        ASSERT_TRUE(settings.saveCursorKey(QStringLiteral("  cursor-key ")));
        settings.setOn(true);
        ASSERT_TRUE(trackers::fixAutoStart(*model, kGitHub.tracker, kGitHub.id).isOn);
        EXPECT_EQ(trackers::fixAutoStart(*model, kGitHub.tracker, kGitHub.id).agent, CodingAgent::cursor);
    }
    // Dana's report; `confirmed`: Google vouches that it came from her domain.
    void report(const char* id, bool confirmed) {
        test::FakeMail mail = crashReport(QString::fromLatin1(id), QStringLiteral("Dana Reyes <dana@acme.com>"));
        mail.headers.append({QStringLiteral("Authentication-Results"),
                             confirmed ? QStringLiteral("mx.google.com; dmarc=pass header.from=acme.com")
                                       : QStringLiteral("mx.google.com; dmarc=fail header.from=acme.com")});
        mailbox.add(mail);
    }
    // The GitHub pass of the 120-second cycle, with its cloud-run step alone.
    void gitHubCycle() { FixMailWorld::gitHubCycle(QLatin1String("checkCloudRuns")); }
    int runReads() const { return cursor.runReads(); }
    int issuesFiled() const { return posts(kIssues); }
};

TEST(FixOnItsOwn, AConfirmedReportFilesStartsCursorOnceAndTheCardOffersItsPullRequest) {
    World w;
    w.chooseCursor();
    w.report("r1", true);
    w.readMail();

    const Loop* fix = w.card(QStringLiteral("fix:t-r1"));
    ASSERT_TRUE(fix);
    ASSERT_TRUE(fix->promise && fix->promise->issue);
    EXPECT_EQ(fix->promise->issue->identifier, QStringLiteral("#42"));
    EXPECT_EQ(w.issuesFiled(), 1);
    ASSERT_EQ(w.cursor.agents().size(), 1u);
    ASSERT_TRUE(fix->promise->cloudRun);
    const CloudRun run = *fix->promise->cloudRun;
    ASSERT_TRUE(run.cursorAgent && run.cursorRun);
    EXPECT_EQ(list::promiseCaption(*fix, list::promiseCaptionFacts(*fix, *w.model)),
              QStringLiteral("Cursor is working on it in the cloud. Comes back when its pull request opens."));
    const Loop* report = w.card(QStringLiteral("gmail:t-r1"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, Loop::Status::done);
    EXPECT_EQ(report->resolution, QStringLiteral("Fixing in Cursor"));

    // The cycle reads the run; once it has a pull request in the same
    // repository the card offers it.
    w.gitHubCycle();
    EXPECT_EQ(w.runReads(), 1);
    EXPECT_FALSE(w.card(QStringLiteral("fix:t-r1"))->promise->pullRequest);
    w.cursor.setRun(*run.cursorAgent, *run.cursorRun,
                    test::FakeCursor::RunState{QStringLiteral("FINISHED"),
                                               QStringLiteral("https://github.com/acme/app/pull/7")});
    w.gitHubCycle();
    fix = w.card(QStringLiteral("fix:t-r1"));
    ASSERT_TRUE(fix->promise->pullRequest);
    EXPECT_EQ(fix->promise->pullRequest->number, 7);
    const list::ButtonRow row = list::promiseActions(*fix, *w.model);
    ASSERT_FALSE(row.lead.empty());
    EXPECT_EQ(row.lead.front().title, QStringLiteral("Review on GitHub"));
    EXPECT_TRUE(row.lead.front().help.startsWith(QStringLiteral("Open #7 on GitHub"))) << row.lead.front().help.toStdString();

    // Reading the mail again starts nothing more.
    w.readMail();
    EXPECT_EQ(w.issuesFiled(), 1);
    EXPECT_EQ(w.cursor.agents().size(), 1u);
}

TEST(FixOnItsOwn, AReportWhoseSenderIsNotConfirmedStartsNothingAndSaysWhy) {
    World w;
    w.chooseCursor();
    w.report("r2", false);
    w.readMail();
    const Loop* report = w.card(QStringLiteral("gmail:t-r2"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, Loop::Status::open);
    EXPECT_FALSE(w.card(QStringLiteral("fix:t-r2")));
    EXPECT_EQ(w.issuesFiled(), 0);
    EXPECT_TRUE(w.cursor.agents().empty());
    const QString note = QStringLiteral("Couldn't confirm this came from dana@acme.com");
    EXPECT_EQ(trackers::autoStartSenderNote(*w.model, *report), note);
    // The card says so among its reasons, in dusk.
    const std::vector<list::ReasonChip> chips = list::loopReasonChips(*report, *w.model, std::nullopt);
    EXPECT_TRUE(std::any_of(chips.begin(), chips.end(), [&](const list::ReasonChip& chip) {
        return chip.text == note && chip.tint == list::duskTint();
    }));
}

} // namespace fix_on_its_own
} // namespace
} // namespace brx
