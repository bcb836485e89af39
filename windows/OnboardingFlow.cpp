/*
 * Drives the first-run pages from the settings. When the flow appears, it takes the name, places
 * and saved page from the settings; afterwards go, advance and goBack change the page, and
 * afterStepChange stores and reports it. The list of pages is worked out again at every call, so a
 * change in picks, look or server Gmail can drop the current page, and nearestShownPage then finds
 * a substitute. Preferences changes come back through settingsChanged, which compares them with
 * what was last seen so that its own moves do not repeat. Practice of the shortcut is shared with
 * the hot keys object and must be switched off when the flow leaves the screen or is destroyed.
 */
#include "windows/OnboardingFlow.h"
#include "agents/AgentHookSetup.h"
#include "data/TrackUsage.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/LoginItem.h"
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
#include "model/records/Moment.h"
#include "platform/AccountName.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "ui/Appearance.h"
#include "ui/GlobalHotKey.h"
#include "ui/Notifier.h"
#include "windows/Onboarding.h"
#include "windows/OnboardingSample.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {

namespace {

// The place keys, in the order they are stored.
constexpr std::array<const char*, 6> kPlaceKeys{"email", "slack", "meetings", "github", "linear", "agents"};

// The model's own hot keys win; the shared ones stand in when the model has none.
GlobalHotKey& hotKeys(AppModel& model) {
    return modelHotKeys(model) ? *modelHotKeys(model) : GlobalHotKey::shared();
}

QStringList toStringList(const TextList& list) { return QStringList(list.begin(), list.end()); }

// The page the user defaults name, whether or not the key is there.
struct WelcomeStep {
    bool present = false;
    OnboardingPage page = OnboardingPage::welcome;
};

// A key that is present but holds no usable page number still counts as present and gives the
// welcome page. That matters in takeSettings, where a present key keeps the saved step from being
// used.
WelcomeStep welcomeStep(const UserDefaults* defaults) {
    const WelcomeStepKey key = welcomeStepKey(defaults);
    if (!key.present)
        return {};
    return {true, (key.number ? pageFromNumber(*key.number) : std::nullopt).value_or(OnboardingPage::welcome)};
}

} // namespace

WelcomeStepKey welcomeStepKey(const UserDefaults* defaults) {
    // A read-only key: the flow never writes it.
    const QString key = QStringLiteral("BrenvixWelcomeStep");
    if (!defaults)
        return {};
    const auto value = defaults->value(key);
    // Just a missing value means absent. Another read error falls through, so the key is reported
    // as present without a number.
    if (!value && value.error() == DefaultsMiss::noValue)
        return {};
    const auto number = defaults->integerValue(key);
    return {true, number ? std::optional<qint64>(*number) : std::nullopt};
}

// Keeps a name that is already set. Otherwise the first space-separated word of the account name
// is stored; value(0) gives an empty string for an empty name, and then nothing is written.
void takeFirstNameFromAccount(AppModel& model) {
    if (!coreState(model).prefs().firstName.trimmed().isEmpty()) return;
    const QString first = accountFullName().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.isEmpty()) coreState(model).mutatePrefs([&](Preferences& p) { p.firstName = first; });
}

void reportOnboardingStep(AppModel& model, const QString& page) {
    data::trackUsage(model, QStringLiteral("onboarding_step"), {{QStringLiteral("step"), page}});
}

void keepOnboardingStep(AppModel& model, qint64 number, const QString& page) {
    coreState(model).mutatePrefs([&](Preferences& p) { p.onboardingStep = number; });
    reportOnboardingStep(model, page);
}

OnboardingFlow::OnboardingFlow(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    const Preferences& prefs = coreState(model_).prefs();
    step_ = welcomeStep(envOf(model_).defaults).page;
    // Until onboarding has been finished the switch starts on; after that it shows the real state
    // of the login item.
    openAtLogin_ = !prefs.hasOnboarded || LoginItem::opensAtLogin();
    seenServerReads_ = !prefs.serverGmail.empty();
    // Runs before prefsChanged is connected, so a first name stored here does not call
    // settingsChanged while the flow is still being built.
    takeSettings();

    connect(&coreState(model_), &CoreState::prefsChanged, this, &OnboardingFlow::settingsChanged);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, &OnboardingFlow::changed);
    connect(&Appearance::shared(), &Appearance::changed, this, &OnboardingFlow::changed);
    // The hot keys can outlive this flow, so the notice holds a guarded pointer instead of a bare
    // this.
    const QPointer<OnboardingFlow> self(this);
    hotKeys(model_).postPractice = [self] {
        if (self)
            self->setShortcutTried(true);
    };
}

