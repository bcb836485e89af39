// Starting a coding agent on a card.

#include "agents/AgentLaunch.h"
#include "agents/PromptDelivery.h"

#include "agents/AgentLinks.h"
#include "agents/TaskPrompt.h"
#include "data/ActivityLog.h"
#include "data/MailAndClosing.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/OwnAddresses.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/Person.h"
#include "model/records/SimpleAction.h"
#include "platform/AgentPresence.h"
#include "trackers/CustomerReportIntake.h"
#include "trackers/FixCards.h"

#include <QDir>
#include <QPointer>
#include <QStringView>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>
#include <vector>

namespace brx {

namespace {

// Hands a card's prompt to a coding agent by link, terminal or clipboard, and later recognises the
// session that came of it. A start goes through a test of the card, the prompt and its tag, the
// folder, the link and the delivery, and only after a delivery does it change cards or store the
// tag in agentStarts. When an agent later reports a prompt holding that tag, noticeAgentStart
// takes the entry out and records the work, or closes the card. What can be reached rests on
// shared answers about link handlers and terminal commands, which askLinkHandlers must have filled
// first. An unredeemed tag counts for 86400 seconds, one day.
constexpr double kStartForgottenSeconds = 86400;

// The default branch serves Claude Code but would also catch the copy choice, which has no handler
// of its own. Callers therefore deal with copy before coming here, or they would read or reset
// Claude Code's answer.
std::optional<bool>& handlerField(AgentsState& a, CodingAgent agent) {
    switch (agent) {
    case CodingAgent::codex:
        return a.codexLinkHandler;
    case CodingAgent::cursor:
        return a.cursorLinkHandler;
    case CodingAgent::grokBot:
        return a.grokBotLinkHandler;
    default:
        return a.claudeLinkHandler;
    }
}

const std::optional<bool>& handlerField(const AgentsState& a, CodingAgent agent) {
    // The cast lets one switch serve both overloads; the result goes back as a const reference, so
    // a caller with const state still cannot write through it.
    return handlerField(const_cast<AgentsState&>(a), agent);
}

// The link scheme of each agent that is started by a link.
QString schemeOf(CodingAgent agent) {
    switch (agent) {
    case CodingAgent::claudeCode:
        return QStringLiteral("claude-cli");
    case CodingAgent::codex:
        return QStringLiteral("codex");
    case CodingAgent::cursor:
        return QStringLiteral("cursor");
    case CodingAgent::grokBot:
        return QStringLiteral("grokbot");
    case CodingAgent::copy:
        break;
    }
    // The copy choice is not started by a link, so its scheme is empty.
    return QString();
}

// The command of an agent that can be run in a terminal.
QString commandOf(CodingAgent agent) {
    // These names are compared with the commands found on the machine and handed to the terminal
    // starter, so both uses must agree on them. An empty result means the agent can be reached by
    // its link only.
    switch (agent) {
    case CodingAgent::claudeCode:
        return QStringLiteral("claude");
    case CodingAgent::codex:
        return QStringLiteral("codex");
    default:
        return QString();
    }
}

// An open card with a shown run in any state but stopped or failed counts as live, and factsOf
// then refuses a second start. A run that shownRun hides does not block one.
bool hasLiveAgentRun(const Loop& card) {
    if (card.status != LoopStatus::open)
        return false;
    const std::optional<CardWork::Run> run = agents::shownRun(card);
    return run && run->state != CardWork::State::stopped && run->state != CardWork::State::failed;
}

bool heardFrom(const AppModel& model, const char* source) {
    const TextList& heard = coreState(model).prefs().agentsHeardFrom;
    return std::ranges::find(heard, QLatin1String(source)) != heard.end();
}

bool hasFolder(const AppModel& model) {
    return !coreState(model).prefs().agentFolders.empty();
}

// The pointer leads into the model's own list, so it holds only until that list changes. Callers
// that go on to add or close cards copy the card first.
const Loop* findCard(const AppModel& model, const QString& id) {
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto card = std::ranges::find_if(loops, [&](const Loop& l) { return l.id == id; });
    return card == loops.end() ? nullptr : &*card;
}

void showToast(AppModel& model, const QString& text, bool needsAttention = false) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.needsAttention = needsAttention;
    // Passing a Toast selects the model's own overload, so this is no call to itself.
    showToast(model, std::move(toast));
}

// Whether the lower-case word is one of the 88 that name work an agent can
// do. They are kept sorted, so a word of the card is looked up without a copy.
bool isAgentTaskWord(QStringView word) {
    // Built and sorted once, on the first call. The literals stand in no sorted order, so a new
    // word may go anywhere among them, but the sort must stay because the binary search below
    // relies on it.
    static const std::vector<QString> words = [] {
        std::vector<QString> sorted;
        for (const char* w :
             {"fix",       "bug",       "bugs",       "code",     "implement", "build",    "refactor",  "deploy",
              "migrate",   "migration", "test",       "tests",    "debug",     "crash",    "endpoint",  "api",
              "script",    "repo",      "branch",     "merge",    "pr",        "pull",     "commit",    "webhook",
              "schema",    "query",     "function",   "feature",  "prototype", "integration", "sdk",    "cli",
              "database",  "frontend",  "backend",    "ci",       "release",   "dashboard", "analytics", "config",
              "automate",  "automation", "metrics",   "tracking", "sql",       "website",  "site",      "app",
              "server",    "bot",       "pipeline",   "logging",  "posthog",   "github",   "linear",    "vercel",
              "write",     "draft",     "doc",        "docs",     "document",  "spec",     "outline",   "summary",
              "summarize", "notes",     "proposal",   "memo",     "blog",      "post",     "readme",    "checklist",
              "report",    "writeup",   "agenda",     "brief",    "feedback",  "copy",     "faq",       "guide",
              "deck",      "slides",    "update",     "changelog", "estimate", "analysis", "review",    "research"})
            sorted.push_back(QString::fromLatin1(w));
        std::ranges::sort(sorted);
        return sorted;
    }();
    // The comparison is exact, so an upper-case or inflected word fails: "bugs" is found because
    // it is listed itself, while "fixes" is not.
    return std::ranges::binary_search(words, word, std::less<>{}, [](const QString& w) { return QStringView(w); });
}

// The task prompt of the card, with the facts of its thread brief.
std::optional<QString> promptFor(const AppModel& model, const Loop& card, const QString& tag) {
    // A card without a brief, or whose brief has no facts, still gets a prompt, made with an empty
    // list.
    QStringList facts;
    const auto& briefs = sourcesState(model).threadBriefs().briefs;
    if (const auto brief = briefs.find(card.id); brief != briefs.end() && brief->second.facts)
        for (const QString& fact : *brief->second.facts)
            facts.append(fact);
    return agents::agentTaskPrompt(card, tag, facts);
}

// The folder an agent works in for the card: the one asked for, else the one
// remembered for the card, else the newest; only for Claude Code and Codex
// on agent work.
std::optional<QString> folderFor(const AppModel& model, const Loop& card, CodingAgent agent,
                                 const std::optional<QString>& asked) {
    // This test comes before the folder asked for, so a folder passed along for Cursor or Grok Bot
    // is ignored.
    if ((agent != CodingAgent::claudeCode && agent != CodingAgent::codex) || !agents::isAgentWork(card))
        return std::nullopt;
    if (asked)
        return asked;
    if (std::optional<QString> remembered = agents::agentWorkContext(model, card))
        return remembered;
    // The front entry is the newest because rememberAgentFolder puts each folder there.
    const TextList& folders = coreState(model).prefs().agentFolders;
    if (!folders.empty())
        return folders.front();
    return std::nullopt;
}

// An empty result means there is no link to open: for the copy choice by design, for the others
// when the link builder gave none. Only Claude Code's link also carries the pull request's
// repository.
std::optional<Url> linkFor(CodingAgent agent, const QString& prompt, const std::optional<QString>& folder,
                           const Loop& card) {
    switch (agent) {
    case CodingAgent::claudeCode:
        return agents::claudeCodeLink(prompt, folder, agents::pullRequestRepository(card));
    case CodingAgent::codex:
        return agents::codexLink(prompt, folder);
    case CodingAgent::cursor:
        return agents::cursorLink(prompt);
    case CodingAgent::grokBot:
        return agents::grokBotLink(prompt);
    case CodingAgent::copy:
        break;
    }
    return std::nullopt;
}

// Returns the stored callback by reference, and it may be unset, so the caller tests it before the
// call. As in handlerField, the default branch is Claude Code's, and copy must be handled earlier.
std::function<bool(const Url&)>& openerOf(AgentsState& a, CodingAgent agent) {
    switch (agent) {
    case CodingAgent::codex:
        return a.openCodexLink;
    case CodingAgent::cursor:
        return a.openCursorLink;
    case CodingAgent::grokBot:
        return a.openGrokBotLink;
    default:
        return a.openClaudeLink;
    }
}

void copyPrompt(AppModel& model, const QString& prompt) {
    if (agentsState(model).copyPrompt) agentsState(model).copyPrompt(prompt);
}

// Opens the agent with the prompt, starts it in a terminal or copies the
// prompt; the toast's text, none when nothing was handed over.
std::optional<QString> openOrCopyPrompt(AppModel& model, const QString& prompt, CodingAgent agent,
                                        const std::optional<Url>& link, const std::optional<QString>& folder) {
    AgentsState& a = agentsState(model);
    if (agent == CodingAgent::copy) {
        copyPrompt(model, prompt);
        return QStringLiteral("Prompt copied. Paste it into your coding agent, read it, then send it there to start.");
    }
    // No link handler here, the command is: the agent runs in a terminal,
    // and the prompt waits on the clipboard (never on a command line).
    if (!agents::hasLinkHandler(model, agent) && agents::canReachAgent(model, agent)) {
        // Without a folder for the card the terminal opens in the home folder.
        const QString where = folder.value_or(QDir::homePath());
        // The terminal is started before the prompt is copied, so a failed start leaves the user's
        // clipboard as it was.
        if (!a.startAgentInTerminal || !a.startAgentInTerminal(where, commandOf(agent))) {
            // linkDidNotOpen shows its own toast; the empty result keeps the caller from showing
            // another or counting the start.
            agents::linkDidNotOpen(model, agent);
            return std::nullopt;
        }
        copyPrompt(model, prompt);
        return QStringLiteral("The prompt is on the clipboard: paste it into ") + codingAgentButtonName(agent) +
               QStringLiteral(" and press Return.");
    }
    if (!link) {
        if (agent == CodingAgent::claudeCode || agent == CodingAgent::codex)
            return std::nullopt;
        // Cursor and Grok Bot can still be given the prompt by hand. The returned text makes this
        // count as a delivery, so the caller stores the start just as for an opened link.
        copyPrompt(model, prompt);
        const QString name = codingAgentButtonName(agent);
        return QStringLiteral("Too long for ") + name + QStringLiteral("'s link, so the prompt is copied instead. "
                                                                       "Paste it into ") +
               name + QStringLiteral(", read it, then send it there to start.");
    }
    const std::function<bool(const Url&)>& open = openerOf(a, agent);
    // An unset opener and one that answers false are treated alike: the kept answers about this
    // agent are dropped and asked for again.
    if (!open || !open(*link)) {
        agents::linkDidNotOpen(model, agent);
        return std::nullopt;
    }
    switch (agent) {
    case CodingAgent::claudeCode:
        return QStringLiteral("Opened in Claude Code. Read the prompt, then press Return to start.");
    case CodingAgent::grokBot:
        return QStringLiteral("Opened in Grok Bot, with your primary Bot. Read the prompt, then send it there to start.");
    default:
        return QStringLiteral("Opened in ") + codingAgentButtonName(agent) +
               QStringLiteral(". Read the prompt, then send it there to start.");
    }
}

} // namespace

