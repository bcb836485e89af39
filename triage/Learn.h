#pragma once

// What the sorting learned from the user about the people who write to them,
// as the clear list shows it: recording a lesson (at most one per person,
// none kept past 14 days), whether a lesson still holds, and the line
// "Learned this week: fewer from Mara and Tobin · a closer look at Oskar".
// Main thread.

#include "foundation/Timestamp.h"
#include "model/records/Learned.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Records a lesson about the person key `person`, greeted as `name`: drops
// the earlier lessons about them and every lesson older than 14 days, then
// appends this one dated now. Two changes of the settings, so their
// observers run after each; nothing is saved (the caller saves).
void learn(AppModel& model, const QString& person, const QString& name, Learned::Kind kind);

// Whether the lesson still holds: dated from `since` up to now (one dated
// later, after the clock was set back, does not), and what it stood for
// still in place. A closer look: the person is still in broughtInFrom. Fewer:
// still in fewerFromPeople, or rarely answered by the user.
bool isStillLearned(const AppModel& model, const Learned& entry, Timestamp since);
// The lessons of the last seven days that still hold, newest first (equal
// times keep their stored order).
std::vector<Learned> learnedThisWeek(const AppModel& model);
// The names of one kind as a list in the user's locale ("Mara, Tobin, and
// Oskar"); past three names the first two and "N more". None without any.
std::optional<QString> learnedNames(const AppModel& model, Learned::Kind kind);
// "Learned this week: " and the fewer and closer parts joined by " · ";
// none when no lesson holds.
std::optional<QString> learnedLine(const AppModel& model);
// The help of the line's button, which opens the general settings.
QString learnedLineHelp();

} // namespace brx::triage