// The practice notice stays with the keys and does nothing once the flow is
// gone.
OnboardingFlow::~OnboardingFlow() {
    // Cleared only when this flow had switched practice on, so that another user of the same keys
    // is not disturbed.
    if (practising_)
        hotKeys(model_).isPractising = false;
}

std::vector<OnboardingPage> OnboardingFlow::shown() const {
    const Preferences& prefs = coreState(model_).prefs();
    return shownPages({picked_, glass(), !prefs.serverGmail.empty(), quickFirstRun()});
}

// A step outside the current pages counts as index 0, which also puts progress at 0.
int OnboardingFlow::pageIndex() const {
    const auto pages = shown();
    const auto it = std::ranges::find(pages, step_);
    return it == pages.end() ? 0 : int(it - pages.begin());
}

int OnboardingFlow::pageCount() const { return int(shown().size()); }

// Runs from 0 on the first page to 1 on the last: index 2 of 5 pages gives 2 / 4 = 0.5. Fewer than
// two pages give 0, which avoids dividing by zero.
double OnboardingFlow::progress() const {
    const int count = pageCount();
    return count < 2 ? 0.0 : double(pageIndex()) / double(count - 1);
}

bool OnboardingFlow::glass() const { return list::usesGlassSea(model_); }
bool OnboardingFlow::reduceMotion() const { return Appearance::shared().reduceMotion(); }

// Each setter emits changed only when the value differs, so a QML binding that writes back the
// same value does not set off another round of updates.
#define BRX_FLOW_SETTER(Name, field, Type)                                                                           \
    void OnboardingFlow::Name(Type value) {                                                                         \
        if (changeField(field, value))                                                                              \
            emit changed();                                                                                         \
    }
BRX_FLOW_SETTER(setOpenAtLogin, openAtLogin_, bool)
BRX_FLOW_SETTER(setPicked, picked_, const QStringList&)
BRX_FLOW_SETTER(setPlacesTouched, placesTouched_, bool)
BRX_FLOW_SETTER(setSampleSent, sampleSent_, bool)
BRX_FLOW_SETTER(setNotificationsOn, notificationsOn_, std::optional<bool>)
BRX_FLOW_SETTER(setNotificationsAnswered, notificationsAnswered_, bool)
BRX_FLOW_SETTER(setRequestingNotifications, requestingNotifications_, bool)
BRX_FLOW_SETTER(setShortcutTried, shortcutTried_, bool)
BRX_FLOW_SETTER(setIconHidden, iconHidden_, bool)
BRX_FLOW_SETTER(setShowMoreConnections, showMoreConnections_, bool)
BRX_FLOW_SETTER(setTypedPerson, typedPerson_, const QString&)
BRX_FLOW_SETTER(setPersonFieldFocused, personFieldFocused_, bool)
BRX_FLOW_SETTER(setConfirmingAgent, confirmingAgent_, const QString&)
BRX_FLOW_SETTER(setSetup, setup_, const QString&)
#undef BRX_FLOW_SETTER

bool OnboardingFlow::quickFirstRun() const {
    const Preferences& prefs = coreState(model_).prefs();
    // Stops being true as soon as serverGmail has an entry, even in the middle of a run; the page
    // list and the end of the flow then follow the longer form.
    return prefs.quickFirstRun && prefs.serverGmail.empty();
}

bool OnboardingFlow::gmailConnected() const {
    return !sourcesState(model_).googleAccounts().empty() || !coreState(model_).prefs().serverGmail.empty();
}

QString OnboardingFlow::loginItemProblem() {
    return QStringLiteral("Brenvix couldn't add itself to your login items. Try the switch in Settings → General.");
}

// The one save of the flow: every change of the settings while the window
// shows comes here.
void OnboardingFlow::save() { saveSettingsSoon(model_); }

