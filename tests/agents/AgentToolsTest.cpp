// The coding agents' tools as an agent calls them: JSON-RPC "tools/call"
// posted to the real local server on the agent's route, answered by the
// model's operations.
#include "agents/AgentAsks.h"
#include "agents/HookRoutes.h"
#include "agents/LocalHTTPServer.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AppModel.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/AgentDraft.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/PrepKey.h"

#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/records/Meeting.h"
#include "model/DayState.h"
#include "model/records/PrepTarget.h"
#include "people/Prep.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "triage/WorkingAgent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

// Stored in the model by the ToolsWorld constructor and sent as x-brenvix-token with each request,
// so both sides hold the same value.
const QString kHookToken = QStringLiteral("5EC2E7T0");

// Decodes as UTF-8 because the expected answers contain curly quotes, dashes and narrow no-break
// spaces.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Runs a model and a real local server in the test. A request travels over a loopback socket to
// handleLocalRequest, which works on this model, so a test can seed loops or preferences directly,
// call a tool, and then check both the answer's text and the model's state. Member order matters:
// modelOwned is built from modelWorld, model refers into modelOwned, and the server, declared
// last, is destroyed first, before the model its handler points to.
struct ToolsWorld {
    ToolsWorld()
        : modelOwned(modelWorld.env()),
          server(
              clock, LocalHTTPServer::Limits{},
              [this](HTTPRequest request, CancelToken hungUp) {
                  return agents::handleLocalRequest(ModelPointer(&model), std::move(request), hungUp);
              },
              agents::cancelsOnHangUp) {
        agentsState(model).hookToken = kHookToken;
        // Demo mode changes what the tools answer: GetBriefSharesOnlyRecentPreps turns it on and
        // gets a refusal for a prep that is otherwise shared.
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // Drafts need an account to be sent from; the first test expects this address on its
        // draft.
        sourcesState(model).setGoogleAccounts({test::googleAccount(u8("me@acme.com"))});
        // Port 0 lets the system pick a free port, which send() reads back through server.port().
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // doesn't allow.
        EXPECT_TRUE(server.start(0));
    }

    // The answer to a tools/call of `tool` with `arguments` on `path`, as
    // curl would post it.
    QJsonObject call(const char* tool, const QJsonObject& arguments, const QByteArray& path = "/mcp/claude") {
        // The socket is held here until the answer is read, since destroying it would close the
        // connection.
        std::unique_ptr<QTcpSocket> client = send(tool, arguments, path);
        return answer(*client);
    }
    // The call posted; its answer read later.
    std::unique_ptr<QTcpSocket> send(const char* tool, const QJsonObject& arguments,
                                     const QByteArray& path = "/mcp/claude") {
        // Built before the headers because Content-Length needs its size. toJson gives UTF-8
        // bytes, so size() counts bytes, as HTTP requires, and not characters.
        const QByteArray body = QJsonDocument(QJsonObject{{"jsonrpc", "2.0"},
                                                          {"id", 1},
                                                          {"method", "tools/call"},
                                                          {"params", QJsonObject{{"name", tool}, {"arguments", arguments}}}})
                                    .toJson(QJsonDocument::Compact);
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, server.port());
        EXPECT_TRUE(client->waitForConnected(5000));
        client->write("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) +
                     "\r\nContent-Type: application/json\r\nx-brenvix-token: " + kHookToken.toUtf8() +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Pushes the request out without waiting for a reply. The request_review test depends on
        // this: it has to move the clock while the call is still held open.
        client->flush();
        return client;
    }
    // Collects bytes until the whole reply is there, then parses the part after the headers. If
    // the wait fails, the expectation is recorded but the method goes on, and JSON that can't be
    // parsed comes back as an empty object.
    QJsonObject answer(QTcpSocket& client) {
        QByteArray answer;
        EXPECT_TRUE(test::spinUntil([&] {
            // One read may bring only part of the reply, so the pieces are added up. The 4 is the
            // length of the blank-line marker: with the marker at byte 80 and a Content-Length of
            // 50, the reply is complete at 134 bytes.
            answer += client.readAll();
            return answer.contains("\r\n\r\n") &&
                   answer.size() - answer.indexOf("\r\n\r\n") - 4 >= contentLength(answer);
        }));
        return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    }
    // Finds the header in any letter case by searching a lowercased copy, whose positions match
    // the original. The 16 is the length of "content-length: ", so "Content-Length: 42" followed
    // by a line end gives 42. Without the header it returns 0, and the reply then counts as
    // complete at the blank line.
    static qsizetype contentLength(const QByteArray& head) {
        const qsizetype at = head.toLower().indexOf("content-length: ");
        if (at < 0) return 0;
        return head.mid(at + 16, head.indexOf("\r\n", at) - at - 16).toLongLong();
    }
    // Reads the first content item of the tool's result. Missing keys give an empty string, so an
    // answer with no result fails a text comparison instead of crashing.
    static QString text(const QJsonObject& answer) {
        return answer["result"]["content"][0]["text"].toString();
    }
    // A missing result also reads as false, for example in a JSON-RPC error, so the tests mostly
    // check the text as well.
    static bool isError(const QJsonObject& answer) { return answer["result"]["isError"].toBool(); }

