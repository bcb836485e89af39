/*
 * Turns the preferences and the desktop's state into rows, switches and notes for a settings view,
 * and writes the user's changes back. The getters build plain maps at each call, and the key in a
 * switch's map is what setSwitch takes back to find the preference. follow connects the model's
 * signals to changed, on which the view reads the getters again. Two things come from the desktop
 * and are kept here: whether the app opens at login and whether notifications are allowed. refresh
 * reads both when a model is set and when a window of the app gets the focus.
 */
#include "windows/GeneralSettings.h"

#include "ai/DraftingBlocks.h"
#include "capture/WhereYouAreCardModel.h"
#include "foundation/Codec.h"
#include "foundation/LoginItem.h"
#include "google/MailReads.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "triage/GmailClosers.h"
#include "ui/AppUpdater.h"
#include "ui/GlobalHotKey.h"
#include "ui/NotifierKind.h"
#include "ui/ShowMainWindow.h"
#include "ui/Sounds.h"
#include "windows/OnboardingFlow.h"
#include "windows/PhoneCaptureSection.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::windows {

namespace {

// The kinds of notification the user can turn off, with their rows' titles.
struct NotifyRow {
    // Its enumText is what mutedNotifications stores and what follows "notify:" in the row's key,
    // so one text links the row, the switch and the preference.
    NotifierKind kind;
    // Read with fromLatin1, so a title with characters beyond ASCII, such as curly quotes, would
    // come out garbled.
    const char* title;
};
constexpr NotifyRow kNotifyRows[] = {
    {NotifierKind::meetings, "A meeting is about to start"},
    {NotifierKind::theyWrote, "Someone you were waiting to hear from writes"},
    {NotifierKind::fromMeetings, "Something comes out of a meeting"},
    {NotifierKind::heldTime, "Time you held is moved or taken"},
};

// The three keys from any app, in the order the note names them.
struct KeyRow {
    const char* name;
    const char* text;
    // A plain function pointer; the lambdas in the table capture nothing, which is what lets them
    // convert to it.
    bool (*registered)(const ListState&);
};
const KeyRow kKeyRows[] = {
    {"Open Brenvix", "Ctrl+Alt+Space", [](const ListState& l) { return l.shortcutRegistered(); }},
    {"Add something in a line", "Ctrl+Alt+N", [](const ListState& l) { return l.addShortcutRegistered(); }},
    {"Open the next agent waiting on you", "Ctrl+Alt+W", [](const ListState& l) { return l.agentShortcutRegistered(); }},
};

QString whereYouAreTitle() {
    return QStringLiteral("Show what needs you when you open Gmail, Mail, Slack, Linear, GitHub, Granola, Calendar or a "
                          "call");
}

// The key must be one that setSwitch knows: an unknown key changes nothing there, and the switch
// springs back.
QVariantMap switchRow(const QString& key, const QString& title, const QString& help, bool on) {
    return {{QStringLiteral("key"), key},
            {QStringLiteral("title"), title},
            {QStringLiteral("help"), help},
            {QStringLiteral("on"), on}};
}

// Provisional and ephemeral permission count as allowed, so the notice that notifications are off
// stays hidden for them.
bool allowed(Notifier::Authorization status) {
    return status == Notifier::Authorization::authorized || status == Notifier::Authorization::provisional ||
           status == Notifier::Authorization::ephemeral;
}

} // namespace

// The slider has five positions, 0 for a threshold of 0.8 up to 4 for 0.4, so a lower threshold
// stands further toward More. A stored 0.72 gives 0.08 / 0.1, about 0.8, and rounds to position 1;
// 0.95 gives about −1.5 and is held at 0.
int messagesShownPosition(double threshold) {
    // NaN would pass through the clamp, and converting it to int is undefined. Any value that
    // isn't finite gets the middle position.
    if (!std::isfinite(threshold))
        return 2;
    // std::round takes halves away from zero.
    const double position = std::round((0.8 - threshold) / 0.1);
    // Clamped while still a double, so a huge stored value can't overflow the conversion to int.
    return int(std::clamp(position, 0.0, 4.0));
}

// The inverse of messagesShownPosition: position 3 gives 5 / 10.0 = 0.5, which that function turns
// back into 3. A position outside 0 to 4 is held at the nearer end.
double thresholdForPosition(int position) {
    // In tenths, so each position writes its literal (0.8 − 2 × 0.1 would not).
    return double(8 - std::clamp(position, 0, 4)) / 10.0;
}

