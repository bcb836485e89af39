/*
 * Turns the model's account state into rows, captions and sheets for the settings page, and turns
 * presses back into work on the model. Signals from the model ask for a refresh, which rebuilds
 * the row lists together with pressable_, the table of controls behind them. A button carries only
 * its key, its place in that table; press() looks the control up again and run() carries out its
 * action. Longer work is handed off as coroutines, and those that come back to the page hold a
 * QPointer to it, because it may be gone by then. State that several methods share, such as
 * setup_, addingConnector_ and deletingAll_, is changed first and then announced with changed().
 */
#include "windows/AccountSettingsPage.h"
#include "day/RemoveGoogle.h"

#include "connectors/CustomConnectors.h"
#include "connectors/GranolaNotes.h"
#include "connectors/MCPClient.h"
#include "connectors/RecipeConnectors.h"
#include "connectors/RecipeSignIn.h"
#include "connectors/RemindersConnector.h"
#include "context/ContextIndexing.h"
#include "data/DataSharing.h"
#include "data/UsageReporter.h"
#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "google/DriveConnection.h"
#include "google/GoogleConnect.h"
#include "meetings/GranolaConnect.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "panel/SourceHealthLine.h"
#include "platform/LinkOpener.h"
#include "service/BrenvixSignIn.h"
#include "service/SessionCheck.h"
#include "trackers/GitHubConnect.h"
#include "trackers/GitHubSignIn.h"
#include "trackers/LinearSync.h"
#include "windows/AccountsGoogleRows.h"
#include "windows/AccountsSourceRows.h"
#include "windows/EraseAllData.h"
#include "windows/ExportSaveDialog.h"
#include "windows/ServiceAccountRow.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using accounts::RowAction;
using accounts::RowControl;

// The actions whose operations this build does not have yet: their
// controls show, disabled, with the reason in their help.
bool accountActionBuilt(RowAction action) {
    switch (action) {
    // Connecting a to-do service needs the MCP sign-in.
    case RowAction::connectRecipe:
        return bool(connectors::recipeSignIn());
    // An action without a case of its own counts as built, so a new one can be pressed as soon as
    // run() handles it.
    default:
        return true;
    }
}

// Appended to a control's own help, hence the leading separator: "Sign in" becomes "Sign in · not
// in this build yet".
const QString kNotBuiltHelp = QStringLiteral(" · not in this build yet");

// Deleting all data on this computer, with the model's notifier.
QCoro::Task<TextList> eraseHere(const AppModel& model) {
    Notifier* notifier = listState(model).notifier.get();
    // Without a notifier the erase isn't started; the list that comes back holds one line saying
    // what couldn't be done.
    if (!notifier)
        co_return TextList{QStringLiteral("the notifications (no notifier to take them back)")};
    QCoro::Task<TextList> erasing = eraseAllLocalDataForGood(model, *notifier);
    co_return co_await std::move(erasing);
}

} // namespace

windows::AccountSettingsPage::AccountSettingsPage(AppModel& model, QObject* parent)
    : AccountSettingsPage(model, SettingsLook::full, parent) {}

windows::AccountSettingsPage::AccountSettingsPage(AppModel& model, SettingsLook look, QObject* parent)
    : QObject(parent), model_(model), look_(look), syncProblem_(new list::SyncProblemLineModel(model, this)),
      googleRows_(new AccountRowList(this)), driveRows_(new AccountRowList(this)),
      messageRows_(new AccountRowList(this)), taskRows_(new AccountRowList(this)),
      otherAppRows_(new AccountRowList(this)) {
    // The slots ask refreshSoon_ instead of calling refresh() themselves. State that the rows or
    // the account controls are built from needs its signal in this list, or the page keeps showing
    // the old value until something else refreshes it.
    const auto again = [this] { refreshSoon_.ask(); };
    SourcesState& sources = sourcesState(model_);
    connect(&sources, &SourcesState::brenvixAccountChanged, this, again);
    connect(&sources, &SourcesState::googleAccountsChanged, this, again);
    connect(&sources, &SourcesState::secretsChanged, this, again);
    connect(&coreState(model_), &CoreState::prefsChanged, this, again);
    connect(&sources, &SourcesState::connectedConnectorsChanged, this, again);
    connect(&sources, &SourcesState::remindersConnectedChanged, this, again);
    connect(&sources, &SourcesState::driveAccountsChanged, this, again);
    connect(&sources, &SourcesState::slackStatusChanged, this, again);
    connect(&sources, &SourcesState::slackHeldByChanged, this, again);
    connect(&listState(model_), &ListState::healthChanged, this, again);
    connect(&coreState(model_), &CoreState::loopsChanged, this, again);
    connect(&dayState(model_), &DayState::granolaConnectedChanged, this, again);
    connect(&dayState(model_), &DayState::granolaEmailChanged, this, again);
    connect(&agentsState(model_), &AgentsState::githubNeedsRepositoriesChanged, this, again);
    connect(&syncState(model_), &SyncState::sourceLeasesChanged, this, again);
    // While the page is hidden, the request stays in the list state, and appeared() takes it when
    // the page is shown again. Opening it here regardless would put up a sheet nobody sees, which
    // the reset in appeared() would then close.
    connect(&listState(model_), &ListState::pendingSetupChanged, this, [this] {
        if (shown_)
            takePendingSetup();
    });
    // This callable and the two below it are looked up when an app is added, all data is deleted
    // or an export path is asked for, so replacing one takes effect from the next such use.
    signInToServer = [this](QUrl server) { return connectors::signInToMCPServer(model_, std::move(server)); };
    eraseLocal = [this] { return eraseHere(model_); };
    askSavePath = &windows::askExportSavePath;
    // setupText() reads the presenter's guide and GitHub sheet, so QML has to read it again when
    // the presenter replaces them.
    presenter_.onReplaced([this] { emit changed(); });
    refresh();
    takePendingSetup();
}

