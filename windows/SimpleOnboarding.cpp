/*
 * Runs a three-page first run as a small state machine whose footer is worked out afresh from the
 * model whenever it is asked for. A press or a key reads footer() to see what is shown, then acts
 * on it; the paths that go on end in advance(), which moves one page further or finishes. Model
 * changes come in as signals and go out as changed(), upon which the views read the button maps
 * again. appeared() and disappeared() bracket the time in which settings are saved and a completed
 * notification request may move the flow on.
 */
#include "windows/SimpleOnboarding.h"

#include "agents/AgentHookSetup.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/LoginItem.h"
#include "google/GoogleConnect.h"
#include "google/MailReads.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SettingsSave.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "ui/Appearance.h"
#include "ui/Notifier.h"
#include "windows/Onboarding.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingNotes.h"
#include "windows/WorkRole.h"

#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::windows {

namespace {

// QML looks these keys up as text, so a key renamed here fails at run time and not at build time.
QVariantMap simpleButtonMap(const SimpleFooterButton& b) {
    return {{QStringLiteral("title"), b.title},
            {QStringLiteral("help"), b.help},
            {QStringLiteral("shown"), b.shown},
            {QStringLiteral("disabled"), b.disabled}};
}

// A default SimpleFooterButton is hidden, so a button that simpleFooter() does not set through
// this stays off the page.
SimpleFooterButton shownButton(QString title, QString help) { return {std::move(title), std::move(help), true, false}; }

// The connect page's primary button while nothing is connected.
void connectPrimary(const SimpleFooterInputs& in, SimpleFooter& f) {
    // This case has to come before the others: with a built-in client and no session the last
    // branch could match as well, and its wording lacks the hint to use one's own account.
    if (in.builtInClient && !in.serviceSession) {
        f.primary = shownButton(QStringLiteral("Sign in with Google"),
                                QStringLiteral("Sign in with your own Google account, not a shared one, in your "
                                               "browser (Return)"));
        f.action = SimpleFooterAction::googleSignIn;
    } else if (!in.googleClient) {
        // Without a client no sign-in can start, so the button opens the setup sheet instead.
        f.primary = shownButton(QStringLiteral("Set up Gmail"), gmailSetupHelp());
        f.action = SimpleFooterAction::googleSetup;
    } else {
        f.primary = shownButton(QStringLiteral("Connect Gmail"), QStringLiteral("Sign in with Google in your browser (Return)"));
        f.action = SimpleFooterAction::googleSignIn;
    }
    // The title says a sign-in runs; the help and the action stay, and the
    // button stays enabled.
    if (in.signingInToGoogle)
        f.primary.title = QStringLiteral("Waiting for Google…");
}

} // namespace

// Numbers outside 7 to 9 still give a page: 3 lands on connect and 12 on day, so a step saved by
// the longer run can be resumed here.
SimpleOnboardingPage simplePageChosenBy(qint64 number) {
    if (number < 8)
        return SimpleOnboardingPage::connect;
    return number == 8 ? SimpleOnboardingPage::people : SimpleOnboardingPage::day;
}

std::optional<SimpleOnboardingPage> simpleWelcomeStep(const UserDefaults* defaults) {
    const WelcomeStepKey key = welcomeStepKey(defaults);
    if (!key.present)
        return std::nullopt;
    // A key that is present without a usable number becomes 0 and so connect, not "none". Its mere
    // presence therefore keeps appeared() from resuming the saved page.
    return simplePageChosenBy(key.number.value_or(0));
}

QString simplePageName(SimpleOnboardingPage page) {
    switch (page) {
    case SimpleOnboardingPage::connect: return QStringLiteral("connect");
    case SimpleOnboardingPage::people: return QStringLiteral("people");
    case SimpleOnboardingPage::day: return QStringLiteral("day");
    }
    // The switch has no default, so a compiler with switch warnings on points here when a page is
    // added; this line covers a value outside the enum.
    return {};
}

