/*
 * Builds what the coding-agent settings show and carries out what the user does there. The free
 * functions turn model state into row states, sentences and picker options; the view wraps them in
 * variant maps for its readers. State flows one way: an action changes the preferences, the hooks
 * or the view's own fields, and recompute() or a changed signal has the values read again.
 * Following a model must come first, since without one the lists are empty and the actions on
 * preferences or hooks do nothing. Link handlers and terminal commands arrive separately, through
 * setPresence().
 */
#include "windows/AgentSettings.h"

#include "agents/AgentHookSetup.h"
#include "agents/AgentLaunch.h"
#include "agents/HookServerStart.h"
#include "agents/ToolServer.h"
#include "data/ContextSearch.h"
#include "foundation/Enum.h"
#include "list/ListNotices.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "platform/Clipboard.h"
#include "state/Preferences.h"
#include "ui/SourceLogos.h"
#include "windows/AccountRow.h"
#include "windows/SettingsView.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace brx::windows {

namespace {

// The agents that get a hook row and a notification switch, in display order. setSwitch() also
// uses this list to refuse notification keys for other sources.
constexpr LoopSource kAgentRows[] = {LoopSource::claudeCode, LoopSource::codex, LoopSource::cursor};
// The order here is the order in the picker, after the Automatic entry. Copy comes last and needs
// nothing installed.
constexpr CodingAgent kPickerAgents[] = {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor,
                                         CodingAgent::grokBot, CodingAgent::copy};

// Account rows borrow the status texts, and a pointer to the Accounts page would be pointless on a
// row that already shows the state.
QString withoutAccountsPointer(QString text) {
    return text.remove(QStringLiteral(" in Settings \u2192 Accounts"));
}

// Matches the agent's raw text against the stored list, so a yes outlives the time of the last
// message, which is kept apart in agentLastHeard.
bool heardFrom(const AppModel& model, const QString& raw) {
    return std::ranges::find(coreState(model).prefs().agentsHeardFrom, raw) !=
           coreState(model).prefs().agentsHeardFrom.end();
}

// The command each agent is started by in a terminal.
std::optional<QString> agentCommand(CodingAgent agent) {
    switch (agent) {
    case CodingAgent::claudeCode: return QStringLiteral("claude");
    case CodingAgent::codex: return QStringLiteral("codex");
    case CodingAgent::cursor: return QStringLiteral("cursor");
    // These two have no terminal command, so agentAvailable() can find Grok Bot by its link
    // handler alone.
    case CodingAgent::grokBot:
    case CodingAgent::copy: return std::nullopt;
    }
    return std::nullopt;
}

// Tells what happens to a card opened in this agent. The last sentence promises that work comes
// back here, so agents that cannot report back return earlier with wording of their own.
QString explanationOf(const AppModel& model, CodingAgent agent) {
    switch (agent) {
    case CodingAgent::copy:
        return QStringLiteral("Cards copy a prompt to paste into your agent. Nothing runs until you send it there.");
    case CodingAgent::grokBot:
        return QStringLiteral("Cards open in Grok Bot's chat with a prompt typed. Nothing goes to xAI until you send it "
                              "there, and the Bot's work stays in Grok Bot.");
    case CodingAgent::cursor:
        // Cursor gets the promise of coming back only once it has been heard from; until then the
        // text says just that a prompt is typed.
        if (!heardFrom(model, QStringLiteral("cursor")))
            return QStringLiteral(
                "Cards open in Cursor's chat with a prompt typed. Nothing runs until you send it there.");
        break;
    case CodingAgent::claudeCode:
    case CodingAgent::codex: break;
    }
    return QStringLiteral("Cards open in ") + codingAgentButtonName(agent) +
           QStringLiteral(" with a prompt typed, and come back here once you send it.");
}

// Empty when the stored text names no known agent, which callers treat as the Automatic choice.
std::optional<CodingAgent> chosenAgent(const AppModel& model) {
    return enumFromText<CodingAgent>(coreState(model).prefs().codingAgent.value_or(QString()));
}

// Copying the prompt is the last resort, so there is an agent to name even when the model offers
// none.
CodingAgent fallbackAgent(const AppModel& model) {
    return agents::fallbackCodingAgent(model).value_or(CodingAgent::copy);
}

// The preference lists the agents that are silenced, so an agent missing from it notifies.
bool notifies(const AppModel& model, LoopSource agent) {
    return std::ranges::find(coreState(model).prefs().quietAgents, enumText(agent)) ==
           coreState(model).prefs().quietAgents.end();
}

// The server's status says another user's program holds the hook port.
bool heldByAnotherUser(const AppModel& model) {
    // Recognized by comparing whole texts, so the status must come from the same function and name
    // the port now in the preferences. A change of wording in one place alone would break the
    // match.
    return agentsState(model).hookStatus() ==
           agents::portHeldByAnotherUserText(coreState(model).prefs().hookPort);
}

} // namespace