// Starts a connection without a row's button, so the checks in press() don't apply here. Only
// Google uses externalId, as the address hint for its sign-in; an empty one means no hint. A
// provider other than these five does nothing.
void windows::AccountSettingsPage::connectHere(const QString& provider, const QString& externalId) {
    if (provider == u"google") {
        RowControl google;
        google.action = RowAction::connectGoogle;
        google.argument = externalId;
        run(google);
    } else if (provider == u"slack") {
        openSetup(SetupSheet::slack);
    } else if (provider == u"github") {
        openSetup(SetupSheet::github);
    } else if (provider == u"linear") {
        openSetup(SetupSheet::linear);
    } else if (provider == u"granola") {
        RowControl granola;
        granola.action = RowAction::connectMeetingNotes;
        run(granola);
    }
}

void windows::AccountSettingsPage::checkServiceAccount() {
    // The whole session check: renewed when due, signed in again when the
    // service refuses the session, and the account read again.
    handOff(service::checkBrenvixSession(model_), "session check");
}

void windows::AccountSettingsPage::appeared() {
    shown_ = true;
    // The first showing has nothing to reset, since the constructor has just refreshed the page
    // and taken a waiting setup.
    if (!appearedOnce_) {
        appearedOnce_ = true;
        return;
    }
    // A return to the page starts it afresh: open sheets, questions and old notes go. The flags of
    // work still under way (exporting_, deletingAll_, addingKnown_, signingOutMeetingNotes_) are
    // left alone, because the coroutines that set them clear them. The reset has to come before
    // takePendingSetup(), which may open a sheet that a later reset would close again.
    setup_ = std::nullopt;
    afterAgreeing_ = std::nullopt;
    presenter_.close();
    disconnecting_ = std::nullopt;
    confirmingDeleteAll_ = false;
    deleteProblem_ = std::nullopt;
    exportNote_ = std::nullopt;
    addingConnector_ = std::nullopt;
    addConnectorProblem_ = std::nullopt;
    refresh();
    checkServiceAccount();
    takePendingSetup();
}

void windows::AccountSettingsPage::disappeared() { shown_ = false; }

// Reads the service account, its controls and the rows in one go and sends a single changed() at
// the end, so QML doesn't read new controls beside old rows.
void windows::AccountSettingsPage::refresh() {
    state_ = serviceAccountState(model_);
    const ServiceAccountControls c = serviceAccountControls(model_);
    controls_ = int(c.kind);
    controlTitle_ = c.title;
    controlHelp_ = c.help;
    controlCaption_ = c.caption;
    menuHeading_ = c.heading;
    menuAddresses_ = QStringList(c.addresses.begin(), c.addresses.end());
    anotherAccount_ = c.anotherAccount;
    refreshRows();
    emit changed();
}

