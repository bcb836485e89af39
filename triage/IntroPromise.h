#pragma once

// What the card of a promised introduction says while the ask to the other
// side stands: the title of its write action and the note under its row.

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace triage {

// For a promise card about an introduction (its `introTo`), while it has no
// draft and a drafter can be built, the write action by the state of the
// ask: "Write to " and the counterpart's first name once the ask was
// declined, "Introduce them" once it was answered, "Ask " and the asked
// person's first name before it was sent, and the same with " again" after.
std::optional<QString> introWriteTitle(const Loop& loop, const AppModel& model);

// Where the ask of an introduction stands ("Asks Bo (bo@x.com) first, then
// introduces them once Bo answers.", "Asked Bo … No answer yet.", ...).
// Still missing: the notes themselves and when the introduction counts as
// done; until they exist no card has a note.
std::optional<QString> introStatusNote(const Loop& loop, const AppModel& model);

} // namespace triage
} // namespace brx
