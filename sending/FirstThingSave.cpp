/*
 * Changes the first thing chosen for tomorrow and its note, and keeps a copy in the user defaults.
 * Changes go to the day state first, and saveFirstThing then writes whatever the day state holds,
 * so it has to run after them.
 */
#include "sending/FirstThingSave.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "platform/UserDefaults.h"
#include "sending/FirstThing.h"
#include "sending/RestForTomorrow.h"
#include <optional>

namespace brx {

namespace {

// The longest note kept, in user-perceived characters.
constexpr qsizetype kFirstThingNoteLength = 140;

} // namespace

// Without user defaults the choice lives in the day state alone.
void day::saveFirstThing(const AppModel& model) {
    UserDefaults* defaults = envOf(model).defaults;
    if (!defaults) return;
    const QString key = QStringLiteral("firstThing");
    const std::optional<FirstThing>& first = dayState(model).firstThing();
    if (!first) {
        defaults->remove(key);
        return;
    }
    // Nothing is written when the value cannot be encoded.
    if (const auto encoded = encodeJson(*first)) defaults->set(key, *encoded);
}

// The choice is filed under the day of tomorrow's morning; when there is none, the earlier choice
// stays as it was.
void day::setFirstThing(AppModel& model, const QString& id, bool suggested) {
    const std::optional<Timestamp> morning = sending::tomorrowMorning(model);
    if (!morning) return;
    const qint64 day = Calendar::current().dayNumber(*morning);
    // A reference into the day state, so the note has to be copied from it before setFirstThing
    // replaces the value.
    const std::optional<FirstThing>& stored = dayState(model).firstThing();
    FirstThing next;
    next.day = day;
    next.loopID = id;
    // Another card for the same day keeps the note; a new day starts without.
    if (stored && stored->day == day) next.note = stored->note;
    if (suggested) next.suggested = true;
    dayState(model).setFirstThing(next);
    day::saveFirstThing(model);
}

// Changes the day state without saving, and returns true only when the note really changed. Blank
// text removes the note.
bool day::noteFirstThing(AppModel& model, const QString& text) {
    if (!day::storedFirstThingLoop(model)) return false;
    std::optional<FirstThing> first = dayState(model).firstThing();
    if (!first) return false;
    const QString trimmed = trimmedText(text);
    std::optional<QString> note;
    if (!trimmed.isEmpty()) note = firstCharacters(trimmed, kFirstThingNoteLength);
    // Compared after trimming and cutting, so text that differs only in outer spaces or past the
    // limit counts as no change.
    if (note == first->note) return false;
    first->note = std::move(note);
    dayState(model).setFirstThing(first);
    return true;
}

void day::setFirstThingNote(AppModel& model, const QString& text) {
    if (!day::storedFirstThingLoop(model)) return;
    day::noteFirstThing(model, text);
    day::saveFirstThing(model);
}

} // namespace brx
