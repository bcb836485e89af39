/*
 * Reads JSON text straight from a byte buffer, one value at a time, with no document tree in
 * between. A caller opens a container with beginObject or beginArray, then alternates nextMember
 * or nextElement with a read or skip call until the step gives false. The current position, the
 * nesting depth and one first-element flag are the state these calls share. Failures go to a
 * DecodeContext, which keeps the first one together with the path to the value. Plain ASCII texts
 * and short numbers take fast routes; the rest goes through the slower, fully checking scanners.
 */
#include "foundation/JsonReader.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brx {

// Declared ahead of its definition because nextMember and memberName, above it, use it.
[[gnu::always_inline]] static inline const char* plainRunEnd(const char* p, const char* end);

// Records the first failure and ignores later ones, so an outer caller that fails because an inner
// one did can't overwrite the cause. It gives false in both cases, which lets readers write
// `return ctx.fail(...)`. The path is built as text here, so successful decoding doesn't pay for
// it: segments `a`, index 3 and `b` become `a[3].b`.
bool DecodeContext::fail(const QString& reason) {
    if (failed_)
        return false;
    failed_ = true;
    QString path;
    for (std::size_t i = 0; i < size_; ++i) {
        const Segment& s = path_[i];
        // An index of zero or more marks a list element; a negative one means the segment is a
        // member, named by `name` or, where that is null, by the string `key` points to. That
        // string must still be alive at this moment.
        if (s.index >= 0) {
            path += QLatin1Char('[') + QString::number(s.index) + QLatin1Char(']');
        } else {
            // Indexes attach directly to what comes before them; the dot goes only between a
            // member and an earlier segment.
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += s.name ? QString::fromUtf8(s.name, s.len) : *s.key;
        }
    }
    error_ = {path, reason};
    return false;
}

// Doubling keeps the cost of repeated pushes low, and the minimum of 16 makes the first growth
// from an empty vector work: 0, 16, 32, 64.
void DecodeContext::grow() { path_.resize(std::max<std::size_t>(16, path_.size() * 2)); }

// The byte reported is wherever the reader stands now, so scanners move `p_` to the offending
// place before calling this, or leave it at the start of the token.
bool JsonReader::syntax(DecodeContext& ctx, const char* what) {
    return ctx.fail(QStringLiteral("malformed JSON at byte %1: %2").arg(offset()).arg(QLatin1String(what)));
}

// Phrases made to fit after "found" in typeError's message. True and false share one, as readBool
// accepts both.
static const char* kindName(JsonReader::Kind k) {
    switch (k) {
    case JsonReader::Kind::Object: return "an object";
    case JsonReader::Kind::Array: return "a list";
    case JsonReader::Kind::String: return "text";
    case JsonReader::Kind::Number: return "a number";
    case JsonReader::Kind::True:
    case JsonReader::Kind::False: return "true/false";
    case JsonReader::Kind::Null: return "null";
    case JsonReader::Kind::Invalid:
    case JsonReader::Kind::End: break;
    }
    return "nothing";
}

// Tells broken text from a well-formed value of the wrong kind: where no value starts, the message
// gives a byte offset, otherwise it names both kinds and relies on the context's path to say
// where.
bool JsonReader::typeError(DecodeContext& ctx, const char* expected) {
    const Kind k = peek();
    if (k == Kind::Invalid || k == Kind::End)
        return syntax(ctx, "a value was expected");
    return ctx.fail(QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), QLatin1String(kindName(k))));
}

// The depth counted here is given back by nextMember when it consumes the closing brace, so a
// caller has to step through to the end of the object.
bool JsonReader::beginObject(DecodeContext& ctx) {
    if (peek() != Kind::Object)
        return typeError(ctx, "an object");
    if (++depth_ > maxDepth_)
        return syntax(ctx, "nested too deeply");
    ++p_;
    // Tells nextMember not to ask for a comma before the first member.
    first_ = true;
    return true;
}

