#pragma once

// The application model: the one live state of the program, on the main
// thread. Its state is one object per field table in model/fields/, each
// generated into a header of its own (model/CoreState.h, model/ListState.h,
// ...) and reached through core(), list(), sources(), agents(), day() and
// sync(): a source includes the states it uses. The operations are defined in
// one source per concern, in model/ and in the folders of the areas that own
// them. Only the model's own sources and those that make models include this
// header; every other source reaches the states and the operations through
// model/ModelParts.h and the narrow headers beside it (model/ModelLoops.h,
// model/ModelLists.h, ...), and makes models through model/OwnedModel.h.

#include "model/StateHooks.h"

#include "model/AppModelEnv.h"
#include "model/ModelCollections.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/ModelToasts.h"

#include "model/records/Stance.h"
#include "model/records/BusyBlock.h"
#include "model/records/ClosedItem.h"
#include "model/records/DataAccess.h"
#include "model/records/HeldTime.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/Kept.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/records/FollowUpWait.h"
#include "model/records/GoogleSignInResult.h"
#include "model/records/Interaction.h"
#include "model/records/Relationship.h"
#include "model/records/Meeting.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/MailRefs.h"
#include "model/MailScan.h"
#include "model/Pill.h"
#include "model/Problems.h"
#include "model/PromiseRef.h"
#include "model/SourcesTypes.h"
#include "model/Toast.h"
#include "model/records/HistoryByPerson.h"
#include "model/records/PeopleBook.h"
#include "model/records/MayHaveGone.h"
#include "model/records/SendReportsFile.h"
#include "model/records/SyncSteps.h"
#include "model/records/TaskBeats.h"
#include "model/records/TickHandOffs.h"
#include "model/records/SlackPendingChange.h"
#include "model/records/AwaitedReview.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/LeftOut.h"
#include "model/records/PromiseLens.h"
#include "model/records/ThreadBrief.h"
#include "model/records/TrackedUsage.h"

#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class GoogleAuth;
class HttpClient;
class PowerAssertions;
class PowerSource;
class SecretStore;
class UserDefaults;

struct Snapshot;

class AppModel : public QObject, private StateHooks {
    Q_OBJECT

    // The state, made before and dropped after every other member, so that
    // none of them outlives it. The core holds the registrar all share.
    std::unique_ptr<CoreState> core_;
    std::unique_ptr<ListState> list_;
    std::unique_ptr<SourcesState> sources_;
    std::unique_ptr<AgentsState> agents_;
    std::unique_ptr<DayState> day_;
    std::unique_ptr<SyncState> sync_;

  public:
    // What the model works with besides its own state (model/AppModelEnv.h).
    using Env = AppModelEnv;

    explicit AppModel(QObject* parent = nullptr);
    explicit AppModel(Env env, QObject* parent = nullptr);
    ~AppModel() override;

    const Env& env() const { return env_; }

    // The state, by field table (model/fields/<Name>Fields.tsv).
    CoreState& core() { return *core_; }
    const CoreState& core() const { return *core_; }
    ListState& list() { return *list_; }
    const ListState& list() const { return *list_; }
    SourcesState& sources() { return *sources_; }
    const SourcesState& sources() const { return *sources_; }
    AgentsState& agents() { return *agents_; }
    const AgentsState& agents() const { return *agents_; }
    DayState& day() { return *day_; }
    const DayState& day() const { return *day_; }
    SyncState& sync() { return *sync_; }
    const SyncState& sync() const { return *sync_; }


