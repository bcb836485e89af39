// Start: the built model wired to the desktop.

#include "model/AppModel.h"
#include "model/ActivityFile.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LocalData.h"

#include "BuildConfig.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/AppWiring.h"
#include "model/SettingsSave.h"
#include "model/TickGate.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DemoDay.h"
#include "platform/ApplicationActive.h"
#include "platform/QuitSignals.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <algorithm>
#include <exception>

namespace brx {

namespace {

// The name of the group of sources a sample card's source belongs to, as the
// setting `sources` names it; none for the calendar and added cards.
std::optional<QString> sourceGroup(Loop::Source source) {
    switch (source) {
    case Loop::Source::gmail:
        return QStringLiteral("email");
    case Loop::Source::slack:
        return QStringLiteral("slack");
    case Loop::Source::github:
        return QStringLiteral("github");
    case Loop::Source::claudeCode:
    case Loop::Source::codex:
    case Loop::Source::cursor:
        return QStringLiteral("agents");
    case Loop::Source::granola:
        return QStringLiteral("meetings");
    case Loop::Source::linear:
        return QStringLiteral("linear");
    case Loop::Source::calendar:
    case Loop::Source::added:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void AppModel::start() {
    const ModelPointer self(this);

    // 1. Notification categories: our notifications carry their actions
    // themselves; only their answers need a route, set up here. The order of
    // the steps matters: a later step sees what an earlier one set. The
    // areas' steps are the composition root's (model/AppWiring.h).
    const AppWiring& wiring = appWiring();
    runStep(wiring.routeNotificationAnswers, *this);

    // 2. The where-you-are panel's watch.
    runStep(wiring.watchWhereYouAre, *this);

    // 3. A stored session is checked on its own, once the saved files are
    // read: what it sets off syncs the list.
    whenDataOpen(*this, [self] {
        if (self && self->hasSecret(Keychain::brenvixSession))
            runStep(appWiring().checkServiceSession, *self);
    });

    // 4. The answer is not used.
    if (core().prefs().hasOnboarded && !core().prefs().notificationsDeclined && askNotificationPermission)
        askNotificationPermission();

    // 5. The version of this build.
    static_assert(sizeof(BRENVIX_VERSION) > 1, "the build sets the version");
    noteVersionRun(QStringLiteral(BRENVIX_VERSION));

    // 6. The launch, with what is connected.
    QString ai = QStringLiteral("none");
    if (wiring.usesHostedAI && wiring.usesHostedAI(*this))
        ai = QStringLiteral("hosted");
    else if (hasSecret(Keychain::openaiApiKey) || hasSecret(Keychain::anthropicApiKey))
        ai = QStringLiteral("own_key");
    trackUsageStep(*this, QStringLiteral("app_launched"),
                   {{QStringLiteral("google_accounts"), qint64(core().prefs().googleAccounts.size())},
                    {QStringLiteral("slack"), hasSecret(Keychain::slackUserToken)},
                    {QStringLiteral("github"), hasSecret(Keychain::githubToken)},
                    {QStringLiteral("linear"), hasSecret(Keychain::linearApiKey)},
                    {QStringLiteral("ai"), ai}});

    // 7. Usage events still queued go out on their own.
    if (wiring.sendPendingUsage) handOff(wiring.sendPendingUsage(*this), "usage flush");

    // 8. The first day of use, once onboarded.
    if (core().prefs().hasOnboarded && !core().prefs().firstDay) {
        const qint64 today = Calendar::current().dayNumber(core().exactNow);
        core().mutatePrefs([&](Preferences& p) { p.firstDay = today; });
        savePrefs();
    }

    // From here on every change of the settings is saved through the one
    // coalesced save, also one made with no settings view open (a switch in
    // a card's menu, say); the views' own saves join it.
    connect(&core(), &CoreState::prefsChanged, this, [self] {
        if (self) saveSettingsSoon(*self);
    });

    // 9. Global hot keys, dictation key, meeting reminder, note taking.
    registerHotKeys();

    // 10. The notifier's questions and answers, then the application's
    // activation and end.
    runStep(wiring.connectNotifier, *this);
    whenApplicationBecomesActive(this, [self] {
        if (self) self->didBecomeActive();
    });
    connect(&QuitSignals::instance(), &QuitSignals::ending, this, [self] {
        if (self) self->willTerminate();
    });

    // 11. The sample day in demo mode, once the saved files are read: it
    // keeps the cards that are not samples.
    whenDataOpen(*this, [self] {
        if (self && coreState(*self).prefs().demoMode) self->loadDemoData();
    });

    // 12. The long-running tasks, in their order; what they do with the list
    // waits for the saved files.
    runStep(wiring.startTasks, *this);
}

void AppModel::noteVersionRun(const QString& version) {
    if (version.isEmpty()) return;
    const std::optional<QString> last = core().prefs().lastVersionRun;
    if (last && *last == version) return;
    if (last) {
        list().setJustUpdatedTo(version);
        trackUsageStep(*this, QStringLiteral("app_updated"), {{QStringLiteral("from"), *last}});
    } else {
        trackUsageStep(*this, QStringLiteral("app_installed"));
    }
    core().mutatePrefs([&](Preferences& p) { p.lastVersionRun = version; });
    savePrefs();
}

void AppModel::registerHotKeys() {
    runStep(appWiring().registerHotKeys, *this);
}

void AppModel::mainWindowWillClose(const std::optional<QString>& windowIdentifier) {
    if (!windowIdentifier || !windowIdentifier->startsWith(QLatin1String("main")) || list().quitting) return;
    if (animateMainWindowClose) animateMainWindowClose();
}

void AppModel::didBecomeActive() {
    runStep(appWiring().loadAboutYou, *this);
}

void AppModel::willTerminate() {
    list().quitting = true;
    flushSettingsSave(*this);
    scheduleSave();
    saveNow();
    // The history's last snapshot is on disk before the program ends.
    ActivityFile::waitForWrites();
}

void AppModel::loadDemoData() {
    std::vector<Loop> kept = core().loops();
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Loop& l) { return l.isDemo; }), kept.end());
    core().setLoops(kept);
    core().setMeetings(demoMeetings(core().exactNow));
    std::vector<Loop> samples = demoLoopsForSources(
        demoDayLoops(core().exactNow, trimmedText(core().prefs().firstName)), core().prefs().sources);
    core().mutateLoops([&](std::vector<Loop>& list) {
        list.insert(list.end(), std::make_move_iterator(samples.begin()),
                    std::make_move_iterator(samples.end()));
    });
}

std::vector<Loop> demoLoopsForSources(std::vector<Loop> samples, const TextList& sources) {
    if (sources.empty()) return samples;
    const auto chosen = [&](Loop::Source source) {
        const std::optional<QString> group = sourceGroup(source);
        return group && std::any_of(sources.begin(), sources.end(),
                                    [&](const QString& s) { return textEquals(s, *group); });
    };
    std::vector<Loop> kept;
    bool anyChosenSource = false;
    for (const Loop& l : samples) {
        const bool everyday = !sourceGroup(l.source).has_value();
        if (everyday || chosen(l.source)) {
            kept.push_back(l);
            anyChosenSource = anyChosenSource || !everyday;
        }
    }
    return anyChosenSource ? kept : samples;
}

} // namespace brx
