/*
 * Backs the settings section that lets an agent start by itself on the fixes filed in one tracker,
 * a GitHub repository or a Linear team. The auto-start settings are not held here: getters read
 * the stored record through settings(), and most setters edit a fresh copy through change(). The
 * model's signals come back through follow(), which lets runCheck start background loads where
 * needed and then emits changed. The pickers reserve row 0 for no choice, so the row texts, the
 * current row and the choose methods must keep the same order and the same offset of one.
 */
#include "windows/AutoStartSettingsModel.h"

#include "connectors/ConnectionSync.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/CodingAgent.h"
#include "model/records/Moment.h"
#include "platform/LinkOpener.h"
#include "state/Preferences.h"
#include "trackers/AutoStartChecks.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CursorClient.h"
#include "trackers/GitHubConnect.h"
#include "trackers/StartDecision.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// Counts from 1 for the reader: the step at index 0 gets "1. " in front.
QStringList numbered(const QStringList& steps) {
    QStringList out;
    for (qsizetype i = 0; i < steps.size(); ++i)
        out << QString::number(i + 1) + QStringLiteral(". ") + steps[i];
    return out;
}

// Reading, saving and removing the key all use this one name; with a different name in one of
// them, keyStored would miss what saveCursorKey wrote.
const QString kCursorKey = QString::fromLatin1(Keychain::cursorApiKey);

} // namespace

AutoStartSettingsModel::AutoStartSettingsModel(QObject* parent) : QObject(parent) {}

// Null is allowed: the old model's connections are dropped and the getters fall back to defaults.
void AutoStartSettingsModel::setModel(AppModel* model) {
    model_ = model;
    follow();
}

// The tracker is stored before runCheck, which builds its key from it; an equal tracker returns
// early and tells QML nothing.
void AutoStartSettingsModel::setTracker(std::optional<FixTracker> tracker) {
    if (tracker == tracker_)
        return;
    tracker_ = std::move(tracker);
    runCheck();
    emit changed();
}

void AutoStartSettingsModel::setSimpleLook(bool simple) {
    if (simple == simpleLook_)
        return;
    simpleLook_ = simple;
    emit changed();
}

void AutoStartSettingsModel::follow() {
    // The old connections go first. Otherwise a former model would keep triggering this object,
    // and following the same model twice would run everything twice per signal.
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    if (model_) {
        // Running the check on each signal is cheap, because runCheck returns at once while its
        // key is unchanged. It is needed here because a preference change may have chosen another
        // agent, which changes the key.
        const auto again = [this] {
            runCheck();
            emit changed();
        };
        watching_ = {
            connect(&coreState(*model_), &CoreState::prefsChanged, this, again),
            connect(&agentsState(*model_), &AgentsState::fixRepositoriesChanged, this, again),
            connect(&agentsState(*model_), &AgentsState::claudeWorkflowsChanged, this, again),
            connect(&agentsState(*model_), &AgentsState::linearAgentsChanged, this, again),
            connect(&sourcesState(*model_), &SourcesState::secretsChanged, this, again),
        };
    }
    runCheck();
    emit changed();
}

// The prefix keeps a team and a repository with the same id apart. The agent is part of the key,
// so going from no agent to Claude Code in a repository counts as a new check, while a new
// delegate, pull request repository or daily cap does not.
QString AutoStartSettingsModel::checkKey() const {
    if (!tracker_)
        return {};
    const FixAutoStart s = settings();
    return (linear() ? QStringLiteral("linear:") : QStringLiteral("github:")) + tracker_->id + u':' +
           (s.agent ? enumText(*s.agent) : QString());
}

// The section's check runs once for each text of checkKey: the Linear
// agents of a team, or Claude's workflow in a repository with Claude Code.
// A repository's section also asks the keyring for the Cursor key, which
// the program's start does not read.
void AutoStartSettingsModel::runCheck() {
    const QString key = checkKey();
    // Without a model the key is not recorded, so a tracker set before the model is still checked
    // once the model arrives.
    if (!model_ || key == checked_)
        return;
    // Recorded before the loads start, so a signal they cause finds the key already done and does
    // not start them again. With no tracker the empty key is recorded, so coming back to an
    // earlier tracker checks it afresh.
    checked_ = key;
    if (!tracker_)
        return;
    if (linear()) {
        handOff(trackers::loadLinearAgents(*model_), "linear agents");
        return;
    }
    handOff(trackers::readCursorKey(*model_), "cursor key");
    if (settings().agent == CodingAgent::claudeCode)
        handOff(trackers::checkClaudeWorkflow(*model_, *tracker_), "claude workflow");
}

