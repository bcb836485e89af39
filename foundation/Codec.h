#pragma once

// The JSON form of records: one field table per record (an X-macro list)
// drives encoding, strict or lenient decoding, equality and hashing, so no
// field can be left out of any of them. This header is light; the templates
// that do the work are in CodecImpl.h, included only by the records' sources.

#include "foundation/Hasher.h"
#include "foundation/JsonReader.h"
#include "foundation/JsonWriter.h"

#include <QString>
#include <expected>
#include <map>
#include <set>
#include <vector>

namespace brx {

// Field types of records that would otherwise hold a comma.
using TextList = std::vector<QString>;
template <class T> using TextMap = std::map<QString, T>;
using TextSet = std::set<QString>;

// A decoding failure: "loops[3].promise.meetingEnd: missing".
struct DecodeError {
    QString path;
    QString reason;
    QString message() const { return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason; }
};

struct EncodeError {
    QString message;
};

// Key path and first failure of one decode.
class DecodeContext {
public:
    void pushKey(const char* name, qsizetype n) { push({name, n, -1, nullptr}); }
    void pushKey(const QString& key) { push({nullptr, 0, -1, &key}); }
    void pushIndex(qsizetype i) { push({nullptr, 0, i, nullptr}); }
    void pop() { --size_; }

    // Records the first failure with the current path; always gives false.
    bool fail(const QString& reason);
    bool failed() const { return failed_; }
    const DecodeError& error() const { return error_; }
    // Forgets a failure (a lossy list drops the element and goes on).
    void clearFailure() {
        failed_ = false;
        error_ = {};
    }
    std::size_t depth() const { return size_; }
    // Back to the path of an earlier depth().
    void truncate(std::size_t d) { size_ = d; }
    // List elements a lossy list left out so far.
    void noteDropped() { ++dropped_; }
    qsizetype dropped() const { return dropped_; }

private:
    struct Segment {
        const char* name;
        qsizetype len;
        qsizetype index;
        const QString* key; // alive while pushed
    };
    // Every field read pushes and pops: the store grows only when the path
    // is deeper than ever before.
    void push(const Segment& s) {
        if (size_ == path_.size())
            grow();
        path_[size_++] = s;
    }
    void grow();
    std::vector<Segment> path_;
    std::size_t size_ = 0;
    bool failed_ = false;
    DecodeError error_;
    qsizetype dropped_ = 0;
};

// How a record reads: strictly (a missing required key fails it) or leniently
// (missing keys keep the record's defaults).
enum class DecodePolicy { Strict, Lenient };

// Member declarations of a record from its field list:
//   #define MY_FIELDS(F) F(QString, name) F(std::optional<double>, size)
//   struct My { BRX_FIELDS(MY_FIELDS) };
// Field types that hold a comma need an alias. A field may give its default
// after its name, as the initialiser's arguments: F(qint64, cap, 5) or
// F(std::vector<qint64>, days, 2, 3, 4); without one it is value-initialised.
#define BRX_DECLARE_MEMBER(Type, name, ...) Type name{__VA_ARGS__};
#define BRX_COUNT_FIELD(Type, name, ...) +1
#define BRX_FIELDS(LIST)                                                                                 \
    LIST(BRX_DECLARE_MEMBER)                                                                             \
    static constexpr int kFieldCount = 0 LIST(BRX_COUNT_FIELD);

// Declares the codec functions of a record (put after the struct).
#define BRX_RECORD(T)                                                                                    \
    bool operator==(const T& a, const T& b);                                                            \
    void hashInto(::brx::Hasher& h, const T& v);                                                        \
    void jsonWrite(::brx::JsonWriter& w, const T& v);                                                   \
    bool jsonRead(::brx::JsonReader& r, T& v, ::brx::DecodeContext& ctx);

// Encodes a value as a whole JSON document.
template <class T> std::expected<QByteArray, EncodeError> encodeJson(const T& v) {
    JsonWriter w;
    jsonWrite(w, v);
    if (w.failed())
        return std::unexpected(EncodeError{w.error()});
    return w.takeText();
}

// Decodes a whole JSON document into a value. With `dropped`, it also tells
// how many list elements the value's lossy lists left out.
template <class T> std::expected<T, DecodeError> decodeJson(QByteArrayView text, qsizetype* dropped = nullptr) {
    JsonReader r(text);
    DecodeContext ctx;
    T v{};
    if (!jsonRead(r, v, ctx) || !r.atEnd(ctx))
        return std::unexpected(ctx.error());
    if (dropped) *dropped = ctx.dropped();
    return v;
}

template <class T> std::uint64_t hashOf(const T& v) {
    Hasher h;
    hashInto(h, v);
    return h.finish();
}

} // namespace brx