    // ---- The list (model/AppModelLoops.cpp)
    // Appends a new loop (its addedAt becomes now when absent) and reports the
    // new card; schedules no save.
    void addLoop(Loop loop);
    // Applies `change` to the stored loop with `id`, then refreshes the pill
    // and schedules a save; nothing at all when no loop has the id. The change
    // must not call back into the model.
    void changeLoop(const QString& id, const std::function<void(Loop&)>& change);
    // Takes in a copy of a loop that a source delivers: adds it, holds it back
    // while the user works on that loop, or merges it with the stored one.
    void takeIncomingLoop(Loop loop);
    // Marks a loop done and releases everything that hangs on it
    // (list/CloseLoop.h, through the composition's wiring).
    void closeLoop(const QString& id, const QString& text, bool undoable, bool toast,
                   std::optional<Interaction::Outcome> outcome = std::nullopt, bool byJudgment = false,
                   bool quiet = false, std::optional<QString> toastText = std::nullopt);
    // Removes the copy held back for the loop `id` (an in-place change of
    // the held copies) and gives it, if there was one.
    std::optional<Loop> takeHeldCopy(const QString& id);
    // Puts a loop back to open after its send was cancelled or failed
    // (list/CloseLoop.h, through the composition's wiring).
    void releaseLoopState(const QString& id);
    // Moves the keyboard focus off the card `id` when it has it.
    void focusNextAfter(const QString& id);
    // Recomputes the pill from the needs-you list and publishes the widget.
    void refreshPill();
    // Asks for one save of the state file half a second from now.
    void scheduleSave();
    // Writes the settings to the user defaults now; nothing without them.
    void savePrefs() const;
    // Writes the state file when a save is pending and saving goes on.
    void saveIfScheduled();
    // Holds (true) or gives back (false, refreshing the pill once) the pill.
    void setPillRefreshHeld(bool held);
    // The state to save.
    Snapshot makeSnapshot() const;
    // The first loop with `id`, or none. The pointer is good only until the
    // next change of the list.
    const Loop* findLoop(const QString& id) const;
    // True while the user has work in progress on the loop: it is being sent
    // or edited, or (unless done) its draft or agent draft was edited or its
    // send was interrupted.
    bool isWorkingOn(const Loop& loop) const;

    // ---- Derived lists (model/AppModelKept.cpp)
    // The loops that need the user now, kept until what they were computed
    // from changes: copies of the loops needsYouPointers() points to.
    const std::vector<Loop>& needsYou();
    // The same list as pointers into `loops`, copying no loop; kept as places
    // in `loops`, which stay right through an equal write of the list. Good
    // until the next change of the list.
    std::vector<const Loop*> needsYouPointers();
    const std::vector<PromiseLens::Group>& promiseGroups();
    const std::vector<PeopleBook::Entry>& peopleEntries();
    // The history indexed by person, built again when the history's length
    // or its change count (activityGeneration) differs from the one it was
    // built from.
    const HistoryByPerson& historyByPerson();
    std::vector<const Loop*> computeNeedsYou() const;
    std::vector<PromiseLens::Group> computePromiseGroups();
    // The menu-bar pill for `needsYou` (model/AppModelPill.cpp).
    Pill computePill(const std::vector<const Loop*>& needsYou) const;
    Pill computePill(const std::vector<Loop>& needsYou) const;
    // The open list: loops not done, not snoozed past now, and no reminder
    // whose moment has not come.
    std::vector<Loop> activeLoops() const;
    // The items of the shown list, in order: pointers into `loops`, copying
    // no loop. The list is kept (as places in `loops`) until what it was
    // computed from changes (a read of now registers on `shownNow`); the
    // pointers are good until the next change of the list.
    std::vector<const Loop*> shownLoops();
    // Copies of the same items.
    std::vector<Loop> listLoops();

    // ---- Toasts (model/AppModelToasts.cpp)
    // Shows `toast`, unless it offers no undo while the current one offers
    // undo and is still up.
    void showToast(Toast toast);
    // Opens a web link with the desktop's default handler and tells whether
    // the handler took it. Tests put a recorder here.
    std::function<bool(const QUrl&)> openWebLink = openWebLinkWithDesktop;
    // Whether the toast is still up at `t` (false without a toast).
    bool toastVisible(Timestamp t) const;

    // Lowercase address -> the stored name of the person known by it, over
    // the people the system knows (the areas' knownPeople) and then
    // knownDisplayNames; the first person met keeps an address shared by
    // several. Built once and kept until the cards, the interactions, the
    // names set directly or the time change.
    TextMap<QString> namesByAddress() const { return *namesByAddressTable(); }
    // The same people and keys, valued by the name the panel calls them: a
    // company's whole name, else the person's first name
    // (model/records/RecipientName.h).
    TextMap<QString> displayNamesByAddress() const { return *displayNamesByAddressTable(); }
    // The kept tables themselves, without a copy: a holder keeps its table
    // alive however the model changes meanwhile.
    std::shared_ptr<const TextMap<QString>> namesByAddressTable() const;
    std::shared_ptr<const TextMap<QString>> displayNamesByAddressTable() const;