// Relies on the enum's numbers being consecutive from connect: day gives 9 - 7 = 2. sunRise() and
// daylight() divide by that 2, so a fourth page would need them changed too.
int simplePageIndex(SimpleOnboardingPage page) { return int(page) - int(SimpleOnboardingPage::connect); }

// Starts from hidden buttons and the advance action, so the branches set only what differs. It
// uses nothing but its inputs, which lets it be checked without a model.
SimpleFooter simpleFooter(const SimpleFooterInputs& in) {
    SimpleFooter f;
    if (in.page != SimpleOnboardingPage::connect)
        f.back = shownButton(QStringLiteral("Back"), QStringLiteral("Go back to the previous page (Ctrl+[)"));
    const SimpleFooterButton next = shownButton(QStringLiteral("Continue"), QStringLiteral("Go to the next page (Return)"));
    switch (in.page) {
    case SimpleOnboardingPage::connect:
        if (in.somethingConnected) {
            // The action stays advance, and no skip is offered because there is nothing left to
            // put off.
            f.primary = next;
        } else {
            // Skip runs the same advance() as Continue would; it is there that sample data is
            // turned on.
            f.skip = shownButton(QStringLiteral("Use samples for now"),
                                 QStringLiteral("Go on with sample data; connect in Settings any time (Escape)"));
            connectPrimary(in, f);
        }
        break;
    case SimpleOnboardingPage::people:
        // Blanks alone do not count as a name: with "  " in the field Return goes on to the next
        // page. While a name is typed there is no skip, so Escape is not taken and cannot drop the
        // text.
        if (!in.typedPerson.trimmed().isEmpty()) {
            f.primary = shownButton(QStringLiteral("Add"), QStringLiteral("Put them first (Return)"));
            f.action = SimpleFooterAction::addTypedPerson;
        } else {
            f.primary = next;
            if (in.priorityPeopleEmpty)
                f.skip = shownButton(QStringLiteral("Skip"), QStringLiteral("Go on; star anyone on their card later (Escape)"));
        }
        break;
    case SimpleOnboardingPage::day: {
        const QString help = QStringLiteral(
            "Your desktop asks whether Brenvix may send notifications, then your list opens (Return)");
        f.action = SimpleFooterAction::askForNotifications;
        // While the request runs there is one disabled button and no skip, so neither Return nor
        // Escape can answer a second time.
        if (in.requestingNotifications) {
            f.primary = shownButton(QStringLiteral("Waiting for your desktop…"), help);
            f.primary.disabled = true;
        } else {
            f.primary = shownButton(QStringLiteral("Notify me at ") + in.planTime, help);
            f.skip = shownButton(QStringLiteral("Not now"),
                                 QStringLiteral("Open your list without notifications; turn them on later in "
                                                "Settings (Escape)"));
        }
        break;
    }
    }
    return f;
}

// ---- SimpleOnboardingFlow

SimpleOnboardingFlow::SimpleOnboardingFlow(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    // Only the defaults key is looked at here; the step saved in the settings waits until
    // appeared().
    step_ = simpleWelcomeStep(envOf(model_).defaults).value_or(SimpleOnboardingPage::connect);
    furthest_ = step_;
    // Settings changes take their own slot because they must also be saved; the connections below
    // only make the views read again.
    connect(&coreState(model_), &CoreState::prefsChanged, this, &SimpleOnboardingFlow::settingsChanged);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this,
            &SimpleOnboardingFlow::changed);
    connect(&sourcesState(model_), &SourcesState::signingInToGoogleChanged, this,
            &SimpleOnboardingFlow::changed);
    connect(&sourcesState(model_), &SourcesState::secretsChanged, this, &SimpleOnboardingFlow::changed);
    connect(&Appearance::shared(), &Appearance::changed, this, &SimpleOnboardingFlow::changed);
}

