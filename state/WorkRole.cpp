/*
 * Turns a role into its stored name and back through one shared table.
 */
#include "state/WorkRole.h"

#include <array>

namespace brx::windows {

namespace {

// Kept in the order of the enum's cases, because both functions use the index as the enum value.
constexpr std::array<const char*, 6> kRoles{"founder", "engineer", "product", "manager", "sales", "other"};

} // namespace

QString workRoleName(WorkRole role) { return QString::fromLatin1(kRoles.at(std::size_t(role))); }

std::optional<WorkRole> workRoleNamed(const QString& name) {
    for (std::size_t i = 0; i < kRoles.size(); ++i)
        if (name == QLatin1String(kRoles[i]))
            return WorkRole(i);
    return std::nullopt;
}

} // namespace brx::windows
