#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brx {

class DecodeContext;

// How deeply objects and lists may nest in a document, counted from its root
// (the root object or list is level 1). The reader refuses anything deeper,
// and the writer never writes it.
inline constexpr int kJsonMaxDepth = 256;

// A pull reader over JSON text in UTF-8 (RFC 8259). Records read themselves
// from it member by member without building a document first. Every read
// reports failure through the DecodeContext, which keeps the key path; after a
// failure the reader must not be used further except through restore().
class JsonReader {
public:
    enum class Kind { Object, Array, String, Number, True, False, Null, Invalid, End };

    explicit JsonReader(QByteArrayView text, int maxDepth = kJsonMaxDepth) : p_(text.data()), end_(p_ + text.size()), begin_(p_), maxDepth_(maxDepth) {}

    // The kind of the next value, after white space; consumes nothing.
    Kind peek() {
        skipSpace();
        return p_ < end_ ? kindOf(*p_) : Kind::End;
    }

    bool beginObject(DecodeContext& ctx);
    // Reads the next member key of the open object. Gives false at the end
    // of the object (which is then consumed) or on error (ctx.failed()).
    // The key is given as raw UTF-8 bytes without escapes in `raw` when
    // possible, else decoded into `decoded` (and `raw` is empty).
    bool nextMember(QByteArrayView& raw, QString& decoded, bool& escaped, DecodeContext& ctx);
    // Takes the next member key when it is `name` (a plain ASCII name) as the
    // writer writes it: right after the comma, if any, with no escapes and
    // its ':' right after it. Gives false, and consumes nothing, otherwise;
    // nextMember then reads whatever comes.
    [[gnu::always_inline]] bool takeMember(const char* name, qsizetype len) {
        const char* q = p_;
        if (!first_) {
            if (q >= end_ || *q != ',')
                return false;
            ++q;
        }
        if (end_ - q < len + 3 || q[0] != '"' || q[len + 1] != '"' || q[len + 2] != ':' ||
            !sameBytes(q + 1, name, len))
            return false;
        p_ = q + len + 3;
        first_ = false;
        return true;
    }
    bool beginArray(DecodeContext& ctx);
    // Gives true when another element follows, false at the end or on error.
    bool nextElement(DecodeContext& ctx);
    // Right after beginArray: how many elements the open list has, when it
    // ends within the next 256 bytes (so that the caller can make
    // room for them at once); -1 for a longer list and for a list of objects
    // or lists. Checks no syntax and consumes nothing.
    qsizetype shortListLength() const;
    // While a long list is read, about how many elements it holds in all,
    // judged from the `read` elements that took the text from `start` (the
    // offset right after beginArray) to here, and from the text left, which
    // may go on past the list. Never more than the text left could fill at
    // four bytes of `elementSize`-byte elements per byte. Consumes nothing.
    qsizetype likelyListLength(qsizetype start, qsizetype read, std::size_t elementSize) const;

    bool readString(QString& out, DecodeContext& ctx);
    // Reads a text value as nextMember reads a key: its raw UTF-8 bytes in
    // `raw` when it has no escapes, else decoded into `decoded`.
    bool readText(QByteArrayView& raw, QString& decoded, bool& escaped, DecodeContext& ctx);
    bool readDouble(double& out, DecodeContext& ctx);
    bool readInt64(std::int64_t& out, DecodeContext& ctx);
    bool readBool(bool& out, DecodeContext& ctx);
    bool readNull(DecodeContext& ctx);
    // Reads past the next value, checking only its syntax. It sets no depth
    // limit (it keeps no stack of calls), so a lossy list can drop an element
    // nested too deeply and read on.
    bool skipValue(DecodeContext& ctx);

    // After the top-level value: only white space may follow.
    bool atEnd(DecodeContext& ctx);

    struct Mark {
        const char* p;
        int depth;
        bool first;
    };
    Mark mark() const { return {p_, depth_, first_}; }
    void restore(Mark m) {
        p_ = m.p;
        depth_ = m.depth;
        first_ = m.first;
    }
    qsizetype offset() const { return p_ - begin_; }