// Gives 0, 0.36 and 0.72 for the three pages.
double SimpleOnboardingFlow::sunRise() const { return pageIndex() / 2.0 * 0.72; }
// The exponent below 1 brings the light in early: 0, then about 0.62, then 1.
double SimpleOnboardingFlow::daylight() const { return std::pow(pageIndex() / 2.0, 0.7); }
bool SimpleOnboardingFlow::reduceMotion() const { return Appearance::shared().reduceMotion(); }

// The footer depends on this text, so changed() also switches the people page's primary button
// between Continue and Add.
void SimpleOnboardingFlow::setTypedPerson(const QString& text) {
    if (changeField(typedPerson_, text))
        emit changed();
}
void SimpleOnboardingFlow::setPersonFieldFocused(bool focused) {
    if (changeField(personFieldFocused_, focused))
        emit changed();
}
void SimpleOnboardingFlow::setSetup(const QString& sheet) {
    if (!changeField(setup_, sheet))
        return;
    // Text that names no sheet closes the presenter. setup_ is already stored at this point, so if
    // the presenter's callback enters again with empty text after a close, changeField() finds
    // nothing new and the call ends there.
    if (const std::optional<SetupSheet> kind = enumFromText<SetupSheet>(sheet))
        presenter_.open(model_, *kind);
    else
        presenter_.close();
    emit changed();
}
void SimpleOnboardingFlow::setConfirmingAgent(const QString& agent) {
    if (changeField(confirmingAgent_, agent))
        emit changed();
}

QString SimpleOnboardingFlow::setupTitle() const { return setupSheetTitle(setup_); }
QString SimpleOnboardingFlow::setupText() const { return setupSheetText(model_, setup_); }

// Nothing is cached: the button maps, the presses and pressKey() each come here, so a press is
// judged by the state of the model now and not by what was last drawn.
SimpleFooter SimpleOnboardingFlow::footer() const {
    const Preferences& prefs = coreState(model_).prefs();
    const GoogleFacts facts = googleFacts(model_, false);
    SimpleFooterInputs in;
    in.page = step_;
    in.somethingConnected = !facts.nothingConnected;
    in.signingInToGoogle = sourcesState(model_).signingInToGoogle();
    in.builtInClient = facts.builtInClient;
    in.serviceSession = facts.serviceSession;
    in.googleClient = facts.client;
    in.typedPerson = typedPerson_;
    in.priorityPeopleEmpty = prefs.priorityPeople.empty();
    in.requestingNotifications = requestingNotifications_;
    in.planTime = morningTimeText(model_);
    return simpleFooter(in);
}

QVariantMap SimpleOnboardingFlow::backButton() const { return simpleButtonMap(footer().back); }
QVariantMap SimpleOnboardingFlow::skipButton() const { return simpleButtonMap(footer().skip); }
QVariantMap SimpleOnboardingFlow::primaryButton() const { return simpleButtonMap(footer().primary); }

void SimpleOnboardingFlow::settingsChanged() {
    emit changed();
    // Every change of the settings while the window shows is kept.
    if (shown_)
        saveSettingsSoon(model_);
}

void SimpleOnboardingFlow::move(SimpleOnboardingPage page) {
    if (page == step_)
        return;
    // Must be worked out before step_ is replaced, as it compares the old page with the new one.
    goingForward_ = step_ < page;
    step_ = page;
    // Grows but does not shrink: going back from day to people leaves it at day, which
    // disappeared() relies on.
    if (furthest_ < step_)
        furthest_ = step_;
    // The number is the enum's own, 7 to 9, the scale on which appeared() reads onboardingStep
    // back.
    keepOnboardingStep(model_, qint64(step_), simplePageName(step_));
    emit stepChanged();
    emit changed();
}

void SimpleOnboardingFlow::goBack() {
    if (step_ == SimpleOnboardingPage::people)
        move(SimpleOnboardingPage::connect);
    else if (step_ == SimpleOnboardingPage::day)
        move(SimpleOnboardingPage::people);
}

