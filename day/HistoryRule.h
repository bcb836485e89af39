#pragma once

// Taking an allowed agent rule back from History: the rule comes out of the
// project's .claude/settings.local.json, the entry remembers that it did, and
// a toast says how it went.

namespace brx {
class AppModel;
struct Activity;
} // namespace brx

namespace brx::day {

// For an entry of the log with an allowed rule: takes the rule out of the
// project's settings file. Removed, or already gone: the toast says so and
// the entry is marked removed (and saved), so it is offered no more. When the
// file cannot be changed the toast says why and needs attention, and the
// entry stays as it was. An entry without a rule, or not in the log, does
// nothing.
void removeAllowedRule(AppModel& model, const Activity& entry);

} // namespace brx::day
