#include "foundation/IcuRegex.h"

#include "foundation/TextSplice.h"

#include <QLoggingCategory>

#include <climits>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcRegex, "brenvix.regex")

// Work allowed to one call, in ICU's time-limit units. A unit is about ten
// thousand steps of the match engine: measured at about 0.1 ms on a current
// x86 core, so a call gives up after roughly 0.1 s there and well under a
// second on slow hardware. A straight scan of a megabyte of mail text with the
// system's patterns uses a few hundred units at most, so only runaway
// backtracking reaches the limit. The budget covers the whole call: every
// match that matches() finds draws on the same budget.
constexpr int32_t kTimeLimit = 1000;

} // namespace

struct IcuRegex::Impl {
    QString source;
    std::unique_ptr<icu::RegexPattern> pattern; // null when the pattern does not compile

    // A matcher of its own for one call over the text (a pattern is safe for
    // concurrent use; a matcher is not). Null when none can be made.
    std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::UnicodeString& input) const {
        if (!pattern)
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(input, status));
        if (U_FAILURE(status) || !m)
            return nullptr;
        m->setTimeLimit(kTimeLimit, status);
        if (U_FAILURE(status))
            return nullptr;
        return m;
    }

    // Logs a failed run: the pattern only, never the text (it is user mail).
    void logFailure(UErrorCode status) const {
        if (status == U_REGEX_TIME_OUT)
            qCWarning(lcRegex).noquote() << "Brenvix: regular expression ran out of time, counted as no match:"
                                         << source;
        else
            qCWarning(lcRegex).noquote() << "Brenvix: regular expression failed (" << u_errorName(status)
                                         << "), counted as no match:" << source;
    }
};

namespace {

// The text as a read-only ICU string that aliases the caller's buffer; valid
// only while the view's text lives. A text too long for ICU's 32-bit indices
// gives none.
std::optional<icu::UnicodeString> aliasOf(QStringView text) {
    if (text.size() > INT32_MAX)
        return std::nullopt;
    static const char16_t empty[1] = {0};
    const char16_t* p = text.isEmpty() ? empty : text.utf16();
    return icu::UnicodeString(false, p, int32_t(text.size()));
}

TextRange rangeOf(const icu::RegexMatcher& m, int32_t group, UErrorCode& status) {
    const int32_t s = m.start(group, status);
    const int32_t e = m.end(group, status);
    return TextRange{s, e};
}

} // namespace

IcuRegex::IcuRegex(const QString& pattern, int options) : d_(std::make_unique<Impl>()) {
    d_->source = pattern;
    uint32_t flags = 0;
    if (options & CaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & FreeSpacing)
        flags |= UREGEX_COMMENTS;
    const icu::UnicodeString p(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size()));
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(p, flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        qCWarning(lcRegex).noquote() << "Brenvix: regular expression does not compile (" << u_errorName(status)
                                     << "at offset" << parseError.offset << "), it never matches:" << pattern;
        return;
    }
    d_->pattern = std::move(compiled);
}

IcuRegex::~IcuRegex() = default;
IcuRegex::IcuRegex(IcuRegex&&) noexcept = default;
IcuRegex& IcuRegex::operator=(IcuRegex&&) noexcept = default;

QString IcuRegex::literal(QStringView text) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            out.append(QString::fromUcs4(&c, 1));
        else
            out.append(QStringLiteral("\\x{") + QString::number(uint(c), 16) + u'}');
    }
    return out;
}

bool IcuRegex::holdsDigit(QStringView text) {
    // \d is general category Nd, which u_isdigit reads from the same tables.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= u'0' && c <= u'9')
                return true;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (u_isdigit(UChar32(c)))
            return true;
    }
    return false;
}

bool IcuRegex::isValid() const { return d_ && d_->pattern; }

namespace {

// Runs `run(matcher, status)` over the text with a matcher of its own. A
// pattern that did not compile, a text ICU cannot hold and a failed run (the
// time limit among them, logged) all give `none`.
template <class R, class Run>
R withMatcher(const std::unique_ptr<IcuRegex::Impl>& d, QStringView text, R none, Run&& run) {
    if (!d || !d->pattern)
        return none;
    const auto input = aliasOf(text);
    if (!input)
        return none;
    auto m = d->matcherFor(*input);
    if (!m)
        return none;
    UErrorCode status = U_ZERO_ERROR;
    R result = run(*m, status);
    if (U_FAILURE(status)) {
        d->logFailure(status);
        return none;
    }
    return result;
}

} // namespace

