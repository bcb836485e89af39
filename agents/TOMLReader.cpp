/*
 * Turns configuration text into a flat map from key path to value by recursive descent over a list
 * of code points. The document loop sends each line to a table header or a key and value. Headers
 * only change the prefix that later keys start from, and values are read by the kind their first
 * character shows. Reading methods share one position and move it forward, so each expects it on
 * the first character of its own construct and leaves it just past the end. The first failure sets
 * the error offset and ends the whole parse, and the caller then gets that offset and no partial
 * map.
 */
#include "agents/TOMLReader.h"

#include <QList>
#include <optional>

namespace brx::agents::TOMLReader {

namespace {

// One pass over the text's Unicode scalars with one position. Every failure
// records its offset and unwinds with false.
class Reader {
public:
    // Decoding to UCS-4 first makes one index one scalar, so a character that takes two UTF-16
    // units still moves an error offset by one.
    explicit Reader(const QString& text) : s_(text.toUcs4()) {}

    std::expected<Document, ParseError> run() {
        if (!document())
            return std::unexpected(ParseError{error_});
        // Moves the result out, so a Reader serves for a single run; parse builds a new one for
        // each text.
        return std::move(out_);
    }

private:
    QList<uint> s_;
    qsizetype pos_ = 0;
    qint64 error_ = 0;
    Document out_;
    // Path of the last table header, used as the prefix of every key and value line after it. It
    // is empty until the first header, so earlier keys sit at the top level.
    QStringList table_;
    // How many times each array-of-tables header has been seen, keyed by its path without the
    // index part.
    std::map<QStringList, int> arrayCounts_;

    // Returns false whatever the offset, so a caller can record the error and unwind in one return
    // statement.
    bool fail(qsizetype at) {
        error_ = at;
        return false;
    }
    qsizetype size() const { return s_.size(); }
    bool atEnd() const { return pos_ >= size(); }
    // Gives 0 past the end, which a NUL in the text gives too. Where that difference matters, test
    // the position against the size as well, as at() does.
    uint peek(qsizetype ahead = 0) const { return pos_ + ahead < size() ? s_[pos_ + ahead] : 0; }
    bool at(uint c, qsizetype ahead = 0) const { return pos_ + ahead < size() && s_[pos_ + ahead] == c; }
    static bool isSpace(uint c) { return c == ' ' || c == '\t'; }
    static bool isBreak(uint c) { return c == '\n' || c == '\r'; }
    static bool isWhite(uint c) { return isSpace(c) || isBreak(c); }
    static bool isBare(uint c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    }
    // The characters that end an unquoted value. Comma and closing brackets are among them so that
    // in [1,2] the token is "1" and the array reader still finds its comma.
    static bool stopsToken(uint c) { return isWhite(c) || c == '#' || c == ',' || c == ']' || c == '}'; }

    void skipSpaces() {
        while (!atEnd() && isSpace(peek()))
            ++pos_;
    }
    void skipComment() {
        if (at('#'))
            while (!atEnd() && peek() != '\n')
                ++pos_;
    }
    // Loops because a comment can be followed by more blank lines and further comments; it stops
    // at the first character that is neither.
    void skipWhiteAndComments() {
        for (;;) {
            while (!atEnd() && isWhite(peek()))
                ++pos_;
            if (!at('#'))
                return;
            skipComment();
        }
    }
    void append(QString& text, uint c) { text.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1)); }

    bool document() {
        for (;;) {
            skipWhiteAndComments();
            if (atEnd())
                return true;
            // Whatever follows an entry on its line must be blank or a comment. In "a = 1 b = 2"
            // the value ends after "1", and the check below fails at offset 6, on the "b".
            if (!(at('[') ? tableHeader() : keyValue()))
                return false;
            skipSpaces();
            skipComment();
            if (!atEnd() && !isBreak(peek()))
                return fail(pos_);
        }
    }

    // Appends to the parts it is given and does not clear them, which is how table and
    // inline-table prefixes get in front of a key. Spaces around dots are skipped, also after the
    // last part, so callers can test for "=" or "]" at once. An empty unquoted part, as in "a..b",
    // fails, while a quoted empty one is accepted.
    bool key(QStringList& parts) {
        for (;;) {
            skipSpaces();
            QString part;
            if (at('"')) {
                if (!basicString(part))
                    return false;
            } else if (at('\'')) {
                if (!literalString(part))
                    return false;
            } else {
                const qsizetype start = pos_;
                while (!atEnd() && isBare(peek()))
                    append(part, s_[pos_++]);
                if (pos_ == start)
                    return fail(pos_);
            }
            parts.append(part);
            skipSpaces();
            if (!at('.'))
                return true;
            ++pos_;
        }
    }

