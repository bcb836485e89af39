/*
 * Decodes character references in two steps: a scan finds stretches that have the form of a
 * reference, then each stretch is looked up or computed on its own. The scan judges form only, so
 * an unknown name or a number out of range still reaches the decoder, which hands it back as
 * written.
 */
#include "foundation/HtmlEntity.h"

#include "foundation/Text.h"

#include <array>
#include <utility>

namespace brx {

namespace {

struct NamedEntity {
    const char* name;
    // Ends at its null unit; an empty text makes the reference vanish from the output.
    const char16_t* text;
};

// The names the text cleanup knows; every other name stays as written.
constexpr std::array<NamedEntity, 26> kNames = {{
    {"amp", u"&"},       {"lt", u"<"},         {"gt", u">"},        {"quot", u"\""},     {"apos", u"'"},
    {"nbsp", u" "},      {"mdash", u"\u2014"}, {"ndash", u"\u2013"}, {"hellip", u"\u2026"}, {"rsquo", u"\u2019"},
    {"lsquo", u"\u2018"}, {"rdquo", u"\u201D"}, {"ldquo", u"\u201C"}, {"middot", u"\u00B7"}, {"bull", u"\u2022"},
    {"copy", u"\u00A9"}, {"reg", u"\u00AE"},   {"trade", u"\u2122"}, {"laquo", u"\u00AB"}, {"raquo", u"\u00BB"},
    {"euro", u"\u20AC"}, {"pound", u"\u00A3"}, {"times", u"\u00D7"}, {"zwnj", u""},        {"zwj", u""},
    {"shy", u""},
}};

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isHexDigit(QChar c) { return hexDigitValue(c.unicode()) >= 0; }

// The length of the character reference that starts at `start` ("&"), or 0
// when none starts there.
qsizetype referenceAt(QStringView text, qsizetype start) {
    const auto run = [&](qsizetype from, auto accepts) {
        qsizetype i = from;
        while (i < text.size() && accepts(text[i]))
            ++i;
        return i - from;
    };
    // Turns a run of accepted characters into the length of the whole reference, counted from "&"
    // through ";". For "&#39;" the run starts at 2 with length 2, the ";" is at 4, and the result
    // is 5.
    const auto closedAt = [&](qsizetype from, qsizetype length) -> qsizetype {
        if (length == 0 || from + length >= text.size() || text[from + length] != u';')
            return 0;
        return from + length + 1 - start;
    };
    const qsizetype i = start + 1;
    if (i >= text.size())
        return 0;
    if (text[i] == u'#') {
        // For "&#x27;" the decimal run is empty and gives 0, so the hexadecimal form is tried
        // next.
        if (const qsizetype n = closedAt(i + 1, run(i + 1, isAsciiDigit)))
            return n;
        if (i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X'))
            return closedAt(i + 2, run(i + 2, isHexDigit));
        return 0;
    }
    // Names are letters only: "&frac12;" stops at the "1", finds no ";" there and stays text.
    return closedAt(i, run(i, isAsciiLetter));
}

} // namespace

QString decodeHTMLEntity(QStringView match) {
    // Three characters is the least that leaves something between "&" and ";", which the front()
    // below relies on.
    if (match.size() < 3 || match.front() != u'&' || match.back() != u';')
        return match.toString();
    const QStringView inner = match.sliced(1, match.size() - 2);
    if (inner.front() == u'#') {
        const bool hex = inner.size() > 1 && (inner[1] == u'x' || inner[1] == u'X');
        const QStringView digits = inner.sliced(hex ? 2 : 1);
        if (digits.isEmpty())
            return match.toString();
        char32_t value = 0;
        for (QChar c : digits) {
            const int d = hex ? hexDigitValue(c.unicode()) : (isAsciiDigit(c) ? c.unicode() - u'0' : -1);
            if (d < 0)
                return match.toString();
            value = value * (hex ? 16 : 10) + char32_t(d);
            // Checked after each digit, so the value stays below 0x110000 before it is multiplied
            // again and cannot wrap, however many digits follow.
            if (value >= 0x110000)
                return match.toString();
        }
        // Surrogates are no characters on their own.
        if (value >= 0xD800 && value <= 0xDFFF)
            return match.toString();
        return QString::fromUcs4(&value, 1);
    }
    for (const NamedEntity& e : kNames)
        if (inner == QLatin1StringView(e.name))
            return QString::fromUtf16(e.text);
    return match.toString();
}

QString decodeHTMLEntities(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    // Text before `from` is already in the output; `i` is where the search goes on. A "&" that
    // starts no reference moves only `i`, so it is copied later with the text around it.
    for (qsizetype i = text.indexOf(u'&'); i >= 0; i = text.indexOf(u'&', i)) {
        const qsizetype length = referenceAt(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        out.append(text.sliced(from, i - from));
        out.append(decodeHTMLEntity(text.sliced(i, length)));
        i += length;
        from = i;
    }
    out.append(text.sliced(from));
    return out;
}

} // namespace brx