    // True while an agent's question relayed to Slack is unsettled and was
    // asked under six minutes ago.
    bool hasOpenAgentRelay() const;

    // Keeping the machine awake while agents work (model/AppModelKeepAwake.cpp).
    void updateKeepAwake();
    bool wantsKeepAwake() const;
    bool batteryAllowsKeepAwake() const;
    PowerAssertions* powerAssertions = nullptr;
    PowerSource* powerSource = nullptr;

    // Own addresses besides those of the connected accounts, which
    // allOwnAddresses (model/OwnAddresses.h) reads too (tests set them
    // directly), and names of known people set directly beside those the
    // people book gives.
    TextList connectedAddresses;
    TextMap<QString> knownDisplayNames;

    // ---- The day's plan (model/AppModelPlan.cpp).
    bool isPlanDue();
    void markPlanStarted();

    // ---- Services of the areas above the model that the list operations and
    // the areas below those call, each reached through the composition's
    // wiring (model/AppWiring.h); nothing while it is not set.
    // The context index refreshes itself soon after a change of the list, and
    // follows the settings' gate on indexing (context/ContextIndexing.h).
    void refreshContextSoon();
    void applyContextIndexGate();
    // The next occurrence of a closed repeating card (capture/Repeats.h).
    std::optional<Loop> nextRepeat(const Loop& loop);
    // Takes the card's delivered notifications away (shell/ShellServices.h).
    void removeDeliveredNotifications(const QString& id);
    // The main action on an entry, as the look-first confirmation presses it
    // (list/ActOnFocused.h).
    void actOnFocused(bool confirmed, std::optional<Loop> loop, QString title);
    // Brings the window home to today, closes the overlays and opens the item
    // (windows/ShowItem.h).
    void showItemFromSimpleLook(const QString& id);

    // ---- Problems and the health of sources (model/AppModelProblems.cpp). A
    // failure reaches the model as one sentence for the user and its source; a
    // success as the statement that the source worked. Nothing here is saved.

    // Records `text` as the last problem, from `source`, and the source as
    // failing. A dismissal of that source's problem goes when the sentence is a
    // different one.
    void recordProblem(const QString& text, const ErrorSource& source);
    // Records `text` as the last problem with no source; the health table is
    // left alone. A dismissal of a problem without a source goes when the
    // sentence is a different one.
    void recordProblemWithoutSource(const QString& text);
    // Marks `source` as failing for `reason`: the run of failures keeps the time
    // it began, the reason and the report time move.
    void recordFailure(const ErrorSource& source, const QString& reason);
    // The source worked, counting from `at`: failures reported before `at` are
    // cleared (and so are its dismissal and its last problem), later ones stay.
    // Pass the time a request began, or the distant future for "works now".
    void recordHealth(const ErrorSource& source, Timestamp at);
    // True when a source of `sources` had a failure reported at or after `since`.
    bool anySourceFailedSince(const std::vector<ErrorSource>& sources, Timestamp since) const;
    // The problem to show now: the last one while under 15 minutes old and not
    // dismissed in the last day.
    std::optional<QString> currentProblem() const;
    // The last problem was dismissed, under a day ago.
    bool problemDismissedRecently() const;
    // The last problem is the one the user dismissed: same sentence, same
    // source (or both without one).
    bool problemIsDismissed() const;
    // Hides the last problem and remembers it as dismissed now.
    void dismissProblem();

    // ---- Collection helpers (model/AppModelCollections.cpp). Pure: they read,
    // change nothing, and keep the order of what they read. Texts compare by
    // canonical equality, case-sensitive unless a rule lowercases a side.

