#pragma once

// Lists and maps of records that read leniently: each element is decoded on
// its own and one that fails is dropped, so a single bad element never costs
// the whole list. Elements are records (types declared with BRX_RECORD). The
// dropped elements are counted in the decode (decodeJson's `dropped`), so
// that the reader of a file can keep the file as it was before saving over
// it.

#include "foundation/Codec.h"

#include <map>
#include <optional>
#include <type_traits>
#include <vector>

namespace brx {

// A plain JSON array. Reading keeps the elements that decode, in their order;
// a value that is not an array fails. As a record field it is never required:
// a missing key or null reads as an empty list; it is always written.
template <class T> class LossyList : public std::vector<T> {
  public:
    using std::vector<T>::vector;
    LossyList() = default;
    LossyList(std::vector<T> v) : std::vector<T>(std::move(v)) {}
};

// An optional lossy list: null or a missing key reads as absent, an array as
// LossyList reads it. Like every absent optional field, an absent one is left
// out when written.
template <class T> using LossyOptionalList = std::optional<LossyList<T>>;

template <class T> bool operator==(const LossyList<T>& a, const LossyList<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

template <class T> void hashInto(Hasher& h, const LossyList<T>& v) {
    h.feedWord(v.size());
    for (const T& e : v)
        hashInto(h, e);
}

template <class T> void jsonWrite(JsonWriter& w, const LossyList<T>& v) {
    w.beginArray();
    for (std::size_t i = 0; i < v.size(); ++i) {
        w.pushIndex(qsizetype(i));
        jsonWrite(w, v[i]);
        w.pop();
    }
    w.endArray();
}

namespace lossy {

// Reads the next value into `e`, with `step` naming it in the path. A value
// that does not decode is read past as plain JSON and counted as dropped.
// Gives whether `e` took the value; none when the text is not JSON at all.
template <class T, class Step> std::optional<bool> readOrDrop(JsonReader& r, T& e, DecodeContext& c, Step step) {
    const JsonReader::Mark m = r.mark();
    const std::size_t depth = c.depth();
    step();
    const bool ok = jsonRead(r, e, c);
    c.truncate(depth);
    if (ok) return true;
    r.restore(m);
    c.clearFailure();
    if (!r.skipValue(c)) return std::nullopt;
    c.noteDropped();
    return false;
}

} // namespace lossy

template <class T> bool jsonRead(JsonReader& r, LossyList<T>& v, DecodeContext& c) {
    if (!r.beginArray(c)) return false;
    v.clear();
    if (const qsizetype n = r.shortListLength(); n > 0) v.reserve(std::size_t(n));
    ListRoom<std::vector<T>> room(r, v);
    qsizetype i = 0;
    while (r.nextElement(c)) {
        room.next();
        const std::optional<bool> taken = lossy::readOrDrop(r, v.emplace_back(), c, [&] { c.pushIndex(i++); });
        if (!taken || !*taken) v.pop_back();
        if (!taken) return false;
    }
    room.fit();
    return !c.failed();
}

// A plain JSON object of records by key. Reading keeps the members that
// decode; a value that is not an object fails. A later member of the same
// key replaces an earlier one.
template <class T> class LossyMap : public std::map<QString, T> {
  public:
    using std::map<QString, T>::map;
    LossyMap() = default;
    LossyMap(std::map<QString, T> m) : std::map<QString, T>(std::move(m)) {}
};

template <class T> bool operator==(const LossyMap<T>& a, const LossyMap<T>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !(i->second == j->second)) return false;
    return true;
}

template <class T> void hashInto(Hasher& h, const LossyMap<T>& v) {
    h.feedWord(v.size());
    for (const auto& [k, e] : v) {
        h.feedText(k);
        hashInto(h, e);
    }
}

template <class T> void jsonWrite(JsonWriter& w, const LossyMap<T>& v) {
    w.beginObject();
    for (const auto& [k, e] : v) {
        w.key(k);
        w.pushKey(k);
        jsonWrite(w, e);
        w.pop();
    }
    w.endObject();
}

template <class T> bool jsonRead(JsonReader& r, LossyMap<T>& v, DecodeContext& c) {
    if (!r.beginObject(c)) return false;
    v.clear();
    QByteArrayView raw;
    QString key;
    bool escaped = false;
    while (r.nextMember(raw, key, escaped, c)) {
        if (!escaped) key = QString::fromUtf8(raw.data(), raw.size());
        T e{};
        const std::optional<bool> taken = lossy::readOrDrop(r, e, c, [&] { c.pushKey(key); });
        if (!taken) return false;
        if (*taken) v.insert_or_assign(key, std::move(e));
    }
    return !c.failed();
}

// As a field of a record (see foundation/CodecImpl.h): never a required key,
// null reads as empty, always written.
namespace codec {

template <class T> struct IsOptionalT;
template <class T> struct IsOptionalT<LossyList<T>> : std::true_type {};

template <class T>
inline void writeField(JsonWriter& w, const char* name, qsizetype n, const LossyList<T>& v) {
    w.key(name, n);
    w.pushKey(name);
    jsonWrite(w, v);
    w.pop();
}

template <class T> inline bool readField(JsonReader& r, LossyList<T>& v, DecodeContext& c) {
    if (r.peek() == JsonReader::Kind::Null) {
        v.clear();
        return r.readNull(c);
    }
    return jsonRead(r, v, c);
}

} // namespace codec

} // namespace brx
