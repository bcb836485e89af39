/*
 * Starts a prep: picks the agents on offer, writes the prompt, hands it over and records the
 * start. startPrep leads: it checks that the target may be prepped, has prepPrompt choose between
 * a short prompt that sends the agent to the get_brief tool and the brief itself, then delivers or
 * copies it. Only after that succeeds are the target and the ask stored under the tag, the toast
 * shown and the activity logged. When the agent later calls back with that tag, prepRef marks the
 * prep as running in it.
 */
#include "people/PrepStart.h"

#include "agents/AgentLaunch.h"
#include "agents/AgentLinks.h"
#include "agents/PromptDelivery.h"
#include "data/ActivityLog.h"
#include "data/TrackUsage.h"
#include "day/PrepToday.h"
#include "foundation/APIError.h"
#include "foundation/AppFolder.h"
#include "foundation/Enum.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/UuidText.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/BriefLines.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/Person.h"
#include "model/records/PrepKey.h"
#include "model/records/SimpleAction.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr qsizetype kInlinePromptLimit = 5000;
// The fixed part of the link counts against its limit too, so promptFitsAgentLink adds it to the
// encoded prompt.
constexpr qsizetype kCursorLinkPrefix = 47; // "cursor://anysphere.cursor-deeplink/prompt?text="
constexpr qsizetype kGrokBotPromptLimit = 1000;
constexpr qsizetype kGrokBotLinkLimit = 2048;
constexpr qsizetype kGrokBotLinkPrefix = 29; // "grokbot://app/v1/prompt?text="
constexpr qsizetype kToolTitleLimit = 80;
// A day in seconds, after which an ask to start an agent is dropped.
constexpr double kStartForgotten = 86400;

// The order in which agents are offered after the chosen one. Copy is left out because prepAgents
// adds it last by itself.
const CodingAgent kInstallable[] = {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor,
                                    CodingAgent::grokBot};

bool installed(const AppModel& model, CodingAgent agent) {
    return agent == CodingAgent::copy || agents::canReachAgent(model, agent);
}

QString agentLabel(CodingAgent agent) { return codingAgentName(agent, QStringLiteral("Copied the brief")); }

// Ends every prompt, whichever form it takes, so the tag is there even when the brief had to be
// cut.
QString lastLine(const QString& tag) { return QStringLiteral("(Started from Brenvix: ") + tag + u')'; }

std::optional<Url> linkFor(CodingAgent agent, const QString& prompt, const std::optional<QString>& folder) {
    switch (agent) {
    case CodingAgent::claudeCode: return agents::claudeCodeLink(prompt, folder, std::nullopt);
    case CodingAgent::codex: return agents::codexLink(prompt, folder);
    case CodingAgent::cursor: return agents::cursorLink(prompt);
    case CodingAgent::grokBot: return agents::grokBotLink(prompt);
    case CodingAgent::copy: break;
    }
    return std::nullopt;
}

void showToast(AppModel& model, const QString& text) {
    showToast(model, Toast::plain(text, coreState(model).exactNow));
}

// Checked again at the press, since the controls may have been drawn a while before. A prep
// already running may be started again even when the offer is over, and a meeting in today's prep
// plan may start outside its half hour.
bool mayStart(const AppModel& model, const PrepTarget& target) {
    if (prep::preppingIn(model, target)) return true;
    if (target.kind == PrepTarget::Kind::meeting)
        return target.meeting && (prep::shouldOfferPrep(model, *target.meeting) || day::isInPrepToday(model, target));
    return target.person && prep::canPrepPerson(model, target.person->email, target.person->domain);
}

} // namespace

std::vector<CodingAgent> prep::prepAgents(const AppModel& model) {
    // The preferred agent counts only if its name is known and it can be reached; otherwise the
    // fallback takes its place. With Cursor preferred and Claude Code also installed, the list is
    // Cursor, Claude Code, copy.
    std::optional<CodingAgent> chosen;
    if (const std::optional<QString>& named = coreState(model).prefs().codingAgent)
        if (std::optional<CodingAgent> agent = enumFromText<CodingAgent>(*named); agent && installed(model, *agent))
            chosen = agent;
    if (!chosen) chosen = agents::fallbackCodingAgent(model);
    std::vector<CodingAgent> out;
    if (chosen && *chosen != CodingAgent::copy && installed(model, *chosen)) out.push_back(*chosen);
    for (CodingAgent agent : kInstallable)
        if (installed(model, agent) && std::find(out.begin(), out.end(), agent) == out.end()) out.push_back(agent);
    // Always last and always present, so callers may take the first entry without checking for an
    // empty list.
    out.push_back(CodingAgent::copy);
    return out;
}

