/*
 * Reads and writes the prep steps as one JSON object in a folder, with both directions sharing one
 * path and one label. Loading is all or nothing: the bytes pass through JSONFileStore, the JSON
 * parser and the record decoder, and a failure in the parser or the decoder sets the file aside
 * and gives an empty map. Saving hands the whole map to saveJSONFile.
 */
#include "model/records/PrepStepsFile.h"

#include "foundation/CodecImpl.h"
#include "model/SaveJSONFile.h"
#include "state/JSONFileStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace brx::PrepStepsFile {

namespace {

const QString& label() {
    static const QString text = QStringLiteral("prep steps");
    return text;
}

} // namespace

QString location(const QString& folder) { return folder + QLatin1Char('/') + QLatin1String(kFileName); }

TextMap<PrepSteps> load(const QString& folder) {
    const QString path = location(folder);
    const std::optional<QByteArray> bytes = JSONFileStore::read(path, label(), true);
    if (!bytes) return {};
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parsed);
    // A JSON array parses without an error yet is not an object, so the reason comes from the
    // parser only when it reported one.
    if (!document.isObject()) {
        JSONFileStore::unreadableSetAside(path, label(),
                                          parsed.error == QJsonParseError::NoError ? QStringLiteral("not an object")
                                                                                   : parsed.errorString());
        return {};
    }
    // Every entry must decode whole: one that does not spoils the file.
    TextMap<PrepSteps> out;
    // Held in a local because object() returns by value, and begin() and end() must come from the
    // same object.
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto steps = it->isObject() ? decodeJson<PrepSteps>(QJsonDocument(it->toObject()).toJson(QJsonDocument::Compact))
                                    : std::expected<PrepSteps, DecodeError>(
                                          std::unexpected(DecodeError{QString(), QStringLiteral("not an object")}));
        if (!steps) {
            JSONFileStore::unreadableSetAside(path, label(), QStringLiteral("an entry: ") + steps.error().reason);
            // Entries decoded so far are dropped with `out`, so a caller never sees part of the
            // file.
            return {};
        }
        out.emplace(it.key(), std::move(*steps));
    }
    return out;
}

bool save(const TextMap<PrepSteps>& steps, const QString& folder) {
    return saveJSONFile(steps, location(folder), label());
}

} // namespace brx::PrepStepsFile