// Lets code outside this unit deliver a prompt that belongs to no card. The caller must show the
// returned text itself; an empty result means nothing was handed over, and nothing is stored in
// agentStarts here.
std::optional<QString> agents::deliverPrompt(AppModel& model, const QString& prompt, CodingAgent agent,
                                             const std::optional<Url>& link, const std::optional<QString>& folder) {
    return openOrCopyPrompt(model, prompt, agent, link, folder);
}

bool agents::hasLinkHandler(const AppModel& model, CodingAgent agent) {
    if (agent == CodingAgent::copy)
        return true;
    // An answer that has not come yet counts as no handler, so until askLinkHandlers has been
    // answered the agent seems to have no link.
    return handlerField(agentsState(model), agent).value_or(false);
}

// Either way in is enough. With no handler for "codex" but "codex" among the commands found, the
// answer is true and openOrCopyPrompt takes the terminal path; Cursor and Grok Bot have no command
// here, so for them the handler alone decides.
bool agents::canReachAgent(const AppModel& model, CodingAgent agent) {
    if (hasLinkHandler(model, agent))
        return true;
    const QString command = commandOf(agent);
    const std::optional<TextList>& found = agentsState(model).agentCommands;
    return !command.isEmpty() && found && std::ranges::find(*found, command) != found->end();
}

