/*
 * Turns records into size-limited JSON bodies with short digests, and spares encoding an ending
 * again while it is unchanged. The digest is taken over the same canonical bytes that are measured
 * against the limit, so equal values give equal digests. Endings are looked up in the current
 * push's memo first, then in the previous one. Small helpers prepare keyed pairs for maps.
 */
#include "service/GraphFactBodies.h"

#include "foundation/Text.h"
#include "model/records/GraphPreferences.h"
#include "model/records/WritingMemory.h"

#include <openssl/evp.h>

namespace brx {

std::expected<QByteArray, EncodeError> service::canonicalJson(const JSONValue& value) { return encodeJson(value); }

std::optional<JSONValue> service::preferencesBody(const SyncedPreferences& synced) { return jsonValueOf(synced); }

std::optional<JSONValue> service::writingBody(const WritingMemory& writing) { return jsonValueOf(writing); }

QString service::bodyDigest(QByteArrayView bytes) {
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Failure gives an empty text; the length check guarantees the eight bytes the loop reads.
    if (EVP_Digest(bytes.data(), std::size_t(bytes.size()), hash, &length, EVP_sha256(), nullptr) != 1 || length < 8)
        return {};
    static const char hex[] = "0123456789abcdef";
    QString out(16, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i) {
        // High half first: the byte 0x3f as hash[1] puts '3' at position 2 and 'f' at position 3.
        out[2 * i] = QLatin1Char(hex[hash[i] >> 4]);
        out[2 * i + 1] = QLatin1Char(hex[hash[i] & 0xf]);
    }
    return out;
}

std::optional<GraphBodies::Body> service::bodyOfValue(JSONValue value) {
    const std::expected<QByteArray, EncodeError> bytes = canonicalJson(value);
    // A body of exactly the limit still passes.
    if (!bytes || bytes->size() > kGraphFactBodyLimit)
        return std::nullopt;
    return GraphBodies::Body{std::move(value), bodyDigest(*bytes)};
}

std::optional<GraphBodies::Body> service::endingBody(const QString& key, const Interaction& ending,
                                                     const GraphBodies::EndingBodies& previous,
                                                     GraphBodies::EndingBodies& current, qint64& written) {
    auto found = current.find(key);
    const GraphBodies::Written<Interaction>* entry = found != current.end() ? &found->second : nullptr;
    if (!entry) {
        const auto before = previous.find(key);
        if (before != previous.end())
            entry = &before->second;
    }
    // The whole ending is compared, not just its key, so a changed ending under an old key is
    // encoded again.
    if (entry && entry->from == ending) {
        std::optional<GraphBodies::Body> body = entry->body;
        // Carried over so that the entry survives when the caller replaces the previous memo with
        // this one.
        if (found == current.end())
            current.emplace(key, *entry);
        return body;
    }
    std::optional<GraphBodies::Body> body = service::factBody(ending);
    // Assigns rather than only inserts, because the key may already hold an entry made from a
    // different ending.
    current.insert_or_assign(key, GraphBodies::Written<Interaction>{ending, body});
    ++written;
    return body;
}

std::vector<std::pair<QString, qint64>> service::cardPositions(const std::vector<Loop>& cards) {
    std::vector<std::pair<QString, qint64>> out;
    out.reserve(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i)
        out.emplace_back(cards[i].id, qint64(i));
    return out;
}

void service::laterDateWins(const std::vector<std::pair<QString, Timestamp>>& pairs, TextMap<Timestamp>& into) {
    for (const auto& [key, at] : pairs) {
        // emplace leaves an existing value alone, so the dates are compared afterwards: 5 then 3
        // keeps 5, 3 then 5 ends at 5.
        auto [it, added] = into.emplace(key, at);
        if (!added && at > it->second)
            it->second = at;
    }
}

} // namespace brx
