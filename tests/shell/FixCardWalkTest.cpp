// A customer's fix walked through on the real card, through the app's own
// composition with a fresh home, against a fake mailbox, a fake AI and a
// fake GitHub: a report read from the inbox becomes a fix card once a coding
// agent is started on it, a second report of the same problem joins it with
// its notice, the card files the issue in the repository chosen in the
// settings, and once the pull request has merged one Send tells both
// reporters, each in their own thread, and closes the card.

#include "agents/AgentLaunch.h"
#include "card/PromiseRow.h"
#include "foundation/Url.h"
#include "list/WaitsRow.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "sending/SendLoop.h"
#include "shell/TickSteps.h"
#include "trackers/FixCards.h"
#include "trackers/GitHubPromisedWork.h"
#include "windows/FixSettings.h"

#include "tests/shell/FixMailWorld.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {
namespace fix_card_walk {

using Reply = test::FakeHttpServer::Reply;

const QString kIssues = test::kFixIssues;
const QString kPull = QStringLiteral("/github/repos/acme/app/pulls/7");

struct World : test::FixMailWorld {
    QStringList cursorLinks;

    World() {
        // The notes to the reporters, the merged pull request and the mail
        // that goes.
        server.on("POST", QStringLiteral("/openai/v1/responses"),
                  Reply::json(200, R"({"output":[{"type":"message","content":[{"type":"output_text",)"
                                   R"("text":"Thanks for telling us: it's fixed now."}]}]})"));
        server.on("GET", kPull,
                  Reply::json(200, R"({"number":7,"state":"closed","merged":true,)"
                                   R"("merged_at":"2026-05-09T08:00:00Z","head":{"ref":"fix-export"}})"));
        server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"sent-1","threadId":"t"})"));
        // Cursor opens by its link here.
        agentsState(*model).cursorLinkHandler = true;
        agentsState(*model).openCursorLink = [this](const Url& link) {
            cursorLinks << link.text;
            return true;
        };
    }

    void report(const QString& id, const QString& from) { mailbox.add(crashReport(id, from)); }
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
    // Settings → Agents with acme/app chosen for fixes, auto start left off.
    windows::FixSettingsModel settings;
    w.chooseRepository(settings);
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
    const std::optional<Toast> notice = coreState(*w.model).toast();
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
    w.gitHubCycle(QLatin1String("refreshPullRequests"));
    ASSERT_TRUE(w.card(fixID)->promise->mergedAt);
    ASSERT_TRUE(test::spinUntil([&] { return w.card(fixID)->draft.has_value(); }));

    // One Send tells both, one mail each, once its undo window has passed,
    // and closes the card.
    sending::sendLoop(*w.model, fixID);
    ASSERT_EQ(w.card(fixID)->status, Loop::Status::sending);
    coreState(*w.model).exactNow = *w.card(fixID)->sendAt + 1;
    shell::startHeldSends(*w.model);
    ASSERT_TRUE(test::spinUntil([&] { return w.card(fixID)->status == Loop::Status::done; }))
        << w.posts(test::kGmailSendPath) << " "
        << (coreState(*w.model).toast() ? coreState(*w.model).toast()->text.toStdString() : "") << " draft "
        << w.card(fixID)->draft.value_or(QString()).toStdString();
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
