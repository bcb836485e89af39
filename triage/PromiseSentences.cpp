#include "triage/PromiseSentences.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <QStringList>
#include <algorithm>

namespace brx {

namespace {

bool isSentenceBreak(char16_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Trims ".", "!", ";" and white space from both ends.
QString trimmedOfMarks(QStringView text) {
    const auto drop = [](char32_t c) { return c == U'.' || c == U'!' || c == U';' || QChar::isSpace(c); };
    return trimmedWhere(text, drop).toString();
}

// The text with every match of `pattern` replaced by `with`.
QString replacingMatches(const QString& text, const IcuRegex& pattern, QStringView with) {
    QString out;
    qsizetype from = 0;
    for (const TextRange& r : pattern.matches(text)) {
        out += QStringView(text).mid(from, r.start - from);
        out += with;
        from = r.end;
    }
    out += QStringView(text).mid(from);
    return out;
}

bool isOneOf(const QString& word, std::initializer_list<const char16_t*> words) {
    return std::ranges::any_of(words, [&](const char16_t* w) { return word == QStringView(w); });
}

struct Found {
    int order = 2;
    triage::PromiseSentence promise;
};

// The commitment of the clause that starts the text, if it is one.
std::optional<Found> clausePromise(QStringView clause) {
    static const IcuRegex lead(
        QStringLiteral("^(i'll|i will|i'm going to|i am going to|i can|we'll|we will|let me|let us|will)\\s+"
                       "(?:(?:also|just|then|definitely|quickly|go ahead and)\\s+)*(\\w+)(.*)$"),
        IcuRegex::CaseInsensitive);
    static const IcuRegex haveNothing(QStringLiteral("^\\s+(?:limited|no|some|any|plenty|lots|little|access|time)\\b"));
    static const IcuRegex andAgain(QStringLiteral("\\band (?:i'll|i will|we'll|we will)\\s"), IcuRegex::CaseInsensitive);
    static const IcuRegex atOnce(QStringLiteral("[\\s,]*\\b(?:asap|as soon as (?:possible|i can|we can)|right away)\\b"),
                                 IcuRegex::CaseInsensitive);

    const std::optional<IcuRegex::Match> m = lead.firstMatch(clause);
    if (!m || !m->groups[0] || !m->groups[1] || !m->groups[2])
        return std::nullopt;
    const auto part = [&](int i) { return clause.mid(m->groups[i]->start, m->groups[i]->end - m->groups[i]->start); };
    const QString subject = lowercased(part(0));
    const QString verb = lowercased(part(1));
    const QString rest = lowercased(part(2));
    if (verb == u"talk") {
        if (rest.startsWith(u" to you") || rest.startsWith(u" soon") || rest.startsWith(u" later"))
            return std::nullopt;
    } else if (isOneOf(verb, {u"be", u"see", u"join", u"attend", u"meet", u"keep", u"need", u"catch", u"chat",
                              u"probably", u"likely", u"never", u"not", u"try", u"think", u"consider", u"miss",
                              u"pass", u"leave", u"head", u"wait", u"stay", u"do", u"know"})) {
        return std::nullopt;
    }
    if (verb == u"you")
        return std::nullopt;
    if (verb == u"have" && (rest.startsWith(u" to ") || haveNothing.search(rest)))
        return std::nullopt;
    if (subject.startsWith(u"let") &&
        (isOneOf(verb, {u"recap", u"explain", u"summarize", u"summarise", u"clarify", u"start", u"give", u"walk",
                        u"introduce", u"loop", u"add", u"say", u"note", u"mention", u"share", u"jump", u"begin",
                        u"flag", u"point"}) ||
         rest.startsWith(u" you")))
        return std::nullopt;

    QString what = upperFirst(trimmedOfMarks(part(1).toString() + part(2).toString()));
    what = replacingMatches(what, andAgain, u"and ");
    std::optional<QString> due;
    if (const QString shorter = trimmedText(replacingMatches(what, atOnce, {})); shorter != what) {
        what = shorter;
        due = QStringLiteral("ASAP");
    }
    if (what.split(u' ', Qt::SkipEmptyParts).size() < 2)
        return std::nullopt;
    Found found;
    found.order = isOneOf(subject, {u"i'll", u"i will", u"i'm going to", u"i am going to"})
                      ? 0
                      : (isOneOf(subject, {u"we'll", u"we will", u"will"}) ? 1 : 2);
    found.promise.what = what;
    found.promise.due = due;
    return found;
}

} // namespace

std::vector<QString> triage::splitSentences(QStringView text) {
    std::vector<QString> out;
    QString current;
    const auto end = [&] {
        if (QString s = trimmedText(current); !s.isEmpty())
            out.push_back(std::move(s));
        current.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isSentenceBreak(c)) {
            end();
            continue;
        }
        current.append(QChar(c));
        if ((c == u'.' || c == u'!' || c == u'?' || c == u';') && (i + 1 == text.size() || text[i + 1].isSpace()))
            end();
    }
    end();
    return out;
}

std::vector<triage::PromiseSentence> triage::findPromiseSentences(QStringView text) {
    static const IcuRegex punctuation(QString::fromUtf8("[,:—–-]\\s*"));
    static const IcuRegex conjunction(
        QStringLiteral("\\b(?:and|but|so)\\s+(?=(?:i'll|i will|i'm going to|i am going to|we'll|we will|i can)\\b)"),
        IcuRegex::CaseInsensitive);
    QString plain = text.toString();
    plain.replace(QChar(0x2019), u'\'');
    const std::vector<QString> sentences = splitSentences(plain);

    std::vector<Found> found;
    for (size_t i = 0; i < sentences.size(); ++i) {
        const QString& sentence = sentences[i];
        if (sentence.contains(u'?'))
            continue;
        std::vector<qsizetype> cuts{0};
        for (const IcuRegex* pattern : {&punctuation, &conjunction})
            for (const TextRange& r : pattern->matches(sentence))
                cuts.push_back(r.end);
        std::ranges::sort(cuts);
        for (const qsizetype cut : cuts) {
            std::optional<Found> f = clausePromise(QStringView(sentence).mid(cut));
            if (!f)
                continue;
            f->promise.sentence = sentence;
            QStringList before;
            for (size_t back = std::min<size_t>(i, 2); back > 0; --back)
                before.push_back(sentences[i - back]);
            f->promise.before = before.join(u' ');
            found.push_back(std::move(*f));
            break;
        }
    }
    std::ranges::stable_sort(found, [](const Found& a, const Found& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.promise.due.has_value() && !b.promise.due.has_value();
    });
    std::vector<PromiseSentence> out;
    for (Found& f : found)
        out.push_back(std::move(f.promise));
    return out;
}

} // namespace brx
