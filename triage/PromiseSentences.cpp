#include "triage/PromiseSentences.h"

#include "triage/OwedLines.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace brx {

namespace {

// Whether a user-perceived character begins at `at`, where an end mark
// (".", "!", "?", ";") stands: it does unless the code point before joins
// it (a prepended mark such as U+0600; no ASCII one does).
bool startsCharacter(QStringView text, qsizetype at) {
    if (at == 0 || text[at - 1].unicode() < 0x80)
        return true;
    qsizetype width = 0;
    codePointBefore(text, at, &width);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(at - width, width + 1));
    finder.setPosition(width);
    return finder.isAtBoundary();
}

// Trims ".", "!", ";" and white space from both ends.
QString trimmedOfMarks(QStringView text) {
    const auto drop = [](char32_t c) { return c == U'.' || c == U'!' || c == U';' || QChar::isSpace(c); };
    return trimmedWhere(text, drop).toString();
}

bool isOneOf(const QString& word, std::initializer_list<const char16_t*> words) {
    return std::ranges::any_of(words, [&](const char16_t* w) { return word == QStringView(w); });
}

// The number of words of the text split at spaces.
qsizetype spaceWordCount(QStringView text) {
    qsizetype words = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != u' ' && (i == 0 || text[i - 1] == u' '))
            ++words;
    return words;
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

    // Every subject begins with "i", "w" or "l".
    if (clause.isEmpty() || !QStringView(u"iwlIWL").contains(clause.front()))
        return std::nullopt;
    const std::optional<IcuRegex::Match> m = lead.firstMatch(clause);
    if (!m || !m->groups[0] || !m->groups[1] || !m->groups[2])
        return std::nullopt;
    const auto part = [&](int i) { return clause.mid(m->groups[i]->start, m->groups[i]->end - m->groups[i]->start); };
    const QString subject = lowercased(part(0));
    const QString verb = lowercased(part(1));
    // The rest is read only after a few verbs and subjects.
    const bool restMatters = verb == u"talk" || verb == u"have" || subject.startsWith(u"let");
    const QString rest = restMatters ? lowercased(part(2)) : QString();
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

    // The action and its due words, read as a thing owed.
    const std::vector<capture::Owed> owed =
        capture::Owed::parse(trimmedOfMarks(QStringLiteral("I'll ") + part(1).toString() + part(2).toString()), {}, true);
    if (owed.empty())
        return std::nullopt;
    QString what = owed.front().what;
    if (containsCaseBlind(what, QLatin1StringView("and ")))
        what = andAgain.replacingMatches(what, u"and ");
    std::optional<QString> due = owed.front().due;
    if (!due && (containsCaseBlind(what, QLatin1StringView("asap")) ||
                 containsCaseBlind(what, QLatin1StringView("as soon as ")) ||
                 containsCaseBlind(what, QLatin1StringView("right away")))) {
        if (const QString shorter = trimmedText(atOnce.replacingMatches(what, {})); shorter != what) {
            what = shorter;
            due = QStringLiteral("ASAP");
        }
    }
    if (spaceWordCount(what) < 2)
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
    // The sentence runs from `from` to the end mark or the line break that
    // ends it; a break itself is dropped. Breaks (a carriage return and line
    // feed together too) are characters of their own, so the text is walked
    // by its code units.
    qsizetype from = 0;
    const auto end = [&](qsizetype at, qsizetype next) {
        if (QString s = trimmedText(text.sliced(from, at - from)); !s.isEmpty())
            out.push_back(std::move(s));
        from = next;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isLineBreak(c))
            end(i, i + 1);
        else if ((c == u'.' || c == u'!' || c == u'?' || c == u';') &&
                 (i + 1 == text.size() || text[i + 1].isSpace()) && startsCharacter(text, i))
            end(i + 1, i + 1);
    }
    end(text.size(), text.size());
    return out;
}

