/*
 * Decides what the list panel's footer bar shows and runs what its controls ask for. The free
 * functions turn plain facts into the status element, dot, hints, tools and keys, or read those
 * facts from the model. PanelFooterModel::refresh gathers the facts in one tracked read, fills its
 * fields and then signals what differs from before. The view reads the fields through properties
 * and sends clicks and keys back through the invokable methods, which act on the model or call the
 * two window functions.
 */
#include "panel/PanelFooter.h"
#include "day/ToastOffers.h"


#include "agents/AgentsAtWork.h"
#include "day/DayTexts.h"
#include "day/UndoLast.h"
#include "day/WindDown.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Moment.h"
#include "panel/PanelTerms.h"
#include "panel/PanelViewState.h"
#include "panel/SettingsMenu.h"
#include "panel/SourceHealthLine.h"
#include "sending/CardActions.h"
#include "state/Preferences.h"
#include "ui/AppUpdater.h"
#include "ui/MenuKey.h"

#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The bar's keys, and their names as the help texts show them ("Ctrl+K").
KeyboardShortcut footerOpenKey() { return KeyboardShortcut::of(u'o', KeyboardShortcut::command); }
// Taken from the menu's key, not spelled out here, so the help texts and the bar's own shortcut
// follow whatever the menu uses for Ask.
KeyboardShortcut footerAskKey() { return menuKeyShortcut(MenuKey::ask); }
KeyboardShortcut footerHistoryKey() { return KeyboardShortcut::of(u'y', KeyboardShortcut::command); }
KeyboardShortcut footerSettingsKey() { return KeyboardShortcut::of(u',', KeyboardShortcut::command); }
QString footerKeyName(const KeyboardShortcut& key) { return key.glyphs().join(u'+'); }
// In parentheses at the end of a help text.
QString footerKeyNote(const KeyboardShortcut& key) { return QStringLiteral(" (") + footerKeyName(key) + u')'; }
// The key that acts on a card that needs a look first: the send key.
QString footerLookFirstKey() { return footerKeyName(menuKeyShortcut(MenuKey::send)); }


} // namespace

// The order of the tests is the order of priority. With a toast up in glass two panes while agents
// work, the toast shows, and the agents' line returns on the refresh that finds the toast run out.
list::FooterStatus list::footerStatus(const FooterStatusFacts& f) {
    if (f.glassTwoPane && f.toastUp)
        return FooterStatus::toast;
    // While mail is being read the agents are passed over, and inFirstDays is false then too, so
    // without a toast in the bar the status line shows.
    if (!f.reading && f.agentsWorking)
        return FooterStatus::agents;
    if (f.firstDays && !f.compact)
        return FooterStatus::hints;
    return FooterStatus::statusLine;
}

// Trouble is tested before the connection, so a connected source cannot hide it. Demo mode without
// trouble gives the secondary dot even when a source is connected.
list::FooterDot list::footerDot(bool problem, bool syncProblem, bool clockAhead, bool demoMode, bool sourceConnected) {
    if (problem || syncProblem || clockAhead)
        return FooterDot::dusk;
    if (!demoMode && sourceConnected)
        return FooterDot::seaglass;
    return FooterDot::secondary;
}

list::FooterHints list::footerHints(const std::optional<QString>& actKey, bool itemPanel, const QString& statusLine) {
    FooterHints hints;
    const QString ask = footerKeyName(footerAskKey());
    const QString find = ask + QStringLiteral(" find");
    if (actKey) {
        // Works on a copy, since the long line and the help need the key with its space. For the
        // short line "Ctrl+↩ Ctrl+↩" becomes "Ctrl+↩Ctrl+↩", giving "↓ Ctrl+↩Ctrl+↩ D S · " before
        // the find part.
        QString joined = *actKey;
        joined.remove(u' ');
        hints.longText = QStringLiteral("↓ next · ") + *actKey + QStringLiteral(" do it · D done · S later · ") + find;
        hints.shortText = QStringLiteral("↓ ") + joined + QStringLiteral(" D S · ") + find;
    } else {
        hints.longText = QStringLiteral("↓ next · ↩ do it · D done · S later · ") + find;
        hints.shortText = QStringLiteral("↓ ↩ D S · ") + find;
    }
    // The hints take the status line's place in the bar, so the help ends with that line. The full
    // stop is added here: a status line that brought its own would show two.
    hints.help = QStringLiteral("↓ or J opens the next card, ") +
                 (actKey ? *actKey + QStringLiteral(" does what it offers on this one, which needs a look first")
                         : QStringLiteral("↩ does what it offers")) +
                 QStringLiteral(", D marks it done, ") +
                 (itemPanel ? QStringLiteral("S picks when it comes back") : QStringLiteral("S sets it aside for an hour")) +
                 QStringLiteral(", ") + ask + QStringLiteral(" or / finds a person or anything. ") + statusLine + u'.';
    return hints;
}