// Shared by Continue, the skip button and the end of the notification request, so what leaving a
// page entails belongs here and not in the press methods.
void SimpleOnboardingFlow::advance() {
    switch (step_) {
    case SimpleOnboardingPage::connect:
        // Gmail addresses that come from the server need no sign-in press on this page, so going
        // on is the moment of consent; simpleTermsOpening() words the terms line to match.
        if (!coreState(model_).prefs().serverGmail.empty()) data::agreeToDataSharing(model_);
        // Leaving with nothing connected goes on with the samples.
        if (list::connectedSourceNames(model_).empty() && !coreState(model_).prefs().demoMode)
            google::setDemoMode(model_, true);
        move(SimpleOnboardingPage::people);
        return;
    case SimpleOnboardingPage::people: move(SimpleOnboardingPage::day); return;
    case SimpleOnboardingPage::day: finish(); return;
    }
}

// The login item comes before finishOnboarding(), which marks the run as done; the other way round
// the hasOnboarded test would skip it. A failure to add the entry is recorded and does not stop
// the finish.
void SimpleOnboardingFlow::finish() {
    // Opening at login is this run's default. An entry already there is
    // either on or switched off by the user; both are left as they are.
    if (!coreState(model_).prefs().hasOnboarded) {
        const QString entry = LoginItem::autostartFilePath();
        if (entry.isEmpty() || !QFile::exists(entry))
            if (!LoginItem::setOpensAtLogin(true))
                recordProblem(model_, OnboardingFlow::loginItemProblem(),
                              ErrorSource{ErrorSource::Kind::app, {}});
    }
    shell::finishOnboarding(model_);
    // Comes last because it closes the welcome window, and the flow may go with it. The callback
    // is optional and may be unset.
    if (swapWindows)
        swapWindows();
}

void SimpleOnboardingFlow::askForNotifications() {
    // Set before the request starts, so that closing the window while it is pending does not make
    // disappeared() ask once more.
    notificationsAnswered_ = true;
    // Takes back an earlier "Not now".
    coreState(model_).mutatePrefs([](Preferences& p) { p.notificationsDeclined = false; });
    requestingNotifications_ = true;
    emit changed();
    // The answer does not matter; the run goes on either way, unless the
    // flow or its window went away meanwhile.
    const QPointer<SimpleOnboardingFlow> self(this);
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension. The shared pointer keeps the notifier alive until the request is done.
    handOff(
        [](QPointer<SimpleOnboardingFlow> flow, std::shared_ptr<Notifier> notifier) -> QCoro::Task<> {
            QCoro::Task<Notifier::Authorization> asking = notifier->notificationSettings();
            co_await asking;
            // The flow can be destroyed during the wait, so it is tested before its fields are
            // touched.
            if (!flow)
                co_return;
            flow->requestingNotifications_ = false;
            emit flow->changed();
            // If the window was closed meanwhile, the run stays on the day page and is not
            // finished behind the user's back.
            if (flow->shown_)
                flow->advance();
        }(self, listState(model_).notifier),
        "notification request");
}

void SimpleOnboardingFlow::pressBack() {
    if (footer().back.shown)
        goBack();
}

void SimpleOnboardingFlow::pressSkip() {
    if (!footer().skip.shown)
        return;
    if (step_ == SimpleOnboardingPage::day) {
        // "Not now" is an answer too. The flag and the setting each keep disappeared() from asking
        // again.
        notificationsAnswered_ = true;
        coreState(model_).mutatePrefs([](Preferences& p) { p.notificationsDeclined = true; });
        emit changed();
    }
    advance();
}

