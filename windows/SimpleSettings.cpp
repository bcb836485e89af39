/*
 * Backs the compact settings panel: it builds the lists the view reads, writes the choices made
 * there and leads on to the sheet, the export and other windows. The account, summary and agent
 * lists are computed afresh at each read, so the view relies on the changed signal to read them
 * again. Times, work days, sounds and the login item are passed to one GeneralSettingsView.
 * setShown governs the rest: showing connects the save and starts the tracking, hiding ends both
 * and flushes, and the destructor hides the panel too if the model still lives.
 */
#include "windows/SimpleSettings.h"
#include "windows/SimpleItem.h"

#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "service/YourData.h"
#include "state/Preferences.h"
#include "windows/AccountsGoogleRows.h"
#include "windows/AccountsSourceRows.h"
#include "windows/AgentSettings.h"
#include "windows/DataSharingSheet.h"
#include "windows/ExportSaveDialog.h"
#include "windows/OnboardingFlow.h"
#include "windows/PhoneCaptureSection.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {

std::vector<AccountLine> simpleAccountLines(const AppModel& model) {
    std::vector<AccountLine> lines;
    const accounts::GoogleFacts google = accounts::googleFacts(model);
    // An account without an address is left out, since the address is the line's name and also
    // part of the key that accountLines makes.
    for (const accounts::GoogleAccountFacts& account : google.accounts)
        if (account.email && !account.email->isEmpty())
            lines.push_back({QStringLiteral("google"), *account.email, QStringLiteral("Gmail"), !account.problem});
    const accounts::SourceFacts sources = accounts::sourceFacts(model);
    if (sources.hasSlackToken)
        lines.push_back({QStringLiteral("slack"), QStringLiteral("Slack"), QStringLiteral("Messages"),
                         !sources.slackProblem});
    if (sources.hasGitHubToken)
        lines.push_back(
            {QStringLiteral("github"), QStringLiteral("GitHub"), QStringLiteral("Code"), !sources.gitHubProblem});
    if (sources.hasLinearKey)
        lines.push_back(
            {QStringLiteral("linear"), QStringLiteral("Linear"), QStringLiteral("Issues"), !sources.linearProblem});
    // The name falls back to "Granola" when the address is missing or empty, so the line is never
    // blank.
    if (sources.granolaConnected)
        lines.push_back({QStringLiteral("granola"),
                         sources.granolaEmail && !sources.granolaEmail->isEmpty() ? *sources.granolaEmail
                                                                                  : QStringLiteral("Granola"),
                         QStringLiteral("Meetings"), !sources.granolaProblem});
    return lines;
}

SummaryChoice simpleSummaryChoice(const AppModel& model) {
    // The facts read nothing they change.
    const PhoneFacts facts = phoneFacts(const_cast<AppModel&>(model));
    SummaryChoice choice;
    const MorningSummaryChannel stored = coreState(model).prefs().morningSummary();
    for (const SummaryOption& option : morningSummaryOptions(facts, SettingsLook::simple)) {
        // Taken before the push, the size is the place this option is about to get: with two
        // options already in, a match gives 2. If no option matches the stored channel, current
        // stays 0, the first option.
        if (option.channel == stored)
            choice.current = int(choice.options.size());
        choice.options.push_back(QVariantMap{{QStringLiteral("label"), option.title},
                                             {QStringLiteral("value"), enumText(option.channel)}});
    }
    return choice;
}

SimpleSettingsPanel::SimpleSettingsPanel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), modelAlive_(&model), general_(new GeneralSettingsView(this)) {
    general_->setModel(model_);
    connect(general_, &GeneralSettingsView::changed, this, &SimpleSettingsPanel::changed);
    askSavePath = &askExportSavePath;
}

// modelAlive_ is empty once the model has gone, and hiding would then reach into a dead model to
// flush. With the model alive, a panel destroyed while shown still gets its changes saved; one
// already hidden returns at once from setShown.
SimpleSettingsPanel::~SimpleSettingsPanel() {
    if (modelAlive_)
        setShown(false);
}

