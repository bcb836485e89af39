#include "model/AppModel.h"

namespace brx {

// Still missing: the investor update's Gmail compose link (its recipients,
// the subject moved on to this period and the draft as the body, or on the
// clipboard when too long). Until it exists no update has a link here, and
// sending one says to open it on the Mac that found it.
std::optional<Url> AppModel::updateComposeLink(const QString&) { return std::nullopt; }

} // namespace brx