// Gives the single most pressing fact about an agent, so the order of the tests matters: a server
// that is not ready, then outdated hooks, then trust still to be given, then whether the agent was
// ever heard from, and last how long ago.
QString agentHookStatus(const AppModel& model, LoopSource agent) {
    const AgentsState& a = agentsState(model);
    // Without a ready server no agent can connect, so the server's own text replaces every agent's
    // line.
    if (a.hookStatus() != u"Ready")
        return a.hookStatus();
    const bool heard = heardFrom(model, enumText(agent));
    // Outdated hooks may still work, so an agent that was heard from is still called connected
    // while being asked to set up again.
    if (a.agentsOutdated().contains(agent))
        return heard ? QStringLiteral("Connected. Set up again to add Brenvix's newest hooks")
                     : QStringLiteral("Set up again to add Brenvix's newest hooks");
    if (a.agentsAwaitingTrust().contains(agent))
        return QStringLiteral("Set up. In Codex, run /hooks once to trust Brenvix's hooks");
    // Hooks in place but silent so far differ from no hooks at all: the first needs a prompt from
    // the user, the second a setup.
    if (!heard)
        return a.agentsSetUp().contains(agent) ? QStringLiteral("Set up. Connects on your next prompt")
                                               : QStringLiteral("Not connected");
    // An agent can be known from the preferences without a time in this state; then the line
    // leaves the time out.
    const auto last = a.agentLastHeard().find(agent);
    if (last == a.agentLastHeard().end())
        return QStringLiteral("Connected");
    // Both times are in seconds. 45 gives "just now", 150 gives "2 min ago" because the cast drops
    // the fraction, and 3600 or more gives the clock time. A time slightly in the future is
    // negative and also reads "just now".
    const double ago = coreState(model).exactNow - last->second;
    QString when;
    if (ago < 60)
        when = QStringLiteral("just now");
    else if (ago < 3600)
        when = QString::number(qint64(ago / 60)) + QStringLiteral(" min ago");
    else
        when = QStringLiteral("at ") + shortTimeText(last->second);
    return QStringLiteral("Connected \u00B7 last heard ") + when;
}

// Sorts the status text into the kinds agents() maps to connection states. A server that is not
// ready, outdated hooks and missing trust all count as problems, even for an agent that was heard
// from.
AgentRowState agentRowState(const AppModel& model, LoopSource agent) {
    const AgentsState& a = agentsState(model);
    const QString text = agentHookStatus(model, agent);
    if (a.hookStatus() == u"Ready" && !a.agentsOutdated().contains(agent) && !a.agentsAwaitingTrust().contains(agent)) {
        // Being heard from outranks the set-up record, so hooks pasted by hand show as working
        // although no set-up was recorded.
        const QString kind = heardFrom(model, enumText(agent)) ? QStringLiteral("working")
                             : a.agentsSetUp().contains(agent) ? QStringLiteral("waiting")
                                                               : QStringLiteral("off");
        const QString detail = withoutAccountsPointer(text);
        return {kind, detail, detail};
    }
    // The first text is the problem line made for settings, the second the whole sentence, so the
    // row can be brief without losing the explanation.
    return {QStringLiteral("problem"), list::settingsProblemLine(text), withoutAccountsPointer(text)};
}

// Any single sign is enough: a link handler, current or outdated hooks, or an earlier message. The
// row therefore stays while hooks remain, even if the link handler is gone. Rows, switches and the
// bulk notification change share this test.
bool cursorPresent(const AppModel& model) {
    const AgentsState& a = agentsState(model);
    return agents::hasLinkHandler(model, CodingAgent::cursor) || a.agentsSetUp().contains(LoopSource::cursor) ||
           a.agentsOutdated().contains(LoopSource::cursor) || heardFrom(model, QStringLiteral("cursor"));
}