void agents::askLinkHandlers(AppModel& model) {
    const AgentsState& a = agentsState(model);
    // Complete means that the command list and all four handler answers are present, whatever they
    // say. A single missing one is enough to ask again.
    const bool complete = a.agentCommands && std::ranges::all_of(std::array{CodingAgent::claudeCode, CodingAgent::codex,
                                                                            CodingAgent::cursor, CodingAgent::grokBot},
                                                                 [&](CodingAgent g) { return handlerField(a, g).has_value(); });
    if (complete)
        return;
    // The answer may arrive after the model is gone, so the callback holds a guarded pointer and
    // checks it before touching any state.
    const ModelPointer self(&model);
    askAgentPresence(modelObject(model), [self](const AgentPresence& presence) {
        if (!self)
            return;
        AgentsState& agents = agentsState(*self);
        for (const CodingAgent agent :
             {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor, CodingAgent::grokBot})
            if (std::optional<bool>& kept = handlerField(agents, agent); !kept)
                kept = presence.schemesHandled.contains(schemeOf(agent));
        if (!agents.agentCommands) {
            TextList found;
            for (const QString& c : presence.commandsFound)
                found.push_back(c);
            agents.agentCommands = std::move(found);
        }
        // The count rises with every answer that arrives, even one that finds the same agents as
        // before.
        agents.setAgentPresenceAnswers(agents.agentPresenceAnswers() + 1);
    });
}

