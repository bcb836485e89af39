#pragma once

// The app's own composition with a fresh home, for walks of customers'
// fixes: a served model signed in to a fake mailbox as me@firm.example, with
// an OpenAI key and a GitHub token; the fake AI reads a mail about a crash as
// a bug a customer reported (and, asked whether a report shows the problem
// of an open fix, names the first), and the fake GitHub files issues in
// acme/app as #42.

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/records/SyncSteps.h"
#include "shell/AppComposition.h"
#include "shell/GoogleSync.h"
#include "shell/SyncCycles.h"
#include "state/Preferences.h"
#include "windows/FixSettings.h"

#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/SealedSecrets.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx::test {

inline const QString kFixMe = QStringLiteral("me@firm.example");
inline constexpr qint64 kFixNowUnix = 1778307200;
inline const QString kFixIssues = QStringLiteral("/github/repos/acme/app/issues");

struct FreshHome {
    QTemporaryDir dir;
    ScopedHome home{dir.path()};
};

// The app's wiring for the life of the world, the one before after it.
struct ComposedWiring {
    ComposedWiring() { setAppWiring(shell::composedAppWiring()); }
    ~ComposedWiring() { setAppWiring(before); }
    const AppWiring before = appWiring();
};

struct FixMailWorld : FreshHome, ComposedWiring, SealedSecrets, ServedModel {
    FakeMailbox mailbox{server, kFixMe};
    std::shared_ptr<GoogleAuth> auth;

    FixMailWorld() : ServedModel(&store) {
        using Reply = FakeHttpServer::Reply;
        agree(true);
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.firstName = QStringLiteral("Mo");
            p.googleAccounts = {kFixMe};
        });
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                         {QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
        coreState(*model).exactNow = Timestamp::fromUnixSeconds(double(kFixNowUnix));
        server.on("POST", QStringLiteral("/openai/v1/decisions"), [](const FakeHttpServer::Request& r) {
            const QString input = r.json().value("input").toString();
            const auto answered = [](const QJsonArray& answers) {
                return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
            };
            if (input.contains(QStringLiteral("Their words, quoted:")))
                return answered({QJsonObject{{"type", "choice"}, {"name", "same_problem"}, {"choice", "fix1"}}});
            const bool crash = input.contains(QStringLiteral("crashes"));
            const auto predicate = [](const char* name, double p) {
                return QJsonObject{{"type", "predicate"}, {"name", name}, {"probability", p}};
            };
            return answered({predicate("needs_reply", crash ? 0.9 : 0.1), predicate("direct_ask", 0.8),
                             QJsonObject{{"type", "score"}, {"name", "urgency"}, {"score", 2}},
                             QJsonObject{{"type", "score"}, {"name", "effort"}, {"score", 0.3}},
                             predicate("bulk_mail", 0),
                             QJsonObject{{"type", "choice"}, {"name", "report"}, {"choice", crash ? "bug" : "neither"}}});
        });
        server.on("GET", QStringLiteral("/github/user"), Reply::json(200, R"({"login":"mo"})"));
        server.on("POST", kFixIssues,
                  Reply::json(201, R"({"number":42,"html_url":"https://github.com/acme/app/issues/42"})"));
        auth = google::makeGoogleAuth(*model);
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kFixNowUnix) + 3600)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kFixMe;
        account.aliasesReadAt = coreState(*model).exactNow;
        sourcesState(*model).setGoogleAccounts({account});
    }

    // Settings → Agents with acme/app chosen, of the repositories GitHub
    // lets BrenvixAI file in as read for the picker; the settings' model
    // stays for what the caller goes on to choose.
    void chooseRepository(windows::FixSettingsModel& fixes) {
        agentsState(*model).setFixRepositories(
            TextList{QStringLiteral("acme/app"), QStringLiteral("acme/web")});
        fixes.setModel(model.get());
        const QVariantList rows = fixes.rows();
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].toMap().value(QStringLiteral("label")).toString() == QStringLiteral("acme/app"))
                row = i;
        ASSERT_GT(row, 0);
        fixes.choose(row);
        ASSERT_EQ(coreState(*model).prefs().fixTracker.value_or(FixTracker{}).id, QStringLiteral("acme/app"));
    }
    // A mail about the export crashing, in its own thread "t-" + id.
    static FakeMail crashReport(const QString& id, const QString& from) {
        return FakeMail{id,
                        QStringLiteral("t-") + id,
                        from,
                        kFixMe,
                        QStringLiteral("Export crashes"),
                        QStringLiteral("The export crashes when I save a large file. Can you fix it?"),
                        kFixNowUnix - 3600,
                        {QStringLiteral("INBOX")},
                        {},
                        QStringLiteral("text/plain")};
    }
    void readMail() { finish(google::syncGoogleAccount(*model, auth)); }
    // The GitHub pass of the 120-second cycle with the step `name` alone
    // (the other steps read GitHub's other pages, which these fakes leave
    // out).
    void gitHubCycle(QLatin1String name) {
        coreState(*model).exactNow = Timestamp{coreState(*model).exactNow.seconds + 120};
        std::vector<shell::GitHubStep> steps;
        for (const shell::GitHubStep& step : shell::standardGitHubSteps())
            if (step.name == name)
                steps.push_back(step);
        ASSERT_EQ(steps.size(), 1u);
        gitHubSteps(*model) = steps;
        finish(shell::syncGitHub(*model));
    }
    int posts(const QString& path) const {
        return int(std::ranges::count_if(server.requests(),
                                         [&](const auto& r) { return r.method == "POST" && r.path == path; }));
    }
    const Loop* card(const QString& id) const { return findLoop(*model, id); }
};

} // namespace brx::test