    // A number as one scan reads it: its text, and its digits as a mantissa
    // and a power of ten (`exact` when no non-zero digit was left out).
    struct Number {
        const char* start;
        const char* stop;
        bool integral;
        bool negative;
        bool exact;
        std::uint64_t mantissa;
        int exponent;
    };

private:
    // The kind of value a byte starts.
    static Kind kindOf(char c) { return kKinds[static_cast<unsigned char>(c)]; }
    static constexpr std::array<Kind, 256> kKinds = [] {
        std::array<Kind, 256> t{};
        t.fill(Kind::Invalid);
        t['{'] = Kind::Object;
        t['['] = Kind::Array;
        t['"'] = Kind::String;
        t['t'] = Kind::True;
        t['f'] = Kind::False;
        t['n'] = Kind::Null;
        t['-'] = Kind::Number;
        for (char d = '0'; d <= '9'; ++d)
            t[static_cast<unsigned char>(d)] = Kind::Number;
        return t;
    }();
    void skipSpace() {
        // Written text has no white space between tokens: one test for that.
        while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    // memcmp for the short names of keys, without a call: words compared,
    // the last one overlapping the one before.
    [[gnu::always_inline]] static bool sameBytes(const char* a, const char* b, qsizetype n) {
        auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        auto half = [](const char* p) {
            std::uint32_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        if (n >= 8) {
            for (qsizetype i = 0; i + 8 < n; i += 8) {
                if (word(a + i) != word(b + i))
                    return false;
            }
            return word(a + n - 8) == word(b + n - 8);
        }
        if (n >= 4)
            return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
        for (qsizetype i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    bool syntax(DecodeContext& ctx, const char* what);
    bool typeError(DecodeContext& ctx, const char* expected);
    bool memberName(QByteArrayView* raw, QString* decoded, bool* escaped, DecodeContext& ctx);
    bool scanString(QByteArrayView* raw, QString* out, bool* escaped, DecodeContext& ctx);
    bool scanNumber(Number& n, DecodeContext& ctx);

    const char* p_;
    const char* end_;
    const char* begin_;
    int depth_ = 0;
    int maxDepth_;
    bool first_ = true; // no member/element read yet in the open container
};

// Room for a long list while it is read into a vector: once its first 64
// elements are in, for as many as the text left likely holds, so that a
// list of thousands of records is not moved, and its pages touched anew, at
// every doubling. Room made for a guess past the list's end (the text goes
// on after it) is given back once the list is read.
template <class V> class ListRoom {
public:
    static constexpr std::size_t kJudgedAt = 64;
    // Right after beginArray.
    ListRoom(const JsonReader& r, V& v) : r_(r), v_(v), start_(r.offset()) {}
    // Before each element.
    void next() {
        if (made_ && v_.size() == v_.capacity()) {
            // The room judged from the first elements is full before the
            // list's end: judged again from all read so far, which tells
            // the length far better, instead of doubling (and giving the
            // doubling's extra room back at the end, a second move).
            // Each new room is at least a quarter larger, so that a list
            // whose elements keep growing is moved only a few times.
            const std::size_t read = v_.size();
            const qsizetype likely = r_.likelyListLength(start_, qsizetype(read), sizeof(typename V::value_type));
            v_.reserve(std::max(std::size_t(likely) + std::size_t(likely) / 16, read + read / 4));
            return;
        }
        // A list counted at its start (shortListLength) has its room.
        if (v_.size() != kJudgedAt || v_.capacity() > kJudgedAt)
            return;
        const qsizetype likely = r_.likelyListLength(start_, qsizetype(kJudgedAt), sizeof(typename V::value_type));
        if (likely > qsizetype(v_.capacity())) {
            v_.reserve(std::size_t(likely));
            made_ = true;
        }
    }
    // Once the list is read.
    void fit() {
        if (made_ && v_.capacity() - v_.size() > v_.size() / 2)
            v_.shrink_to_fit();
    }

private:
    const JsonReader& r_;
    V& v_;
    qsizetype start_;
    bool made_ = false;
};

} // namespace brx
