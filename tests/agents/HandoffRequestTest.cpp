// A coding agent's hand-off: the request through the real local server and
// the tool server, its checks in their order, the card id, and the card made
// again from a list sent twice.
#include "agents/HandoffRequest.h"
#include "agents/HandoffSteps.h"
#include "agents/HookRoutes.h"
#include "agents/HookServerStart.h"
#include "agents/LocalHTTPServer.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/SendReport.h"
#include "ui/Notifier.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::handoffrequest {
namespace {

const QString kToken = QStringLiteral("0F3C7A52-1B6E-4C1D-9A0E-5D2B8F6C4E31");

QString q(const char* s) { return QString::fromUtf8(s); }

struct Answer {
    int status = 0;
    QByteArray body;
};

struct HandoffWorld {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;

    HandoffWorld() {
        coreState(model).savingStopped = true;
        agentsState(model).hookToken = kToken;
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
    }
    void listen() {
        coreState(model).mutatePrefs([](Preferences& p) { p.hookPort = 0; });
        agents::keepHookServer(model);
        ASSERT_TRUE(agentsState(model).hookServer);
    }
    // One raw HTTP/1.1 request to the running server.
    Answer send(const QByteArray& head, const QByteArray& body) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, agentsState(model).hookServer->port());
        EXPECT_TRUE(socket.waitForConnected(2000));
        socket.write(head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray reply;
        EXPECT_TRUE(test::spinUntil([&] {
            reply += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        })) << "the connection was never closed after the answer";
        reply += socket.readAll();
        Answer a;
        const qsizetype end = reply.indexOf("\r\n\r\n");
        a.status = reply.mid(9, 3).toInt();
        a.body = end < 0 ? QByteArray() : reply.mid(end + 4);
        return a;
    }
    Answer post(const QByteArray& body, const QByteArray& extraHeaders = {}, const QByteArray& method = "POST",
                const QString& token = kToken) {
        QByteArray head = method + " /handoff HTTP/1.1\r\nHost: 127.0.0.1:" +
                          QByteArray::number(agentsState(model).hookServer->port()) + "\r\n";
        if (!token.isEmpty())
            head += "X-Brenvix-Token: " + token.toUtf8() + "\r\n";
        return send(head + extraHeaders, body);
    }
};

QByteArray stepsBody(int count, const QString& firstTitle = q("Paste the key"), const char* extra = "") {
    QJsonArray steps;
    for (int i = 0; i < count; ++i)
        steps.append(QJsonObject{{"title", i == 0 ? firstTitle : QStringLiteral("Step %1").arg(i + 1)}});
    QByteArray body = QJsonDocument(QJsonObject{{"title", "Set up"}, {"steps", steps}}).toJson(QJsonDocument::Compact);
    if (*extra) {
        body.chop(1);
        body += QByteArray(",") + extra + "}";
    }
    return body;
}

QByteArray error(const char* message) {
    return QJsonDocument(QJsonObject{{"error", q(message)}}).toJson(QJsonDocument::Compact);
}