// False also when there is no tracker, so a caller that takes the other branch to mean GitHub has
// to test tracker_ itself, as checkAgain does.
bool AutoStartSettingsModel::linear() const { return tracker_ && tracker_->tracker == FiledIssue::Tracker::linear; }

// Without a model or a tracker this gives a default record, which lets the getters read fields
// without their own null checks.
FixAutoStart AutoStartSettingsModel::settings() const {
    if (!model_ || !tracker_)
        return FixAutoStart{};
    return trackers::fixAutoStart(*model_, tracker_->tracker, tracker_->id);
}

// Reads the stored record, lets the caller edit it and stores it whole. Because the copy is fresh
// each time, an edit of one field keeps the others as they were last stored.
void AutoStartSettingsModel::change(const std::function<void(FixAutoStart&)>& edit) {
    if (!model_ || !tracker_)
        return;
    FixAutoStart s = settings();
    edit(s);
    trackers::storeFixAutoStart(*model_, s, *tracker_);
}

QVariantMap AutoStartSettingsModel::texts() const {
    const QString name = tracker_ ? tracker_->name : QString();
    // Only the full look's toggle help uses this word; the simple look's caption says History in
    // either case.
    const bool glass = model_ && list::usesGlassSea(*model_);
    QString setupHeading;
    const QString kind = setupKind();
    if (kind == u"linear")
        setupHeading = QStringLiteral("Once, to set up an agent in Linear");
    else if (kind == u"claude")
        setupHeading = QStringLiteral("Once, to set up Claude Code");
    else if (kind == u"cursor")
        setupHeading = QStringLiteral("Once, to set up Cursor");
    QString workflowLine;
    // A kind of "claude" implies a tracker, so tracker_ can be dereferenced below.
    if (kind == u"claude" && model_) {
        const auto& all = agentsState(*model_).claudeWorkflows();
        // A repository not yet checked has no entry in the map; that case and any result other
        // than found leave the line empty.
        if (const auto at = all.find(tracker_->id); at != all.end() && at->second == GitHubWorkflowCheck::found)
            workflowLine = QStringLiteral("Claude's workflow is in ") + name + u'.';
    }
    QString codexLine;
    if (linear()) {
        const FixAutoStart s = settings();
        // A Linear delegate is a user record, not a CodingAgent, so Codex has to be recognised by
        // the delegate's name.
        if (s.delegate && trackers::codingAgentNamed(s.delegate->name) == CodingAgent::codex)
            codexLine = QStringLiteral("Codex leaves a task in Linear when it's done: you open the pull request from Codex.");
    }
    // The simple look says the Codex rule in the picker's help, the full
    // look in a line under it.
    QString agentHelp = QStringLiteral("Codex can't be started from a GitHub issue reliably: use Start in Codex on "
                                       "the card, and you open the pull request from Codex.");
    // For Linear the full look has no help here, and the simple look shows the Codex rule when it
    // applies, else the general line. For a GitHub repository the text set above stays in both
    // looks.
    if (linear())
        agentHelp = !simpleLook_               ? QString()
                    : !codexLine.isEmpty()     ? codexLine
                                               : QStringLiteral("The agent in Linear each filed fix is delegated to");
    const QString handed = QStringLiteral("Hand each fix filed in ") + name +
                           QStringLiteral(" to the agent below as it's filed");
    const QString filed = QStringLiteral("A fix from someone you've written with, or put first, is filed and handed "
                                         "to the agent, which pushes a branch or opens a pull request.");
    const QString stop = QStringLiteral("Stop on the card closes its issue and cancels its run where Brenvix can, and "
                                        "says what's left to stop yourself.");
    // The simple look puts the whole account under the toggle; the full look
    // keeps it in the toggle's help and says only the review rule under it.
    const QString toggleHelp =
        simpleLook_ ? handed
                    : handed + QStringLiteral(". ") + filed + QStringLiteral(" Every start is in ") +
                          (glass ? QStringLiteral("the Book") : QStringLiteral("History")) + QStringLiteral(". ") + stop;
    const QString caption =
        simpleLook_ ? filed + QStringLiteral(" You review it; Brenvix never merges, deploys or writes to the customer. "
                                             "Every start is in History. ") +
                          stop
                    : QStringLiteral("You review each pull request; Brenvix never merges, deploys or writes to the "
                                     "customer.");
    return {
        {QStringLiteral("heading"), QStringLiteral("Start fixes automatically")},
        {QStringLiteral("toggle"), QStringLiteral("Start fixes automatically")},
        {QStringLiteral("toggleHelp"), toggleHelp},
        {QStringLiteral("caption"), caption},
        {QStringLiteral("agentLabel"), linear() ? QStringLiteral("Delegate to") : QStringLiteral("Agent")},
        {QStringLiteral("agentHelp"), agentHelp},
        {QStringLiteral("repoLabel"), QStringLiteral("Pull requests in")},
        {QStringLiteral("repoHelp"),
         QStringLiteral("The GitHub repository the agent opens its pull requests in: Brenvix follows them there")},
        {QStringLiteral("codexLine"), simpleLook_ ? QString() : codexLine},
        {QStringLiteral("capLabel"), QStringLiteral("Up to ") + QString::number(dailyCap()) + QStringLiteral(" a day")},
        {QStringLiteral("capHelp"), QStringLiteral("At most this many fixes start on their own each day in ") + name},
        {QStringLiteral("setupHeading"), setupHeading},
        {QStringLiteral("workflowLine"), workflowLine},
        {QStringLiteral("workflowSymbol"), QStringLiteral("checkmark.circle")},
        {QStringLiteral("dot"), QStringLiteral("\u00B7")},
        {QStringLiteral("confirmLabel"), QStringLiteral("I ran /install-github-app here and merged its pull request")},
        {QStringLiteral("approve"), QStringLiteral("Approve on GitHub")},
        {QStringLiteral("checkAgain"), QStringLiteral("Check again")},
        {QStringLiteral("keyPlaceholder"), QStringLiteral("Cursor API key")},
        {QStringLiteral("keyHint"), keyStored() ? QStringLiteral("Saved") : QStringLiteral("Not set")},
        {QStringLiteral("saveKey"), QStringLiteral("Save key")},
        {QStringLiteral("removeKey"), QStringLiteral("Remove key")},
    };
}