// Order matters: shown() reads picked_, so the picks must be set before the step is fitted to the
// pages. The step may move here without being stored or reported; appeared does the reporting.
void OnboardingFlow::takeSettings() {
    takeFirstNameFromAccount(model_);
    const Preferences& now = coreState(model_).prefs();
    seenSources_ = toStringList(now.sources);
    // With no stored sources, email is preselected while seenSources_ stays empty, so the
    // preselection is not taken for something the settings said.
    picked_ = now.sources.empty() ? QStringList{QStringLiteral("email")} : seenSources_;
    placesTouched_ = !now.sources.empty();
    const OnboardingPage before = step_;
    const WelcomeStep key = welcomeStep(envOf(model_).defaults);
    // The saved step is resumed only when the defaults key is absent, onboarding is unfinished and
    // the number names a page. Otherwise the step already held by this flow stays.
    if (!key.present && now.onboardingStep && !now.hasOnboarded)
        if (const auto saved = pageFromNumber(*now.onboardingStep))
            step_ = *saved;
    step_ = nearestShownPage(step_, shown());
    // furthest_ only grows, by display position, so going back does not lower it.
    if (displayPosition(step_) > displayPosition(furthest_))
        furthest_ = step_;
    if (step_ != before)
        emit stepChanged();
    emit changed();
}

void OnboardingFlow::appeared() {
    // Raised before takeSettings, so a settings change made there already passes the visibility
    // test in settingsChanged and is saved.
    visible_ = true;
    if (bringToFront)
        bringToFront();
    takeSettings();
    agents::refreshAgentHookState(model_);
    reportOnboardingStep(model_, pageName(step_));
}

QString OnboardingFlow::confirmingFile() const {
    return agents::hookFilePath(model_, confirmingAgent_);
}

void OnboardingFlow::addAgentHooks(const QString& source) {
    // A name that matches no agent does nothing.
    if (const std::optional<LoopSource> agent = agents::hookAgentNamed(source))
        agents::setUpAgentHooks(model_, *agent);
}

void OnboardingFlow::disappeared() {
    visible_ = false;
    setOnScreen(false);
    const Preferences& prefs = coreState(model_).prefs();
    // Uses furthest_ instead of step_, so someone who saw the notes page and went back is still
    // asked. An answer in this run or a stored refusal prevents it.
    if (!notificationsAnswered_ && !prefs.notificationsDeclined &&
        displayPosition(furthest_) >= displayPosition(OnboardingPage::notes))
        askNotificationPermission(model_)();
}

void OnboardingFlow::setOnScreen(bool onScreen) {
    onScreen_ = onScreen;
    updatePractising();
}

void OnboardingFlow::updatePractising() {
    const bool practising = onScreen_ && step_ == OnboardingPage::home;
    // Sets the flow's flag and the hot keys' flag together, and only on a change, so the two stay
    // in step.
    if (practising != practising_)
        hotKeys(model_).isPractising = practising_ = practising;
}

void OnboardingFlow::settingsChanged() {
    const Preferences& prefs = coreState(model_).prefs();
    const QStringList sources = toStringList(prefs.sources);
    // prefsChanged does not tell which setting changed, so the sources are compared with the last
    // ones seen. If they became empty, the current picks are kept.
    if (sources != seenSources_) {
        seenSources_ = sources;
        if (!sources.isEmpty()) {
            picked_ = sources;
            placesTouched_ = true;
        }
    }
    const bool serverReads = !prefs.serverGmail.empty();
    emit changed();
    if (serverReads != seenServerReads_) {
        // Updated before go, because go writes the step to the preferences and may lead back into
        // this method; a stale flag would start the move again.
        seenServerReads_ = serverReads;
        go(nearestShownPage(step_, shown()));
    }
    if (visible_)
        save();
}

void OnboardingFlow::go(const QString& page) {
    if (const auto p = pageNamed(page))
        go(*p);
}

// Moves to the given page without checking that it is among the shown ones; callers choose the
// page. Moving to the current page does nothing, so it is neither stored nor reported twice.
void OnboardingFlow::go(OnboardingPage page) {
    if (page == step_)
        return;
    // Must be worked out before step_ is overwritten, since it compares the old page with the new
    // one.
    goingForward_ = displayPosition(page) > displayPosition(step_);
    step_ = page;
    afterStepChange();
}