// Gives false both when the object has ended and when something failed, so the caller has to look
// at the context to tell the two apart. With `escaped` false the name is in `raw`, a view into the
// input; with it true, `raw` is empty and the name is in `decoded`.
bool JsonReader::nextMember(QByteArrayView& raw, QString& decoded, bool& escaped, DecodeContext& ctx) {
    skipSpace();
    if (p_ < end_ && *p_ == '}') {
        ++p_;
        --depth_;
        // One flag serves all nesting levels. The object just closed was itself a value of the
        // container around it, so the next step out there must find a comma or a closing bracket.
        first_ = false;
        return false;
    }
    if (!first_) {
        if (p_ >= end_ || *p_ != ',')
            return syntax(ctx, "',' or '}' expected");
        // After the comma a name has to follow: `{"a":1,}` fails in memberName, because the brace
        // is not a quote.
        ++p_;
        skipSpace();
    }
    // The usual member, as the writer writes it: a plain ASCII name right
    // before its ':'.
    if (p_ < end_ && *p_ == '"') {
        const char* start = p_ + 1;
        const char* stop = plainRunEnd(start, end_);
        // Needing two bytes left makes both comparisons stay inside the input. When the test
        // fails, `p_` hasn't moved, so memberName starts over from the same quote and copes with
        // escapes, non-ASCII names or space before the colon.
        if (end_ - stop >= 2 && stop[0] == '"' && stop[1] == ':') {
            raw = QByteArrayView(start, stop - start);
            escaped = false;
            p_ = stop + 2;
            first_ = false;
            return true;
        }
    }
    if (!memberName(&raw, &decoded, &escaped, ctx))
        return false;
    first_ = false;
    return true;
}

// A member's name and the ':' after it, from the current position.
bool JsonReader::memberName(QByteArrayView* raw, QString* decoded, bool* escaped, DecodeContext& ctx) {
    // Any of the three outputs may be null; skipValue passes none, to check a name without keeping
    // it.
    if (p_ >= end_ || *p_ != '"')
        return syntax(ctx, "a member name expected");
    // A plain ASCII name, the usual one, needs no more than finding its end.
    const char* start = p_ + 1;
    const char* stop = plainRunEnd(start, end_);
    if (stop < end_ && *stop == '"') {
        if (raw)
            *raw = QByteArrayView(start, stop - start);
        if (escaped)
            *escaped = false;
        p_ = stop + 1;
    } else if (!scanString(raw, decoded, escaped, ctx)) {
        return false;
    }
    skipSpace();
    if (p_ >= end_ || *p_ != ':')
        return syntax(ctx, "':' expected");
    ++p_;
    return true;
}

// Mirrors beginObject: nextElement takes the depth back at the closing bracket.
bool JsonReader::beginArray(DecodeContext& ctx) {
    if (peek() != Kind::Array)
        return typeError(ctx, "a list");
    if (++depth_ > maxDepth_)
        return syntax(ctx, "nested too deeply");
    ++p_;
    first_ = true;
    return true;
}

// Moves to the next element without reading it; the caller must then read or skip exactly one
// value. As in nextMember, false means either the end or a failure.
bool JsonReader::nextElement(DecodeContext& ctx) {
    skipSpace();
    if (p_ < end_ && *p_ == ']') {
        ++p_;
        --depth_;
        first_ = false;
        return false;
    }
    if (!first_) {
        if (p_ >= end_ || *p_ != ',')
            return syntax(ctx, "',' or ']' expected");
        ++p_;
    }
    // Cleared before the element is read. If that element is a container, its begin call sets the
    // flag again and its end clears it, so this list still finds it false afterwards.
    first_ = false;
    return true;
}

// Checks one UTF-8 sequence starting at p (first byte >= 0x80); gives its
// length, or 0 when it is not valid UTF-8 (overlong forms, surrogates and
// values above U+10FFFF are refused).
static int utf8Sequence(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    // Checks the bound before reading, so a sequence cut off by the end of the input is refused
    // rather than read past.
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    // C0 and C1 are left out because they could only begin overlong forms. A stray continuation
    // byte, or F5 and above, matches no branch and ends at the final 0.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        // E0 with a second byte below A0 would encode a value under U+0800, which fits in two
        // bytes.
        if (c == 0xE0 && p[1] < 0xA0)
            return 0;
        // ED followed by A0 or more would encode D800 to DFFF, the surrogates.
        if (c == 0xED && p[1] >= 0xA0)
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        // F0 needs 90 or more to reach U+10000; below, F4 with 90 or more would already be
        // U+110000.
        if (c == 0xF0 && p[1] < 0x90)
            return 0;
        if (c == 0xF4 && p[1] >= 0x90)
            return 0;
        return 4;
    }
    return 0;
}