QString triage::refineVaguePromise(const QString& action, QStringView before) {
    static const IcuRegex vague(QStringLiteral("(?:get|come|circle) back to (?:you|them)|follow up|let you know"));
    static const IcuRegex needs(QStringLiteral("\\b(?:(?:i need|i want|i have|i'd need|i would need|i'll need|"
                                               "i'd like|i would like) to|let me)\\s+(.+)$"),
                                IcuRegex::CaseInsensitive);
    const QString lower = lowercased(action);
    if ((!lower.contains(u"back to") && !lower.contains(u"follow up") && !lower.contains(u"let you know")) ||
        !vague.matchesWhole(lower))
        return action;
    const std::vector<QString> sentences = splitSentences(before);
    if (sentences.empty())
        return action;
    const QString& last = sentences.back();
    const std::optional<IcuRegex::Match> m = needs.firstMatch(last);
    if (!m || !m->groups[0])
        return action;
    const auto drop = [](char32_t c) {
        return c == U'.' || c == U'!' || c == U';' || c == U',' || QChar::isSpace(c);
    };
    const TextRange& said = *m->groups[0];
    const QString named = trimmedWhere(QStringView(last).sliced(said.start, said.end - said.start), drop).toString();
    if (spaceWordCount(named) < 2)
        return action;
    return upperFirst(named);
}

namespace {

// Whether a clause of the sentence may begin with one of the subjects a
// commitment begins with ("i will" and "we will" hold "will"); read in one
// pass, as containsCaseBlind reads each.
bool namesASubject(QStringView sentence) {
    static const QLatin1StringView subjects[] = {
        QLatin1StringView("i'll"),   QLatin1StringView("i can"),  QLatin1StringView("will"),
        QLatin1StringView("we'll"),  QLatin1StringView("let me"), QLatin1StringView("let us"),
        QLatin1StringView("going to")};
    for (qsizetype at = 0; at < sentence.size(); ++at) {
        const char16_t first = sentence[at].unicode() | 0x20;
        if (first != u'i' && first != u'w' && first != u'l' && first != u'g')
            continue;
        const QStringView rest = sentence.sliced(at);
        for (const QLatin1StringView subject : subjects)
            if (subject.front() == QLatin1Char(char(first)) &&
                containsCaseBlind(rest.first(std::min(rest.size(), subject.size())), subject))
                return true;
    }
    return false;
}

// The ends of the runs of a comma, colon, em dash, en dash or hyphen and the
// white space after it.
void addPunctuationCuts(QStringView sentence, std::vector<qsizetype>& cuts) {
    for (qsizetype i = 0; i < sentence.size(); ++i) {
        if (!QStringView(u",:\u2014\u2013-").contains(sentence[i]))
            continue;
        qsizetype end = i + 1;
        while (end < sentence.size() && sentence[end].isSpace())
            ++end;
        cuts.push_back(end);
    }
}

} // namespace

std::vector<triage::PromiseSentence> triage::findPromiseSentences(QStringView text) {
    static const IcuRegex conjunction(
        QStringLiteral("\\b(?:and|but|so)\\s+(?=(?:i'll|i will|i'm going to|i am going to|we'll|we will|i can)\\b)"),
        IcuRegex::CaseInsensitive);
    QString plain = text.toString();
    plain.replace(QChar(0x2019), u'\'');
    const std::vector<QString> sentences = splitSentences(plain);

    std::vector<Found> found;
    for (size_t i = 0; i < sentences.size(); ++i) {
        const QString& sentence = sentences[i];
        if (sentence.contains(u'?') || !namesASubject(sentence))
            continue;
        // The start is the first cut; the others are needed only when it
        // gives nothing.
        std::optional<Found> f = clausePromise(sentence);
        if (!f) {
            std::vector<qsizetype> cuts;
            addPunctuationCuts(sentence, cuts);
            for (const TextRange& r : conjunction.matches(sentence))
                cuts.push_back(r.end);
            std::ranges::sort(cuts);
            for (const qsizetype cut : cuts)
                if ((f = clausePromise(QStringView(sentence).mid(cut))))
                    break;
        }
        if (f) {
            f->promise.sentence = sentence;
            QStringList before;
            for (size_t back = std::min<size_t>(i, 2); back > 0; --back)
                before.push_back(sentences[i - back]);
            f->promise.before = before.join(u' ');
            f->promise.what = refineVaguePromise(f->promise.what, f->promise.before);
            found.push_back(std::move(*f));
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
