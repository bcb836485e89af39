/*
 * Checks which link is opened when an item's source is asked for, using a local HTTP server that
 * plays Slack. Each test puts loops into a model, calls sending::openInSource with an id and
 * compares the links that reached a recording opener, along with toasts, errors and log lines. A
 * link that can be built from the item itself is checked right after the call. A Slack permalink
 * has to be requested first, so the server's reply is registered before the call and the test then
 * spins until a result shows up.
 */
#include "sending/OpenInSource.h"
#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/OpenedLinks.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;

using test::q;

// A model on a fake clock whose Slack is the fake server, recording the links
// it opens.
struct LinkWorld : test::ServedModel {
    // The opener is replaced, so links land in opened and not on the desktop, and returning true
    // reports each one as opened. The lambda keeps this, so a LinkWorld must stay where it was
    // built.
    LinkWorld() {
        openWebLink(*model) = [this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        };
        sourcesState(*model).setGoogleAccounts({test::googleAccount(q("me@acme.com"))});
    }
    QStringList opened;
};

Loop reviewItem(const char* id) {
    Loop loop;
    loop.id = q(id);
    loop.kind = Loop::Kind::review;
    loop.title = q("Look at this");
    return loop;
}

// The expected permalink ends in this time without its dot: 1700000000.000100 becomes
// p1700000000000100.
SlackRef slackRef() {
    SlackRef ref;
    ref.channel = q("C1");
    ref.ts = q("1700000000.000100");
    return ref;
}

// The expected Gmail addresses end in the thread id, 18c2f0a; the message id m1 appears in none of
// them.
GmailRef gmailRef(std::optional<QString> account) {
    GmailRef ref;
    ref.threadId = q("18c2f0a");
    ref.messageId = q("m1");
    ref.account = std::move(account);
    return ref;
}

TEST(OpenInSource, OpensTheItemsOwnLinkOrWhereItCameFrom) {
    struct Case {
        const char* name;
        Loop loop;
        QStringList opened;
    };
    Loop link = reviewItem("github:1");
    link.link = Url(q("https://github.com/acme/app/pull/7"));
    // Copied once the link is set, so this item has both a link and a Slack message and shows
    // which of them wins.
    Loop linkAndSlack = link;
    linkAndSlack.id = q("slack:1");
    linkAndSlack.slack = slackRef();
    Loop mail = reviewItem("gmail:1");
    mail.gmail = gmailRef(q("me@acme.com"));
    Loop mailOtherAccount = reviewItem("gmail:2");
    mailOtherAccount.gmail = gmailRef(q("old@acme.com"));
    Loop nothing = reviewItem("added:1");
    Loop slackOnly = reviewItem("slack:2");
    slackOnly.slack = slackRef();

    const Case cases[] = {
        {"its own link", link, {q("https://github.com/acme/app/pull/7")}},
        {"the link before the Slack message", linkAndSlack, {q("https://github.com/acme/app/pull/7")}},
        {"the Gmail thread for its account", mail, {q("https://mail.google.com/mail/u/?authuser=me@acme.com#all/18c2f0a")}},
        {"an account not connected here", mailOtherAccount, {q("https://mail.google.com/mail/u/0/#all/18c2f0a")}},
        {"no link, Slack or Gmail", nothing, {}},
        {"Slack not connected, no thread", slackOnly, {}},
    };
    // Each row gets a world of its own, so a link recorded for one row can't count for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkWorld w;
        coreState(*w.model).setLoops({c.loop});
        // No spinning is needed: the rows that open something do so before the call returns.
        sending::openInSource(*w.model, c.loop.id);
        EXPECT_EQ(w.opened, c.opened);
        // Rows with nothing to open stay silent too, with neither a toast nor an error.
        EXPECT_FALSE(coreState(*w.model).toast());
        EXPECT_FALSE(listState(*w.model).lastError());
    }
}

TEST(OpenInSource, SamplesOpenNothing) {
    LinkWorld w;
    Loop sample = reviewItem("demo:1");
    // The sample carries a link that would open for a real item, so only this flag can be what
    // holds it back.
    sample.isDemo = true;
    sample.link = Url(q("https://github.com/acme/app/pull/7"));
    coreState(*w.model).setLoops({sample});
    sending::openInSource(*w.model, sample.id);
    EXPECT_TRUE(w.opened.isEmpty());
    // An assertion, because the next lines dereference the optional toast.
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text, q("Sample only. There's nothing real to open."));
    EXPECT_FALSE(coreState(*w.model).toast()->needsAttention);

    // No item with the id: nothing at all.
    coreState(*w.model).setToast(std::nullopt);
    // The toast of the sample was cleared just before, so one seen after this call could only come
    // from the unknown id.
    sending::openInSource(*w.model, q("gone"));
    EXPECT_FALSE(coreState(*w.model).toast());
}

