// What an agent waits on when it calls Brenvix's tools: a "propose_message"
// call from its request bytes to the answer with 5,000 known people, a
// "get_list" over 500 open cards, and the recipients of ten names.
#include "agents/AgentDraftRecipients.h"
#include "agents/AgentDrafts.h"
#include "agents/ToolServer.h"
#include "bench/QtBenchMain.h"
#include "list/AgentReads.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// The request's header and the check in answerMCPRequest both take the token from here, so the two
// cannot drift apart.
const QString kToken = QStringLiteral("T0KEN");

// People the user dealt with, as the recorded interactions know them.
void addInteractions(AppModel& model, int count) {
    std::vector<Interaction> all;
    all.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Interaction one;
        one.loopID = QStringLiteral("gmail:%1").arg(i);
        one.person = QStringLiteral("person%1@company%2.com").arg(i).arg(i % 31);
        one.name = QStringLiteral("Person%1 Surname%2").arg(i).arg(i % 97);
        one.source = LoopSource::gmail;
        one.kind = LoopKind::reply;
        one.outcome = Interaction::Outcome::answered;
        all.push_back(std::move(one));
    }
    model.list().setInteractions(std::move(all));
}

// Open reply cards, each with a person of its own.
void addPeople(AppModel& model, int count) {
    std::vector<Loop> loops;
    loops.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Ids, names and addresses follow the same patterns as in addInteractions. Where a
        // benchmark calls both, the 50 people of the cards are the first 50 of the interactions,
        // so 5,000 different people are known and not 5,050.
        Loop l = test::loop(QStringLiteral("gmail:%1").arg(i));
        l.counterpart = QStringLiteral("Person%1 Surname%2").arg(i).arg(i % 97);
        l.counterpartEmail = QStringLiteral("person%1@company%2.com").arg(i).arg(i % 31);
        l.title = QStringLiteral("About the plan %1").arg(i);
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
}

// The number n goes into the JSON-RPC id and into the draft's own id, so that no call repeats the
// ids of an earlier one. Of the two recipients one is the last person recorded and the other
// appears in no record.
HTTPRequest proposal(int n) {
    HTTPRequest r;
    r.method = QStringLiteral("POST");
    r.path = QStringLiteral("/mcp/claude");
    r.headers.insert(QStringLiteral("x-brenvix-token"), kToken);
    r.body = QJsonDocument(
                 QJsonObject{{"jsonrpc", "2.0"},
                             {"id", n},
                             {"method", "tools/call"},
                             {"params", QJsonObject{{"name", "propose_message"},
                                                    {"arguments",
                                                     QJsonObject{{"via", "email"},
                                                                 {"to", "person4999@company8.com, new@else.org"},
                                                                 {"subject", "Fix is live"},
                                                                 {"text", "The fix is live."},
                                                                 {"id", QStringLiteral("fix-%1").arg(n)}}}}}})
                 .toJson(QJsonDocument::Compact);
    return r;
}

void BM_ProposeMessageWith5000KnownPeople(benchmark::State& state) {
    // The model is built from the world's environment, so the world is declared first and is
    // destroyed last.
    test::ModelWorld world;
    AppModel model{world.env()};
    model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.com"))});
    addPeople(model, 50);
    addInteractions(model, 5000);
    MCPToolHandlers handlers;
    // The captured reference lives in the lambda object and not in the coroutine's frame, so that
    // object must outlive the running task. The request is taken by value and therefore stays in
    // the frame across a suspension.
    handlers.proposeMessage = [&model](agents::AgentDraftRequest request) -> QCoro::Task<ToolReply> {
        co_return co_await agents::proposeDraft(&model, std::move(request), LoopSource::claudeCode);
    };
    int n = 0;
    for (auto _ : state) {
        // Building the request and its JSON is part of the measured time. The model is shared by
        // all iterations, so what one call leaves in it is there for the next.
        const HTTPResponse answer = test::finish(answerMCPRequest(proposal(n++), kToken, handlers));
        // An answer without this sentence turns the result into an error, so that a quick refusal
        // is not reported as a fast call. The text must match the tool's reply word for word.
        if (!answer.body.contains("On the user's Brenvix list as a draft")) state.SkipWithError("not placed");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_ProposeMessageWith5000KnownPeople)->Unit(benchmark::kMillisecond);

void BM_GetListOver500OpenCards(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // These cards are the only records this benchmark adds; it records no interactions.
    addPeople(model, 500);
    for (auto _ : state) {
        const QString text = list::agentListText(model, std::nullopt, MCPListKind::all);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GetListOver500OpenCards)->Unit(benchmark::kMillisecond);

void BM_RecipientsOfTenNames(benchmark::State& state) {
    agents::RecipientBook book;
    for (int i = 0; i < 5000; ++i) {
        Person p;
        p.name = QStringLiteral("Person%1 Surname%2").arg(i).arg(i % 97);
        p.email = QStringLiteral("person%1@company.com").arg(i);
        book.people.push_back(std::move(p));
    }
    TextList names;
    // The names are taken 400 apart, from person 0 to person 3600, so that they are spread over
    // the book. Each must be spelled by the same formula as above: i = 1 gives Person400
    // Surname12, as 400 % 97 is 12.
    for (int i = 0; i < 10; ++i)
        names.push_back(QStringLiteral("Person%1 Surname%2").arg(i * 400).arg((i * 400) % 97));
    // One request's ten names, the book indexed once for them.
    for (auto _ : state) {
        // Each iteration indexes a fresh copy, since indexing the shared book once before the loop
        // would leave that cost out of the result. The copying is timed as well.
        agents::RecipientBook asked = book;
        asked.index();
        for (const QString& name : names)
            if (!agents::emailRecipient(name, asked)) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_RecipientsOfTenNames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