// An agent counts as available if a link can open it or its command was found. Copy passes at once
// because it needs no program.
bool agentAvailable(const AppModel& model, const AgentPresence& presence, CodingAgent agent) {
    if (agent == CodingAgent::copy)
        return true;
    if (agents::hasLinkHandler(model, agent))
        return true;
    const std::optional<QString> command = agentCommand(agent);
    // An agent without a command fails here before the pointer is read.
    return command && presence.commandsFound.contains(*command);
}

// The user's choice stands only while that agent is available; the stored preference is left
// alone, so the choice takes effect again once the agent is found.
CodingAgent resolvedCodingAgent(const AppModel& model, const AgentPresence& presence) {
    const std::optional<CodingAgent> chosen = chosenAgent(model);
    if (chosen && agentAvailable(model, presence, *chosen))
        return *chosen;
    return fallbackAgent(model);
}

// Builds the whole picker: the options, the selected index, the help for the agent that really
// opens, and a note when that differs from the choice.
StartWorkIn startWorkIn(const AppModel& model, const AgentPresence& presence, SettingsLook look) {
    StartWorkIn picker;
    const auto option = [](const QString& label, const QString& value) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
    };
    // Automatic sits at index 0 with an empty value and names the agent it currently stands for.
    picker.options.append(option(QStringLiteral("Automatic \u00b7 ") + codingAgentButtonName(fallbackAgent(model)), {}));
    const std::optional<CodingAgent> chosen = chosenAgent(model);
    for (const CodingAgent agent : kPickerAgents) {
        // The index is read before the option is appended, so it is the option's own position.
        // With Automatic already in the list, Claude Code gets 1 and Codex 2. If nothing was
        // chosen, no agent matches and the initial index stays.
        if (agent == chosen)
            picker.current = int(picker.options.size());
        const QString copy = look == SettingsLook::simple ? QStringLiteral("Copy the prompt")
                                                          : QStringLiteral("Copy the prompt, for any other agent");
        picker.options.append(option(agent == CodingAgent::copy ? copy : codingAgentButtonName(agent), enumText(agent)));
    }
    const CodingAgent resolved = resolvedCodingAgent(model, presence);
    // Explains the resolved agent rather than the chosen one, since that is where a card will go.
    picker.help = QStringLiteral("The agent a card opens first; the others stay in the card's menu, with Copy prompt. ") +
                  explanationOf(model, resolved);
    // Without this note, a picker still showing the unavailable choice would contradict where
    // cards open. Automatic never gets one, as nothing was chosen.
    if (chosen && resolved != *chosen)
        picker.note = codingAgentButtonName(*chosen) + QStringLiteral(" isn't on this computer, so cards start in ") +
                      codingAgentButtonName(resolved) + QStringLiteral(".");
    return picker;
}

QString contextSearchNote(const AppModel& model) { return data::contextSearchStatus(model); }

// ---- AgentSettingsView

AgentSettingsView::AgentSettingsView(QObject* parent)
    : QObject(parent), refreshHooks_(agents::refreshAgentHookState), note_(new AgentSetupNoteView(this)),
      fixes_(new FixSettingsModel(this)) {
    // Hooks edited by hand in an agent's file show when the user comes back
    // to any window of the app.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            // The window is null when focus leaves the app, and rereading the hook files then
            // would serve nobody. The refresh function may also be empty, and calling an empty one
            // would throw.
            if (window && model_ && refreshHooks_)
                refreshHooks_(*model_);
        });
}

AgentSettingsView::~AgentSettingsView() = default;

// Setting the same view again changes nothing, which avoids a needless reconnect and refresh. A
// null view drops the model as well.
void AgentSettingsView::setView(SettingsView* view) {
    if (view == view_)
        return;
    view_ = view;
    follow(view ? &view->model() : nullptr);
}

void AgentSettingsView::setModel(AppModel& model) { follow(&model); }

// A look set here overrides the view's look from then on.
void AgentSettingsView::setLook(SettingsLook look) {
    look_ = look;
    recompute();
}

// An own look wins, then the view's, and with neither the full look applies.
SettingsLook AgentSettingsView::look() const {
    if (look_)
        return *look_;
    return view_ ? view_->look() : SettingsLook::full;
}