    // A header stores nothing itself, so a table without keys leaves no trace in the map.
    bool tableHeader() {
        ++pos_;
        const bool array = at('[');
        if (array)
            ++pos_;
        QStringList path;
        if (!key(path))
            return false;
        if (!at(']'))
            return fail(pos_);
        ++pos_;
        if (array) {
            if (!at(']'))
                return fail(pos_);
            ++pos_;
            // The count is looked up before the index joins the path, so that repeated headers
            // share one counter: the first [[a]] gives the path "a", "[0]" and the second gives
            // "a", "[1]".
            int& count = arrayCounts_[path];
            const int n = count++;
            path.append(QLatin1Char('[') + QString::number(n) + QLatin1Char(']'));
        }
        table_ = std::move(path);
        return true;
    }

    bool keyValue() {
        QStringList path = table_;
        if (!key(path))
            return false;
        if (!at('='))
            return fail(pos_);
        ++pos_;
        skipSpaces();
        return value(path, true);
    }

    // With storing off, values are still checked in full but dropped, which is how array elements
    // are read. A path stored twice keeps the later value.
    void store(bool storing, const QStringList& path, Value v) {
        if (storing)
            out_[path] = std::move(v);
    }

    bool value(const QStringList& path, bool storing) {
        if (at('"') || at('\'')) {
            QString text;
            // Three equal quotes open a multi-line string. An empty string such as "" followed by
            // anything else fails this test and goes to the single-line readers, which return an
            // empty text.
            const bool ok = at(peek(), 1) && at(peek(), 2) ? multiLineString(text) : peek() == '"' ? basicString(text)
                                                                                              : literalString(text);
            if (!ok)
                return false;
            store(storing, path, text);
            return true;
        }
        if (at('[')) {
            if (!array())
                return false;
            store(storing, path, Other{});
            return true;
        }
        // Inline tables get the path and the flag passed on because their entries are stored one
        // by one; the table itself gets no value of its own.
        if (at('{'))
            return inlineTable(path, storing);
        return bareToken(path, storing);
    }

    bool bareToken(const QStringList& path, bool storing) {
        const qsizetype start = pos_;
        while (!atEnd() && !stopsToken(peek()))
            ++pos_;
        if (pos_ == start)
            return fail(pos_);
        // A date and a time of day written with a space between them.
        if (pos_ - start == 10 && s_[start + 4] == '-' && at(' ') && peek(1) >= '0' && peek(1) <= '9') {
            ++pos_;
            while (!atEnd() && !stopsToken(peek()))
                ++pos_;
        }
        const QString token = QString::fromUcs4(reinterpret_cast<const char32_t*>(s_.constData() + start), pos_ - start);
        if (token == u"true")
            store(storing, path, true);
        else if (token == u"false")
            store(storing, path, false);
        else
            store(storing, path, Other{});
        return true;
    }

    bool array() {
        ++pos_;
        for (;;) {
            skipWhiteAndComments();
            if (at(']')) {
                ++pos_;
                return true;
            }
            // Elements have no path and are not stored, so keys of inline tables inside an array
            // do not reach the map either. A closing bracket is tested before this call, which
            // lets a trailing comma and an empty array pass, while "[,]" fails here.
            if (!value({}, false))
                return false;
            skipWhiteAndComments();
            if (at(',')) {
                ++pos_;
                continue;
            }
            if (at(']')) {
                ++pos_;
                return true;
            }
            return fail(pos_);
        }
    }

    bool inlineTable(const QStringList& path, bool storing) {
        ++pos_;
        for (;;) {
            skipWhiteAndComments();
            if (at('}')) {
                ++pos_;
                return true;
            }
            // Each entry starts from a fresh copy of the table's path, so x = {a = true, b = "c"}
            // stores "x", "a" and "x", "b". Adding to one shared list would pile up the keys.
            QStringList entry = path;
            if (!key(entry))
                return false;
            if (!at('='))
                return fail(pos_);
            ++pos_;
            skipSpaces();
            if (!value(entry, storing))
                return false;
            skipWhiteAndComments();
            if (at(',')) {
                ++pos_;
                continue;
            }
            if (at('}')) {
                ++pos_;
                return true;
            }
            return fail(pos_);
        }
    }

