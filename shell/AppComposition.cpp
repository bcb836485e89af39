#include "shell/AppComposition.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"

#include "agents/AgentAsks.h"
#include "context/ContextIndexing.h"
#include "context/ContextServices.h"
#include "data/CardReports.h"
#include "data/DataSharingConsent.h"
#include "data/TrackUsage.h"
#include "capture/Repeats.h"
#include "list/ActOnFocused.h"
#include "list/CloseLoop.h"
#include "windows/ShowItem.h"
#include "meetings/MeetingWatches.h"
#include "people/PeopleBook.h"
#include "service/ListSource.h"
#include "shell/NotificationAnswers.h"
#include "shell/ShellServices.h"
#include "speech/DictationKeyWatch.h"
#include "triage/GranolaNotes.h"
#include "windows/WhereYouAre.h"
#include "ai/WritingMemoryActions.h"
#include "capture/AskAnywherePanel.h"
#include "capture/QuickAddPanel.h"
#include "agents/HookToken.h"
#include "data/ActivityLog.h"
#include "day/CalendarPlan.h"
#include "day/PlacePlan.h"
#include "day/PriorityCard.h"
#include "model/records/Today.h"
#include "list/Closing.h"
#include "list/Interactions.h"
#include "list/PersonStanding.h"
#include "people/AboutYou.h"
#include "sending/SendReports.h"
#include "service/BrenvixSignIn.h"
#include "service/HostedAI.h"
#include "service/SessionCheck.h"
#include "shell/AppUpdater.h"
#include "shell/GlobalHotKey.h"
#include "shell/ManagedSettings.h"
#include "shell/NotificationDelegate.h"
#include "shell/Notifier.h"
#include "shell/NotifierKind.h"
#include "shell/SyncCycles.h"
#include "shell/Tasks.h"
#include "platform/LinkOpener.h"
#include "trackers/LinearSync.h"

#include <QPointer>