bool AutoStartSettingsModel::isOn() const { return settings().isOn; }

// Once on, the toggle stays enabled whatever has gone missing since, so the user can still turn it
// off; while off, it needs an empty blocking text.
bool AutoStartSettingsModel::toggleEnabled() const { return isOn() || blocking().isEmpty(); }

std::vector<LinearAgentUser> AutoStartSettingsModel::agentChoices() const {
    std::vector<LinearAgentUser> rows;
    const FixAutoStart s = settings();
    // One arm of the conditional is a temporary, so the result is one too; the const reference
    // keeps it alive until the method returns.
    const std::optional<std::vector<LinearAgentUser>>& all =
        model_ ? agentsState(*model_).linearAgents() : std::optional<std::vector<LinearAgentUser>>{};
    // The chosen delegate is put first when the loaded list lacks it or has not arrived yet, so
    // the picker can still show it. With A chosen and B and C loaded the rows are A, B, C; with A
    // and B loaded they are just A, B.
    if (s.delegate && !(all && std::ranges::find(*all, *s.delegate) != all->end()))
        rows.push_back(*s.delegate);
    if (all)
        rows.insert(rows.end(), all->begin(), all->end());
    return rows;
}

QStringList AutoStartSettingsModel::agentRows() const {
    // These three rows are matched by position in agentCurrent and in chooseAgent's array, so a
    // new agent has to be added in all three places.
    if (!linear())
        return {QStringLiteral("Choose an agent"), QStringLiteral("Claude Code (GitHub Action)"),
                QStringLiteral("Cursor (Cloud Agents)")};
    QStringList rows{QStringLiteral("Choose an agent in Linear")};
    for (const LinearAgentUser& agent : agentChoices())
        rows << agent.name;
    return rows;
}

int AutoStartSettingsModel::agentCurrent() const {
    const FixAutoStart s = settings();
    if (linear()) {
        if (!s.delegate)
            return 0;
        const std::vector<LinearAgentUser> rows = agentChoices();
        // agentChoices includes the chosen delegate, so the search finds it. The added one skips
        // the "Choose an agent" row: the second agent, at index 1, is row 2.
        return int(std::ranges::find(rows, *s.delegate) - rows.begin()) + 1;
    }
    if (!s.agent)
        return 0;
    if (*s.agent == CodingAgent::claudeCode)
        return 1;
    if (*s.agent == CodingAgent::cursor)
        return 2;
    // The stored agent has no row in this picker, so no row is current; chooseAgent ignores a
    // negative row.
    return -1;
}