// Keeps the stored days from 1 to 7, sorted and without repeats: 9, 3, 3, 0 becomes just 3. If
// none is left, the menu shows 2 to 6 and not an empty week; the stored list itself isn't changed.
std::set<int> workDaysForMenu(const DayNumbers& stored) {
    std::set<int> days;
    for (const qint64 day : stored)
        if (day >= 1 && day <= 7)
            days.insert(int(day));
    if (days.empty())
        days = {2, 3, 4, 5, 6};
    return days;
}

// Takes out every copy of the kind first and adds one only when turned off, so turning it off
// twice leaves one entry. With a and b muted, turning a on leaves b; turning a off gives b, a.
// Entries of other kinds keep their order.
TextList mutedAfter(const TextList& muted, const QString& kind, bool on) {
    TextList out;
    for (const QString& entry : muted)
        if (entry != kind)
            out.push_back(entry);
    if (!on)
        out.push_back(kind);
    return out;
}

// One note at most, the login problem before the shortcuts. The keys that aren't registered are
// gathered in the order of the table.
QString generalFooterNote(const AppModel& model, const std::optional<QString>& loginProblem, bool desktopOffersKeys) {
    if (loginProblem)
        return *loginProblem;
    // With the shortcuts switched off, an unregistered key is no problem to report.
    if (!coreState(model).prefs().globalShortcut) return {};
    TextList taken;
    for (const KeyRow& key : kKeyRows)
        if (!key.registered(listState(model))) taken.push_back(QString::fromLatin1(key.text));
    if (taken.empty())
        return {};
    // If the desktop can't offer keys at all, unregistered keys don't mean that another app holds
    // them, so this comes before that message.
    if (!desktopOffersKeys)
        return QStringLiteral("Shortcuts from any app aren't available on this desktop.");
    return QStringLiteral("Another app is already using ") + drafting::andList(taken, QLocale()) +
           QLatin1Char('.');
}

LoginItemAccess autostartLoginItem() {
    return {[] { return LoginItem::opensAtLogin(); }, [](bool on) { return LoginItem::setOpensAtLogin(on); }};
}

NotificationsSettingsOpener gnomeNotificationsSettings() {
    // Looked up at each call and not once, so installing or removing the program while the app
    // runs is noticed.
    const auto program = [] { return QStandardPaths::findExecutable(QStringLiteral("gnome-control-center")); };
    return {[program] { return !program().isEmpty(); },
            [program] {
                // The program can have gone since available was asked, so the path is tested again
                // before it is started. startDetached lets the settings window outlive this app.
                const QString path = program();
                if (!path.isEmpty())
                    QProcess::startDetached(path, {QStringLiteral("notifications")});
            }};
}

// No model is set yet: until setView or setModel gives one, the getters that need it return empty
// or off values.
GeneralSettingsView::GeneralSettingsView(QObject* parent)
    : QObject(parent), login_(autostartLoginItem()), opener_(gnomeNotificationsSettings()) {}

GeneralSettingsView::~GeneralSettingsView() = default;

void GeneralSettingsView::setView(SettingsView* view) {
    if (view == view_)
        return;
    // Stored before follow, whose changed signal makes the view read look, and look asks view_.
    view_ = view;
    follow(view ? &view->model() : nullptr);
}

// Leaves view_ alone, so a view set earlier still decides the look unless setLook has.
void GeneralSettingsView::setModel(AppModel& model) { follow(&model); }

void GeneralSettingsView::setLook(SettingsLook look) {
    look_ = look;
    emit changed();
}

// A look given by setLook wins over the view's; with neither, the full look is used.
SettingsLook GeneralSettingsView::look() const {
    if (look_)
        return *look_;
    return view_ ? view_->look() : SettingsLook::full;
}

void GeneralSettingsView::follow(AppModel* model) {
    // The connections belong to the model followed before. Left in place, its changes would still
    // refresh this page, and following it again would double them.
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    model_ = model;
    if (model_) {
        const auto again = [this] { emit changed(); };
        ListState& list = listState(*model_);
        watching_ = {
            connect(&coreState(*model_), &CoreState::prefsChanged, this, again),
            connect(&list, &ListState::shortcutRegisteredChanged, this, again),
            connect(&list, &ListState::addShortcutRegisteredChanged, this, again),
            connect(&list, &ListState::agentShortcutRegisteredChanged, this, again),
            // Slack and Google decide the summary and the away switch.
            connect(&sourcesState(*model_), &SourcesState::secretsChanged, this, again),
            connect(&sourcesState(*model_), &SourcesState::googleAccountsChanged, this, again),
            // Changes made in the desktop's settings show when the user comes back.
        };
        // Without a QGuiApplication there is no focus to watch, and connecting to a null sender
        // would only fail with a warning.
        if (qGuiApp)
            watching_.push_back(connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
                // The window is null when the focus leaves the app, so the desktop is asked only
                // when one of the app's windows gains it.
                if (window)
                    refresh();
            }));
        refresh();
    }
    // Emitted without a model too, so the view empties its rows when the model is taken away.
    emit changed();
}

