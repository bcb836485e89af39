#include "model/AppModel.h"

namespace brx {

// Still missing: the notifier's record of the cards behind each grouped
// notification; until it exists no group has an open card.
std::optional<QString> AppModel::firstOpenCardOfGroup(const QString&) const {
    return std::nullopt;
}

} // namespace brx