void agents::linkDidNotOpen(AppModel& model, CodingAgent agent) {
    // Copy has no handler, and handlerField would give Claude Code's field for it, so going on
    // would wipe the wrong answer.
    if (agent == CodingAgent::copy)
        return;
    // The kept answers must go before the new question, because askLinkHandlers returns at once
    // while all of them are present. Until the new answer arrives hasLinkHandler is false for this
    // agent, and with the command list empty no agent can be reached by terminal either.
    handlerField(agentsState(model), agent).reset();
    agentsState(model).agentCommands.reset();
    forgetAgentPresence();
    askLinkHandlers(model);
    QString text;
    switch (agent) {
    case CodingAgent::claudeCode:
        text = QStringLiteral("Claude Code didn't open. Send it one prompt in your terminal, then try again.");
        break;
    case CodingAgent::codex:
        text = QStringLiteral("Codex didn't open. Check that the ChatGPT app is installed, then try again.");
        break;
    case CodingAgent::cursor:
        text = QStringLiteral("Cursor didn't open. Check that it's installed, then try again.");
        break;
    default:
        text = QStringLiteral("Grok Bot didn't open. Check that it's installed and signed in, then try again.");
        break;
    }
    showToast(model, text, /*needsAttention=*/true);
}

// The inverse of schemeOf, compared exactly: "codex" gives Codex, while "Codex" or an empty scheme
// gives nothing.
std::optional<CodingAgent> agents::agentForLinkScheme(const QString& scheme) {
    for (const CodingAgent agent :
         {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor, CodingAgent::grokBot})
        if (schemeOf(agent) == scheme)
            return agent;
    return std::nullopt;
}

// Goes through the agents heard from, last entry first, then a fixed order, and ends with copy, so
// it always has an answer. With "codex" then "cursor" in the list and both reachable, it gives
// Cursor. Grok Bot is never picked here, even when its link works.
std::optional<CodingAgent> agents::fallbackCodingAgent(const AppModel& model) {
    const auto eligible = [&](CodingAgent agent) {
        return agent != CodingAgent::grokBot && agent != CodingAgent::copy && canReachAgent(model, agent);
    };
    // Text that names no agent converts to nothing and is passed over.
    for (const QString& heard : std::views::reverse(coreState(model).prefs().agentsHeardFrom))
        if (const std::optional<CodingAgent> agent = enumFromText<CodingAgent>(heard); agent && eligible(*agent))
            return agent;
    for (const CodingAgent agent : {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor})
        if (eligible(agent))
            return agent;
    return CodingAgent::copy;
}