void OnboardingFlow::afterStepChange() {
    if (displayPosition(step_) > displayPosition(furthest_))
        furthest_ = step_;
    updatePractising();
    // The enum's number is what is stored, and takeSettings reads it back through pageFromNumber,
    // so renumbering the pages would change where a saved run resumes.
    keepOnboardingStep(model_, qint64(step_), pageName(step_));
    emit stepChanged();
    emit changed();
}

void OnboardingFlow::closeSentSample() {
    if (const std::optional<QString> card = sentSampleCard(*this))
        shell::finishSampleCard(model_, *card);
}

// Called from advance alone, so going back or jumping to a page does not store the picks or switch
// on demo mode.
void OnboardingFlow::leaveCurrentPage() {
    if (step_ == OnboardingPage::places) {
        // Rebuilt in the order of kPlaceKeys, whatever the order of picking: slack then email is
        // stored as email, slack. Picks outside that list are left out.
        TextList sources;
        for (const char* key : kPlaceKeys)
            if (picked_.contains(QLatin1String(key)))
                sources.push_back(QString::fromLatin1(key));
        coreState(model_).mutatePrefs([&](Preferences& p) { p.sources = sources; });
        if (coreState(model_).prefs().demoMode) {
            loadDemoData(model_);
            closeSentSample();
        }
    } else if (step_ == OnboardingPage::connect) {
        // Going on with nothing connected turns demo mode on, unless it is on already.
        if (list::connectedSourceNames(model_).empty() && !coreState(model_).prefs().demoMode) {
            google::setDemoMode(model_, true);
            closeSentSample();
        }
    }
}

void OnboardingFlow::advance() {
    // Comes first, since the choices stored here can change the pages that shown() returns below.
    leaveCurrentPage();
    if (step_ == OnboardingPage::ready || (step_ == OnboardingPage::day && quickFirstRun())) {
        finish();
        return;
    }
    const auto pages = shown();
    const auto it = std::ranges::find(pages, step_);
    // From index 2 the next is 3. A step that is no longer shown restarts at index 0, and running
    // past the last page leads to ready.
    const std::size_t next = it == pages.end() ? 0 : std::size_t(it - pages.begin()) + 1;
    go(next < pages.size() ? pages[next] : OnboardingPage::ready);
}

void OnboardingFlow::goBack() {
    const auto pages = shown();
    if (pages.empty())
        return;
    const auto it = std::ranges::find(pages, step_);
    // A step that is not shown is treated as index 1, so going back lands on the first page. On
    // the first page itself the target is the same page and go does nothing.
    const std::size_t at = it == pages.end() ? 1 : std::size_t(it - pages.begin());
    go(pages[at == 0 ? 0 : at - 1]);
}

void OnboardingFlow::requestNotifications() {
    const QPointer<OnboardingFlow> self(this);
    // The flow and notifier are passed as parameters, not captured, because a coroutine keeps its
    // parameters across co_await while the lambda's captures would go with the lambda. The shared
    // pointer keeps the notifier alive meanwhile.
    handOff(
        [](QPointer<OnboardingFlow> flow, std::shared_ptr<Notifier> notifier) -> QCoro::Task<> {
            QCoro::Task<Notifier::Authorization> asking = notifier->notificationSettings();
            const Notifier::Authorization answer = co_await asking;
            // The flow may have been destroyed while the answer was awaited.
            if (!flow)
                co_return;
            flow->setRequestingNotifications(false);
            flow->setNotificationsOn(answer == Notifier::Authorization::authorized ||
                                     answer == Notifier::Authorization::provisional);
        }(self, listState(model_).notifier),
        "notification request");
}

void OnboardingFlow::finish() {
    // Checked before shell::finishOnboarding, while the run's settings still stand.
    if (quickFirstRun()) {
        coreState(model_).mutatePrefs([](Preferences& p) { p.showWhereYouAre = true; });
        if (!coreState(model_).prefs().notificationsDeclined) askNotificationPermission(model_)();
    }
    // The login item is touched only when its state differs from the switch. A failure is recorded
    // as a problem, and onboarding finishes all the same.
    if (openAtLogin_ != LoginItem::opensAtLogin())
        if (!LoginItem::setOpensAtLogin(openAtLogin_))
            recordProblem(model_, loginItemProblem(), ErrorSource{ErrorSource::Kind::app, {}});
    shell::finishOnboarding(model_);
    if (swapWindows)
        swapWindows();
}

} // namespace brx::windows
