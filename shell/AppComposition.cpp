/*
 * Joins the areas of the app by filling one table of functions, which is installed by a static
 * object as the library loads. The functions run later and are mostly handed the model they work
 * on, so the table itself belongs to no model. Building the table also sets hooks in a few shared
 * objects of other areas, so it does more than return a value. Two of the table's entries, for hot
 * keys and notifications, hang callbacks on long-lived objects; those callbacks hold a guarded
 * model pointer and test it before use.
 */
#include "shell/AppComposition.h"

#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/MayHaveGone.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/TrackedUsage.h"

#include "agents/AgentAsks.h"
#include "agents/AgentLaunch.h"
#include "chat/AgentProcessRunner.h"
#include "chat/ChatAgentChoice.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatThreadList.h"
#include "context/ContextIndexing.h"
#include "context/ContextServices.h"
#include "context/ContextToolAnswers.h"
#include "data/CardReports.h"
#include "data/DataSharingConsent.h"
#include "data/TrackUsage.h"
#include "capture/Repeats.h"
#include "meetings/RecapRecipients.h"
#include "list/ActOnFocused.h"
#include "list/CloseLoop.h"
#include "windows/ShowItem.h"
#include "windows/WorkstreamsPage.h"
#include "shell/MainWindowState.h"
#include "shell/MeetingEquipment.h"
#include "agents/PrepTools.h"
#include "people/Prep.h"
#include "day/NextMeetingRow.h"
#include "day/PrepToday.h"
#include "people/PrepMeetingControls.h"
#include "people/PrepStart.h"
#include "people/PrepTodayRowsView.h"
#include "people/PeopleBook.h"
#include "people/PersonLedger.h"
#include "data/ListSource.h"
#include "shell/NotificationAnswers.h"
#include "shell/ShellServices.h"
#include "speech/Dictation.h"
#include "speech/DictationKeyWatch.h"
#include "speech/DictationPanel.h"
#include "platform/AfterStart.h"
#include "platform/Clipboard.h"
#include "state/Preferences.h"
#include "connectors/GranolaNotes.h"
#include "capture/WhereYouAre.h"
#include "ai/WritingMemoryActions.h"
#include "capture/AddOwed.h"
#include "capture/CallCommitments.h"
#include "capture/AskAnywherePanel.h"
#include "meetings/MeetingRecorder.h"
#include "people/FindPeople.h"
#include "people/OpenPerson.h"
#include "ui/Appearance.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/VoiceDictation.h"
#include "capture/PaletteSaid.h"
#include "capture/PersonReminders.h"
#include "capture/QuickAddPanel.h"
#include "agents/HookToken.h"
#include "connectors/ConnectionSync.h"
#include "connectors/KeepConnections.h"
#include "capture/AskView.h"
#include "model/LookFirst.h"
#include "capture/QuickAdd.h"
#include "capture/QuickAddLine.h"
#include "card/EditBar.h"
#include "itempanel/ItemMenu.h"
#include "list/NextSteps.h"
#include "list/PanelDispatch.h"
#include "list/PromiseWork.h"
#include "list/SharedWork.h"
#include "panel/SourceHealthLine.h"
#include "data/ActivityLog.h"
#include "google/MailReads.h"
#include "model/records/EmailPromise.h"
#include "google/PromiseAccount.h"
#include "day/AgentsFinished.h"
#include "day/CalendarHolds.h"
#include "day/CalendarFacts.h"
#include "day/CalendarPlan.h"
#include "day/GamePlan.h"
#include "day/MeetingItems.h"
#include "day/PlacePlan.h"
#include "day/RemoveGoogle.h"
#include "day/PriorityCard.h"
#include "day/SendOtherTimes.h"
#include "model/records/Today.h"
#include "shell/Closing.h"
#include "ui/ShowMainWindow.h"
#include "service/GraphDevice.h"
#include "model/PersonStanding.h"
#include "ai/AboutYou.h"
#include "sending/Drafting.h"
#include "sending/LabelColorTools.h"
#include "sending/SendReports.h"
#include "model/records/BrenvixSession.h"
#include "service/BrenvixSignIn.h"
#include "service/HostedAI.h"
#include "service/SessionCheck.h"
#include "ui/AppUpdater.h"
#include "ui/CardReasons.h"
#include "list/ReasonChips.h"
#include "ui/GlobalHotKey.h"
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"
#include "ui/NotificationDelegate.h"
#include "ui/Notifier.h"
#include "ui/NotifierKind.h"
#include "shell/SyncCycles.h"
#include "shell/Tasks.h"
#include "platform/LinkOpener.h"
#include "day/SlackPlanReplies.h"
#include "slack/AgentRelay.h"
#include "slack/SlackChannelChoices.h"
#include "slack/SlackConnection.h"
#include "slack/SlackSharedText.h"
#include "trackers/LinearCards.h"
#include "trackers/OthersToTell.h"
#include "agents/FixesFact.h"
#include "service/GraphWiring.h"
#include "trackers/LinearSync.h"
#include "list/AgentReads.h"
#include "todo/TodoLabels.h"
#include "triage/CaptureToSelf.h"
#include "triage/FixNoteDrafts.h"
#include "triage/KnownAddress.h"
#include "triage/OwedLines.h"
#include "triage/PromiseDrafts.h"
#include "triage/Reminder.h"
#include "triage/WorkingAgent.h"
#include "connectors/ConnectorsStart.h"
#include "google/GoogleAccounts.h"
#include "meetings/GranolaConnect.h"
#include "model/ModelSecrets.h"
#include "platform/KeyringWatch.h"
#include "platform/SecretStore.h"
#include "triage/SlackMessageHandling.h"
#include "triage/SlackOwnMessageChecks.h"
#include "triage/LeftOutStore.h"
#include "triage/WorkingAgent.h"

