/*
 * Cleans up a dictated text in three passes and names the kind of app it goes to.
 * `cleanUpTranscript` removes fillers, turns spoken "new line" and "new paragraph" into breaks,
 * and then writes the user's own words in place of what was heard. The order matters, as each pass
 * works on the text the one before it left. The passes keep no state between calls apart from two
 * patterns that are compiled once.
 */
#include "speech/TranscriptCleanup.h"

#include "foundation/IcuRegex.h"
#include "platform/KnownApps.h"

#include <algorithm>

namespace brx::speech {

namespace {

const IcuRegex& fillerPattern() {
    // Takes the filler with one mark after it and the blanks that follow; group 0 of a match is
    // the mark. "Umm, " matches whole, "umbrella" does not, and the lookahead leaves "uh-huh"
    // alone.
    static const IcuRegex pattern(QStringLiteral(R"((?i)\b(?:u+m+|u+h+|erm)\b(?![-'])([,.!?]?)\s*)"));
    return pattern;
}

const IcuRegex& breakPattern() {
    // The command counts only at the start of the text or after a sentence's end, and only when a
    // mark or the end of the text follows. "Hello. New line. Next" matches, "a new line of code"
    // does not.
    static const IcuRegex pattern(QStringLiteral(R"((?:^|(?<=[.!?]))\s*new (line|paragraph)(?:[.!?,](?=\s|$)|\s*$)\s*)"),
                                  IcuRegex::CaseInsensitive);
    return pattern;
}

bool isSentenceEnd(QChar c) { return c == u'.' || c == u'!' || c == u'?'; }

// Line breaks are kept. The result is a view into the caller's text, so it must be read before
// that text is edited.
QStringView trimmedOfBlanks(QStringView text) {
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.sliced(start, end - start);
}

// The code point at `at` (a surrogate pair counts as one) in upper case.
void capitaliseAt(QString& text, qsizetype at) {
    if (at >= text.size()) return;
    // Half of a surrogate pair has no upper case, so both halves are converted together. The
    // result may differ in length, which `replace` allows for.
    const qsizetype length = (text[at].isHighSurrogate() && at + 1 < text.size()) ? 2 : 1;
    text.replace(at, length, text.sliced(at, length).toUpper());
}

// The code points of `text`.
qsizetype characterCount(const QString& text) { return qsizetype(text.toUcs4().size()); }

} // namespace

QString dropFillers(const QString& input) {
    QString text = input;
    const std::vector<IcuRegex::Match> found = fillerPattern().allMatches(input);
    for (auto m = found.rbegin(); m != found.rend(); ++m) {
        const qsizetype start = m->range.start, end = m->range.end;
        const QStringView preceding = trimmedOfBlanks(QStringView(text).first(start));
        const QString mark = m->groups.empty() || !m->groups[0]
                                 ? QString()
                                 : text.sliced(m->groups[0]->start, m->groups[0]->end - m->groups[0]->start);
        bool capitalise = true;
        // At the start or after a sentence's end the next word becomes the first one, hence the
        // capital: "Um, hello" gives "Hello". The other cases are in the middle of a sentence.
        if (start != 0 && !preceding.isEmpty() && !isSentenceEnd(preceding.back())) {
            if (mark.size() == 1 && isSentenceEnd(mark[0])) {
                qsizetype from = start;
                while (from > 0 && text[from - 1] == u' ') --from;
                // The filler's closing mark moves to the word before it: "It works um." becomes
                // "It works."
                text.replace(from, end - from, end == text.size() ? mark : mark + QLatin1Char(' '));
                continue;
            }
            if (mark == QLatin1String(",") && preceding.back() == u',') {
                qsizetype from = start;
                while (from > 0 && (text[from - 1] == u' ' || text[from - 1] == u',')) --from;
                // A filler between two commas takes both with it: "Well, um, yes" becomes "Well
                // yes".
                text.replace(from, end - from, QStringLiteral(" "));
                continue;
            }
            capitalise = false;
        }
        text.remove(start, end - start);
        if (capitalise) capitaliseAt(text, start);
    }
    return text.trimmed();
}

QString applySpokenBreaks(const QString& input) {
    if (input.isEmpty()) return {};
    QString text = input;
    if (breakPattern().isValid()) {
        const std::vector<IcuRegex::Match> found = breakPattern().allMatches(input);
        // From the last match to the first, because a replacement changes the text's length and
        // would shift the offsets of matches after it.
        for (auto m = found.rbegin(); m != found.rend(); ++m) {
            if (m->groups.empty() || !m->groups[0]) continue;
            const TextRange word = *m->groups[0];
            const bool paragraph =
                text.sliced(word.start, word.end - word.start).toLower() == QLatin1String("paragraph");
            text.replace(m->range.start, m->range.end - m->range.start,
                         paragraph ? QStringLiteral("\n\n") : QStringLiteral("\n"));
        }
    }

    // A capital for the first word after each break, unless it has one.
    const QList<uint> chars = text.toUcs4();
    QList<uint> out;
    out.reserve(chars.size());
    bool afterBreak = false;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const uint c = chars[i];
        // Breaks that were already in the input count too. The first character after them that is
        // not a blank ends the wait, even when it is a digit or a bracket that has no capital.
        if (c == '\n') {
            afterBreak = true;
        } else if (afterBreak && QChar::isSpace(c)) {
            // stays after the break
        } else if (afterBreak) {
            afterBreak = false;
            if (QChar::isLower(c)) {
                // A capital further on in the word means its spelling is deliberate: after a break
                // "iPhone" stays, while "next" becomes "Next".
                bool restHasCapital = false;
                for (qsizetype j = i + 1; j < chars.size() && !QChar::isSpace(chars[j]); ++j)
                    restHasCapital = restHasCapital || QChar::isUpper(chars[j]);
                if (!restHasCapital) {
                    out.append(QChar::toUpper(c));
                    continue;
                }
            }
        }
        out.append(c);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()), out.size());
}