QStringList AutoStartSettingsModel::repoChoices() const {
    QStringList rows;
    const FixAutoStart s = settings();
    const std::optional<TextList>& all =
        model_ ? agentsState(*model_).fixRepositories() : std::optional<TextList>{};
    // As with the delegate, a chosen repository stays listed while the repositories are not loaded
    // or do not include it.
    if (s.repo && !(all && std::ranges::find(*all, *s.repo) != all->end()))
        rows << *s.repo;
    if (all)
        for (const QString& repo : *all)
            rows << repo;
    return rows;
}

QStringList AutoStartSettingsModel::repoRows() const { return QStringList{QStringLiteral("Choose a repository")} + repoChoices(); }

int AutoStartSettingsModel::repoCurrent() const {
    const FixAutoStart s = settings();
    // repoChoices contains the chosen repository, so indexOf does not give -1 here, and row 0
    // means that none is chosen.
    return s.repo ? int(repoChoices().indexOf(*s.repo)) + 1 : 0;
}

int AutoStartSettingsModel::dailyCap() const { return int(settings().dailyCap); }

// This word selects the setup heading and steps and decides whether the confirm box may show.
// Linear is decided before the agent field is looked at, so an agent stored in a team's record has
// no effect. It is empty for a repository with no agent, or with one other than Claude Code or
// Cursor.
QString AutoStartSettingsModel::setupKind() const {
    if (!tracker_)
        return {};
    if (linear())
        return QStringLiteral("linear");
    const FixAutoStart s = settings();
    if (s.agent == CodingAgent::claudeCode)
        return QStringLiteral("claude");
    if (s.agent == CodingAgent::cursor)
        return QStringLiteral("cursor");
    return {};
}

QStringList AutoStartSettingsModel::setupSteps() const {
    const QString kind = setupKind();
    const QString name = tracker_ ? tracker_->name : QString();
    if (kind == u"linear")
        return numbered({QStringLiteral("Install the agent in your Linear workspace (Settings → Integrations): Cursor, "
                                        "Codex, Claude or another."),
                         QStringLiteral("Pick it above, with the GitHub repository it opens pull requests in. Brenvix "
                                        "files each fix in ") +
                             name + QStringLiteral(" already delegated to it, which starts its work.")});
    if (kind == u"claude")
        return numbered({QStringLiteral("Approve BrenvixAI's Issues: write permission on GitHub, so it can file issues."),
                         QStringLiteral("In Terminal, in your copy of ") + name +
                             QStringLiteral(", run claude, then /install-github-app. Choose your Claude subscription, "
                                            "and merge the pull request it opens."),
                         QStringLiteral("Brenvix files each fix with an @claude line asking for a pull request, so "
                                        "Claude's GitHub Action starts on it. It pushes a branch, and you open the pull "
                                        "request from its link.")});
    // The middle step says where the key ends up, so its ending depends on whether connections are
    // kept in the account; without a model it names only the keyring.
    if (kind == u"cursor")
        return numbered({QStringLiteral("Cursor's cloud agents need a Pro plan or higher, with GitHub connected in Cursor."),
                         QStringLiteral("Make a user API key in the Cursor Dashboard and paste it here. ") +
                             (model_ && connectors::connectionsKeptInAccount(*model_)
                                  ? QStringLiteral("It's kept in the keyring on this computer, and encrypted in your "
                                                   "Brenvix account so Brenvix can start Cursor when this computer is "
                                                   "closed.")
                                  : QStringLiteral("It stays in the keyring on this computer.")),
                         QStringLiteral("Brenvix starts a Cursor agent on each fix it files, and Cursor opens the pull "
                                        "request itself.")});
    return {};
}

// The user is asked to confirm by hand only when the check answered that it can't read the
// repository. Before any answer, or when the workflow was found, the box stays hidden.
bool AutoStartSettingsModel::confirmShown() const {
    if (setupKind() != u"claude" || !model_)
        return false;
    const auto& all = agentsState(*model_).claudeWorkflows();
    const auto at = all.find(tracker_->id);
    return at != all.end() && at->second == GitHubWorkflowCheck::cantRead;
}