namespace brx {

namespace {

// The administrator's forced value for one settings key, read afresh; absent
// when the key is not forced (whatever the user chose for it).
void installManagedReader(AppModel& model) {
    model.list().managed = [](const QString& key) {
        return managedValue(readManagedValues(managedSettingsFile()), key);
    };
}

// Registers or lets go of the global hot keys as the settings say and records
// which are held; then the dictation key watch, meeting reminders and note
// taking.
void registerHotKeys(AppModel& model) {
    GlobalHotKey& keys = model.hotKeys ? *model.hotKeys : GlobalHotKey::shared();
    const QPointer<AppModel> self(&model);
    // The quick-add panel works on this model.
    capture::QuickAddPanel::setModel(&model);
    // The ask key's answers show in the ask panel.
    capture::AskAnywherePanel::install();
    keys.onAdd = [](unsigned long eventTime) { capture::QuickAddPanel::toggle(eventTime); };
    keys.onNextAgent = [self] {
        if (self) list::nextAgentFromHotKey(*self);
    };
    keys.onAsk = [self](bool down) {
        if (self) list::askFromHotKey(*self, down);
    };
    const Preferences& p = model.core().prefs();
    if (p.globalShortcut)
        keys.registerKeys();
    else
        keys.unregisterKeys();
    keys.setAskKey(p.globalShortcut && p.askAnywhere);

    speech::startDictationKeyWatch(model);
    meetings::startMeetingReminder(model);
    meetings::startNoteTakingWatch(model);

    const auto recordRegistered = [self, keys = &keys] {
        if (!self) return;
        self->list().setShortcutRegistered(keys->isRegistered(GlobalHotKey::show));
        self->list().setAddShortcutRegistered(keys->isRegistered(GlobalHotKey::add));
        self->list().setAgentShortcutRegistered(keys->isRegistered(GlobalHotKey::nextAgent));
    };
    // A desktop that answers later (the portal) may still refuse a key.
    keys.onRegistrationChanged = recordRegistered;
    recordRegistered();
}

// A link the desktop could not open is told on the toast, not only logged.
void tellLinkFailures(AppModel& model) {
    const QPointer<AppModel> self(&model);
    linkFailureHandler() = [self](const QUrl& url) {
        if (!self)
            return;
        Toast toast = Toast::plain(linkFailureText(url), self->core().exactNow);
        toast.needsAttention = true;
        self->showToast(std::move(toast));
    };
}

// The notifier's questions (in a meeting, the kinds muted) and the route of
// the answers to our notifications; the updater posts through the notifier;
// the desktop's failures to open links reach the toast.
void connectNotifier(AppModel& model) {
    const QPointer<AppModel> self(&model);
    model.list().notifier->inMeeting = [self] { return self && day::isInMeeting(*self); };
    model.list().notifier->muted = [self] {
        return self ? mutedNotificationKinds(*self) : std::set<NotifierKind>{};
    };
    NotificationDelegate& answers = shell::notificationAnswers(model);
    model.list().notifier->setAnswers(model.notificationDelegate);
    AppUpdater::shared().setNotifier(model.list().notifier);
    answers.onOpenLoop = [self](const QString& id) {
        if (self) shell::openFromNotification(*self, id);
    };
    answers.onAgentDecision = [self](const QString& id, const AgentDecision& decision) {
        if (self) shell::agentDecisionFromNotification(*self, id, decision);
    };
    answers.onAgentChoice = [self](const QString& id, qsizetype index) {
        if (self) shell::agentChoiceFromNotification(*self, id, index);
    };
    tellLinkFailures(model);
}

// Set once, as the core library loads.
struct InstallAppWiring {
    InstallAppWiring() { setAppWiring(shell::composedAppWiring()); }
} const installAppWiring;

} // namespace

AppWiring shell::composedAppWiring() {
    AppWiring w;
    // Construction.
    w.installManagedReader = installManagedReader;
    w.setServiceGoogleClient = [](AppModel& model) {
        model.sources().brenvixClient = service::builtInGoogleClient();
    };
    w.loadHookToken = agents::loadHookToken;
    w.applyManagedSettings = shell::applyManagedSettings;
    w.noteInterruptedSends = sending::noteInterruptedSends;
    w.loadActivityLog = data::loadActivityLog;
    w.loadAboutYou = people::loadAboutYou;
    w.settleDataSharingConsent = data::settleDataSharingConsent;

    // The service objects the state holds.
    w.makeChats = context::makeChats;
    w.firstContextLayer = context::firstContextLayer;
    w.firstContextIndex = context::firstContextIndex;
    w.firstMakeChatProcess = context::firstMakeChatProcess;
    w.firstGranola = triage::firstGranola;
    w.firstNotifier = shell::firstNotifier;
    w.firstUsage = data::firstUsage;

    // Start.
    w.routeNotificationAnswers = [](AppModel& model) { shell::notificationAnswers(model); };
    w.watchWhereYouAre = [](AppModel& model) { windows::watchWhereYouAre(model); };
    w.checkServiceSession = [](AppModel& model) {
        handOff(service::checkBrenvixSession(model), "session check");
    };
    w.usesHostedAI = [](const AppModel& model) { return service::hostedAISessionToken(model).has_value(); };
    w.registerHotKeys = registerHotKeys;
    w.connectNotifier = connectNotifier;
    w.startTasks = shell::startTasks;
    w.trackUsage = [](AppModel& model, const QString& name, UsageProperties properties) {
        data::trackUsage(model, name, std::move(properties));
    };
    w.sendPendingUsage = data::sendPendingUsage;

    // What the list operations set off.
    w.reportCardArrived = data::reportCardArrived;
    w.publishWidgetSnapshot = shell::publishWidgetSnapshot;
    w.refreshContextSoon = context::refreshContextSoon;
    w.applyContextIndexGate = context::applyContextIndexGate;
    w.actOnFocused = list::actOnFocused;
    w.closeLoop = list::closeLoop;
    w.releaseLoopState = list::releaseLoopState;
    w.nextRepeat = capture::nextRepeat;
    w.removeDeliveredNotifications = shell::removeDeliveredNotifications;
    w.showItemFromSimpleLook = windows::showItemFromSimpleLook;

    // A changed secret.
    w.restartSlack = [](AppModel& model) { shell::restartSlack(model, false); };
    w.readGitHub = [](AppModel& model) { handOff(shell::syncGitHub(model), "GitHub step"); };
    w.readLinear = [](AppModel& model) { handOff(trackers::syncLinear(model), "Linear read"); };
    w.forgetSlackLearned = [](AppModel& model) {
        const QString slack = QStringLiteral("slack");
        list::forgetAccountInteractions(model, slack);
        ai::forgetWritingEdits(model, slack);
        data::forgetSlackHistory(model);
    };

    // What the model reads.
    w.knownPeople = list::knownPeople;
    w.isPriorityCard = day::isPriorityCard;
    w.inChosenSource = service::inChosenSource;
    w.computePeopleEntries = people::computePeopleEntries;
    // A note to self that asks for time is read and placed as quick add
    // places it.
    w.readsAsCalendarPlan = [](const QString& line, Timestamp now) {
        return day::CalendarPlan::parse(line, now).has_value();
    };
    w.placeCalendarPlan = [](AppModel& model, QString line) -> QCoro::Task<void> {
        if (std::optional<day::CalendarPlan> plan = day::CalendarPlan::parse(line, model.core().exactNow))
            co_await day::addToCalendar(QPointer<AppModel>(&model), std::move(*plan));
    };

    // The end.
    w.stopTasks = shell::stopTasks;
    w.giveUpAgentWaits = agents::giveUpAgentWaits;
    return w;
}

} // namespace brx
