/*
 * Turns JSON text into a tree of plain values, lets callers look up and edit object members, and
 * writes the tree back as indented text. Parsing is recursive descent: readValue picks a reader
 * from the first byte, and the object and array readers call it again for what they hold.
 * Rendering walks the same tree through renderInto, with appendQuoted handling keys and strings. A
 * value's case decides which payload counts, so accessors and equality check it before they read
 * one. Keys and text are compared with textEquals rather than by code units.
 */
#include "foundation/OrderedJSON.h"

#include "foundation/Text.h"

#include <QByteArray>

namespace brx {

// A default value is null with empty payloads, so each factory sets the case and fills the one
// payload that goes with it. The two must change together, because readers choose the payload by
// the case.
OrderedJSON OrderedJSON::object(std::vector<Member> members) {
    OrderedJSON v;
    v.case_ = Case::object;
    v.members_ = std::move(members);
    return v;
}

OrderedJSON OrderedJSON::array(std::vector<OrderedJSON> elements) {
    OrderedJSON v;
    v.case_ = Case::array;
    v.elements_ = std::move(elements);
    return v;
}

OrderedJSON OrderedJSON::string(QString text) {
    OrderedJSON v;
    v.case_ = Case::string;
    v.text_ = std::move(text);
    return v;
}

OrderedJSON OrderedJSON::number(QString text) {
    OrderedJSON v;
    v.case_ = Case::number;
    v.text_ = std::move(text);
    return v;
}

OrderedJSON OrderedJSON::boolean(bool b) {
    OrderedJSON v;
    v.case_ = Case::boolean;
    v.bool_ = b;
    return v;
}

OrderedJSON OrderedJSON::makeObject(std::vector<std::pair<QString, OrderedJSON>> pairs) {
    std::vector<Member> members;
    members.reserve(pairs.size());
    // The reference binds into the by-value parameter, so the moves empty this function's own
    // pairs. Making it const would turn both moves into copies.
    for (auto& [key, value] : pairs)
        members.push_back({std::move(key), std::move(value)});
    return object(std::move(members));
}

// Strings and numbers share one text field, so the case test is what keeps a number's digits from
// being handed out as a string.
std::optional<QString> OrderedJSON::asString() const {
    if (case_ != Case::string)
        return std::nullopt;
    return text_;
}

std::optional<QString> OrderedJSON::asNumber() const {
    if (case_ != Case::number)
        return std::nullopt;
    return text_;
}

std::optional<bool> OrderedJSON::asBool() const {
    if (case_ != Case::boolean)
        return std::nullopt;
    return bool_;
}

// Gives a copy: changing it leaves this object alone, and an edited nested object has to be put
// back with setMember. A member holding JSON null comes back as a value of the null case, which
// differs from none.
std::optional<OrderedJSON> OrderedJSON::member(const QString& key) const {
    if (case_ != Case::object)
        return std::nullopt;
    for (const Member& m : members_)
        if (textEquals(m.key, key))
            return m.value;
    return std::nullopt;
}

// Scans in order and stops at the first match, so later duplicates survive. Removing "a" from
// {"a":1,"a":2} leaves {"a":2}, and member("a") then finds 2.
void OrderedJSON::setMember(const QString& key, std::optional<OrderedJSON> value) {
    if (case_ != Case::object)
        return;
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (!textEquals(it->key, key))
            continue;
        // Only the value is replaced; the key keeps the spelling it already had. The return after
        // this step matters too, since erase invalidates the iterator the loop would go on to
        // advance.
        if (value)
            it->value = std::move(*value);
        else
            members_.erase(it);
        return;
    }
    if (value)
        members_.push_back({key, std::move(*value)});
}

bool operator==(const OrderedJSON::Member& a, const OrderedJSON::Member& b) {
    return textEquals(a.key, b.key) && a.value == b.value;
}

