#pragma once

// The user's role at work and the people who come first.

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

enum class WorkRole { founder, engineer, product, manager, sales, other };

QString workRoleName(WorkRole role);
// The role stored as its case name; anything else is none.
std::optional<WorkRole> workRoleNamed(const QString& name);

// The person key of what the user typed: an address, "org:" and a domain, or
// "name:" and a name; none for text that names nobody.
std::optional<QString> typedPersonKey(const QString& typed);
// Puts the typed person first; false when it names nobody or is first already.
bool addPriorityPerson(AppModel& model, const QString& typed);
void removePriorityPerson(AppModel& model, const QString& key);

} // namespace brx::windows
