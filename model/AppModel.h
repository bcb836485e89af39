#pragma once

// The application model: the one live state of the program, on the main
// thread. Its state is one object per field table in model/fields/, each
// generated into a header of its own (model/CoreState.h, model/ListState.h,
// ...) and reached through core(), list(), sources(), agents(), day() and
// sync(): a source includes the states it uses. The operations are defined in
// one source per concern, in model/ and in the folders of the areas that own
// them.

#include "model/StateHooks.h"

#include "ai/DecisionsClient.h"
#include "ai/Stance.h"
#include "day/BusyBlock.h"
#include "day/ClosedItem.h"
#include "day/HeldTime.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/Timestamp.h"
#include "google/EmailMessage.h"
#include "google/FollowUpWait.h"
#include "google/GmailClient.h"
#include "google/GoogleAccount.h"
#include "list/Interaction.h"
#include "list/Relationship.h"
#include "meetings/Meeting.h"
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
#include "people/HistoryByPerson.h"
#include "people/PeopleBook.h"
#include "sending/MayHaveGone.h"
#include "sending/SendReportsFile.h"
#include "slack/SlackClient.h"
#include "slack/SlackPendingChange.h"
#include "trackers/AwaitedReview.h"
#include "triage/KnownAddressChoice.h"
#include "triage/LeftOut.h"
#include "triage/PromiseLens.h"
#include "triage/ThreadBrief.h"

#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class HttpClient;
class PowerAssertions;
class PowerSource;
class SecretStore;
class UserDefaults;

struct Snapshot;

class CoreState;
class ListState;
class SourcesState;
class AgentsState;
class DayState;
class SyncState;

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
    // What the model works with besides its own state. Tests hand in fakes;
    // the defaults are the running system's, with no folder (nothing saved).
    struct Env {
        // The application's data folder; none keeps everything in memory.
        std::optional<QString> folder;
        // The clock of the tick, the debounced save and the waits.
        Clock* clock = &Clock::system();
        // The keychain and the user defaults; none reads and stores nothing.
        SecretStore* secrets = nullptr;
        UserDefaults* defaults = nullptr;
        // The addresses of the outside services and the client that calls
        // them (none: the process's client).
        Endpoints endpoints = Endpoints::live();
        HttpClient* http = nullptr;
        // Starts the model (its tasks, servers and observers) at the end of
        // construction: the program does; tests start what they test.
        bool start = false;
    };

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

    // Reads the hooks' token from the keychain item "hook_token", or makes a
    // new one and stores it there (agents/AppModelHookToken.cpp).
    void loadHookToken();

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
    // Marks a loop done and releases everything that hangs on it.
    void closeLoop(const QString& id, const QString& text, bool undoable, bool toast,
                   std::optional<Interaction::Outcome> outcome = std::nullopt, bool byJudgment = false,
                   bool quiet = false, std::optional<QString> toastText = std::nullopt);
    // Removes the copy held back for the loop `id` (an in-place change of
    // the held copies) and gives it, if there was one.
    std::optional<Loop> takeHeldCopy(const QString& id);
    // Puts a loop back to open after its send was cancelled or failed.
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
    bool hasLocalWork(const Loop& loop) const;

    // ---- Derived lists (model/AppModelKept.cpp)
    // The loops that need the user now, kept until what they were computed
    // from changes.
    const std::vector<Loop>& needsYou();
    const std::vector<PromiseLens::Group>& promiseGroups();
    const std::vector<PeopleBook::Entry>& peopleEntries();
    std::vector<PeopleBook::Entry> computePeopleEntries();
    // The history indexed by person, built again when the history's length
    // differs from the one it was built from.
    const HistoryByPerson& historyByPerson();
    std::vector<Loop> computeNeedsYou() const;
    std::vector<PromiseLens::Group> computePromiseGroups();
    Pill computePill(const std::vector<Loop>& needsYou) const;
    // The open list: loops not done, not snoozed past now, and no reminder
    // whose moment has not come.
    std::vector<Loop> activeLoops() const;
    // The items of the shown list, in order.
    std::vector<Loop> listLoops();

    // ---- Toasts (model/AppModelToasts.cpp)
    // Shows `toast`, unless it offers no undo while the current one offers
    // undo and is still up.
    void showToast(Toast toast);
    // Opens a web link with the desktop's default handler and tells whether
    // the handler took it. Tests put a recorder here.
    std::function<bool(const QUrl&)> openWebLink = openWebLinkWithDesktop;
    static bool openWebLinkWithDesktop(const QUrl& url);
    // Whether the toast is still up at `t` (false without a toast).
    bool toastVisible(Timestamp t) const;
    // Does what the toast's offer offers; an offer whose operation shows no
    // toast of its own takes the current toast away.
    void acceptOffer(const ToastOffer& offer);

    // Card actions (sending/AppModelCardActions.cpp).
    void stopWaitingLike(const QString& pattern, const TextList& ids);
    void showFewerFrom(const QString& person, const QString& name);

    // Booking a time (day/AppModelBooking.cpp).
    void book(const QString& card, const DateInterval& slot);
    void cancelBooking(const QString& card);

    // Writes into the settings the values an administrator has forced for
    // the settings they manage (shell/AppModelManagedSettings.cpp).
    void applyManagedSettings();

    // The main action on an entry (send, approve, answer, open, hand on,
    // send the recap), titled `title`. Unless `confirmed`, an open entry that
    // needs a look first gets the look-first toast instead; with the classic
    // look a reply with a draft and reasons about its recipients is opened
    // for editing instead. Without an entry, the focused one is meant; with
    // nothing focused, the first item is focused. A press while the day's
    // plan is due only starts the day.
    void actOnFocused(bool confirmed, std::optional<Loop> loop, QString title);

    // The lowercased addresses of the connected Google accounts and their
    // aliases, each once.
    TextList ownAddresses() const;
    // Lowercase address -> display name of the person known by it; the first
    // person met keeps an address shared by several.
    TextMap<QString> displayNamesByAddress() const;
    // True while an agent's question relayed to Slack is unsettled and was
    // asked under six minutes ago (slack/AppModelAgentRelays.cpp).
    bool hasFreshAgentRelay() const;

    // Keeping the machine awake while agents work (model/AppModelKeepAwake.cpp).
    void updateKeepAwake();
    bool wantsKeepAwake() const;
    bool batteryAllowsKeepAwake() const;
    PowerAssertions* powerAssertions = nullptr;
    PowerSource* powerSource = nullptr;

    // Still missing: the Google connection fills the connected accounts and
    // their aliases, and the people book the names of known people. Until
    // they exist, callers and tests set these two directly.
    TextList connectedAddresses;
    TextMap<QString> knownDisplayNames;

    // ---- Services of other areas the list operations call. Each says what
    // is still missing where its area has not been built yet.
    void publishWidgetSnapshot(const std::vector<Loop>& needsYou);
    void reportCardArrived(const Loop& loop);
    void refreshContextSoon();
    void applyContextIndexGate();
    bool isPlanDue();
    void markPlanStarted();
    void markListCleared();
    void playCloseSound(const QString& id, bool wasSending, bool listJustCleared);
    // Lets go of the agent session waiting as "agent-wait:<sessionId>", with
    // no decision.
    void resolveAgentWait(const QString& sessionId);
    void settleAgentRelay(const QString& id, const QString& text);
    void settlePhoneAsk(const QString& id, const QString& text);
    void removeDeliveredNotifications(const QString& id);
    // Takes a hold that has not started off the calendar; tells whether it did.
    bool releaseHold(const Loop& loop);
    void recordInteractionOutcome(const Loop& loop, Interaction::Outcome outcome);
    // The reply statistics per person key of a whole interaction list.
    static TextMap<Relationship> relationshipsFromInteractions(const std::vector<Interaction>& list);
    std::optional<Loop> nextRepeat(const Loop& loop);
    void replaySlackRepliesDuringSend(const QString& id);
    std::vector<Loop> loopsInChosenSource(const std::vector<Loop>& loops) const;

