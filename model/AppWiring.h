#pragma once

// The steps of building, starting and ending the model that belong to the
// areas above it. The model calls each one at its place, in its own order
// (model/AppModelConstruction.cpp, model/AppModelStart.cpp); the program's
// composition root (shell/AppComposition.cpp) fills them once, as the core
// library loads, so every program that links the core builds and starts its
// models alike. A step left empty is skipped.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/ConnectionCredential.h"
#include "model/records/Interaction.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/SharedSlackText.h"
#include "model/records/TrackedUsage.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QObject;

namespace brx {

class AppModel;
struct AgentRelay;
class PanelTouch;
struct ItemMenu;
class ChatHub;
class ChatProcess;
class ContextIndexState;
class ContextLayer;
class GranolaNotes;
class Notifier;
class UsageReporter;
struct Loop;
struct MeetingRecord;
struct AgentDraft;
struct AgentSessionRef;
struct HandoffRequest;
struct MCPToolHandlers;
namespace capture {
struct Owed;
} // namespace capture

struct AppWiring {
    using Step = std::function<void(AppModel&)>;

    // ---- Construction, by the model's step numbers.
    // 1. The reader of the settings an administrator forces (list().managed),
    // with the desktop's other actions.
    Step installManagedReader;
    // 4. The service's own Google sign-in client.
    Step setServiceGoogleClient;
    // 7. The hooks' token.
    Step loadHookToken;
    // The chat agents' lookups: an agent's executable and whether it is
    // signed in.
    Step setChatAgentLookups;
    // 15. The forced settings put into the settings; again after every change
    // of the settings.
    Step applyManagedSettings;
    // 16. The cards whose send the app's end cut off, as the saved state is
    // put back.
    std::function<void(AppModel&, const TextList& cardIds)> noteInterruptedSends;
    // 17. The activity of the last 90 days.
    Step loadActivityLog;
    // 18-19. about-you.md; again each time the application becomes active.
    Step loadAboutYou;
    // 20. The data-sharing consent of a user from before versions were
    // recorded.
    Step settleDataSharingConsent;
    // 20-21. The usage reporter with its key, files and sharing test; the
    // milestone of the first card, reached already when the restored list
    // holds a card that is not a sample.
    Step startUsageReporting;
    // The milestone of the first card once the saved files are read after
    // their key came late (a restored list holding a card that is not a
    // sample has had it).
    Step noteRestoredCards;

    // ---- The service objects the state holds from its start, each made by
    // the area that owns it; the chat hub on the first read of `chats`.
    std::function<std::shared_ptr<ChatHub>(AppModel&)> makeChats;
    // Closes the chat places and deletes every chat: the context index's
    // gate turned off.
    std::function<void(AppModel&)> clearChats;
    // The agents' own session ids that this run's chat turns named.
    std::function<std::set<QString>(AppModel&)> chatAgentSessions;
    std::function<std::shared_ptr<ContextLayer>(AppModel&)> firstContextLayer;
    std::function<std::shared_ptr<ContextIndexState>(AppModel&)> firstContextIndex;
    std::function<std::function<std::shared_ptr<ChatProcess>()>(AppModel&)> firstMakeChatProcess;
    std::function<std::shared_ptr<GranolaNotes>(AppModel&)> firstGranola;
    std::function<std::shared_ptr<Notifier>(AppModel&)> firstNotifier;
    std::function<std::shared_ptr<UsageReporter>(AppModel&)> firstUsage;

    // ---- Start, by the model's step numbers.
    // 1. The route of the notifications' answers.
    Step routeNotificationAnswers;
    // 2. The where-you-are panel's watch of the application in front, the
    // screens and its clock, for the run.
    Step watchWhereYouAre;
    // 3. The check of a stored service session, as its own task.
    Step checkServiceSession;
    // 6. Whether AI goes through the service.
    std::function<bool(const AppModel&)> usesHostedAI;
    // 9. The global hot keys, dictation key, meeting reminder and note
    // taking, as the settings say (AppModel::registerHotKeys).
    Step registerHotKeys;
    // 10. The notifier's questions and answers, the updater's notices, and
    // the toast for a link the desktop could not open.
    Step connectNotifier;
    // 12. The long-running tasks, in their order.
    Step startTasks;
    // The usage events: one reported (the launch, an install or update), and
    // the flush of those still queued.
    std::function<void(AppModel&, const QString& name, UsageProperties properties)> trackUsage;
    std::function<QCoro::Task<>(AppModel&)> sendPendingUsage;

