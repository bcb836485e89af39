/*
 * Gives the thread records their implementation and filters out key facts that a given text
 * already states. Both sides are reduced to sets of meaning words, the sets are compared by
 * overlap, and withoutFactsLike applies that test to each fact of a brief, working on a copy.
 */
#include "model/records/ThreadBrief.h"

#include "foundation/CodecImpl.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/records/WordSet.h"

#include <algorithm>

namespace brx {

BRX_RECORD_IMPL(ThreadFile, BRX_THREADFILE_FIELDS)
BRX_RECORD_IMPL(ThreadBrief, BRX_THREADBRIEF_FIELDS)
BRX_RECORD_IMPL(ThreadBriefs, BRX_THREADBRIEFS_FIELDS)

} // namespace brx

namespace brx::triage {

namespace {

// Calls `word` with each maximal run of letters and digits of `text`.
template <class F> void eachLetterRun(QStringView text, F word) {
    // A negative start means no run is open.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype width = 0;
        const char32_t c = codePointAt(text, i, &width);
        const bool inWord = QChar::isLetter(c) || QChar::isDigit(c);
        if (inWord && start < 0) start = i;
        if (!inWord && start >= 0) {
            word(text.sliced(start, i - start));
            start = -1;
        }
        i += width;
    }
    // A run that reaches the end of the text has no following character to close it.
    if (start >= 0) word(text.sliced(start));
}

// Counts a letter outside the basic plane as one, where the string's own size would say two.
qsizetype codePoints(QStringView text) {
    return text.toString().toUcs4().size();
}

} // namespace

TextSet factWords(const QString& text) {
    static const QSet<QString> stopWords =
        wordSet({u"the", u"and", u"for", u"but", u"are", u"was", u"has", u"have", u"this", u"that", u"with",
                 u"you", u"your", u"they", u"their"});
    TextSet words;
    eachLetterRun(lowercased(text), [&](QStringView run) {
        if (codePoints(run) >= 3 && !stopWords.contains(run.toString())) words.insert(run.toString());
    });
    return words;
}

bool factRepeats(const QString& fact, const QString& text) {
    static const IcuRegex label(QStringLiteral(R"(^\s*(?:still open|open|update|status|note)\s*:\s*)"),
                                IcuRegex::CaseInsensitive);
    QString rest = fact;
    if (const std::optional<IcuRegex::Match> m = label.firstMatch(fact)) rest = fact.sliced(m->range.end);
    const TextSet a = factWords(rest);
    const TextSet b = factWords(text);
    // Also keeps the division below from dividing by zero.
    if (a.empty() || b.empty()) return false;
    const TextSet& smaller = a.size() <= b.size() ? a : b;
    const TextSet& larger = a.size() <= b.size() ? b : a;
    const auto shared = std::ranges::count_if(smaller, [&](const QString& w) { return larger.contains(w); });
    // Two of three shared words give 0.67 and the fact stays; "Status: budget approved Friday"
    // against "The budget was approved" shares both words of the smaller set, 1.0, and repeats.
    return double(shared) / double(smaller.size()) >= 0.7;
}

ThreadBrief withoutFactsLike(const ThreadBrief& brief, const QString& text) {
    ThreadBrief out = brief;
    if (!out.facts) return out;
    TextList kept;
    for (const QString& fact : *brief.facts)
        if (!factRepeats(fact, text)) kept.push_back(fact);
    // When every fact repeats the text this is an empty list, not an absent one.
    out.facts = std::move(kept);
    return out;
}

} // namespace brx::triage
