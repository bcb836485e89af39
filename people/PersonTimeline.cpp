// The person timeline's rows and the opening of a row's item.

#include "people/PersonTimeline.h"

#include "data/Focus.h"
#include "foundation/APIError.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "people/PersonContext.h"
#include "people/PersonLedger.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::people {

namespace {

// With the card itself and the next meeting, this makes at most 1 + 4 + 1 = 6 rows.
constexpr qsizetype kOtherItemsShown = 4;

// The id prefixes are tested before the promise record, so those three lines also work for a loop
// that has none. After them, what the promise fixes wins over its meeting: a feature promise made
// in a meeting reads "asked for it", and the meeting is named only when neither feature nor bug
// applies.
QString promiseCardLine(const Loop& loop, const QString& name) {
    const std::optional<QString> meeting =
        loop.promise && loop.promise->meeting ? loop.promise->meeting : std::optional<QString>();
    if (hasIdPrefix(loop.id, LoopIdPrefix::circleBack))
        return name + QStringLiteral(" asked you to circle back");
    if (hasIdPrefix(loop.id, LoopIdPrefix::quiet))
        return QStringLiteral("Your last email with ") + name;
    if (hasIdPrefix(loop.id, LoopIdPrefix::candidate))
        return meeting ? QStringLiteral("Your interview, ") + *meeting : QStringLiteral("Your interview");
    const QString saidSo = QStringLiteral("You said you\u2019d do it");
    if (!loop.promise)
        return saidSo;
    if (loop.promise->fixes == CustomerReport::feature)
        return name + QStringLiteral(" asked for it");
    if (loop.promise->fixes == CustomerReport::bug)
        return name + QStringLiteral(" reported it");
    return meeting ? saidSo + QStringLiteral(", in ") + *meeting : saidSo;
}

} // namespace

QString timelineCardLine(const Loop& loop, const QString& name) {
    switch (loop.kind) {
    case Loop::Kind::followUp:
        return QStringLiteral("You asked ") + name + QStringLiteral("; no answer yet");
    case Loop::Kind::review:
        return name + QStringLiteral(" asked for your review");
    case Loop::Kind::promise:
        return promiseCardLine(loop, name);
    default:
        return name + QStringLiteral(" asked this");
    }
}

// Gives none only when the loop has no person. If firstName() finds nothing the address stands in,
// and with no address either the result is an empty string, which callers still get as a name.
std::optional<QString> timelineName(const Loop& loop) {
    const std::optional<Person> person = loop.person();
    if (!person)
        return std::nullopt;
    const QString email = person->email.value_or(QString());
    const QString name = firstName(person->name, email);
    return name.isEmpty() ? email : name;
}

std::vector<TimelineEntry> timelineEntries(const AppModel& model, const Loop& loop) {
    const std::optional<Person> person = loop.person();
    const std::optional<QString> name = timelineName(loop);
    if (!person || !name)
        return {};
    std::vector<TimelineEntry> entries{{loop.id, loop.receivedAt, timelineCardLine(loop, *name), std::nullopt, false}};
    const PersonLedger open = ledger(model, *person);
    // Each loop is copied into its entry, so the rows do not depend on these pointers or on the
    // local ledger after the return.
    for (const Loop* item : otherOpenItems(open, loop.id, kOtherItemsShown))
        entries.push_back({item->id, item->receivedAt, personContextLine(*item, *name), *item, false});
    // The prefix marks the id as a meeting's: a meeting "42" becomes "meeting:42".
    if (open.nextMeeting)
        entries.push_back({QStringLiteral("meeting:") + open.nextMeeting->id, open.nextMeeting->start,
                           open.nextMeeting->title, std::nullopt, true});
    // The date alone decides the place, so the meeting is told by its isNext flag and not by being
    // last.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimelineEntry& a, const TimelineEntry& b) { return a.at < b.at; });
    return entries;
}

// The reminder is taken out of its snooze before the focus is set on it. An id that findLoop()
// does not know goes on to focusLoop() like any item that is not waiting.
void openTimelineItem(AppModel& model, const QString& id) {
    const Loop* item = findLoop(model, id);
    if (item && item->reminderPending()) {
        list::unsnoozeLoop(model, id);
        coreState(model).setFocusedLoopID(id);
        return;
    }
    list::focusLoop(model, id);
}

} // namespace brx::people
