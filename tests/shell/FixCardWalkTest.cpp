// A customer's fix walked through on the real card, through the app's own
// composition with a fresh home, against a fake mailbox, a fake AI and a
// fake GitHub: a report read from the inbox becomes a fix card once a coding
// agent is started on it, a second report of the same problem joins it with
// its notice, the card files the issue in the repository chosen in the
// settings, and once the pull request has merged one Send tells both
// reporters, each in their own thread, and closes the card.

#include "agents/AgentLaunch.h"
#include "card/PromiseRow.h"
#include "foundation/Keychain.h"
#include "google/GoogleConnect.h"
#include "list/WaitsRow.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "sending/SendLoop.h"
#include "shell/AppComposition.h"
#include "shell/GoogleSync.h"
#include "shell/SyncCycles.h"
#include "shell/TickSteps.h"
#include "state/Preferences.h"
#include "trackers/FixCards.h"
#include "trackers/GitHubPromisedWork.h"
#include "windows/FixSettings.h"

#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/SealedSecrets.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace brx {
namespace {
namespace fix_card_walk {

using Reply = test::FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");
constexpr qint64 kNowUnix = 1778307200;
const QString kIssues = QStringLiteral("/github/repos/acme/app/issues");
const QString kPull = QStringLiteral("/github/repos/acme/app/pulls/7");

struct FreshHome {
    QTemporaryDir dir;
    test::ScopedHome home{dir.path()};
};

// The app's wiring for the life of the world, the one before after it.
struct ComposedWiring {
    ComposedWiring() { setAppWiring(shell::composedAppWiring()); }
    ~ComposedWiring() { setAppWiring(before); }
    const AppWiring before = appWiring();
};

QJsonObject predicate(const char* name, double p) {
    return QJsonObject{{"type", "predicate"}, {"name", name}, {"probability", p}};
}

struct World : FreshHome, ComposedWiring, test::SealedSecrets, test::ServedModel {
    test::FakeMailbox mailbox{server, kMe};
    std::shared_ptr<GoogleAuth> auth;
    QStringList cursorLinks;

    World() : test::ServedModel(&store) {
        agree(true);
        model->core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.firstName = QStringLiteral("Mo");
            p.googleAccounts = {kMe};
        });
        model->sources().setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                     {QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
        model->core().exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        // The AI reads a crash as a customer's bug, and a second report of it
        // as the problem of the one open fix.
        server.on("POST", QStringLiteral("/openai/v1/decisions"), [](const test::FakeHttpServer::Request& r) {
            const QString input = r.json().value("input").toString();
            if (input.contains(QStringLiteral("Their words, quoted:"))) {
                const QJsonArray same{QJsonObject{{"type", "choice"}, {"name", "same_problem"}, {"choice", "fix1"}}};
                return Reply::json(200, QJsonDocument(QJsonObject{{"answers", same}}).toJson(QJsonDocument::Compact));
            }
            const bool crash = input.contains(QStringLiteral("crashes"));
            const QJsonArray answers{predicate("needs_reply", crash ? 0.9 : 0.1), predicate("direct_ask", 0.8),
                                     QJsonObject{{"type", "score"}, {"name", "urgency"}, {"score", 2}},
                                     QJsonObject{{"type", "score"}, {"name", "effort"}, {"score", 0.3}},
                                     predicate("bulk_mail", 0),
                                     QJsonObject{{"type", "choice"}, {"name", "report"}, {"choice", crash ? "bug" : "neither"}}};
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
        });
        // The notes to the reporters.
        server.on("POST", QStringLiteral("/openai/v1/responses"),
                  Reply::json(200, R"({"output":[{"type":"message","content":[{"type":"output_text",)"
                                   R"("text":"Thanks for telling us: it's fixed now."}]}]})"));
        server.on("GET", QStringLiteral("/github/user"), Reply::json(200, R"({"login":"mo"})"));
        server.on("POST", kIssues,
                  Reply::json(201, R"({"number":42,"html_url":"https://github.com/acme/app/issues/42"})"));
        server.on("GET", kPull,
                  Reply::json(200, R"({"number":7,"state":"closed","merged":true,)"
                                   R"("merged_at":"2026-05-09T08:00:00Z","head":{"ref":"fix-export"}})"));
        server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"sent-1","threadId":"t"})"));
        auth = google::makeGoogleAuth(*model);
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kNowUnix) + 3600)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kMe;
        account.aliasesReadAt = model->core().exactNow;
        model->sources().setGoogleAccounts({account});
        // Cursor opens by its link here.
        model->agents().cursorLinkHandler = true;
        model->agents().openCursorLink = [this](const Url& link) {
            cursorLinks << link.text;
            return true;
        };
    }

