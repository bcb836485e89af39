// Start: the built model wired to the desktop.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include "BuildConfig.h"
#include "agents/AgentAsks.h"
#include "agents/CommandCheck.h"
#include "agents/RiskyCommands.h"
#include "capture/AskAnywhere.h"
#include "model/records/CalendarDayNumber.h"
#include "day/DemoDay.h"
#include "model/records/Today.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "list/Closing.h"
#include "model/TickGate.h"
#include "people/AboutYou.h"
#include "platform/ApplicationActive.h"
#include "platform/QuitSignals.h"
#include "platform/UserDefaults.h"
#include "service/HostedAI.h"
#include "service/SessionCheck.h"
#include "shell/AppUpdater.h"
#include "shell/GlobalHotKey.h"
#include "shell/NotificationDelegate.h"
#include "shell/ShowMainWindow.h"
#include "shell/Tasks.h"
#include "triage/CardTexts.h"

#include <QPointer>
#include <algorithm>
#include <exception>

namespace brx {

namespace {

bool startsWithAny(const QString& id, std::initializer_list<const char*> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* p) { return id.startsWith(QLatin1String(p)); });
}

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
    const QPointer<AppModel> self(this);

    // 1. Notification categories: our notifications carry their actions
    // themselves; only their answers need a route, set up here. The order of
    // the steps matters: a later step sees what an earlier one set.
    notificationAnswers();

    // 2. The where-you-are panel's watch.
    startWhereYouAreWatch();

    // 3. A stored session is checked on its own.
    if (hasSecret(Keychain::brenvixSession))
        handOff(service::checkBrenvixSession(*this), "session check");

    // 4. The answer is not used.
    if (core().prefs().hasOnboarded && !core().prefs().notificationsDeclined && askNotificationPermission)
        askNotificationPermission();

    // 5. The version of this build.
    static_assert(sizeof(BRENVIX_VERSION) > 1, "the build sets the version");
    noteVersionRun(QStringLiteral(BRENVIX_VERSION));

    // 6. The launch, with what is connected.
    QString ai = QStringLiteral("none");
    if (service::hostedAISessionToken(*this))
        ai = QStringLiteral("hosted");
    else if (hasSecret(Keychain::openaiApiKey) || hasSecret(Keychain::anthropicApiKey))
        ai = QStringLiteral("own_key");
    trackUsage(QStringLiteral("app_launched"),
               {{QStringLiteral("google_accounts"), qint64(core().prefs().googleAccounts.size())},
                {QStringLiteral("slack"), hasSecret(Keychain::slackUserToken)},
                {QStringLiteral("github"), hasSecret(Keychain::githubToken)},
                {QStringLiteral("linear"), hasSecret(Keychain::linearApiKey)},
                {QStringLiteral("ai"), ai}});

    // 7. Usage events still queued go out on their own.
    handOff(sendPendingUsage(), "usage flush");

    // 8. The first day of use, once onboarded.
    if (core().prefs().hasOnboarded && !core().prefs().firstDay) {
        const qint64 today = Calendar::current().dayNumber(core().exactNow);
        core().mutatePrefs([&](Preferences& p) { p.firstDay = today; });
        savePrefs();
    }

    // 9. Global hot keys, dictation key, meeting reminder, note taking.
    registerHotKeys();

    // 10. The notifier's questions and answers, then the application's
    // activation and end.
    // Still missing: the main window reports its closing through
    // mainWindowWillClose.
    list().notifier->inMeeting = [self] { return self && day::isInMeeting(*self); };
    list().notifier->muted = [self] {
        return self ? mutedNotificationKinds(*self) : std::set<NotifierKind>{};
    };
    NotificationDelegate& answers = notificationAnswers();
    list().notifier->setAnswers(notificationDelegate);
    AppUpdater::shared().setNotifier(list().notifier);
    answers.onOpenLoop = [self](const QString& id) {
        if (self) self->openFromNotification(id);
    };
    whenApplicationBecomesActive(this, [self] {
        if (self) self->didBecomeActive();
    });
    connect(&QuitSignals::instance(), &QuitSignals::ending, this, [self] {
        if (self) self->willTerminate();
    });
    answers.onAgentDecision = [self](const QString& id, const AgentDecision& decision) {
        if (self) self->agentDecisionFromNotification(id, decision);
    };
    answers.onAgentChoice = [self](const QString& id, qsizetype index) {
        if (self) self->agentChoiceFromNotification(id, index);
    };

    // 11. The sample day in demo mode.
    if (core().prefs().demoMode) loadDemoData();

    // 12. The long-running tasks, in their order.
    shell::startTasks(*this);
}

void AppModel::noteVersionRun(const QString& version) {
    if (version.isEmpty()) return;
    const std::optional<QString> last = core().prefs().lastVersionRun;
    if (last && *last == version) return;
    if (last) {
        list().setJustUpdatedTo(version);
        trackUsage(QStringLiteral("app_updated"), {{QStringLiteral("from"), *last}});
    } else {
        trackUsage(QStringLiteral("app_installed"));
    }
    core().mutatePrefs([&](Preferences& p) { p.lastVersionRun = version; });
    savePrefs();
}

GlobalHotKey& AppModel::globalHotKeys() {
    return hotKeys ? *hotKeys : GlobalHotKey::shared();
}