    // ---- What the list operations set off in the areas above the model.
    // A new card arrived on the list.
    std::function<void(AppModel&, const Loop&)> reportCardArrived;
    // The widget's file, for the list that needs the user.
    std::function<void(AppModel&, const std::vector<const Loop*>& needsYou)> publishWidgetSnapshot;
    // The context index refreshes soon after a change of the list, and
    // follows the settings' gate on indexing.
    Step refreshContextSoon;
    Step applyContextIndexGate;
    // Closing a card and letting go of a send; the next occurrence of a closed
    // repeating card; the card's delivered notifications taken away; an item
    // opened from a notice.
    std::function<void(AppModel&, const QString& id, const QString& text, bool undoable, bool toast,
                       std::optional<Interaction::Outcome> outcome, bool byJudgment, bool quiet,
                       std::optional<QString> toastText)>
        closeLoop;
    std::function<void(AppModel&, const QString& id)> releaseLoopState;
    std::function<std::optional<Loop>(AppModel&, const Loop&)> nextRepeat;
    std::function<void(AppModel&, const QString& id)> removeDeliveredNotifications;
    std::function<void(AppModel&, const QString& id)> showItemFromSimpleLook;
    // The main action on an entry, once the look-first press is confirmed.
    std::function<void(AppModel&, bool confirmed, std::optional<Loop> loop, QString title)> actOnFocused;

    // ---- What the areas start of the areas above them.
    // Sends a card that proposes other times for a meeting, once its undo
    // window has ended (the time-proposal channel of the sends).
    std::function<QCoro::Task<>(AppModel&, Loop card)> sendTimeProposal;
    // Reads a written-up call's summary and commitments with the AI and
    // raises the cards they ask for (the note taking's reading).
    std::function<QCoro::Task<>(AppModel&, MeetingRecord record)> readCallPromises;

    // ---- What the coding agents reach of the Slack relay above them.
    // Relays the card `id` to the user's own Slack conversation once the
    // user is away (slack/AgentRelay.h).
    std::function<void(AppModel&, const QString& id)> relayWhenAway;
    // Posts `text` as a reply in the thread of a relayed card's message.
    std::function<void(AppModel&, const AgentRelay&, const QString& text)> replyInRelayThread;

    // ---- What a changed secret sets off (model/AppModelSecrets.cpp).
    // The watch of the desktop's keyring for the moments it may answer what
    // it could not (its service appears, a collection is unlocked): each
    // asks again (AppModel::adoptLateSecrets). Once, as the model starts.
    Step watchKeyring;
    // The areas' own keyring items that could not be read when first asked
    // for (a Google account's tokens, the older single-account Google item,
    // the meeting notes' and connectors' sign-ins), asked again with the
    // model's secrets; at once when none is owed.
    std::function<QCoro::Task<>(AppModel&)> readKeyringItemsAgain;
    Step restartSlack;
    Step readGitHub;
    // One GitHub read now, awaited to its end (the GitHub step of the cycle).
    std::function<QCoro::Task<>(AppModel&)> syncGitHub;
    Step readLinear;
    // The kept record that adding the card to Linear may have made the issue
    // unseen (an issueCreate with no answer): saved before the request leaves,
    // it keeps a second press from making a second issue, after a restart
    // too. True while one is kept; `note` keeps (true) or drops (false) it.
    std::function<bool(AppModel&, const QString& card)> linearAddMayHaveGone;
    std::function<void(AppModel&, const QString& card, bool kept)> noteLinearAddMayHaveGone;
    // What the areas learned from Slack, dropped as Slack is forgotten: the
    // interactions, the writing memory's edits and the history, left-out
    // messages included, the context index's Slack items, and what was
    // pushed to the Brenvix service for it.
    Step forgetSlackLearned;
    // The meeting notes' items and their indexed keys, dropped from the
    // context index as the notes are disconnected (context/ContextIndexing.h).
    Step forgetMeetingNotesInContext;

    // ---- The shell's cycles, started at once by the areas below it.
    // A pass of the 60-second sync cycle, at once in a task of its own (a
    // Google account connected, demo mode switched, a left-out mail brought in).
    Step startSyncPass;
    // A read of the trackers (demo mode switched).
    Step startTrackerCycle;
    // Slack's connection again, now that this copy holds Slack's lease.
    Step restartSlackAfterLease;
    // Demo mode on or off (google/MailReads.h), for the service's mailboxes.
    std::function<void(AppModel&, bool on)> setDemoMode;
    // A coding agent's finished turn told together with the others that
    // finished close to it (day/AgentsFinished.h); `hasAsk` when its last
    // message asks the user something.
    std::function<void(AppModel&, const Loop& card, bool hasAsk)> noteAgentFinished;