// Describes a control for the view and enters it in pressable_ in the same step. The key is the
// table's size just before the entry is added, so it equals the entry's place: with four entries
// in the table, a menu with two items gets key 4 and its items get 5 and 6. rowTitle_ must already
// name the control's row, as it is stored with each entry for keyOf().
QVariantMap windows::AccountSettingsPage::controlMap(const RowControl& control) {
    const bool built = accountActionBuilt(control.action);
    QVariantMap map{{QStringLiteral("title"), control.title},
                    {QStringLiteral("help"), built ? control.help : control.help + kNotBuiltHelp},
                    {QStringLiteral("prominent"), control.prominent},
                    {QStringLiteral("enabled"), control.enabled && built && !underWay(control)},
                    {QStringLiteral("destructive"), control.destructive},
                    {QStringLiteral("key"), int(pressable_.size())}};
    // The stored copy keeps the control's own enabled flag, without the built and under-way checks
    // that went into the map; press() and run() make those checks again. It must be added before
    // the loop below, or the first item would take the key already given to the menu.
    pressable_.emplace_back(rowTitle_, control);
    QVariantList items;
    for (const RowControl& item : control.items) {
        // An item's map has no help to carry a reason, so one that isn't built or is under way is
        // simply disabled.
        QVariantMap entry{{QStringLiteral("title"), item.title},
                          {QStringLiteral("enabled"),
                           item.enabled && accountActionBuilt(item.action) && !underWay(item)},
                          {QStringLiteral("divider"), item.dividerBefore},
                          {QStringLiteral("key"), int(pressable_.size())}};
        pressable_.emplace_back(rowTitle_, item);
        items << entry;
    }
    map.insert(QStringLiteral("menu"), control.isMenu());
    map.insert(QStringLiteral("items"), items);
    return map;
}

std::vector<windows::AccountRowItem>
windows::AccountSettingsPage::rowItems(const std::vector<accounts::AccountRowFacts>& rows) {
    std::vector<AccountRowItem> items;
    items.reserve(rows.size());
    for (const accounts::AccountRowFacts& row : rows) {
        // Set before the row's controls are mapped, so that keyOf() can tell apart buttons with
        // the same title, such as a "Disconnect" in each of two rows.
        rowTitle_ = row.title;
        QVariantList controls;
        for (const RowControl& control : row.trailing)
            controls << controlMap(control);
        const ConnectionState state = look_ == SettingsLook::simple ? headlineOnly(row.state) : row.state;
        // The id stays empty here, because AccountRowList::follow() fills it in. The kind goes out
        // as a number, which is the form AccountRowLook takes in QML.
        items.push_back({QString(), row.symbol, row.logo, row.logoInk, int(state.kind), row.title, state.detail,
                         state.fullDetail, std::move(controls)});
    }
    return items;
}

// Rebuilds the key table and all five lists together. Keys count on through the groups, so one
// group can't be rebuilt alone: its new keys would no longer fit the table. For the same reason an
// extra control in an early row shifts the keys of all later ones, and those rows then count as
// changed too. It sends no changed(); the callers do that.
void windows::AccountSettingsPage::refreshRows() {
    pressable_.clear();
    const accounts::GoogleGroup google = accounts::googleGroup(accounts::googleFacts(model_));
    googleRows_->follow(rowItems(google.rows));
    addLineShown_ = google.showsAddLine;
    addLineProblem_ = google.addLineProblem;
    // The add line belongs to no row, so its control is stored under an empty row title instead of
    // the title of the last Google row.
    rowTitle_ = QString();
    addAccount_ = google.showsAddLine ? controlMap(google.addAccount) : QVariantMap();
    // There is one Drive row or none; with none, the list follows an empty set, which clears a row
    // left from before.
    driveRows_->follow(google.drive ? rowItems({*google.drive}) : std::vector<AccountRowItem>());
    const accounts::SourceFacts facts = accounts::sourceFacts(model_);
    messageRows_->follow(rowItems(accounts::messageRows(facts)));
    taskRows_->follow(rowItems(accounts::taskRows(facts)));
    // The group is built with the name of the app being added, which is why addKnown() refreshes
    // the rows both after setting that name and after clearing it.
    otherAppRows_->follow(rowItems(accounts::otherAppsGroup(model_, addingKnown_).rows));
}

QStringList windows::AccountSettingsPage::groupTitles() const {
    return {QStringLiteral("Email and calendar"), QStringLiteral("Messages and meetings"),
            QStringLiteral("Tasks and code"), QStringLiteral("Other apps"), QStringLiteral("Your data")};
}

// None for a key outside the table, including the -1 that keyOf() gives when it finds nothing. A
// key holds only until the next refreshRows(); after that the same number may stand for another
// control.
std::optional<RowControl> windows::AccountSettingsPage::control(int key) const {
    if (key < 0 || key >= int(pressable_.size()))
        return std::nullopt;
    return pressable_[std::size_t(key)].second;
}

// Finds menu items as well as buttons, since both are in the table. If two entries share row and
// title, the one built first wins.
int windows::AccountSettingsPage::keyOf(const QString& row, const QString& title) const {
    for (std::size_t i = 0; i < pressable_.size(); ++i)
        if (pressable_[i].first == row && pressable_[i].second.title == title)
            return int(i);
    return -1;
}