    // The pure helpers over addresses are model/ModelCollections.h's.
    // The Gmail message id of each loop that has a Gmail reference.
    TextList listedMessageIDs() const;
    // The Gmail message id of each activity entry: its own reference's, else its
    // kept card's; entries with neither are skipped.
    TextList loggedMessageIDs() const;
    // The address of each connected Google account that has one.
    TextList accountEmails() const;
    // True when some loop has the id.
    bool hasLoop(const QString& id) const;
    // True when a loop with this Message-ID belongs to another account than the
    // reading one (or to an account no longer connected), so the mail already
    // has its card.
    bool isHeldByOtherAccount(const QString& rfcMessageId, const QString& account) const;
    // True when a message's sender, lowercased, is one of the user's own
    // addresses as stored or `address`.
    bool hasMessageFromOwnAddress(const std::vector<EmailMessage>& messages, const QString& address) const;
    // The thread briefs whose key is not one of `loopIds`.
    TextMap<ThreadBrief> briefsWithout(const TextSet& loopIds) const;
    // The voice samples not filed under `account` (keys starting account + "|").
    TextMap<TextList> voiceSamplesWithout(const QString& account) const;
    // The follow-up waits of other accounts than `account`.
    TextMap<FollowUpWait> followUpWaitsWithout(const QString& account) const;
    // The follow-up waits of `account` whose time has come.
    TextMap<FollowUpWait> dueFollowUpWaits(const QString& account) const;
    // The pending Slack edits that came under 10 minutes ago.
    TextMap<SlackPendingChange> freshSlackPendingChanges() const;

    // Fills the action fields (openers, terminal, clipboard, idle time,
    // screen lock, managed settings, quitting, the continuous clock) with the
    // desktop's own actions (model/AppModelActions.cpp). Tests replace any of
    // them after construction.
    void installDefaultActions();

    // ---- Gmail sends checked in Sent (sending/SentCheck.cpp) and the
    // record of sends that may have gone (sending/MayHaveGoneReports.cpp).
    //
    // A Gmail send that timed out, lost its connection or got a server error may
    // still have gone. Such a send is looked for in Sent by its Message-ID; when
    // it cannot be found, a `MayHaveGone` entry is kept in the send-reports file
    // for seven days, and the next send of the same card looks in Sent first, so
    // that pressing Send again never sends a second copy.

    // The cards with a guarded send under way.
    TextSet guardedSendsUnderWay;

    // ---- Building the model and its saved state (model/AppModelConstruction.cpp,
    // model/AppModelSnapshot.cpp).

    // Brings the model to life, in this order: the settings, the first values of
    // the fields, the user-defaults values, the hook token, the stored secrets,
    // the managed settings, then the saved state and its side files (state.json,
    // activity.json with the two history passes, interactions.json, writing.json,
    // about-you.md, prep-steps.json; held until the keyring gives their key
    // when they are sealed and it has not yet) and the data-sharing consent;
    // last, when the environment asks for it, start(). Never fails: a read that
    // fails leaves the empty value. The areas' steps are the composition root's
    // (model/AppWiring.h).
    void construct();

    // The names whose keychain read could not answer (a locked or absent
    // keyring) and that nothing has settled since: a successful read or the
    // user's own write (saveSecret) takes a name out. Such a name is missing
    // from `secrets` without being known as not stored: nothing may be
    // removed or given up for want of that secret.
    TextSet unavailableSecrets;
    // True when `name` is one of `unavailableSecrets`.
    bool secretUnavailable(const QString& name) const;
    // How many times each secret was stored or removed in this run
    // (saveSecret). A keyring read asked before a change and answered after
    // it is older than the change: its asker compares the count and drops it.
    TextMap<int> secretChangeCounts;

    // Writes the state file now when a save is pending and saving goes on (the
    // delayed save and the termination observer end here).
    void saveNow();
    // Puts a loaded snapshot into the model, with the repairs of interrupted
    // sends and untouched drafts to no-reply addresses; once, at construction.
    void applySnapshot(Snapshot snapshot);
    // Whether `loop` goes into the saved state; `doneCutoff` is the time before
    // which a closed loop is normally dropped.
    bool keepsLoopInSnapshot(const Loop& loop, Timestamp doneCutoff) const;
    // The left-out mail of the last three days, in order.
    std::vector<LeftOut> recentLeftOut() const;
    // The thread briefs of the open loops that are not samples, with the day and
    // count of writes; none when no brief is left and both are 0.
    std::optional<ThreadBriefs> threadBriefsToSave() const;

