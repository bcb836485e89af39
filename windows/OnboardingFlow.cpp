#include "windows/OnboardingFlow.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "state/Preferences.h"

#include <algorithm>

namespace brx::windows {

// Still missing: resume, the handlers on appearing and on a change of page,
// usage events, the work on leaving a page and the finish.
OnboardingFlow::OnboardingFlow(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

OnboardingFlow::~OnboardingFlow() = default;

std::vector<OnboardingPage> OnboardingFlow::shown() const {
    const Preferences& prefs = model_.core().prefs();
    return shownPages({picked_, glass(), !prefs.serverGmail.empty(), quickFirstRun()});
}

int OnboardingFlow::pageIndex() const {
    const auto pages = shown();
    const auto it = std::ranges::find(pages, step_);
    return it == pages.end() ? 0 : int(it - pages.begin());
}

int OnboardingFlow::pageCount() const { return int(shown().size()); }

double OnboardingFlow::progress() const {
    const int count = pageCount();
    return count < 2 ? 0.0 : double(pageIndex()) / double(count - 1);
}

bool OnboardingFlow::glass() const { return model_.core().prefs().glassSea; }
bool OnboardingFlow::reduceMotion() const { return false; }

#define BRX_FLOW_SETTER(Name, field, Type)                                                                           \
    void OnboardingFlow::Name(Type value) {                                                                         \
        if (field == value)                                                                                         \
            return;                                                                                                 \
        field = value;                                                                                              \
        emit changed();                                                                                             \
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
    const Preferences& prefs = model_.core().prefs();
    return prefs.quickFirstRun && prefs.serverGmail.empty();
}

bool OnboardingFlow::gmailConnected() const { return !model_.core().prefs().serverGmail.empty(); }

void OnboardingFlow::go(const QString& page) {
    if (const auto p = pageNamed(page))
        go(*p);
}

void OnboardingFlow::go(OnboardingPage page) {
    if (page == step_)
        return;
    goingForward_ = displayPosition(page) > displayPosition(step_);
    step_ = page;
    if (displayPosition(page) > displayPosition(furthest_))
        furthest_ = page;
    emit stepChanged();
    emit changed();
}

void OnboardingFlow::advance() {
    const auto pages = shown();
    const auto it = std::ranges::find(pages, step_);
    const std::size_t next = it == pages.end() ? 0 : std::size_t(it - pages.begin()) + 1;
    go(next < pages.size() ? pages[next] : OnboardingPage::ready);
}

void OnboardingFlow::goBack() {
    const auto pages = shown();
    const auto it = std::ranges::find(pages, step_);
    const std::size_t at = it == pages.end() ? 1 : std::size_t(it - pages.begin());
    go(pages[at == 0 ? 0 : at - 1]);
}

void OnboardingFlow::finish() {}

} // namespace brx::windows