// The tests run from sure signs to weak ones: the kind of card, the references on its promise, its
// source, its agent plan, and only then the words of its title and gist. Every kind but a promise
// and a reply that can be handed over passes at once, so callers must test the kind themselves.
bool agents::looksLikeAgentTask(const Loop& card) {
    if (card.kind != LoopKind::promise && !(card.kind == LoopKind::reply && canHandToAgent(card)))
        return true;
    if (const PromiseRef* p = card.promise ? &*card.promise : nullptr;
        p && (p->fixes || p->linearIssue || p->pullRequest || p->pushedBranch || p->agentSession || p->workAgent ||
              p->issue || p->cloudRun))
        return true;
    switch (card.source) {
    case LoopSource::github:
    case LoopSource::linear:
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::cursor:
        return true;
    default:
        break;
    }
    // Once there is a plan it decides alone: with steps the card passes, without them it fails,
    // and its words are not read.
    if (card.agentPlan)
        return card.agentPlan->steps.has_value();
    const QString text = card.title + u' ' + card.gist.value_or(QString());
    // The word list is English, so a text without a single letter from A to Z, such as one wholly
    // in Cyrillic, cannot be judged by it and passes.
    if (!std::ranges::any_of(text, [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }))
        return true;
    // Its words are the runs of letters and apostrophes.
    const QString lower = lowercased(text);
    const QStringView all(lower);
    qsizetype start = -1;
    qsizetype w = 1;
    // The loop runs one step past the end, where a space stands in for the next character, so a
    // word ending the text is closed too. Steps follow the width of the code point, so a surrogate
    // pair is never split. In "fix it" the word starts at 0, the space at 3 closes it, and "fix"
    // matches; "bug's" stays one word and does not.
    for (qsizetype i = 0; i <= all.size(); i += std::max<qsizetype>(w, 1)) {
        const char32_t c = i < all.size() ? codePointAt(all, i, &w) : U' ';
        if (i < all.size() && (QChar::isLetter(c) || c == u'\'')) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start >= 0 && isAgentTaskWord(all.sliced(start, i - start)))
            return true;
        start = -1;
    }
    return false;
}

namespace {

// What the agents' tests read of a card, worked out once for all agents.
struct CardFacts {
    // Refusal is the starting value, so factsOf can leave early and every agent then turns the
    // card down.
    bool refused = true;
    bool promise = false, report = false, review = false, fromLinear = false, pullRequest = false, reply = false,
         code = false, folder = false;
};

// A card that is closed, a demo, stands for no request or has a live run keeps its refusal. The
// word test behind "code" is worked out only for promises and handable replies, the two uses the
// agents' tests make of it.
CardFacts factsOf(const AppModel& model, const Loop& card) {
    CardFacts f;
    if (hasLiveAgentRun(card) || card.status != LoopStatus::open || card.isDemo ||
        standsForNoRequest(card.id))
        return f;
    f.refused = false;
    f.promise = card.kind == LoopKind::promise;
    f.report = trackers::isCustomerReport(card);
    f.review = card.kind == LoopKind::review;
    f.fromLinear = card.source == LoopSource::linear;
    f.pullRequest = f.review && card.source == LoopSource::github && agents::pullRequestRepository(card).has_value();
    f.reply = card.kind == LoopKind::reply && agents::canHandToAgent(card);
    f.code = (f.promise || f.reply) && agents::looksLikeAgentTask(card);
    f.folder = hasFolder(model);
    return f;
}

// The agent's test of the card; the copy choice's needs `offered`, whether
// any agent takes the card.
bool takes(const AppModel& model, const CardFacts& f, CodingAgent agent, bool offered) {
    if (f.refused)
        return false;
    switch (agent) {
    case CodingAgent::claudeCode:
        // A working link or command is not enough for Claude Code and Codex: they must also have
        // been heard from before.
        if (!heardFrom(model, "claudeCode") || !agents::canReachAgent(model, agent))
            return false;
        // A pull request review is the one case that needs no known folder, since the link can
        // carry the repository instead.
        return (f.promise && f.code && f.folder) || (f.report && f.folder) || f.pullRequest ||
               (f.review && f.fromLinear && f.folder) || (f.reply && f.code && f.folder);
    case CodingAgent::codex:
        // Codex needs a folder for every kind of card, and a review only counts when it comes from
        // Linear.
        if (!heardFrom(model, "codex") || !f.folder || !agents::canReachAgent(model, agent))
            return false;
        return (f.review && f.fromLinear) || (f.promise && f.code) || f.report || (f.reply && f.code);
    case CodingAgent::cursor:
    case CodingAgent::grokBot:
        if (!agents::hasLinkHandler(model, agent))
            return false;
        return (f.review && f.fromLinear) || (f.promise && f.code) || f.report || (f.reply && f.code);
    case CodingAgent::copy:
        // Copying is open to a user who chose it in the settings, and otherwise only when some
        // agent takes the card. The card must still pass the test below in both cases.
        if (coreState(model).prefs().codingAgent != QStringLiteral("copy") && !offered) return false;
        return (f.promise && f.code) || f.report || (f.review && f.fromLinear) || f.pullRequest ||
               (f.reply && f.code);
    }
    return false;
}

// This order is also the order in which codingAgents offers them when no preference moves one to
// the front.
constexpr CodingAgent kOfferedAgents[] = {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor,
                                          CodingAgent::grokBot};

} // namespace