void windows::AccountSettingsPage::press(int key) {
    // A copy, not a reference into pressable_: the meeting-notes sign-out rebuilds that table
    // before run() returns, and a reference would then point at a destroyed entry.
    const std::optional<RowControl> pressed = control(key);
    // The key may come from a button drawn before the last refresh, so what the view showed as
    // enabled is checked again here. A menu's own key does nothing; its items have keys of their
    // own.
    if (!pressed || !pressed->enabled || pressed->isMenu() || !accountActionBuilt(pressed->action))
        return;
    run(*pressed);
}

bool windows::AccountSettingsPage::underWay(const RowControl& control) const {
    return control.action == RowAction::disconnectMeetingNotes && signingOutMeetingNotes_;
}

// The control may come from the table or be made on the spot by connectHere(), which sets just the
// action and at times the argument. A case must therefore cope with the other fields at their
// defaults, as openSetup does with a missing sheet.
void windows::AccountSettingsPage::run(const RowControl& c) {
    // The connects keep no guard: a sign-in pressed again while one runs
    // starts another (the user may have closed the browser tab of the
    // first), and the newer one takes over. The meeting-notes sign-out
    // keeps its own: its call tells the service the user signs out, and a
    // second press while it is out would tell it again.
    if (underWay(c))
        return;
    switch (c.action) {
    case RowAction::none:
        return;
    case RowAction::connectGoogle: {
        // The press itself counts as the agreement, and it is recorded before the sign-in starts,
        // whatever becomes of the sign-in. connectMeetingNotes does the same, while openSetup()
        // shows the sharing sheet before Google's.
        data::agreeToDataSharing(model_);
        // An empty argument becomes no hint at all, so that the sign-in isn't handed an empty
        // address as if one had been chosen.
        std::optional<QString> hint = c.argument.isEmpty() ? std::nullopt : std::optional(c.argument);
        handOff(google::connectGoogle(model_, std::move(hint), c.flag), "Google sign-in");
        return;
    }
    case RowAction::openSetup:
        if (c.sheet)
            openSetup(*c.sheet);
        return;
    case RowAction::confirmDisconnectGoogle:
        // Only raises the question. The account is removed in confirmDisconnect(), which reads the
        // address from here.
        disconnecting_ = c.argument;
        emit changed();
        return;
    case RowAction::connectDrive:
        handOff(google::reconnectDrive(model_, c.argument), "Google Drive sign-in");
        return;
    case RowAction::disconnectDrive:
        google::turnOffDrive(model_, c.argument);
        return;
    case RowAction::connectReminders:
        handOff(connectors::connectReminders(model_), "Reminders connect");
        return;
    case RowAction::disconnectReminders:
        connectors::disconnectReminders(model_);
        return;
    case RowAction::openGitHubInstall:
        // The App's page on the GitHub web host this build is set up for.
        if (const QUrl page = GitHubSignIn::installURL(envOf(model_).endpoints.githubWeb, c.argument);
            page.isValid())
            (void)openLink(Url(page.toString(QUrl::FullyEncoded)));
        return;
    case RowAction::removeCustomConnector:
        handOff(connectors::removeCustomConnector(model_, c.argument), "removing an app");
        return;
    case RowAction::addKnownConnector: {
        // One known app is added at a time: until the first has come back, a press on another does
        // nothing, because addingKnown_ has room for a single name.
        if (addingKnown_)
            return;
        const QString name = c.title;
        handOff(addKnown(name, c.argument), "adding an app");
        return;
    }
    case RowAction::addOtherConnector:
        // An empty string, not an empty optional: a set optional means the alert is open, and its
        // text is what stands in the field. The old problem goes too, or alertMessage() would show
        // it in place of the instructions.
        addingConnector_ = QString();
        addConnectorProblem_ = std::nullopt;
        emit changed();
        return;
    case RowAction::connectRecipe:
        handOff(connectors::connectRecipe(model_, c.argument), "to-do service sign-in");
        return;
    case RowAction::disconnectConnector:
        connectors::disconnectRecipe(model_, c.argument);
        return;
    case RowAction::connectMeetingNotes:
        data::agreeToDataSharing(model_);
        handOff(meetings::connectMeetingNotes(model_), "meeting-notes sign-in");
        return;
    case RowAction::disconnectMeetingNotes:
        handOff(signOutMeetingNotes(), "meeting-notes sign-out");
        return;
    case RowAction::disconnectGitHub:
        trackers::disconnectGitHub(model_, true);
        return;
    case RowAction::disconnectLinear:
        trackers::disconnectLinear(model_, true);
        return;
    }
}

QCoro::Task<> windows::AccountSettingsPage::signOutMeetingNotes() {
    // The page can be destroyed while the call is out. The QPointer is null then, so after the
    // wait no member may be touched before it has been checked.
    QPointer<AccountSettingsPage> self(this);
    // Raised before the call and followed by refreshRows(), so the control is already disabled
    // while the service is being told, and underWay() turns away a press that still gets through.
    signingOutMeetingNotes_ = true;
    refreshRows();
    emit changed();
    QCoro::Task<void> signingOut = meetings::disconnectMeetingNotes(model_);
    co_await std::move(signingOut);
    if (!self)
        co_return;
    signingOutMeetingNotes_ = false;
    refreshRows();
    emit changed();
}