// Bytes that stand for themselves in JSON text: printable ASCII but the quote
// and the backslash.
static constexpr auto kPlainAscii = [] {
    // Entries start false, so control characters and bytes from 0x80 up need no code of their own.
    // Index it with an unsigned char, since a plain char may be negative.
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c)
        t[std::size_t(c)] = c != '"' && c != '\\';
    return t;
}();

// True when none of eight bytes is a quote, a backslash, a control character
// or a byte of a multi-byte sequence (false alarms only slow the scan).
static inline bool plainAscii8(std::uint64_t v) {
    constexpr std::uint64_t lo = 0x0101010101010101ull, hi = 0x8080808080808080ull;
    // Subtracting one from a zero byte borrows and sets its high bit, while `~x` drops bytes whose
    // high bit was set before. A borrow can also flag the next byte up if that holds 1, which does
    // no harm as the word has a real hit by then.
    auto hasZeroByte = [](std::uint64_t x) { return (x - lo) & ~x & hi; };
    // The XOR turns bytes equal to the quote into zero, which is what the helper looks for.
    const std::uint64_t quote = hasZeroByte(v ^ (lo * '"'));
    const std::uint64_t backslash = hasZeroByte(v ^ (lo * '\\'));
    // A byte below 0x20 goes negative when 0x20 is taken off and shows its high bit; a space gives
    // exactly zero and passes.
    const std::uint64_t control = (v - lo * 0x20) & ~v & hi;
    return ((quote | backslash | control | (v & hi))) == 0;
}

static int hexValue(char c) { return hexDigitValue(static_cast<unsigned char>(c)); }

// The first byte at or after `p` that does not stand for itself in JSON text
// (a quote, a backslash, a control character or a byte of a multi-byte
// sequence), or `end`.
[[gnu::always_inline]] static inline const char* plainRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    // Whole blocks are loaded only while 16 bytes remain, so nothing past `end` is read. The
    // 8-byte loop and then the byte loop take the remainder.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A signed compare puts the bytes from 0x80 up below the space too.
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                          _mm_cmplt_epi8(v, space));
        if (const int bits = _mm_movemask_epi8(stop))
            return p + __builtin_ctz(unsigned(bits));
        p += 16;
    }
#endif
    while (end - p >= 8) {
        std::uint64_t v;
        // The copy allows a load from any address; `p` need not be aligned.
        std::memcpy(&v, p, 8);
        // The word test says only that a stop is in there, not where, so the byte loop below finds
        // the exact place.
        if (!plainAscii8(v))
            break;
        p += 8;
    }
    while (p < end && kPlainAscii[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// Widens `n` bytes of plain ASCII to UTF-16 (what QString::fromLatin1 does,
// without its call and checks, for the short texts of a record).
static inline void widenAscii(char16_t* out, const char* p, qsizetype n) {
#if defined(__SSE2__)
    // Interleaving each byte with a zero byte gives the 16-bit unit of the same value. `out` must
    // have room for `n` units, and the input must be ASCII, which plainRunEnd has established for
    // readString.
    const __m128i zero = _mm_setzero_si128();
    auto widen16 = [&](qsizetype at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(v, zero));
    };
    auto widen8 = [&](qsizetype at) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(v, zero));
    };
    if (n >= 16) {
        qsizetype at = 0;
        for (; at + 16 <= n; at += 16)
            widen16(at);
        if (at < n)
            widen16(n - 16); // the last bytes again, overlapping
        return;
    }
    if (n >= 8) {
        // Two blocks cover 8 to 15 bytes: for 11 they are 0 to 7 and 3 to 10.
        widen8(0);
        widen8(n - 8);
        return;
    }
#endif
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char16_t(static_cast<unsigned char>(p[i]));
}