    // ---- The saved files and their key (model/AppModelLocalData.cpp,
    // model/LocalData.h).

    // Whether the saved files can be read now: there is no folder, none of
    // them is sealed, or the local data key is had (the first call on the
    // main thread waits for it as briefly as the keyring's own calls there).
    bool localDataReadable();
    // Reads the saved state and its side files (state.json, activity.json
    // with the two history passes, writing.json, interactions.json,
    // about-you.md, prep-steps.json); the send reports are read again when
    // next needed.
    void readLocalData();
    // Holds the sealed files for their key: nothing is written over them,
    // the pill stays as it is, and the window says that Brenvix waits.
    void holdLocalData();
    // The files are read: `access` is set, the pill and the widget show the
    // restored list, and what waited for the files runs.
    void openLocalData(DataAccess access);
    // Follows a load of the local data key: the files held for it are read
    // once it is had (and the keyring is asked again for the secrets it
    // could not give); a keyring that gave none is told in the window.
    void followLocalDataKey();

    // The two passes over the history after it is read at construction
    // (model/AppModelHistoryPasses.cpp): closed loops lend their copies to the
    // entries that closed them, and closed loops without an entry get one.
    void linkHistoryToCards();
    void backfillClosedCardHistory();

    // ---- Start (model/AppModelStart.cpp): wiring the built model to the desktop,
    // once, as the last step of construction. The areas' steps are the
    // composition root's (model/AppWiring.h).

    // In this order: the notification answers, the where-you-are watch, the
    // service session's resume (when one is stored), the notification permission
    // (once onboarded, unless declined), the version note, "app_launched", the
    // usage flush, the first day, the hot keys, the notifier's callbacks and the
    // application's activation and termination, the sample day in demo mode, and
    // the long-running tasks. Returns without waiting for any task.
    void start();
    // Notes a run of `version`: "app_installed" the first time, "app_updated"
    // (and `justUpdatedTo`) when another version ran last; then remembers it in
    // the settings. An empty version or the same as last time does nothing.
    void noteVersionRun(const QString& version);
    // Registers or lets go of the global hot keys as the settings say and
    // records which are held; also starts or stops the dictation key watch,
    // meeting reminders and note taking. Run again when those settings change.
    // The composition root's step (shell/AppComposition.cpp).
    void registerHotKeys();

    // Routes the notification service's reports to the answers of the shell
    // (shell/NotificationAnswers.h), made there on first use.
    std::shared_ptr<class NotificationDelegate> notificationDelegate;

    // The application's observers: a window closing (its identifier; none when
    // the closing object is no window), the application becoming active, and the
    // application ending (quit, logout or a quit signal), which writes the
    // state at once.
    void mainWindowWillClose(const std::optional<QString>& windowIdentifier);
    void didBecomeActive();
    void willTerminate();

    // The sample day in place of the one before: sample cards and meetings out,
    // today's sample meetings and the sample cards of the chosen sources in. The
    // user's own cards stay.
    void loadDemoData();

    // The desktop actions start uses; tests replace them.
    // Asks the desktop to allow our notifications (freedesktop servers ask no
    // permission: nothing to do by default).
    std::function<void()> askNotificationPermission = [] {};
    // Shrinks the closing main window toward the tray icon and explains soon
    // after where the window went.
    std::function<void()> animateMainWindowClose = [] {};
    // The hot keys start registers; none means the process's shared object.
    class GlobalHotKey* hotKeys = nullptr;

    // ---- Usage events (data/TrackUsage.h)
    using UsageValue = brx::UsageValue;
    using UsageProperties = brx::UsageProperties;
    using TrackedUsage = brx::TrackedUsage;
    // The newest events reported in this run while the user shares usage,
    // oldest first (at most kUsageKept, model/ModelRuns.h), in memory only; the usage reporter
    // keeps the queue that is sent (data/UsageReporter.h).
    std::vector<TrackedUsage> usageTracked;

