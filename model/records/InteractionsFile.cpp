#include "model/records/InteractionsFile.h"

#include "foundation/CodecImpl.h"
#include "foundation/JsonReader.h"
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
    std::optional<QByteArray> bytes = JSONFileStore::read(location, label(), true);
    if (!bytes) return {};
    // The whole list or nothing: a file with an entry that does not decode
    // is set aside, not shortened by the next save.
    JsonReader r(*bytes);
    DecodeContext ctx;
    std::vector<Interaction> list;
    if (!codec::readValue(r, list, ctx) || !r.atEnd(ctx)) {
        JSONFileStore::unreadableSetAside(location, label(), ctx.error().message());
        return {};
    }
    return list;
}

} // namespace brx::InteractionsFile