// Takes a text from its opening quote, validating first and decoding only if an escape was seen.
// Without escapes, `raw` gets a view of the input, and `out` is filled only when no `raw` was
// asked for. With escapes, `raw` is emptied and `out` gets the decoded text. On failure `p_` stays
// near the offending byte, so the reported offset points there.
bool JsonReader::scanString(QByteArrayView* raw, QString* out, bool* escaped, DecodeContext& ctx) {
    ++p_; // opening quote
    const char* start = p_;
    bool hasEscape = false;
    // First pass: validate and find the end.
    while (true) {
        p_ = plainRunEnd(p_, end_);
        if (p_ >= end_)
            return syntax(ctx, "unterminated text");
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"')
            break;
        if (c < 0x20)
            return syntax(ctx, "control character in text");
        if (c == '\\') {
            hasEscape = true;
            if (p_ + 1 >= end_)
                return syntax(ctx, "unterminated text");
            const char e = p_[1];
            if (e == 'u') {
                // Six bytes are the backslash, the `u` and four hex digits. Checking them here
                // lets the second pass read those digits without testing again.
                if (end_ - p_ < 6)
                    return syntax(ctx, "bad \\u escape");
                for (int i = 2; i < 6; ++i)
                    if (hexValue(p_[i]) < 0)
                        return syntax(ctx, "bad \\u escape");
                p_ += 6;
            } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' ||
                       e == 't') {
                // Stepping over both bytes keeps an escaped quote from being taken for the closing
                // one.
                p_ += 2;
            } else {
                return syntax(ctx, "bad escape");
            }
            continue;
        }
        if (c < 0x80) {
            ++p_;
            continue;
        }
        const int n = utf8Sequence(reinterpret_cast<const unsigned char*>(p_), reinterpret_cast<const unsigned char*>(end_));
        if (n == 0)
            return syntax(ctx, "invalid UTF-8");
        p_ += n;
    }
    const char* stop = p_;
    ++p_; // closing quote
    if (escaped)
        *escaped = hasEscape;
    if (!hasEscape) {
        if (raw)
            *raw = QByteArrayView(start, stop - start);
        if (out && !raw)
            *out = QString::fromUtf8(start, stop - start);
        return true;
    }
    // Runs even when the caller wants no output, because unpaired surrogates are found only while
    // decoding.
    if (raw)
        *raw = {};
    // Second pass: decode escapes.
    QString s;
    // No escape or UTF-8 sequence yields more UTF-16 units than it has bytes, so this one
    // reservation is enough.
    s.reserve(stop - start);
    const char* q = start;
    const char* run = q;
    // Copies the unescaped bytes since `run` in one conversion. Runs end at a backslash or the
    // closing quote, neither of which can occur inside a multi-byte sequence, so no character is
    // split.
    auto flush = [&](const char* upto) {
        if (upto > run)
            s += QString::fromUtf8(run, upto - run);
    };
    while (q < stop) {
        if (*q != '\\') {
            ++q;
            continue;
        }
        flush(q);
        const char e = q[1];
        if (e == 'u') {
            char16_t u = char16_t(hexValue(q[2]) << 12 | hexValue(q[3]) << 8 | hexValue(q[4]) << 4 | hexValue(q[5]));
            q += 6;
            if (QChar::isHighSurrogate(u)) {
                if (stop - q >= 6 && q[0] == '\\' && q[1] == 'u' && hexValue(q[2]) >= 0 && hexValue(q[3]) >= 0 &&
                    hexValue(q[4]) >= 0 && hexValue(q[5]) >= 0) {
                    char16_t lo = char16_t(hexValue(q[2]) << 12 | hexValue(q[3]) << 8 | hexValue(q[4]) << 4 | hexValue(q[5]));
                    if (QChar::isLowSurrogate(lo)) {
                        s += QChar(u);
                        s += QChar(lo);
                        q += 6;
                        run = q;
                        continue;
                    }
                }
                // `q` is already past the first escape, so the offset reported is the place where
                // the low half should have begun.
                p_ = q;
                return syntax(ctx, "unpaired surrogate in \\u escape");
            }
            if (QChar::isLowSurrogate(u)) {
                p_ = q;
                return syntax(ctx, "unpaired surrogate in \\u escape");
            }
            s += QChar(u);
        } else {
            // The quote, the backslash and the slash stand for themselves, so they keep the value
            // set here.
            char c = e;
            switch (e) {
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            default: break;
            }
            s += QLatin1Char(c);
            q += 2;
        }
        run = q;
    }
    flush(stop);
    if (out)
        *out = std::move(s);
    return true;
}