// Name and server are taken by value because the caller's strings may be gone when the coroutine
// resumes after its wait.
QCoro::Task<> windows::AccountSettingsPage::addKnown(QString name, QString server) {
    QPointer<AccountSettingsPage> self(this);
    addingKnown_ = name;
    refreshRows();
    emit changed();
    QCoro::Task<std::optional<QString>> adding = accounts::addCustomConnector(model_, server, signInToServer);
    std::optional<QString> failed = co_await std::move(adding);
    if (!self)
        co_return;
    // A failure opens the add alert with the server's address filled in and the reason as its
    // message, so the user can correct it and try again from there. On success neither is touched.
    if (failed) {
        addConnectorProblem_ = failed;
        addingConnector_ = server;
    }
    // Cleared before the rows are rebuilt, or the group would still be built as if the app were
    // being added. It must be cleared after a failure as well, since run() starts no other known
    // app while it is set.
    addingKnown_ = std::nullopt;
    refreshRows();
    emit changed();
}

void windows::AccountSettingsPage::setAddingConnector(const QString& typed) {
    // Text that arrives after the alert has closed is dropped; storing it would set the optional
    // and open the alert again. Unchanged text sends no changed(), so a field bound to this value
    // doesn't set off another round.
    if (!addingConnector_ || *addingConnector_ == typed)
        return;
    addingConnector_ = typed;
    emit changed();
}

QString windows::AccountSettingsPage::alertMessage() const {
    // The last failure takes the place of the instructions until the alert is opened afresh from
    // its button or the page is shown again.
    return addConnectorProblem_.value_or(
        QStringLiteral("Paste the address of the app's MCP server, then sign in to it. Brenvix only reads from it: "
                       "when you write to someone, it asks the app about them, for the draft."));
}

void windows::AccountSettingsPage::connectTyped() {
    // The text is copied out before the alert closes, since closing it clears the only place that
    // holds it. If adding fails, addTyped() puts the text back.
    const QString typed = addingConnector_.value_or(QString());
    addingConnector_ = std::nullopt;
    emit changed();
    handOff(addTyped(typed), "adding an app");
}

// Unlike addKnown() this marks no row as being added, so it doesn't rebuild the rows itself. A
// failure reopens the alert with what the user typed and the reason.
QCoro::Task<> windows::AccountSettingsPage::addTyped(QString typed) {
    QPointer<AccountSettingsPage> self(this);
    QCoro::Task<std::optional<QString>> adding = accounts::addCustomConnector(model_, typed, signInToServer);
    std::optional<QString> failed = co_await std::move(adding);
    if (!self)
        co_return;
    if (failed) {
        addConnectorProblem_ = failed;
        addingConnector_ = typed;
    }
    emit changed();
}

void windows::AccountSettingsPage::cancelAdding() {
    addingConnector_ = std::nullopt;
    emit changed();
}

QString windows::AccountSettingsPage::disconnectTitle() const {
    return QStringLiteral("Disconnect ") + disconnecting_.value_or(QString()) + QStringLiteral("?");
}

QString windows::AccountSettingsPage::disconnectMessage() const {
    return disconnecting_ ? google::accountRemovalNote(model_, *disconnecting_) : QString();
}

void windows::AccountSettingsPage::confirmDisconnect() {
    // The address is taken out before the question closes. A second confirm then finds none and
    // removes nothing, so one question leads to at most one removal.
    const std::optional<QString> address = disconnecting_;
    disconnecting_ = std::nullopt;
    emit changed();
    if (address)
        handOff(google::removeGoogleAccount(model_, *address, true), "Google disconnect");
}

void windows::AccountSettingsPage::cancelDisconnect() {
    disconnecting_ = std::nullopt;
    emit changed();
}

QString windows::AccountSettingsPage::deleteAllMessage() const {
    return QStringLiteral("Brenvix deletes your Brenvix account at ") + serviceHostName(model_) +
           QStringLiteral(", if you signed in, and removes its access at Google and Granola. It takes its hooks out "
                          "of Claude Code and Codex, deletes your list, history, settings and saved sign-ins from "
                          "this computer, and quits. The Slack and GitHub apps you installed stay until you remove "
                          "them there. This can't be undone.");
}

QStringList windows::AccountSettingsPage::dialogWords() const {
    return {QStringLiteral("Connect"), QStringLiteral("Cancel"), QStringLiteral("Disconnect")};
}