// Order counts for objects as well as arrays: {"a":1,"b":2} differs from {"b":2,"a":1}. Numbers
// are compared as written, so 1.0 and 1 are different. Nested values come back here through the
// vector comparisons.
bool operator==(const OrderedJSON& a, const OrderedJSON& b) {
    if (a.case_ != b.case_)
        return false;
    switch (a.case_) {
    case OrderedJSON::Case::object: return a.members_ == b.members_;
    case OrderedJSON::Case::array: return a.elements_ == b.elements_;
    case OrderedJSON::Case::string:
    case OrderedJSON::Case::number: return textEquals(a.text_, b.text_);
    case OrderedJSON::Case::boolean: return a.bool_ == b.bool_;
    case OrderedJSON::Case::null: return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Parsing: one pass over the UTF-8 bytes with one position. Every failure
// records the offset and unwinds with false.

class OrderedJSONParser {
public:
    // Keeps a pointer and a length, not a copy, so the bytes must outlive the parser.
    explicit OrderedJSONParser(QByteArrayView text) : p_(text.data()), n_(text.size()) {}

    // Leftover text after the value is a failure at its first byte, which is what makes this parse
    // one whole document. Empty input fails at offset 0, in readValue.
    std::expected<OrderedJSON, OrderedJSON::ParseError> run() {
        OrderedJSON v;
        skipSpace();
        if (!readValue(v))
            return std::unexpected(OrderedJSON::ParseError{error_});
        skipSpace();
        if (pos_ < n_)
            return std::unexpected(OrderedJSON::ParseError{pos_});
        return v;
    }

private:
    const char* p_;
    qsizetype n_;
    qsizetype pos_ = 0;
    // Means something only once a reader has returned false.
    qint64 error_ = 0;
    // Containers open at this moment, not containers seen so far: each successful exit from
    // readObject and readArray takes one off, so siblings do not add up.
    int depth_ = 0;

    bool fail(qsizetype at) {
        error_ = at;
        return false;
    }
    bool atEnd() const { return pos_ >= n_; }
    // Does no bounds check, so callers test for the end first. The unsigned type keeps bytes of
    // 0x80 and above from looking negative and being caught by the "below 0x20" tests.
    uchar peek() const { return uchar(p_[pos_]); }
    static bool isDigit(uchar c) { return c >= '0' && c <= '9'; }

    void skipSpace() {
        while (pos_ < n_) {
            const uchar c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++pos_;
        }
    }

    // Expects a fresh null value in out, because the container readers append to what is there.
    // After a failure out may be half filled, and run drops it.
    bool readValue(OrderedJSON& out) {
        if (atEnd())
            return fail(pos_);
        switch (peek()) {
        case '"':
            out.case_ = OrderedJSON::Case::string;
            return readString(out.text_);
        case '[': return readArray(out);
        case '{': return readObject(out);
        case 't': return readWord("true", out, OrderedJSON::boolean(true));
        case 'f': return readWord("false", out, OrderedJSON::boolean(false));
        case 'n': return readWord("null", out, OrderedJSON::null());
        // Any other first byte is tried as a number, so a stray character fails in takeDigits at
        // its own offset.
        default: return readNumber(out);
        }
    }

    // The position advances with each matching byte, so a failure points at the first wrong one:
    // "trux" fails at offset 3. Text directly after a full word is left for the caller to refuse.
    bool readWord(const char* word, OrderedJSON& out, OrderedJSON value) {
        for (const char* w = word; *w; ++w, ++pos_)
            if (atEnd() || peek() != uchar(*w))
                return fail(pos_);
        out = std::move(value);
        return true;
    }

    // Takes the opening bracket, refusing one level too deep at its offset.
    bool enter() {
        // With a limit of 1024, the 1024th open bracket is accepted and the 1025th refused. This
        // bounds the recursion, as each level of nesting uses call stack.
        if (depth_ >= OrderedJSON::kMaxDepth)
            return fail(pos_);
        ++depth_;
        ++pos_;
        return true;
    }

    bool readObject(OrderedJSON& out) {
        if (!enter())
            return false;
        out.case_ = OrderedJSON::Case::object;
        skipSpace();
        if (!atEnd() && peek() == '}') {
            ++pos_;
            --depth_;
            return true;
        }
        for (;;) {
            // Needed for the rounds after a comma. A closing brace there is no key, so a trailing
            // comma fails in readString.
            skipSpace();
            OrderedJSON::Member m;
            if (!readString(m.key))
                return false;
            skipSpace();
            if (atEnd() || peek() != ':')
                return fail(pos_);
            ++pos_;
            skipSpace();
            if (!readValue(m.value))
                return false;
            out.members_.push_back(std::move(m));
            skipSpace();
            if (atEnd())
                return fail(pos_);
            const uchar c = peek();
            // The byte is taken before it is judged, hence the step back by one in the failure
            // below.
            ++pos_;
            if (c == '}')
                break;
            if (c != ',')
                return fail(pos_ - 1);
        }
        --depth_;
        return true;
    }

    bool readArray(OrderedJSON& out) {
        if (!enter())
            return false;
        out.case_ = OrderedJSON::Case::array;
        skipSpace();
        if (!atEnd() && peek() == ']') {
            ++pos_;
            --depth_;
            return true;
        }
        for (;;) {
            skipSpace();
            // The element is added first and then parsed in place. The reference stays valid
            // because nested reads grow the element's own vectors, not this one.
            out.elements_.emplace_back();
            if (!readValue(out.elements_.back()))
                return false;
            skipSpace();
            if (atEnd())
                return fail(pos_);
            const uchar c = peek();
            ++pos_;
            if (c == ']')
                break;
            // In "[1 2]" the byte after the blank is neither a bracket nor a comma, so the failure
            // is reported at offset 3, where the 2 stands.
            if (c != ',')
                return fail(pos_ - 1);
        }
        --depth_;
        return true;
    }

    // Demands at least one digit. This is what refuses a lone "-", "1." and "1e", each at the
    // place where the digit was due.
    bool takeDigits() {
        const qsizetype start = pos_;
        while (!atEnd() && isDigit(peek()))
            ++pos_;
        return pos_ > start || fail(pos_);
    }

    // Checks the shape and keeps the text without converting it, so no precision or spelling is
    // lost: "-1.50e+3" stays exactly that. The caller has made sure there is a byte to peek at.
    bool readNumber(OrderedJSON& out) {
        const qsizetype start = pos_;
        if (peek() == '-')
            ++pos_;
        if (!takeDigits())
            return false;
        if (!atEnd() && peek() == '.') {
            ++pos_;
            if (!takeDigits())
                return false;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++pos_;
            if (!takeDigits())
                return false;
        }
        out.case_ = OrderedJSON::Case::number;
        // Latin-1 is enough here, since the bytes accepted above are all ASCII.
        out.text_ = QString::fromLatin1(p_ + start, pos_ - start);
        return true;
    }

    static int hexValue(uchar c) { return hexDigitValue(c); }

    // Four hexadecimal digits at the position (just after a "u").
    bool readHex4(uint& unit) {
        // The position moves only after all four digits have passed, so a failure reports where
        // the group of digits begins.
        if (n_ - pos_ < 4)
            return fail(pos_);
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(uchar(p_[pos_ + i]));
            if (h < 0)
                return fail(pos_);
            unit = unit * 16 + uint(h);
        }
        pos_ += 4;
        return true;
    }

    // Writes the lead byte and then six bits per following byte. For 0xE9 that is 0xC0 | 3 and
    // 0x80 | 0x29, giving C3 A9.
    static void appendUtf8(QByteArray& buf, uint cp) {
        if (cp < 0x80) {
            buf.append(char(cp));
        } else if (cp < 0x800) {
            buf.append(char(0xC0 | (cp >> 6)));
            buf.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            buf.append(char(0xE0 | (cp >> 12)));
            buf.append(char(0x80 | ((cp >> 6) & 0x3F)));
            buf.append(char(0x80 | (cp & 0x3F)));
        } else {
            buf.append(char(0xF0 | (cp >> 18)));
            buf.append(char(0x80 | ((cp >> 12) & 0x3F)));
            buf.append(char(0x80 | ((cp >> 6) & 0x3F)));
            buf.append(char(0x80 | (cp & 0x3F)));
        }
    }

    // Just after "\u": one code point, a surrogate pair joined.
    bool readUnicodeEscape(QByteArray& buf) {
        uint unit = 0;
        if (!readHex4(unit))
            return false;
        // A low surrogate cannot come first; it is accepted only as the second half of a pair,
        // below.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return fail(pos_);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (n_ - pos_ < 2 || p_[pos_] != '\\' || p_[pos_ + 1] != 'u')
                return fail(pos_);
            pos_ += 2;
            uint low = 0;
            if (!readHex4(low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail(pos_);
            unit = 0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00);
        }
        appendUtf8(buf, unit);
        return true;
    }

    bool readString(QString& out) {
        if (atEnd() || peek() != '"')
            return fail(pos_);
        ++pos_;
        // Most strings hold no escape: decode the bytes in one go.
        const qsizetype start = pos_;
        // Scanning by bytes works because in UTF-8 the quotation mark and the backslash do not
        // occur inside a longer sequence.
        while (pos_ < n_) {
            const uchar c = peek();
            if (c == '"') {
                out = QString::fromUtf8(p_ + start, pos_ - start);
                ++pos_;
                return true;
            }
            if (c == '\\')
                break;
            ++pos_;
            if (c < 0x20)
                return fail(pos_);
        }
        // Starts with what was scanned so far, and the position is still on the backslash, so the
        // second loop handles that escape first. Bytes are gathered and decoded at the end,
        // because a character of several bytes arrives here one byte at a time.
        QByteArray buf(p_ + start, pos_ - start);
        while (pos_ < n_) {
            const uchar c = peek();
            ++pos_;
            if (c == '"') {
                out = QString::fromUtf8(buf);
                return true;
            }
            // The position has already moved on, so the offset reported is the one after the
            // control byte.
            if (c < 0x20)
                return fail(pos_);
            if (c != '\\') {
                buf.append(char(c));
                continue;
            }
            if (atEnd())
                return fail(pos_);
            const uchar e = peek();
            ++pos_;
            switch (e) {
            case '"': buf.append('"'); break;
            case '/': buf.append('/'); break;
            case '\\': buf.append('\\'); break;
            case 'b': buf.append('\b'); break;
            case 'f': buf.append('\f'); break;
            case 'n': buf.append('\n'); break;
            case 'r': buf.append('\r'); break;
            case 't': buf.append('\t'); break;
            case 'u':
                if (!readUnicodeEscape(buf))
                    return false;
                break;
            default: return fail(pos_);
            }
        }
        // Reached when the text ends before the closing quotation mark, from either loop.
        return fail(n_);
    }
};

std::expected<OrderedJSON, OrderedJSON::ParseError> OrderedJSON::parse(QByteArrayView utf8) {
    return OrderedJSONParser(utf8).run();
}

std::expected<OrderedJSON, OrderedJSON::ParseError> OrderedJSON::parse(QStringView text) {
    // The temporary UTF-8 copy lives until the call returns, and the result holds no view into it.
    // Error offsets count its bytes, not the characters of `text`: for "é" x, with the quotation
    // marks, the failure is at 5 although the x has index 4.
    return parse(QByteArrayView(text.toUtf8()));
}

// ---------------------------------------------------------------------------
// Rendering

namespace {

// Copies unescaped stretches whole and breaks them only at a character that needs an escape. The
// spelling read in is not kept: "\/" was stored as "/" and is written as "/", and characters
// beyond ASCII are written as themselves.
void appendQuoted(QString& out, QStringView text) {
    static const char16_t hex[] = u"0123456789abcdef";
    out.append(u'"');
    qsizetype plainFrom = 0;
    auto flush = [&](qsizetype upTo) {
        if (upTo > plainFrom)
            out.append(text.mid(plainFrom, upTo - plainFrom));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        flush(i);
        // The next stretch begins after the escaped character, so flush does not write it a second
        // time.
        plainFrom = i + 1;
        switch (c) {
        case u'"': out.append(u"\\\""); break;
        case u'\\': out.append(u"\\\\"); break;
        case u'\b': out.append(u"\\b"); break;
        case u'\t': out.append(u"\\t"); break;
        case u'\n': out.append(u"\\n"); break;
        case u'\f': out.append(u"\\f"); break;
        case u'\r': out.append(u"\\r"); break;
        default: {
            const char16_t esc[] = {u'\\', u'u', u'0', u'0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
            out.append(QStringView(esc, 6));
        }
        }
    }
    flush(text.size());
    out.append(u'"');
}

// Writes the value at the current spot without indenting its first line, since the caller has
// already placed it after a key or an indent. Only inner lines and the closing bracket are
// indented. The recursion goes as deep as the value is nested.
void renderInto(QString& out, const QString& unit, const QString& indentation, const OrderedJSON& value) {
    switch (value.kind()) {
    case OrderedJSON::Case::object: {
        const auto& members = *value.asObject();
        if (members.empty()) {
            out.append(u"{}");
            return;
        }
        const QString inner = indentation + unit;
        out.append(u"{\n");
        bool first = true;
        for (const auto& m : members) {
            // The separator is written before each member but the first, so no comma is left after
            // the last.
            if (!first)
                out.append(u",\n");
            first = false;
            out.append(inner);
            appendQuoted(out, m.key);
            out.append(u": ");
            renderInto(out, unit, inner, m.value);
        }
        out.append(u'\n');
        out.append(indentation);
        out.append(u'}');
        return;
    }
    case OrderedJSON::Case::array: {
        const auto& elements = *value.asArray();
        if (elements.empty()) {
            out.append(u"[]");
            return;
        }
        const QString inner = indentation + unit;
        out.append(u"[\n");
        bool first = true;
        for (const auto& e : elements) {
            if (!first)
                out.append(u",\n");
            first = false;
            out.append(inner);
            renderInto(out, unit, inner, e);
        }
        out.append(u'\n');
        out.append(indentation);
        out.append(u']');
        return;
    }
    // The accessor gives a temporary copy, which lasts until appendQuoted has finished with its
    // view of it.
    case OrderedJSON::Case::string: appendQuoted(out, *value.asString()); return;
    case OrderedJSON::Case::number: out.append(*value.asNumber()); return;
    case OrderedJSON::Case::boolean: out.append(*value.asBool() ? u"true" : u"false"); return;
    case OrderedJSON::Case::null: out.append(u"null"); return;
    }
}

} // namespace

QString OrderedJSON::quote(QStringView text) {
    QString out;
    // Room for the two quotation marks; escapes make the string grow past this.
    out.reserve(text.size() + 2);
    appendQuoted(out, text);
    return out;
}

QString OrderedJSON::render(const QString& unit, const QString& indentation, const OrderedJSON& value) {
    QString out;
    renderInto(out, unit, indentation, value);
    return out;
}

} // namespace brx