void GeneralSettingsView::refresh() {
    refreshLoginItem();
    readNotificationStatus();
}

// An access without isOn reads as off. It signals only on a difference, as this runs at each focus
// change and would otherwise rebuild the view for nothing.
void GeneralSettingsView::refreshLoginItem() {
    const bool on = login_.isOn && login_.isOn();
    if (on == openAtLogin_)
        return;
    openAtLogin_ = on;
    emit changed();
}

void GeneralSettingsView::readNotificationStatus() {
    // Without a notifier there is nobody to ask, and the last known status stays.
    if (!model_ || !listState(*model_).notifier) return;
    // The page can be destroyed while the answer is awaited; the QPointer then turns null, and the
    // coroutine stops before it touches the page.
    const QPointer<GeneralSettingsView> self(this);
    // The lambda captures nothing and gets all it needs as parameters. A coroutine copies its
    // parameters into its own frame, while captures would be lost with this temporary lambda at
    // the first suspension. The notifier's shared_ptr, held the same way, keeps it alive until it
    // answers.
    handOff(
        [](QPointer<GeneralSettingsView> page, std::shared_ptr<Notifier> notifier) -> QCoro::Task<> {
            QCoro::Task<Notifier::Authorization> asking = notifier->notificationSettings();
            Notifier::Authorization answer = co_await asking;
            if (!page)
                co_return;
            // Empty until the first answer arrives, and noticeShown reads that as no notice, so
            // the page doesn't claim that notifications are off before it knows.
            page->notifications_ = answer;
            emit page->changed();
        }(self, listState(*model_).notifier),
        "notification status");
}

// A missing setter is treated as a failed one. The error's own text isn't shown: any failure gives
// the one message from OnboardingFlow, which footerNote then puts before the shortcut notes.
void GeneralSettingsView::setOpenAtLogin(bool on) {
    const std::expected<void, QString> done =
        login_.set ? login_.set(on) : std::expected<void, QString>(std::unexpected(QString()));
    // A success clears an earlier failure, or its message would stay in the footer.
    if (done)
        loginProblem_.reset();
    else
        loginProblem_ = OnboardingFlow::loginItemProblem();
    // The switch shows what the desktop has, not what was asked for.
    openAtLogin_ = login_.isOn && login_.isOn();
    // Signalled even when the value is as before, so a switch the user moved returns to the real
    // state after a failure.
    emit changed();
}