    // Null if the model has no such loop. The tests look a card up again after each call or change
    // and don't keep the old pointer.
    const Loop* card(const QString& id) const { return findLoop(model, id); }

    test::ModelWorld modelWorld;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // The clock given to the server. The review test advances modelWorld.clock instead, so moving
    // the model's time leaves this one where it is.
    test::FakeClock clock;
    LocalHTTPServer server;
};

// Arguments for a valid email message. The recipient is a JSON value because the tool takes either
// one address or an array of them, and the id decides which draft card the message lands on.
QJsonObject email(const QJsonValue& to, const char* id = "fix-is-live") {
    return QJsonObject{{"via", "email"}, {"to", to}, {"subject", "Fix is live"}, {"text", "The fix is live."},
                       {"project", "/home/ann/api/"}, {"id", id}};
}

TEST(AgentTools, ProposeMessageMakesADraftCardWithItsWarnings) {
    ToolsWorld w;
    Loop ann = test::loop(u8("gmail:ann"));
    ann.counterpart = u8("Ann Lee");
    ann.counterpartEmail = u8("ann@lee.io");
    addLoop(w.model, ann);

    const QJsonObject known = w.call("propose_message", email("Ann@Lee.io"));
    EXPECT_FALSE(ToolsWorld::isError(known));
    EXPECT_EQ(ToolsWorld::text(known), u8("On the user's Brenvix list as a draft: an email to Ann Lee <ann@lee.io>. "
                                          "Nothing is sent until they send it. Tell them it's there."));
    // The card's id joins the agent, taken from the route (/mcp/claude gives claudeCode), and the
    // id the agent sent.
    const Loop* card = w.card(u8("agent-draft:claudeCode:fix-is-live"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, LoopKind::handoff);
    EXPECT_EQ(card->title, u8("Fix is live"));
    // The card names the agent as its counterpart, not the recipient, and its reason is the last
    // folder of the project path: "/home/ann/api/" gives "api".
    EXPECT_EQ(card->counterpart, u8("Claude Code"));
    EXPECT_EQ(card->why, u8("api"));
    ASSERT_TRUE(card->agentDraft);
    EXPECT_EQ(card->agentDraft->account, u8("me@acme.com"));
    EXPECT_EQ(card->agentDraft->requestID, u8("fix-is-live"));

    // The same id again replaces the untouched draft; "Fix is live!" makes
    // the same slug.
    const QJsonObject unknown = w.call("propose_message", email(QJsonArray{"ann@lee.io", "new@else.org"}, "Fix is live!"));
    EXPECT_EQ(ToolsWorld::text(unknown),
              u8("On the user's Brenvix list as a draft: an email to Ann Lee <ann@lee.io> and new@else.org. Nothing "
                 "is sent until they send it. Brenvix hasn't seen new@else.org before, so the card asks the user to "
                 "check that address. Tell them it's there."));
    // Counts by prefix because Ann's own loop is in the list too. One draft after two calls shows
    // that the second replaced the first.
    std::size_t drafts = 0;
    for (const Loop& l : coreState(w.model).loops())
        drafts += l.id.startsWith(u8("agent-draft:")) ? 1 : 0;
    EXPECT_EQ(drafts, 1u);
    ASSERT_TRUE(w.card(u8("agent-draft:claudeCode:fix-is-live"))->agentDraft);
    EXPECT_EQ(w.card(u8("agent-draft:claudeCode:fix-is-live"))->agentDraft->to.size(), 2u);

    // Touched by the user, the id is taken.
    changeLoop(w.model, u8("agent-draft:claudeCode:fix-is-live"),
               [](Loop& l) { l.agentDraft->editedAt = Timestamp{5}; });
    // Having an edit time set is what makes the draft count as touched here; the call is otherwise
    // an ordinary valid one.
    const QJsonObject again = w.call("propose_message", email("ann@lee.io"));
    EXPECT_TRUE(ToolsWorld::isError(again));
    EXPECT_EQ(ToolsWorld::text(again), u8("The user has already changed, sent or put away the draft with that id. Use "
                                          "another id for a new message."));
}

TEST(AgentTools, ProposeMessageGoesOnTheTaggedCard) {
    ToolsWorld w;
    Loop promise = test::loop(u8("promise:deck"), LoopKind::promise);
    promise.title = u8("Send Wenna the deck");
    addLoop(w.model, promise);
    QJsonObject args = email("wenna@tolland.io");
    // Sent in upper case to check that the tag is matched whatever its case.
    args.insert("card", triage::agentWorkID(promise.id).toUpper());
    const QJsonObject answer = w.call("propose_message", args, "/mcp/codex");
    EXPECT_EQ(ToolsWorld::text(answer),
              u8("On the user's promise “Send Wenna the deck” in Brenvix, as a draft: an email to wenna@tolland.io. "
                 "Nothing is sent until they send it. Brenvix hasn't seen wenna@tolland.io before, so the card asks "
                 "the user to check that address. Tell them it's there."));
    // The draft sits on the promise itself, and its agent comes from the route, here /mcp/codex.
    ASSERT_TRUE(w.card(promise.id)->agentDraft);
    EXPECT_EQ(w.card(promise.id)->agentDraft->agent, LoopSource::codex);
}

// A card an agent was started from: the agent's mail to the card's person
// answers in the card's own thread; mail to someone else keeps its subject.
TEST(AgentTools, ProposeMessageForAStartedCardAnswersInItsThread) {
    const struct {
        const char* to;
        bool joins;
    } cases[] = {{"wenna@tolland.io", true}, {"bo@tolland.io", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // A fresh world for each case, so the draft left on the card by the first can't affect the
        // second.
        ToolsWorld w;
        Loop reply = test::loop(u8("gmail:deck"), LoopKind::reply);
        reply.title = u8("Can you send the deck?");
        reply.counterpart = u8("Wenna");
        // Written in a different case from the address in the first row, so that row also checks
        // that case is ignored when the recipient is compared with the card's person.
        reply.counterpartEmail = u8("Wenna@Tolland.io");
        GmailRef thread;
        thread.threadId = u8("t-deck");
        thread.subject = u8("The deck");
        thread.account = u8("me@acme.com");
        reply.gmail = thread;
        reply.agentRun = AgentRun{u8("claudeCode"), u8("s-1"), u8("/home/ann/api"), Timestamp{700000000}};
        addLoop(w.model, reply);
        QJsonObject args = email(u8(c.to));
        args.insert("card", triage::agentWorkID(reply.id));
        const QJsonObject answer = w.call("propose_message", args);
        // Fatal, and prints the tool's answer, because the lines below dereference the draft.
        ASSERT_FALSE(ToolsWorld::isError(answer)) << ToolsWorld::text(answer).toStdString();
        ASSERT_TRUE(w.card(reply.id)->agentDraft);
        const AgentDraft& draft = *w.card(reply.id)->agentDraft;
        EXPECT_EQ(draft.thread.has_value(), c.joins);
        if (c.joins) {
            EXPECT_EQ(draft.thread->threadId, u8("t-deck"));
            // A draft that joins the thread carries no subject of its own, so the "Fix is live"
            // the agent sent is dropped.
            EXPECT_FALSE(draft.subject);
        } else {
            EXPECT_EQ(draft.subject, u8("Fix is live"));
        }
    }
}

TEST(AgentTools, ProposeMessageRefusals) {
    ToolsWorld w;
    QElapsedTimer timer;
    timer.start();
    // An address with 32,000 spaces inside it must be refused within 100 milliseconds, socket
    // round trip included. This catches a check whose time grows much faster than the length of
    // its input.
    const QJsonObject spaces =
        w.call("propose_message", email(QString(u'a') + QString(32000, u' ') + QString(u'b')));
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_TRUE(ToolsWorld::isError(spaces));
    EXPECT_TRUE(ToolsWorld::text(spaces).endsWith(u8("” isn't an email address.")));
    // Lacks both a recipient and a subject, so the answer explains the expected arguments.
    const QJsonObject undecodable = w.call("propose_message", QJsonObject{{"via", "email"}, {"text", "x"}});
    EXPECT_EQ(ToolsWorld::text(undecodable),
              u8("Send via (\"email\" or \"slack\"), to, and text; an email needs a subject too."));
    // These arguments are complete; the refusal comes from the world having only a Google account
    // connected.
    const QJsonObject slack = w.call("propose_message",
                                     QJsonObject{{"via", "slack"}, {"to", "#eng"}, {"text", "Deployed."}});
    EXPECT_EQ(ToolsWorld::text(slack),
              u8("Slack isn't connected to Brenvix. Give the user the message in your reply instead."));
    for (const Loop& l : coreState(w.model).loops())
        EXPECT_FALSE(l.id.startsWith(u8("agent-draft:"))) << "a refusal changes nothing";
}

TEST(AgentTools, AddToListTakesLinesUpToTheLimit) {
    ToolsWorld w;
    // "Renew the certificate " has 22 characters, and 278 more make exactly 300, the longest line
    // accepted.
    const QString at300 = u8("Renew the certificate ") + QString(278, u'x');
    ASSERT_EQ(at300.size(), 300);
    struct Row {
        QString line;
        bool refused;
        const char* answerStart;
    };
    // The limit applies after runs of blanks are reduced. The fourth line has 24 + 280 + 8 = 312
    // characters as sent, but only 30 as "renew the certificate by Nov 1", so it is accepted,
    // while 301 solid characters are not. "ab 123 456" is refused with the same words as a blank
    // line, so having some text isn't enough.
    const Row rows[] = {
        {u8("  \n  "), true, "Send one short line: what to do, for whom, and when."},
        {u8("ab 123 456"), true, "Send one short line: what to do, for whom, and when."},
        {at300 + u8("x"), true, "Keep it to one line of at most 300 characters."},
        {u8("renew   the  certificate") + QString(280, u' ') + u8("by Nov 1"), false, "On the user's Brenvix list, "},
        {at300, false, "On the user's Brenvix list, “Renew the certificate xx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.left(40).toStdString());
        const std::size_t before = coreState(w.model).loops().size();
        const QJsonObject answer = w.call("add_to_list", QJsonObject{{"line", row.line}}, "/mcp/codex");
        EXPECT_EQ(ToolsWorld::isError(answer), row.refused);
        EXPECT_TRUE(ToolsWorld::text(answer).startsWith(u8(row.answerStart))) << ToolsWorld::text(answer).toStdString();
        EXPECT_EQ(coreState(w.model).loops().size(), before + (row.refused ? 0 : 1));
        if (!row.refused) {
            // The ending depends on whether a due date was found in the line, so either form is
            // accepted.
            EXPECT_TRUE(ToolsWorld::text(answer).endsWith(u8(", for the user. Tell them it's there.")) ||
                        ToolsWorld::text(answer).contains(u8(", due ")));
            // A new entry goes to the end of the list, and its reason names the agent of the
            // route.
            EXPECT_EQ(coreState(w.model).loops().back().why, u8("Added by Codex"));
        }
    }
}

// Tuesday, March 5, 2024, 10:00 in New York.
const Timestamp kTuesdayTen = Timestamp::fromUnixSeconds(1709650800);

// Received exactly one day before kTuesdayTen, which the list shows as "yesterday".
Loop card(const char* id, LoopKind kind, const char* who, const char* title) {
    Loop l = test::loop(u8(id), kind);
    l.counterpart = u8(who);
    l.title = u8(title);
    l.receivedAt = kTuesdayTen - 86400;
    return l;
}

TEST(AgentTools, GetListReadsWhatTheUserWaitsOnAboutOnePerson) {
    test::ScopedLocale english;
    // The answers print local times. The fixed instant is 15:00 UTC, which reads as 10:00 only in
    // this zone, and the locale above fixes the weekday names and the AM/PM form.
    test::ScopedTimeZone newYork("America/New_York");
    ToolsWorld w;
    test::setNow(w.model, kTuesdayTen);
    addLoop(w.model, card("reply-ann", LoopKind::reply, "Ann Lee", "Budget"));
    addLoop(w.model, card("wait-ann", LoopKind::followUp, "Ann Lee", "Contract"));
    addLoop(w.model, card("wait-bo", LoopKind::followUp, "Bo Ray", "Invoice"));
    // The lower-case name must still match the person filter, and it is printed as stored.
    Loop asideWait = card("aside-ann", LoopKind::followUp, "ann lee", "Renewal");
    asideWait.snoozedUntil = kTuesdayTen + 2 * 86400;
    Loop asideReply = card("aside-reply", LoopKind::reply, "Ann Lee", "Lunch");
    // Set aside like the one above but a reply, so the "waiting" filter must leave it out of the
    // second section too.
    asideReply.snoozedUntil = kTuesdayTen + 86400;
    addLoop(w.model, asideWait);
    addLoop(w.model, asideReply);
    // Matches by kind and by person, yet is missing from the expected answer: an agent's own
    // question isn't something the user waits on.
    Loop agentQuestion = card("agent:q", LoopKind::followUp, "Ann Lee", "Codex asks");
    agentQuestion.source = LoopSource::codex;
    addLoop(w.model, agentQuestion);

    // The person is trimmed and matched in any case against part of the name, so " ANN " finds
    // "Ann Lee". Of the six loops only two remain, one open and one set aside.
    const QJsonObject answer = w.call("get_list", QJsonObject{{"kind", "waiting"}, {"person", " ANN "}});
    EXPECT_FALSE(ToolsWorld::isError(answer));
    EXPECT_EQ(ToolsWorld::text(answer),
              u8("The user is waiting on (1):\n"
                 "- Waiting on Ann Lee (Gmail): “Contract” · yesterday · [[card:wait-ann]]\n\n"
                 "Set aside for later (1):\n"
                 "- Waiting on ann lee (Gmail): “Renewal” · yesterday · back Thu 10:00\u202fAM · [[card:aside-ann]]"));
    const QJsonObject nobody = w.call("get_list", QJsonObject{{"person", " Zed "}});
    EXPECT_EQ(ToolsWorld::text(nobody), u8("Nothing on the user's Brenvix list about “Zed”."));

    coreState(w.model).mutatePrefs([](Preferences& p) { p.agentsReadList = false; });
    // Read from the top-level error, not from the tool's result: with reads off the call fails as
    // JSON-RPC invalid parameters.
    EXPECT_EQ(w.call("get_list", QJsonObject{})["error"].toObject()["code"].toInt(), -32602) << "not offered when reads are off";
}

// The brief of a prep the user started, through the agent's route with its
// token: found by its tag in any case and with blanks around it, refused
// once it is a day old, in demo mode, or when reads are off.
TEST(AgentTools, GetBriefSharesOnlyRecentPreps) {
    test::ScopedLocale english;
    test::ScopedTimeZone newYork("America/New_York");
    ToolsWorld w;
    test::setNow(w.model, kTuesdayTen);
    const PrepTarget acme = PrepTarget::forPerson(Person{u8("Acme"), std::nullopt, u8("acme.io")});
    // Stands for the user having started this prep a minute ago; the brief is looked up by this
    // tag.
    dayState(w.model).prepTargets[prepTag(acme)] = AskedPrepTarget{acme, kTuesdayTen - 60};

    const QJsonObject answer = w.call("get_brief", QJsonObject{{"tag", u8("  ") + prepTag(acme).toUpper() + u8(" ")}});
    EXPECT_FALSE(ToolsWorld::isError(answer));
    ASSERT_EQ(answer["result"]["content"][0]["type"].toString(), u8("text"));
    EXPECT_TRUE(ToolsWorld::text(answer).startsWith(u8("# Prep for Acme\n"))) << ToolsWorld::text(answer).toStdString();
    EXPECT_TRUE(ToolsWorld::text(answer).endsWith(u8("Pass card \"") + prepTag(acme) +
                                                  u8("\" to each.\nThis is prep, not a code change: don't edit files.")));

    const QString refusal = prep::briefRefusal();
    // Exactly 86,400 seconds old is already too old, so the limit itself is refused.
    dayState(w.model).prepTargets[prepTag(acme)].at = kTuesdayTen - 86400;
    EXPECT_EQ(ToolsWorld::text(w.call("get_brief", QJsonObject{{"tag", prepTag(acme)}})), refusal);
    // Makes the prep recent again, so that the next refusal can come only from demo mode.
    dayState(w.model).prepTargets[prepTag(acme)].at = kTuesdayTen - 60;
    coreState(w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    const QJsonObject demo = w.call("get_brief", QJsonObject{{"tag", prepTag(acme)}});
    EXPECT_EQ(ToolsWorld::text(demo), refusal);
    // Demo mode gives the same words as an outdated prep and isn't marked as an error, unlike the
    // reads-off answer below.
    EXPECT_FALSE(ToolsWorld::isError(demo));
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.agentsReadList = false;
    });
    const QJsonObject off = w.call("get_brief", QJsonObject{{"tag", prepTag(acme)}});
    EXPECT_TRUE(ToolsWorld::isError(off));
    EXPECT_TRUE(ToolsWorld::text(off).contains(u8("Copy brief"))) << "the setting is named, no brief";
}

// A message an agent proposes with a meeting prep's tag as its card lands
// tied to that meeting, and the prep shows as running in that agent.
TEST(AgentTools, ProposeMessageWithAPrepTagIsTiedToTheMeeting) {
    ToolsWorld w;
    Meeting m;
    m.id = u8("ev-7");
    m.title = u8("Pilot kickoff");
    m.start = coreState(w.model).exactNow + 900;
    const PrepTarget target = PrepTarget::forMeeting(m);
    dayState(w.model).prepTargets[prepTag(target)] = AskedPrepTarget{target, coreState(w.model).exactNow};
    // A finished draft already holds this id, so proposing "sent-note" again is refused.
    Loop sent = test::loop(u8("agent-draft:codex:sent-note"));
    sent.status = LoopStatus::done;
    addLoop(w.model, sent);
    QJsonObject refused = email("dana@acme.io", "sent-note");
    refused["card"] = prepTag(target);
    EXPECT_TRUE(ToolsWorld::isError(w.call("propose_message", refused, "/mcp/codex")));
    // The refused call carried a valid prep tag, so this checks that the prep isn't marked as
    // running before the draft is accepted.
    EXPECT_FALSE(dayState(w.model).preppingIn().contains(prepKey(target))) << "a refused draft prepares nothing";

    QJsonObject arguments = email("dana@acme.io", "pilot-note");
    arguments["card"] = prepTag(target).toUpper();
    EXPECT_FALSE(ToolsWorld::isError(w.call("propose_message", arguments, "/mcp/codex")));
    const Loop* card = w.card(u8("agent-draft:codex:pilot-note"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->prepFor, (PrepRef{m.id, m.title, m.start}));
    // Asked preps are stored by prepTag, but running ones by prepKey.
    EXPECT_EQ(dayState(w.model).preppingIn().at(prepKey(target)), LoopSource::codex);
}

TEST(AgentTools, GetTodayReadsTheRestOfTheDay) {
    test::ScopedLocale english;
    test::ScopedTimeZone newYork("America/New_York");
    ToolsWorld w;
    test::setNow(w.model, kTuesdayTen);
    Meeting roadmap;
    roadmap.id = u8("m1");
    roadmap.title = u8("Roadmap");
    // One hour and an hour and a half after 10:00, which gives the 11:00–11:30 in the answer.
    roadmap.start = kTuesdayTen + 3600;
    roadmap.end = kTuesdayTen + 5400;
    // The second attendee has no name, so the answer falls back to the email address.
    roadmap.attendees = {Meeting::Attendee{u8("Ann Lee"), u8("ann@lee.io"), std::nullopt, false},
                         Meeting::Attendee{QString(), u8("bo@x.com"), std::nullopt, false}};
    Meeting alone = roadmap;
    alone.id = u8("m2");
    alone.title = u8("Focus");
    alone.start = kTuesdayTen + 7200;
    alone.end = kTuesdayTen + 9000;
    // With nobody else invited, the meeting's line ends at its title, without "with".
    alone.attendees.clear();
    coreState(w.model).setMeetings({roadmap, alone});
    EXPECT_EQ(ToolsWorld::text(w.call("get_today", QJsonObject{})),
              u8("Tuesday, March 5, 10:00\u202fAM. Wind-down at 4:30\u202fPM.\n"
                 "Meetings left today:\n"
                 "- 11:00\u202fAM\u201311:30\u202fAM: Roadmap with Ann Lee and bo@x.com\n"
                 "- 12:00\u202fPM\u201312:30\u202fPM: Focus"));
    // Moves to 6:00 PM, after both meetings and the 4:30 wind-down, so the answer gains the line
    // about the day being over.
    test::setNow(w.model, kTuesdayTen + 8 * 3600);
    EXPECT_EQ(ToolsWorld::text(w.call("get_today", QJsonObject{}, "/mcp/codex")),
              u8("Tuesday, March 5, 6:00\u202fPM. Wind-down at 4:30\u202fPM.\n"
                 "The working day is over.\n"
                 "No meetings left today."));
}

TEST(AgentTools, RequestReviewWaitsPerCallAndClosesWhenTheAgentStopsAsking) {
    ToolsWorld w;
    // The agent's name is part of the id, and the blanks around " api-plan " are trimmed before it
    // is used.
    const QString cardID = u8("agent:review-claudeCode:api-plan");
    QJsonObject plan{{"title", "Approve the plan\nfor the migration"}, {"id", " api-plan "}, {"project", "api"}};
    auto waitForCard = [&] { return test::spinUntil([&] { return w.card(cardID) != nullptr; }); };
    // Moves the model's clock, then runs pending events so that work due by the new time can
    // happen before the next check.
    auto advance = [&](double seconds) {
        w.modelWorld.clock.advance(seconds);
        QCoreApplication::processEvents();
    };
    const QString still = u8("Still waiting for the user's answer (review id \"api-plan\"). Call request_review again "
                             "with the same id to keep waiting; don't act on it before they answer.");

    // The first call times out after 50 seconds and leaves the card open.
    auto first = w.send("request_review", plan);
    // The card shows that the server has taken the call. Moving the clock before that would not
    // count towards the call's 50 seconds.
    ASSERT_TRUE(waitForCard());
    EXPECT_EQ(w.card(cardID)->title, u8("Approve the plan for the migration"));
    advance(49);
    advance(1);
    EXPECT_EQ(ToolsWorld::text(w.answer(*first)), still);

    // A second call within the grace takes the same card over; the user
    // answers while it waits.
    advance(30);
    plan["title"] = "Approve the new plan";
    auto second = w.send("request_review", plan);
    // The card already exists, so the new title is the sign that the second call has arrived.
    ASSERT_TRUE(test::spinUntil([&] { return w.card(cardID)->title == u8("Approve the new plan"); }));
    std::size_t cards = 0;
    for (const Loop& l : coreState(w.model).loops())
        cards += l.id == cardID ? 1 : 0;
    EXPECT_EQ(cards, 1u);
    // The answer is keyed by the question's current title, which the second call changed.
    agents::answerAgentAsk(w.model, cardID, AgentDecision::answers({{u8("Approve the new plan"), u8("Approve")}}));
    EXPECT_EQ(ToolsWorld::text(w.answer(*second)), u8("The user answered: “Approve”."));
    // The first call timed out at 50 seconds, so its give-up falls due at 130. The clock stands at
    // 80, and this step takes it to 160.
    advance(80); // the first call's give-up finds a newer call: nothing happens

    // An answer between calls is handed to the next call at once.
    plan["id"] = "between";
    auto third = w.send("request_review", plan);
    ASSERT_TRUE(test::spinUntil([&] { return w.card(u8("agent:review-claudeCode:between")) != nullptr; }));
    advance(50);
    EXPECT_EQ(ToolsWorld::text(w.answer(*third)).left(33), u8("Still waiting for the user's answ"));
    // No call is waiting now, so the answer has to be kept. The call below gets it without the
    // clock moving.
    agents::answerAgentAsk(w.model, u8("agent:review-claudeCode:between"),
                           AgentDecision::answers({{u8("Approve the new plan"), u8("Not yet")}}));
    EXPECT_EQ(ToolsWorld::text(w.call("request_review", plan)), u8("The user answered: “Not yet”."));

    // No call for 80 seconds after a time-out: the card closes by itself.
    plan["id"] = "quiet";
    auto fourth = w.send("request_review", plan);
    const QString quiet = u8("agent:review-claudeCode:quiet");
    ASSERT_TRUE(test::spinUntil([&] { return w.card(quiet) != nullptr; }));
    advance(50);
    (void)w.answer(*fourth);
    // Checks both sides of the limit: still open 79 seconds after the time-out, closed at 80.
    advance(79);
    EXPECT_EQ(w.card(quiet)->status, LoopStatus::open);
    advance(1);
    EXPECT_EQ(w.card(quiet)->status, LoopStatus::done);
    EXPECT_EQ(w.card(quiet)->resolution, u8("Claude Code stopped asking"));

    // The same id from another agent is another review.
    plan["id"] = "api-plan";
    auto codex = w.send("request_review", plan, "/mcp/codex");
    ASSERT_TRUE(test::spinUntil([&] { return w.card(u8("agent:review-codex:api-plan")) != nullptr; }));
    // Lets the held call time out, so its answer can be read before the world is torn down.
    advance(50);
    (void)w.answer(*codex);
}

TEST(AgentTools, RequestReviewRefusals) {
    ToolsWorld w;
    struct Row {
        QJsonObject arguments;
        const char* answer;
    };
    const QString title300(300, u't');
    // Each row breaks one rule. A missing title and a blank one get different answers, "Yes" and
    // "yes" count as the same choice, and an empty list of choices is refused although leaving
    // choices out is allowed. The lengths, 301, 81 and 41, are each just over what is accepted.
    const Row rows[] = {
        {QJsonObject{{"id", "x"}}, "Send a title, an id, and, if you like, details and two to four choices."},
        {QJsonObject{{"title", " \n "}, {"id", "x"}}, "Send a title: what the user is to review or decide, in a line."},
        {QJsonObject{{"title", title300 + u8("t")}, {"id", "x"}},
         "Keep the title to one line, under 300 characters; put the rest in details."},
        {QJsonObject{{"title", "t"}, {"id", QString(81, u'i')}},
         "Send an id for this review (up to 80 characters), and the same id again to keep waiting for its answer."},
        {QJsonObject{{"title", "t"}, {"id", "x"}, {"choices", QJsonArray{"Yes", "yes"}}},
         "Give two to four different choices, each under 40 characters (or leave choices out for Approve and "
         "Request changes)."},
        {QJsonObject{{"title", "t"}, {"id", "x"}, {"choices", QJsonArray{}}},
         "Give two to four different choices, each under 40 characters (or leave choices out for Approve and "
         "Request changes)."},
        {QJsonObject{{"title", "t"}, {"id", "x"}, {"choices", QJsonArray{"A", QString(41, u'b')}}},
         "Give two to four different choices, each under 40 characters (or leave choices out for Approve and "
         "Request changes)."},
    };
    for (const Row& row : rows) {
        // Refusals come back at once, so call() can wait for them without the clock being
        // advanced, as an accepted review would need.
        const QJsonObject answer = w.call("request_review", row.arguments);
        EXPECT_TRUE(ToolsWorld::isError(answer));
        EXPECT_EQ(ToolsWorld::text(answer), u8(row.answer));
    }
    EXPECT_TRUE(coreState(w.model).loops().empty()) << "a refusal makes no card";
}

} // namespace
} // namespace brx
