#pragma once

// Whether an address is a colleague's: its domain is one of the user's own
// work domains (the domains of the user's own addresses, less the public
// free-mail domains).

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The part after the last "@" (the whole text without one), lowercased;
// none for an empty text or one of "@" only.
std::optional<QString> emailDomain(QStringView address);

bool isColleagueAddress(const AppModel& model, QStringView address);

} // namespace brx::slack