// Both the detail and the status line get their full stop here, so they are expected without one.
QString list::agentsHelp(const QString& detail, const QString& statusLine) {
    return QStringLiteral("Working: ") + detail + QStringLiteral(". Its card shows here when it needs you or finishes. ") +
           statusLine + u'.';
}

// Turns the look and the open states into the set of tools. The compact list trades Ask and
// History for the button that opens the window.
list::FooterTools list::footerTools(const FooterToolFacts& f) {
    FooterTools t;
    t.glanceTools = f.compact && f.glassSea;
    t.openWindow = f.compact;
    t.ask = !f.compact && !f.glassOneList;
    // The button and its key part ways in glass two panes: Ask may still show there, but the bar
    // does not claim its key.
    t.askKey = t.ask && !f.glassTwoPane;
    t.askHelp = (f.paletteOpen ? QStringLiteral("Close Ask Brenvix") : QStringLiteral("Ask Brenvix")) +
                footerKeyNote(footerAskKey());
    t.history = !f.compact && !f.glassSea;
    t.historyHelp =
        (f.historyOpen ? QStringLiteral("Close History") : QStringLiteral("History")) + footerKeyNote(footerHistoryKey());
    t.windDown = !f.glassTwoPane;
    // The glass look keeps the sunset symbol in both states and lets the help tell them apart; the
    // other look swaps the symbol as well.
    if (f.glassSea) {
        t.windDownSymbol = QStringLiteral("sunset");
        t.windDownHelp = f.windingDown ? QStringLiteral("Wind-down is on: end it and go back to your working day")
                                       : QStringLiteral("Start wind-down: wrap up the day");
    } else {
        t.windDownSymbol = f.windingDown ? QStringLiteral("sunrise") : QStringLiteral("sunset");
        t.windDownHelp = f.windingDown ? QStringLiteral("Back to today") : QStringLiteral("Start wind-down");
    }
    t.settingsMenu = !f.glassOneList;
    // Depends on the window alone, so outside it the key works even in the glass one-list look,
    // where the settings menu is hidden.
    t.settingsKey = !f.inWindow;
    return t;
}

// Keys are added in a fixed order, because refresh compares the whole list with the last one.
// Outside the window, with neither the compact list nor a glass look, all four are there; the same
// look in the window leaves History alone.
std::vector<list::FooterShortcut> list::footerShortcuts(const FooterTools& tools, bool inWindow) {
    std::vector<FooterShortcut> keys;
    // Ctrl+O opens the main window from anywhere outside it: the compact
    // list's "Open Brenvix" and the header's window button both carry it.
    if (tools.openWindow || !inWindow)
        keys.push_back({footerOpenKey().sequence(), FooterKey::openWindow});
    if (tools.askKey && !inWindow)
        keys.push_back({footerAskKey().sequence(), FooterKey::ask});
    if (tools.history)
        keys.push_back({footerHistoryKey().sequence(), FooterKey::history});
    if (tools.settingsKey)
        keys.push_back({footerSettingsKey().sequence(), FooterKey::settings});
    return keys;
}

// The first day is tested for being set before anything else, as the last line reads its value.
bool list::inFirstDays(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (!prefs.firstDay || prefs.demoMode || currentProblem(model) || listState(model).readingProgress() ||
        connectedSourceNames(model).empty())
        return false;
    // Compares calendar days, not hours, so the time of day has no effect: with a first day
    // numbered 100, days 100, 101 and 102 count and 103 does not.
    return Calendar::current().dayNumber(coreState(model).exactNow) - *prefs.firstDay < 3;
}

std::optional<QString> list::lookFirstKeys(AppModel& model, bool itemPanel) {
    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    if (!focused)
        return std::nullopt;
    // The focus may rest on a card outside the list; the search then ends without a match and the
    // hints fall back to Return.
    for (const Loop& loop : listLoops(model)) {
        if (loop.id != *focused)
            continue;
        if (loop.status != LoopStatus::open || LookFirst::reasons(loop, std::nullopt, model).empty())
            return std::nullopt;
        const QString key = footerLookFirstKey();
        // With the item panel the key is named twice, parted by the space that footerHints takes
        // out for its short line.
        return itemPanel ? key + u' ' + key : key;
    }
    return std::nullopt;
}

// The sentence decides: without one there are no lines at all, and refresh takes that as no agents
// working.
std::optional<list::AgentLines> list::agentsAtWorkLines(const std::vector<AgentWork>& agents, Timestamp now) {
    const std::optional<QString> line = agents::agentsAtWorkSentence(agents, now);
    if (!line)
        return std::nullopt;
    return AgentLines{*line, agents::agentsAtWorkList(agents, now)};
}