    static std::optional<uint> hexDigit(uint c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return std::nullopt;
    }

    // At the backslash: appends what the escape stands for.
    bool escape(QString& text) {
        ++pos_;
        if (atEnd())
            return fail(pos_);
        const uint c = s_[pos_];
        int digits = 0;
        switch (c) {
        case '"': append(text, '"'); break;
        case '\\': append(text, '\\'); break;
        case 'b': append(text, 0x08); break;
        case 'e': append(text, 0x1B); break;
        case 'f': append(text, 0x0C); break;
        case 'n': append(text, '\n'); break;
        case 'r': append(text, '\r'); break;
        case 't': append(text, '\t'); break;
        case 'x': digits = 2; break;
        case 'u': digits = 4; break;
        case 'U': digits = 8; break;
        default: return fail(pos_);
        }
        ++pos_;
        if (digits == 0)
            return true;
        const qsizetype first = pos_;
        // Checked before the digits are read, so the loop below cannot index past the end of the
        // text.
        if (size() - pos_ < digits)
            return fail(first);
        quint64 code = 0;
        for (int i = 0; i < digits; ++i) {
            const std::optional<uint> d = hexDigit(s_[pos_ + i]);
            if (!d)
                return fail(first);
            code = code * 16 + *d;
        }
        // Surrogates and values from 0x110000 up are not Unicode scalars and are refused. Eight
        // hex digits fit easily in the 64-bit sum, so it cannot wrap round into the valid range.
        if (code >= 0x110000 || (code >= 0xD800 && code <= 0xDFFF))
            return fail(first);
        pos_ += digits;
        append(text, uint(code));
        return true;
    }

    bool basicString(QString& text) {
        ++pos_;
        for (;;) {
            if (atEnd())
                return fail(pos_);
            const uint c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (isBreak(c))
                return fail(pos_);
            if (c == '\\') {
                if (!escape(text))
                    return false;
                continue;
            }
            append(text, c);
            ++pos_;
        }
    }

    bool literalString(QString& text) {
        ++pos_;
        for (;;) {
            if (atEnd())
                return fail(pos_);
            const uint c = s_[pos_];
            if (c == '\'') {
                ++pos_;
                return true;
            }
            if (isBreak(c))
                return fail(pos_);
            append(text, c);
            ++pos_;
        }
    }

    bool multiLineString(QString& text) {
        const uint quote = peek();
        pos_ += 3;
        // A line break straight after the opening quotes is not part of the text; "\r\n" loses
        // both characters.
        if (at('\r'))
            ++pos_;
        if (at('\n'))
            ++pos_;
        for (;;) {
            if (atEnd())
                return fail(pos_);
            const uint c = s_[pos_];
            if (c == quote) {
                qsizetype run = 0;
                while (at(quote, run))
                    ++run;
                // The closing three quotes may have up to two more of the same kind in front of
                // them, which belong to the text. A run of five thus adds two quotes and closes,
                // one or two alone are plain content, and six or more fail.
                if (run > 5)
                    return fail(pos_);
                if (run >= 3) {
                    for (qsizetype i = 3; i < run; ++i)
                        append(text, quote);
                    pos_ += run;
                    return true;
                }
                for (qsizetype i = 0; i < run; ++i)
                    append(text, quote);
                pos_ += run;
                continue;
            }
            if (c == '\\' && quote == '"') {
                // A backslash ending a line takes the line break and the white
                // space after it.
                qsizetype k = 1;
                // Looks ahead without moving, because a backslash followed by blanks but no line
                // break must still be at hand for escape(), which then refuses it.
                while (isSpace(peek(k)) && pos_ + k < size())
                    ++k;
                if (pos_ + k < size() && isBreak(peek(k))) {
                    pos_ += k;
                    while (!atEnd() && isWhite(peek()))
                        ++pos_;
                    continue;
                }
                if (!escape(text))
                    return false;
                continue;
            }
            append(text, c);
            ++pos_;
        }
    }
};

} // namespace

std::expected<Document, ParseError> parse(const QString& text) { return Reader(text).run(); }

} // namespace brx::agents::TOMLReader