bool prep::agentHasToolAccess(const AppModel& model, CodingAgent agent) {
    // These two get the brief itself in every case. The others need both the setting that lets
    // agents read the list and an earlier sign of life from that agent's tools.
    if (agent == CodingAgent::grokBot || agent == CodingAgent::copy) return false;
    const Preferences& p = coreState(model).prefs();
    return p.agentsReadList &&
           std::find(p.agentToolsHeardFrom.begin(), p.agentToolsHeardFrom.end(), enumText(agent)) !=
               p.agentToolsHeardFrom.end();
}

// Carries none of the open items, files or steps, only whom and what the prep is for; the agent
// fetches the rest by tag. The name and title may come from outside, so they are cleaned or
// clipped before they join the instructions.
QString prep::toolPrompt(const PrepBrief& b) {
    const QString forWhat =
        b.meeting ? QStringLiteral("my ") + shortTimeText(b.meeting->start) + QStringLiteral(" with ") +
                        brief::cleanText(b.with) + QStringLiteral(" (“") +
                        brief::briefClip(b.meeting->title, kToolTitleLimit) + QStringLiteral("”)")
                  : QStringLiteral("what's between me and ") + brief::cleanText(b.with);
    // Used twice below: to fetch the brief, and as the card the agent passes along with what it
    // hands back.
    const QString tag = u'"' + b.tag + u'"';
    return QStringLiteral("Prep me for ") + forWhat + QStringLiteral(". First call Brenvix's get_brief tool with tag ") +
           tag +
           QStringLiteral(": it says who's coming, what's owed both ways, where things stand, the last meeting and "
                          "shared files") +
           (b.steps.empty() ? QString() : QStringLiteral(", and my own prep steps, which I'd like you to do too")) +
           QStringLiteral(".\nThen read deeper with your own tools, check what you can, and propose what to do. Hand "
                          "back steps only I can do with hand_off, messages with propose_message (never send email or "
                          "Slack yourself), and decisions with request_review, passing card ") +
           tag +
           QStringLiteral(" to each.\nThis is prep, not a code change: don't edit files. If you don't have Brenvix's "
                          "tools, tell me to use Copy brief in Brenvix.");
}

bool prep::promptFitsAgentLink(const QString& prompt, CodingAgent agent) {
    switch (agent) {
    case CodingAgent::cursor: return agents::encodedLength(prompt) + kCursorLinkPrefix <= agents::kCursorLinkLimit;
    case CodingAgent::grokBot: {
        // Both limits are measured on the one-line form, and both must hold: at most 1000 UTF-16
        // units, and at most 2048 - 29 = 2019 once encoded. Text with many characters that grow in
        // encoding can pass the first and fail the second.
        const QString line = agents::oneLineForm(prompt);
        return line.size() <= kGrokBotPromptLimit &&
               agents::encodedLength(line) + kGrokBotLinkPrefix <= kGrokBotLinkLimit;
    }
    // Covers Claude Code, Codex and also copy, so a copied brief is cut at 5000 characters as
    // well.
    default: return characterCount(prompt) <= kInlinePromptLimit;
    }
}

// Shortens the information from its end, a whole line at a time, and keeps the closing intact,
// since that holds the request and the tag. Lines A, B, C are tried in full, then as A, B and the
// "more" line, then A and that line, then that line alone, and at last the closing by itself.
QString prep::fitBriefPrompt(const QString& information, const QString& closing, CodingAgent agent) {
    const QString whole = information + QStringLiteral("\n\n") + closing;
    if (promptFitsAgentLink(whole, agent)) return whole;
    QStringList lines = information.split(u'\n');
    while (!lines.isEmpty()) {
        lines.removeLast();
        const QString prompt = (lines + QStringList{QStringLiteral("…and more in Brenvix.")}).join(u'\n') +
                               QStringLiteral("\n\n") + closing;
        if (promptFitsAgentLink(prompt, agent)) return prompt;
    }
    return closing;
}

QString prep::prepPrompt(const AppModel& model, const PrepTarget& target, CodingAgent agent) {
    const PrepBrief b = prepBrief(model, target);
    const QString last = lastLine(b.tag);
    // Falls through to the full brief for an agent whose tools have not been heard from, as it
    // might be unable to call get_brief.
    if (agent != CodingAgent::copy && agentHasToolAccess(model, agent)) return toolPrompt(b) + u'\n' + last;
    const BriefText text = markdown(b, coreState(model).exactNow);
    return fitBriefPrompt(text.information, text.request + u'\n' + last, agent);
}

