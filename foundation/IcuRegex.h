#pragma once

// Regular expressions in the ICU dialect (the dialect the system's patterns
// are written in: Unicode \w, \b, \d, \s, inline flags such as (?i)). A match
// that runs past the time limit counts as no match and is logged, so that a
// crafted text cannot freeze the caller.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

// A range of UTF-16 positions in a text: start, and end after the last unit.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

class IcuRegex {
public:
    // FreeSpacing: blanks and line breaks in the pattern are not part of it
    // (an escaped blank is a blank) and "#" starts a comment.
    enum Option { None = 0, CaseInsensitive = 1, FreeSpacing = 2 };

    struct Match {
        TextRange range;
        std::vector<std::optional<TextRange>> groups; // capture groups 1..n
    };

    // Compiles once; a pattern that does not compile gives isValid() false
    // and never matches.
    explicit IcuRegex(const QString& pattern, int options = None);
    ~IcuRegex();
    IcuRegex(IcuRegex&&) noexcept;
    IcuRegex& operator=(IcuRegex&&) noexcept;

    bool isValid() const;
    // True when a match is found anywhere in the text.
    bool search(QStringView text) const;
    // The first match, with its capture groups.
    std::optional<Match> firstMatch(QStringView text) const;
    // Every match in order, leaving out empty matches.
    std::vector<TextRange> matches(QStringView text) const;
    // Every match in order with its capture groups, leaving out empty matches.
    std::vector<Match> allMatches(QStringView text) const;
    // True when the whole text matches.
    bool matchesWhole(QStringView text) const;

    // As search() and allMatches(), but a run that cannot finish (out of
    // time, a text too long for ICU, a pattern that does not compile) gives
    // none instead of no match, so that a safety test can take the
    // restrictive side.
    std::optional<bool> searchIfFinished(QStringView text) const;
    std::optional<std::vector<Match>> allMatchesIfFinished(QStringView text) const;
    // True when any of the texts holds a match, with one matcher for them all
    // (cheaper than a search per text when they are many and short); none
    // when a run cannot finish. The time limit holds for each text. A
    // pattern whose every alternative begins with "^" may say so (atStart):
    // then only the start of each text is tried.
    enum class Start { anywhere, atStart };
    std::optional<bool> searchAnyIfFinished(const std::vector<QString>& texts, Start start = Start::anywhere) const;
    // The text with every match (matches()) replaced by `with`; a run cut
    // short finds no match, so the text comes back unchanged.
    QString replacingMatches(QStringView text, QStringView with) const;

    // The text written so that, inside a pattern, it matches only itself:
    // letters and digits as they are, every other code point as \x{…}.
    static QString literal(QStringView text);

    // True when the text holds a character that \d matches (a decimal digit
    // of any script, not only 0-9): a pattern every alternative of which
    // needs one cannot match a text without, and need not be built for it.
    static bool holdsDigit(QStringView text);

    struct Impl; // the compiled pattern; opaque outside the source

private:
    std::unique_ptr<Impl> d_;
};

} // namespace brx