#include <QDBusConnection>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The administrator's forced value for one settings key, read afresh; absent
// when the key is not forced (whatever the user chose for it).
void installManagedReader(AppModel& model) {
    // Captures nothing of the model, and each question costs a read of the whole settings file.
    listState(model).managed = [](const QString& key) {
        return managedValue(readManagedValues(managedSettingsFile()), key);
    };
}

// Registers or lets go of the global hot keys as the settings say and records
// which are held; then the dictation key watch, meeting reminders and note
// taking.
void followHotKeySettings(AppModel& model) {
    // A model that has its own hot key object uses that one, and the shared one serves otherwise.
    // Callbacks, registration and the recorded results below all go through this one reference, so
    // they cannot end up on different objects.
    GlobalHotKey& keys = modelHotKeys(model) ? *modelHotKeys(model) : GlobalHotKey::shared();
    // The callbacks below are stored in objects shared by the whole process, which can outlive
    // this model. They therefore hold this pointer and test it, where a plain reference would
    // dangle.
    const ModelPointer self(&model);
    // The quick-add panel works on this model.
    capture::QuickAddPanel::setModel(&model);
    // The ask key's answers show in the top-of-screen panel, and so do the
    // dictation's pill and cards, which name the hold key of this model.
    capture::AskAnywherePanel::install();
    capture::AskAnywherePanel::shared().copyText = copyTextToClipboard;
    // The where-you-are card reads this model and opens its links in the
    // main window.
    capture::AskAnywherePanel::shared().setModel(&model);
    // The window is brought up before the link is opened in it. Once the model is gone the link
    // does nothing, and the window is not shown either.
    capture::AskAnywherePanel::shared().openAppLink = [self](const QString& link) {
        if (!self) return;
        showMainWindow();
        shell::openLinkInMainWindow(*self, link);
    };
    // The meeting brief starts notes as the meeting reminder does; the ask's
    // person button shows the person's page in the main window.
    capture::AskAnywherePanel::shared().briefActions.canStartNotes = [self] {
        // Without a model the answer is no, so the brief offers no start that the callback below
        // would then ignore.
        return self && windows::canStartTakingNotes(*self, meetings::MeetingRecorder::shared());
    };
    capture::AskAnywherePanel::shared().briefActions.startNotes = [self](const Meeting& meeting) {
        if (self) {
            windows::startTakingNotes(*self, meetings::MeetingRecorder::shared(), meeting,
                                      windows::Dictation::shared());
        }
    };
    capture::AskAnywherePanel::shared().openPerson = [self](const Person& person) {
        if (!self) return;
        showMainWindow();
        openPerson(*self, person);
    };
    capture::AskAnywherePanel::shared().reducesMotion = [] { return Appearance::shared().reduceMotion(); };
    // The hold key is handed over as a function that reads the preference on each call, so a
    // changed key can be seen without following the dictation again. The right Control key is only
    // the answer for a model that is gone.
    capture::AskAnywherePanel::shared().follow(speech::Dictation::shared(), [self] {
        return self ? coreState(*self).prefs().dictationKey : DictationHoldKey::rightControl;
    });
    // Needs no model pointer, because the panel was given its model by setModel above.
    keys.onAdd = [](unsigned long eventTime) { capture::QuickAddPanel::toggle(eventTime); };
    keys.onNextAgent = [self] {
        if (self) list::nextAgentFromHotKey(*self);
    };
    keys.onAsk = [self](bool down) {
        if (self) list::askFromHotKey(*self, down);
    };
    // The key callbacks are set before any key is registered, so a press that comes right after
    // registration finds its handler.
    const Preferences& p = coreState(model).prefs();
    if (p.globalShortcut)
        keys.registerKeys();
    else
        keys.unregisterKeys();
    // The ask key needs both preferences. It is set on either branch above, so turning the global
    // shortcut off also lets the ask key go, even while askAnywhere stays on.
    keys.setAskKey(p.globalShortcut && p.askAnywhere);

    speech::startDictationKeyWatch(model);
    // The palette's said rows are the dictation controller's history.
    capture::paletteDictationHistory() = [] { return &speech::Dictation::shared().history(); };
    shell::equipMeetingRecorder(model);
    shell::startMeetingWatches(model);

    // Records what the key object reports, not what the preferences ask for: a key that was wanted
    // but refused is recorded as not registered. The captured address is that of the object which
    // stores this callback, so it stays valid for as long as the callback does.
    const auto recordRegistered = [self, keys = &keys] {
        if (!self) return;
        listState(*self).setShortcutRegistered(keys->isRegistered(GlobalHotKey::show));
        listState(*self).setAddShortcutRegistered(keys->isRegistered(GlobalHotKey::add));
        listState(*self).setAgentShortcutRegistered(keys->isRegistered(GlobalHotKey::nextAgent));
    };
    // A desktop that answers later (the portal) may still refuse a key.
    keys.onRegistrationChanged = recordRegistered;
    // On the first run the keys were registered before the callback was set, so their state has to
    // be recorded once by hand. Later changes come through the callback.
    recordRegistered();
}