TEST(OpenInSource, LinksOfOtherSchemesAreRefusedAndLogged) {
    for (const char* text : {"file:///opt/example/.bashrc", "javascript:alert(1)", "vscode://open?x=1", "ssh://host"}) {
        SCOPED_TRACE(text);
        LinkWorld w;
        Loop loop = reviewItem("github:1");
        loop.link = Url(q(text));
        coreState(*w.model).setLoops({loop});
        // Set up right before the call, so that the refusal looked for below belongs to this open.
        test::LogCapture log;
        sending::openInSource(*w.model, loop.id);
        EXPECT_TRUE(w.opened.isEmpty());
        EXPECT_TRUE(log.all().contains(q("refused to open a link"))) << log.all().toStdString();
    }
    // The app's and the agents' own schemes and mail links go through.
    for (const char* text : {"mailto:ann@acme.com", "http://intranet.acme.com/x", "brenvix://card/x"}) {
        LinkWorld w;
        Loop loop = reviewItem("github:1");
        loop.link = Url(q(text));
        coreState(*w.model).setLoops({loop});
        sending::openInSource(*w.model, loop.id);
        EXPECT_EQ(w.opened, QStringList{q(text)});
    }
}

TEST(OpenInSource, SlackMessagesOpenTheirPermalink) {
    LinkWorld w;
    // With a token Slack counts as connected; the same reference without one opened nothing in the
    // table above.
    sourcesState(*w.model).setSecrets({{q("slack_user_token"), q("xoxp-test")}});
    Loop loop = reviewItem("slack:1");
    loop.slack = slackRef();
    // A Gmail reference is present as well, so the test also shows that the Slack message goes
    // before the mail thread.
    loop.gmail = gmailRef(std::nullopt);
    coreState(*w.model).setLoops({loop});

    // The right permalink is returned only if both the channel and the message time arrive in the
    // query. A request with either one wrong yields another address, which the comparison below
    // then catches.
    w.server.on("GET", q("/slack/api/chat.getPermalink"), [](const FakeHttpServer::Request& r) {
        const QByteArray link = r.query.queryItemValue(q("channel")) == q("C1") &&
                                        r.query.queryItemValue(q("message_ts")) == q("1700000000.000100")
                                    ? "https://acme.slack.com/archives/C1/p1700000000000100"
                                    : "https://wrong.example.com/";
        return FakeHttpServer::Reply::json(200, R"({"ok":true,"permalink":")" + link + R"("})");
    });
    sending::openInSource(*w.model, loop.id);
    ASSERT_TRUE(test::spinUntil([&] { return !w.opened.isEmpty(); }));
    EXPECT_EQ(w.opened, QStringList{q("https://acme.slack.com/archives/C1/p1700000000000100")});

    // A permalink of another scheme is refused; a failed request is a problem of Slack.
    w.opened.clear();
    // Registering the same method and path again replaces the earlier handler.
    w.server.on("GET", q("/slack/api/chat.getPermalink"),
                FakeHttpServer::Reply::json(200, R"({"ok":true,"permalink":"file:///etc/passwd"})"));
    {
        test::LogCapture log;
        sending::openInSource(*w.model, loop.id);
        // A refused link leaves opened empty, just as an answer still on its way does, so the log
        // line is what tells that the reply was handled.
        ASSERT_TRUE(test::spinUntil([&] { return log.all().contains(q("refused to open a link")); }));
        EXPECT_TRUE(w.opened.isEmpty());
    }

    w.server.on("GET", q("/slack/api/chat.getPermalink"),
                FakeHttpServer::Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"));
    sending::openInSource(*w.model, loop.id);
    ASSERT_TRUE(test::spinUntil([&] { return bool(listState(*w.model).lastError()); }));
    EXPECT_TRUE(listState(*w.model).lastError()->startsWith(q("Couldn't open Slack: ")))
        << listState(*w.model).lastError()->toStdString();
    EXPECT_TRUE(w.opened.isEmpty());
}

// Slack's permalink reaches the desktop through the model's one opener, and
// only as a web page: a script, a file or the app's own link never does.
TEST(OpenInSource, OnlyAWebPermalinkReachesTheDesktop) {
    struct Case {
        const char* permalink;
        bool opens;
    };
    // The last two rows are the subtle ones. The brenvix scheme is accepted as an item's own link
    // but not as a permalink, and "https:archives/C1" has a web scheme but no host.
    const Case cases[] = {
        {"https://acme.slack.com/archives/C1/p1700000000000100", true},
        {"javascript:alert(1)", false},
        {"brenvix://card/slack:1", false},
        {"https:archives/C1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permalink);
        // Unlike LinkWorld, this test leaves the model's own opener in place and records what
        // comes out at the desktop end.
        test::OpenedLinks desktop;
        test::ServedModel w;
        sourcesState(*w.model).setSecrets({{q("slack_user_token"), q("xoxp-test")}});
        Loop loop = reviewItem("slack:1");
        loop.slack = slackRef();
        coreState(*w.model).setLoops({loop});
        w.server.on("GET", q("/slack/api/chat.getPermalink"),
                    FakeHttpServer::Reply::json(200, QByteArray(R"({"ok":true,"permalink":")") + c.permalink +
                                                         R"("})"));
        sending::openInSource(*w.model, loop.id);
        // This only proves that the request arrived, not that the model has read the answer. The
        // next wait covers that: up to 5000 ms for a link that should open, while 300 ms must run
        // out in full for one that must not.
        ASSERT_TRUE(test::spinUntil([&] { return w.server.count(q("/slack/api/chat.getPermalink")) == 1; }));
        // The answer is read once it comes: a refused link is waited for too.
        EXPECT_EQ(test::spinUntil([&] { return !desktop.opened.isEmpty(); }, c.opens ? 5000 : 300), c.opens)
            << "whether a link was opened";
        EXPECT_EQ(desktop.opened, c.opens ? QStringList{q(c.permalink)} : QStringList{});
    }
}

} // namespace
} // namespace brx