// Takes the result of looking for agents on this computer. It is kept even without a model, so a
// model followed later starts from it.
void AgentSettingsView::setPresence(const AgentPresence& presence) {
    presence_ = presence;
    if (model_) {
        // The handlers are the model's to keep: the cards' offers read them.
        AgentsState& a = agentsState(*model_);
        a.claudeLinkHandler = presence.schemesHandled.contains(u"claude-cli");
        a.codexLinkHandler = presence.schemesHandled.contains(u"codex");
        a.cursorLinkHandler = presence.schemesHandled.contains(u"cursor");
        a.grokBotLinkHandler = presence.schemesHandled.contains(u"grokbot");
    }
    recompute();
}

// Moves the view to another model, or to none. The old connections go first, otherwise the former
// model would keep triggering updates here.
void AgentSettingsView::follow(AppModel* model) {
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    model_ = model;
    fixes_->setModel(model);
    if (model_) {
        // Shared by the signals whose every change may alter what is shown; the minute signal
        // compares first instead.
        const auto again = [this] { recompute(); };
        AgentsState& a = agentsState(*model_);
        watching_ = {
            connect(&coreState(*model_), &CoreState::prefsChanged, this, again),
            connect(&a, &AgentsState::hookStatusChanged, this, again),
            connect(&a, &AgentsState::agentsSetUpChanged, this, again),
            connect(&a, &AgentsState::agentsOutdatedChanged, this, again),
            connect(&a, &AgentsState::agentsAwaitingTrustChanged, this, again),
            connect(&a, &AgentsState::agentSetupNoteChanged, this, again),
            // An agent's line says when it was last heard, in minutes ago:
            // a new minute tells the view only when a line's words moved.
            connect(&a, &AgentsState::agentLastHeardChanged, this, again),
            connect(&coreState(*model_), &CoreState::nowMinuteChanged, this,
                    [this] {
                        // Builds the rows afresh and compares them with those last announced. A
                        // line reading "at" a clock time stays equal from minute to minute, while
                        // "5 min ago" turning into "6 min ago" differs and triggers the update.
                        if (agents() != shownAgents_)
                            recompute();
                    }),
        };
        // Runs after the connections are made, so changes found by this refresh reach the view
        // through them.
        if (refreshHooks_)
            refreshHooks_(*model_);
        // The answer goes through setPresence(), which writes the link handlers into whichever
        // model is followed when it comes.
        askAgentPresence(this, [this](const AgentPresence& presence) { setPresence(presence); });
    }
    recompute();
}

// The one place that renews the cached picker, the child objects and the remembered rows. The
// changed signal comes last, so readers that respond to it find everything already renewed.
void AgentSettingsView::recompute() {
    start_ = model_ ? startWorkIn(*model_, presence_) : StartWorkIn{};
    fixes_->setSimpleLook(simpleLook());
    // The note is read only after the check, since dereferencing an empty optional is undefined.
    // With no note the child keeps its old text, so hasSetupNote() decides whether it counts.
    if (hasSetupNote()) note_->setNote(*agentsState(*model_).agentSetupNote());
    // The baseline for the minute check; skipping it would make later comparisons run against
    // stale rows.
    shownAgents_ = agents();
    emit changed();
}

QString AgentSettingsView::heading() const { return QStringLiteral("Coding agents"); }

QString AgentSettingsView::headingHelp() const {
    if (simpleLook())
        return QStringLiteral(
            "When an agent stops for you, it's a card here: answer it, or send its next prompt, from anywhere. Set up "
            "adds Brenvix's hooks to the agent's own settings, after saving a copy of the file; or Copy hooks and "
            "paste them into ~/.claude/settings.json, ~/.codex/hooks.json or ~/.cursor/hooks.json yourself. Each "
            "agent says Connected after your next prompt.");
    return QStringLiteral(
        "When an agent stops for you, it's a card here: answer it, or send its next prompt, from anywhere. Each agent "
        "says Connected after your next prompt. Set up adds Brenvix's hooks to the agent's own settings, after saving "
        "a copy of the file; your other settings stay as they are. Or Copy hooks and paste into "
        "~/.claude/settings.json, ~/.codex/hooks.json or ~/.cursor/hooks.json yourself. Codex asks you to run /hooks "
        "once to trust them. Cursor's hooks bring a card you started there back to it, and show its finished turns; "
        "its approvals stay in Cursor. While Brenvix waits, the terminal says so; after that, or if Brenvix isn't "
        "running, the agent asks in the terminal as usual. With a notification off, a finished turn still shows as a "
        "card; approvals and questions still notify.");
}

