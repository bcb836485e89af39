#pragma once

// Templates behind the record codec. Include only from the sources that
// define records (through BRX_RECORD_IMPL), never from widely used headers.

#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/CodecDates.h"
#include "foundation/Enum.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <concepts>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace brx::codec {

template <class T> struct IsOptionalT : std::false_type {};
template <class T> struct IsOptionalT<std::optional<T>> : std::true_type {};
template <class T> struct IsOptionalT<Box<T>> : std::true_type {};
template <class T> inline constexpr bool IsOptional = IsOptionalT<T>::value;

// ---- writing ---------------------------------------------------------------

inline void writeValue(JsonWriter& w, const QString& v) { w.string(v); }
inline void writeValue(JsonWriter& w, bool v) { w.boolean(v); }
template <std::integral I>
    requires(!std::same_as<I, bool>)
inline void writeValue(JsonWriter& w, I v) {
    w.integer(std::int64_t(v));
}
inline void writeValue(JsonWriter& w, double v) { w.number(v); }
inline void writeValue(JsonWriter& w, Timestamp v) { codec::writeDate(w, v); }
inline void writeValue(JsonWriter& w, const Url& v) { w.string(v.text); }
inline void writeValue(JsonWriter& w, const DateInterval& v) {
    w.beginObject();
    w.key("start", 5);
    w.pushKey("start");
    codec::writeDate(w, v.start);
    w.pop();
    w.key("duration", 8);
    w.pushKey("duration");
    w.number(v.duration);
    w.pop();
    w.endObject();
}
template <TextEnum E> inline void writeValue(JsonWriter& w, E v) {
    const char* n = enumName(v);
    w.latin1String(n, qsizetype(std::strlen(n)));
}
// Records and JSONValue: their own jsonWrite, found by argument lookup.
template <class T>
    requires requires(JsonWriter& w, const T& v) { jsonWrite(w, v); }
inline void writeValue(JsonWriter& w, const T& v) {
    jsonWrite(w, v);
}
// A set of texts: an array in the set's order.
inline void writeValue(JsonWriter& w, const TextSet& v) {
    w.beginArray();
    qsizetype i = 0;
    for (const QString& s : v) {
        w.pushIndex(i++);
        w.string(s);
        w.pop();
    }
    w.endArray();
}
template <class T> void writeValue(JsonWriter& w, const std::vector<T>& v);
template <class T> void writeValue(JsonWriter& w, const std::map<QString, T>& v);

template <class T> void writeValue(JsonWriter& w, const std::vector<T>& v) {
    w.beginArray();
    for (std::size_t i = 0; i < v.size(); ++i) {
        w.pushIndex(qsizetype(i));
        writeValue(w, v[i]);
        w.pop();
    }
    w.endArray();
}
template <class T> void writeValue(JsonWriter& w, const std::map<QString, T>& v) {
    w.beginObject();
    for (const auto& [k, e] : v) {
        w.key(k);
        w.pushKey(k);
        writeValue(w, e);
        w.pop();
    }
    w.endObject();
}

template <class T> inline void writeField(JsonWriter& w, const char* name, qsizetype n, const T& v) {
    if constexpr (IsOptional<T>) {
        if (!v.has_value())
            return; // absent optionals are left out, never written as null
        w.key(name, n);
        w.pushKey(name);
        writeValue(w, *v);
        w.pop();
    } else {
        w.key(name, n);
        w.pushKey(name);
        writeValue(w, v);
        w.pop();
    }
}

// ---- reading ---------------------------------------------------------------

inline bool readValue(JsonReader& r, QString& v, DecodeContext& c) { return r.readString(v, c); }
inline bool readValue(JsonReader& r, bool& v, DecodeContext& c) { return r.readBool(v, c); }
template <std::integral I>
    requires(!std::same_as<I, bool>)