// A link the desktop could not open is told on the toast, not only logged.
void tellLinkFailures(AppModel& model) {
    const ModelPointer self(&model);
    // The handler is one for the whole process, so a later call of this function replaces it and
    // failures are then told on the later model.
    linkFailureHandler() = [self](const QUrl& url) {
        if (!self)
            return;
        // An agent's start link that did not open: the agent's own toast,
        // and its handler is asked again.
        if (const std::optional<CodingAgent> agent = agents::agentForLinkScheme(url.scheme())) {
            // Returns afterwards, so that one failed link does not raise both the agent's toast
            // and the general one.
            agents::linkDidNotOpen(*self, *agent);
            return;
        }
        // Reached for links whose scheme belongs to no coding agent.
        Toast toast = Toast::plain(linkFailureText(url), coreState(*self).exactNow);
        toast.needsAttention = true;
        showToast(*self, std::move(toast));
    };
}

// The notifier's questions (in a meeting, the kinds muted) and the route of
// the answers to our notifications; the updater posts through the notifier;
// the desktop's failures to open links reach the toast.
void connectNotifier(AppModel& model) {
    const ModelPointer self(&model);
    // Both questions are asked anew each time the notifier calls them, so a meeting that has just
    // begun or a kind just muted counts at once. With the model gone they answer "not in a
    // meeting" and "nothing muted".
    listState(model).notifier->inMeeting = [self] { return self && day::isInMeeting(*self); };
    listState(model).notifier->muted = [self] {
        return self ? mutedNotificationKinds(*self) : std::set<NotifierKind>{};
    };
    // This is a reference to the delegate itself, so the three callbacks set below are set on the
    // object that receives the answers, not on a copy.
    NotificationDelegate& answers = shell::notificationAnswers(model);
    listState(model).notifier->setAnswers(notificationDelegate(model));
    AppUpdater::shared().setNotifier(listState(model).notifier);
    // An answer may come long after its notification was posted, so it carries an id rather than a
    // pointer to a card that may have gone by then. The two callbacks below follow the same rule.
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
    // Which coding agents this computer has, asked in the background once
    // the first window shows (the asks start programs of their own).
    afterStart(modelObject(model), [self] {
        if (self) agents::askLinkHandlers(*self);
    });
}

// The handlers of Slack's dispatch that belong to the areas above it.
slack::SlackHandlers slackHandlersAbove() {
    slack::SlackHandlers h;
    h.handleMessage = slack::handleSlackMessage;
    h.handlePlanReply = slack::handleSlackPlanReply;
    // Wrapped because the triage check also wants the known people and the time. Both are read for
    // each message, so a person added since the last message is recognised.
    h.isCaptureText = [](AppModel& m, const QString& text) {
        return triage::isCaptureText(text, list::knownPeople(m), coreState(m).exactNow);
    };
    h.takeCapture = triage::takeCapture;
    h.afterOwnMessage = slack::afterOwnSlackMessage;
    return h;
}