// Guesses a list's final length from the elements read so far, for reserving room. With 10
// elements in 200 bytes and 1000 bytes left, it gives 10 + 50 = 60. `left` runs to the end of the
// whole input, not of the list, so this is an estimate and not a count.
qsizetype JsonReader::likelyListLength(qsizetype start, qsizetype read, std::size_t elementSize) const {
    const qsizetype used = offset() - start;
    const qsizetype left = end_ - p_;
    if (read <= 0 || used <= 0 || left <= 0)
        return read;
    const qsizetype byBytes = read + qsizetype(double(left) * double(read) / double(used));
    // Limits the extra room to about four bytes of elements for each input byte left. In the
    // example above, elements of 400 bytes would bring the answer down to 10 + 4000 / 400 = 20.
    const qsizetype most = read + 4 * left / qsizetype(std::max<std::size_t>(elementSize, 1));
    return std::min(byBytes, most);
}

// Counts the elements of a list whose opening bracket has just been consumed, without moving the
// reader. `1, 2, 3]` has two commas outside nested brackets and gives 3; an empty list gives 0.
// The answer is -1 when the list starts with a container or doesn't close within the reach. It is
// a hint and not a check: the elements are not validated.
qsizetype JsonReader::shortListLength() const {
    constexpr qsizetype kReach = 256;
    const char* q = p_;
    // A list of objects or lists costs more to count than to grow.
    while (q < end_ && (*q == ' ' || *q == '\n' || *q == '\r' || *q == '\t'))
        ++q;
    if (q < end_ && (*q == '{' || *q == '['))
        return -1;
    const char* end = end_ - q > kReach ? q + kReach : end_;
    qsizetype commas = 0;
    int depth = 0;
    bool any = false;
    while (q < end) {
        const char c = *q++;
        switch (c) {
        case '"':
            // To the closing quote, past escaped characters.
            while (true) {
                q = plainRunEnd(q, end);
                if (q >= end)
                    return -1;
                if (*q == '"')
                    break;
                // Jumping over an escape may land one past `end`; plainRunEnd then returns `q`
                // unchanged and the bound check below gives -1.
                q += *q == '\\' ? 2 : 1;
            }
            ++q;
            any = true;
            break;
        case '[':
        case '{':
            ++depth;
            any = true;
            break;
        case ']':
        case '}':
            // At depth zero this bracket closes the list itself. `any` tells `[]` from a list of
            // one, as neither has a comma.
            if (depth == 0)
                return any ? commas + 1 : 0;
            --depth;
            break;
        case ',':
            if (depth == 0)
                ++commas;
            break;
        case ' ':
        case '\n':
        case '\r':
        case '\t':
            break;
        default:
            any = true;
            break;
        }
    }
    return -1;
}

// Relies on peek leaving `p_` on the value's first byte, here the quote. An empty text, an escape
// or a non-ASCII byte goes to scanString, which starts again from that quote.
bool JsonReader::readString(QString& out, DecodeContext& ctx) {
    if (peek() != Kind::String)
        return typeError(ctx, "text");
    // Plain ASCII up to the closing quote, the common case: one scan, and the
    // bytes widened as they are.
    const char* start = p_ + 1;
    const char* stop = plainRunEnd(start, end_);
    if (stop < end_ && *stop == '"' && stop > start) {
        // The text's block straight from Qt's allocator: QString's own
        // constructors add a call and checks that cost as much again.
        const qsizetype n = stop - start;
        auto [header, data] = QTypedArrayData<char16_t>::allocate(n);
        Q_CHECK_PTR(data);
        widenAscii(data, start, n);
        // QString expects a null unit after its text, and since its constructors are bypassed,
        // this has to write it.
        data[n] = u'\0';
        out = QString(QString::DataPointer(header, data, n));
        p_ = stop + 1;
        return true;
    }
    bool escaped = false;
    QByteArrayView raw;
    if (!scanString(&raw, &out, &escaped, ctx))
        return false;
    // scanString leaves `out` alone when it hands back a raw view, so the conversion is done here.
    if (!escaped)
        out = QString::fromUtf8(raw.data(), raw.size());
    return true;
}