QVariantMap GeneralSettingsView::texts() const {
    QVariantMap texts{
        {QStringLiteral("nameTitle"), QStringLiteral("Your first name")},
        {QStringLiteral("namePlaceholder"), QStringLiteral("First name")},
        {QStringLiteral("nameHelp"), QStringLiteral("Used in greetings and sign-offs")},
        {QStringLiteral("rhythm"), QStringLiteral("Rhythm")},
        {QStringLiteral("rhythmHelp"),
         QStringLiteral("Only what can't wait interrupts you: a meeting about to start, or a coding agent waiting on "
                        "you. Everything else waits for these moments. In a meeting, only the next meeting and an "
                        "agent stopped on you interrupt. On days off, what comes in waits for your next morning "
                        "plan.")},
        {QStringLiteral("workDays"), QStringLiteral("Work days")},
        {QStringLiteral("workDaysHelp"), QStringLiteral("The days your morning plan, midday check-in and wind-down come")},
        {QStringLiteral("notify"), QStringLiteral("Notify me when")},
        {QStringLiteral("notice"),
         QStringLiteral("Notifications are off, so these don't reach you; your plan is in Brenvix when you open it.")},
        {QStringLiteral("messages"), QStringLiteral("Messages")},
        {QStringLiteral("messagesShown"), QStringLiteral("Messages shown")},
        {QStringLiteral("messagesHelp"), QStringLiteral("Slide toward More to also see messages that might need you")},
        {QStringLiteral("fewer"), QStringLiteral("Fewer")},
        {QStringLiteral("more"), QStringLiteral("More")},
        {QStringLiteral("archive"), QStringLiteral("Archiving an email in Gmail closes its card")},
        {QStringLiteral("archiveHelp"),
         QStringLiteral("On, archiving an email in Gmail closes its card here. Off, the card stays until you reply, "
                        "mark it done or dismiss it. Starred and snoozed emails stay either way.")},
        {QStringLiteral("notWaitingOn"), QStringLiteral("Not waiting on")},
        {QStringLiteral("notWaitingOnHelp"),
         QStringLiteral("Brenvix also skips automated mail, such as emails with an unsubscribe link or a “you're "
                        "getting this because” footer.")},
        {QStringLiteral("notWaitingOnFooter"),
         QStringLiteral("Sent emails whose subject starts like these don't become follow-ups.")},
        {QStringLiteral("remove"), QStringLiteral("Remove")},
        {QStringLiteral("softSounds"), QStringLiteral("Soft sounds")},
        {QStringLiteral("softSoundsHelp"),
         QStringLiteral("A breath when you send, a drop of water when you finish something, and a chord when the "
                        "vesk goes out. They follow your desktop's event sounds setting.")},
        {QStringLiteral("listen"), QStringLiteral("Listen")},
        {QStringLiteral("listenHelp"), QStringLiteral("Play the three sounds once")},
        {QStringLiteral("widget"), QStringLiteral("Show names and subjects in the desktop widget")},
        {QStringLiteral("widgetHelp"),
         QStringLiteral("Off, the widget shows only how many things need you and your next meeting.")},
        {QStringLiteral("demo"), QStringLiteral("Show sample data")},
        {QStringLiteral("demoHelp"), QStringLiteral("Add sample cards and meetings to try Brenvix out")},
        {QStringLiteral("tour"), QStringLiteral("Show the welcome tour again")},
        {QStringLiteral("tourHelp"), QStringLiteral("Open the welcome tour in its own window")},
        {QStringLiteral("versionTitle"), QStringLiteral("Version")},
    };
    // The simple look starts from the same map: insert replaces the text of a key that is already
    // there. "computer" is a key that only this look has.
    if (simpleLook()) {
        texts.insert(QStringLiteral("rhythm"), QStringLiteral("Your day"));
        // Emptied and not removed, so the key is still there for a view that reads it.
        texts.insert(QStringLiteral("rhythmHelp"), QString());
        texts.insert(QStringLiteral("workDaysHelp"),
                     QStringLiteral("The days your morning plan, midday check-in and wind-down come. On days off, what "
                                    "comes in waits for your next morning plan."));
        texts.insert(QStringLiteral("notice"), QStringLiteral("Notifications are off"));
        texts.insert(QStringLiteral("messages"), QStringLiteral("What shows"));
        texts.insert(QStringLiteral("fewer"), QStringLiteral("Only clear asks"));
        texts.insert(QStringLiteral("computer"), QStringLiteral("This computer"));
    }
    return texts;
}

QString GeneralSettingsView::firstName() const {
    return model_ ? coreState(*model_).prefs().firstName : QString();
}

// Each map carries the range of hours its menu offers. pickTime checks the same limits, 4 to 11
// and 12 to 23, so a change here needs one there too, or the menu would offer hours that are
// refused.
QVariantList GeneralSettingsView::times() const {
    if (!model_)
        return {};
    const Preferences& p = coreState(*model_).prefs();
    const auto menu = [](const char* key, const char* title, const char* help, qint64 hour, qint64 minute,
                         int first, int last) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("help"), QString::fromUtf8(help)},
                           {QStringLiteral("hour"), int(hour)},
                           {QStringLiteral("minute"), int(minute)},
                           {QStringLiteral("firstHour"), first},
                           {QStringLiteral("lastHour"), last}};
    };
    return {menu("morning", "Morning plan",
                 "When your plan for the day arrives each morning; on a day whose first meeting is earlier, a "
                 "quarter of an hour before it",
                 p.morningHour, p.morningMinute, 4, 11),
            menu("shutdown", "Wind-down",
                 simpleLook() ? "When your day winds down; free times end here too"
                              : "When your end-of-day note arrives; free times end here too",
                 p.shutdownHour, p.shutdownMinute, 12, 23)};
}

QVariantList GeneralSettingsView::workDays() const {
    QVariantList out;
    // The days arrive sorted and without repeats, and never as an empty list while there is a
    // model, because workDaysForMenu fills in its default.
    if (model_)
        for (const int day : workDaysForMenu(coreState(*model_).prefs().workDays))
            out.push_back(day);
    return out;
}

