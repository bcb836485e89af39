/*
 * Looks up a record's field numbers by JSON key and reads date intervals. KeyIndex::build fills an
 * open-addressed hash table from the names the constructor gathered, and find must come after it.
 * A lookup compares the key with the hinted field first and walks the table only when that fails.
 * The interval reader works apart from the index, matching its two keys by hand.
 */
#include "foundation/CodecImpl.h"

namespace brx::codec {

static std::uint64_t keyHash(const char* p, qsizetype n) {
    std::uint64_t h = 1469598103934665603ull;
    for (qsizetype i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}

void KeyIndex::build() {
    // The size is a power of two, so the mask can stand in for a remainder, and at least twice the
    // number of names. Five names give 16 slots and mask 15. The empty slots are what end the
    // search for a key that is not there.
    std::size_t size = 8;
    while (size < names_.size() * 2)
        size *= 2;
    mask_ = size - 1;
    slots_.assign(size, -1);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        std::size_t s = keyHash(names_[i].first, names_[i].second) & mask_;
        while (slots_[s] >= 0)
            s = (s + 1) & mask_;
        slots_[s] = int(i);
    }
}

// Whether `n` bytes at `a` and `b` are the same; names of up to sixteen
// bytes are compared in two overlapping words or halves, without a call.
static inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    auto word = [](const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    auto half = [](const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    // The two words overlap when n is below 16: for 11 bytes they cover 0 to 7 and 3 to 10, so
    // nothing outside the name is read.
    if (n >= 8 && n <= 16)
        return word(a) == word(b) && word(a + n - 8) == word(b + n - 8);
    if (n >= 4 && n < 8)
        return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    return std::memcmp(a, b, n) == 0;
}

// The table's probe for a key that is not the expected one: kept out of
// find() so that the usual case, the expected key, saves no registers.
[[gnu::noinline]] static int probe(const std::vector<std::pair<const char*, qsizetype>>& names,
                                   const std::vector<int>& table, std::size_t mask, QByteArrayView key) {
    std::size_t s = keyHash(key.data(), key.size()) & mask;
    while (table[s] >= 0) {
        const auto& name = names[std::size_t(table[s])];
        if (name.second == key.size() && sameBytes(name.first, key.data(), std::size_t(key.size())))
            return table[s];
        // Must step just as build() does, or names moved on by a collision would not be found.
        s = (s + 1) & mask;
    }
    return -1;
}

// Gives the field's position, or -1 for an unknown key. A hint outside the table is allowed and
// goes straight to the probe.
int KeyIndex::find(QByteArrayView key, int hint) const {
    if (hint >= 0 && std::size_t(hint) < names_.size()) {
        const auto& name = names_[std::size_t(hint)];
        if (name.second == key.size() && sameBytes(name.first, key.data(), std::size_t(key.size())))
            return hint;
    }
    return probe(names_, slots_, mask_, key);
}

// Both keys are required, in either order; others are skipped, and a repeated key overwrites the
// earlier value. On failure `v` may already hold part of the new interval.
bool readDateInterval(JsonReader& r, DateInterval& v, DecodeContext& c) {
    if (!r.beginObject(c))
        return false;
    bool haveStart = false, haveDuration = false;
    QByteArrayView raw;
    QString key;
    bool escaped = false;
    while (r.nextMember(raw, key, escaped, c)) {
        const QByteArray k = escaped ? key.toUtf8() : raw.toByteArray();
        if (k == "start") {
            c.pushKey("start", 5);
            const bool ok = r.readDouble(v.start.seconds, c);
            c.pop();
            if (!ok)
                return false;
            haveStart = true;
        } else if (k == "duration") {
            c.pushKey("duration", 8);
            bool ok = r.readDouble(v.duration, c);
            // Fails before the pop, so that the recorded path still ends in the duration key.
            if (ok && v.duration < 0)
                ok = c.fail(QStringLiteral("negative duration"));
            c.pop();
            if (!ok)
                return false;
            haveDuration = true;
        } else if (!r.skipValue(c)) {
            return false;
        }
    }
    // The loop ends both at the closing brace and on a failure; this tells them apart before
    // missing keys are reported.
    if (c.failed())
        return false;
    if (!haveStart) {
        c.pushKey("start", 5);
        c.fail(QStringLiteral("missing"));
        c.pop();
        return false;
    }
    if (!haveDuration) {
        c.pushKey("duration", 8);
        c.fail(QStringLiteral("missing"));
        c.pop();
        return false;
    }
    return true;
}

} // namespace brx::codec
