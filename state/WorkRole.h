#pragma once

// The user's role at work, as the settings keep it: its case name.

#include <QString>
#include <optional>

namespace brx::windows {

enum class WorkRole { founder, engineer, product, manager, sales, other };

QString workRoleName(WorkRole role);
// The role stored as its case name; anything else is none.
std::optional<WorkRole> workRoleNamed(const QString& name);

} // namespace brx::windows
