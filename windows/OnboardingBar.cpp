/*
 * Works out the three footer buttons as plain data and carries out their presses. barInputs takes
 * a snapshot of the flow, the preferences and the sources, and bar turns it into a BarRow. Clicks
 * arrive from QML through OnboardingBarState and keys through takeBarKeys and pressBarKey; both
 * end in the same press functions. These build the row afresh before acting, so a press is judged
 * by the state of that moment and not by what was last drawn.
 */
#include "windows/OnboardingBar.h"

#include "data/DataSharing.h"
#include "foundation/Keychain.h"
#include "google/GoogleConnect.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingSample.h"
#include "windows/WorkRole.h"

#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

namespace brx::windows {

namespace {

const QString kNextHelp = QStringLiteral("Go to the next page (Return)");
const QString kAskHelp = QStringLiteral("Your desktop asks whether Brenvix may send notifications (Return)");

// Makes a button that shows; a default BarButton{} is hidden, which is how the functions below say
// that there is none.
BarButton button(const QString& title, const QString& help, bool disabled = false) {
    return {title, help, true, disabled, {}};
}

// The way past a page whose question is still open. Once it is answered the button is hidden, and
// pressBarKey then leaves Escape to others.
BarButton secondaryButton(const BarInputs& in) {
    using P = OnboardingPage;
    const auto skip = [](const char* help) { return button(QStringLiteral("Skip"), QString::fromUtf8(help)); };
    switch (in.page) {
    case P::role:
        return in.roleChosen ? BarButton{} : skip("Go on without saying; drafts still learn your voice (Escape)");
    case P::sample:
        return in.sampleSent ? BarButton{} : skip("Go on without trying the sample (Escape)");
    case P::voice:
        return in.voicePlain ? skip("Keep drafts matched to each thread; they still learn from your edits (Escape)")
                             : BarButton{};
    case P::connect:
        return in.signsInWithGoogle ? button(QStringLiteral("Use samples for now"),
                                             QStringLiteral("Go on with sample data; connect in Settings any time "
                                                            "(Escape)"))
                                    : BarButton{};
    case P::people:
        // A typed name hides Skip, so Escape cannot pass over a name not yet added. Blanks alone
        // count as nothing typed.
        return in.priorityPeopleEmpty && in.typedPerson.trimmed().isEmpty()
                   ? skip("Go on; star anyone on their card later (Escape)")
                   : BarButton{};
    case P::notes:
        // The optional is tested for holding a value, not for the value itself: a held false
        // counts as settled and hides this button too.
        return !in.notificationsOn && !in.requestingNotifications
                   ? button(QStringLiteral("Not now"),
                            QStringLiteral("Go on without notifications; turn them on later in Settings (Escape)"))
                   : BarButton{};
    default:
        return {};
    }
}

QString readyTitle(const BarInputs& in) {
    return in.gmailConnected ? QStringLiteral("Open my day") : QStringLiteral("Open Brenvix");
}

// The primary button's first matching row for the page.
std::pair<BarButton, BarAction> primaryButton(const BarInputs& in) {
    using P = OnboardingPage;
    using A = BarAction;
    // A case either returns its own button or breaks to the shared Continue at the end, which also
    // serves the pages without a case.
    switch (in.page) {
    case P::welcome:
        return {button(QStringLiteral("Begin"), QStringLiteral("Start the short setup (Return)")),
                in.serverReadsGmail ? A::agreeThenAdvance : A::advance};
    case P::places:
        if (in.nothingPicked)
            return {button(QStringLiteral("Continue"), QStringLiteral("Pick at least one to continue"), true), A::none};
        break;
    case P::connect:
        if (in.signsInWithGoogle) {
            // The order of the tests matters: with a service client that has no session, the title
            // is "Sign in with Google" even when hasGoogleClient is false.
            BarButton b = in.serviceClientWithoutSession
                              ? button(QStringLiteral("Sign in with Google"),
                                       QStringLiteral("Sign in with your own Google account, not a shared one, in "
                                                      "your browser (Return)"))
                          : !in.hasGoogleClient
                              ? button(QStringLiteral("Set up Gmail"), gmailSetupHelp())
                              : button(QStringLiteral("Connect Gmail"),
                                       QStringLiteral("Sign in with Google in your browser (Return)"));
            // Only the title changes while signing in; the button stays enabled with the same
            // action.
            if (in.signingInToGoogle)
                b.title = QStringLiteral("Waiting for Google…");
            return {b, A::googleSignIn};
        }
        // Reached only without Google sign-in, where secondaryButton gives nothing, so the samples
        // are offered here instead.
        if (!in.somethingConnected)
            return {button(QStringLiteral("Use samples for now"),
                           QStringLiteral("Go on with sample data; connect in Settings any time (Return)")),
                    A::advance};
        break;
    case P::people:
        // With "Ann" typed, Return adds her; pressPrimary then clears the field, and the next
        // Return goes on to the next page.
        if (!in.typedPerson.trimmed().isEmpty())
            return {button(QStringLiteral("Add"), QStringLiteral("Put them first (Return)")), A::addTypedPerson};
        break;
    case P::day:
        // In a quick first run the day page takes the title of the ready page, but its action is
        // still a plain advance.
        if (in.quickFirstRun)
            return {button(readyTitle(in), kNextHelp), A::advance};
        break;
    case P::notes:
        if (in.requestingNotifications)
            return {button(QStringLiteral("Waiting…"), kAskHelp, true), A::none};
        if (!in.notificationsOn)
            return {button(QStringLiteral("Send me this each morning"), kAskHelp), A::askForNotifications};
        break;
    case P::ready:
        return {button(readyTitle(in), QStringLiteral("Close this tour and open Brenvix (Return)")), A::advance};
    default:
        break;
    }
    return {button(QStringLiteral("Continue"), kNextHelp), A::advance};
}

} // namespace

BarRow bar(const BarInputs& in) {
    BarRow row;
    if (in.page != OnboardingPage::welcome && !in.firstShown) {
        row.back = button(QStringLiteral("Back"), QStringLiteral("Go back to the previous page (Ctrl+[)"));
        if (in.glass)
            row.back.symbol = QStringLiteral("chevron.left");
    }
    row.secondary = secondaryButton(in);
    std::tie(row.primary, row.action) = primaryButton(in);
    // On the sample page the button is hidden until the sample is sent, yet the row's action is
    // still advance. Whoever acts on a row must therefore test shown first.
    row.primary.shown = !(in.page == OnboardingPage::sample && !in.sampleSent);
    // The notes page already has its button disabled by now; this holds the primary button back on
    // the other pages as well while the desktop's answer is awaited.
    if (in.requestingNotifications)
        row.primary.disabled = true;
    return row;
}

BarInputs barInputs(const OnboardingFlow& flow) {
    const AppModel& model = flow.model();
    const Preferences& prefs = coreState(model).prefs();
    const auto shown = flow.shown();
    BarInputs in;
    in.page = flow.step();
    // The test for an empty list must come first, as front() may not be called on one.
    in.firstShown = !shown.empty() && shown.front() == flow.step();
    in.glass = flow.glass();
    in.serverReadsGmail = !prefs.serverGmail.empty();
    in.quickFirstRun = flow.quickFirstRun();
    in.gmailConnected = flow.gmailConnected();
    // A stored role that workRoleNamed does not know counts as not chosen, so the role page still
    // offers Skip.
    in.roleChosen = prefs.role && workRoleNamed(*prefs.role);
    in.sampleSent = flow.sampleSent();
    // Read only for the voice page; elsewhere the default stays, and no other page's buttons look
    // at it. The same holds for the connect block below.
    if (in.page == OnboardingPage::voice)
        in.voicePlain = voiceIsPlain(model);
    if (in.page == OnboardingPage::connect) {
        in.signsInWithGoogle = signsInWithGoogle(flow);
        in.signingInToGoogle = sourcesState(model).signingInToGoogle();
        // True when a service client is present but no session secret is stored for it, which puts
        // the sign-in title first in primaryButton.
        in.serviceClientWithoutSession = sourcesState(model).brenvixClient.has_value() &&
                                         !hasSecret(model, QString(Keychain::brenvixSession));
        in.hasGoogleClient = google::googleOAuthClient(model).has_value();
        in.somethingConnected = !list::connectedSourceNames(model).empty();
    }
    in.priorityPeopleEmpty = prefs.priorityPeople.empty();
    in.typedPerson = flow.typedPerson();
    in.nothingPicked = flow.picked().isEmpty();
    in.notificationsOn = flow.notificationsOn();
    in.requestingNotifications = flow.requestingNotifications();
    return in;
}

void pressBack(OnboardingFlow& flow) {
    if (bar(barInputs(flow)).back.shown)
        flow.goBack();
}

void pressSecondary(OnboardingFlow& flow) {
    if (!bar(barInputs(flow)).secondary.shown)
        return;
    // Leaving the notes page this way counts as an answer and is noted as declined. It has to
    // happen before advance, after which step() may name another page.
    if (flow.step() == OnboardingPage::notes) {
        flow.setNotificationsAnswered(true);
        coreState(flow.model()).mutatePrefs([](Preferences& p) { p.notificationsDeclined = true; });
    }
    flow.advance();
}

void pressPrimary(OnboardingFlow& flow) {
    const BarRow row = bar(barInputs(flow));
    if (!row.primary.shown || row.primary.disabled)
        return;
    AppModel& model = flow.model();
    switch (row.action) {
    case BarAction::none:
        return;
    case BarAction::advance:
        flow.advance();
        return;
    case BarAction::agreeThenAdvance:
        data::agreeToDataSharing(model);
        flow.advance();
        return;
    case BarAction::googleSignIn:
        startGoogleSignIn(flow);
        return;
    case BarAction::addTypedPerson:
        addPriorityPerson(model, flow.typedPerson());
        // Without clearing the name the button would remain Add and Return would never leave the
        // page.
        flow.setTypedPerson(QString());
        return;
    case BarAction::askForNotifications:
        flow.setNotificationsAnswered(true);
        // Takes back an earlier "Not now".
        coreState(model).mutatePrefs([](Preferences& p) { p.notificationsDeclined = false; });
        // Set before the request goes out: if the answer came at once, setting it afterwards would
        // leave the bar waiting.
        flow.setRequestingNotifications(true);
        flow.requestNotifications();
        return;
    }
}

bool pressBarKey(OnboardingFlow& flow, int key, Qt::KeyboardModifiers modifiers) {
    // With a dialog of the flow open, Return and Escape belong to that dialog, so no key is taken.
    if (!flow.confirmingAgent().isEmpty() || !flow.setup().isEmpty())
        return false;
    // Enter on the number pad carries the keypad modifier; without it the key compares as a plain
    // Return. Shift+Return still does not match.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const BarRow row = bar(barInputs(flow));
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // False lets the key travel on to the item with the focus, as a hidden or disabled button
        // must not swallow it.
        if (!row.primary.shown || row.primary.disabled)
            return false;
        pressPrimary(flow);
        return true;
    }
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (!row.secondary.shown)
            return false;
        pressSecondary(flow);
        return true;
    }
    if (key == Qt::Key_BracketLeft && mods == Qt::ControlModifier) {
        if (!row.back.shown)
            return false;
        pressBack(flow);
        return true;
    }
    return false;
}