void SimpleSettingsPanel::setLoginItem(LoginItemAccess login) { general_->setLoginItem(std::move(login)); }

QVariantMap SimpleSettingsPanel::texts() const {
    return {
        {QStringLiteral("title"), QStringLiteral("Settings")},
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("accounts"), QStringLiteral("Accounts")},
        {QStringLiteral("addAccount"), QStringLiteral("Add account")},
        {QStringLiteral("yourDay"), QStringLiteral("Your day")},
        {QStringLiteral("morningSummary"), QStringLiteral("Morning summary")},
        {QStringLiteral("workDays"), QStringLiteral("Work days")},
        {QStringLiteral("agents"), QStringLiteral("Agents")},
        {QStringLiteral("startWorkIn"), QStringLiteral("Start work in")},
        {QStringLiteral("advanced"), QStringLiteral("Advanced")},
        {QStringLiteral("openAtLogin"), QStringLiteral("Open at login")},
        {QStringLiteral("sounds"), QStringLiteral("Sounds")},
        {QStringLiteral("privacy"), QStringLiteral("Privacy")},
        {QStringLiteral("yourData"), QStringLiteral("Your data")},
        {QStringLiteral("history"), QStringLiteral("History")},
        {QStringLiteral("allSettings"), QStringLiteral("All settings")},
        {QStringLiteral("open"), QStringLiteral("Open")},
        {QStringLiteral("export"), QStringLiteral("Export")},
    };
}

QVariantMap SimpleSettingsPanel::layout() const {
    return {{QStringLiteral("maxWidth"), 640},     {QStringLiteral("sidePadding"), 20}, {QStringLiteral("topPadding"), 18},
            {QStringLiteral("headerSpacing"), 8}, {QStringLiteral("dotSize"), 8},      {QStringLiteral("dotSpacing"), 10},
            {QStringLiteral("rowGap"), 8},        {QStringLiteral("sectionGap"), 20},  {QStringLiteral("titleSize"), 20}};
}

QVariantList SimpleSettingsPanel::accountLines() const {
    QVariantList out;
    // The key joins source and name, as in "slack:Slack", so two services under one address still
    // get different keys.
    for (const AccountLine& line : simpleAccountLines(model_))
        out.push_back(QVariantMap{{QStringLiteral("key"), line.source + u':' + line.name},
                                  {QStringLiteral("name"), line.name},
                                  {QStringLiteral("service"), line.service},
                                  {QStringLiteral("ok"), line.ok},
                                  {QStringLiteral("state"), line.ok ? QStringLiteral("Working")
                                                                    : QStringLiteral("Needs attention")}});
    return out;
}

QVariantList SimpleSettingsPanel::times() const { return general_->times(); }

QVariantList SimpleSettingsPanel::summaryOptions() const { return simpleSummaryChoice(model_).options; }

// Comes from the same function as summaryOptions, so the index fits that list; the two must keep
// sharing it.
int SimpleSettingsPanel::summaryIndex() const { return simpleSummaryChoice(model_).current; }

QVariantList SimpleSettingsPanel::workDays() const { return general_->workDays(); }

QVariantList SimpleSettingsPanel::agentOptions() const {
    return startWorkIn(model_, AgentPresence{}, SettingsLook::simple).options;
}

// Must pass the same arguments as agentOptions, or the index could point into a different list.
int SimpleSettingsPanel::agentIndex() const { return startWorkIn(model_, AgentPresence{}, SettingsLook::simple).current; }