// A second call closes the palette again but does not bring back the pages that the first one
// closed.
void list::toggleAsk(AppModel& model) {
    ListState& list = listState(model);
    list.setHistoryOpen(false);
    list.setPeopleOpen(false);
    list.setPersonOpen(std::nullopt);
    list.setPaletteOpen(!list.paletteOpen());
}

// The mirror of toggleAsk: each closes the other's surface before it flips its own, so the palette
// and History do not end up open together.
void list::toggleHistory(AppModel& model) {
    ListState& list = listState(model);
    list.setPaletteOpen(false);
    list.setPeopleOpen(false);
    list.setPersonOpen(std::nullopt);
    list.setHistoryOpen(!list.historyOpen());
}

// Both child models get this object as their parent, so Qt deletes them with it. The refresh at
// the end comes after the connections and fills the fields before the view can read them.
PanelFooterModel::PanelFooterModel(AppModel& model, PanelViewState& state, QObject* parent)
    : QObject(parent), model_(model), state_(state),
      settingsMenu_(new SettingsMenuModel(model, AppUpdater::shared(), this)),
      syncProblem_(new list::SyncProblemLineModel(model, this)),
      agentLines_([](const AppModel& m) {
          return list::agentsAtWorkLines(agents::agentsAtWork(m), coreState(m).exactNow);
      }),
      openMain_(&list::openMainWindow), openSettings_(&list::openSettingsWindow) {
    // The toast runs out, and the day winds down, on the clock's tick.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, &PanelFooterModel::refresh);
    connect(&state_, &PanelViewState::changed, this, &PanelFooterModel::refresh);
    refresh();
}

PanelFooterModel::~PanelFooterModel() = default;

// Refreshes at once so the new words show without waiting for a tick. An empty function is allowed
// and means no agents.
void PanelFooterModel::setAgentLines(AgentLinesOf of) {
    agentLines_ = std::move(of);
    refresh();
}

void PanelFooterModel::setOpenWindows(std::function<void()> main, std::function<void()> settings) {
    openMain_ = std::move(main);
    openSettings_ = std::move(settings);
    // Passes on the stored function, since the parameter has just been moved from. The menu and
    // the settings key then open the same thing.
    settingsMenu_->setOpenSettings(openSettings_);
}

void PanelFooterModel::refreshSoon() { refreshSoon_.ask(); }

// Works everything out afresh instead of patching single fields. The order inside matters: the
// agents come before the status, the status before the toast and hint fields, and the tools before
// the keys.
void PanelFooterModel::refresh() {
    // A copy, because the tracked read below overwrites the list it is compared with at the end.
    const std::vector<list::FooterShortcut> shortcutsBefore = shortcuts_;
    // The first function does the reading and the second asks for another refresh. The handler
    // kept from the last refresh is replaced by the new one.
    tracking_ = withTracking(
        [this] {
            const Timestamp now = coreState(model_).exactNow;
            const bool compact = list::compactList(model_, state_);
            const std::optional<Toast>& toast = coreState(model_).toast();
            agents_ = agentLines_ ? agentLines_(model_) : std::nullopt;
            status_ = list::footerStatus({.glassTwoPane = list::glassTwoPane(state_),
                                          .toastUp = toast && toastVisible(*toast, now),
                                          .reading = listState(model_).readingProgress().has_value(),
                                          .agentsWorking = agents_.has_value(),
                                          .firstDays = list::inFirstDays(model_),
                                          .compact = compact});
            // Cleared on each refresh, so a toast that has run out leaves no text or offer behind.
            toastId_ = toastText_ = offerTitle_ = offerHelp_ = QString();
            toastUndoable_ = toastNeedsAttention_ = false;
            // The toast is read without a check here because this status needs toastUp, which is
            // false without a toast.
            if (status_ == list::FooterStatus::toast) {
                toastId_ = toast->id;
                toastText_ = toast->text;
                toastUndoable_ = toast->canUndo();
                toastNeedsAttention_ = toast->needsAttention;
                if (toast->offer) {
                    offerTitle_ = toast->offer->buttonText();
                    offerHelp_ = toast->offer->helpText();
                }
            }
            // The reading and syncing line (the window's head shows the day's).
            const QString statusLine = day::syncStatusText(model_);
            agentsHelp_ = agents_ ? list::agentsHelp(agents_->detail, statusLine) : QString();
            // The focused card is looked up only while the hints show; otherwise empty hints
            // replace the old ones.
            hints_ = status_ == list::FooterStatus::hints
                         ? list::footerHints(list::lookFirstKeys(model_, state_.detailBeside), state_.detailBeside,
                                             statusLine)
                         : list::FooterHints{};
            const bool syncProblem = syncState(model_).syncProblem().has_value();
            const bool clockAhead = syncState(model_).macClockAhead();
            dot_ = list::footerDot(currentProblem(model_).has_value(), syncProblem, clockAhead,
                                   coreState(model_).prefs().demoMode,
                                   !list::connectedSourceNames(model_).empty());
            // A sync problem or a clock ahead shows its own line instead.
            statusText_ = statusLine;
            glassSea_ = state_.glassSea;
            paletteOpen_ = listState(model_).paletteOpen();
            historyOpen_ = listState(model_).historyOpen();
            windingDown_ = list::windingDown(model_);
            // Takes the open and wind-down states stored just above, so the help texts agree with
            // the active states the view reads.
            tools_ = list::footerTools({.compact = compact,
                                        .glassSea = state_.glassSea,
                                        .glassTwoPane = list::glassTwoPane(state_),
                                        .glassOneList = list::glassOneList(state_),
                                        .inWindow = state_.inWindow,
                                        .paletteOpen = paletteOpen_,
                                        .historyOpen = historyOpen_,
                                        .windingDown = windingDown_});
            shortcuts_ = list::footerShortcuts(tools_, state_.inWindow);
        },
        [this] { refreshSoon(); });
    // Each signal has a check of its own, since a refresh may move the keys or the shown hint and
    // leave the rest alone.
    if (told_.news(*this, &PanelFooterModel::changed))
        emit changed();
    if (shortcuts_ != shortcutsBefore)
        emit shortcutsChanged();
    if (toldHint_.news(*this, &PanelFooterModel::hintChanged))
        emit hintChanged();
}