QVariantList GeneralSettingsView::rhythmSwitches() const {
    if (!model_)
        return {};
    // The midday row shows the result of middayCheckIn(), while setSwitch writes
    // middayCheckInChoice, so look at both when changing either.
    const Preferences& p = coreState(*model_).prefs();
    return {switchRow(QStringLiteral("midday"), QStringLiteral("Midday check-in"),
                      simpleLook() ? QStringLiteral("One note when a free stretch begins, if something's due, owed to "
                                                    "your next meeting, or a few replies are waiting")
                                   : QStringLiteral("One note when a free stretch begins, if something's waiting"),
                      p.middayCheckIn()),
            switchRow(QStringLiteral("moveHolds"), QStringLiteral("Move Brenvix's calendar holds without asking"),
                      QStringLiteral("When a meeting lands on time Brenvix held, move it to the next free time, with "
                                     "Undo. Off, Brenvix asks first."),
                      p.moveHoldsOnItsOwn)};
}

QVariantMap GeneralSettingsView::summary() const {
    if (!model_)
        return {};
    // Asks for the simple face whatever look this page has. chooseSummary asks for the same one,
    // so the index the view sends back refers to the same list of options.
    const PhoneSectionFace face = phoneSectionFace(phoneFacts(*model_), SettingsLook::simple);
    QVariantList options;
    for (const SummaryOption& option : face.summaryOptions)
        options.push_back(option.title);
    return {{QStringLiteral("title"), QStringLiteral("Morning summary")},
            {QStringLiteral("help"), face.summaryHelp},
            {QStringLiteral("options"), options},
            {QStringLiteral("index"), face.summaryIndex},
            {QStringLiteral("enabled"), face.summaryEnabled}};
}

QVariantMap GeneralSettingsView::away() const {
    if (!model_)
        return {};
    const PhoneSectionFace face = phoneSectionFace(phoneFacts(*model_), SettingsLook::simple);
    // The map has no key of its own; setSwitch handles this switch under "slackWhenAway". An empty
    // managedNote means there is no note to show.
    return {{QStringLiteral("title"), QStringLiteral("Reach you in Slack when you're away")},
            {QStringLiteral("help"), face.awayHelp},
            {QStringLiteral("on"), face.awayOn},
            {QStringLiteral("enabled"), face.awayEnabled},
            {QStringLiteral("managedNote"),
             face.managedNoteShown ? QStringLiteral("Set by your organization.") : QString()}};
}

// An unknown status counts as no notice, so the getters below can read the status once this is
// true.
bool GeneralSettingsView::noticeShown() const { return notifications_ && !allowed(*notifications_); }

QString GeneralSettingsView::noticeButton() const {
    if (!noticeShown())
        return {};
    // Once denied, only the desktop's settings can change the answer. If they can't be opened from
    // here, the empty text means no button.
    if (*notifications_ == Notifier::Authorization::denied)
        return opener_.available && opener_.available() ? QStringLiteral("Open Notifications settings") : QString();
    return QStringLiteral("Turn on");
}

QString GeneralSettingsView::noticeButtonHelp() const {
    const QString button = noticeButton();
    // A button text exists only while the notice is shown, so past this line there is a status to
    // read.
    if (button.isEmpty())
        return {};
    return *notifications_ == Notifier::Authorization::denied
               ? QStringLiteral("Turn on Brenvix's notifications in your desktop's settings")
               : QStringLiteral("Ask your desktop to let Brenvix notify you");
}

QVariantList GeneralSettingsView::notifySwitches() const {
    QVariantList out;
    if (!model_)
        return out;
    // The preference lists what is off, so a kind it doesn't mention is on, and a newly added kind
    // starts out on.
    const TextList& muted = coreState(*model_).prefs().mutedNotifications;
    for (const NotifyRow& row : kNotifyRows) {
        const QString kind = enumText(row.kind);
        out.push_back(switchRow(QStringLiteral("notify:") + kind, QString::fromLatin1(row.title),
                                QStringLiteral("Off, it waits on your list without a notification"),
                                std::ranges::find(muted, kind) == muted.end()));
    }
    return out;
}

int GeneralSettingsView::messagesShown() const {
    // Without a model, 0.6 gives position 2, the same middle that a stored value that isn't finite
    // gets.
    return messagesShownPosition(model_ ? coreState(*model_).prefs().triageThreshold : 0.6);
}

bool GeneralSettingsView::archiveClosesCards() const {
    // The preference can be unset, and that reads as off.
    return model_ && coreState(*model_).prefs().archiveClosesCards.value_or(false);
}

