#include "foundation/JsonPretty.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace brx {
namespace {

// Where each object or list ends, in the order they open, and how many
// objects and lists it holds at any depth: skipping a member that is one
// takes no scan of its text.
struct Container {
    qsizetype close;
    qsizetype inner;
};

struct Member {
    qsizetype keyBegin; // the opening quote
    qsizetype keyEnd;   // past the closing quote
    qsizetype valueBegin;
    qsizetype valueEnd;
    qsizetype ordinal; // of the value when it is an object or a list, else -1
    bool plainKey;     // without escapes: its bytes compare as its text
};

constexpr qsizetype kIndent = 4;
// Key sequences whose order is remembered: enough for every kind of record,
// and a bound for maps keyed by the user's own texts.
constexpr size_t kOrdersKept = 1024;

struct KnownOrder {
    std::string keys;
    std::vector<std::uint32_t> order;
};

class Indenter {
public:
    explicit Indenter(QByteArrayView text) : in_(text.data()), n_(text.size()) {}

    QByteArray run() {
        if (n_ < 2 || (in_[0] != '{' && in_[0] != '[') || !matchBrackets())
            return {};
        out_.resize(laidOutSize_);
        writeContainer(0, 0, 0);
        put('\n');
        out_.truncate(len_);
        return std::move(out_);
    }

private:
    // Past the closing quote of the string opening at `at`, or -1.
    qsizetype stringEnd(qsizetype at) const {
        qsizetype p = at + 1;
        for (;;) {
            const void* q = std::memchr(in_ + p, '"', size_t(n_ - p));
            if (!q)
                return -1;
            const qsizetype quote = static_cast<const char*>(q) - in_;
            qsizetype slashes = 0;
            while (in_[quote - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                return quote + 1;
            p = quote + 1;
        }
    }

    // Pairs the brackets and counts the bytes the layout adds: a line break
    // and the indent before every member and element and before each closing
    // bracket, a space after each colon and the last line break.
    bool matchBrackets() {
        std::vector<qsizetype> open;
        open.reserve(32);
        containers_.reserve(size_t(n_ / 64 + 16));
        qsizetype added = 1;
        qsizetype p = 0;
        while (p < n_) {
            const char c = in_[p];
            if (c == '"') {
                p = stringEnd(p);
                if (p < 0)
                    return false;
                continue;
            }
            if (c == '{' || c == '[') {
                open.push_back(qsizetype(containers_.size()));
                containers_.push_back({p, 0});
                if (p + 1 < n_ && in_[p + 1] != '}' && in_[p + 1] != ']')
                    added += 1 + qsizetype(open.size()) * kIndent;
            } else if (c == '}' || c == ']') {
                if (open.empty())
                    return false;
                const qsizetype ordinal = open.back();
                open.pop_back();
                Container& container = containers_[size_t(ordinal)];
                if (in_[container.close] != (c == '}' ? '{' : '['))
                    return false;
                container.close = p;
                container.inner = qsizetype(containers_.size()) - ordinal - 1;
                added += 1 + qsizetype(open.size()) * kIndent;
                if (open.empty() && p + 1 != n_)
                    return false;
            } else if (c == ',') {
                added += 1 + qsizetype(open.size()) * kIndent;
            } else if (c == ':') {
                ++added;
            }
            ++p;
        }
        laidOutSize_ = n_ + added;
        return open.empty();
    }

    // Past the value starting at `p` that is not an object or a list.
    qsizetype scalarEnd(qsizetype p, qsizetype limit) const {
        if (in_[p] == '"') {
            const qsizetype end = stringEnd(p);
            return end < 0 || end > limit ? limit : end;
        }
        while (p < limit && in_[p] != ',' && in_[p] != '}' && in_[p] != ']')
            ++p;
        return p;
    }

    char* room(qsizetype n) {
        if (len_ + n > out_.size())
            out_.resize(std::max(out_.size() * 2, len_ + n));
        return out_.data() + len_;
    }
    void put(char c) { *room(1) = c, ++len_; }
    void copy(qsizetype begin, qsizetype end) {
        std::memcpy(room(end - begin), in_ + begin, size_t(end - begin));
        len_ += end - begin;
    }
    void newLine(qsizetype level) {
        char* o = room(1 + level * kIndent);
        *o = '\n';
        std::memset(o + 1, ' ', size_t(level * kIndent));
        len_ += 1 + level * kIndent;
    }

    // The value at `p` (with `ordinal` when it is an object or a list);
    // gives where it ends and moves `ordinal` past what it held.
    qsizetype writeValue(qsizetype p, qsizetype& ordinal, qsizetype level, qsizetype limit) {
        if (in_[p] == '{' || in_[p] == '[') {
            const qsizetype own = ordinal;
            ordinal += 1 + containers_[size_t(own)].inner;
            writeContainer(p, own, level);
            return containers_[size_t(own)].close + 1;
        }
        const qsizetype end = scalarEnd(p, limit);
        copy(p, end);
        return end;
    }

    void writeContainer(qsizetype at, qsizetype ordinal, qsizetype level) {
        const qsizetype close = containers_[size_t(ordinal)].close;
        put(in_[at]);
        if (close == at + 1) {
            newLine(level);
            put(in_[close]);
            return;
        }
        if (in_[at] == '[')
            writeList(at, ordinal, level, close);
        else
            writeObject(at, ordinal, level, close);
        newLine(level);
        put(in_[close]);
    }

    void writeList(qsizetype at, qsizetype ordinal, qsizetype level, qsizetype close) {
        qsizetype child = ordinal + 1;
        qsizetype p = at + 1;
        while (p < close) {
            newLine(level + 1);
            p = writeValue(p, child, level + 1, close);
            if (p < close && in_[p] == ',') {
                put(',');
                ++p;
            } else {
                break;
            }
        }
    }

    void writeObject(qsizetype at, qsizetype ordinal, qsizetype level, qsizetype close) {
        const size_t base = members_.size();
        qsizetype child = ordinal + 1;
        qsizetype p = at + 1;
        while (p < close && in_[p] == '"') {
            Member m;
            m.keyBegin = p;
            m.keyEnd = scalarEnd(p, close);
            m.plainKey = !std::memchr(in_ + m.keyBegin, '\\', size_t(m.keyEnd - m.keyBegin));
            p = m.keyEnd + 1; // the colon
            if (p >= close)
                break;
            m.valueBegin = p;
            if (in_[p] == '{' || in_[p] == '[') {
                m.ordinal = child;
                child += 1 + containers_[size_t(child)].inner;
                m.valueEnd = containers_[size_t(m.ordinal)].close + 1;
            } else {
                m.ordinal = -1;
                m.valueEnd = scalarEnd(p, close);
            }
            members_.push_back(m);
            p = m.valueEnd;
            if (p < close && in_[p] == ',')
                ++p;
            else
                break;
        }
        const size_t count = members_.size() - base;
        const size_t orderBase = order_.size();
        putOrder(base, count);
        const size_t orderEnd = order_.size();
        for (size_t i = orderBase; i < orderEnd; ++i) {
            const Member m = members_[base + order_[i]];
            if (i > orderBase)
                put(',');
            newLine(level + 1);
            copy(m.keyBegin, m.keyEnd);
            put(':');
            put(' ');
            if (m.ordinal >= 0) {
                writeContainer(m.valueBegin, m.ordinal, level + 1);
            } else {
                copy(m.valueBegin, m.valueEnd);
            }
        }
        order_.resize(orderBase);
        members_.resize(base);
    }

    // Appends to order_ which of the `count` members from `base` are written,
    // in their order: sorted stably by key, and of equal keys the last one.
    // Objects of one kind of record have the same keys in the same order, so
    // the order found for one serves the next with that sequence of keys.
    void putOrder(size_t base, size_t count) {
        std::uint64_t hash = count;
        for (size_t i = 0; i < count; ++i) {
            const Member& m = members_[base + i];
            const auto length = std::uint64_t(m.keyEnd - m.keyBegin);
            hash = (hash ^ (length | std::uint64_t(std::uint8_t(in_[m.keyBegin + 1])) << 16 |
                            std::uint64_t(std::uint8_t(in_[m.keyEnd - 2])) << 24)) *
                   0x100000001b3ULL;
        }
        const auto known = orders_.find(hash);
        if (known != orders_.end() && sameKeys(known->second.keys, base, count)) {
            order_.insert(order_.end(), known->second.order.begin(), known->second.order.end());
            return;
        }
        std::vector<std::uint32_t> sorted(count);
        for (size_t i = 0; i < count; ++i)
            sorted[i] = std::uint32_t(i);
        const auto before = [this, base](std::uint32_t a, std::uint32_t b) {
            return compareKeys(members_[base + a], members_[base + b]) < 0;
        };
        std::stable_sort(sorted.begin(), sorted.end(), before);
        std::vector<std::uint32_t> kept;
        kept.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (i + 1 == count || compareKeys(members_[base + sorted[i]], members_[base + sorted[i + 1]]) != 0)
                kept.push_back(sorted[i]);
        order_.insert(order_.end(), kept.begin(), kept.end());
        if (count < 2 || (known == orders_.end() && orders_.size() >= kOrdersKept))
            return;
        KnownOrder& entry = orders_[hash];
        entry.keys.clear();
        for (size_t i = 0; i < count; ++i) {
            const Member& m = members_[base + i];
            entry.keys.append(in_ + m.keyBegin, size_t(m.keyEnd - m.keyBegin));
        }
        entry.order = std::move(kept);
    }

    // Whether the members' keys, quotes included and one after the other,
    // are `keys`; a run of whole JSON strings splits into them one way only.
    bool sameKeys(const std::string& keys, size_t base, size_t count) const {
        size_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            const Member& m = members_[base + i];
            const auto length = size_t(m.keyEnd - m.keyBegin);
            if (at + length > keys.size() || std::memcmp(keys.data() + at, in_ + m.keyBegin, length) != 0)
                return false;
            at += length;
        }
        return at == keys.size();
    }

    int compareKeys(const Member& a, const Member& b) const {
        if (a.plainKey && b.plainKey)
            return compareBytes(in_ + a.keyBegin + 1, a.keyEnd - a.keyBegin - 2, in_ + b.keyBegin + 1,
                                b.keyEnd - b.keyBegin - 2);
        const std::string ka = unescapedKey(a), kb = unescapedKey(b);
        return compareBytes(ka.data(), qsizetype(ka.size()), kb.data(), qsizetype(kb.size()));
    }

    // UTF-8 in byte order is in code point order; of two texts where one
    // begins the other, the shorter sorts first.
    static int compareBytes(const char* a, qsizetype na, const char* b, qsizetype nb) {
        const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
        if (c != 0)
            return c;
        return na < nb ? -1 : (na > nb ? 1 : 0);
    }

    static unsigned hexDigit(char c) {
        if (c >= '0' && c <= '9')
            return unsigned(c - '0');
        if (c >= 'a' && c <= 'f')
            return unsigned(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return unsigned(c - 'A' + 10);
        return 0;
    }

    static void putUtf8(std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // The key's text in UTF-8 with its escapes undone.
    std::string unescapedKey(const Member& m) const {
        std::string text;
        const qsizetype end = m.keyEnd - 1;
        const auto unit = [this, end](qsizetype& i) {
            char32_t u = 0;
            for (qsizetype k = 0; k < 4 && i < end; ++k, ++i)
                u = u * 16 + hexDigit(in_[i]);
            return u;
        };
        for (qsizetype i = m.keyBegin + 1; i < end;) {
            if (in_[i] != '\\' || i + 1 >= end) {
                text += in_[i++];
                continue;
            }
            const char e = in_[i + 1];
            i += 2;
            switch (e) {
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                char32_t cp = unit(i);
                if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < end && in_[i] == '\\' && in_[i + 1] == 'u') {
                    qsizetype j = i + 2;
                    const char32_t low = unit(j);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        i = j;
                    }
                }
                putUtf8(text, cp);
                break;
            }
            default: text += e; // '"', '\\', '/'
            }
        }
        return text;
    }

    const char* in_;
    qsizetype n_;
    std::vector<Container> containers_;
    std::vector<Member> members_;
    std::vector<std::uint32_t> order_;
    std::unordered_map<std::uint64_t, KnownOrder> orders_;
    qsizetype laidOutSize_ = 0; // the most the layout can take: less when keys repeat
    QByteArray out_;            // its size is the capacity; len_ bytes are written
    qsizetype len_ = 0;
};

} // namespace

QByteArray indentedJson(QByteArrayView compact) {
    return Indenter(compact).run();
}

} // namespace brx