TEST(HandoffRoute, AValidListBecomesACardAndTheRefusalsComeInTheirOrder) {
    HandoffWorld w;
    w.listen();
    const Answer made = w.post(R"({"title":"Set up","steps":[{"title":"Paste the key"}],"id":"Set up the billing key!"})");
    EXPECT_EQ(made.status, 200);
    EXPECT_EQ(made.body, R"({"id":"handoff:claudeCode:set-up-the-billing-key","steps":1})");
    const Loop* card = findLoop(w.model, q("handoff:claudeCode:set-up-the-billing-key"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, Loop::Kind::handoff);
    EXPECT_EQ(card->status, Loop::Status::open);
    EXPECT_EQ(card->title, q("Set up"));
    EXPECT_EQ(card->counterpart, q("Claude Code"));
    ASSERT_TRUE(card->steps);
    ASSERT_EQ(card->steps->size(), 1u);
    EXPECT_EQ((*card->steps)[0].title, q("Paste the key"));
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].identifier, card->id);
    EXPECT_EQ(w.posted[0].title, q("Claude Code handed you a step"));
    EXPECT_EQ(w.posted[0].body, q("Set up"));

    const QString title141 = QString(141, QLatin1Char('x'));
    struct Row {
        const char* what;
        Answer answer;
        int status;
        QByteArray body;
    };
    const Row rows[] = {
        {"GET, before the token is looked at", w.post(stepsBody(1), {}, "GET", q("wrong")), 405, ""},
        {"an origin with a wrong token", w.post(stepsBody(1), "Origin: http://evil.example\r\n", "POST", q("wrong")),
         403, ""},
        {"no token", w.post(stepsBody(1), {}, "POST", QString()), 401, ""},
        {"a wrong token", w.post(stepsBody(1), {}, "POST", q("0F3C7A52")), 401, ""},
        {"no steps", w.post(R"({"title":"Set up"})"), 400,
         error("Send JSON with a title and a list of steps, each with a title.")},
        {"not JSON", w.post("title=Set+up"), 400, error("Send JSON with a title and a list of steps, each with a title.")},
        {"13 steps, one without a title", w.post(stepsBody(13, QString())), 400,
         error("Keep it 12 steps or fewer; hand off the rest later.")},
        {"a 141-character step title", w.post(stepsBody(2, title141)), 400,
         error("Keep each step's title under 140 characters; put the rest in its detail.")},
        {"an ftp link",
         w.post(R"({"title":"Set up","steps":[{"title":"Get it","link":"ftp://files.example.com/key"}]})"), 400,
         error("A step's link has to be a web page's, starting https://.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.answer.status, row.status);
        EXPECT_EQ(row.answer.body, row.body);
    }
    EXPECT_EQ(coreState(w.model).loops().size(), 1u) << "a refused request changes nothing";
    EXPECT_EQ(w.posted.size(), 1u);
}

TEST(HandoffRequest, TheFirstFailingCheckGivesItsSentence) {
    const auto step = [](QString title, std::optional<QString> detail = std::nullopt,
                         std::optional<QString> link = std::nullopt, std::optional<QString> copy = std::nullopt) {
        return HandoffRequest::Step{std::move(title), std::move(detail), std::move(link), std::move(copy), {}};
    };
    // A message on the first step: one without a subject when `message` is
    // true.
    const auto request = [](QString title, HandoffRequest::StepList steps, bool message = false) {
        HandoffRequest r;
        r.title = std::move(title);
        r.steps = std::move(steps);
        if (message && !r.steps.empty())
            r.steps.front().message = agents::AgentDraftRequest{q("email"), {q("dana@acme.com")}, std::nullopt,
                                                                q("It's live."), {}, {}, {}, {}};
        return r;
    };
    const QString x100(100, QLatin1Char('x'));
    const HandoffRequest::StepList twelve(12, step(q("Do it")));
    HandoffRequest::StepList thirteen(13, step(q("Do it")));
    thirteen[4].title = q("  ");
    struct Row {
        const char* what;
        HandoffRequest request;
        std::optional<const char*> problem;
    };
    const Row rows[] = {
        {"every limit just met",
         request(q(" ") + x100 + q("\n"),
                 {step(QString(140, QLatin1Char('s')), QString(1500, QLatin1Char('d')), q("  "),
                       QString(500, QLatin1Char('c')))}),
         std::nullopt},
        {"twelve steps", request(q("T"), twelve), std::nullopt},
        {"an upper-case HTTP link with a host", request(q("T"), {step(q("a"), {}, q(" HTTP://Example.com/x "))}),
         std::nullopt},
        {"a title of blanks", request(q(" \n"), {step(q("a"))}), "Give the list a title: what the steps achieve."},
        {"a 101-character title", request(x100 + q("y"), {step(q("a"))}), "Keep the title under 100 characters."},
        {"no steps", request(q("T"), {}), "Add at least one step."},
        {"the count before the step titles", request(q("T"), thirteen),
         "Keep it 12 steps or fewer; hand off the rest later."},
        {"an empty title before a long one", request(q("T"), {step(QString(141, QLatin1Char('s'))), step(q(""))}),
         "Every step needs a title."},
        {"a detail of 1501", request(q("T"), {step(q("a"), QString(1501, QLatin1Char('d')))}),
         "Keep each step's detail under 1500 characters."},
        {"a bare https://", request(q("T"), {step(q("a"), {}, q("https://"))}),
         "A step's link has to be a web page's, starting https://."},
        {"a javascript link", request(q("T"), {step(q("a"), {}, q("javascript:alert(1)"))}),
         "A step's link has to be a web page's, starting https://."},
        {"a copy text of 501", request(q("T"), {step(q("a"), {}, {}, QString(501, QLatin1Char('c')))}),
         "Keep each step's copy text under 500 characters."},
        {"a step's message comes last", request(q("T"), {step(q("a"))}, true),
         "A step's message: Give the email a subject."},
        {"a message after a bad link", request(q("T"), {step(q("a"), {}, q("ftp://x"))}, true),
         "A step's link has to be a web page's, starting https://."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<QString> problem = row.request.problem();
        if (row.problem) {
            EXPECT_EQ(problem.value_or(q("(none)")), q(*row.problem));
        } else {
            EXPECT_FALSE(problem) << problem->toStdString();
        }
    }
    // A step's message is read on its own; the rest of the record decodes.
    const std::optional<HandoffRequest> decoded = decodeHandoffRequest(
        R"({"title":"T","steps":[{"title":"a","message":{"via":"slack","to":"#launch","text":"Live"}},)"
        R"({"title":"b","message":null}],"extra":1})");
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->steps[0].message);
    EXPECT_EQ(decoded->steps[0].message->recipients(), TextList{q("#launch")});
    EXPECT_FALSE(decoded->steps[1].message);
    for (const char* message : {R"({"via":"email"})", R"("hi")", R"({"via":"email","to":3,"text":"x"})"})
        EXPECT_FALSE(decodeHandoffRequest(QByteArray(R"({"title":"T","steps":[{"title":"a","message":)") + message +
                                          "}]}"))
            << message;
    EXPECT_FALSE(decodeHandoffRequest(R"({"title":"T","steps":[{"detail":"no title"}]})"));
    EXPECT_FALSE(decodeHandoffRequest(R"({"title":7,"steps":[]})"));
}

TEST(HandoffLoopID, IsASlugOfTheIdOrANewUuid) {
    struct Row {
        std::optional<QString> id;
        LoopSource agent;
        std::optional<const char*> expected; // none: a new UUID
    };
    const Row rows[] = {
        {q("Set up the billing key!"), LoopSource::claudeCode, "handoff:claudeCode:set-up-the-billing-key"},
        {q("--Ünïcode__Ω 1--"), LoopSource::codex, "handoff:codex:ünïcode-ω-1"},
        {q("a") + QString(70, QLatin1Char('b')), LoopSource::claudeCode, nullptr},
        {q("---"), LoopSource::claudeCode, std::nullopt},
        {std::nullopt, LoopSource::codex, std::nullopt},
    };
    for (const Row& row : rows) {
        const QString id = handoffLoopID(row.id, row.agent);
        SCOPED_TRACE(id.toStdString());
        const QString prefix = q("handoff:") + enumText(row.agent) + q(":");
        ASSERT_TRUE(id.startsWith(prefix));
        if (!row.expected) {
            const QString uuid = id.mid(prefix.size());
            EXPECT_FALSE(QUuid::fromString(uuid).isNull());
            EXPECT_EQ(uuid, uuid.toLower());
            EXPECT_NE(handoffLoopID(row.id, row.agent), id) << "each request makes its own card";
        } else if (*row.expected) {
            EXPECT_EQ(id, q(*row.expected));
        } else {
            EXPECT_EQ(id, prefix + q("a") + QString(63, QLatin1Char('b'))) << "cut to 64 characters";
        }
    }
}

TEST(HandoffRequest, AListSentAgainKeepsItsTicksOnlyWhileTheCardIsOpen) {
    HandoffWorld w;
    const auto send = [&](std::vector<const char*> titles, const char* agent = nullptr) {
        HandoffRequest r;
        r.title = q("Ship it");
        r.id = q("ship");
        if (agent)
            r.agent = q(agent);
        for (const char* t : titles)
            r.steps.push_back(HandoffRequest::Step{q(t), {}, {}, {}, {}});
        return test::finish(agents::receiveHandoff(ModelPointer(&w.model), r, LoopSource::claudeCode));
    };
    const QString id = q("handoff:claudeCode:ship");
    ASSERT_TRUE(send({"Add the key", "Deploy", "Tell the team"}));
    agents::setHandoffStep(w.model, id, 0, true);
    agents::setHandoffStep(w.model, id, 1, true);
    const Timestamp ticked = *(*findLoop(w.model, id)->steps)[0].doneAt;
    const Timestamp received = findLoop(w.model, id)->receivedAt;
    w.world.clock.advance(60);

    ASSERT_TRUE(send({"add the key ", "Deploy to prod", "Tell the team"}));
    const Loop* card = findLoop(w.model, id);
    ASSERT_TRUE(card && card->steps);
    EXPECT_EQ((*card->steps)[0].doneAt, std::optional<Timestamp>(ticked)) << "the same title, in other letters";
    EXPECT_FALSE((*card->steps)[1].doneAt) << "a changed title comes back unticked";
    EXPECT_FALSE((*card->steps)[2].doneAt);
    EXPECT_EQ(card->receivedAt, received);
    EXPECT_EQ(w.posted.size(), 1u) << "refreshing an open card announces nothing";

    agents::finishAllSteps(w.model, id);
    ASSERT_EQ(findLoop(w.model, id)->status, Loop::Status::done);
    EXPECT_EQ(findLoop(w.model, id)->resolution, q("All 3 steps done"));
    // The history lists every step, and the toast knows its entry.
    const auto& history = listState(w.model).activity();
    const auto entry = std::find_if(history.begin(), history.end(),
                                    [](const Activity& a) { return a.kind == Activity::Kind::markedDone; });
    ASSERT_NE(entry, history.end());
    const Activity& logged = *entry;
    EXPECT_EQ(logged.text, q("\u2713 add the key\n\u2713 Deploy to prod\n\u2713 Tell the team"));
    ASSERT_TRUE(coreState(w.model).toast());
    EXPECT_EQ(coreState(w.model).toast()->logged, TextList{logged.id});
    w.world.clock.advance(60);
    ASSERT_TRUE(send({"Add the key"}));
    card = findLoop(w.model, id);
    EXPECT_EQ(card->status, Loop::Status::open);
    EXPECT_FALSE((*card->steps)[0].doneAt) << "a list sent to a closed card starts over";
    EXPECT_EQ(card->receivedAt, coreState(w.model).exactNow);
    EXPECT_EQ(w.posted.size(), 2u);
}

// A step's message becomes the step's draft, with the list's project; a
// message that can't become a draft refuses the whole list.
TEST(HandoffRequest, AStepsMessageBecomesItsDraftOrRefusesTheList) {
    HandoffWorld w;
    const auto send = [&](const char* json) {
        std::optional<HandoffRequest> r = decodeHandoffRequest(QByteArray(json));
        EXPECT_TRUE(r);
        return test::finish(agents::receiveHandoff(ModelPointer(&w.model), *r, LoopSource::claudeCode));
    };
    const char* kList = R"({"title":"Ship it","id":"ship","project":"api","steps":[{"title":"Add the key"},)"
                        R"({"title":"Tell Dana","message":{"via":"email","to":["dana@acme.com"],"subject":"Live",)"
                        R"("text":"The fix is live."}}]})";

    // Without Gmail the message can't go: nothing is made.
    const HandoffOutcome refused = send(kList);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, q("Step 2's message: Gmail isn't connected to Brenvix, so it can't send email. "
                                         "Give the user the message in your reply instead."));
    EXPECT_FALSE(findLoop(w.model, q("handoff:claudeCode:ship")));
    EXPECT_TRUE(w.posted.empty());

    sourcesState(w.model).setGoogleAccounts({test::googleAccount(q("me@brenvix-user.example"))});
    const HandoffOutcome taken = send(kList);
    ASSERT_TRUE(taken);
    const Loop* card = findLoop(w.model, q("handoff:claudeCode:ship"));
    ASSERT_TRUE(card && card->steps && card->steps->size() == 2u);
    EXPECT_FALSE((*card->steps)[0].draft);
    ASSERT_TRUE((*card->steps)[1].draft);
    const AgentDraft& draft = *(*card->steps)[1].draft;
    EXPECT_EQ(draft.text, q("The fix is live."));
    EXPECT_EQ(draft.project, q("api"));
    EXPECT_EQ(draft.step, std::optional<qint64>(1)) << "sending it ticks its step";
    ASSERT_EQ(draft.to.size(), 1u);
    EXPECT_EQ(draft.to[0].email, q("dana@acme.com"));
}

TEST(HandoffTool, TakesTheSameRecordAndSaysWhereTheStepsAre) {
    HandoffWorld w;
    const auto call = [&](const char* path, const QByteArray& arguments) {
        HTTPRequest r;
        r.method = q("POST");
        r.path = q(path);
        r.headers = {{q("host"), q("127.0.0.1:47321")}, {q("x-brenvix-token"), kToken}};
        r.body = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"hand_off","arguments":)" +
                 arguments + "}}";
        const HTTPResponse answer =
            test::finish(agents::handleLocalRequest(ModelPointer(&w.model), r, CancelToken()));
        const QJsonObject result = QJsonDocument::fromJson(answer.body).object().value("result").toObject();
        return std::make_pair(result.value("content").toArray().at(0).toObject().value("text").toString(),
                              result.value("isError").toBool());
    };
    const auto made = call("/mcp/codex", R"({"title":"Set up","steps":[{"title":"Paste the key"}],"id":"Key"})");
    EXPECT_EQ(made.first, q("On the user's Brenvix list: \u201CSet up\u201D, 1 step. They'll see one at a time and "
                            "tick each off there."));
    EXPECT_FALSE(made.second);
    EXPECT_TRUE(findLoop(w.model, q("handoff:codex:key"))) << "the route names the agent";
    const auto refused = call("/mcp/claude", R"({"title":"Set up"})");
    EXPECT_EQ(refused.first, q("Send a title and a list of steps, each with a title."));
    EXPECT_TRUE(refused.second);
    const auto checked = call("/mcp/claude", R"({"title":"","steps":[{"title":"a"}]})");
    EXPECT_EQ(checked.first, q("Give the list a title: what the steps achieve."));
    EXPECT_TRUE(checked.second);

    // The endpoint reads the agent from the body: only a name holding codex
    // makes a Codex card.
    HTTPRequest r;
    r.method = q("POST");
    r.path = q("/handoff");
    r.headers = {{q("x-brenvix-token"), kToken}};
    for (const auto& [agent, prefix] : {std::pair{"My CODEX cli", "handoff:codex:"}, {"Cursor", "handoff:claudeCode:"}}) {
        r.body = QByteArray(R"({"title":"T","steps":[{"title":"a"}],"agent":")") + agent + "\"}";
        const HTTPResponse answer =
            test::finish(agents::handleLocalRequest(ModelPointer(&w.model), r, CancelToken()));
        EXPECT_TRUE(QJsonDocument::fromJson(answer.body).object().value("id").toString().startsWith(q(prefix)))
            << answer.body.toStdString();
    }
}

} // namespace
} // namespace brx::handoffrequest
