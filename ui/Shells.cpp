/*
 * Turns the loops closed today into shells, words the line for a cleared day, and chooses and
 * plays the sound of a closing. todaysShells is the base: both clearLine and the all-clear sound
 * require it to be non-empty. markCleared sets the time that clearLine reads, and playClosingSound
 * records the day of the all-clear so that closingSound does not choose it again that day. The
 * present moment is taken from the core state's exactNow throughout.
 */
#include "ui/Shells.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/ClosedItem.h"
#include "model/records/NeedsYou.h"
#include "platform/UserDefaults.h"
#include "ui/Sky.h"
#include "ui/Sounds.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace brx {

Shell::Kind shellKind(LoopKind kind) {
    switch (kind) {
    case LoopKind::reply: return Shell::Kind::scallop;
    case LoopKind::followUp: return Shell::Kind::snail;
    case LoopKind::promise: return Shell::Kind::pearl;
    // Any kind not named above becomes glass, including one added to LoopKind later.
    default: return Shell::Kind::glass;
    }
}

std::optional<Shell> Shell::of(const AppModel&, const Loop& loop, bool includeDemo) {
    std::optional<ClosedItem> closed = day::closedItem(loop, includeDemo);
    if (!closed)
        return std::nullopt;
    return Shell{loop.id, shellKind(loop.kind), closed->line, closed->detail, closed->closedAt};
}

QString Shell::saying() const {
    const QString time = shortTimeText(closedAt);
    // Trimmed first, so a detail of nothing but spaces falls back to the "Closed at" wording.
    const QString said = detail.trimmed();
    if (!said.isEmpty())
        return said + QStringLiteral(" · ") + time;
    return QStringLiteral("Closed at ") + time;
}

} // namespace brx

namespace brx::ui {

std::vector<Shell> todaysShells(const AppModel& model) {
    QSet<QString> closed;
    for (const ClosedItem& item : list::closedToday(model))
        closed.insert(item.id);
    std::vector<Shell> shells;
    if (closed.isEmpty())
        return shells;
    const bool demo = coreState(model).prefs().demoMode;
    // The cards by their closing, the latest last; only the latest few
    // become shells, so only theirs are worded (a busy day closes hundreds).
    std::vector<const Loop*> candidates;
    for (const Loop& loop : coreState(model).loops()) {
        // The closedAt test also protects the sort below, which reads the time unchecked. The
        // pointers reach into the model's loops, so that list must not change before the function
        // returns.
        if (loop.closedAt && closed.contains(loop.id))
            candidates.push_back(&loop);
    }
    // Stable, so loops closed at the same moment keep the model's order.
    std::ranges::stable_sort(candidates, {}, [](const Loop* l) { return *l->closedAt; });
    // Walks back from the latest closing; a loop that yields no shell takes up no place. With room
    // for three and closings at 9, 10, 11 and 12, it takes 12, 11, 10.
    for (auto it = candidates.rbegin(); it != candidates.rend() && shells.size() < kMaxShells; ++it) {
        if (std::optional<Shell> shell = Shell::of(model, **it, demo))
            shells.push_back(std::move(*shell));
    }
    // Puts the chosen ones back in order of closing, earliest first: 10, 11, 12.
    std::ranges::reverse(shells);
    return shells;
}

std::optional<QString> clearLine(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const std::optional<Timestamp> cleared = dayState(model).clearedAt();
    const Calendar calendar = Calendar::current();
    // The line needs a clearing that is set, not in the future, on today's day number and with at
    // least one shell to show. A day number of 0 counts as no clearing. The null test must stay
    // first, as the rest read the value.
    if (!cleared || *cleared > now || calendar.dayNumber(*cleared) == 0 ||
        calendar.dayNumber(*cleared) != calendar.dayNumber(now) || todaysShells(model).empty())
        return std::nullopt;
    const QString head = QStringLiteral("Clear at ") + shortTimeText(*cleared);
    const Sky::Place place = Sky::place();
    const Sky::SunDay sun = Sky::sunDay(now, calendar.timeZone, place.latitude, place.longitude);
    // Where the sun does not both rise and set today there is no sunset to name, so the line ends
    // after the time.
    if (!sun.risesAndSets)
        return head;
    // Strictly between sunrise and sunset the tail names the coming sunset; before dawn and from
    // sunset on it speaks of the night sky.
    const QString tail = now > sun.sunrise && now < sun.sunset
                             ? QStringLiteral("sunset at ") + shortTimeText(sun.sunset)
                             : moonLine(now, place.latitude, calendar.timeZone);
    return head + QStringLiteral(" · ") + tail;
}

QString moonLine(Timestamp at, double latitude, const QTimeZone& calendar) {
    // A meteor shower takes precedence over the moon, even a full one.
    if (const std::optional<QString> shower = Sky::meteorShower(at, calendar, latitude))
        return QStringLiteral("the ") + *shower + QStringLiteral(" near their peak");
    // Turns the phase, a fraction of the cycle, into the lit share of the disc: 0 gives 0, 0.25
    // gives 0.5 and 0.5 gives 1.
    const double lit = (1 - std::cos(2 * std::numbers::pi * Sky::moonPhase(at))) * 0.5;
    if (lit >= 0.985)
        return QStringLiteral("a full moon");
    return QStringLiteral("the moon %1% lit").arg(std::lround(lit * 100));
}

// Sets the time in memory first, then stores its seconds when there are user defaults; without
// them the clearing lives only in the day state.
void markCleared(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    dayState(model).setClearedAt(now);
    if (UserDefaults* defaults = envOf(model).defaults)
        defaults->set(QStringLiteral("clearedAt"), now.seconds);
}

ClosingSound closingSound(const AppModel& model, const QString& id, bool wasSending, bool justCleared) {
    if (justCleared && !todaysShells(model).empty()) {
        // The all-clear comes before the sending test, so it can sound even for a loop that was
        // sending. Once it has been recorded for today, a further clearing falls through to the
        // ordinary choice below.
        const qint64 today = Calendar::current().dayNumber(coreState(model).exactNow);
        if (dayState(model).brenvixSoundDay != today) return ClosingSound::allClear;
    }
    if (wasSending)
        return ClosingSound::none;
    const auto& loops = coreState(model).loops();
    const auto loop = std::ranges::find(loops, id, &Loop::id);
    if (loop == loops.end())
        return ClosingSound::none;
    // Demo loops are let in here whatever the preference, while todaysShells follows demoMode. An
    // unknown id or a loop that makes no shell stays silent.
    return Shell::of(model, *loop, true) ? ClosingSound::tick : ClosingSound::none;
}

void playClosingSound(AppModel& model, const QString& id, bool wasSending, bool justCleared) {
    // Chosen before the day is recorded below; the other way round the all-clear would rule itself
    // out.
    const ClosingSound choice = closingSound(model, id, wasSending, justCleared);
    if (choice == ClosingSound::none)
        return;
    const Timestamp now = coreState(model).exactNow;
    // The day is recorded even with soft sounds off, so turning them on later the same day does
    // not bring the all-clear back.
    if (choice == ClosingSound::allClear) {
        const qint64 today = Calendar::current().dayNumber(now);
        dayState(model).brenvixSoundDay = today;
        if (UserDefaults* defaults = envOf(model).defaults)
            defaults->set(QStringLiteral("brenvixSoundDay"), today);
    }
    if (coreState(model).prefs().softSounds)
        Sounds::shared().play(choice == ClosingSound::allClear ? Sounds::Cue::allClear : Sounds::Cue::tick, now);
}

} // namespace brx::ui
