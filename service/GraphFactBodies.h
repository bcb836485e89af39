#pragma once

// Fact bodies: records as free-form JSON, their one canonical encoding, the
// short digests that push and pull compare, and the memo that spares
// re-encoding unchanged endings.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/ModelCollections.h"
#include "model/records/GraphBodies.h"
#include "model/records/GraphFact.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
struct SyncedPreferences;
struct WritingMemory;
} // namespace brx

namespace brx::service {

// The one canonical encoding: compact, object keys in ascending order, dates
// as seconds since 2001. Fails on a number that is not finite.
std::expected<QByteArray, EncodeError> canonicalJson(const JSONValue& value);

// A record as a free-form JSON value (its canonical encoding read back);
// none when it cannot be encoded.
template <class T> std::optional<JSONValue> jsonValueOf(const T& record) {
    std::expected<QByteArray, EncodeError> encoded = encodeJson(record);
    if (!encoded)
        return std::nullopt;
    std::expected<JSONValue, DecodeError> value = JSONValue::parse(*encoded);
    if (!value)
        return std::nullopt;
    return std::move(*value);
}

// The synced settings and the writing rules as fact bodies; none when they
// cannot be encoded.
std::optional<JSONValue> preferencesBody(const SyncedPreferences& synced);
std::optional<JSONValue> writingBody(const WritingMemory& writing);

// 16 lower-case hexadecimal characters: the first 8 bytes of the SHA-256 of
// `bytes`.
QString bodyDigest(QByteArrayView bytes);

// A free-form value as a body with its digest; none when it cannot be
// encoded or is over the limit (kGraphFactBodyLimit bytes of its canonical
// encoding).
std::optional<GraphBodies::Body> bodyOfValue(JSONValue value);

// A record as a body with its digest; none when it cannot be encoded or is
// over the limit.
template <class T> std::optional<GraphBodies::Body> factBody(const T& record) {
    std::optional<JSONValue> value = jsonValueOf(record);
    if (!value)
        return std::nullopt;
    return bodyOfValue(std::move(*value));
}

// The body of an ending under its fact key: the memo entry of this push, else
// of the previous one, when it was made from an equal ending; otherwise made
// afresh (and `written` counted). Either way the entry lands in `current`;
// an ending with no body keeps its absent entry too.
std::optional<GraphBodies::Body> endingBody(const QString& key, const Interaction& ending,
                                            const GraphBodies::EndingBodies& previous,
                                            GraphBodies::EndingBodies& current, qint64& written);

// The pairs as a map in which a repeated key keeps its first value.
template <class V> TextMap<V> firstValueWins(const std::vector<std::pair<QString, V>>& pairs) {
    TextMap<V> out;
    for (const auto& [key, value] : pairs)
        out.emplace(key, value);
    return out;
}
// Fact key to digest; a repeated key keeps its first digest.
inline TextMap<QString> digestsByKey(const std::vector<std::pair<QString, QString>>& pairs) {
    return firstValueWins(pairs);
}
// Each card's id with its place in the list, in list order.
std::vector<std::pair<QString, qint64>> cardPositions(const std::vector<Loop>& cards);
// Card id to place; a repeated id keeps the place of its first card.
inline TextMap<qint64> positionByID(const std::vector<std::pair<QString, qint64>>& positions) {
    return firstValueWins(positions);
}
// Every text in lower case, in the set's order (two spellings of one address
// give two equal entries).
inline TextList lowercasedAll(const TextSet& texts) { return lowercasedAddresses(texts); }
// Puts each pair into `into`; a key already there keeps the later date.
void laterDateWins(const std::vector<std::pair<QString, Timestamp>>& pairs, TextMap<Timestamp>& into);

} // namespace brx::service