// The folder Claude Code and Codex are started in, made on first use and open to its owner alone.
// None when there is no app folder or it can't be created, and startPrep then gives up.
std::optional<QString> prep::prepFolder() {
    const std::optional<QString> app = appSupportFolder();
    if (!app) return std::nullopt;
    const QString folder = *app + QStringLiteral("/prep");
    if (!QDir().mkpath(folder)) return std::nullopt;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

bool prep::startPrep(AppModel& model, const PrepTarget& target, CodingAgent agent, bool fromPlan) {
    // Both checks come before anything is changed or copied.
    if (!mayStart(model, target) || !installed(model, agent)) return false;
    // A prep started elsewhere than from the plan also counts as starting a plan that is due.
    if (!fromPlan && isPlanDue(model)) markPlanStarted(model);
    const QString key = prepKey(target), tag = prepTag(target);
    const QString prompt = prepPrompt(model, target, agent);

    std::optional<QString> told;
    if (agent != CodingAgent::copy && !agentHasToolAccess(model, agent)) {
        // The brief itself never goes into a link or a command line.
        agentsState(model).copyPrompt(prompt);
        // Non-empty text here stands for success: it becomes the toast, and an unset value further
        // down ends the start as failed.
        told = QStringLiteral("Brief copied. Paste it into ") + codingAgentButtonName(agent) +
               QStringLiteral(", read it, then send it there.");
    } else {
        // Stays empty for Cursor, GrokBot and copy, whose links take no folder.
        std::optional<QString> folder;
        if (agent == CodingAgent::claudeCode || agent == CodingAgent::codex) {
            folder = prepFolder();
            if (!folder) return false;
        }
        // Reached with the tool prompt, or with the brief when copying; for copy linkFor gives no
        // link.
        told = agents::deliverPrompt(model, prompt, agent, linkFor(agent, prompt, folder), folder);
        if (told && agent == CodingAgent::copy)
            told = QStringLiteral("Brief copied. Paste it into your coding agent, read it, then send it there.");
    }
    // Nothing has been recorded yet, so a failed delivery leaves no started target, toast or
    // activity behind.
    if (!told) return false;

    const Timestamp now = coreState(model).exactNow;
    // Lets a tag from the agent find this very target later. Starting the same target again
    // replaces the entry and its time.
    dayState(model).prepTargets[tag] = AskedPrepTarget{target, now};
    TextMap<AgentStartAsk>& starts = agentsState(model).agentStarts;
    // Old asks go before the new one is added: one 86399 seconds old stays, one of 86400 goes.
    std::erase_if(starts, [&](const auto& entry) { return !(now - entry.second.at < kStartForgotten); });
    starts[tag] = AgentStartAsk{key, now};
    showToast(model, *told);
    notePrepStarted(model, target, agent);
    return true;
}

void prep::notePrepStarted(AppModel& model, const PrepTarget& target, CodingAgent agent) {
    // The brief is built again here for who the meeting is with and whether there is one, as
    // startPrep keeps only the prompt.
    const PrepBrief b = prepBrief(model, target);
    Activity entry;
    entry.id = newUuidText();
    entry.at = coreState(model).exactNow;
    entry.kind = Activity::Kind::prepped;
    const bool meeting = target.kind == PrepTarget::Kind::meeting && target.meeting;
    // A person's prep has no calendar entry behind it, so it is filed under mail.
    entry.source = meeting ? LoopSource::calendar : LoopSource::gmail;
    if (meeting) {
        entry.counterpart = b.with;
        entry.title = target.meeting->title;
    } else if (target.person) {
        const Person& p = *target.person;
        entry.counterpart = p.name;
        // For a company the name stands for everyone there; for one person the address is the
        // title, or the name when there is none.
        entry.title = p.domain ? QStringLiteral("Everyone at ") + p.name : p.email.value_or(p.name);
    }
    entry.place = agentLabel(agent);
    entry.prepFor = prepKey(target);
    data::appendActivity(model, std::move(entry));
    data::trackUsage(model, QStringLiteral("prep_started"),
                     {{QStringLiteral("agent"), enumText(agent)},
                      {QStringLiteral("prompt"), agent != CodingAgent::copy && agentHasToolAccess(model, agent)
                                                     ? QStringLiteral("mcp")
                                                     : QStringLiteral("inline")},
                      {QStringLiteral("for"), b.meeting ? QStringLiteral("meeting") : QStringLiteral("person")}});
}

// Does two things: notes that the agent is at work on the prep the card names, and returns the
// meeting it belongs to. A person's prep is noted as well but returns nothing, so an empty result
// does not mean the card was unknown.
std::optional<PrepRef> prep::prepRef(AppModel& model, const std::optional<QString>& card, LoopSource agent) {
    const std::optional<PrepTarget> target = prepTarget(model, card);
    if (!target) return std::nullopt;
    const QString key = prepKey(*target);
    // Written under the target's key rather than the card's text, and before the meeting check
    // below, so that preps of people are marked too.
    dayState(model).mutatePreppingIn([&](TextMap<LoopSource>& running) { running[key] = agent; });
    if (target->kind != PrepTarget::Kind::meeting || !target->meeting) return std::nullopt;
    return PrepRef{target->meeting->id, target->meeting->title, target->meeting->start};
}

} // namespace brx
