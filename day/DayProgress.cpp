/*
 * Turns the model's present state into two small values, the working day's progress and the
 * calendar line, and keeps a QML view in step with each. A view connects the model's change
 * signals to its refresh(), which works the value out anew, compares it with the kept one and
 * emits changed only when they differ. The bar's fraction, status and spoken text are not stored
 * but derived from the kept times on each read, so they can't disagree.
 */
#include "day/DayProgress.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/DayTimeline.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"
#include "state/Preferences.h"

#include <algorithm>
#include <functional>

namespace brx::day {

double progressFraction(const DayProgress& day) {
    const double total = day.end - day.start;
    // Written as a negated test so that a NaN fails it too, along with an end at or before the
    // start; the division below then has a positive divisor.
    if (!(total > 0))
        return 0;
    const double f = (day.now - day.start) / total;
    // Before the start the quotient is negative and becomes 0. From 8:00 to 16:00, 10:00 gives 2 h
    // / 8 h = 0.25.
    if (!(f > 0))
        return 0;
    return std::min(f, 1.0);
}

QString statusText(const DayProgress& day) {
    // The order decides: a day ended early reads as done until its end time passes, then as past
    // wind-down. The last line is reached only with start <= now < end, so the length it prints is
    // above zero.
    if (day.now >= day.end)
        return QStringLiteral("Past wind-down");
    if (day.ended)
        return QStringLiteral("Done for the day");
    if (day.now < day.start)
        return QStringLiteral("Before your day starts");
    return lengthText(day.end - day.now) + QStringLiteral(" until wind-down");
}

double fillWidth(double fraction, double width) {
    return std::max(fraction * width, DayProgressLayout::leastFill);
}

double dotOffset(double fraction, double width, double dot) {
    // For a width of 200 and a dot of 8, fraction 0.5 gives 96, which puts the centre at 100;
    // fraction 0 would give -4 and is held at 0.
    return std::max(fraction * width - dot / 2, 0.0);
}

QString progressSpoken(const DayProgress& day) {
    return QStringLiteral("Your working day, %1 to %2. %3.")
        .arg(shortTimeText(day.start), shortTimeText(day.end), statusText(day));
}

DayProgress todaysProgress(const AppModel& model) {
    DayProgress day;
    day.start = morningTimeToday(model);
    day.end = list::shutdownToday(model);
    day.now = coreState(model).exactNow;
    day.ended = list::shutdownOverrideForToday(model) == true;
    return day;
}

bool googleFailing(const AppModel& model) {
    for (const auto& [source, health] : listState(model).health())
        if (source.kind == ErrorSource::Kind::google && health.isFailing())
            return true;
    return false;
}

NoMeetingsState noMeetingsState(const AppModel& model, const QString& none) {
    using Kind = NoMeetingsState::Kind;
    // Any one of these is enough for the host's own text. The error below thus needs a Google
    // account, a finished sync and a calendar still unread.
    if (coreState(model).prefs().demoMode || dayState(model).calendarRead() ||
        sourcesState(model).googleAccounts().empty())
        return {Kind::none, none, false};
    if (!sourcesState(model).googleSyncedAt())
        return {Kind::reading, QStringLiteral("Reading your calendar\u2026"), false};
    return {Kind::failed, QStringLiteral("Couldn't read your calendar."), googleFailing(model)};
}

} // namespace brx::day

namespace brx {

DayProgressView::DayProgressView(AppModel& model, QObject* parent) : QObject(parent), model_(&model) {
    // These signals stand for the inputs of todaysProgress(); an input added there needs its
    // connection here, or the bar goes stale.
    CoreState& core = coreState(model);
    connect(&core, &CoreState::shownNowChanged, this, &DayProgressView::refresh);
    connect(&core, &CoreState::nowMinuteChanged, this, &DayProgressView::refresh);
    connect(&core, &CoreState::prefsChanged, this, &DayProgressView::refresh);
    connect(&dayState(model), &DayState::shutdownOverrideChanged, this, &DayProgressView::refresh);
    connect(&dayState(model), &DayState::shutdownOverrideDayChanged, this, &DayProgressView::refresh);
    refresh();
}

// model_ stays null and nothing is connected, so refresh(), which dereferences it, must not run on
// a fixed bar.
DayProgressView::DayProgressView(const day::DayProgress& day, QObject* parent) : QObject(parent), day_(day) {}

QString DayProgressView::startText() const { return shortTimeText(day_.start); }
QString DayProgressView::endText() const { return shortTimeText(day_.end); }

QVariantMap DayProgressView::layout() {
    using L = day::DayProgressLayout;
    // leastFill is left out because fillWidth() applies it before QML sees the width.
    return {{QStringLiteral("spacing"), L::spacing},         {QStringLiteral("barHeight"), L::barHeight},
            {QStringLiteral("trackHeight"), L::trackHeight}, {QStringLiteral("trackOpacity"), L::trackOpacity},
            {QStringLiteral("dot"), L::dot},                 {QStringLiteral("dotBorder"), L::dotBorder},
            {QStringLiteral("textSize"), L::textSize}};
}

void DayProgressView::refresh() {
    const day::DayProgress next = day::todaysProgress(*model_);
    if (next == day_)
        return;
    // Stored before the signal, as bindings read the getters again in response to it.
    day_ = next;
    emit changed();
}

NoMeetingsLineView::NoMeetingsLineView(AppModel& model, QString none, std::function<void()> openSettings,
                                       QObject* parent)
    : QObject(parent), model_(model), none_(std::move(none)), openSettings_(std::move(openSettings)) {
    connect(&coreState(model_), &CoreState::prefsChanged, this, &NoMeetingsLineView::refresh);
    connect(&dayState(model_), &DayState::calendarReadChanged, this, &NoMeetingsLineView::refresh);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, &NoMeetingsLineView::refresh);
    connect(&sourcesState(model_), &SourcesState::googleSyncedAtChanged, this, &NoMeetingsLineView::refresh);
    connect(&listState(model_), &ListState::healthChanged, this, &NoMeetingsLineView::refresh);
    refresh();
}

void NoMeetingsLineView::openAccountsSettings() { list::openAccountSettings(model_, openSettings_); }

void NoMeetingsLineView::setNone(const QString& none) {
    if (none == none_)
        return;
    none_ = none;
    // While the line reports reading or an error, the new text changes nothing shown and waits in
    // none_.
    refresh();
}

void NoMeetingsLineView::refresh() {
    day::NoMeetingsState next = day::noMeetingsState(model_, none_);
    if (next == state_)
        return;
    state_ = std::move(next);
    emit changed();
}

} // namespace brx

namespace brx::list {

void openAccountSettings(AppModel& model, const std::function<void()>& openSettings) {
    // The tab is chosen first, so it is already set when the window opens. With an empty callback
    // just the tab changes.
    listState(model).setSettingsTab(QStringLiteral("accounts"));
    // The settings window raises and activates itself when it opens.
    if (openSettings)
        openSettings();
}

} // namespace brx::list