    // ---- The long-running tasks and the service start (shell/Tasks.cpp)

    shell::TaskBeats taskBeats = shell::defaultTaskBeats();

    // ---- The sync cycles (shell/SyncCycles.cpp): one pass of the
    // 60-second cycle, and the GitHub step of the 120-second cycle. Both walk a
    // list of named steps; the program runs the lists as they are made here.

    // The steps of a pass and of the GitHub step, in order.
    std::vector<shell::SyncStep> syncSteps = shell::standardSyncSteps();
    std::vector<shell::GitHubStep> gitHubSteps = shell::standardGitHubSteps();

    // Told the name of each step (of the pass or of the GitHub step) just
    // before it runs. Tests record the order here.
    std::function<void(QLatin1StringView step)> onSyncStep;

    // ---- What needs the user, and in which order (model/AppModelNeedsYou.cpp).
    // Every list is a fresh copy, read from the model's observed fields with
    // `exactNow` as the present moment (a read of now registers on `shownNow`);
    // none changes anything. The ordered list is kept in `keptNeedsYou` (as
    // places in `loops`) and read through needsYouPointers(), or as copies
    // through needsYou(); the per-kind lists are computed on every call.

    // The ordered list before the card owed to the next meeting is moved up:
    // the agent cards, then the other cards by score; past ten cards, those that
    // lead the morning (recaps of meetings ended today and the first thing among
    // them) stand before the rest.
    std::vector<Loop> needsYouInOrder() const;

  private:
    // The ordered list as pointers into `loops`, before (false) or after (true)
    // the card owed to the next meeting is moved up; good until the list changes.
    std::vector<const Loop*> orderedNeedsYou(bool withMeetingMove) const;
  public:

    // ---- The one-second tick's hand-offs (model/records/TickHandOffs.h): the work the
    // tick starts in a task of its own.
    shell::TickHandOffs tickHandOffs = shell::defaultTickHandOffs();

    // Secrets and connected accounts: storing a secret and what follows a change,
    // the note of a card whose sending account is not here, and taking a Google
    // account off this computer.

    // Stores `value`, trimmed, as the keychain item `name` and in `secrets`; an
    // empty value removes both. The keychain is written on every call; when the
    // stored value really changed, the connection behind the name follows:
    // Slack restarts (and is forgotten when its user token goes), GitHub or Linear
    // are read at once, the connection sync learns about Cursor. A failed keychain
    // write is logged by item name and leaves the in-memory value set for this run.
    // The write settles a name of `unavailableSecrets`: it leaves the set, and
    // its removal counts as a change. All of that is done before the call
    // returns; the keychain's write is handed to the secret store's worker
    // (after the writes asked for before it, so writes of one item land in
    // the order they were asked) and the main thread never waits for it. The
    // task answers false when the keychain did not take the write (the
    // callers that must know, like the service session, await it; the others
    // may drop it). Once the keychain has answered it touches nothing of the
    // model, which may be gone by then.
    QCoro::Task<bool> saveSecret(QString value, QString name);

    // Asks the keychain again, off the main thread, for every name of
    // `unavailableSecrets` (a keyring waiting for its password at start, not
    // up yet, or left locked) and, through the areas' step
    // (AppWiring::readKeyringItemsAgain), for their own items it could not
    // give: each one it then finds is taken as if read at start (the
    // connection behind it follows as after a change), each it then knows as
    // not stored leaves `unavailableSecrets`; one it still cannot answer for
    // stays there. A name the user wrote meanwhile is left as the user set
    // it. One round at a time: asked while one runs, the caller waits for it
    // and one more round follows, as the keyring may have changed since the
    // running one asked.
    QCoro::Task<> adoptLateSecrets();
    // Whether something is still unknown for want of a keyring answer: a name
    // of `unavailableSecrets`, or the older single-account Google item.
    bool keyringOwesAnswers() const;
    // What follows a change of the stored secret `name` (`trimmed` empty
    // when it went), as saveSecret describes.
    void followSecretChange(const QString& name, const QString& trimmed);

    // The stored secret `name` (reading it observes `secrets`), trimmed; none
    // when absent or empty.
    std::optional<QString> secret(const QString& name) const;
    bool hasSecret(const QString& name) const;