void windows::AccountSettingsPage::askDeleteAll() {
    // The question isn't raised again while a deletion is running.
    if (deletingAll_)
        return;
    confirmingDeleteAll_ = true;
    emit changed();
}

void windows::AccountSettingsPage::cancelDeleteAll() {
    confirmingDeleteAll_ = false;
    emit changed();
}

namespace {

// Deleting everything tells the meeting-notes service the user signs out;
// what it answers, or that it fails, changes nothing.
QCoro::Task<> signOutOfMeetingNotes(ModelPointer model) {
    if (!model || !dayState(*model).granolaConnected()) co_return;
    // Both shared pointers are held in the coroutine, so the client outlives the call even if the
    // day state lets go of its notes in the meantime.
    const std::shared_ptr<GranolaNotes> notes = dayState(*model).granola;
    const std::shared_ptr<MCPClient> client = notes ? notes->client() : nullptr;
    if (!client)
        co_return;
    (void)co_await client->callTool(QStringLiteral("sign_out"), {});
}

QCoro::Task<> eraseContextIndex(ModelPointer model) {
    if (!model)
        co_return;
    co_await context::stopIndexRun(*model, true);
}

} // namespace

void windows::AccountSettingsPage::confirmDeleteAll() {
    // The question closes in either case, but with a deletion already running no second one is
    // started.
    confirmingDeleteAll_ = false;
    if (deletingAll_) {
        emit changed();
        return;
    }
    handOff(deleteAll(), "deleting all data");
}

QCoro::Task<> windows::AccountSettingsPage::deleteAll() {
    // Two pointers for two lifetimes: the page may close while the deletion goes on, and the model
    // is still needed afterwards to report a failure.
    QPointer<AccountSettingsPage> self(this);
    ModelPointer model(&model_);
    // A QCoro task runs at once up to its first wait, so this flag is up before confirmDeleteAll()
    // returns and a second confirm already finds it.
    deletingAll_ = true;
    emit changed();
    data::DeleteAllSteps steps;
    // This step and the two below hold the model pointer and check it when they run, not when they
    // are put together, because the model may have gone between the two.
    steps.signOutMeetingNotes = [model] { return signOutOfMeetingNotes(model); };
    steps.stopContextIndexing = [model] { return eraseContextIndex(model); };
    steps.stopWork = [model] {
        if (model)
            runStep(appWiring().stopTasks, *model);
    };
    steps.eraseLocal = eraseLocal;
    QCoro::Task<std::optional<QString>> deleting = data::deleteAllData(model_, std::move(steps));
    std::optional<QString> failed = co_await std::move(deleting);
    // Whether or not the page is still there, a failure reaches the user.
    if (failed && model) recordProblemWithoutSource(*model, *failed);
    if (!self)
        co_return;
    // Without a failure this is none, which also clears the problem left by an earlier try.
    deleteProblem_ = failed;
    deletingAll_ = false;
    emit changed();
}

QString windows::AccountSettingsPage::sendingPromise() const {
    // The promise has to match the setting: with messages to the user's own Slack DM turned on,
    // the plain sentence would be untrue. A change of the preferences refreshes the page, so the
    // words follow.
    return coreState(model_).prefs().slackWhenAway
               ? QStringLiteral(
                     "Nothing goes out from your accounts unless you press Send, apart from what goes to "
                     "your own Slack DM when you're away.")
               : QStringLiteral("Nothing goes out from your accounts unless you press Send.");
}

QStringList windows::AccountSettingsPage::legalWords() const {
    return {QStringLiteral("By connecting, you agree to Brenvix's"), QStringLiteral("Terms"), QStringLiteral("and"),
            QStringLiteral("Privacy Policy"), QStringLiteral("·")};
}

QString windows::AccountSettingsPage::termsHelp() const {
    return QStringLiteral("Open Brenvix's Terms at ") + serviceHostName(model_);
}

QString windows::AccountSettingsPage::privacyHelp() const {
    return QStringLiteral("Open the Privacy Policy at ") + serviceHostName(model_);
}

QString windows::AccountSettingsPage::agreementHelp() const {
    return data::dataSharingAgreed(model_) ? QStringLiteral("See how Brenvix uses what it reads, or withdraw")
                                           : QStringLiteral("See how Brenvix uses what it reads, and agree");
}

void windows::AccountSettingsPage::openServicePage(const QString& path) {
    const QString host = serviceHostName(model_);
    // Without a host there is no page to open, and the link would be left with a scheme and a path
    // alone.
    if (host.isEmpty())
        return;
    QUrl page;
    // Put together from parts instead of joined text, so QUrl does the encoding and the scheme
    // stays https whatever the host is.
    page.setScheme(QStringLiteral("https"));
    page.setHost(host);
    page.setPath(path);
    (void)openLink(Url(page.toString(QUrl::FullyEncoded)));
}