inline bool readValue(JsonReader& r, I& v, DecodeContext& c) {
    std::int64_t x = 0;
    if (!r.readInt64(x, c))
        return false;
    if constexpr (sizeof(I) < 8 || std::is_unsigned_v<I>) {
        if (x < std::int64_t(std::numeric_limits<I>::min()) ||
            (x > 0 && std::uint64_t(x) > std::uint64_t(std::numeric_limits<I>::max())))
            return c.fail(QStringLiteral("number out of range"));
    }
    v = I(x);
    return true;
}
inline bool readValue(JsonReader& r, double& v, DecodeContext& c) { return r.readDouble(v, c); }
inline bool readValue(JsonReader& r, Timestamp& v, DecodeContext& c) { return r.readDouble(v.seconds, c); }
inline bool readValue(JsonReader& r, Url& v, DecodeContext& c) {
    QString s;
    if (!r.readString(s, c))
        return false;
    if (!Url::isValidText(s))
        return c.fail(QStringLiteral("not a valid URL"));
    v.text = std::move(s);
    return true;
}
bool readDateInterval(JsonReader& r, DateInterval& v, DecodeContext& c);
inline bool readValue(JsonReader& r, DateInterval& v, DecodeContext& c) { return readDateInterval(r, v, c); }
template <TextEnum E> inline bool readValue(JsonReader& r, E& v, DecodeContext& c) {
    QByteArrayView raw;
    QString decoded;
    bool escaped = false;
    const JsonReader::Mark m = r.mark();
    if (!r.readText(raw, decoded, escaped, c))
        return false;
    QByteArray bytes;
    if (escaped) {
        bytes = decoded.toUtf8();
        raw = bytes;
    }
    if (auto e = enumFromUtf8<E>(raw.data(), raw.size())) {
        v = *e;
        return true;
    }
    r.restore(m);
    return c.fail(QStringLiteral("unknown value \"%1\"").arg(escaped ? decoded : QString::fromUtf8(raw)));
}
template <class T>
    requires requires(JsonReader& r, T& v, DecodeContext& c) { jsonRead(r, v, c); }
inline bool readValue(JsonReader& r, T& v, DecodeContext& c) {
    return jsonRead(r, v, c);
}
inline bool readValue(JsonReader& r, TextSet& v, DecodeContext& c) {
    if (!r.beginArray(c))
        return false;
    v.clear();
    qsizetype i = 0;
    while (r.nextElement(c)) {
        c.pushIndex(i++);
        QString s;
        const bool ok = r.readString(s, c);
        c.pop();
        if (!ok)
            return false;
        v.insert(std::move(s));
    }
    return !c.failed();
}
template <class T> bool readValue(JsonReader& r, std::vector<T>& v, DecodeContext& c);
template <class T> bool readValue(JsonReader& r, std::map<QString, T>& v, DecodeContext& c);

template <class T> bool readValue(JsonReader& r, std::vector<T>& v, DecodeContext& c) {
    if (!r.beginArray(c))
        return false;
    v.clear();
    if (const qsizetype n = r.shortListLength(); n > 0)
        v.reserve(std::size_t(n));
    ListRoom<std::vector<T>> room(r, v);
    qsizetype i = 0;
    while (r.nextElement(c)) {
        room.next();
        c.pushIndex(i++);
        const bool ok = readValue(r, v.emplace_back(), c);
        c.pop();
        if (!ok) {
            v.pop_back();
            return false;
        }
    }
    room.fit();
    return !c.failed();
}
template <class T> bool readValue(JsonReader& r, std::map<QString, T>& v, DecodeContext& c) {
    if (!r.beginObject(c))
        return false;
    v.clear();
    QByteArrayView raw;
    QString key;
    bool escaped = false;
    while (r.nextMember(raw, key, escaped, c)) {
        if (!escaped)
            key = QString::fromUtf8(raw.data(), raw.size());
        c.pushKey(key);
        T e{};
        const bool ok = readValue(r, e, c);
        c.pop();
        if (!ok)
            return false;
        v.insert_or_assign(key, std::move(e));
    }
    return !c.failed();
}

// A field's value that is not JSON null: an optional takes it as present.
template <class T> inline bool readPresentValue(JsonReader& r, T& v, DecodeContext& c) {
    if constexpr (IsOptional<T>) {
        using V = std::remove_cvref_t<decltype(*v)>;
        if (!v.has_value()) {
            // Read in place: an absent value stays absent on failure. (clang
            // can take a record nested in another as not default
            // constructible while the outer one is incomplete, and keeps
            // that answer; it then gets a value made the other way.)
            if constexpr (std::is_default_constructible_v<V>)
                v.emplace();
            else
                v = V{};
            if (!readValue(r, *v, c)) {
                v.reset();
                return false;
            }
            return true;
        }
        V x{};
        if (!readValue(r, x, c))
            return false;
        v = std::move(x);
        return true;
    } else {
        return readValue(r, v, c);
    }
}

