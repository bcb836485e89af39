/*
 * Works out the notification page's texts and switches from the flow and its model each time they
 * are read. The preview joins the stored name and morning time with a message made from the sample
 * cards still open. The midday switch reads a preference and writes through chooseMidday, while
 * the settings button depends on a program being found. That search result is the only thing the
 * view itself stores, and without a flow its flow-based texts are empty.
 */
#include "windows/OnboardingNotes.h"

#include "windows/OnboardingSample.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingDay.h"
#include "windows/OnboardingFlow.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace brx::windows {

QString morningTimeText(const AppModel& model) {
    const Preferences& p = coreState(model).prefs();
    // The moment is the core's exactNow, not a fresh reading of the system clock. Scaling to
    // milliseconds before the cast keeps a fraction of a second that the cast would otherwise cut
    // off.
    const QDateTime now =
        QDateTime::fromMSecsSinceEpoch(qint64(coreState(model).exactNow.unixSeconds() * 1000));
    return clockText(int(p.morningHour), int(p.morningMinute), now);
}

QString morningGreeting(const AppModel& model) {
    const QString name = coreState(model).prefs().firstName.trimmed();
    return name.isEmpty() ? QStringLiteral("Your day is ready") : QStringLiteral("Good morning, ") + name;
}

QString sampleMorningMessage(int cardsLeft, const QString& firstCounterpart) {
    // The message counts at least one thing, even with no cards left: 0 gives "1 thing needs you
    // (about 3 min)", and 3 gives "3 things need you (about 9 min)".
    const int n = std::max(cardsLeft, 1);
    QString text = QStringLiteral("2 meetings, and %1%2 you (about %3 min).")
                       .arg(n)
                       .arg(cardsLeft < 2 ? QStringLiteral(" thing needs") : QStringLiteral(" things need"))
                       .arg(3 * n);
    // Only a card that is really open is named. The name is appended after the arg calls, so a
    // percent sign and digit in it can't be taken for a placeholder.
    if (cardsLeft > 0)
        text += QStringLiteral(" First up: ") + firstCounterpart + QLatin1Char('.');
    return text;
}

SampleCardsLeft sampleCardsLeft(const OnboardingFlow& flow) {
    const std::vector<Loop> left = cardsLeft(sampleCards(flow), flow.sampleSent());
    // The list may be empty once every sample is sent, and front() must not be called then.
    return {int(left.size()), left.empty() ? QString() : left.front().counterpart};
}

SettingsCommand notificationSettingsCommand() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    // findExecutable returns an empty string when the program isn't on PATH; callers test for that
    // empty program.
    if (program.isEmpty())
        return {};
    // The argument opens the settings at the notifications panel.
    return {program, {QStringLiteral("notifications")}};
}

bool openNotificationSettings() {
    const SettingsCommand command = notificationSettingsCommand();
    // The empty check comes first, so nothing is started without a program. Detached, the settings
    // window can outlive the app, and true means only that the process started.
    return !command.program.isEmpty() && QProcess::startDetached(command.program, command.arguments);
}

QString OnboardingNotesView::title() { return QStringLiteral("Your plan, each morning."); }

QString OnboardingNotesView::detail() const {
    if (!flow())
        return {};
    QString text = QStringLiteral("At ") + morningTimeText(flow()->model()) +
                   QStringLiteral(", one notification with your plan. Otherwise only what can't wait reaches you: a "
                                  "meeting about to start, a coding agent waiting.");
    // Added only while no source is connected; followMore has the text read again when that may
    // have changed.
    if (list::connectedSourceNames(flow()->model()).empty())
        text += QStringLiteral(" They start once you connect an account.");
    return text;
}

QString OnboardingNotesView::previewTitle() const { return flow() ? morningGreeting(flow()->model()) : QString(); }

QString OnboardingNotesView::previewTime() const { return flow() ? morningTimeText(flow()->model()) : QString(); }

QString OnboardingNotesView::previewMessage() const {
    if (!flow())
        return {};
    const SampleCardsLeft left = sampleCardsLeft(*flow());
    return sampleMorningMessage(left.count, left.firstCounterpart);
}

QString OnboardingNotesView::previewAccessible() const {
    return QStringLiteral("Preview: ") + previewTitle() + QStringLiteral(". ") + previewMessage();
}

QString OnboardingNotesView::outcome() const {
    // This tests whether there is an answer at all, not whether it is yes. A stored false passes
    // on to "off", and only a missing answer gives the empty text.
    if (!flow() || !flow()->notificationsOn())
        return {};
    return *flow()->notificationsOn() ? QStringLiteral("on") : QStringLiteral("off");
}

QString OnboardingNotesView::onText() { return QStringLiteral("Notifications are on."); }
QString OnboardingNotesView::offText() { return QStringLiteral("Notifications are off for Brenvix."); }

bool OnboardingNotesView::settingsShown() const {
    // Searched on the first read and then kept, found or not, for the life of this view, so later
    // reads of settingsShown and settingsNote don't search PATH again.
    if (!settingsFound_)
        settingsFound_ = !notificationSettingsCommand().program.isEmpty();
    return *settingsFound_;
}

QString OnboardingNotesView::settingsTitle() { return QStringLiteral("Open Notifications settings"); }

QString OnboardingNotesView::settingsHelp() {
    return QStringLiteral("Turn on Brenvix's notifications in your desktop's settings");
}

QString OnboardingNotesView::settingsNote() const {
    return settingsShown() ? QString() : QStringLiteral("Turn notifications on in your desktop's settings.");
}

bool OnboardingNotesView::middayShown() const {
    if (!flow())
        return false;
    const std::vector<OnboardingPage> pages = flow()->shown();
    // The switch appears only when the flow lacks the midday page, so that one run doesn't offer
    // the same choice twice.
    return std::ranges::find(pages, OnboardingPage::midday) == pages.end();
}

bool OnboardingNotesView::middayOn() const {
    return flow() && coreState(flow()->model()).prefs().middayCheckIn();
}

QString OnboardingNotesView::middayTitle() { return QStringLiteral("A midday check-in"); }
QString OnboardingNotesView::middayDetail() { return QStringLiteral("When a free stretch begins: what's left, and what's due"); }

QString OnboardingNotesView::middayHelp() {
    return QStringLiteral("Once a day, when a free stretch begins, a note with what's left and what's due");
}

void OnboardingNotesView::openSettings() { openNotificationSettings(); }

void OnboardingNotesView::setMidday(bool on) {
    if (flow())
        chooseMidday(*flow(), on);
}

void OnboardingNotesView::followMore(OnboardingFlow& flow) {
    // detail() depends on the connected sources, so changes to secrets and Google accounts are
    // followed too. Otherwise its closing sentence could stay on screen after an account was
    // connected.
    follow(&sourcesState(flow.model()), &SourcesState::secretsChanged);
    follow(&sourcesState(flow.model()), &SourcesState::googleAccountsChanged);
}

} // namespace brx::windows
