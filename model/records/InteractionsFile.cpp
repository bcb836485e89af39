#include "model/records/InteractionsFile.h"

#include "foundation/CodecImpl.h"
#include "foundation/LossyList.h"
#include "state/JSONFileStore.h"

namespace brx::InteractionsFile {

namespace {
const QString& label() {
    static const QString text = QStringLiteral("interactions");
    return text;
}
} // namespace

QString location(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(kFileName);
}

std::vector<Interaction> load(const QString& location) {
    // An entry that does not decode is left out and the others kept (a copy
    // of the file as it was stays beside it); a file that is not one JSON
    // array is set aside.
    std::optional<LossyList<Interaction>> entries =
        JSONFileStore::load<LossyList<Interaction>>(location, label());
    if (!entries) return {};
    return std::move(static_cast<std::vector<Interaction>&>(*entries));
}

} // namespace brx::InteractionsFile