bool IcuRegex::search(QStringView text) const {
    return withMatcher(d_, text, false, [](icu::RegexMatcher& m, UErrorCode& status) { return bool(m.find(status)); });
}

namespace {

// The matcher's current match with its capture groups.
IcuRegex::Match currentMatch(const icu::RegexMatcher& m, UErrorCode& status) {
    IcuRegex::Match match;
    match.range = rangeOf(m, 0, status);
    const int32_t groups = m.groupCount();
    match.groups.reserve(size_t(groups));
    for (int32_t g = 1; g <= groups; ++g) {
        const TextRange r = rangeOf(m, g, status);
        if (r.start < 0)
            match.groups.push_back(std::nullopt); // the group took no part in the match
        else
            match.groups.push_back(r);
    }
    return match;
}

} // namespace

std::optional<IcuRegex::Match> IcuRegex::firstMatch(QStringView text) const {
    return withMatcher(d_, text, std::optional<Match>(),
                       [](icu::RegexMatcher& m, UErrorCode& status) -> std::optional<Match> {
                           if (!m.find(status) || U_FAILURE(status))
                               return std::nullopt;
                           return currentMatch(m, status);
                       });
}

std::vector<IcuRegex::Match> IcuRegex::allMatches(QStringView text) const {
    // As matches(): a run cut short counts as no match at all.
    return withMatcher(d_, text, std::vector<Match>(), [](icu::RegexMatcher& m, UErrorCode& status) {
        std::vector<Match> out;
        while (m.find(status)) {
            Match match = currentMatch(m, status);
            if (U_FAILURE(status))
                break;
            if (match.range.end > match.range.start)
                out.push_back(std::move(match));
        }
        return out;
    });
}

std::vector<TextRange> IcuRegex::matches(QStringView text) const {
    // A run cut short counts as no match at all, not as the matches found
    // before it stopped.
    return withMatcher(d_, text, std::vector<TextRange>(), [](icu::RegexMatcher& m, UErrorCode& status) {
        std::vector<TextRange> out;
        while (m.find(status)) {
            const TextRange r = rangeOf(m, 0, status);
            if (U_FAILURE(status))
                break;
            if (r.end > r.start)
                out.push_back(r);
        }
        return out;
    });
}

std::optional<bool> IcuRegex::searchIfFinished(QStringView text) const {
    return withMatcher(d_, text, std::optional<bool>(),
                       [](icu::RegexMatcher& m, UErrorCode& status) -> std::optional<bool> { return bool(m.find(status)); });
}

std::optional<std::vector<IcuRegex::Match>> IcuRegex::allMatchesIfFinished(QStringView text) const {
    return withMatcher(d_, text, std::optional<std::vector<Match>>(),
                       [](icu::RegexMatcher& m, UErrorCode& status) -> std::optional<std::vector<Match>> {
                           std::vector<Match> out;
                           while (m.find(status)) {
                               Match match = currentMatch(m, status);
                               if (U_FAILURE(status))
                                   return std::nullopt;
                               if (match.range.end > match.range.start)
                                   out.push_back(std::move(match));
                           }
                           return out;
                       });
}

std::optional<bool> IcuRegex::searchAnyIfFinished(const std::vector<QString>& texts, Start start) const {
    const bool anchored = start == Start::atStart;
    if (!d_ || !d_->pattern)
        return std::nullopt;
    const icu::UnicodeString none;
    std::unique_ptr<icu::RegexMatcher> m = d_->matcherFor(none);
    if (!m)
        return std::nullopt;
    for (const QString& text : texts) {
        const auto input = aliasOf(text);
        if (!input)
            return std::nullopt;
        m->reset(*input);
        UErrorCode status = U_ZERO_ERROR;
        const bool found = anchored ? m->lookingAt(status) : m->find(status);
        if (U_FAILURE(status)) {
            d_->logFailure(status);
            return std::nullopt;
        }
        if (found)
            return true;
    }
    return false;
}

bool IcuRegex::matchesWhole(QStringView text) const {
    return withMatcher(d_, text, false, [](icu::RegexMatcher& m, UErrorCode& status) { return bool(m.matches(status)); });
}

QString replacingRanges(QStringView text, const std::vector<TextRange>& ranges, QStringView with) {
    if (ranges.empty())
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const TextRange& r : ranges) {
        out.append(text.sliced(from, r.start - from));
        out.append(with);
        from = r.end;
    }
    out.append(text.sliced(from));
    return out;
}

QString IcuRegex::replacingMatches(QStringView text, QStringView with) const {
    return replacingRanges(text, matches(text), with);
}

} // namespace brx