// One map per agent row, empty without a model. Cursor is left out when nothing points to it,
// while the other two show even when not connected.
QVariantList AgentSettingsView::agents() const {
    QVariantList rows;
    if (!model_)
        return rows;
    // Hooks are never handed to another user's program on the port.
    const bool portHeld = heldByAnotherUser(*model_);
    for (const LoopSource agent : kAgentRows) {
        if (agent == LoopSource::cursor && !cursorPresent(*model_))
            continue;
        const QString raw = enumText(agent);
        const QString name = sourceDisplayName(agent);
        const AgentRowState row = agentRowState(*model_, agent);
        const std::optional<LogoAsset> logo = logoAsset(agent);
        // Translates the row's text kind to the enum. Anything unrecognized becomes off, so a new
        // kind in agentRowState() needs a case here too.
        const ConnectionState::Kind kind = row.kind == u"working"   ? ConnectionState::Kind::working
                                           : row.kind == u"problem" ? ConnectionState::Kind::problem
                                           : row.kind == u"waiting" ? ConnectionState::Kind::waiting
                                                                    : ConnectionState::Kind::off;
        ConnectionState state{kind, row.detail, row.fullDetail};
        // The simple look passes the state through headlineOnly() before its texts are used; the
        // kind sent below is the one worked out above.
        if (simpleLook())
            state = headlineOnly(state);
        rows.append(QVariantMap{
            {QStringLiteral("source"), raw},
            {QStringLiteral("name"), name},
            {QStringLiteral("symbol"), agent == LoopSource::cursor ? QStringLiteral("cursorarrow.rays")
                                                                   : QStringLiteral("terminal")},
            {QStringLiteral("logo"), logo ? logo->asset : QString()},
            {QStringLiteral("ink"), logo && logo->ink},
            {QStringLiteral("kind"), int(kind)},
            {QStringLiteral("detail"), state.detail},
            {QStringLiteral("fullDetail"), state.fullDetail},
            {QStringLiteral("copyLabel"),
             copied_ == raw ? QStringLiteral("Copied") : QStringLiteral("Copy hooks")},
            {QStringLiteral("copyHelp"), portHeld ? agentsState(*model_).hookStatus()
                                                  : QStringLiteral("Copy the hooks to paste into ") + name +
                                                        QStringLiteral("'s settings yourself")},
            {QStringLiteral("copyEnabled"), !portHeld},
            {QStringLiteral("setUpShown"), !agentsState(*model_).agentsSetUp().contains(agent)},
            {QStringLiteral("setUpHelp"), portHeld ? agentsState(*model_).hookStatus()
                                                   : QStringLiteral("Add Brenvix's hooks to ") + name +
                                                         QStringLiteral("'s settings, saving a copy first")},
            {QStringLiteral("setUpEnabled"), !portHeld},
        });
    }
    return rows;
}

// Guards the dereference in recompute(), so it must keep checking both the model and the note.
bool AgentSettingsView::hasSetupNote() const {
    return model_ && agentsState(*model_).agentSetupNote().has_value();
}

QVariantMap AgentSettingsView::texts() const {
    return {
        {QStringLiteral("startTitle"), QStringLiteral("Start work in")},
        {QStringLiteral("holdTitle"), QStringLiteral("How long agents wait for you here")},
        {QStringLiteral("holdHelp"), QStringLiteral("After this, the agent asks in the terminal instead")},
        {QStringLiteral("setUp"), QStringLiteral("Set up\u2026")},
        {QStringLiteral("toolsTitle"), QStringLiteral("Give agents Brenvix's tools")},
        {QStringLiteral("toolsHelp"),
         QStringLiteral("Your agent hands you the steps only you can do (an account, a key, a click in a console) as "
                        "one card, writes emails and Slack messages for you to send, and answers \u201cwhat do I owe "
                        "%1?\u201d from your list. Run the copied command once in a terminal.")
             .arg(simpleLook() ? QStringLiteral("Mirela") : QStringLiteral("Marit"))},
    };
}

// The order must match the indexes returned by holdCurrent(), and the values those accepted by
// chooseHold().
QVariantList AgentSettingsView::holdOptions() const {
    QVariantList options;
    for (const auto& [label, seconds] : {std::pair{"30 seconds", 30}, {"2 minutes", 120}, {"5 minutes", 300}})
        options.append(QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                                   {QStringLiteral("value"), seconds}});
    return options;
}

