#include "state/StateFile.h"

#include "state/JSONFileStore.h"

#include "foundation/LocalCipher.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace brx {

Q_LOGGING_CATEGORY(lcState, "brenvix.state")

namespace {
const QString label = QStringLiteral("state");
const QString mapKey = QStringLiteral("workstreams");

// The workstream map is read on its own: a map that cannot be read is kept
// beside the state file, sealed like it, under
// "workstreams-unreadable-<seconds since 1970>[-n].json", and the rest of the
// state loads without a map. None when the failure lies elsewhere or the rest
// does not read either.
std::optional<Snapshot> withoutUnreadableMap(const QString& url, const QByteArray& bytes, const QString& failure,
                                             qsizetype* dropped) {
    if (!failure.startsWith(mapKey + QLatin1Char('.')) && !failure.startsWith(mapKey + QLatin1Char(':')))
        return std::nullopt;
    QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject()) return std::nullopt;
    QJsonObject object = doc.object();
    const QJsonValue map = object.take(mapKey);
    if (map.isUndefined()) return std::nullopt;
    auto rest = decodeJson<Snapshot>(QJsonDocument(object).toJson(QJsonDocument::Compact), dropped);
    if (!rest) return std::nullopt;
    const QString folder = QFileInfo(url).absolutePath();
    const QString stem =
        QStringLiteral("%1-unreadable-%2").arg(mapKey, QString::number(QDateTime::currentSecsSinceEpoch()));
    QString path = folder + QLatin1Char('/') + stem + QStringLiteral(".json");
    for (int n = 2; QFile::exists(path) && n <= 1000; ++n)
        path = QStringLiteral("%1/%2-%3.json").arg(folder, stem, QString::number(n));
    const QByteArray raw = map.isObject()  ? QJsonDocument(map.toObject()).toJson(QJsonDocument::Compact)
                           : map.isArray() ? QJsonDocument(map.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(QJsonArray{map}).toJson(QJsonDocument::Compact);
    const bool kept = JSONFileStore::write(raw, path, mapKey);
    qCWarning(lcState).noquote() << QStringLiteral("Brenvix: the workstream map couldn't be read (%1); %2")
                                        .arg(failure, kept ? QStringLiteral("kept as %1, starting without a map")
                                                                 .arg(QFileInfo(path).fileName())
                                                           : QStringLiteral("starting without a map"));
    return std::move(*rest);
}
} // namespace

Snapshot StateFile::load(const QString& url) {
    std::optional<QByteArray> bytes = JSONFileStore::read(url, label, true);
    if (!bytes) return Snapshot::empty();
    qsizetype dropped = 0;
    // The decoded cards go into the heap as it grows, page by page: room
    // made beforehand in huge pages cost this read, and the history's read
    // after it, more than the faults it saved.
    auto snapshot = decodeJson<Snapshot>(*bytes, &dropped);
    if (!snapshot) {
        if (auto rest = withoutUnreadableMap(url, *bytes, snapshot.error().message(), &dropped)) {
            if (dropped > 0) JSONFileStore::keepCopyOfDropped(url, label, dropped);
            return std::move(*rest);
        }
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
    if (!JSONFileStore::write(*bytes, *url, label)) {
        waitsForKey = LocalCipher::keyState() != LocalCipher::KeyState::had;
        return;
    }
    waitsForKey = false;
    ++writes;
    if (std::optional<Stamp> stamp = currentStamp(*url)) written = Written{std::move(snapshot), *stamp};
}

std::optional<StateFile::Stamp> StateFile::currentStamp(const QString& url) {
    return fileStamp(url);
}

} // namespace brx
