/*
 * Keeps the auto start settings of each tracker in the preferences and decides whether they may be
 * switched on. autoStartSetupProblem judges the choices themselves, autoStartNote adds the result
 * of the workflow check, and a text from either blocks switching on. setAutoStart asks for the
 * note before it changes anything; storeFixAutoStart asks again after storing, which also covers
 * callers that store settings directly.
 */
#include "trackers/AutoStartSettings.h"

#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/CodingAgent.h"
#include "state/Preferences.h"
#include <optional>

namespace brx {

// The prefix keeps the ids of the two trackers apart in one map: id 7 is stored under linear:7 or
// github:7.
QString trackers::autoStartKey(FiledIssue::Tracker kind, const QString& trackerID) {
    return (kind == FiledIssue::Tracker::linear ? QStringLiteral("linear:") : QStringLiteral("github:")) + trackerID;
}

FixAutoStart trackers::fixAutoStart(const AppModel& model, FiledIssue::Tracker kind, const QString& trackerID) {
    const TextMap<FixAutoStart>& all = coreState(model).prefs().fixAutoStart;
    const auto stored = all.find(autoStartKey(kind, trackerID));
    return stored != all.end() ? stored->second : FixAutoStart{};
}

std::optional<QString> trackers::autoStartSetupProblem(const AppModel& model, const FixAutoStart& settings,
                                                       FiledIssue::Tracker kind) {
    if (kind == FiledIssue::Tracker::linear) {
        if (!settings.delegate)
            return QStringLiteral("Choose the agent in Linear to delegate to.");
        if (settings.repo)
            return std::nullopt;
        // The token only picks the message for a missing repository; a chosen one has already
        // returned above.
        if (!secret(model, Keychain::githubToken))
            return QStringLiteral("Connect GitHub first: Brenvix follows the agent's pull request there.");
        return QStringLiteral("Choose the repository its pull requests open in.");
    }
    if (settings.agent == CodingAgent::claudeCode)
        return std::nullopt;
    if (settings.agent == CodingAgent::cursor) {
        if (secret(model, Keychain::cursorApiKey)) return std::nullopt;
        return QStringLiteral("Paste a Cursor API key first.");
    }
    return QStringLiteral("Choose the agent that fixes them.");
}

std::optional<QString> trackers::autoStartNote(const AppModel& model, const FixTracker& tracker) {
    const FixAutoStart settings = fixAutoStart(model, tracker.tracker, tracker.id);
    if (std::optional<QString> problem = autoStartSetupProblem(model, settings, tracker.tracker))
        return problem;
    if (tracker.tracker == FiledIssue::Tracker::linear || settings.agent != CodingAgent::claudeCode)
        return std::nullopt;
    const TextMap<GitHubWorkflowCheck>& checks = agentsState(model).claudeWorkflows();
    const auto check = checks.find(tracker.id);
    // No entry means no answer yet. That counts as a note too, so auto start for Claude Code can't
    // be switched on before a check has given an answer.
    if (check == checks.end())
        return QStringLiteral("Checking ") + tracker.name + QStringLiteral(" for Claude's workflow…");
    switch (check->second) {
    case GitHubWorkflowCheck::found:
        return std::nullopt;
    case GitHubWorkflowCheck::missing:
        return tracker.name + QStringLiteral(" has no Claude Code workflow yet. Follow the steps below, then check again.");
    case GitHubWorkflowCheck::cantRead:
        // The user's confirmation counts only here, where the files can't be read; it doesn't
        // override a check that found the workflow missing.
        if (settings.workflowConfirmed)
            return std::nullopt;
        return QStringLiteral("BrenvixAI can't read ") + tracker.name +
               QStringLiteral("'s files (it has no Contents: read permission), so it can't see Claude's workflow. "
                              "If you've run /install-github-app there and merged its pull request, confirm below.");
    }
    return std::nullopt;
}

void trackers::storeFixAutoStart(AppModel& model, FixAutoStart settings, const FixTracker& tracker) {
    const QString key = autoStartKey(tracker.tracker, tracker.id);
    const bool on = settings.isOn;
    coreState(model).mutatePrefs([&](Preferences& prefs) { prefs.fixAutoStart[key] = std::move(settings); });
    // autoStartNote reads the stored preferences, so the settings must be in place before it is
    // asked. With isOn true, Claude Code chosen and its workflow missing, the settings are first
    // stored as given, then isOn alone goes back to false and the other choices stay.
    if (on && autoStartNote(model, tracker))
        coreState(model).mutatePrefs([&](Preferences& prefs) { prefs.fixAutoStart[key].isOn = false; });
    savePrefs(model);
}

bool trackers::handsFixesToCursor(const AppModel& model, const FixTracker& tracker) {
    const FixAutoStart settings = fixAutoStart(model, tracker.tracker, tracker.id);
    return tracker.tracker == FiledIssue::Tracker::github && settings.isOn && settings.agent == CodingAgent::cursor;
}

bool trackers::setAutoStart(AppModel& model, bool on, const FixTracker& tracker) {
    // Only switching on can be refused, and then nothing is stored; switching off goes through
    // whatever the note says.
    if (on && autoStartNote(model, tracker))
        return false;
    FixAutoStart settings = fixAutoStart(model, tracker.tracker, tracker.id);
    settings.isOn = on;
    storeFixAutoStart(model, std::move(settings), tracker);
    return true;
}

} // namespace brx