// Gives a text without copying it where possible. Look at `escaped` first: false means `raw` holds
// the UTF-8 bytes, true means `decoded` holds the text. The view is good only as long as the input
// bytes are.
bool JsonReader::readText(QByteArrayView& raw, QString& decoded, bool& escaped, DecodeContext& ctx) {
    if (peek() != Kind::String)
        return typeError(ctx, "text");
    return scanString(&raw, &decoded, &escaped, ctx);
}

// The usual number, as the writer writes it: no exponent and at most 19
// digits, so that the mantissa holds every digit as read. Gives false, having
// set nothing, for any other text (read then digit by digit).
static bool scanShortNumber(const char* p, const char* end, JsonReader::Number& n) {
    // A character below '0' wraps to a large unsigned value, so one comparison covers both ends.
    auto isDigit = [](char c) { return unsigned(c - '0') < 10; };
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (negative)
        ++q;
    if (q >= end)
        return false;
    std::uint64_t m = 0;
    qsizetype digits = 0;
    // A leading zero stands alone: for `01` the scan ends after the 0 and the 1 is left for
    // whatever reads next.
    if (*q == '0') {
        ++q;
    } else if (isDigit(*q)) {
        const char* run = q;
        // With more than 19 digits this may wrap, which is defined for unsigned values, and the
        // digit count then throws the result away.
        while (q < end && isDigit(*q))
            m = m * 10 + unsigned(*q++ - '0');
        digits = q - run;
    } else {
        return false;
    }
    bool integral = true;
    int exponent = 0;
    if (q < end && *q == '.') {
        integral = false;
        const char* run = ++q;
        while (q < end && isDigit(*q))
            m = m * 10 + unsigned(*q++ - '0');
        if (q == run)
            return false;
        digits += q - run;
        exponent = -int(q - run);
    }
    if (digits > 19 || (q < end && (*q == 'e' || *q == 'E')))
        return false;
    // `-12.50` gives mantissa 1250, exponent -2, negative and not integral. 19 digits are at most
    // 9999999999999999999, which is below 2^64, so the mantissa is exact.
    n = {p, q, integral, negative, true, m, exponent};
    return true;
}

// Splits a number into sign, mantissa and power of ten. On failure `p_` is still at the number's
// first byte, so errors point there.
bool JsonReader::scanNumber(Number& n, DecodeContext& ctx) {
    if (scanShortNumber(p_, end_, n)) {
        p_ = n.stop;
        return true;
    }
    n.start = p_;
    const char* q = p_;
    n.integral = true;
    n.negative = false;
    // The digits as they go, up to the 19 a 64-bit word surely holds; a
    // non-zero digit past them makes the value inexact here.
    std::uint64_t m = 0;
    int held = 0;
    int exponent = 0;
    bool lost = false;
    auto digit = [&](char c, bool fraction) {
        const unsigned d = unsigned(c - '0');
        if (held < 19) {
            m = m * 10 + d;
            // Leading zeros aren't counted, so `0.000123` spends three of the 19 places, not six.
            if (m != 0)
                ++held;
            if (fraction)
                --exponent;
        } else {
            // Digits beyond the 19 are dropped, and each one before the point raises the exponent
            // instead. 12345678901234567890 becomes 1234567890123456789 with exponent 1, still
            // exact because the dropped digit is 0.
            lost = lost || d != 0;
            if (!fraction)
                ++exponent;
        }
    };
    if (q < end_ && *q == '-') {
        n.negative = true;
        ++q;
    }
    if (q >= end_)
        return syntax(ctx, "bad number");
    if (*q == '0') {
        ++q;
    } else if (*q >= '1' && *q <= '9') {
        while (q < end_ && *q >= '0' && *q <= '9')
            digit(*q++, false);
    } else {
        return syntax(ctx, "bad number");
    }
    if (q < end_ && *q == '.') {
        n.integral = false;
        ++q;
        if (q >= end_ || *q < '0' || *q > '9')
            return syntax(ctx, "bad number");
        while (q < end_ && *q >= '0' && *q <= '9')
            digit(*q++, true);
    }
    if (q < end_ && (*q == 'e' || *q == 'E')) {
        n.integral = false;
        ++q;
        bool negativeExponent = false;
        if (q < end_ && (*q == '+' || *q == '-'))
            negativeExponent = *q++ == '-';
        if (q >= end_ || *q < '0' || *q > '9')
            return syntax(ctx, "bad number");
        int e = 0;
        while (q < end_ && *q >= '0' && *q <= '9') {
            // Stops the exponent at six digits, 999999 at most, so a long run of digits can't
            // overflow the int. The rest is still consumed.
            if (e < 100000)
                e = e * 10 + (*q - '0');
            ++q;
        }
        exponent += negativeExponent ? -e : e;
    }
    n.stop = q;
    n.mantissa = m;
    n.exponent = exponent;
    n.exact = !lost;
    p_ = q;
    return true;
}