// Maps seconds to a position in holdOptions(): 30 gives 0, 120 gives 1, and 300 gives 2. Any other
// stored number also selects the last entry, as does having no model.
int AgentSettingsView::holdCurrent() const {
    const qint64 held = model_ ? coreState(*model_).prefs().agentHoldSeconds : 300;
    return held == 30 ? 0 : held == 120 ? 1 : 2;
}

// Each row's key is what setSwitch() takes back, so a new row needs a matching branch there.
QVariantList AgentSettingsView::switches() const {
    QVariantList rows;
    if (!model_)
        return rows;
    const auto row = [&](const QString& key, const QString& title, const QString& help, bool on) {
        rows.append(QVariantMap{{QStringLiteral("key"), key},
                                {QStringLiteral("title"), title},
                                {QStringLiteral("help"), help},
                                {QStringLiteral("on"), on}});
    };
    const Preferences& prefs = coreState(*model_).prefs();
    // The simple look folds the agents into one switch. Its state takes Cursor into account only
    // while Cursor is present, matching what setSwitch() changes.
    if (simpleLook())
        row(QStringLiteral("notifyAll"), QStringLiteral("Notify when an agent finishes"),
            QStringLiteral("Off, a finished turn still shows as a card; approvals and questions still notify"),
            prefs.anyAgentNotifies(cursorPresent(*model_)));
    for (const LoopSource agent : kAgentRows) {
        // The single switch above already covers these agents in the simple look.
        if (simpleLook())
            break;
        if (agent == LoopSource::cursor && !cursorPresent(*model_))
            continue;
        const QString name = sourceDisplayName(agent);
        row(QStringLiteral("notify:") + enumText(agent), QStringLiteral("Notify when ") + name + QStringLiteral(" finishes"),
            QStringLiteral("Off, a finished ") + name + QStringLiteral(" turn still shows as a card"),
            notifies(*model_, agent));
    }
    row(QStringLiteral("keepAwake"), QStringLiteral("Keep the computer awake while agents work"),
        QStringLiteral("Your computer doesn't sleep on its own while a coding agent is working, plugged in or above 20% "
                       "battery; the screen still sleeps, and closing the lid still does"),
        prefs.keepAwakeForAgents);
    row(QStringLiteral("quietAtTerminal"),
        simpleLook() ? QStringLiteral("While you're in a terminal or editor, agents ask there")
                     : QStringLiteral("Let agents ask in the terminal while you're there"),
        QStringLiteral("In a terminal, editor or agent app, approvals and questions stay there, with no card or banner. "
                       "Anywhere else, Brenvix asks and notifies you."),
        prefs.quietAtTerminal);
    return rows;
}

// The keys double as the value of copied_, which is how the button just used changes its label to
// "Copied".
QVariantList AgentSettingsView::tools() const {
    return {
        QVariantMap{{QStringLiteral("key"), QStringLiteral("handoff")},
                    {QStringLiteral("label"), copied_ == u"handoff" ? QStringLiteral("Copied") : QStringLiteral("Copy for Claude Code")},
                    {QStringLiteral("help"), QStringLiteral("Copy the Claude Code setup command to run once in a terminal")}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("codexTools")},
                    {QStringLiteral("label"), copied_ == u"codexTools" ? QStringLiteral("Copied") : QStringLiteral("Copy for Codex")},
                    {QStringLiteral("help"), QStringLiteral("Copy the Codex setup command to run once in a terminal")}},
    };
}