void windows::AccountSettingsPage::openTerms() { openServicePage(QStringLiteral("/terms")); }

void windows::AccountSettingsPage::openPrivacy() { openServicePage(QStringLiteral("/privacy")); }

void windows::AccountSettingsPage::openAgreement() {
    setup_ = SetupSheet::sharing;
    emit changed();
}

windows::DataSharingSheet* windows::AccountSettingsPage::sharingSheet() const {
    // Null unless the sharing sheet is the open one, even when the object exists from an earlier
    // opening.
    if (setup_ != SetupSheet::sharing)
        return nullptr;
    // Made when first asked for and then kept, so closed is connected once; connecting on each
    // call would run closeSetup() several times for one close.
    if (!sharingSheet_) {
        auto* self = const_cast<AccountSettingsPage*>(this);
        sharingSheet_ = new DataSharingSheet(model_, self);
        // Its buttons did what they do; closing it opens what waited for the
        // agreement.
        connect(sharingSheet_, &DataSharingSheet::closed, self, &AccountSettingsPage::closeSetup);
    }
    return sharingSheet_;
}

void windows::AccountSettingsPage::agreeAndClose() {
    // GitHub's sheet has buttons of its own.
    if (setup_ == SetupSheet::github)
        return;
    // The agreement must be recorded first: closeSetup() reads it to decide whether the waiting
    // sheet may open, and in the other order that sheet would be dropped.
    data::agreeToDataSharing(model_);
    closeSetup();
}

QString windows::AccountSettingsPage::usageCaption() const {
    return QStringLiteral("Which steps and features you use, as names and counts: never what your messages say, or "
                          "who they're with.");
}

QString windows::AccountSettingsPage::usageHelp() const {
    return QStringLiteral("Send which features you use, as names and counts, to help improve Brenvix");
}

bool windows::AccountSettingsPage::sharesUsage() const {
    return coreState(model_).prefs().shareUsage;
}

void windows::AccountSettingsPage::setShareUsage(bool on) {
    // Setting the value it already has neither saves the preferences nor touches the queue.
    if (coreState(model_).prefs().shareUsage == on) return;
    coreState(model_).mutatePrefs([on](Preferences& p) { p.shareUsage = on; });
    savePrefs(model_);
    // Turning sharing off also throws away what is queued, so usage gathered before the switch but
    // not yet sent doesn't go out later.
    if (!on && listState(model_).usage) listState(model_).usage->discardQueue();
}

QString windows::AccountSettingsPage::exportCaption() const {
    // Running work comes before the last result, and the last result before the general
    // description. The note from an earlier export stays stored meanwhile and is replaced when the
    // new one ends.
    if (exporting_)
        return QStringLiteral("Saving…");
    return exportNote_.value_or(
        QStringLiteral("Your cards, history, and what Brenvix learned, as one file. Never your keys or sign-ins."));
}

QString windows::AccountSettingsPage::exportHelp() const {
    return QStringLiteral("Save your cards, history and what Brenvix learned as a JSON file");
}

QString windows::AccountSettingsPage::deleteCaption() const {
    return deletingAll_ ? QStringLiteral("Deleting…")
                        : QStringLiteral("Your Brenvix account, Brenvix's access to your accounts, and everything on "
                                         "this computer");
}

QString windows::AccountSettingsPage::deleteHelp() const {
    return QStringLiteral("Delete everything and quit Brenvix; asks first, can't be undone");
}

QString windows::AccountSettingsPage::proposedExportName() const {
    // Takes the time from the environment's clock, the one the model runs on, not from the system
    // directly.
    return data::exportFileName(envOf(model_).clock->now());
}

void windows::AccountSettingsPage::chooseExport() {
    if (exporting_)
        return;
    // The dialog answers through a callback, possibly after the page has closed; the path is then
    // dropped.
    QPointer<AccountSettingsPage> self(this);
    askSavePath(proposedExportName(), [self](const QString& path) {
        if (self)
            self->exportTo(path);
    });
}

void windows::AccountSettingsPage::exportTo(const QString& path) {
    // An empty path means there is nowhere to save. exporting_ is checked again because another
    // export may have started since chooseExport() looked.
    if (path.isEmpty() || exporting_)
        return;
    handOff(saveExportTo(path), "exporting the data");
}

QCoro::Task<> windows::AccountSettingsPage::saveExportTo(QString path) {
    QPointer<AccountSettingsPage> self(this);
    exporting_ = true;
    emit changed();
    QCoro::Task<std::optional<QString>> saving = data::saveExport(model_, path);
    const std::optional<QString> failed = co_await std::move(saving);
    if (!self)
        co_return;
    exporting_ = false;
    // The note names only the file, not its folder: a path ending in "Backups/mine.json" gives
    // "Saved to mine.json." A failure keeps its reason after the colon.
    exportNote_ = failed ? QStringLiteral("Couldn't save it: ") + *failed
                         : QStringLiteral("Saved to ") + QFileInfo(path).fileName() + QStringLiteral(".");
    emit changed();
}