QString applyWords(const std::vector<DictationWord>& words, const QString& text) {
    struct Pair {
        QString heard;
        QString lowered;
        QString write;
        qsizetype length;
    };
    std::vector<Pair> pairs;
    for (const DictationWord& w : words) {
        QString heard = w.heard.trimmed();
        // An empty phrase would be an empty alternative in the pattern and match between other
        // characters.
        if (heard.isEmpty()) continue;
        const qsizetype length = characterCount(heard);
        QString lowered = heard.toLower();
        pairs.push_back({std::move(heard), std::move(lowered), w.write, length});
    }
    if (pairs.empty()) return text;
    // The pattern takes the first alternative that fits, so longer phrases go first; otherwise
    // "git" would win over "git hub". Phrases of equal length keep the order of the list.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.length > b.length; });

    // Every phrase character by character, so that nothing in it (a
    // backslash, "\E", a parenthesis) means anything to the pattern.
    QString pattern = QStringLiteral(R"((?<![\p{L}\p{N}])(?:)");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) pattern += QLatin1Char('|');
        pattern += IcuRegex::literal(pairs[i].heard);
    }
    // The phrase may not touch a letter or a number on either side, so "cat" is not found in
    // "category". Unlike a word boundary, this also works for a phrase that ends in a sign, such
    // as "c++".
    pattern += QStringLiteral(R"()(?![\p{L}\p{N}]))");
    const IcuRegex phrases(pattern, IcuRegex::CaseInsensitive);
    const std::optional<std::vector<IcuRegex::Match>> found = phrases.allMatchesIfFinished(text);
    // Without a complete set of matches the text is returned as it came, not half replaced.
    if (!found) return text;

    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const IcuRegex::Match& m : *found) {
        // Output is built from the original text in one pass, so a replacement is not searched
        // again: with "a" to "b" and "b" to "c", an "a" gives "b".
        out += QStringView(text).sliced(copied, m.range.start - copied);
        const QString matched = text.sliced(m.range.start, m.range.end - m.range.start);
        const QString lowered = matched.toLower();
        // When two entries differ only in case the first in the list wins. A match whose
        // lower-case form equals no entry is kept as heard.
        const auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.lowered == lowered; });
        out += pair == pairs.end() ? matched : pair->write;
        copied = m.range.end;
    }
    out += QStringView(text).sliced(copied);
    return out;
}

QString cleanUpTranscript(const QString& text, const std::vector<DictationWord>& words) {
    // Fillers go first because they can hide a command: "Done. Um, new line. Next" becomes "Done.
    // New line. Next" and then breaks. Breaks come after the trimming, so one at the end survives,
    // and the user's spellings come last, so no other pass changes them.
    return applyWords(words, applySpokenBreaks(dropFillers(text)));
}

QString placeKind(const std::optional<QString>& appId) {
    // No app and an app of unknown kind both end as "other".
    const std::optional<AppKind> kind = appId ? appKind(*appId) : std::nullopt;
    if (!kind) return QStringLiteral("other");
    if (*kind == AppKind::mail) return QStringLiteral("email");
    if (*kind == AppKind::slack) return QStringLiteral("chat");
    if (isCodingToolKind(*kind)) return QStringLiteral("agent");
    return QStringLiteral("other");
}

} // namespace brx::speech