bool agents::canStart(const AppModel& model, const Loop& card, CodingAgent agent) {
    const CardFacts facts = factsOf(model, card);
    // Only the copy choice depends on the others, so they are tested only for it. They are asked
    // with false, which has no effect on them.
    const bool offered = agent == CodingAgent::copy && std::ranges::any_of(kOfferedAgents, [&](CodingAgent a) {
                             return takes(model, facts, a, false);
                         });
    return takes(model, facts, agent, offered);
}

// Gives the agents that take the card, the preferred one first. Copy is never in the list;
// canStart answers for it. With Claude Code and Cursor kept and a reachable Cursor chosen, the
// result is Cursor, Claude Code.
std::vector<CodingAgent> agents::codingAgents(const AppModel& model, const Loop& card) {
    const CardFacts facts = factsOf(model, card);
    std::vector<CodingAgent> kept;
    for (const CodingAgent agent : kOfferedAgents)
        if (takes(model, facts, agent, false))
            kept.push_back(agent);
    if (kept.size() < 2)
        return kept;
    std::optional<CodingAgent> preferred;
    const std::optional<CodingAgent> chosen =
        enumFromText<CodingAgent>(coreState(model).prefs().codingAgent.value_or(QString()));
    // A choice of copy is kept as the preference although it is not in the list: nothing is moved
    // then, and the usual order stands. A chosen agent that cannot be reached gives way to the
    // fallback.
    if (chosen == CodingAgent::copy)
        preferred = CodingAgent::copy;
    else if (chosen && canReachAgent(model, *chosen))
        preferred = chosen;
    else
        preferred = fallbackCodingAgent(model);
    if (preferred && std::ranges::find(kept, *preferred) != kept.end()) {
        std::erase(kept, *preferred);
        kept.insert(kept.begin(), *preferred);
    }
    return kept;
}

// Returns true only once the prompt was handed over. Cards are added or closed after that point,
// so a failed delivery leaves a report open and its fix card unadded.
bool agents::startCodingAgent(AppModel& model, const QString& cardIdGiven, CodingAgent agent,
                              const std::optional<QString>& projectFolder) {
    // A copy: the caller's id may live in the list that adding the fix card
    // below reallocates.
    const QString cardId = cardIdGiven;
    const Loop* found = findCard(model, cardId);
    if (!found || !canStart(model, *found, agent))
        return false;
    // A customer report is worked as the fix card made for it.
    const bool isReport = trackers::isCustomerReport(*found);
    const std::optional<Loop> work = isReport ? trackers::fixCard(*found) : std::optional<Loop>(*found);
    if (!work)
        return false;
    // Copied because the steps below can change the list that the found pointer leads into.
    const Loop card = *work;
    if (isPlanDue(model)) markPlanStarted(model);
    // The tag comes from the card that is worked, so for a customer report it names the fix card,
    // not the report.
    const QString tag = agentWorkID(card.id);
    const std::optional<QString> prompt = promptFor(model, card, tag);
    if (!prompt)
        return false;
    const std::optional<QString> folder = folderFor(model, card, agent, projectFolder);
    const std::optional<Url> link = linkFor(agent, *prompt, folder, card);
    const std::optional<QString> told = openOrCopyPrompt(model, *prompt, agent, link, folder);
    if (!told)
        return false;
    if (isReport) {
        // The fix card may already be there from an earlier start, and it must not be added twice.
        // The report is then closed without its own toast, as the delivery text is shown further
        // down.
        if (!findCard(model, card.id)) addLoop(model, card);
        closeLoop(model, cardId,
                  QStringLiteral("Fixing ") + (agent == CodingAgent::copy
                                                   ? QStringLiteral("with your coding agent")
                                                   : QStringLiteral("in ") + codingAgentButtonName(agent)),
                  /*undoable=*/false, /*toast=*/false);
    }
    const Timestamp now = coreState(model).exactNow;
    TextMap<AgentStartAsk>& starts = agentsState(model).agentStarts;
    // Old entries are cleared at each start, so tags that no agent ever reported do not pile up.
    std::erase_if(starts, [&](const auto& entry) { return now - entry.second.at >= kStartForgottenSeconds; });
    // Starting the same card again replaces its entry and so begins a new day for its tag.
    starts[tag] = AgentStartAsk{card.id, now};
    showToast(model, *told);
    if (card.promise && card.promise->fixes && !card.isDemo)
        data::trackUsage(model, QStringLiteral("fix_started"),
                         {{QStringLiteral("agent"), enumText(agent)}, {QStringLiteral("lane"), QStringLiteral("local")}});
    if (isReport) scheduleSave(model);
    return true;
}