// "text" is the stored entry, which removeNotWaitingOn needs unchanged; "shown" adds quotes and an
// ellipsis for display and wouldn't match anything there.
QVariantList GeneralSettingsView::notWaitingOn() const {
    QVariantList out;
    if (!model_)
        return out;
    if (simpleLook()) {
        // The simple look lists the subjects as rules of what shows.
        for (const QString& entry : coreState(*model_).prefs().notWaitingOn)
            out.push_back(QVariantMap{
                {QStringLiteral("text"), entry},
                {QStringLiteral("shown"), QStringLiteral("Sent “") + entry + QStringLiteral("…”")},
                {QStringLiteral("rule"), QStringLiteral("Not a follow-up")},
                {QStringLiteral("help"), QStringLiteral("Emails you send whose subject starts like this don't become "
                                                        "follow-ups. Brenvix also skips automated mail.")}});
        return out;
    }
    for (const QString& entry : coreState(*model_).prefs().notWaitingOn)
        out.push_back(QVariantMap{
            {QStringLiteral("text"), entry},
            {QStringLiteral("shown"), QStringLiteral("“") + entry + QStringLiteral("…”")},
            {QStringLiteral("help"), QStringLiteral("Let sent emails starting “") + entry +
                                         QStringLiteral("…” become follow-ups again")}});
    return out;
}

// The order of the list is the order of the rows. Rows that depend on another switch or on the
// look are left out, not greyed, so a view should find a row by its key and not by its position.
QVariantList GeneralSettingsView::computerSwitches() const {
    if (!model_)
        return {};
    const Preferences& p = coreState(*model_).prefs();
    // The state comes from the desktop through openAtLogin_ and not from the preferences, so a
    // change made outside the app shows as well.
    const QVariantMap openAtLogin =
        switchRow(QStringLiteral("openAtLogin"), QStringLiteral("Open Brenvix when you log in"),
                  QStringLiteral("Start Brenvix each time you log in to this computer"), openAtLogin_);
    const QVariantMap askAnywhere =
        switchRow(QStringLiteral("askAnywhere"), QStringLiteral("Hold Ctrl+Alt+A in any app and say someone's name"),
                  QString(), p.askAnywhere);
    // Not const like the two above, because the full look may add a button to it below.
    QVariantMap whereYouAre =
        switchRow(QStringLiteral("showWhereYouAre"), whereYouAreTitle(), QString(), p.showWhereYouAre);
    if (simpleLook()) {
        // The where-you-are panel's switch, and while it is on where the
        // panel hangs, with its example; then the ask switch. The shortcuts
        // come after the voice typing rows.
        QVariantList rows{openAtLogin, whereYouAre};
        // With the panel off, the choice of where it hangs would do nothing, so its row goes away.
        if (p.showWhereYouAre) {
            QVariantMap fromTop = switchRow(QStringLiteral("whereYouAreFromNotch"),
                                            QStringLiteral("Show it from the top of the screen"), QString(),
                                            p.whereYouAreFromNotch);
            fromTop.insert(QStringLiteral("button"), QStringLiteral("Show an example"));
            rows.push_back(fromTop);
        }
        rows.push_back(askAnywhere);
        return rows;
    }
    QVariantList rows{openAtLogin,
                      switchRow(QStringLiteral("globalShortcut"), QStringLiteral("Shortcuts from any app"),
                                QStringLiteral("Ctrl+Alt+Space shows or hides Brenvix; Ctrl+Alt+N adds something in "
                                               "a line, without leaving what you're doing; Ctrl+Alt+W goes to the "
                                               "next coding agent waiting on you"),
                                p.globalShortcut)};
    // The where-you-are panel's switch, with its example while it is on;
    // the glass-sea look has them among its products instead.
    if (!list::usesGlassSea(*model_)) {
        if (p.showWhereYouAre)
            whereYouAre.insert(QStringLiteral("button"), QStringLiteral("Show an example"));
        rows.push_back(whereYouAre);
    }
    rows.push_back(askAnywhere);
    return rows;
}

// The full look already has this switch in computerSwitches. Both use the key "globalShortcut", so
// setSwitch treats them alike, and a page never shows it twice.
QVariantList GeneralSettingsView::computerSwitchesAfterVoice() const {
    if (!model_ || !simpleLook())
        return {};
    return {switchRow(QStringLiteral("globalShortcut"), QStringLiteral("Shortcuts from any app"),
                      QStringLiteral("Work from any app, without leaving what you're doing"),
                      coreState(*model_).prefs().globalShortcut)};
}