// These words are what the view reads. There is no default case, so a compiler that checks
// switches can point here when the enum grows.
QString PanelFooterModel::status() const {
    switch (status_) {
    case list::FooterStatus::toast: return QStringLiteral("toast");
    case list::FooterStatus::agents: return QStringLiteral("agents");
    case list::FooterStatus::hints: return QStringLiteral("hints");
    case list::FooterStatus::statusLine: return QStringLiteral("statusLine");
    }
    return {};
}

QString PanelFooterModel::dot() const {
    switch (dot_) {
    case list::FooterDot::dusk: return QStringLiteral("dusk");
    case list::FooterDot::seaglass: return QStringLiteral("seaglass");
    case list::FooterDot::secondary: return QStringLiteral("secondary");
    }
    return {};
}

// The view calls this while measuring, so an unchanged answer stops here. Both hint lines stay
// stored, which lets a bar that grows wider go back to the long one.
void PanelFooterModel::setHintFits(bool fits) {
    if (hintFits_ == fits)
        return;
    hintFits_ = fits;
    if (toldHint_.news(*this, &PanelFooterModel::hintChanged))
        emit hintChanged();
}

// The key travels as a plain number and comes back the same way into `shortcut`, which casts it to
// FooterKey again.
QVariantList PanelFooterModel::shortcutMaps() const {
    QVariantList maps;
    for (const list::FooterShortcut& s : shortcuts_)
        maps.push_back(QVariantMap{{QStringLiteral("sequence"), s.sequence}, {QStringLiteral("key"), int(s.key)}});
    return maps;
}

QString PanelFooterModel::openWindowHelp() const {
    return QStringLiteral("Open the Brenvix window") + footerKeyNote(footerOpenKey());
}

void PanelFooterModel::undo() { sending::undoLast(model_); }

void PanelFooterModel::acceptOffer() {
    // Reads the model's toast, not the shown fields: the offer may have gone between showing and
    // the click.
    const std::optional<Toast>& toast = coreState(model_).toast();
    if (!toast || !toast->offer)
        return;
    // Accepting replaces the toast the offer lives in.
    const ToastOffer offer = *toast->offer;
    day::acceptOffer(model_, offer);
}

void PanelFooterModel::openMainWindow() {
    // An empty function means that opening does nothing.
    if (openMain_)
        openMain_();
}

void PanelFooterModel::openSettings() {
    if (openSettings_)
        openSettings_();
}

void PanelFooterModel::toggleAsk() { list::toggleAsk(model_); }

void PanelFooterModel::toggleHistory() { list::toggleHistory(model_); }

void PanelFooterModel::toggleWindDown() { sending::toggleWindDown(model_); }

// Tests the tools again before acting, so a key that arrives after its tool went away is dropped.
// A number that matches no case does nothing.
void PanelFooterModel::shortcut(int key) {
    switch (static_cast<list::FooterKey>(key)) {
    case list::FooterKey::openWindow:
        if (tools_.openWindow || !state_.inWindow)
            openMainWindow();
        break;
    case list::FooterKey::ask:
        if (tools_.askKey)
            toggleAsk();
        break;
    case list::FooterKey::history:
        if (tools_.history)
            toggleHistory();
        break;
    case list::FooterKey::settings:
        if (tools_.settingsKey)
            openSettings();
        break;
    }
}

} // namespace brx