// A field: an optional reads JSON null (or a missing key) as absent.
template <class T> inline bool readField(JsonReader& r, T& v, DecodeContext& c) {
    if (r.peek() == JsonReader::Kind::Null) {
        if constexpr (IsOptional<T>) {
            v.reset();
            return r.readNull(c);
        } else {
            return c.fail(QStringLiteral("missing (null)"));
        }
    }
    return readPresentValue(r, v, c);
}

// ---- equality and hashing --------------------------------------------------

inline bool fieldEquals(const QString& a, const QString& b) { return textEquals(a, b); }
inline bool fieldEquals(bool a, bool b) { return a == b; }
template <std::integral I> inline bool fieldEquals(I a, I b) { return a == b; }
inline bool fieldEquals(double a, double b) { return a == b; }
inline bool fieldEquals(Timestamp a, Timestamp b) { return a == b; }
inline bool fieldEquals(const Url& a, const Url& b) { return a.text == b.text; }
inline bool fieldEquals(const DateInterval& a, const DateInterval& b) { return a == b; }
template <TextEnum E> inline bool fieldEquals(E a, E b) { return a == b; }
inline bool fieldEquals(const TextSet& a, const TextSet& b) { return a == b; }
template <class T>
    requires requires(const T& a) { jsonWrite(std::declval<JsonWriter&>(), a); }
inline bool fieldEquals(const T& a, const T& b) {
    return a == b;
}
template <class T> bool fieldEquals(const std::vector<T>& a, const std::vector<T>& b);
template <class T> bool fieldEquals(const std::map<QString, T>& a, const std::map<QString, T>& b);
template <class T> bool fieldEquals(const std::optional<T>& a, const std::optional<T>& b);
template <class T> bool fieldEquals(const Box<T>& a, const Box<T>& b);

template <class T> bool fieldEquals(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!fieldEquals(a[i], b[i]))
            return false;
    return true;
}
template <class T> bool fieldEquals(const std::map<QString, T>& a, const std::map<QString, T>& b) {
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (!textEquals(i->first, j->first) || !fieldEquals(i->second, j->second))
            return false;
    return true;
}
template <class T> bool fieldEquals(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || fieldEquals(*a, *b);
}
template <class T> bool fieldEquals(const Box<T>& a, const Box<T>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || a.sharesWith(b) || fieldEquals(*a, *b);
}

inline void hashValue(Hasher& h, const QString& v) { h.feedText(v); }
inline void hashValue(Hasher& h, bool v) { h.feedBool(v); }
template <std::integral I>
    requires(!std::same_as<I, bool>)
inline void hashValue(Hasher& h, I v) {
    h.feedInt(std::int64_t(v));
}
inline void hashValue(Hasher& h, double v) { h.feedDouble(v); }
inline void hashValue(Hasher& h, Timestamp v) { h.feedDouble(v.seconds); }
inline void hashValue(Hasher& h, const Url& v) { h.feedUtf16(QStringView(v.text)); }
inline void hashValue(Hasher& h, const DateInterval& v) {
    h.feedDouble(v.start.seconds);
    h.feedDouble(v.duration);
}
// An enumeration hashes as its text does.
template <TextEnum E> inline void hashValue(Hasher& h, E v) {
    const char* n = enumName(v);
    h.feedLatin1(n, qsizetype(std::strlen(n)));
}
template <class T>
    requires requires(Hasher& h, const T& v) { hashInto(h, v); }
inline void hashValue(Hasher& h, const T& v) {
    hashInto(h, v);
}
inline void hashValue(Hasher& h, const TextSet& v) {
    h.feedWord(v.size());
    for (const QString& s : v)
        h.feedText(s);
}
template <class T> void hashValue(Hasher& h, const std::vector<T>& v);
template <class T> void hashValue(Hasher& h, const std::map<QString, T>& v);
template <class T> void hashValue(Hasher& h, const std::optional<T>& v);
template <class T> void hashValue(Hasher& h, const Box<T>& v);

template <class T> void hashValue(Hasher& h, const std::vector<T>& v) {
    h.feedWord(v.size());
    for (const auto& e : v)
        hashValue(h, e);
}
template <class T> void hashValue(Hasher& h, const std::map<QString, T>& v) {
    h.feedWord(v.size());
    for (const auto& [k, e] : v) {
        h.feedText(k);
        hashValue(h, e);
    }
}
template <class T> void hashValue(Hasher& h, const std::optional<T>& v) {
    h.feedByte(v ? 1 : 0);
    if (v)
        hashValue(h, *v);
}
template <class T> void hashValue(Hasher& h, const Box<T>& v) {
    h.feedByte(v ? 1 : 0);
    if (v)
        hashValue(h, *v);
}