// The switches an organization can decide. Each carries both the user's value and whether it is
// forced.
QVariantList AgentSettingsView::managedSwitches() const {
    QVariantList blocks;
    if (!model_)
        return blocks;
    const Preferences& prefs = coreState(*model_).prefs();
    const auto block = [&](const QString& key, const char* orgKey, const QString& title, const QString& help,
                           bool on, const QString& caption) {
        // Having a managed value at all, true or false, marks the switch as forced; its content is
        // not used here.
        const std::optional<bool> forced = listState(*model_).managed(QString::fromLatin1(orgKey));
        blocks.append(QVariantMap{{QStringLiteral("key"), key},
                                  {QStringLiteral("title"), title},
                                  {QStringLiteral("help"), help},
                                  {QStringLiteral("on"), on},
                                  {QStringLiteral("forced"), forced.has_value()},
                                  {QStringLiteral("forcedText"), QStringLiteral("Set by your organization.")},
                                  {QStringLiteral("caption"), caption}});
    };
    block(QStringLiteral("agentsReadList"), "AgentsReadList", QStringLiteral("Let agents read your list"),
          QStringLiteral("Off, agents connected to Brenvix can still hand you steps, but can't read your list or your day"),
          prefs.agentsReadList,
          QStringLiteral("Who you owe and who you're waiting on, with titles, today's meetings and free time, and the "
                         "brief for Prep. Never message text or drafts."));
    block(QStringLiteral("contextSearch"), "ContextSearch", QStringLiteral("Let agents search your context"),
          QStringLiteral("Off, agents connected to Brenvix, and chat in Brenvix, can't search the index of what Brenvix "
                         "has read or read the text of what they find"),
          prefs.contextSearch, contextSearchNote(*model_));
    return blocks;
}

// Puts the agent's hook snippet on the clipboard. It stops for an unknown source, without a model,
// or while another user's program holds the port, because the hooks would then send to that
// program.
void AgentSettingsView::copyHooks(const QString& source) {
    const std::optional<LoopSource> agent = agents::hookAgentNamed(source);
    if (!model_ || !agent || heldByAnotherUser(*model_))
        return;
    // Codex's and Cursor's hooks read the token from its file: it must be
    // there before they are pasted anywhere.
    if (*agent != LoopSource::claudeCode) agents::writeHookHeaderFile(agentsState(*model_).hookToken);
    // Claude Code's hooks carry the hook token: marked secret, never logged.
    copySecretToClipboard(agents::hookTarget(*model_, *agent).snippet);
    // One value serves hook rows and tool buttons alike, so copying something else returns the
    // earlier label to normal.
    copied_ = source;
    emit changed();
}

// Remembers which agent is waiting for the user's confirmation. A name that is no hook agent
// clears it, which is how add() closes the question, and an equal value sends no signal.
void AgentSettingsView::setConfirmingAgent(const QString& source) {
    const QString next = agents::hookAgentNamed(source) ? source : QString();
    if (next == confirming_)
        return;
    confirming_ = next;
    emit changed();
}

QString AgentSettingsView::confirmingFile() const {
    return model_ ? agents::hookFilePath(*model_, confirming_) : QString();
}

// Only asks; no file is touched until add() is called.
void AgentSettingsView::setUp(const QString& source) { setConfirmingAgent(source); }

// The confirmed step, which closes the question and then has the hooks written. An unknown source
// still closes it and writes nothing.
void AgentSettingsView::add(const QString& source) {
    setConfirmingAgent({});
    if (const std::optional<LoopSource> agent = agents::hookAgentNamed(source); model_ && agent)
        agents::setUpAgentHooks(*model_, *agent);
    recompute();
}

// Accepts just the two keys offered by tools(); the check also lets the choice below treat every
// other key as Codex.
void AgentSettingsView::copyTools(const QString& key) {
    if (!model_ || (key != u"handoff" && key != u"codexTools"))
        return;
    const quint16 port = coreState(*model_).prefs().hookPort;
    const QString& token = agentsState(*model_).hookToken;
    // The commands carry the hook token: marked secret, never logged.
    copySecretToClipboard(key == u"handoff" ? claudeSetupCommand(port, token) : codexSetupCommand(port, token));
    copied_ = key;
    emit changed();
}

// Stores the picker's value. A value that names no agent, such as Automatic's, clears the
// preference instead of being saved as text.
void AgentSettingsView::chooseStart(const QString& value) {
    if (!model_)
        return;
    const std::optional<QString> stored =
        enumFromText<CodingAgent>(value) ? std::optional<QString>(value) : std::nullopt;
    // Writing an equal value is skipped, so the preferences are not changed for nothing. The
    // recompute below still runs and puts the picker back in line with what is stored.
    if (coreState(*model_).prefs().codingAgent != stored)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.codingAgent = stored; });
    recompute();
}

// Refuses anything but the three offered durations, so holdCurrent() can show exactly what was
// picked.
void AgentSettingsView::chooseHold(int seconds) {
    if (!model_ || (seconds != 30 && seconds != 120 && seconds != 300))
        return;
    if (coreState(*model_).prefs().agentHoldSeconds != seconds)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.agentHoldSeconds = seconds; });
    recompute();
}