QVariantList SimpleSettingsPanel::agentSwitches() const {
    const Preferences& p = coreState(model_).prefs();
    // A row is disabled when the organisation manages its key. A null orgKey skips that lookup, so
    // the notify row stays enabled.
    const auto row = [&](const char* key, const char* title, bool on, const char* orgKey) {
        const bool managed = orgKey && listState(model_).managed(QString::fromLatin1(orgKey)).has_value();
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("on"), on},
                           {QStringLiteral("enabled"), !managed}};
    };
    return {row("agentsNotify", "Notify when an agent finishes", agentsSpeakUp(model_), nullptr),
            row("agentsReadList", "Let agents read your list", p.agentsReadList, "AgentsReadList"),
            row("contextSearch", "Let agents search your context", p.contextSearch, "ContextSearch")};
}

bool SimpleSettingsPanel::openAtLogin() const { return general_->openAtLogin(); }

bool SimpleSettingsPanel::softSounds() const { return general_->softSounds(); }

// Only a real change of visibility does anything, so a repeated call neither connects a second
// save nor clears a problem on show. Both directions end by emitting changed.
void SimpleSettingsPanel::setShown(bool shown) {
    if (shown == shown_)
        return;
    shown_ = shown;
    // Runs in both directions: hiding must stop the saves, and showing starts from no connection.
    // Before the first show the handle is empty and disconnecting it does nothing.
    disconnect(saving_);
    if (shown) {
        problem_.reset();
        closeSheet();
        general_->refresh();
        // Changes from now on; the settings as the panel found them are not
        // saved again.
        saving_ =
            connect(&coreState(model_), &CoreState::prefsChanged, this, [this] { saveSettingsSoon(model_); });
        follow();
    } else {
        // Tracking is dropped before the flush, so a hidden panel no longer follows the model; a
        // followSoon_ call already asked for finds shown_ false and returns.
        tracking_.reset();
        flushSettingsSave(model_);
    }
    emit changed();
}

// Reads the four lists inside the tracked function, which ties the tracking to whatever those
// reads touch. A change asks followSoon_, which calls this again to read afresh and renew the
// tracking, then compares the new followed_ with the old and emits changed only if they differ. A
// value the view should follow this way has to be read in here.
void SimpleSettingsPanel::follow() {
    tracking_ = withTracking([&] { followed_ = {accountLines(), agentOptions(), agentIndex(), agentSwitches()}; },
                             [this] { followSoon_.ask(); });
}

void SimpleSettingsPanel::close() {
    if (closePanel)
        closePanel();
}

void SimpleSettingsPanel::openSettings(const QString& tag) {
    // The tab is chosen before the window is asked to open, so that it opens on the right page.
    listState(model_).setSettingsTab(tag);
    if (openSettingsWindow)
        openSettingsWindow();
}

void SimpleSettingsPanel::pickTime(const QString& key, int hour, int minute) { general_->pickTime(key, hour, minute); }

// The index refers to the options as they are at this moment, rebuilt here rather than remembered.
// One outside the list is ignored, and a value that names no channel stores nothing.
void SimpleSettingsPanel::chooseSummary(int index) {
    const QVariantList options = summaryOptions();
    if (index < 0 || index >= options.size())
        return;
    const auto channel = enumFromText<MorningSummaryChannel>(options[index].toMap().value(QStringLiteral("value")).toString());
    if (channel && coreState(model_).prefs().morningSummaryChoice != channel)
        coreState(model_).mutatePrefs([&](Preferences& p) { p.morningSummaryChoice = *channel; });
    // Emitted even when nothing was stored, so that the view reads summaryIndex again and shows
    // the real choice.
    emit changed();
}

void SimpleSettingsPanel::setWorkDays(const QVariantList& days) { general_->setWorkDays(days); }

void SimpleSettingsPanel::chooseAgent(int index) {
    const QVariantList options = agentOptions();
    if (index < 0 || index >= options.size())
        return;
    const QString value = options[index].toMap().value(QStringLiteral("value")).toString();
    // An option whose value names no CodingAgent is stored as no agent at all, rather than as its
    // text.
    const std::optional<QString> stored =
        enumFromText<CodingAgent>(value) ? std::optional<QString>(value) : std::nullopt;
    if (coreState(model_).prefs().codingAgent != stored)
        coreState(model_).mutatePrefs([&](Preferences& p) { p.codingAgent = stored; });
    emit changed();
}

