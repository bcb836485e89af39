// The narrow headers' operations of the app model (model/ModelParts.h and
// its siblings): each hands its call to the model.

#include "model/AppModel.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "state/Snapshot.h"

namespace brx {

// The conversion to QObject needs the full AppModel class. Making it here lets callers that only
// know the forward declaration use the model as a QObject, for instance as the context of a
// connection.
QObject* modelObject(AppModel& model) {
    return &model;
}
const QObject* modelObject(const AppModel& model) {
    return &model;
}
// Takes a pointer and passes null through as null, unlike the reference forms above.
QObject* modelObject(AppModel* model) {
    return model;
}
// The way back from modelObject. Null comes out for a null object and for one that is not an
// AppModel, so check the result.
AppModel* modelFromObject(QObject* object) {
    return qobject_cast<AppModel*>(object);
}

// The constructor and get() are defined here and not in the header, because turning the model into
// the stored object pointer, and back, needs the full class.
template <class Model> GuardedModel<Model>::GuardedModel(Model* model) : object_(model) {}
// The object was an AppModel when it was set, and stays one until QPointer
// clears it.
template <class Model> Model* GuardedModel<Model>::get() const {
    // Null once the model is destroyed, since QPointer then holds null and the cast keeps it. Call
    // get() again after each wait instead of keeping the pointer it gave earlier.
    return static_cast<Model*>(object_.data());
}
// With the template's bodies in this file, other files can link only against the instantiations
// made here. A guard for another model type needs its own line.
template class GuardedModel<AppModel>;
template class GuardedModel<const AppModel>;

// This and the state accessors below return references, not copies: a change made through one is
// seen by the next caller. The const overload is chosen for a const model and gives read access
// only.
CoreState& coreState(AppModel& model) {
    return model.core();
}
const CoreState& coreState(const AppModel& model) {
    return model.core();
}
ListState& listState(AppModel& model) {
    return model.list();
}
const ListState& listState(const AppModel& model) {
    return model.list();
}
SourcesState& sourcesState(AppModel& model) {
    return model.sources();
}
const SourcesState& sourcesState(const AppModel& model) {
    return model.sources();
}
AgentsState& agentsState(AppModel& model) {
    return model.agents();
}
const AgentsState& agentsState(const AppModel& model) {
    return model.agents();
}
DayState& dayState(AppModel& model) {
    return model.day();
}
const DayState& dayState(const AppModel& model) {
    return model.day();
}
SyncState& syncState(AppModel& model) {
    return model.sync();
}
const SyncState& syncState(const AppModel& model) {
    return model.sync();
}
// There is no overload for changing the environment; through this header function it can only be
// read.
const AppModelEnv& envOf(const AppModel& model) {
    return model.env();
}
// The loop comes by value and is moved on, so a caller done with its own can move it in and save a
// copy. Returning a void call is legal, and it stops compiling if the model's method ever starts
// to return something.
void addLoop(AppModel& model, Loop loop) {
    return model.addLoop(std::move(loop));
}
// The edit is passed as a function on a Loop&, so the caller names the entry by id and never has
// to hold a changeable reference to it.
void changeLoop(AppModel& model, const QString& id, const std::function<void(Loop&)>& change) {
    return model.changeLoop(id, change);
}
void takeIncomingLoop(AppModel& model, Loop loop) {
    return model.takeIncomingLoop(std::move(loop));
}
// Four of the parameters are bools, so two of them swapped still compile. Check the order at each
// call: `undoable`, `toast`, then after `outcome` come `byJudgment` and `quiet`. `toast` is a
// switch, and the wording goes in `toastText`.
void closeLoop(AppModel& model, const QString& id, const QString& text, bool undoable, bool toast,
               std::optional<Interaction::Outcome> outcome, bool byJudgment, bool quiet,
               std::optional<QString> toastText) {
    return model.closeLoop(id, text, undoable, toast, outcome, byJudgment, quiet, toastText);
}
// Gives the copy held under this id, or none. The call has an effect beyond its result, on which
// dropDeferredIncoming relies, so it is no mere lookup; use it once and keep what it returns.
std::optional<Loop> takeHeldCopy(AppModel& model, const QString& id) {
    return model.takeHeldCopy(id);
}
// Releases a held copy into the normal path for incoming entries. The copy is taken first and then
// handed to takeIncomingLoop; when none is held under the id, nothing happens.
void takeDeferredIncoming(AppModel& model, const QString& id) {
    if (std::optional<Loop> held = model.takeHeldCopy(id))
        model.takeIncomingLoop(std::move(*held));
}
// Takes the held copy and lets it go, so it never reaches takeIncomingLoop. The cast to void marks
// the unused result as intended.
void dropDeferredIncoming(AppModel& model, const QString& id) { (void)model.takeHeldCopy(id); }
void releaseLoopState(AppModel& model, const QString& id) {
    return model.releaseLoopState(id);
}
void focusNextAfter(AppModel& model, const QString& id) {
    return model.focusNextAfter(id);
}
void refreshPill(AppModel& model) {
    return model.refreshPill();
}
void scheduleSave(AppModel& model) {
    return model.scheduleSave();
}
// Works on a const model, unlike the other saving calls here, so code with read access can ask for
// it too.
void savePrefs(const AppModel& model) {
    return model.savePrefs();
}
void saveIfScheduled(AppModel& model) {
    return model.saveIfScheduled();
}
void saveNow(AppModel& model) {
    return model.saveNow();
}
// The hold is not bound to a scope: whoever passes true has to pass false later, on early returns
// as well.
void setPillRefreshHeld(AppModel& model, bool held) {
    return model.setPillRefreshHeld(held);
}
Snapshot makeSnapshot(const AppModel& model) {
    return model.makeSnapshot();
}
const Loop* findLoop(const AppModel& model, const QString& id) {
    return model.findLoop(id);
}
bool hasLoop(const AppModel& model, const QString& id) {
    return model.hasLoop(id);
}
bool isWorkingOn(const AppModel& model, const Loop& loop) {
    return model.isWorkingOn(loop);
}
// Returns a reference to a list that lives on after the call, and needs a model it may change.
// Copy the list before doing anything that could alter the entries while you walk it.
const std::vector<Loop>& needsYou(AppModel& model) {
    return model.needsYou();
}
// The vector belongs to the caller but the entries do not. Use the pointers at once and do not
// keep them across a wait or a change to the model.
std::vector<const Loop*> needsYouPointers(AppModel& model) {
    return model.needsYouPointers();
}
// The form for a const model: it returns a new vector by value, where needsYou gives a reference.
// The elements are still pointers to entries the caller does not own.
std::vector<const Loop*> computeNeedsYou(const AppModel& model) {
    return model.computeNeedsYou();
}
// Copies of the entries, which stay valid whatever happens to the model later, at the cost of
// copying each one.
std::vector<Loop> needsYouInOrder(const AppModel& model) {
    return model.needsYouInOrder();
}
// A reference, as with needsYou; computePromiseGroups below returns the groups by value instead.
const std::vector<PromiseLens::Group>& promiseGroups(AppModel& model) {
    return model.promiseGroups();
}
std::vector<PromiseLens::Group> computePromiseGroups(AppModel& model) {
    return model.computePromiseGroups();
}
const std::vector<PeopleBook::Entry>& peopleEntries(AppModel& model) {
    return model.peopleEntries();
}
const HistoryByPerson& historyByPerson(AppModel& model) {
    return model.historyByPerson();
}
// Takes the pointer list that computeNeedsYou returns; the overload below takes whole entries, as
// needsYou and needsYouInOrder give them. Callers can pass either without converting.
Pill computePill(const AppModel& model, const std::vector<const Loop*>& needsYou) {
    return model.computePill(needsYou);
}
Pill computePill(const AppModel& model, const std::vector<Loop>& needsYou) {
    return model.computePill(needsYou);
}
std::vector<Loop> activeLoops(const AppModel& model) {
    return model.activeLoops();
}
// Pointers to entries, while listLoops below returns copies; choose the copies when the result has
// to outlive a change.
std::vector<const Loop*> shownLoops(AppModel& model) {
    return model.shownLoops();
}
std::vector<Loop> listLoops(AppModel& model) {
    return model.listLoops();
}
TextMap<QString> namesByAddress(const AppModel& model) {
    return model.namesByAddress();
}
TextMap<QString> displayNamesByAddress(const AppModel& model) {
    return model.displayNamesByAddress();
}
// Shares one read-only table instead of copying the map as namesByAddress does. Whoever holds the
// pointer keeps that table alive, so it can be read for as long as needed.
std::shared_ptr<const TextMap<QString>> namesByAddressTable(const AppModel& model) {
    return model.namesByAddressTable();
}
std::shared_ptr<const TextMap<QString>> displayNamesByAddressTable(const AppModel& model) {
    return model.displayNamesByAddressTable();
}
void recordProblem(AppModel& model, const QString& text, const ErrorSource& source) {
    return model.recordProblem(text, source);
}
void recordProblemWithoutSource(AppModel& model, const QString& text) {
    return model.recordProblemWithoutSource(text);
}
// The source comes first here and the text second, the reverse of recordProblem.
void recordFailure(AppModel& model, const ErrorSource& source, const QString& reason) {
    return model.recordFailure(source, reason);
}
void recordHealth(AppModel& model, const ErrorSource& source, Timestamp at) {
    return model.recordHealth(source, at);
}
bool anySourceFailedSince(const AppModel& model, const std::vector<ErrorSource>& sources, Timestamp since) {
    return model.anySourceFailedSince(sources, since);
}
std::optional<QString> currentProblem(const AppModel& model) {
    return model.currentProblem();
}
bool problemDismissedRecently(const AppModel& model) {
    return model.problemDismissedRecently();
}
bool problemIsDismissed(const AppModel& model) {
    return model.problemIsDismissed();
}
void dismissProblem(AppModel& model) {
    return model.dismissProblem();
}
// Other files post their toasts through this function; mayJoinCall, for one, uses it to refuse a
// sample meeting's call.
void showToast(AppModel& model, Toast toast) {
    return model.showToast(std::move(toast));
}
bool toastVisible(const AppModel& model, Timestamp t) {
    return model.toastVisible(t);
}
TextList listedMessageIDs(const AppModel& model) {
    return model.listedMessageIDs();
}
TextList loggedMessageIDs(const AppModel& model) {
    return model.loggedMessageIDs();
}
TextList accountEmails(const AppModel& model) {
    return model.accountEmails();
}
bool isHeldByOtherAccount(const AppModel& model, const QString& rfcMessageId, const QString& account) {
    return model.isHeldByOtherAccount(rfcMessageId, account);
}
bool hasMessageFromOwnAddress(const AppModel& model, const std::vector<EmailMessage>& messages,
                              const QString& address) {
    return model.hasMessageFromOwnAddress(messages, address);
}
// The model is const and the result is a new map: the caller has to store it for the removal to
// count. The same holds for voiceSamplesWithout and followUpWaitsWithout.
TextMap<ThreadBrief> briefsWithout(const AppModel& model, const TextSet& loopIds) {
    return model.briefsWithout(loopIds);
}
TextMap<TextList> voiceSamplesWithout(const AppModel& model, const QString& account) {
    return model.voiceSamplesWithout(account);
}
TextMap<FollowUpWait> followUpWaitsWithout(const AppModel& model, const QString& account) {
    return model.followUpWaitsWithout(account);
}
TextMap<FollowUpWait> dueFollowUpWaits(const AppModel& model, const QString& account) {
    return model.dueFollowUpWaits(account);
}
TextMap<SlackPendingChange> freshSlackPendingChanges(const AppModel& model) {
    return model.freshSlackPendingChanges();
}
// A plain function that returns the model's task, not a coroutine, so it makes no copy of its
// reference arguments. Await it in the same expression when passing temporaries, which then live
// until the wait is over.
QCoro::Task<bool> saveSecret(AppModel& model, const QString& value, const QString& name) {
    return model.saveSecret(value, name);
}
QCoro::Task<> adoptLateSecrets(AppModel& model) {
    return model.adoptLateSecrets();
}
bool keyringOwesAnswers(const AppModel& model) {
    return model.keyringOwesAnswers();
}
// Nothing is trimmed here; `trimmed` goes on exactly as given, so the caller trims it first.
void followSecretChange(AppModel& model, const QString& name, const QString& trimmed) {
    return model.followSecretChange(name, trimmed);
}
// None and an empty string are different results; test for both where a blank secret is of no use.
std::optional<QString> secret(const AppModel& model, const QString& name) {
    return model.secret(name);
}
bool hasSecret(const AppModel& model, const QString& name) {
    return model.hasSecret(name);
}
// Hands out the model's own set, so adding or removing a name here takes effect directly.
TextSet& unavailableSecrets(AppModel& model) {
    return model.unavailableSecrets;
}
const TextSet& unavailableSecrets(const AppModel& model) {
    return model.unavailableSecrets;
}
bool secretUnavailable(const AppModel& model, const QString& name) {
    return model.secretUnavailable(name);
}
// Looks the name up with find, as the subscript operator of a map would insert a missing key and
// cannot be used on a const model. A name without an entry counts as 0; one stored with 2 gives 2.
int secretChanges(const AppModel& model, const QString& name) {
    const auto it = model.secretChangeCounts.find(name);
    return it == model.secretChangeCounts.end() ? 0 : it->second;
}
void forgetSlack(AppModel& model) {
    return model.forgetSlack();
}
void noteConnectionRemoved(AppModel& model, const QString& kind, const QString& id) {
    return model.noteConnectionRemoved(kind, id);
}
void forgetOtherSlackWorkspaces(AppModel& model, const std::optional<QString>& keeping) {
    return model.forgetOtherSlackWorkspaces(keeping);
}
std::optional<QString> sendAccountNote(const AppModel& model, const Loop& loop) {
    return model.sendAccountNote(loop);
}
void construct(AppModel& model) {
    return model.construct();
}
void installDefaultActions(AppModel& model) {
    return model.installDefaultActions();
}
void start(AppModel& model) {
    return model.start();
}
// Takes the snapshot by value and moves it on. A caller that still needs its own passes a copy.
void applySnapshot(AppModel& model, Snapshot snapshot) {
    return model.applySnapshot(std::move(snapshot));
}
bool keepsLoopInSnapshot(const AppModel& model, const Loop& loop, Timestamp doneCutoff) {
    return model.keepsLoopInSnapshot(loop, doneCutoff);
}
std::vector<LeftOut> recentLeftOut(const AppModel& model) {
    return model.recentLeftOut();
}
std::optional<ThreadBriefs> threadBriefsToSave(const AppModel& model) {
    return model.threadBriefsToSave();
}
void linkHistoryToCards(AppModel& model) {
    return model.linkHistoryToCards();
}
void backfillClosedCardHistory(AppModel& model) {
    return model.backfillClosedCardHistory();
}
void noteVersionRun(AppModel& model, const QString& version) {
    return model.noteVersionRun(version);
}
void registerHotKeys(AppModel& model) {
    return model.registerHotKeys();
}
void mainWindowWillClose(AppModel& model, const std::optional<QString>& windowIdentifier) {
    return model.mainWindowWillClose(windowIdentifier);
}
void didBecomeActive(AppModel& model) {
    return model.didBecomeActive();
}
void willTerminate(AppModel& model) {
    return model.willTerminate();
}
void loadDemoData(AppModel& model) {
    return model.loadDemoData();
}
// A reference to the pointer itself, so callers can set it as well as read it. Assigning a new raw
// pointer does not delete the old object; deal with that one first.
GlobalHotKey*& modelHotKeys(AppModel& model) {
    return model.hotKeys;
}
// Here the slot is a shared pointer: assigning to it gives up the model's share in the old
// delegate, which goes away if no one else holds it.
std::shared_ptr<NotificationDelegate>& notificationDelegate(AppModel& model) {
    return model.notificationDelegate;
}
void refreshContextSoon(AppModel& model) {
    return model.refreshContextSoon();
}
void applyContextIndexGate(AppModel& model) {
    return model.applyContextIndexGate();
}
std::optional<Loop> nextRepeat(AppModel& model, const Loop& loop) {
    return model.nextRepeat(loop);
}
void removeDeliveredNotifications(AppModel& model, const QString& id) {
    return model.removeDeliveredNotifications(id);
}
void actOnFocused(AppModel& model, bool confirmed, std::optional<Loop> loop, QString title) {
    return model.actOnFocused(confirmed, std::move(loop), std::move(title));
}
void showItemFromSimpleLook(AppModel& model, const QString& id) {
    return model.showItemFromSimpleLook(id);
}
bool hasOpenAgentRelay(const AppModel& model) {
    return model.hasOpenAgentRelay();
}
void updateKeepAwake(AppModel& model) {
    return model.updateKeepAwake();
}
bool wantsKeepAwake(const AppModel& model) {
    return model.wantsKeepAwake();
}
bool batteryAllowsKeepAwake(const AppModel& model) {
    return model.batteryAllowsKeepAwake();
}
// Raw pointer slots again, here and in powerSource: they may be replaced through the reference,
// and doing so frees nothing.
PowerAssertions*& powerAssertions(AppModel& model) {
    return model.powerAssertions;
}
PowerSource*& powerSource(AppModel& model) {
    return model.powerSource;
}
bool isPlanDue(AppModel& model) {
    return model.isPlanDue();
}
void markPlanStarted(AppModel& model) {
    return model.markPlanStarted();
}
// Gives the vector itself. Adding to it can move its elements, so do not keep a reference to one
// of them across an insertion.
std::vector<TrackedUsage>& usageTracked(AppModel& model) {
    return model.usageTracked;
}
const std::vector<TrackedUsage>& usageTracked(const AppModel& model) {
    return model.usageTracked;
}
shell::TaskBeats& taskBeats(AppModel& model) {
    return model.taskBeats;
}
std::vector<shell::SyncStep>& syncSteps(AppModel& model) {
    return model.syncSteps;
}
std::vector<shell::GitHubStep>& gitHubSteps(AppModel& model) {
    return model.gitHubSteps;
}
shell::TickHandOffs& tickHandOffs(AppModel& model) {
    return model.tickHandOffs;
}
TextSet& guardedSendsUnderWay(AppModel& model) {
    return model.guardedSendsUnderWay;
}
const TextSet& guardedSendsUnderWay(const AppModel& model) {
    return model.guardedSendsUnderWay;
}
TextList& connectedAddresses(AppModel& model) {
    return model.connectedAddresses;
}
const TextList& connectedAddresses(const AppModel& model) {
    return model.connectedAddresses;
}
TextMap<QString>& knownDisplayNames(AppModel& model) {
    return model.knownDisplayNames;
}
const TextMap<QString>& knownDisplayNames(const AppModel& model) {
    return model.knownDisplayNames;
}
// The slot for a replacement sign-in, set by assigning to the reference. The function gets
// GoogleAuth by reference and returns a task, so that object has to live until the task is done.
std::function<QCoro::Task<GoogleSignInResult>(GoogleAuth& auth, std::optional<QString> loginHint)>&
googleBrowserSignInForTesting(AppModel& model) {
    return model.googleBrowserSignInForTesting;
}

// This slot and those below hold a std::function that callers may assign or call. Calling an empty
// one throws std::bad_function_call, so test it first.
std::function<bool(const QUrl&)>& openWebLink(AppModel& model) {
    return model.openWebLink;
}
std::function<void()>& askNotificationPermission(AppModel& model) {
    return model.askNotificationPermission;
}
std::function<void()>& animateMainWindowClose(AppModel& model) {
    return model.animateMainWindowClose;
}
// The step's name arrives as a view that does not own its characters; a handler that keeps it
// should make a QString of it.
std::function<void(QLatin1StringView step)>& onSyncStep(AppModel& model) {
    return model.onSyncStep;
}

} // namespace brx