QString windows::AccountSettingsPage::setupTitle() const {
    if (!setup_)
        return {};
    switch (*setup_) {
    case SetupSheet::google: return QStringLiteral("Set up Google");
    case SetupSheet::slack: return QStringLiteral("Set up Slack");
    case SetupSheet::github: return QStringLiteral("Connect GitHub");
    case SetupSheet::linear: return QStringLiteral("Set up Linear");
    case SetupSheet::sharing: return QStringLiteral("What Brenvix reads, and where it goes");
    }
    // Reached only by a value outside the named cases; a new sheet needs its own case above, or it
    // opens without a title.
    return {};
}

// The sheets that ask for a paste show their guide, GitHub's its sign-in
// sheet (whose status line this is); the consent sheet records or keeps the
// agreement.
QString windows::AccountSettingsPage::setupText() const {
    if (!setup_ || presenter_.guide())
        return {};
    if (const GitHubSheetModel* sheet = presenter_.gitHubSheet())
        return sheet->statusLine();
    if (*setup_ == SetupSheet::sharing)
        return data::dataSharingAgreed(model_)
                   ? QStringLiteral("You agreed to let Brenvix send what it reads to its service and AI providers, to "
                                    "sort your messages and draft replies.")
                   : QStringLiteral("To sort your messages and draft replies, Brenvix sends what it reads to its "
                                    "service and AI providers. Nothing is sent until you agree.");
    return {};
}

QString windows::AccountSettingsPage::setupAgree() const {
    // The label is empty when there is nothing to agree to: another sheet is open, or the
    // agreement has already been given.
    return setup_ == SetupSheet::sharing && !data::dataSharingAgreed(model_) ? QStringLiteral("Agree") : QString();
}

QString windows::AccountSettingsPage::setupClose() const {
    // Uses the same condition as setupAgree(), so "Not Now" stands beside "Agree" and "Close"
    // stands alone. Change one and the other has to follow.
    return setup_ == SetupSheet::sharing && !data::dataSharingAgreed(model_) ? QStringLiteral("Not Now")
                                                                            : QStringLiteral("Close");
}

void windows::AccountSettingsPage::signOut() {
    // The service is told in the background; its failures do not matter here.
    (void)service::signOutOfBrenvix(model_);
    // Doesn't wait for the service's answer, so the page is redrawn right after the press.
    refresh();
}

void windows::AccountSettingsPage::signIn() {
    handOff(service::signInToBrenvixInBrowser(model_, std::nullopt), "Brenvix sign-in");
}

void windows::AccountSettingsPage::signInWith(const QString& address) {
    handOff(service::signInToBrenvix(model_, address), "Brenvix sign-in");
}

void windows::AccountSettingsPage::openSetup(SetupSheet sheet) {
    // Google's sheet waits for the agreement. Without it the sharing sheet opens first and
    // afterAgreeing_ remembers Google; after "Agree", closeSetup() opens Google's sheet, and after
    // "Not Now" it opens nothing.
    if (sheet == SetupSheet::google && !data::dataSharingAgreed(model_)) {
        afterAgreeing_ = SetupSheet::google;
        setup_ = SetupSheet::sharing;
    } else {
        setup_ = sheet;
    }
    // GitHub's sheet signs in with a code as it opens (or says why it can't).
    if (setup_ == SetupSheet::github)
        presenter_.openGitHub(model_, gitHubSignIn);
    else
        presenter_.open(model_, *setup_);
    emit changed();
}

void windows::AccountSettingsPage::closeSetup() {
    const bool agreed = data::dataSharingAgreed(model_);
    const std::optional<SetupSheet> next = agreed ? afterAgreeing_ : std::nullopt;
    // Cleared whether or not the user agreed, so a waiting sheet gets one chance. Without this,
    // closing Google's sheet after agreeing would find Google still waiting and open it again.
    afterAgreeing_ = std::nullopt;
    setup_ = next;
    if (next)
        presenter_.open(model_, *next);
    else
        presenter_.close();
    emit changed();
}

void windows::AccountSettingsPage::takePendingSetup() {
    const std::optional<SetupSheet> pending = listState(model_).pendingSetup();
    if (!pending)
        return;
    // Taken out of the list state before the sheet opens, so one request opens one sheet. If the
    // change signal leads back here, that round finds nothing pending and returns; the local copy
    // still holds the sheet to open.
    listState(model_).setPendingSetup(std::nullopt);
    openSetup(*pending);
}

} // namespace brx