// Judges by the card alone, without looking at reachable agents, folders or a running agent, so a
// true here does not promise that canStart agrees.
bool agents::agentCanTake(const Loop& card) {
    if (card.isFromCodingAgent())
        return false;
    if (standsForNoRequest(card.id))
        return false;
    if (card.kind == LoopKind::review)
        return pullRequestRepository(card).has_value() || card.source == LoopSource::linear;
    return isAgentWork(card);
}

// Wider than looksLikeAgentTask: every promise counts here, whatever its words say.
bool agents::isAgentWork(const Loop& card) {
    return card.source == LoopSource::linear || card.kind == LoopKind::promise || trackers::isCustomerReport(card) ||
           (card.kind == LoopKind::reply && canHandToAgent(card));
}

// The order of the keys is their rank, since agentWorkContext takes the first that has a folder:
// repository, the person's address, their company, then the Slack channel. Repository and address
// are put in lower case so that reading and writing meet on the same key.
QStringList agents::folderKeys(const AppModel& model, const Loop& card) {
    QStringList keys;
    if (const std::optional<QString> repo = pullRequestRepository(card))
        keys.append(QStringLiteral("repo:") + lowercased(*repo));
    if (card.counterpartEmail && !card.counterpartEmail->isEmpty()) {
        const QString address = lowercased(*card.counterpartEmail);
        const TextList own = allOwnAddresses(model);
        // The user's own address would tie a folder to nearly unrelated cards, so it gives neither
        // an address key nor a company key.
        if (std::ranges::none_of(own, [&](const QString& a) { return lowercased(a) == address; })) {
            keys.append(address);
            // The person's company too, so that a colleague of theirs finds
            // the folder; never consumer mail, nor the user's own company.
            const std::optional<Person> company = companyFromEmail(address);
            // This reads the company without a check of its own, so it may only be called behind
            // the tests for company and domain in the condition below, which stop before it when
            // either is missing. The domain is the part after the last "@".
            const auto ownDomain = [&](const QString& a) {
                return keyFold(a.section(u'@', -1)) == company->domain;
            };
            if (company && company->domain && std::ranges::none_of(own, ownDomain))
                keys.append(u'@' + *company->domain);
        }
    }
    // Only a place whose name starts with "#" gives a key, and the key holds the channel field
    // rather than that name.
    if (card.slack && card.slack->place.startsWith(u'#'))
        keys.append(QStringLiteral("slack:") + card.slack->channel);
    return keys;
}

std::optional<QString> agents::agentWorkContext(const AppModel& model, const Loop& card) {
    const auto& remembered = coreState(model).prefs().agentFolderFor;
    for (const QString& key : folderKeys(model, card))
        if (const auto it = remembered.find(key); it != remembered.end())
            return it->second;
    return std::nullopt;
}

// Writes the folder under all of the card's keys, replacing what they held, so the last folder
// used wins for the repository, the person and the company alike. An empty or relative folder is
// ignored, which is what happens when an agent told no working folder.
void agents::rememberFolder(AppModel& model, const QString& folder, const Loop& card) {
    if (!folder.startsWith(u'/'))
        return;
    const QStringList keys = folderKeys(model, card);
    coreState(model).mutatePrefs([&](Preferences& p) {
        for (const QString& key : keys)
            p.agentFolderFor[key] = folder;
    });
    savePrefs(model);
}

void agents::rememberAgentFolder(AppModel& model, const QString& folder) {
    if (!folder.startsWith(u'/'))
        return;
    const TextList& folders = coreState(model).prefs().agentFolders;
    // A folder already in front changes nothing, so the settings are not saved again.
    if (!folders.empty() && folders.front() == folder)
        return;
    coreState(model).mutatePrefs([&](Preferences& p) {
        // Removing before inserting keeps each folder in the list once: from a, b, c, using c
        // gives c, a, b. A seventh folder pushes out the last, the one unused for longest.
        std::erase(p.agentFolders, folder);
        p.agentFolders.insert(p.agentFolders.begin(), folder);
        if (p.agentFolders.size() > 6)
            p.agentFolders.resize(6);
    });
    savePrefs(model);
}