// ---- records ---------------------------------------------------------------

template <class T> struct FieldDesc {
    const char* name;
    qsizetype len;
    bool optional;
    bool (*read)(JsonReader&, T&, DecodeContext&);
};

// Finds a field by its key: the field after the last one found is tried
// first (records are usually written in field order), then a hash table.
class KeyIndex {
public:
    template <class T, std::size_t N> explicit KeyIndex(const FieldDesc<T> (&fields)[N]) {
        names_.reserve(N);
        for (std::size_t i = 0; i < N; ++i)
            names_.push_back({fields[i].name, fields[i].len});
        build();
    }
    int find(QByteArrayView key, int hint) const;

private:
    void build();
    std::vector<std::pair<const char*, qsizetype>> names_;
    std::vector<int> slots_;
    std::size_t mask_ = 0;
};

// The fields of a record that one reading found.
class FieldSet {
public:
    bool has(std::size_t i) const { return bits_[i >> 6] & (std::uint64_t(1) << (i & 63)); }
    void add(std::size_t i) { bits_[i >> 6] |= std::uint64_t(1) << (i & 63); }

private:
    std::uint64_t bits_[2] = {0, 0};
};

// Reads the members of one JSON object into `v`, which keeps what it holds
// for every key not found. A key of the field table goes through its field's
// reader and joins `found`; any other key goes to `other(key, r, c)`, which
// must consume its value and gives false on failure.
template <class T, std::size_t N, class Other>
bool readMembers(JsonReader& r, T& v, DecodeContext& c, const FieldDesc<T> (&fields)[N], const KeyIndex& index,
                 FieldSet& found, Other&& other) {
    static_assert(N <= 128, "a record holds at most 128 fields");
    if (!r.beginObject(c))
        return false;
    QByteArrayView raw;
    QString key;
    QByteArray keyBytes;
    bool escaped = false;
    int hint = 0;
    for (;;) {
        // Keys mostly come in the table's order, as the writer writes them:
        // the one after the last found is tried first.
        int i = hint;
        if (hint >= int(N) || !r.takeMember(fields[hint].name, fields[hint].len)) {
            if (!r.nextMember(raw, key, escaped, c))
                break;
            QByteArrayView k = raw;
            if (escaped) {
                keyBytes = key.toUtf8();
                k = keyBytes;
            }
            i = index.find(k, hint);
            if (i < 0) {
                if (!other(k, r, c))
                    return false;
                continue;
            }
        }
        hint = i + 1;
        c.pushKey(fields[i].name, fields[i].len);
        const bool ok = fields[i].read(r, v, c);
        c.pop();
        if (!ok)
            return false;
        found.add(std::size_t(i));
    }
    return !c.failed();
}

template <class T, std::size_t N>
bool readRecord(JsonReader& r, T& v, DecodeContext& c, const FieldDesc<T> (&fields)[N], const KeyIndex& index,
                DecodePolicy policy) {
    if (r.peek() != JsonReader::Kind::Object)
        return r.beginObject(c); // fails, and leaves `v` as it was
    v = T{};
    FieldSet seen;
    // Keys that are not fields are ignored, and dropped on the next write.
    auto skip = [](QByteArrayView, JsonReader& r, DecodeContext& c) { return r.skipValue(c); };
    if (!readMembers(r, v, c, fields, index, seen, skip))
        return false;
    if (policy == DecodePolicy::Strict) {
        for (std::size_t i = 0; i < N; ++i) {
            if (!fields[i].optional && !seen.has(i)) {
                c.pushKey(fields[i].name, fields[i].len);
                c.fail(QStringLiteral("missing"));
                c.pop();
                return false;
            }
        }
    }
    return true;
}

// ---- lenient fields --------------------------------------------------------

// A field of a lenient record: JSON null leaves it as it was (the record's
// default); any other value must decode as the field's type.
template <class T> inline bool readFieldOrKeep(JsonReader& r, T& v, DecodeContext& c) {
    if (r.peek() == JsonReader::Kind::Null)
        return r.readNull(c);
    return readPresentValue(r, v, c);
}

