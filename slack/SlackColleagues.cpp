#include "slack/SlackColleagues.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: the work domains.
std::optional<QString> slack::emailDomain(QStringView) { return std::nullopt; }
bool slack::isColleagueAddress(const AppModel&, QStringView) { return false; }

} // namespace brx