void takeBarKeys(QWindow& window, OnboardingFlow& flow) {
    // The filter lives as long as the window and may outlast the flow, so it holds a weak pointer
    // and takes no key once the flow is gone.
    takeFooterKeys(window, [flow = QPointer<OnboardingFlow>(&flow)](const QKeyEvent& key) {
        return flow && pressBarKey(*flow, key.key(), key.modifiers());
    });
}

OnboardingBarState::OnboardingBarState(QObject* parent) : OnboardingPageView(parent) {}

void OnboardingBarState::followMore(OnboardingFlow& flow) {
    follow(&sourcesState(flow.model()), &SourcesState::signingInToGoogleChanged);
    // The connect page's buttons follow a token that lands while it shows.
    follow(&sourcesState(flow.model()), &SourcesState::secretsChanged);
}

// Built anew for each property read. Without a flow the default row has all three buttons hidden.
BarRow OnboardingBarState::row() const { return flow() ? bar(barInputs(*flow())) : BarRow{}; }

namespace {
// QML looks the values up by these keys, so a key renamed here must be renamed there too.
QVariantMap buttonMap(const BarButton& b) {
    return {{QStringLiteral("title"), b.title},
            {QStringLiteral("help"), b.help},
            {QStringLiteral("shown"), b.shown},
            {QStringLiteral("disabled"), b.disabled},
            {QStringLiteral("symbol"), b.symbol}};
}
} // namespace

QVariantMap OnboardingBarState::back() const { return buttonMap(row().back); }
QVariantMap OnboardingBarState::secondary() const { return buttonMap(row().secondary); }
QVariantMap OnboardingBarState::primary() const { return buttonMap(row().primary); }

void OnboardingBarState::pressBack() {
    // The windows:: prefix is needed: inside the class the member of the same name hides the free
    // function.
    if (OnboardingFlow* f = flow())
        windows::pressBack(*f);
}
void OnboardingBarState::pressSecondary() {
    if (OnboardingFlow* f = flow())
        windows::pressSecondary(*f);
}
void OnboardingBarState::pressPrimary() {
    if (OnboardingFlow* f = flow())
        windows::pressPrimary(*f);
}

} // namespace brx::windows