// Set once, as the core library loads.
struct InstallAppWiring {
    // Runs as a static constructor, so the body should only store functions. Work that needs a
    // model or a running application belongs inside the stored functions, which are called later
    // with what they need.
    InstallAppWiring() {
        setAppWiring(shell::composedAppWiring());
        slack::setSlackHandlersAbove(slackHandlersAbove());
        list::setReasonChipsSource(list::loopReasonChips);
        // The dictation and its fixes show their cards in the top-of-screen
        // panel, made when either first needs it.
        speech::setSharedDictationPanel([]() -> speech::DictationPanel& { return capture::AskAnywherePanel::shared(); });
    }
} const installAppWiring;

} // namespace

AppWiring shell::composedAppWiring() {
    AppWiring w;
    // Construction.
    w.installManagedReader = installManagedReader;
    // The client goes into the model's own state, so each model carries its own value and a reader
    // of that state needs no call into the service area.
    w.setServiceGoogleClient = [](AppModel& model) {
        sourcesState(model).brenvixClient = service::builtInGoogleClient();
    };
    w.loadHookToken = agents::loadHookToken;
    // Only stores the two lookups in the model's state. Neither runs here, so setting them costs
    // nothing until somebody asks.
    w.setChatAgentLookups = [](AppModel& model) {
        agentsState(model).findChatBinary = chat::findInstalledChatAgent;
        agentsState(model).isChatAgentSignedIn = chat::isInstalledChatAgentSignedIn;
    };
    w.applyManagedSettings = shell::applyManagedSettings;
    w.noteInterruptedSends = sending::noteInterruptedSends;
    w.loadActivityLog = data::loadActivityLog;
    w.loadAboutYou = people::loadAboutYou;
    w.settleDataSharingConsent = data::settleDataSharingConsent;
    w.startUsageReporting = data::startUsageReporting;
    w.noteRestoredCards = data::markRestoredCardMilestone;

    // The service objects the state holds.
    w.makeChats = [](AppModel& model) {
        // The hub is completed before it is returned, so a caller never gets one without its
        // meeting plan function.
        std::shared_ptr<ChatHub> hub = chat::makeChatHub(model);
        hub->sampleMeetingPlan = [](AppModel& m, const Meeting& meeting) {
            chat::SampleMeetingPlan plan;
            const GamePlan day = day::gamePlan(m);
            // Takes the first meeting section with this meeting's id. When the day's plan has
            // none, planItems stays as the plan was made.
            for (const GamePlan::Section& section : day.sections)
                if (section.tone == GamePlan::Tone::meeting && section.meetingID == meeting.id) {
                    plan.planItems = section.loops;
                    break;
                }
            // Parts with another tone are passed over, and the first one with the meeting tone
            // gives the text.
            for (const GamePlan::GlancePart& part : day.glanceParts)
                if (part.tone == GamePlan::Tone::meeting) {
                    plan.glanceText = part.text;
                    break;
                }
            // Asked for apart from the day's plan, so these items are filled in even when the loop
            // above found no section for the meeting.
            plan.meetingItems = shell::openLoopsForMeeting(m, meeting);
            return plan;
        };
        return hub;
    };
    w.clearChats = [](AppModel& model) { chat::clearChats(model); };
    w.chatAgentSessions = chat::chatAgentSessions;
    // This entry and the five below it store makers without calling them. The objects come into
    // being when the holder of the table asks, with the model it passes.
    w.firstContextLayer = context::firstContextLayer;
    w.firstContextIndex = context::firstContextIndex;
    w.firstMakeChatProcess = chat::firstMakeChatProcess;
    w.firstGranola = triage::firstGranola;
    w.firstNotifier = shell::firstNotifier;
    w.firstUsage = data::firstUsage;

    // Start.
    w.routeNotificationAnswers = [](AppModel& model) { shell::notificationAnswers(model); };
    w.watchWhereYouAre = [](AppModel& model) { windows::watchWhereYouAre(model); };
    // The session check is a task. It is handed off under a name, so the caller gets nothing to
    // await and goes on at once.
    w.checkServiceSession = [](AppModel& model) {
        handOff(service::checkBrenvixSession(model), "session check");
    };
    // This is a reference to a shared object, not a part of the table. What is set on it takes
    // hold as soon as this function runs, while the entries of w wait until the table is
    // installed.
    service::GraphWiring& graph = service::graphWiring();
    graph.sharedOthersToTell = [](const Loop& card, const QString& accountID) {
        return trackers::othersToTellForSync(card, accountID);
    };
    graph.sharedWork = work::sharedWork;
    graph.sharedAboutYou = [](const AppModel& model) { return people::sharedAboutYou(model); };
    // An absent value means the fact is not to be sent at all, which a caller can tell from a fact
    // that was sent but says little. The test comes first, so the fact is not even built when it
    // is not wanted.
    graph.graphFixesFact = [](const AppModel& model, Timestamp now) -> std::optional<QByteArray> {
        if (!agents::sendsFixesFact(model))
            return std::nullopt;
        return agents::fixesFact(model, now).toJson();
    };
    graph.calendarPushFacts = day::calendarPushFacts;
    graph.noteCalendarFacts = day::noteCalendarFacts;
    graph.saveWriting = ai::saveWriting;
    // The caller learns only whether a hold was released; the details in the returned value are
    // dropped here.
    graph.takeOffHold = [](AppModel& model, const Loop& card) { return day::releaseHoldOnClose(model, card).has_value(); };
    graph.recapTitle = meetings::recapTitle;
    // Having a session token is the whole test. The token itself stays out of the answer.
    w.usesHostedAI = [](const AppModel& model) { return service::hostedAISessionToken(model).has_value(); };
    w.registerHotKeys = followHotKeySettings;
    w.connectNotifier = connectNotifier;
    w.startTasks = shell::startTasks;
    w.sendTimeProposal = day::sendOtherTimes;
    // The record is taken by value and moved on, so the reading does not depend on the caller
    // keeping its own copy.
    w.readCallPromises = [](AppModel& model, MeetingRecord record) {
        return capture::readCallPromises(model, std::move(record), capture::appCallReading(model));
    };
    w.relayWhenAway = slack::relayWhenAway;
    w.replyInRelayThread = slack::replyInRelayThread;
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

    // A changed secret, and the keyring's answers owed.
    w.watchKeyring = [](AppModel& model) {
        // The desktop's own keyring only: a store a test put in its place
        // answers as the test says.
        if (envOf(model).secrets != &secretStore() || !secretCallsMayWait())
            return;
        // Held by the model's state, so that it lives as long as the model.
        auto* watch = new KeyringWatch(QDBusConnection::sessionBus(), &sourcesState(model));
        // The watch is both the sender and the context object, so the connection ends with the
        // watch. The model pointer is tested as well before anything is read again.
        QObject::connect(watch, &KeyringWatch::mayAnswer, watch, [self = ModelPointer(&model)] {
            if (!self)
                return;
            // The local data key it could not give too: the saved files
            // held for it are read once it comes.
            LocalCipher::askAgain();
            // Comes after the request for the local data key, and is handed off as a task so that
            // the signal handler returns without waiting for the secrets.
            handOff(adoptLateSecrets(*self), "keyring read again");
        });
    };
    // Reads the three groups one after another, each starting when the one before is done. The
    // model can go away during any wait, so the pointer is tested after each of the first two and
    // the reference is not touched again if it has.
    w.readKeyringItemsAgain = [](AppModel& model) -> QCoro::Task<> {
        const ModelPointer self(&model);
        co_await google::readGoogleItemsAgain(model);
        if (!self)
            co_return;
        co_await meetings::readMeetingNotesSignInAgain(model);
        if (!self)
            co_return;
        // No test follows this last wait, because nothing uses the model after it.
        co_await connectors::readConnectorSignInsAgain(model);
    };
    // The flag is false for a plain restart; restartSlackAfterLease makes the same call with true.
    // Two entries spare the callers from knowing the flag.
    w.restartSlack = [](AppModel& model) { shell::restartSlack(model, false); };
    // Starts the step and returns at once. The syncGitHub entry below gives the same task back to
    // a caller that wants to wait for its end.
    w.readGitHub = [](AppModel& model) { handOff(shell::syncGitHub(model), "GitHub step"); };
    w.syncGitHub = [](AppModel& model) { return shell::syncGitHub(model); };
    w.readLinear = [](AppModel& model) { handOff(trackers::syncLinear(model), "Linear read"); };
    // Asking, clearing and recording all use the card's id together with the same
    // kLinearAddMayHaveGone. An entry stored under another value would not be found here and would
    // not be cleared below.
    w.linearAddMayHaveGone = [](AppModel& model, const QString& card) {
        return sending::mayHaveGone(model, card, trackers::kLinearAddMayHaveGone).has_value();
    };
    w.noteLinearAddMayHaveGone = [](AppModel& model, const QString& card, bool kept) {
        // One entry does both jobs: false takes the note off the card and stops, true writes a new
        // one.
        if (!kept) {
            sending::clearSendMayHaveGone(model, card, trackers::kLinearAddMayHaveGone);
            return;
        }
        MayHaveGone entry;
        entry.card = card;
        entry.what = trackers::kLinearAddMayHaveGone;
        // Stamped with the model's own clock, the one the other entries here use, so that times
        // compare with each other.
        entry.since = coreState(model).exactNow;
        // The service account of the time, as every record keeps it.
        if (const auto renewal = BrenvixSession::Renewal::loadStored(model))
            entry.account = renewal->accountID;
        // Reached with or without a stored session. Without one the entry is still kept, only with
        // its account left unset, because losing the note would be worse than not knowing the
        // account.
        sending::recordMayHaveGone(model, std::move(entry));
    };

    // The cycles, at once.
    w.startSyncPass = shell::startSyncPass;
    w.startTrackerCycle = shell::startTrackerCycle;
    // Passes true where restartSlack passes false; the rest is the same call.
    w.restartSlackAfterLease = [](AppModel& model) { shell::restartSlack(model, true); };
    w.setDemoMode = google::setDemoMode;
    w.noteAgentFinished = day::noteAgentFinished;

    // The drafting and sending.
    w.requestDraft = ai::requestDraft;
    // The id is taken by value because a coroutine keeps its parameters in its own frame, where a
    // reference could dangle once the caller has gone on. The card pointer is used only before the
    // wait, since the list may change during it.
    w.draftMergedPromiseNote = [](AppModel& model, QString id) -> QCoro::Task<> {
        const Loop* card = findLoop(model, id);
        // Three things must hold before a draft is asked for: the card still exists, it is an
        // email promise, and a Google account is found for it. If one fails, the task ends without
        // doing anything. The order matters, as the later tests read the card.
        if (card && isEmailPromise(*card) && triage::googleAccountForPromise(model, *card))
            co_await triage::draftPromiseFollowUp(model, std::move(id));
    };
    w.redraftFixNotes = triage::redraftFixNotes;
    w.deliverSendReportsBeforeSignOut = sending::deliverSendReportsBeforeSignOut;

    // The connections.
    w.connectionCredentials = connectors::connectionCredentials;
    w.setKeepsConnections = connectors::setKeepsConnections;
    // The address is owned by this call and moved on, so the removal can use it after the caller's
    // string is gone.
    w.dropGoogleAccount = [](AppModel& model, QString address) {
        return google::removeGoogleAccount(model, std::move(address), false);
    };
    // What was learned from Slack lies in five places, and each is cleared by its own call. Four
    // of them find it under the same account name, so the string must match the one used when it
    // was stored. A new store that learns from Slack needs its line here too, or its contents stay
    // behind.
    w.forgetSlackLearned = [](AppModel& model) {
        const QString slack = QStringLiteral("slack");
        service::forgetAccount(model, slack);
        ai::forgetWritingEdits(model, slack);
        data::forgetAccountHistory(model, slack, true);
        triage::forgetLeftOut(model, slack, true);
        context::forgetSlackInContext(model);
    };
    w.forgetMeetingNotesInContext = context::forgetMeetingNotesInContext;

    // What the model reads.
    w.knownPeople = list::knownPeople;
    w.personForKey = people::personForKey;
    w.isPriorityCard = day::isPriorityCard;
    // Counts the rows the meeting brief makes of the person's ledger, not the ledger's raw
    // entries, so the number agrees with what the brief lists.
    w.openItemsWithPerson = [](const AppModel& model, const Person& person) {
        return windows::MeetingBrief::ledgerItems(people::ledger(model, person)).size();
    };
    // The table's callers have no middle argument to give, so it is passed as absent; the order of
    // the other two is turned round for the callee.
    w.lookFirstReasons = [](const Loop& loop, const AppModel& model) {
        return LookFirst::reasons(loop, std::nullopt, model);
    };
    w.inChosenSource = data::inChosenSource;
    w.computePeopleEntries = people::computePeopleEntries;
    // A note to self that asks for time is read and placed as quick add
    // places it.
    w.readsAsCalendarPlan = [](const QString& line, Timestamp now) {
        return day::CalendarPlan::parse(line, now).has_value();
    };
    w.placeCalendarPlan = [](AppModel& model, QString line) -> QCoro::Task<void> {
        // Read again with the time of now, not the time given to the earlier question. A line that
        // does not read as a plan adds nothing and the task simply ends.
        if (std::optional<day::CalendarPlan> plan = day::CalendarPlan::parse(line, coreState(model).exactNow))
            co_await day::addToCalendar(ModelPointer(&model), std::move(*plan));
    };
    // A reminder tied to a person and a thing owed are read and added as
    // quick capture reads and adds them, quietly.
    w.readsAsReminder = [](const QString& line, const std::vector<Person>& people) {
        return capture::Reminder::parse(line, people).has_value();
    };
    // Takes the same people as readsAsReminder. With another list the line may read differently,
    // and a line that gives no reminder is dropped without a word.
    w.addReminder = [](AppModel& model, const QString& line, const std::vector<Person>& people) {
        if (const std::optional<capture::Reminder> reminder = capture::Reminder::parse(line, people))
            capture::addReminder(model, *reminder, true);
    };
    w.addOwed = [](AppModel& model, const capture::Owed& owed) { capture::addOwed(model, owed, true); };

    // What the coding agents' tools reach: the tagged card, the known
    // addresses, and a line added as quick capture reads it, quietly.
    w.loopForCardTag = triage::loopForAgentWork;
    w.preferKnownAddresses = triage::applyKnownAddresses;
    w.loadSlackChannelChoices = slack::loadSlackChannelChoices;
    w.sharedSlackText = slack::sharedSlackText;
    // Turns two flags into one kind: both set gives all, owed alone gives owed, and everything
    // else gives waiting, so a call with neither flag set lists what is waited on.
    w.agentListText = [](AppModel& model, const std::optional<QString>& person, bool owed, bool waiting) {
        return list::agentListText(model, person,
                                   owed && waiting ? MCPListKind::all
                                   : owed          ? MCPListKind::owed
                                                   : MCPListKind::waiting);
    };
    w.agentDayText = list::agentDayText;
    // This and the hooks set below belong to shared objects of other areas and not to w, so they
    // are in place once this function has run, whatever becomes of the returned table.
    agents::prepTools().brief = [](AppModel& model, const std::optional<QString>& tag,
                                   const std::optional<QString>& meeting, const std::optional<QString>& person) {
        return prep::briefForAgent(model, tag, meeting, person);
    };
    agents::prepTools().refForCard = prep::prepRef;
    day::meetingRowPrep().shows = prep::showsMeetingPrepControls;
    // Handed back as a plain QObject, so the day area need not know the class. The parent given by
    // the caller owns the new object and deletes it; without a parent the caller has to.
    day::meetingRowPrep().make = [](AppModel& model, const Meeting& meeting, QObject* parent) -> QObject* {
        return new MeetingPrepControls(model, meeting, parent);
    };
    day::planAgentViews().prepRows = [](AppModel& model, QObject* parent) -> QObject* {
        return new PrepTodayRowsModel(model, parent);
    };
    day::planAgentViews().startedFixes = [](AppModel& model, QObject* parent) -> QObject* {
        return new StartedFixesLineModel(model, parent);
    };
    w.addContextTools = [](AppModel& model, MCPToolHandlers& offered) {
        // The dossier reads the user's list through the people's ledger.
        context::LedgerReader ledger = [](const AppModel& m, const Person& person) {
            people::PersonLedger read = people::ledger(m, person);
            // The values are matched by position, so their order has to follow the fields of
            // LedgerLoops: a swap of two lists of the same type would still compile and show the
            // wrong loops. Moving is fine because the ledger read above is a local value used
            // once.
            return context::LedgerLoops{std::move(read.owe), std::move(read.promised), std::move(read.waitingOn),
                                        std::move(read.toRaise), std::move(read.nextMeeting)};
        };
        context::offerContextTools(offered, context::contextToolHandlers(&model, std::move(ledger)));
    };
    w.addLabelColorTools = [](AppModel& model, MCPToolHandlers& offered) {
        sending::offerLabelColorTools(&model, offered);
    };
    // Adds the line and returns the words that tell the agent what was added, so the text is built
    // from what was really read and not from the line as typed.
    w.addAgentLine = [](AppModel& model, const QString& line, const std::vector<Person>& people) -> QString {
        const QString open = QStringLiteral("\u201c"), close = QStringLiteral("\u201d");
        // Tried before the things owed, and returns when it fits, so one line never adds both a
        // reminder and an owed item.
        if (const std::optional<capture::Reminder> reminder = capture::Reminder::parse(line, people)) {
            capture::addReminder(model, *reminder, true);
            return QStringLiteral("to bring up ") +
                   capture::Reminder::whenPhrase(reminder->moment, reminder->person.name) + QStringLiteral(": ") +
                   open + reminder->what + close;
        }
        // One thing owed is added as read; none or several become one item
        // for the user alone.
        const std::vector<capture::Owed> found = capture::Owed::parse(line, people, true);
        capture::Owed item;
        // Only an exact single reading is taken whole, with its person and its due date.
        if (found.size() == 1) {
            item = found.front();
        } else {
            // With no reading the whole line is the item; with several, the first one's words and
            // due date are used. The person is left unset, which is what makes it an item for the
            // user alone.
            const QString what = found.empty() ? line : found.front().what;
            // "call the bank" becomes "Call the bank". Both halves of an empty string are empty,
            // so an empty line does no harm here.
            item.what = what.left(1).toUpper() + what.mid(1);
            if (!found.empty()) item.due = found.front().due;
        }
        capture::addOwed(model, item, true);
        // With what "Call the bank", no person and due "Friday", the answer is “Call the bank”,
        // for the user, due Friday. Without a due date the last part is empty and leaves no stray
        // comma.
        const QString due = item.due ? QStringLiteral(", due ") + *item.due : QString();
        return open + item.what + close +
               (item.person ? QStringLiteral(", owed to ") + item.person->name : QStringLiteral(", for the user")) +
               due;
    };

    // What a writer's mail or message sets off.
    w.personWrote = capture::personWrote;

    // What the areas below the list's rooms reach of them.
    w.handlePanelTouch = list::handlePanelTouch;
    w.itemMenu = itemMenuFor;
    w.saveEditBeforeSend = list::saveEditBeforeSend;
    w.sourceHealthLine = [](AppModel& model, QObject* parent) -> QObject* {
        return new list::SourceHealthLineModel(model, parent);
    };
    // Told whether it stands in a window before it is returned, so the caller never sees the page
    // in the wrong state.
    w.askPage = [](AppModel& model, bool inWindow, QObject* parent) -> QObject* {
        auto* ask = new capture::AskViewModel(model, parent);
        ask->setInWindow(inWindow);
        return ask;
    };
    w.workstreamsPage = [](AppModel& model, QObject* parent) -> QObject* {
        return new workstreams::WorkstreamsPageState(model, parent);
    };
    // Works in two steps: the line is read now, and the adding is left to the returned function.
    // An empty function tells the caller that the line is no command, before anything has been
    // started.
    w.todoQuickAdd = [](AppModel& model, const QString& line) -> AppWiring::QuickAddRun {
        std::optional<capture::PaletteItem::Command> command = capture::quickAddCommand(model, line);
        if (!command)
            return {};
        // The model is captured by reference, so the run must be started while the model lives.
        // The command stays in the function object and is read again after the wait, so the caller
        // has to keep that object until the task is done.
        return [&model, command = std::move(*command)]() -> QCoro::Task<QString> {
            const ModelPointer alive(&model);
            const capture::QuietAdd run = co_await capture::quickAddQuietly(model, command);
            // The add's own words come first. Without them a success says "Added" and a failure
            // says nothing, so an empty text means it did not work and gave no reason.
            const QString said = run.said.value_or(run.worked ? QStringLiteral("Added") : QString());
            // Leaves before the model is used again, either because there is nothing to say or
            // because the model went away during the wait.
            if (said.isEmpty() || !alive)
                co_return said;
            // When the command belongs to a later day, the words for that replace the ones above;
            // otherwise those stand.
            co_return capture::addedForLaterDay(command, coreState(model).exactNow, Calendar::current())
                .value_or(said);
        };
    };

    // The hand-offs onto the cards agents work on.
    w.agentWorkLoop = triage::loopForAgentWork;
    w.attachHandoff = triage::mergeHandoffSteps;
    w.agentSessionOf = triage::agentSession;
    // The work itself is not handed out, only whether there is any at the moment of asking.
    w.agentWorksOn = [](const AppModel& model, const Loop& card) { return currentWork(model, card).has_value(); };
    w.todoOriginLine = [](const Loop& card) { return list::originLine(card); };

    // The end.
    w.askSavePicturePath = [](const QString& proposed, std::function<void(const QString&)> chosen) {
        // Opened without a nested event loop; the dialog deletes itself.
        auto* dialog = new QFileDialog(nullptr, QString(), QString(), QStringLiteral("PNG (*.png)"));
        // The dialog has no parent to own it, so without this it would stay in memory after every
        // save.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an ending gets one: "card" is saved as "card.png".
        dialog->setDefaultSuffix(QStringLiteral("png"));
        dialog->selectFile(proposed);
        // Called only when a file is picked. Closing the dialog without a choice calls nothing, so
        // the caller must not wait for an answer.
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [chosen = std::move(chosen)](const QString& path) { chosen(path); });
        dialog->open();
    };
    w.stopTasks = shell::stopTasks;
    w.giveUpAgentWaits = agents::giveUpAgentWaits;
    // Nothing in w is active yet; it takes effect when the caller passes it to setAppWiring.
    return w;
}

} // namespace brx