QVariantList GeneralSettingsView::shortcutList() const {
    QVariantList out;
    // The list follows the preference and not what is really registered; a key that couldn't be
    // registered is still listed, and footerNote is what names it.
    if (!model_ || !simpleLook() || !coreState(*model_).prefs().globalShortcut) return out;
    for (const KeyRow& key : kKeyRows)
        out.push_back(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(key.name)},
                                  {QStringLiteral("keys"), QString::fromLatin1(key.text)}});
    return out;
}

// The opposite of productsShown while there is a model; without one, both are false.
bool GeneralSettingsView::soundsShown() const { return model_ && !list::usesGlassSea(*model_); }

bool GeneralSettingsView::softSounds() const {
    return model_ && coreState(*model_).prefs().softSounds;
}

QString GeneralSettingsView::footerNote() const {
    if (!model_)
        return {};
    // Answered first, so the hot keys aren't asked for a note that wouldn't use them.
    if (loginProblem_)
        return *loginProblem_;
    // A function in offersKeys_ decides if there is one. Otherwise the model's own hot keys are
    // asked, and the shared ones when the model has none.
    const bool offers =
        offersKeys_
            ? offersKeys_()
            : (modelHotKeys(*model_) ? *modelHotKeys(*model_) : GlobalHotKey::shared()).desktopOffersKeys;
    return generalFooterNote(*model_, loginProblem_, offers);
}

bool GeneralSettingsView::productsShown() const { return model_ && list::usesGlassSea(*model_); }

bool GeneralSettingsView::widgetShowsDetails() const {
    return model_ && coreState(*model_).prefs().widgetShowsDetails;
}

bool GeneralSettingsView::demoMode() const {
    return model_ && coreState(*model_).prefs().demoMode;
}

QString GeneralSettingsView::version() const { return AppUpdater::versionText(); }

void GeneralSettingsView::setFirstName(const QString& name) {
    // An equal name writes nothing, so setting the same name again causes no change of the
    // preferences. An empty name is stored like any other.
    if (model_ && coreState(*model_).prefs().firstName != name)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.firstName = name; });
}

void GeneralSettingsView::pickTime(const QString& key, int hour, int minute) {
    if (!model_ || minute < 0 || minute > 59)
        return;
    const bool morning = key == u"morning";
    // The range depends on the key: 11 is accepted for "morning" and refused for "shutdown", and
    // 12 the other way round. Any other key is refused.
    if ((!morning && key != u"shutdown") || hour < (morning ? 4 : 12) || hour > (morning ? 11 : 23))
        return;
    // Hour and minute are set in one change, so nothing that reacts to it sees the new hour with
    // the old minute.
    coreState(*model_).mutatePrefs([&](Preferences& p) {
        (morning ? p.morningHour : p.shutdownHour) = hour;
        (morning ? p.morningMinute : p.shutdownMinute) = minute;
    });
}

void GeneralSettingsView::setWorkDays(const QVariantList& days) {
    if (!model_)
        return;
    std::set<int> chosen;
    for (const QVariant& day : days) {
        // toInt gives 0 for a value that isn't a number, and the range test then drops it. For 3,
        // 2, 3, 9 the choice becomes 2, 3.
        const int n = day.toInt();
        if (n >= 1 && n <= 7)
            chosen.insert(n);
    }
    // The menu keeps one day; a list of none changes nothing.
    if (chosen.empty())
        return;
    const DayNumbers stored(chosen.begin(), chosen.end());
    if (coreState(*model_).prefs().workDays != stored)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.workDays = stored; });
}