// The value of a scanned number when one rounding gives it exactly: a
// mantissa a double holds and a power of ten a double holds (both exact, so
// one multiplication or division rounds correctly).
static bool exactDouble(const JsonReader::Number& n, double& out) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!n.exact)
        return false;
    double d;
    // Zero needs no scaling whatever its exponent, and the sign applied below keeps `-0` as
    // negative zero.
    if (n.mantissa == 0) {
        d = 0;
    } else {
        // Integers up to 2^53 and powers of ten up to 10^22 are exact in a double. `12.50` is 1250
        // / 100; dividing matters, as 0.01 itself has no exact double. `1e23` is left to
        // from_chars.
        if (n.mantissa > (std::uint64_t(1) << 53) || n.exponent < -22 || n.exponent > 22)
            return false;
        d = double(n.mantissa);
        if (n.exponent < 0)
            d /= kPowers[-n.exponent];
        else
            d *= kPowers[n.exponent];
    }
    out = n.negative ? -d : d;
    return true;
}

// Tries the single-rounding route first, then parses the same characters again with from_chars.
bool JsonReader::readDouble(double& out, DecodeContext& ctx) {
    if (peek() != Kind::Number)
        return typeError(ctx, "a number");
    Number n;
    const char* at = p_;
    if (!scanNumber(n, ctx))
        return false;
    if (exactDouble(n, out))
        return true;
    const char *a = n.start, *b = n.stop;
    double d = 0;
    auto r = std::from_chars(a, b, d);
    // from_chars reports overflow and underflow alike and leaves `d` unset, so strtod decides:
    // `1e400` gives infinity and fails, `1e-400` gives zero and is accepted.
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow gives zero; overflow cannot be held.
        double probe = std::strtod(std::string(a, b).c_str(), nullptr);
        if (std::isinf(probe)) {
            p_ = at;
            return ctx.fail(QStringLiteral("number out of range"));
        }
        d = probe;
    } else if (r.ec != std::errc() || r.ptr != b) {
        p_ = at;
        return syntax(ctx, "bad number");
    }
    out = d;
    return true;
}

// Three routes: the mantissa itself, from_chars for longer integers, and a double for numbers with
// a fraction or exponent. Where a scanned number is refused, `p_` goes back to its start.
bool JsonReader::readInt64(std::int64_t& out, DecodeContext& ctx) {
    if (peek() != Kind::Number)
        return typeError(ctx, "a whole number");
    Number n;
    const char* at = p_;
    if (!scanNumber(n, ctx))
        return false;
    const char *a = n.start, *b = n.stop;
    if (n.integral) {
        // Up to 18 digits, the value is the mantissa itself.
        if (n.exact && n.exponent == 0 && n.mantissa < 1000000000000000000ull) {
            out = n.negative ? -std::int64_t(n.mantissa) : std::int64_t(n.mantissa);
            return true;
        }
        // Parsing the sign along with the digits lets -9223372036854775808 through, whose positive
        // counterpart doesn't fit.
        std::int64_t v = 0;
        auto r = std::from_chars(a, b, v);
        if (r.ec != std::errc() || r.ptr != b) {
            p_ = at;
            return ctx.fail(QStringLiteral("number out of range"));
        }
        out = v;
        return true;
    }
    // `5.0` passes and `5.5` fails, since truncating changes it. The upper bound is excluded
    // because 2^63 is a double but not an int64, and converting it would be undefined; `1e19`
    // therefore fails too.
    double d = 0;
    auto r = std::from_chars(a, b, d);
    // A whole number written with a fraction or exponent (5.0, 1e3) is accepted.
    if (r.ec != std::errc() || r.ptr != b || !std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
        d >= 9223372036854775808.0) {
        p_ = at;
        return ctx.fail(QStringLiteral("expected a whole number"));
    }
    out = std::int64_t(d);
    return true;
}

