#include "model/AppModel.h"

#include "foundation/Text.h"

#include <algorithm>

namespace brx {

AppModel::AppModel(QObject* parent) : QObject(parent) {}

AppModel::~AppModel() = default;

TextList AppModel::ownAddresses() const {
    TextList out;
    out.reserve(connectedAddresses.size());
    for (const QString& address : connectedAddresses) {
        QString lower = lowercased(address);
        if (lower.isEmpty() || std::find(out.begin(), out.end(), lower) != out.end()) continue;
        out.push_back(std::move(lower));
    }
    return out;
}

TextMap<QString> AppModel::displayNamesByAddress() const {
    TextMap<QString> out;
    for (const auto& [address, name] : knownDisplayNames)
        out.try_emplace(lowercased(address), name);
    return out;
}

} // namespace brx
