#pragma once

// The question the list asks while cards of mail the user archived in Gmail
// are still open: should archiving close such cards?

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// "You archived Ann’s email in Gmail. Close cards for emails you archive?",
// with " and 2 more" after "email" when there are three: the first name of
// the sender of the first archived card still open, and how many more there
// are. None when no archived card is open.
std::optional<QString> archiveQuestion(const AppModel& model);

} // namespace brx::triage