void AppModel::registerHotKeys() {
    // Still missing: the quick-add panel, which works on this model.
    GlobalHotKey& keys = globalHotKeys();
    const QPointer<AppModel> self(this);
    keys.onNextAgent = [self] {
        if (self) list::nextAgentFromHotKey(*self);
    };
    keys.onAsk = [self](bool down) {
        if (self) list::askFromHotKey(*self, down);
    };
    const Preferences& p = core().prefs();
    if (p.globalShortcut)
        keys.registerKeys();
    else
        keys.unregisterKeys();
    keys.setAskKey(p.globalShortcut && p.askAnywhere);

    startDictationKeyWatch();
    startMeetingReminder();
    startNoteTakingWatch();

    const auto recordRegistered = [self, keys = &keys] {
        if (!self) return;
        self->list().setShortcutRegistered(keys->isRegistered(GlobalHotKey::show));
        self->list().setAddShortcutRegistered(keys->isRegistered(GlobalHotKey::add));
        self->list().setAgentShortcutRegistered(keys->isRegistered(GlobalHotKey::nextAgent));
    };
    // A desktop that answers later (the portal) may still refuse a key.
    keys.onRegistrationChanged = recordRegistered;
    recordRegistered();
}

NotificationDelegate& AppModel::notificationAnswers() {
    if (!notificationDelegate) notificationDelegate = std::make_shared<NotificationDelegate>();
    return *notificationDelegate;
}

void AppModel::openFromNotification(const QString& id) {
    if (id == QLatin1String(AppUpdater::kNoticeID)) {
        AppUpdater::shared().checkForUpdates();
        return;
    }
    if (id == QLatin1String("icon-hidden") || id == QLatin1String("still-here")) {
        showMainWindow();
        return;
    }
    if (startsWithAny(id, {"agents-finished:", "they-wrote:"})) {
        if (const std::optional<QString> card = firstOpenCardOfGroup(id)) showItemFromSimpleLook(*card);
        showMainWindow();
        return;
    }
    // A failed send's notice names its card after "sendfailed:".
    static const QLatin1String failedSend("sendfailed:");
    const QString card = id.startsWith(failedSend) ? id.mid(failedSend.size()) : id;
    switch (triage::notificationTarget(card, core().loops())) {
    case triage::NotificationTarget::dayRhythm: showMainWindow(); return;
    case triage::NotificationTarget::gone: return;
    case triage::NotificationTarget::card:
        showItemFromSimpleLook(card);
        showMainWindow();
        return;
    }
}

void AppModel::agentDecisionFromNotification(const QString& id, const AgentDecision& decision) {
    const Loop* loop = findLoop(id);
    if (!loop || loop->status != Loop::Status::open) return;
    // An allow from now on is guarded like a one-time allow: it lets the
    // same command through again without a look.
    const bool allows =
        decision.kind() == AgentDecision::Case::allow || decision.kind() == AgentDecision::Case::allowAlways;
    if (allows && loop->kind == Loop::Kind::approval && loop->agent && loop->agent->tool &&
        *loop->agent->tool == QLatin1String("Bash") && loop->agent->detail) {
        const QString command = *loop->agent->detail;
        if (agentCommandIsDestructive(*loop) || commandSendsMessageAsYou(command) ||
            isRiskyCommand(command)) {
            const std::function<void(const QString&)> open = notificationAnswers().onOpenLoop;
            if (open)
                open(id);
            else
                openFromNotification(id);
            return;
        }
    }
    agents::answerAgentAsk(*this, id, decision);
}

void AppModel::agentChoiceFromNotification(const QString& id, qsizetype index) {
    const Loop* loop = findLoop(id);
    if (!loop || loop->status != Loop::Status::open || !loop->agent || !loop->agent->questions) return;
    const AgentQuestionList& questions = *loop->agent->questions;
    if (questions.size() != 1) return;
    const AgentQuestion& q = questions.front();
    const qsizetype options = qsizetype(q.options.size());
    if (q.multiSelect || options < 2 || options > 4 || index < 0 || index >= options) return;
    TextMap<QString> answers;
    answers.emplace(q.question, q.options[std::size_t(index)].label);
    agents::answerAgentAsk(*this, id, AgentDecision::answers(std::move(answers)));
}

void AppModel::mainWindowWillClose(const std::optional<QString>& windowIdentifier) {
    if (!windowIdentifier || !windowIdentifier->startsWith(QLatin1String("main")) || list().quitting) return;
    if (animateMainWindowClose) animateMainWindowClose();
}

void AppModel::didBecomeActive() {
    people::loadAboutYou(*this);
}

void AppModel::willTerminate() {
    list().quitting = true;
    scheduleSave();
    saveNow();
}

void AppModel::loadDemoData() {
    std::vector<Loop> kept = core().loops();
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Loop& l) { return l.isDemo; }), kept.end());
    core().setLoops(kept);
    core().setMeetings(demoDayMeetings(core().exactNow));
    std::vector<Loop> samples = demoLoopsForSources(
        demoDayLoops(core().exactNow, trimmedText(core().prefs().firstName)), core().prefs().sources);
    core().mutateLoops([&](std::vector<Loop>& list) {
        list.insert(list.end(), std::make_move_iterator(samples.begin()),
                    std::make_move_iterator(samples.end()));
    });
}

std::vector<Loop> AppModel::demoLoopsForSources(std::vector<Loop> samples, const TextList& sources) {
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