// The one way back for the rows built by switchRow. An unknown key falls through all branches and
// only signals changed.
void GeneralSettingsView::setSwitch(const QString& key, bool on) {
    if (!model_)
        return;
    CoreState& core = coreState(*model_);
    if (key == u"openAtLogin") {
        setOpenAtLogin(on);
    } else if (key.startsWith(u"notify:")) {
        // 7 is the length of "notify:"; what is left is the kind's text.
        const QString kind = key.mid(7);
        // A text that names no kind is dropped, so it can't settle in the muted list, where no row
        // could remove it.
        if (enumFromText<NotifierKind>(kind))
            core.mutatePrefs([&](Preferences& p) { p.mutedNotifications = mutedAfter(p.mutedNotifications, kind, on); });
    } else if (key == u"midday") {
        core.mutatePrefs([&](Preferences& p) { p.middayCheckInChoice = on; });
    } else if (key == u"slackWhenAway") {
        // Managed, or off with Slack gone: the switch springs back.
        if (phoneSectionFace(phoneFacts(*model_), SettingsLook::simple).awayEnabled && core.prefs().slackWhenAway != on)
            core.mutatePrefs([&](Preferences& p) { p.slackWhenAway = on; });
    } else if (key == u"moveHolds") {
        core.mutatePrefs([&](Preferences& p) { p.moveHoldsOnItsOwn = on; });
    } else if (key == u"archive") {
        // Goes through triage and not straight to the preference; "demo" likewise goes through
        // google.
        triage::setArchiveClosesCards(*model_, on);
    } else if (key == u"globalShortcut" || key == u"askAnywhere") {
        const bool global = key == u"globalShortcut";
        // The keys are registered again only on a real change, and only after the preference is
        // stored, since registerHotKeys gets the model alone and no new value.
        if ((global ? core.prefs().globalShortcut : core.prefs().askAnywhere) != on) {
            core.mutatePrefs([&](Preferences& p) { (global ? p.globalShortcut : p.askAnywhere) = on; });
            registerHotKeys(*model_);
        }
    } else if (key == u"showWhereYouAre") {
        if (core.prefs().showWhereYouAre != on)
            core.mutatePrefs([&](Preferences& p) { p.showWhereYouAre = on; });
    } else if (key == u"whereYouAreFromNotch") {
        if (core.prefs().whereYouAreFromNotch != on)
            core.mutatePrefs([&](Preferences& p) { p.whereYouAreFromNotch = on; });
    } else if (key == u"softSounds") {
        core.mutatePrefs([&](Preferences& p) { p.softSounds = on; });
    } else if (key == u"widget") {
        core.mutatePrefs([&](Preferences& p) { p.widgetShowsDetails = on; });
    } else if (key == u"demo") {
        google::setDemoMode(*model_, on);
    }
    // A refused or equal change springs back.
    emit changed();
}

void GeneralSettingsView::chooseSummary(int index) {
    if (!model_)
        return;
    const PhoneSectionFace face = phoneSectionFace(phoneFacts(*model_), SettingsLook::simple);
    // The options are built anew here and can differ from those the view drew, so the index is
    // checked against the current list before it is used.
    if (face.summaryEnabled && index >= 0 && index < int(face.summaryOptions.size())) {
        const MorningSummaryChannel channel = face.summaryOptions[std::size_t(index)].channel;
        if (coreState(*model_).prefs().morningSummaryChoice != channel)
            coreState(*model_).mutatePrefs([channel](Preferences& p) { p.morningSummaryChoice = channel; });
    }
    // Sent even when the choice was refused, so the menu goes back to the stored one.
    emit changed();
}

void GeneralSettingsView::setMessagesShown(int position) {
    // Refused here and not held at the ends, so a stray position never reaches the clamp in
    // thresholdForPosition and changes no preference.
    if (!model_ || position < 0 || position > 4)
        return;
    const double threshold = thresholdForPosition(position);
    // An exact comparison of doubles works for thresholds written here: position 3 gives the same
    // 5 / 10.0 each time.
    if (coreState(*model_).prefs().triageThreshold != threshold)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.triageThreshold = threshold; });
}

void GeneralSettingsView::removeNotWaitingOn(const QString& text) {
    if (!model_)
        return;
    // A reference into the preferences, so it is read only before mutatePrefs changes the list
    // under it.
    const TextList& list = coreState(*model_).prefs().notWaitingOn;
    // Erases every equal entry. The match is exact, with upper and lower case told apart.
    if (std::ranges::find(list, text) != list.end())
        coreState(*model_).mutatePrefs([&](Preferences& p) { std::erase(p.notWaitingOn, text); });
}

void GeneralSettingsView::turnOnNotifications() {
    if (!model_)
        return;
    // Asking to turn them on takes back an earlier refusal. It comes first, so that it holds on
    // both paths below.
    if (coreState(*model_).prefs().notificationsDeclined)
        coreState(*model_).mutatePrefs([](Preferences& p) { p.notificationsDeclined = false; });
    // An unknown status isn't equal to denied and goes on to the new read.
    if (notifications_ == Notifier::Authorization::denied) {
        if (opener_.available && opener_.available() && opener_.open)
            opener_.open();
        // Nothing is read here, as the user has yet to change anything; the focus coming back to
        // the app does that through refresh.
        return;
    }
    // This desktop asks the user nothing: the state is read again.
    readNotificationStatus();
}

void GeneralSettingsView::listen() { Sounds::shared().playExamples(); }

// Doesn't look at showWhereYouAre; it is computerSwitches that adds the example button only while
// that preference is on.
void GeneralSettingsView::showExample() {
    if (model_)
        showGmailWhereYouAre(*model_);
}

void GeneralSettingsView::openWelcomeTour() { openKeptWindow(QStringLiteral("welcome")); }

} // namespace brx::windows