// A field whose bad value counts as a missing key: a value that does not
// decode as the field's type (null included) is skipped and leaves `v` as it
// was. `taken` tells whether `v` took the value. Fails only on malformed JSON.
template <class T> bool readFieldOrSkip(JsonReader& r, T& v, DecodeContext& c, bool& taken) {
    taken = false;
    if (r.peek() == JsonReader::Kind::Null)
        return r.readNull(c);
    const JsonReader::Mark m = r.mark();
    const std::size_t depth = c.depth();
    T x{};
    if (readFieldOrKeep(r, x, c)) {
        v = std::move(x);
        taken = true;
        return true;
    }
    r.restore(m);
    c.clearFailure();
    c.truncate(depth);
    return r.skipValue(c);
}

// The reader of one field of a lenient record; specialise it for a field that
// reads in its own way.
template <auto Member, class Self> bool readLenientMember(JsonReader& r, Self& v, DecodeContext& c) {
    return readFieldOrKeep(r, v.*Member, c);
}

} // namespace brx::codec

// Field table entry; `Self` is the record type in scope.
#define BRX_FIELD_DESC(Type, name, ...)                                                                  \
    {#name, qsizetype(sizeof(#name) - 1), ::brx::codec::IsOptional<Type>,                                \
     [](::brx::JsonReader& r, Self& v, ::brx::DecodeContext& c) { return ::brx::codec::readField(r, v.name, c); }},
#define BRX_WRITE_FIELD(Type, name, ...) ::brx::codec::writeField(w, #name, qsizetype(sizeof(#name) - 1), v.name);
#define BRX_EQUAL_FIELD(Type, name, ...) &&::brx::codec::fieldEquals(a.name, b.name)
#define BRX_HASH_FIELD(Type, name, ...) ::brx::codec::hashValue(h, v.name);

// Field table entry of a lenient record (BRX_RECORD_IMPL_LENIENT).
#define BRX_LENIENT_FIELD_DESC(Type, name, ...)                                                          \
    {#name, qsizetype(sizeof(#name) - 1), ::brx::codec::IsOptional<Type>,                                \
     &::brx::codec::readLenientMember<&Self::name, Self>},

// Defines equality, hashing and writing of a record declared with
// BRX_FIELDS/BRX_RECORD; its jsonRead is defined apart.
#define BRX_RECORD_IMPL_NO_READ(T, LIST)                                                                 \
    bool operator==(const T& a, const T& b) { return true LIST(BRX_EQUAL_FIELD); }                       \
    void hashInto(::brx::Hasher& h, const T& v) { LIST(BRX_HASH_FIELD) }                                 \
    void jsonWrite(::brx::JsonWriter& w, const T& v) {                                                   \
        w.beginObject();                                                                                 \
        LIST(BRX_WRITE_FIELD)                                                                            \
        w.endObject();                                                                                   \
    }

// Defines the codec functions of a record declared with BRX_FIELDS/BRX_RECORD.
#define BRX_RECORD_IMPL_POLICY(T, LIST, POLICY)                                                          \
    BRX_RECORD_IMPL_NO_READ(T, LIST)                                                                     \
    bool jsonRead(::brx::JsonReader& r, T& v, ::brx::DecodeContext& c) {                                 \
        using Self = T;                                                                                  \
        static constexpr ::brx::codec::FieldDesc<Self> fields[] = {LIST(BRX_FIELD_DESC)};                \
        static const ::brx::codec::KeyIndex index(fields);                                               \
        return ::brx::codec::readRecord(r, v, c, fields, index, POLICY);                                 \
    }
#define BRX_RECORD_IMPL(T, LIST) BRX_RECORD_IMPL_POLICY(T, LIST, ::brx::DecodePolicy::Strict)

// A record that reads leniently: it starts from its defaults (the members'
// initialisers); a missing or null key keeps the default, and any other value
// must decode as the field's type. A field that reads in its own way
// specialises brx::codec::readLenientMember before this.
#define BRX_RECORD_IMPL_LENIENT(T, LIST)                                                                 \
    BRX_RECORD_IMPL_NO_READ(T, LIST)                                                                     \
    bool jsonRead(::brx::JsonReader& r, T& v, ::brx::DecodeContext& c) {                                 \
        using Self = T;                                                                                  \
        static constexpr ::brx::codec::FieldDesc<Self> fields[] = {LIST(BRX_LENIENT_FIELD_DESC)};        \
        static const ::brx::codec::KeyIndex index(fields);                                               \
        return ::brx::codec::readRecord(r, v, c, fields, index, ::brx::DecodePolicy::Lenient);           \
    }