// The managed rules are checked again here, so a call for a managed key changes nothing even if
// the view's switch was not disabled. An unknown key falls through every branch and only emits
// changed.
void SimpleSettingsPanel::setSwitch(const QString& key, bool on) {
    CoreState& core = coreState(model_);
    if (key == u"agentsNotify") {
        setAgentsSpeakUp(model_, on);
    } else if (key == u"agentsReadList" && !listState(model_).managed(QStringLiteral("AgentsReadList"))) {
        core.mutatePrefs([&](Preferences& p) { p.agentsReadList = on; });
    } else if (key == u"contextSearch" && !listState(model_).managed(QStringLiteral("ContextSearch"))) {
        core.mutatePrefs([&](Preferences& p) { p.contextSearch = on; });
    } else if (key == u"softSounds") {
        general_->setSwitch(key, on);
    }
    // A refused or equal change springs back.
    emit changed();
}

void SimpleSettingsPanel::setOpenAtLogin(bool on) {
    general_->setSwitch(QStringLiteral("openAtLogin"), on);
    // Takes over whatever the login item reports, replacing any earlier problem, including one
    // left by an export.
    problem_ = general_->loginProblem();
    emit changed();
}

void SimpleSettingsPanel::openPrivacy() {
    // One sheet at a time: a second request while one is open leaves it as it is.
    if (sharingSheet_)
        return;
    sharingSheet_ = new DataSharingSheet(model_, this);
    connect(sharingSheet_, &DataSharingSheet::closed, this, &SimpleSettingsPanel::closeSheet);
    emit changed();
}

void SimpleSettingsPanel::closeSheet() {
    if (!sharingSheet_)
        return;
    // The sheet's own closed signal leads here, so deleting it at once would destroy an object
    // still in the middle of emitting. The pointer is cleared right away, which lets openPrivacy
    // make a new sheet before the old one is gone.
    sharingSheet_->deleteLater();
    sharingSheet_ = nullptr;
    emit changed();
}

void SimpleSettingsPanel::exportData() {
    if (exporting_ || !askSavePath)
        return;
    // The dialog may answer after the panel has been destroyed; the guarded pointer turns that
    // answer into nothing.
    const QPointer<SimpleSettingsPanel> self(this);
    askSavePath(data::exportFileName(envOf(model_).clock->now()), [self](const QString& path) {
        if (self)
            self->exportTo(path);
    });
}

void SimpleSettingsPanel::exportTo(const QString& path) {
    // An empty path is a cancelled dialog. exporting_ is tested again because it is set only once
    // a path is chosen, so two dialogs could both have been opened before either answered.
    if (path.isEmpty() || exporting_)
        return;
    handOff(saveExportTo(path), "exporting the data");
}

// The path is taken by value because the coroutine outlives the call that started it. The panel
// may be destroyed during the wait, so no member may be touched after co_await until self has been
// checked.
QCoro::Task<> SimpleSettingsPanel::saveExportTo(QString path) {
    QPointer<SimpleSettingsPanel> self(this);
    exporting_ = true;
    QCoro::Task<std::optional<QString>> saving = data::saveExport(model_, path);
    const std::optional<QString> failed = co_await std::move(saving);
    if (!self)
        co_return;
    exporting_ = false;
    // The outcome replaces the old problem either way: a failure shows its reason, a success
    // clears the text.
    if (failed)
        problem_ = QStringLiteral("Couldn't save it: ") + *failed;
    else
        problem_.reset();
    emit changed();
}

void SimpleSettingsPanel::openHistory() {
    if (toggleHistory)
        toggleHistory();
}

} // namespace brx::windows