void agents::noticeAgentStart(AppModel& model, const QString& prompt, const QString& sessionId,
                              const std::optional<QString>& cwd, LoopSource source) {
    // The pattern must match the text that the task prompt carries and the form of agentWorkID. If
    // either changes alone, started sessions are no longer recognised.
    static const IcuRegex tagPattern(QStringLiteral("\\(Started from Brenvix: (brenvix-[0-9a-f]{8})\\)"));
    const std::vector<IcuRegex::Match> matches = tagPattern.allMatches(prompt);
    // The last tag in the prompt counts, so text quoted before it with an older tag does not win.
    if (matches.empty() || !matches.back().groups[0])
        return;
    const TextRange range = *matches.back().groups[0];
    const QString tag = prompt.sliced(range.start, range.end - range.start);
    TextMap<AgentStartAsk>& starts = agentsState(model).agentStarts;
    const auto entry = starts.find(tag);
    if (entry == starts.end())
        return;
    const AgentStartAsk start = entry->second;
    // The entry goes before its age is checked, so a tag works once, and a second prompt with it
    // changes nothing. An entry exactly one day old is already too old.
    starts.erase(entry);
    const Timestamp now = coreState(model).exactNow;
    if (now - start.at >= kStartForgottenSeconds)
        return;
    // Ids with this prefix are not looked up among the cards; only the agent preparing them is
    // noted.
    if (start.loopID.startsWith(QLatin1String(LoopIdPrefix::prep))) {
        dayState(model).mutatePreppingIn([&](auto& prepping) { prepping[start.loopID] = source; });
        return;
    }
    const Loop* found = findCard(model, start.loopID);
    if (!found)
        return;
    // A copy again, as recording, marking and closing below may all change the list.
    const Loop card = *found;
    rememberFolder(model, cwd.value_or(QString()), card);
    const QString folder = cwd.value_or(QString());
    if (card.status == LoopStatus::open && (card.kind == LoopKind::reply || card.kind == LoopKind::review) &&
        canHandToAgent(card)) {
        list::recordAgentRun(model, card.id, source, sessionId, folder);
        return;
    }
    if (card.kind == LoopKind::promise) {
        // Cursor's work is known by its agent alone; another agent's by its
        // session, when it told one.
        list::markWorkStarted(model, card.id, source, sessionId, folder);
        return;
    }
    const QString text = QStringLiteral("Started in ") + sourceDisplayName(source);
    // What is left is neither a promise nor an open reply or review that can be handed over. Such
    // a card is closed by the start itself, but only where closing without the user is allowed.
    if (!google::mayCloseOnItsOwn(model, card.id, std::nullopt))
        return;
    closeLoop(model, card.id, text, /*undoable=*/true, /*toast=*/true);
    if (card.isFromCodingAgent())
        return;
    const std::optional<QString> entryId = data::recordActivity(model, Activity::Kind::closedOnItsOwn, card, text);
    if (!entryId)
        return;
    const std::optional<Toast>& toast = coreState(model).toast();
    // The toast on show may belong to another card, so its undo must name this one before the new
    // log entry is attached to it.
    if (toast && toast->undo && toast->undo->id == card.id) {
        Toast changed = *toast;
        changed.logged = {*entryId};
        coreState(model).setToast(changed);
    }
}

// A run is shown when the server reported the card's work or when the run has a link. One with
// neither, such as a start noted only on this machine without a link, stays hidden and does not
// count as live.
std::optional<CardWork::Run> agents::shownRun(const Loop& card) {
    if (!card.work || !card.work->run)
        return std::nullopt;
    const CardWork::Run& run = *card.work->run;
    if (card.workFromServer.value_or(false) || run.link)
        return run;
    return std::nullopt;
}

// Only a strictly valid https address with a host gets through; plain http, a file path or a
// custom scheme gives nothing. The stored text itself is returned, not a rebuilt form of it.
std::optional<Url> agents::runLinkURL(const CardWork::Run& run) {
    if (!run.link)
        return std::nullopt;
    const QUrl url(*run.link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return Url(*run.link);
}

} // namespace brx
