// A fix that starts on its own, through the app's own composition and sync
// steps with a fresh home, against a fake mailbox, a fake AI, a fake GitHub
// and a fake Cursor: a confirmed report from a known customer files an
// issue, starts one Cursor agent and shows its run on the fix card; the
// GitHub step of the 120-second cycle then finds the run's pull request and
// the card offers it. A report whose sender can't be confirmed starts
// nothing and says why.

#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "google/GoogleConnect.h"
#include "model/AppModel.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/SyncSteps.h"
#include "shell/AppComposition.h"
#include "shell/GoogleSync.h"
#include "shell/SyncCycles.h"
#include "state/Preferences.h"
#include "card/PromiseNotes.h"
#include "card/PromiseRow.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CursorClient.h"
#include "trackers/KnownReporters.h"
#include "windows/AutoStartSettingsModel.h"
#include "windows/FixSettings.h"

#include "tests/support/Async.h"
#include "tests/support/SealedSecrets.h"
#include "tests/support/FakeCursor.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {
namespace fix_on_its_own {

using Reply = test::FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");
constexpr qint64 kNowUnix = 1778307200;
const QString kIssues = QStringLiteral("/github/repos/acme/app/issues");
const FixTracker kGitHub{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};

struct FreshHome {
    QTemporaryDir dir;
    test::ScopedHome home{dir.path()};
};

using test::SealedSecrets;

// The app's wiring for the life of the world, the one before after it.
struct ComposedWiring {
    ComposedWiring() { setAppWiring(shell::composedAppWiring()); }
    ~ComposedWiring() { setAppWiring(before); }
    const AppWiring before = appWiring();
};

struct World : FreshHome, ComposedWiring, SealedSecrets, test::ServedModel {
    test::FakeMailbox mailbox{server, kMe};
    test::FakeCursor cursor;
    std::shared_ptr<GoogleAuth> auth;

    World() : test::ServedModel(&store) {
        agree(true);
        model->core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.firstName = QStringLiteral("Mo");
            p.googleAccounts = {kMe};
            p.priorityPeople = {QStringLiteral("dana@acme.com")};
        });
        model->sources().setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                     {QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
        model->core().exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        trackers::setCursorAPIBase(cursor.base());
        // The AI reads a crash as a bug reported by a customer.
        server.on("POST", QStringLiteral("/openai/v1/decisions"), [](const test::FakeHttpServer::Request& r) {
            const bool crash = r.json().value("input").toString().contains(QStringLiteral("crashes"));
            const auto predicate = [](const char* name, double p) {
                return QJsonObject{{"type", "predicate"}, {"name", name}, {"probability", p}};
            };
            const QJsonArray answers{predicate("needs_reply", crash ? 0.9 : 0.1), predicate("direct_ask", 0.8),
                                     QJsonObject{{"type", "score"}, {"name", "urgency"}, {"score", 2}},
                                     QJsonObject{{"type", "score"}, {"name", "effort"}, {"score", 0.3}},
                                     predicate("bulk_mail", 0),
                                     QJsonObject{{"type", "choice"}, {"name", "report"}, {"choice", crash ? "bug" : "neither"}}};
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
        });
        server.on("GET", QStringLiteral("/github/user"), Reply::json(200, R"({"login":"mo"})"));
        server.on("POST", kIssues,
                  Reply::json(201, R"({"number":42,"html_url":"https://github.com/acme/app/issues/42"})"));
        auth = google::makeGoogleAuth(*model);
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kNowUnix) + 3600)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kMe;
        account.aliasesReadAt = model->core().exactNow;
        model->sources().setGoogleAccounts({account});
    }
    ~World() { trackers::setCursorAPIBase(QUrl(QStringLiteral("https://api.cursor.com"))); }

    // The settings as Settings → Agents leaves them: the repository chosen,
    // auto start on with Cursor and its key saved.
    void chooseCursor() {
        // The repositories GitHub lets BrenvixAI file in, as read for the
        // picker.
        model->agents().setFixRepositories(TextList{QStringLiteral("acme/app"), QStringLiteral("acme/web")});
        windows::FixSettingsModel fixes;
        fixes.setModel(model.get());
        const QVariantList rows = fixes.rows();
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].toMap().value(QStringLiteral("label")).toString() == QStringLiteral("acme/app"))
                row = i;
        ASSERT_GT(row, 0);
        fixes.choose(row);
        ASSERT_EQ(model->core().prefs().fixTracker.value_or(FixTracker{}).id, kGitHub.id);
        windows::AutoStartSettingsModel& settings = *fixes.autoStart();
        settings.chooseAgent(2);
        ASSERT_TRUE(settings.saveCursorKey(QStringLiteral("  cursor-key ")));
        settings.setOn(true);
        ASSERT_TRUE(trackers::fixAutoStart(*model, kGitHub.tracker, kGitHub.id).isOn);
        EXPECT_EQ(trackers::fixAutoStart(*model, kGitHub.tracker, kGitHub.id).agent, CodingAgent::cursor);
    }
    // Dana's report; `confirmed`: Google vouches that it came from her domain.
    void report(const char* id, bool confirmed) {
        test::FakeMail mail{QString::fromLatin1(id),
                            QStringLiteral("t-") + QString::fromLatin1(id),
                            QStringLiteral("Dana Reyes <dana@acme.com>"),
                            kMe,
                            QStringLiteral("Export crashes"),
                            QStringLiteral("The export crashes when I save a large file. Can you fix it?"),
                            kNowUnix - 3600,
                            {QStringLiteral("INBOX")},
                            {},
                            QStringLiteral("text/plain")};
        mail.headers.append({QStringLiteral("Authentication-Results"),
                             confirmed ? QStringLiteral("mx.google.com; dmarc=pass header.from=acme.com")
                                       : QStringLiteral("mx.google.com; dmarc=fail header.from=acme.com")});
        mailbox.add(mail);
    }
    void readMail() { test::finish(google::syncGoogleAccount(*model, auth)); }
    // The GitHub pass of the 120-second cycle, with its cloud-run step alone
    // (the other steps read GitHub's other pages, which this fake leaves out).
    void gitHubCycle() {
        model->core().exactNow = Timestamp{model->core().exactNow.seconds + 120};
        std::vector<shell::GitHubStep> steps;
        for (const shell::GitHubStep& step : shell::standardGitHubSteps())
            if (step.name == QLatin1String("checkCloudRuns"))
                steps.push_back(step);
        ASSERT_EQ(steps.size(), 1u);
        model->gitHubSteps = steps;
        test::finish(shell::syncGitHub(*model));
    }
    int runReads() const { return cursor.runReads(); }
    int issuesFiled() const {
        return int(std::ranges::count_if(server.requests(), [](const auto& r) { return r.method == "POST" && r.path == kIssues; }));
    }
    const Loop* card(const QString& id) const { return model->findLoop(id); }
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
    EXPECT_EQ(trackers::autoStartSenderNote(*w.model, *report),
              QStringLiteral("Couldn't confirm this came from dana@acme.com"));
}

} // namespace fix_on_its_own
} // namespace
} // namespace brx
