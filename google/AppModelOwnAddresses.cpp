// The user's own addresses: those of the connected Google accounts, then
// the others connected.

#include "model/AppModel.h"

#include "foundation/Text.h"
#include "google/GoogleAccounts.h"

#include <algorithm>

namespace brx {

TextList AppModel::ownAddresses() const {
    TextList out;
    const auto add = [&](const QString& address) {
        QString lower = lowercased(address);
        if (lower.isEmpty() || std::find(out.begin(), out.end(), lower) != out.end())
            return;
        out.push_back(std::move(lower));
    };
    for (const QString& address : google::ownAddresses(*this))
        add(address);
    for (const QString& address : connectedAddresses)
        add(address);
    return out;
}

} // namespace brx