// The kind alone doesn't prove the spelling, so the whole word is compared after a length check. A
// misspelt literal is a syntax error, another kind of value a type error.
bool JsonReader::readBool(bool& out, DecodeContext& ctx) {
    const Kind k = peek();
    if (k == Kind::True && end_ - p_ >= 4 && std::memcmp(p_, "true", 4) == 0) {
        p_ += 4;
        out = true;
        return true;
    }
    if (k == Kind::False && end_ - p_ >= 5 && std::memcmp(p_, "false", 5) == 0) {
        p_ += 5;
        out = false;
        return true;
    }
    if (k == Kind::True || k == Kind::False)
        return syntax(ctx, "bad literal");
    return typeError(ctx, "true/false");
}

bool JsonReader::readNull(DecodeContext& ctx) {
    if (peek() == Kind::Null && end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
        p_ += 4;
        return true;
    }
    if (peek() == Kind::Null)
        return syntax(ctx, "bad literal");
    return typeError(ctx, "null");
}

// Passes over one whole value while still validating it. Nesting is kept in a vector rather than
// in recursion, so deep input uses heap and not call stack; `depth_` isn't touched. For
// `{"a":[1,2]}` the vector goes from `}` to `}]` and back to empty, which ends the skip.
bool JsonReader::skipValue(DecodeContext& ctx) {
    // The closing bracket of every container open inside the value.
    std::vector<char> open;
    while (true) {
        // A value starts here.
        switch (peek()) {
        case Kind::Object:
        case Kind::Array: {
            const char close = *p_ == '{' ? '}' : ']';
            ++p_;
            skipSpace();
            // Empty containers are finished here, since the code below goes straight on to a first
            // name or value.
            if (p_ < end_ && *p_ == close) {
                ++p_;
                first_ = false;
                break;
            }
            open.push_back(close);
            if (close == '}' && !memberName(nullptr, nullptr, nullptr, ctx))
                return false;
            // The reader is now where the container's first value starts, so the outer loop takes
            // it from there.
            continue;
        }
        case Kind::String:
            if (!scanString(nullptr, nullptr, nullptr, ctx))
                return false;
            break;
        case Kind::Number: {
            Number n;
            if (!scanNumber(n, ctx))
                return false;
            break;
        }
        case Kind::True:
        case Kind::False: {
            bool b;
            if (!readBool(b, ctx))
                return false;
            break;
        }
        case Kind::Null:
            if (!readNull(ctx))
                return false;
            break;
        case Kind::Invalid:
        case Kind::End:
            return syntax(ctx, "a value was expected");
        }
        // The value ended: close the containers that end with it, then go on
        // to the next element or member.
        while (true) {
            // Also the way out for a lone scalar, which opened nothing.
            if (open.empty())
                return true;
            skipSpace();
            if (p_ < end_ && *p_ == open.back()) {
                ++p_;
                open.pop_back();
                first_ = false;
                continue;
            }
            if (p_ >= end_ || *p_ != ',')
                return syntax(ctx, open.back() == '}' ? "',' or '}' expected" : "',' or ']' expected");
            ++p_;
            // Members have a name and colon to pass before the value; list elements begin at once.
            if (open.back() == '}') {
                skipSpace();
                if (!memberName(nullptr, nullptr, nullptr, ctx))
                    return false;
            }
            break;
        }
    }
}

// To be called after the root value, as the read methods stop at the end of their value and don't
// look at what follows. Trailing white space is accepted.
bool JsonReader::atEnd(DecodeContext& ctx) {
    skipSpace();
    if (p_ != end_)
        return syntax(ctx, "text after the end of the value");
    return true;
}

} // namespace brx