    // Forgets everything read from Slack.
    void forgetSlack();

    // Lets the connection sync know that the connection `kind`/`id` was removed
    // on this computer, so that the removal reaches the user's other computers.
    void noteConnectionRemoved(const QString& kind, const QString& id);
    // Notes as removed every Slack connection this computer keeps in step
    // with the account ("slack|…" in `kept`) but the one of the workspace
    // `keeping` ("<team id>:<user id>"), or all of them when none is given.
    void forgetOtherSlackWorkspaces(const std::optional<QString>& keeping);

    // "Connect <account> to send this." when the card sends from an account of
    // the user that is not connected; none when it can send or sends no mail.
    std::optional<QString> sendAccountNote(const Loop& loop) const;


    // ---- Connecting a Google account (google/ConnectGoogle.cpp)

    // For tests only: when set, awaited in place of the browser sign-in with the
    // new authorisation and the login hint. It gives the authorisation its
    // tokens as the browser sign-in would (or leaves it without) and returns the
    // ID token or the sign-in's failure. The program never sets it.
    std::function<QCoro::Task<GoogleSignInResult>(GoogleAuth& auth, std::optional<QString> loginHint)>
        googleBrowserSignInForTesting;

  protected:
    // After-change work of the observed fields (StateHooks).
    void afterPrefsChange() override;
    void afterLoopsChange() override;
    void afterMeetingsChange() override;
    void afterEditingLoopIDChange(const std::optional<QString>& old) override;
    void afterLastErrorChange() override;
    void afterHistoryOpenChange() override;
    void afterPersonOpenChange(const std::optional<Person>& old) override;
    void afterPeopleOpenChange() override;
    void afterInteractionsChange() override;
    void afterActivityChange() override;
    void afterShutdownOverrideChange() override;
    void afterLastLookedAtChange() override;
    // The chat hub, made on the first read of `chats`, and the service
    // objects the state holds from its start: each made by the area that owns
    // it, through the composition root's wiring (model/AppWiring.h).
    std::shared_ptr<ChatHub> makeChats() override;
    std::shared_ptr<ContextLayer> firstContextLayer() override;
    std::shared_ptr<ContextIndexState> firstContextIndex() override;
    std::function<std::shared_ptr<ChatProcess>()> firstMakeChatProcess() override;
    std::shared_ptr<GranolaNotes> firstGranola() override;
    std::shared_ptr<Notifier> firstNotifier() override;
    std::shared_ptr<UsageReporter> firstUsage() override;

  private:
    StateHooks& hooks() { return *this; }
    // What the list operations set off in the areas above the model, through
    // the wiring: a new card reported, whether a card is in the source chosen
    // for the list (data/ListSource.h), the widget's file written for the
    // list that needs the user (shell/ShellServices.h), the people book's
    // entries computed (people/PeopleBook.h).
    void reportCardArrived(const Loop& loop);
    bool inChosenSource(const Loop& loop) const;
    void publishWidgetSnapshot(const std::vector<const Loop*>& needsYou);
    std::vector<PeopleBook::Entry> computePeopleEntries();
    // The name tables and what they were built from.
    struct KeptNames {
        quint64 peopleChanges = 0;
        Timestamp now;
        TextMap<QString> setDirectly;
        std::shared_ptr<const TextMap<QString>> names;
        std::shared_ptr<const TextMap<QString>> displayNames;
        // The people the tables were last gathered from.
        std::vector<Person> gatheredFrom;
    };
    const KeptNames& keptNames() const;
    mutable KeptNames keptNames_;
    // The shown list as places in `loops` (shownLoops), and its items as
    // they are worked out: copies of stored loops.
    std::vector<Loop> computeListLoops();
    Kept<std::vector<std::size_t>> keptListPlaces_;
    // Counts the changes of the cards and of the interactions.
    quint64 peopleChanges_ = 1;
    // Shows the pill for `needsYou` (assigned only when it differs) and
    // publishes the widget with the same list.
    void showPillFor(const std::vector<const Loop*>& needsYou);

    Env env_;
};

} // namespace brx