void SimpleOnboardingFlow::pressPrimary() {
    // Taken once, so that the test and the action chosen come from the same state.
    const SimpleFooter f = footer();
    if (!f.primary.shown || f.primary.disabled)
        return;
    switch (f.action) {
    case SimpleFooterAction::advance: advance(); return;
    case SimpleFooterAction::googleSignIn: signInWithGoogle(model_); return;
    case SimpleFooterAction::googleSetup: setSetup(QStringLiteral("google")); return;
    case SimpleFooterAction::addTypedPerson:
        addPriorityPerson(model_, typedPerson_);
        // Cleared after it has been used. With the field empty the footer turns back to Continue,
        // so a second Return goes on to the next page.
        setTypedPerson(QString());
        return;
    case SimpleFooterAction::askForNotifications: askForNotifications(); return;
    }
}

bool SimpleOnboardingFlow::pressKey(int key, Qt::KeyboardModifiers modifiers) {
    // A sheet or question over the page gets its keys itself; false passes them on.
    if (!setup_.isEmpty() || !confirmingAgent_.isEmpty())
        return false;
    // Qt marks the keypad's Enter with KeypadModifier; without this it would not count as a plain
    // key below.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const SimpleFooter f = footer();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (!f.primary.shown || f.primary.disabled)
            return false;
        pressPrimary();
        return true;
    }
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        // With no skip on show, Escape is left to the focused item.
        if (!f.skip.shown)
            return false;
        pressSkip();
        return true;
    }
    if (key == Qt::Key_BracketLeft && mods == Qt::ControlModifier) {
        if (!f.back.shown)
            return false;
        pressBack();
        return true;
    }
    return false;
}

void SimpleOnboardingFlow::appeared() {
    // Set first, so that a first name taken from the account below is already saved through
    // settingsChanged().
    shown_ = true;
    if (bringToFront)
        bringToFront();
    takeFirstNameFromAccount(model_);
    const Preferences& now = coreState(model_).prefs();
    // A run left half way resumes on its page, unless the defaults key
    // chooses the page.
    if (!simpleWelcomeStep(envOf(model_).defaults) && now.onboardingStep && !now.hasOnboarded) {
        const SimpleOnboardingPage saved = simplePageChosenBy(*now.onboardingStep);
        if (saved != step_) {
            // The fields are set directly because move() would keep the step once more. With 9
            // saved and connect on screen, the page becomes day and goingForward_ true.
            goingForward_ = step_ < saved;
            step_ = saved;
            emit stepChanged();
        }
    }
    // The resume above bypasses move(), so the furthest page is brought up here; a run resumed on
    // day counts as having reached it.
    if (furthest_ < step_)
        furthest_ = step_;
    agents::refreshAgentHookState(model_);
    // Reported after the resume, so the name is that of the page really on screen.
    reportOnboardingStep(model_, simplePageName(step_));
    emit changed();
}

QString SimpleOnboardingFlow::confirmingFile() const {
    return agents::hookFilePath(model_, confirmingAgent_);
}

// A name that belongs to no hook agent is ignored.
void SimpleOnboardingFlow::addAgentHooks(const QString& source) {
    if (const std::optional<LoopSource> agent = agents::hookAgentNamed(source))
        agents::setUpAgentHooks(model_, *agent);
}

void SimpleOnboardingFlow::disappeared() {
    // Cleared first: a request still waiting sees it and does not advance.
    shown_ = false;
    // Tests the furthest page and not the current one, so a user who went back from day before
    // closing is still asked.
    if (!notificationsAnswered_ && !coreState(model_).prefs().notificationsDeclined &&
        furthest_ == SimpleOnboardingPage::day)
        askNotificationPermission(model_)();
}

void takeSimpleFooterKeys(QWindow& window, SimpleOnboardingFlow& flow) {
    // The handler may outlive the flow, hence the guarded pointer; a null one takes no keys.
    // Repeats are passed over, or a held Return would run through several pages.
    takeFooterKeys(window, [flow = QPointer<SimpleOnboardingFlow>(&flow)](const QKeyEvent& key) {
        return flow && !key.isAutoRepeat() && flow->pressKey(key.key(), key.modifiers());
    });
}

} // namespace brx::windows