    // ---- What the areas below hand the sending and drafting above them.
    // A card's reply drafted again (sending/Drafting.h), as a Slack edit asks.
    std::function<QCoro::Task<>(AppModel&, QString id)> requestDraft;
    // The note back to the person of the promise `id` whose work was just
    // merged, drafted when the promise came by e-mail and its Google account
    // is still there (triage/PromiseDrafts.h).
    std::function<QCoro::Task<>(AppModel&, QString id)> draftMergedPromiseNote;
    // The notes to the reporters of the fix card `id` whose fix was just
    // merged, drafted again for the merged state (triage/FixNoteDrafts.h).
    std::function<QCoro::Task<>(AppModel&, QString id)> redraftFixNotes;
    // The send reports still pending, sent with the old token before the
    // service's session ends (sending/SendReports.h).
    std::function<QCoro::Task<>(AppModel&, QString token, std::optional<QString> accountID)>
        deliverSendReportsBeforeSignOut;

    // ---- What the service reads and sets of the connections (connectors/).
    // The secrets of this computer's connections.
    std::function<QCoro::Task<std::vector<ConnectionCredential>>(AppModel&)> connectionCredentials;
    // Keeping the connections in the service account switched on or off.
    std::function<QCoro::Task<void>(AppModel&, bool keeps)> setKeepsConnections;
    // Takes the Google account `address` off this computer because its vault
    // entry was deleted elsewhere: nothing is revoked or told back.
    std::function<QCoro::Task<void>(AppModel&, QString address)> dropGoogleAccount;

    // ---- What the model reads of the areas above it.
    // The people the system knows, first met first (the names by address
    // are built from them).
    std::function<std::vector<Person>(const AppModel&)> knownPeople;
    // The person or company of the open list whose key is the given one.
    std::function<std::optional<Person>(AppModel&, const QString& key)> personForKey;
    // Whether the card's person is one of the priority people; a card without
    // a person is not. Unset, the card's address among the settings'
    // priority people decides.
    std::function<bool(const AppModel&, const Loop&)> isPriorityCard;
    // How many items are open with a person, for naming the first few of a
    // large meeting. Unset, none are.
    std::function<std::size_t(const AppModel&, const Person&)> openItemsWithPerson;
    // The reasons to look at a card first (LookFirst::reasons without a text
    // being sent), for the glance at an agent's card. Unset, there are none.
    std::function<TextList(const Loop&, const AppModel&)> lookFirstReasons;
    // Whether a loop is in the source chosen for the list. Unset, every
    // loop is.
    std::function<bool(const AppModel&, const Loop&)> inChosenSource;
    // The people book's entries, computed afresh (the model keeps them).
    std::function<std::vector<PeopleBook::Entry>(AppModel&)> computePeopleEntries;

    // ---- What the notes to self read of the areas above them.
    // Whether a captured line asks for time on the calendar, read at `now`.
    std::function<bool(const QString& line, Timestamp now)> readsAsCalendarPlan;
    // Places the time the line asks for on the calendar, read at the model's
    // present moment; its notice tells the user what was placed.
    std::function<QCoro::Task<void>(AppModel&, QString line)> placeCalendarPlan;
    // Whether a captured line reads as a reminder tied to one of `people`,
    // and adding that reminder without a notice (quick capture's reader).
    std::function<bool(const QString& line, const std::vector<Person>& people)> readsAsReminder;
    std::function<void(AppModel&, const QString& line, const std::vector<Person>& people)> addReminder;
    // Adds a thing owed to the list as a to-do card, without a notice.
    using OwedAdder = std::function<void(AppModel&, const capture::Owed& owed)>;
    OwedAdder addOwed;

    // ---- What the coding agents' tools reach of the areas above them.
    // The open card a card tag from an agent names ("brenvix-" and eight
    // characters), or none (triage/WorkingAgent.h).
    std::function<std::optional<Loop>(const AppModel&, const std::optional<QString>& tag)> loopForCardTag;
    // An agent's e-mail draft with the addresses the user knows in place of
    // new ones, for the card's person when there is one (triage/KnownAddress.h).
    std::function<AgentDraft(const AppModel&, AgentDraft, const std::optional<Person>& cardPerson)>
        preferKnownAddresses;
    // The text of one Slack message (channel, ts, the thread of a reply) as
    // plain text, for a shared Slack card that came without it
    // (slack/SlackSharedText.h).
    std::function<QCoro::Task<SharedSlackText>(AppModel&, QString channel, QString ts,
                                               std::optional<QString> replyThread)>
        sharedSlackText;
    // The user's own Slack channels read once into the day state's channel
    // choices, when none are kept yet (slack/SlackChannelChoices.h).
    std::function<QCoro::Task<>(ModelPointer)> loadSlackChannelChoices;
    // A line an agent adds to the list, read and added quietly as quick
    // capture reads it (a reminder tied to one of `people`, else what the
    // user owes); gives what landed, as the agent is told it.
    std::function<QString(AppModel&, const QString& line, const std::vector<Person>& people)> addAgentLine;
    // What an agent reads of the list (only the cards about `person` when
    // given; what the user owes, whom they wait on, or both) and of the rest
    // of the day (list/AgentReads.h).
    std::function<QString(AppModel&, const std::optional<QString>& person, bool owed, bool waiting)> agentListText;
    std::function<QString(AppModel&)> agentDayText;
    // Adds the context tools to what a tool route offers; the routes call it
    // only while context search is allowed (context/ContextToolAnswers.h).
    std::function<void(AppModel&, MCPToolHandlers&)> addContextTools;
    // Adds the tools that read and change the colours of the service's
    // Gmail labels; the chat route calls it only while context search is
    // allowed (sending/LabelColorTools.h).
    std::function<void(AppModel&, MCPToolHandlers&)> addLabelColorTools;