bool AutoStartSettingsModel::workflowConfirmed() const { return settings().workflowConfirmed; }

bool AutoStartSettingsModel::keyStored() const {
    if (!model_)
        return false;
    const std::optional<QString> key = secret(*model_, kCursorKey);
    // An empty text counts as no key, because removeCursorKey stores an empty text under the same
    // name.
    return key && !key->isEmpty();
}

// The reason the toggle can't be turned on yet. It is empty while automatic starts are on, and
// when autoStartNote has nothing to say, which is what toggleEnabled relies on.
QString AutoStartSettingsModel::blocking() const {
    if (!model_ || !tracker_ || isOn())
        return {};
    return trackers::autoStartNote(*model_, *tracker_).value_or(QString());
}

// Goes through setAutoStart and not through change, so the on state is not edited here as a plain
// field of the record.
void AutoStartSettingsModel::setOn(bool on) {
    if (model_ && tracker_)
        trackers::setAutoStart(*model_, on, *tracker_);
}

void AutoStartSettingsModel::chooseAgent(int row) {
    if (linear()) {
        const std::vector<LinearAgentUser> rows = agentChoices();
        // The row equal to the size is valid, since row 0 is the "no choice" row: with three
        // agents, rows 0 to 3 are accepted, and row 3 is the agent at index 2.
        if (row < 0 || row > int(rows.size()))
            return;
        change([&](FixAutoStart& s) {
            // Row 0 clears the delegate, and the rest of the record is kept.
            s.delegate = row == 0 ? std::nullopt : std::optional(rows[size_t(row - 1)]);
        });
        return;
    }
    // Same order as the rows of agentRows for a repository; the empty first entry clears the
    // agent.
    static const std::optional<CodingAgent> agents[] = {std::nullopt, CodingAgent::claudeCode, CodingAgent::cursor};
    if (row < 0 || row > 2)
        return;
    change([&](FixAutoStart& s) { s.agent = agents[row]; });
}

void AutoStartSettingsModel::chooseRepo(int row) {
    const QStringList rows = repoChoices();
    // Only a Linear team needs a repository chosen for its pull requests; on GitHub the tracker is
    // the repository itself.
    if (!linear() || row < 0 || row > rows.size())
        return;
    change([&](FixAutoStart& s) { s.repo = row == 0 ? std::nullopt : std::optional(rows[row - 1]); });
}

void AutoStartSettingsModel::setDailyCap(int cap) {
    // A number outside the range is stored as the nearest bound, not refused.
    change([&](FixAutoStart& s) { s.dailyCap = std::clamp(cap, capFrom(), capTo()); });
}

void AutoStartSettingsModel::setWorkflowConfirmed(bool confirmed) {
    change([&](FixAutoStart& s) { s.workflowConfirmed = confirmed; });
}

// Trims as saveCursorKey does, so a text of spaces is refused in both places.
bool AutoStartSettingsModel::isSavableKey(const QString& typed) { return !trimmedText(typed).isEmpty(); }

bool AutoStartSettingsModel::saveCursorKey(const QString& typed) {
    // The trimmed text is what gets stored, so spaces or a line break picked up when pasting don't
    // become part of the key. A blank text returns false and leaves the stored key alone.
    const QString key = trimmedText(typed);
    if (!model_ || key.isEmpty())
        return false;
    saveSecret(*model_, key, kCursorKey);
    return true;
}

void AutoStartSettingsModel::removeCursorKey() {
    if (!model_)
        return;
    // Storing an empty text is how the key is removed; keyStored then reports none.
    saveSecret(*model_, QString(), kCursorKey);
    // The edit changes nothing, but the record is stored again. It comes after the key is cleared,
    // so storeFixAutoStart runs with the key already gone.
    change([](FixAutoStart&) {});
}

// Starts the check directly, because runCheck would skip it: the tracker and agent are the same,
// so the key is too. Only a repository has a workflow to look for.
void AutoStartSettingsModel::checkAgain() {
    if (model_ && tracker_ && !linear())
        handOff(trackers::checkClaudeWorkflow(*model_, *tracker_), "claude workflow");
}

// The page's address is worked out from the model, so without one nothing opens.
void AutoStartSettingsModel::openApprove() {
    if (model_)
        (void)openLink(Url(trackers::gitHubInstallationsPage(*model_).toString()));
}

} // namespace brx::windows
