#include "model/ActivityFile.h"

#include "foundation/LossyList.h"
#include "state/JSONFileStore.h"
#include "model/SaveJSONFile.h"

namespace brx::ActivityFile {

namespace {
const QString& label() {
    static const QString text = QStringLiteral("activity");
    return text;
}
} // namespace

QString location(const QString& folder) { return folder + QLatin1Char('/') + QLatin1String(kFileName); }

std::vector<Activity> load(const QString& location) {
    std::optional<LossyList<Activity>> entries = JSONFileStore::load<LossyList<Activity>>(location, label());
    if (!entries) return {};
    return std::move(static_cast<std::vector<Activity>&>(*entries));
}

bool save(const std::vector<Activity>& entries, const QString& location) {
    return saveJSONFile(entries, location, label());
}

} // namespace brx::ActivityFile