    // ---- What the reading of mail and messages sets off above it.
    // `writer` wrote at `date` by `via` ("email", "Slack"): the cards set
    // aside until they write and the reminders waiting for them come up
    // (capture/PersonReminders.h).
    std::function<void(AppModel&, const Person& writer, const QString& via, Timestamp date)> personWrote;

    // ---- What the areas below the list's rooms reach of them.
    // Carries a touch of a panel, a menu or a key out on the card `loopId`
    // (list/PanelDispatch.h).
    std::function<void(AppModel&, const PanelTouch&, const QString& loopId)> handlePanelTouch;
    // What the item panel offers for a card, as its row's menu shows it
    // (itempanel/ItemMenu.h).
    std::function<ItemMenu(const Loop&, const AppModel&)> itemMenu;
    // Saves the edit still open on the card `id` before it is sent
    // (card/EditBar.h).
    std::function<void(AppModel&, const QString& id)> saveEditBeforeSend;
    // The line of the failing sources that the day's final notes and the
    // day book's clear line show (panel/SourceHealthLine.h), owned by
    // `parent`.
    std::function<QObject*(AppModel&, QObject* parent)> sourceHealthLine;
    // The ask page the panel shows in its main area (capture/AskView.h),
    // owned by `parent`; `inWindow` while the panel is the main window.
    std::function<QObject*(AppModel&, bool inWindow, QObject* parent)> askPage;
    // The workstreams page that stands for the panel's list
    // (windows/WorkstreamsPage.h), owned by `parent`.
    std::function<QObject*(AppModel&, QObject* parent)> workstreamsPage;
    // The quick add of the to-do window's field: for a line quick add takes,
    // the add to run, which gives what the field confirms ("Added", or the
    // quick add's own words; empty when it did not run); nothing for a line
    // it does not take.
    using QuickAddRun = std::function<QCoro::Task<QString>()>;
    std::function<QuickAddRun(AppModel&, const QString& line)> todoQuickAdd;

    // ---- What the coding agents' hand-offs reach of the cards agents work on
    // (triage/WorkingAgent.h).
    // The open card an agent names by its work id ("brenvix-…"), or none.
    std::function<std::optional<Loop>(const AppModel&, const std::optional<QString>& workId)> agentWorkLoop;
    // Puts a hand-off's steps on that card; gives the card as it now stands.
    std::function<Loop(AppModel&, const HandoffRequest&, LoopSource, const Loop& card,
                       const std::map<qsizetype, AgentDraft>& drafts)>
        attachHandoff;
    // The agent session working on a card, or none.
    std::function<std::optional<AgentSessionRef>(const Loop&)> agentSessionOf;
    // Whether a coding agent's work on the card stands now: written and
    // ready, at work, stopped or started.
    std::function<bool(const AppModel&, const Loop&)> agentWorksOn;

    // Where a card comes from and from whom, as the to-do list says it
    // (todo/TodoLabels.h: "Gmail · Arlo").
    std::function<QString(const Loop&)> todoOriginLine;

    // Asks the user where to save a picture (a save dialog for PNG files,
    // proposing `proposed`); `chosen` gets the path, and is not called when
    // the user cancels.
    std::function<void(const QString& proposed, std::function<void(const QString& path)> chosen)> askSavePicturePath;

    // ---- The model's end: the tasks end at their next wait, and every agent
    // still waiting gets no answer rather than waiting for good.
    Step stopTasks;
    Step giveUpAgentWaits;
};

// The steps in use; all empty until the composition root sets them.
const AppWiring& appWiring();
void setAppWiring(AppWiring wiring);

// Runs `step` when it is set.
inline void runStep(const AppWiring::Step& step, AppModel& model) {
    if (step) step(model);
}

// Asks for the card `id` to be relayed to Slack when the user is away,
// when the relay is wired.
inline void relayWhenAwayStep(AppModel& model, const QString& id) {
    if (const auto& relay = appWiring().relayWhenAway) relay(model, id);
}

// Reports the usage event `name` through the wiring, when it is set.
inline void trackUsageStep(AppModel& model, const QString& name, UsageProperties properties = {}) {
    if (const auto& track = appWiring().trackUsage) track(model, name, std::move(properties));
}

} // namespace brx
