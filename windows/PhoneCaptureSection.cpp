/*
 * Gathers what the settings page needs to know about phone capture, Slack, Gmail and the morning
 * summary, and turns it into rows, switches, picker options and help texts. Data goes one way:
 * phoneFacts reads the model into plain values, phoneSectionFace works out the face from those
 * values alone, and refresh stores both and emits changed. User actions write to the preferences
 * or the capture service, and the face follows when the model's signals lead back to refresh. The
 * key sheet is a separate child object that outlives its closing.
 */
#include "windows/PhoneCaptureSection.h"

#include "capture/PhoneCaptures.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "windows/PhoneCaptureSheet.h"
#include "windows/SettingsView.h"

#include <QUrl>
#include <vector>

namespace brx::windows {

namespace {

using PhoneKind = ConnectionState::Kind;

PhoneRow phoneRow(const char* symbol, const char* logo, const char* title, PhoneKind kind, const QString& text) {
    return {QString::fromUtf8(symbol), QString::fromUtf8(logo), QString::fromUtf8(title), connectionState(kind, text)};
}

// The stored channel is tested before the connections, so a stored Slack choice keeps the Slack
// text even while Slack is disconnected. With Off or no choice, either connection is enough for
// the general text.
QString summaryHelpFor(const PhoneFacts& f) {
    if (f.summary == MorningSummaryChannel::slack)
        return QStringLiteral("At your morning time, in your Slack DM with yourself: the three things that matter most "
                              "today, each with a link that opens it in Brenvix with the reply ready. Slack doesn't "
                              "notify you of messages in your own DM, so look there in the morning.");
    if (f.summary == MorningSummaryChannel::email)
        return QStringLiteral("At your morning time, from your Gmail to you: the three things that matter most today, "
                              "each with a link that opens it in Brenvix with the reply ready.");
    if (f.slackConnected || f.gmailConnected)
        return QStringLiteral("At your morning time, the three things that matter most today, each with a link that "
                              "opens it in Brenvix with the reply ready. Only to you.");
    return QStringLiteral("Connect Slack or Gmail above to get the three things that matter most each morning.");
}

} // namespace

PhoneFacts phoneFacts(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    PhoneFacts f;
    f.captureOn = prefs.phoneCaptureOn;
    // An absent secret and a stored empty one both count as no session.
    f.session = !secret(model, Keychain::brenvixSession).value_or(QString()).isEmpty();
    f.demo = prefs.demoMode;
    f.slackToken = list::slackUserToken(model).has_value();
    // The token alone is not enough: until the identity is known too, slackToken is true and
    // slackConnected false. The Slack row then already shows as working, while the away switch and
    // the summary still treat Slack as not connected.
    f.slackConnected = f.slackToken && sourcesState(model).slackIdentity.has_value();
    f.gmailConnected = !sourcesState(model).googleAccounts().empty();
    f.away = prefs.slackWhenAway;
    // Empty when the organization sets nothing; a set false is still a value and locks the switch
    // like a set true.
    f.managedAway = listState(model).managed(QStringLiteral("SlackWhenAway"));
    f.summary = prefs.morningSummaryChoice;
    f.dropPending = capture::PhoneKeyState::of(model).dropPending();
    f.host = QUrl(sourcesState(model).brenvixServer.base.text).host();
    return f;
}

std::vector<SummaryOption> morningSummaryOptions(const PhoneFacts& f, SettingsLook look) {
    const bool simple = look == SettingsLook::simple;
    std::vector<SummaryOption> options{{QStringLiteral("Off"), MorningSummaryChannel::off}};
    // A stored channel stays on offer after its service is disconnected, so the picker can still
    // show the current choice. With email stored and nothing connected, the options are Off and
    // email.
    if (f.slackConnected || f.summary == MorningSummaryChannel::slack)
        options.push_back({simple ? QStringLiteral("Slack") : QStringLiteral("In Slack"), MorningSummaryChannel::slack});
    if (f.gmailConnected || f.summary == MorningSummaryChannel::email)
        options.push_back({simple ? QStringLiteral("Email") : QStringLiteral("By email"), MorningSummaryChannel::email});
    return options;
}

PhoneSectionFace phoneSectionFace(const PhoneFacts& f, SettingsLook look) {
    const bool simple = look == SettingsLook::simple;
    PhoneSectionFace face;
    // The order of the cases matters. Capture that is on hides a pending drop of an older key, and
    // a pending drop is told before the invitation to set up or to sign in. The last case covers
    // both a missing session and demo mode.
    if (f.captureOn)
        face.rows.push_back(phoneRow("mic", "", "Siri and Shortcuts", PhoneKind::working,
                                     QStringLiteral("On \u00b7 say \u201cHey Siri, Brenvix\u201d")));
    else if (f.dropPending)
        face.rows.push_back(phoneRow(
            "mic", "", "Siri and Shortcuts", PhoneKind::off,
            simple ? QStringLiteral("Turning off\u2026 Brenvix will stop the key when it can reach ") + f.host
                   : QStringLiteral("The old key works until Brenvix reaches the server.")));
    else if (f.session && !f.demo)
        face.rows.push_back(phoneRow("mic", "", "Siri and Shortcuts", PhoneKind::off,
                                     QStringLiteral("\u201cHey Siri, Brenvix, dentist tomorrow at 3\u201d")));
    else
        face.rows.push_back(
            phoneRow("mic", "", "Siri and Shortcuts", PhoneKind::off, QStringLiteral("Needs Brenvix AI: sign in above")));
    // Asks for the token, not the full connection, so this row turns to working before the
    // identity has arrived.
    face.rows.push_back(
        f.slackToken
            ? phoneRow("number", "LogoSlack", "A Slack message to yourself", PhoneKind::working,
                       QStringLiteral("In your DM with yourself: \u201cremind me to call the bank\u201d"))
            : phoneRow("number", "LogoSlack", "A Slack message to yourself", PhoneKind::off,
                       QStringLiteral("Connect Slack above")));
    face.rows.push_back(
        f.gmailConnected
            ? phoneRow("envelope", "LogoGmail", "An email to yourself", PhoneKind::working,
                       QStringLiteral("Subject starting \u201cBrenvix:\u201d, like \u201cBrenvix: book flights\u201d"))
            : phoneRow("envelope", "LogoGmail", "An email to yourself", PhoneKind::off, QStringLiteral("Connect Gmail above")));
    face.setUpEnabled = f.session && !f.demo;

    // The organization's value wins over the user's own, which stays untouched in the preferences.
    face.awayOn = f.managedAway.value_or(f.away);
    // The switch also stays usable while it is on without Slack, so that the user can turn it off;
    // once off, it needs the connection to be turned on again. A managed value disables it in
    // either case.
    face.awayEnabled = (f.slackConnected || f.away) && !f.managedAway;
    face.awayHelp =
        f.slackConnected
            ? QStringLiteral("After a minute and a half away from this computer, Brenvix posts to your Slack DM with "
                             "yourself, as you: your morning plan, to act on with \u201cdone 1\u201d or \u201clater "
                             "2\u201d in its thread, your coding agents' approvals and questions, to answer with yes, no "
                             "or a number, and their finished turns, to reply with your next prompt. Slack doesn't "
                             "notify you of your own messages, so look there when you're away.")
        : simple ? QStringLiteral("Connect Slack in Accounts to get your morning plan and answer your coding agents from "
                                  "your phone")
                 : QStringLiteral("Connect Slack above to get your morning plan and answer your coding agents from your phone");
    face.managedNoteShown = f.managedAway.has_value();
    face.awayNote = f.slackConnected ? QStringLiteral("Posts to your Slack DM with yourself, as you.")
                                     : QStringLiteral("Connect Slack above first.");

    // The full look's list is built in both looks; the simple one then gets its own titles by
    // channel, and Off keeps its title. Channels and order stay the same, so an index means the
    // same option in either look.
    face.summaryOptions = morningSummaryOptions(f, SettingsLook::full);
    if (simple)
        for (SummaryOption& option : face.summaryOptions) {
            if (option.channel == MorningSummaryChannel::slack)
                option.title = QStringLiteral("In your Slack DM");
            else if (option.channel == MorningSummaryChannel::email)
                option.title = QStringLiteral("By email to you");
        }
    // No stored choice counts as Off. A stored Slack or email is sure to be found, since
    // morningSummaryOptions keeps it in the list. With only Gmail connected and email stored, the
    // options are Off at 0 and email at 1, so summaryIndex is 1.
    const MorningSummaryChannel current = f.summary.value_or(MorningSummaryChannel::off);
    for (std::size_t i = 0; i < face.summaryOptions.size(); ++i)
        if (face.summaryOptions[i].channel == current)
            face.summaryIndex = int(i);
    // A stored channel keeps the picker usable with nothing connected, so that the user can still
    // choose Off.
    face.summaryEnabled = f.slackConnected || f.gmailConnected || current != MorningSummaryChannel::off;
    if (!simple)
        face.summaryHelp = summaryHelpFor(f);
    else if (f.slackConnected || f.gmailConnected)
        face.summaryHelp = QStringLiteral("At your morning plan's time, the three things that matter most today, each "
                                          "with a link that opens it in Brenvix with the reply ready. Only to you.");
    else
        face.summaryHelp =
            QStringLiteral("Connect Slack or Gmail in Accounts to get the three things that matter most each morning");
    return face;
}

PhoneCaptureSection::PhoneCaptureSection(QObject* parent) : QObject(parent) {}

// A null view stops the following; refresh then returns early and the last facts and face stay as
// they were.
void PhoneCaptureSection::setView(SettingsView* view) {
    if (view == view_)
        return;
    view_ = view;
    follow(view ? &view->model() : nullptr);
}

void PhoneCaptureSection::setModel(AppModel& model) { follow(&model); }

// Once set, this look overrides the view's for good, as nothing here clears it. The refresh is
// needed because the texts in face_ depend on the look.
void PhoneCaptureSection::setLook(SettingsLook look) {
    look_ = look;
    refresh();
}

// The look set by hand comes first, then the view's, then full when there is neither.
SettingsLook PhoneCaptureSection::look() const {
    if (look_)
        return *look_;
    return view_ ? view_->look() : SettingsLook::full;
}

// Cuts the old model's connections before taking the new model, so a signal from the former one
// can't ask for a refresh any more. The signals go through refreshSoon_, while the call at the end
// reads the new model directly, so the face is up to date on return.
void PhoneCaptureSection::follow(AppModel* model) {
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    model_ = model;
    if (model_) {
        const auto again = [this] { refreshSoon_.ask(); };
        SourcesState& sources = sourcesState(*model_);
        watching_.push_back(connect(&sources, &SourcesState::secretsChanged, this, again));
        watching_.push_back(connect(&sources, &SourcesState::googleAccountsChanged, this, again));
        // The Slack identity, learnt after the token, is followed by a new status.
        watching_.push_back(connect(&sources, &SourcesState::slackStatusChanged, this, again));
        watching_.push_back(connect(&coreState(*model_), &CoreState::prefsChanged, this, again));
        watching_.push_back(connect(&capture::PhoneKeyState::of(*model_), &capture::PhoneKeyState::dropPendingChanged,
                                    this, again));
    }
    refresh();
}

// The facts must be read before the face is made from them, and both are stored before changed
// goes out, because QML reads the getters in answer to it.
void PhoneCaptureSection::refresh() {
    if (!model_)
        return;
    facts_ = phoneFacts(*model_);
    face_ = phoneSectionFace(facts_, look());
    emit changed();
}

QString PhoneCaptureSection::headerHelp() const {
    return QStringLiteral("What you add is read the way Ask reads it: something to do, something you owe someone, a "
                          "reminder for when you next meet them, or something for your calendar.");
}

QString PhoneCaptureSection::setUpHelp() const {
    return QStringLiteral("Make a Shortcut on your iPhone that adds to your list, about two minutes");
}

QString PhoneCaptureSection::turnOffHelp() const {
    return QStringLiteral("Stop taking lines from your phone; the key stops working");
}

QString PhoneCaptureSection::managedNote() const {
    return face_.managedNoteShown ? QStringLiteral("Set by your organization.") : QString();
}

// Flattens each row into a map for QML; the kind goes over as a plain int.
QVariantList PhoneCaptureSection::rows() const {
    QVariantList rows;
    for (const PhoneRow& row : face_.rows)
        rows.push_back(QVariantMap{{QStringLiteral("symbol"), row.symbol},
                                   {QStringLiteral("logo"), row.logo},
                                   {QStringLiteral("title"), row.title},
                                   {QStringLiteral("kind"), int(row.state.kind)},
                                   {QStringLiteral("detail"), row.state.detail},
                                   {QStringLiteral("fullDetail"), row.state.fullDetail}});
    return rows;
}

// The value is the option's position in face_.summaryOptions, the same number that chooseSummary
// takes back and summaryIndex reports.
QVariantList PhoneCaptureSection::summaryOptions() const {
    QVariantList options;
    for (int i = 0; i < int(face_.summaryOptions.size()); ++i)
        options.push_back(QVariantMap{{QStringLiteral("label"), face_.summaryOptions[std::size_t(i)].title},
                                      {QStringLiteral("value"), i}});
    return options;
}

void PhoneCaptureSection::openSheet() {
    if (!model_)
        return;
    // The new sheet is announced before the old one is let go, so bindings move over first.
    // deleteLater puts the deletion off to the event loop, so code still running in the old sheet
    // can finish.
    PhoneCaptureSheet* old = sheet_;
    sheet_ = new PhoneCaptureSheet(*model_, this, look());
    sheetOpen_ = true;
    emit sheetChanged();
    if (old)
        old->deleteLater();
}

// Keeps the sheet object and has it forget its key. A second call does nothing, since sheetOpen_
// is already false.
void PhoneCaptureSection::closeSheet() {
    if (!sheetOpen_)
        return;
    sheetOpen_ = false;
    if (sheet_)
        sheet_->forget();
    emit sheetChanged();
}

void PhoneCaptureSection::turnOff() {
    if (!model_)
        return;
    // Not tied to the window: closing it does not stop the drop.
    handOff(capture::stopPhoneCapture(*model_), "phone capture off");
    // Reads the model straight away instead of waiting for one of the followed signals.
    refresh();
}

void PhoneCaptureSection::setAway(bool on) {
    // The enabled flag is checked here as well as in the view, so a call from QML can't write a
    // preference that the organization manages.
    if (!model_ || !face_.awayEnabled) {
        emit changed(); // the switch springs back
        return;
    }
    // Only the preference is written; face_ is left alone and follows through prefsChanged and
    // refresh.
    coreState(*model_).mutatePrefs([on](Preferences& p) { p.slackWhenAway = on; });
}

void PhoneCaptureSection::chooseSummary(int index) {
    // The index comes from the view and is checked against the present options, whose number
    // changes with the connections. A refused choice emits changed so that the picker reads
    // summaryIndex again.
    if (!model_ || !face_.summaryEnabled || index < 0 || index >= int(face_.summaryOptions.size())) {
        emit changed();
        return;
    }
    // The channel is stored, not the index, because positions shift: email is 2 with Slack on
    // offer and 1 without. Choosing Off stores an explicit off, no longer an unset choice.
    const MorningSummaryChannel channel = face_.summaryOptions[std::size_t(index)].channel;
    coreState(*model_).mutatePrefs([channel](Preferences& p) { p.morningSummaryChoice = channel; });
}

} // namespace brx::windows