// Applies one switch by its key. Unknown keys and forced switches fall through every branch
// without a change.
void AgentSettingsView::setSwitch(const QString& key, bool on) {
    if (!model_)
        return;
    CoreState& core = coreState(*model_);
    // Tests again at the moment of the change, so a forced switch is refused here even if the view
    // let the user press it.
    const auto forced = [&](const char* orgKey) {
        return listState(*model_).managed(QString::fromLatin1(orgKey)).has_value();
    };
    if (key == u"notifyAll") {
        // Cursor only while its row shows: a hidden Cursor keeps its choice.
        const bool cursor = cursorPresent(*model_);
        core.mutatePrefs([&](Preferences& p) {
            for (const LoopSource agent : kAgentRows)
                if (agent != LoopSource::cursor || cursor)
                    p.setAgentNotifies(agent, on);
        });
    } else if (key.startsWith(u"notify:")) {
        // Skips the seven characters of "notify:" to leave the agent's raw text.
        const std::optional<LoopSource> agent = enumFromText<LoopSource>(key.mid(7));
        // Other sources share the same enum, so a valid name is not enough: it must also be one of
        // the agent rows.
        if (agent && std::ranges::find(kAgentRows, *agent) != std::end(kAgentRows))
            core.mutatePrefs([&](Preferences& p) { p.setAgentNotifies(*agent, on); });
    } else if (key == u"keepAwake") {
        core.mutatePrefs([&](Preferences& p) { p.keepAwakeForAgents = on; });
    } else if (key == u"quietAtTerminal") {
        core.mutatePrefs([&](Preferences& p) { p.quietAtTerminal = on; });
    } else if (key == u"agentsReadList" && !forced("AgentsReadList")) {
        core.mutatePrefs([&](Preferences& p) { p.agentsReadList = on; });
    } else if (key == u"contextSearch" && !forced("ContextSearch")) {
        core.mutatePrefs([&](Preferences& p) { p.contextSearch = on; });
    }
    // A refused or equal change springs back.
    recompute();
}

// The ways out when another user's program holds the port. An empty map means there is nothing to
// offer, and useAnotherPort() relies on that.
QVariantMap AgentSettingsView::portOffer() const {
    if (!model_)
        return {};
    const quint16 port = coreState(*model_).prefs().hookPort;
    const AgentsState& a = agentsState(*model_);
    if (!heldByAnotherUser(*model_))
        return {};
    // Outdated hooks count too, since they are also entries that can be taken out of an agent's
    // settings.
    const bool ours = !a.agentsSetUp().empty() || !a.agentsOutdated().empty();
    // May be empty; the offer then stays visible with its port button disabled and says that no
    // port was found.
    const std::optional<quint16> next = agents::freeHookPort(*model_);
    return {
        {QStringLiteral("text"), a.hookStatus()},
        {QStringLiteral("removeTitle"), QStringLiteral("Remove Brenvix's hooks")},
        {QStringLiteral("removeHelp"),
         ours ? QStringLiteral("Take Brenvix's entries out of the agents' settings, so that they stop sending to that "
                               "program")
              : QStringLiteral("No agent's settings hold Brenvix's hooks")},
        {QStringLiteral("removeEnabled"), ours},
        {QStringLiteral("portTitle"), QStringLiteral("Use another port")},
        {QStringLiteral("portHelp"),
         next ? QStringLiteral("Listen on port ") + QString::number(*next) +
                    QStringLiteral(" instead; Brenvix's hooks move there with it")
              : QStringLiteral("No free port near ") + QString::number(port)},
        {QStringLiteral("portEnabled"), next.has_value()},
    };
}

void AgentSettingsView::removeAllHooks() {
    if (!model_)
        return;
    agents::removeAgentHooks(*model_);
    recompute();
}

void AgentSettingsView::useAnotherPort() {
    // An offer exists only while the port is held by another user, so a late click after the
    // conflict has ended does not move the port.
    if (!model_ || portOffer().isEmpty())
        return;
    // Looks for a free port again instead of reusing the one in the help text, which may have been
    // taken since. If none is found, the preference stays as it was.
    if (const std::optional<quint16> next = agents::freeHookPort(*model_))
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.hookPort = *next; });
    recompute();
}

} // namespace brx::windows