    // Settings → Agents with acme/app chosen for fixes, auto start left off.
    void chooseRepository() {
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
        ASSERT_EQ(model->core().prefs().fixTracker.value_or(FixTracker{}).id, QStringLiteral("acme/app"));
    }
    void report(const QString& id, const QString& from) {
        mailbox.add(test::FakeMail{id,
                                   QStringLiteral("t-") + id,
                                   from,
                                   kMe,
                                   QStringLiteral("Export crashes"),
                                   QStringLiteral("The export crashes when I save a large file. Can you fix it?"),
                                   kNowUnix - 3600,
                                   {QStringLiteral("INBOX")},
                                   {},
                                   QStringLiteral("text/plain")});
    }
    void readMail() { test::finish(google::syncGoogleAccount(*model, auth)); }
    // The GitHub pass of the 120-second cycle, with its pull request step
    // alone (the others read pages this fake leaves out).
    void gitHubCycle() {
        model->core().exactNow = Timestamp{model->core().exactNow.seconds + 120};
        std::vector<shell::GitHubStep> steps;
        for (const shell::GitHubStep& step : shell::standardGitHubSteps())
            if (step.name == QLatin1String("refreshPullRequests"))
                steps.push_back(step);
        ASSERT_EQ(steps.size(), 1u);
        model->gitHubSteps = steps;
        test::finish(shell::syncGitHub(*model));
    }
    int posts(const QString& path) const {
        return int(std::ranges::count_if(server.requests(),
                                         [&](const auto& r) { return r.method == "POST" && r.path == path; }));
    }
    const Loop* card(const QString& id) const { return model->findLoop(id); }
    QStringList buttons(const QString& id) const {
        QStringList titles;
        for (const list::RowButton& b : list::promiseActions(*card(id), *model).lead)
            titles << b.title;
        return titles;
    }
};

// The prompt a link handed to the agent carries.
QString promptIn(const QString& link) {
    for (const auto& [key, value] : QUrlQuery(QUrl(link)).queryItems(QUrl::FullyDecoded))
        if (value.contains(QStringLiteral("Started from Brenvix")))
            return value;
    return {};
}

TEST(FixCardWalk, AReportBecomesAFixASecondJoinsItIsFiledAndOneSendTellsBoth) {
    World w;
    w.chooseRepository();
    const QString fixID = QStringLiteral("fix:t-r1");

    // The first report is a card of its own until an agent is started on it.
    w.report(QStringLiteral("r1"), QStringLiteral("Femi Adeyemi <femi@acme.com>"));
    w.readMail();
    const Loop* first = w.card(QStringLiteral("gmail:t-r1"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(trackers::isCustomerReport(*first));
    ASSERT_TRUE(agents::startCodingAgent(*w.model, QStringLiteral("gmail:t-r1"), CodingAgent::cursor, std::nullopt));
    ASSERT_EQ(w.cursorLinks.size(), 1);
    const Loop* fix = w.card(fixID);
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->title, QStringLiteral("Fix \u201CExport crashes\u201D"));
    EXPECT_EQ(w.card(QStringLiteral("gmail:t-r1"))->status, Loop::Status::done);

    // The second report joins the fix and says so, with no card of its own.
    w.report(QStringLiteral("r2"), QStringLiteral("Gale Moss <gale@acme.com>"));
    w.readMail();
    const Loop* second = w.card(QStringLiteral("gmail:t-r2"));
    EXPECT_TRUE(!second || second->status != Loop::Status::open);
    fix = w.card(fixID);
    ASSERT_TRUE(fix && fix->promise && fix->promise->reporters);
    // Femi is the card's own reporter; Gale joins as one more.
    ASSERT_EQ(fix->promise->reporters->size(), 1u);
    EXPECT_EQ(fix->promise->reporters->front().email, QStringLiteral("gale@acme.com"));
    const std::optional<Toast> notice = w.model->core().toast();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, QStringLiteral("Gale\u2019s report joined \u201CExport crashes\u201D, to tell when it's fixed"));
    EXPECT_TRUE(notice->undoJoin);

    // The card files the issue where the settings chose.
    ASSERT_TRUE(w.buttons(fixID).contains(QStringLiteral("File issue"))) << w.buttons(fixID).join(u',').toStdString();
    list::pressPromiseButton(*w.model, fixID, QString::fromLatin1(list::PromiseButton::fileIssue));
    ASSERT_TRUE(test::spinUntil([&] { return w.card(fixID)->promise->issue.has_value(); }));
    EXPECT_EQ(w.posts(kIssues), 1);
    EXPECT_EQ(w.card(fixID)->promise->issue->identifier, QStringLiteral("#42"));
    EXPECT_FALSE(w.buttons(fixID).contains(QStringLiteral("File issue")));

    // Cursor's session tells its prompt and then its pull request, which the
    // cycle finds merged; the notes are written for the merged fix.
    agents::noticeAgentStart(*w.model, promptIn(w.cursorLinks.front()), QStringLiteral("session-1"), std::nullopt,
                             Loop::Source::github);
    trackers::agentOpenedPullRequest(*w.model, Url(QStringLiteral("https://github.com/acme/app/pull/7")),
                                     QStringLiteral("session-1"));
    ASSERT_TRUE(w.card(fixID)->promise->pullRequest);
    w.gitHubCycle();
    ASSERT_TRUE(w.card(fixID)->promise->mergedAt);
    ASSERT_TRUE(test::spinUntil([&] { return w.card(fixID)->draft.has_value(); }));

    // One Send tells both, one mail each, once its undo window has passed,
    // and closes the card.
    sending::sendLoop(*w.model, fixID);
    ASSERT_EQ(w.card(fixID)->status, Loop::Status::sending);
    w.model->core().exactNow = *w.card(fixID)->sendAt + 1;
    shell::startHeldSends(*w.model);
    ASSERT_TRUE(test::spinUntil([&] { return w.card(fixID)->status == Loop::Status::done; }))
        << w.posts(test::kGmailSendPath) << " " << (w.model->core().toast() ? w.model->core().toast()->text.toStdString() : "")
        << " draft " << w.card(fixID)->draft.value_or(QString()).toStdString();
    EXPECT_EQ(w.card(fixID)->resolution, QStringLiteral("Told Femi and 1 other it's fixed"));
    // Each in their own thread.
    QStringList threads;
    for (const auto& r : w.server.requests())
        if (r.method == "POST" && r.path == test::kGmailSendPath)
            threads << r.json().value("threadId").toString();
    threads.sort();
    EXPECT_EQ(threads, (QStringList{QStringLiteral("t-r1"), QStringLiteral("t-r2")}));
}

} // namespace fix_card_walk
} // namespace
} // namespace brx