#include "model/AppModelLoopChanges.inc"
#include "model/AppModelMoment.inc"
#include "model/AppModelActivity.inc"
#include "model/AppModelProblems.inc"
#include "model/AppModelAboutYou.inc"
#include "model/AppModelMailAndClosing.inc"
#include "model/AppModelAnswers.inc"
#include "model/AppModelActions.inc"
#include "model/AppModelAgentAsks.inc"
#include "model/AppModelDecisions.inc"
#include "model/AppModelSentCheck.inc"
#include "model/AppModelSlackPartner.inc"
#include "model/AppModelConstruction.inc"
#include "model/AppModelStart.inc"
#include "model/AppModelTasks.inc"
#include "model/AppModelToday.inc"
#include "model/AppModelClosing.inc"
#include "model/AppModelAIPause.inc"
#include "model/AppModelSyncCycles.inc"
#include "model/AppModelNeedsYou.inc"
#include "model/AppModelPill.inc"
#include "model/AppModelTickSteps.inc"
#include "model/AppModelAIClients.inc"
#include "model/AppModelDrafting.inc"
#include "model/AppModelSending.inc"
#include "model/AppModelDayTexts.inc"
#include "model/AppModelSecretsAndAccounts.inc"
#include "model/AppModelDaySummary.inc"
#include "model/AppModelDayNotes.inc"
#include "model/AppModelOnboarding.inc"
#include "model/AppModelGoogleConnect.inc"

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
    // The chat hub, made on the first read of `chats` (context/StandIns.cpp).
    std::unique_ptr<ChatHub> makeChats() override;

  private:
    StateHooks& hooks() { return *this; }

    Env env_;
};

} // namespace brx
