// Handing cards to coding agents: the agents offered for and the test of
// 5,000 cards, the task prompt of a card whose thread holds 20,000
// characters, and the link handler's kept answer asked on the main thread.
#include "agents/AgentLaunch.h"
#include "agents/TaskPrompt.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// The kind goes by i % 5 and the source by i % 4, so the mix repeats every 20 cards and pairs each
// of the five kinds with both sources. Of 5,000 cards 1,250 come from GitHub and 1,000 are
// replies.
std::vector<Loop> cards(int count) {
    static constexpr Loop::Kind kinds[] = {Loop::Kind::reply, Loop::Kind::promise, Loop::Kind::review,
                                           Loop::Kind::followUp, Loop::Kind::waiting};
    std::vector<Loop> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Loop l = test::loop(QStringLiteral("c%1").arg(i), kinds[i % 5], i % 4 ? Loop::Source::gmail : Loop::Source::github);
        l.title = i % 2 ? QStringLiteral("Fix the export of report %1").arg(i)
                        : QStringLiteral("Send the quarterly numbers to the board %1").arg(i);
        l.counterpart = QStringLiteral("Person %1").arg(i % 40);
        if (l.source == Loop::Source::github)
            l.link = Url(QStringLiteral("https://github.com/acme/web/pull/%1").arg(i));
        // This goes by the kind and not by the source: card 20 is a GitHub card with a pull
        // request link and also a reply with a Gmail thread, as are 250 of 5,000 cards.
        if (l.kind == Loop::Kind::reply) {
            l.gmail = GmailRef{};
            l.gmail->threadId = QStringLiteral("t%1").arg(i);
        }
        out.push_back(std::move(l));
    }
    return out;
}

// A model whose answers about the agents are set by hand, with both yes and no among them, before
// a timed loop begins. The member is built before the constructor's body runs, so the body can
// already change it.
struct Model {
    AppModel model{test::modelEnv()};
    Model() {
        model.core().mutatePrefs([](Preferences& p) {
            p.agentsHeardFrom = {QStringLiteral("codex"), QStringLiteral("claudeCode")};
            p.agentFolders = {QStringLiteral("/home/dana/app")};
        });
        model.agents().claudeLinkHandler = true;
        model.agents().codexLinkHandler = false;
        model.agents().cursorLinkHandler = true;
        model.agents().grokBotLinkHandler = false;
        model.agents().agentCommands = TextList{QStringLiteral("codex")};
    }
};

void BM_OfferedAgentsOf5000Cards(benchmark::State& state) {
    Model m;
    const std::vector<Loop> all = cards(5000);
    // One iteration goes over the whole list, so a reported 10 ms would mean 2 microseconds a
    // card. The model and the cards are made before the loop and stay out of the time.
    for (auto _ : state) {
        std::size_t offered = 0;
        for (const Loop& card : all)
            offered += agents::codingAgents(m.model, card).size() +
                       agents::canStart(m.model, card, CodingAgent::copy);
        benchmark::DoNotOptimize(offered);
    }
}
BENCHMARK(BM_OfferedAgentsOf5000Cards)->Unit(benchmark::kMillisecond);

void BM_TaskPromptOfALongThread(benchmark::State& state) {
    Loop card = test::loop(QStringLiteral("gmail:t1"), Loop::Kind::reply, Loop::Source::gmail);
    card.title = QStringLiteral("The invoice");
    card.counterpart = QStringLiteral("Ana Smith");
    card.gmail = GmailRef{};
    card.gmail->threadId = QStringLiteral("t1");
    card.gmail->subject = QStringLiteral("Re: the invoice");
    QString thread;
    // A line has 65 characters with its line break, so the loop ends after 308 lines, at 20,020
    // characters.
    while (thread.size() < 20000)
        thread += QStringLiteral("Could you send the invoice for March, and the one for April too?\n");
    card.message = thread;
    const QStringList facts = {QStringLiteral("Invoice 12 is overdue"), QStringLiteral("Ana is the CFO")};
    // Made once ahead of the loop, so that only the building of the prompt is timed.
    const QString tag = agents::agentWorkID(card.id);
    for (auto _ : state)
        benchmark::DoNotOptimize(agents::agentTaskPrompt(card, tag, facts));
}
BENCHMARK(BM_TaskPromptOfALongThread)->Unit(benchmark::kMillisecond);

void BM_KeptLinkHandlerAnswer(benchmark::State& state) {
    Model m;
    // Codex has its link handler set to false in Model, while its name stands among the agent
    // commands.
    for (auto _ : state)
        benchmark::DoNotOptimize(agents::canReachAgent(m.model, CodingAgent::codex));
}
BENCHMARK(BM_KeptLinkHandlerAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
