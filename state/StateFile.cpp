#include "state/StateFile.h"

#include "platform/Allocator.h"
#include "state/JSONFileStore.h"

#include <QLoggingCategory>

namespace brx {

Q_LOGGING_CATEGORY(lcState, "brenvix.state")

namespace {
const QString label = QStringLiteral("state");
}

Snapshot StateFile::load(const QString& url) {
    std::optional<QByteArray> bytes = JSONFileStore::read(url, label, true);
    if (!bytes) return Snapshot::empty();
    qsizetype dropped = 0;
    // The decoded cards take some two and a half times the text's size in
    // small blocks.
    std::optional<HeapRoom> room;
    room.emplace(std::size_t(bytes->size()) * 3);
    auto snapshot = decodeJson<Snapshot>(*bytes, &dropped);
    room.reset();
    if (!snapshot) {
        JSONFileStore::unreadableSetAside(url, label, snapshot.error().message());
        return Snapshot::empty();
    }
    if (dropped > 0) JSONFileStore::keepCopyOfDropped(url, label, dropped);
    return std::move(*snapshot);
}

void StateFile::save(Snapshot snapshot) {
    if (!url) return;
    if (written && written->snapshot == snapshot) {
        const std::optional<Stamp> now = currentStamp(*url);
        if (now && *now == written->stamp) return; // nothing to write
    }
    written.reset();
    auto bytes = encodeJson(snapshot);
    if (!bytes) {
        qCWarning(lcState).noquote()
            << QStringLiteral("Brenvix: failed to save state: %1").arg(bytes.error().message);
        return;
    }
    if (!JSONFileStore::write(*bytes, *url, label)) return;
    ++writes;
    if (std::optional<Stamp> stamp = currentStamp(*url)) written = Written{std::move(snapshot), *stamp};
}

std::optional<StateFile::Stamp> StateFile::currentStamp(const QString& url) {
    return fileStamp(url);
}

} // namespace brx
