/*
 * Works out the short line that says what an entry wants, and the person headings for a list of
 * entries. askLine and simpleLine get a phrase from askText and pass it through shortenAsk, which
 * takes out the counterpart's name. askText tries a coding agent's fixed phrase first, then weighs
 * the title cleaned by cleanAsk against the request that requestFromGist finds, and reads the
 * message only when the title yields nothing. A step that finds nothing returns nullopt, which
 * tells its caller to try the next one. Nothing is kept between calls except the compiled
 * patterns, which are built on first use.
 */
#include "model/LoopAsk.h"

#include "foundation/HtmlMailText.h"
#include "foundation/IcuRegex.h"
#include "foundation/MarkdownText.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/TextSentences.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/FixRecords.h"
#include "model/LoopProperties.h"
#include "model/NameKinds.h"
#include "model/records/FirstName.h"
#include "model/Loop.h"

#include <QStringList>
#include <array>
#include <unicode/uchar.h>

namespace brx {

// The word lists and steps behind the ask line (named: the build joins
// sources, and their private helpers must not meet).
namespace asksteps {

// Outside text is cut before any pattern runs over it: an ask line shows at
// most 60 characters, and a crafted text must not keep the patterns busy.
constexpr qsizetype kTitleCap = 1000;
constexpr qsizetype kMessageCap = 20000;

// The result is a view into the caller's text, so that text must outlive it. The cap must be at
// least 1, because the unit before the cut is read: with a cap of 1000 and a high surrogate at
// index 999, the result is 999 units long.
QStringView capped(QStringView text, qsizetype cap) {
    if (text.size() <= cap)
        return text;
    // Never split a surrogate pair.
    if (text[cap - 1].isHighSurrogate())
        --cap;
    return text.left(cap);
}

// Splits at plain spaces only, so a tab stays inside a word. Runs of spaces give no empty words,
// which lets callers read the first character of each word without a check.
QStringList spaceWords(QStringView text) {
    QStringList words;
    for (QStringView w : text.split(u' ', Qt::SkipEmptyParts))
        words.append(w.toString());
    return words;
}

// The same split as spaceWords, without copying the words.
qsizetype wordCount(QStringView text) { return text.split(u' ', Qt::SkipEmptyParts).size(); }

// Compares exactly, case included. Callers of the lower-case lists must lowercase the word first.
bool contains(std::initializer_list<QStringView> list, QStringView word) {
    for (QStringView w : list)
        if (w == word)
            return true;
    return false;
}

// Verbs that can have a person's name right after them; shortenAsk removes a name only behind one
// of these.
bool isPersonVerb(QStringView w) {
    return contains({u"send", u"ask", u"email", u"text", u"message", u"ping", u"pay", u"call", u"forward"}, w);
}

// Verbs that let rewriteQuestion drop the "can you" in front: "Can you send the file?" becomes
// "send the file", while "Can you make it?" stays a question because "make" is not listed.
bool isRequestVerb(QStringView w) {
    return contains({u"send",   u"share", u"review",    u"check", u"look",  u"move",   u"reschedule", u"sign",
                     u"forward", u"resend", u"update",  u"add",   u"schedule", u"take", u"get",       u"find",
                     u"draft",  u"fix",   u"test",      u"approve", u"introduce", u"join", u"book",   u"set"},
                    w);
}

// The list is capitalised because shortenAsk passes the name as written. It keeps "Plan the budget
// for May" whole even when the counterpart is called May.
bool isMonthName(QStringView w) { return contains({u"April", u"May", u"June", u"July", u"August"}, w); }

// Judged word by word, so phrases such as "follow up" stand here as separate words. A text is
// dropped only when all its words are listed: "Quick update" goes, "Budget update" stays.
bool isFillerWord(QStringView w) {
    return contains({u"hi",      u"hey",     u"hello",   u"quick",     u"question", u"questions", u"following",
                     u"follow",  u"up",      u"checking", u"check",    u"in",       u"touching",  u"base",
                     u"circling", u"back",   u"update",  u"updates",   u"fyi",      u"thanks",    u"thank",
                     u"you",     u"request", u"intro",   u"introduction", u"catch", u"chat",      u"call",
                     u"sync",    u"help",    u"no",      u"subject",   u"a",        u"an",        u"the",
                     u"just",    u"re",      u"fwd",     u"fw",        u"urgent",   u"important", u"please",
                     u"read",    u"reminder", u"ping",   u"again",     u"and",      u"some",      u"one",
                     u"more",    u"thing"},
                    w);
}

// The index must lie inside the text. A surrogate without its partner comes back as itself with
// width 1, so a loop that steps by the width still moves on.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype* width = nullptr) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        if (width) *width = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    if (width) *width = 1;
    return c.unicode();
}


// The blank after the article is part of the match, so "the lease" loses its article but "theory"
// is left whole.
const IcuRegex& articlePattern() {
    static const IcuRegex p(QStringLiteral(R"(^(?i)(the|a|an)\s+)"));
    return p;
}

// The text after the pattern's match at its start (the patterns here are
// anchored), or the text itself.
QString withoutLeading(const IcuRegex& pattern, QStringView text) {
    if (const auto m = pattern.firstMatch(text); m && m->range.start == 0)
        return text.mid(m->range.end).toString();
    return text.toString();
}

// Groups are numbered from 1 as in the pattern, while m.groups starts at index 0 with the first
// group. Zero, a number too high and a group that took no part in the match all give an empty
// string.
QString group(QStringView text, const IcuRegex::Match& m, std::size_t n) {
    if (n == 0 || n > m.groups.size() || !m.groups[n - 1])
        return {};
    const TextRange r = *m.groups[n - 1];
    return text.mid(r.start, r.end - r.start).toString();
}

// Changes the text only when its first character is a lower-case letter; digits, symbols and
// capitals come back as they were.
QString capitalizeFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    qsizetype width = 1;
    const char32_t first = codePointAt(text, 0, &width);
    if (!u_islower(UChar32(first)))
        return text;
    // A capital in second place marks a deliberate spelling, so "iPhone order" keeps its small
    // first letter.
    if (width < text.size() && u_isupper(UChar32(codePointAt(text, width))))
        return text;
    // The rest starts at the width, not at 1, so a first letter made of two units is replaced
    // whole.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&first), 1).toUpper() + text.mid(width);
}

// A text that yields no words, such as bare punctuation, counts as filler too, so cleanAsk drops
// it.
bool isFillerOnly(QStringView text) {
    for (const QString& w : alphanumericWords(lowercased(text)))
        if (!isFillerWord(w))
            return false;
    return true;
}

// Tries the narrowest pattern first and returns the text unchanged when none applies. The result
// may start with a small letter; cleanAsk capitalises it afterwards.
QString rewriteQuestion(const QString& text) {
    static const IcuRegex confirm(
        QStringLiteral(R"(^(?i)(can|could|would|will) (you|we|someone) (please )?(confirm|verify|clarify) (.+?)\??$)"));
    static const IcuRegex canYou(QStringLiteral(R"(^(?i)(can|could|would|will) (you|we|someone) (please )?(.+?)\??$)"));
    static const IcuRegex areWe(QStringLiteral(R"(^(?i)(are|is) (we|you|it|this|that) (.+\?)$)"));
    static const IcuRegex open(QStringLiteral(
        R"(^(?i)(what|when|where|who|whom|whose|why|how|which|should|shall|can|could|would|will|do|does|did|is|are|was|were|have|has|had|may|might|any)\b)"));
    // Must come before the wider "can you" pattern, which also matches these questions but would
    // keep them whole, since "confirm" is no request verb. "Can you confirm the date?" gives group
    // 5 "the date", then "date".
    if (const auto m = confirm.firstMatch(text))
        return withoutLeading(articlePattern(), group(text, *m, 5));
    // "Could you please send the file?" gives group 4 "send the file"; the question mark lies
    // outside the group. With any other verb the text falls through to the checks below.
    if (const auto m = canYou.firstMatch(text)) {
        const QString asked = group(text, *m, 4);
        const QStringList words = spaceWords(asked);
        if (!words.isEmpty() && isRequestVerb(lowercased(words.first())))
            return asked;
    }
    // Group 3 includes the question mark, so "Are we still on for Friday?" becomes "still on for
    // Friday?" and still reads as a question.
    if (const auto m = areWe.firstMatch(text))
        return group(text, *m, 3);
    // The mark stays only behind an opening question word. "Lunch tomorrow?" becomes "Lunch
    // tomorrow".
    if (text.endsWith(u'?')) {
        if (open.search(text))
            return text;
        return trimmedText(QStringView(text).chopped(1));
    }
    return text;
}

// Takes the review wording off the front so that the thing under review is left: "Please review
// the launch plan" becomes "Launch plan".
std::optional<QString> reviewAsk(QStringView text) {
    static const IcuRegex leadIn(
        QStringLiteral(R"(^(?i)(please\s+)?(approve|review|check|look over|sign off on|ok|okay)\b\s*:?\s*((the|this|my|our)\s+)?)"));
    // The pattern is anchored at the start, so blanks in front would hide the lead-in from it.
    const QString trimmed = trimmedText(text);
    if (auto cleaned = ask::cleanAsk(withoutLeading(leadIn, trimmed)))
        return cleaned;
    // Reached when nothing useful follows the lead-in. A bare "Review" leaves an empty rest, and
    // cleaning the whole text then gives "Review" back.
    return ask::cleanAsk(text);
}

QString firstSentence(QStringView text) {
    const QStringList sentences = sentencesOf(text);
    return sentences.isEmpty() ? QString() : sentences.first();
}

// Titles are compared word for word, so a change to their wording where they are set must be made
// here as well. With nullopt, askText goes on to the gist and the title.
std::optional<QString> agentAsk(const Loop& loop) {
    const QString& title = loop.title;
    switch (loop.kind) {
    case Loop::Kind::waiting:
        if (title == u"Has a question for you")
            return QStringLiteral("Has a question");
        if (title == u"Waiting for your next prompt") {
            QString what = QStringLiteral("Done");
            // Replaces "Done" when files are known: one file gives "Edited " and its name, three
            // give "Edited 3 files".
            if (loop.agent && loop.agent->work && !loop.agent->work->files.empty()) {
                const TextList& files = loop.agent->work->files;
                what = files.size() == 1 ? QStringLiteral("Edited ") + files.front()
                                         : QStringLiteral("Edited %1 files").arg(files.size());
            }
            if (loop.agent) {
                const QString cwd = loop.agent->cwd;
                // The last part of the folder path: "/src/app" adds " in app". A path without a
                // slash is used whole, and one that ends in a slash adds nothing.
                const QString last = cwd.mid(cwd.lastIndexOf(u'/') + 1);
                if (!last.isEmpty())
                    what += QStringLiteral(" in ") + last;
            }
            return what;
        }
        return std::nullopt;
    case Loop::Kind::question:
        if (!loop.agent)
            return std::nullopt;
        // Tested before the questions, because a review request can carry a single question too,
        // whose header would otherwise take the place of the title.
        if (loop.agent->tool && *loop.agent->tool == u"request_review")
            return reviewAsk(title);
        // One header can speak for the entry only when there is one question. A header of more
        // than five words is passed over.
        if (loop.agent->questions && loop.agent->questions->size() == 1) {
            const QString header = trimmedText(loop.agent->questions->front().header.value_or(QString()));
            if (!header.isEmpty() && wordCount(header) <= 5)
                return capitalizeFirst(header);
        }
        return std::nullopt;
    case Loop::Kind::approval:
        // The nine characters of "Wants to " are cut off: "Wants to run the tests" becomes "Run
        // the tests".
        if (title.startsWith(u"Wants to "))
            return capitalizeFirst(title.mid(9));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The message as the plain words it shows: a mail's light Markdown loses its
// escapes as well as its links.
QString plainMessage(const Loop& loop, QStringView message) {
    if (loop.source == Loop::Source::gmail)
        return plainTextOfMarkdown(markdownPlainText(message));
    return plainTextOfMarkdown(message);
}

} // namespace asksteps

namespace ask {

// The order of the steps matters, because the lead-in and greeting patterns look only at the start
// of what the earlier steps left. "Quick question: can you send the file? [External]" loses its
// tag, then its lead-in, and rewriteQuestion turns the rest into "send the file", capitalised at
// the end.
std::optional<QString> cleanAsk(QStringView input) {
    static const IcuRegex blanks(QStringLiteral(R"(\s+)"));
    static const IcuRegex trailingTags(QStringLiteral(R"((\s*\[[^\]]*\])+$)"));
    // The check for "with" keeps "Follow up with Dana" whole, since there the phrase is the ask
    // itself. "Following up on the lease" is cut to "the lease".
    static const IcuRegex leadIn(QStringLiteral(
        R"(^(?i)(quick question|question|following up|follow(ing)?[- ]up|checking in|circling back|fyi)\b(?!\s+with\b)\s*(?:(?:regarding|about|re|on)\b\s*:?|[:\-–—])?\s*)"));
    // Allows up to two words after the greeting: "Hi Dana" counts as only a greeting, "Hello from
    // the team" does not.
    static const IcuRegex greetingOnly(QStringLiteral(R"(^(?i)(hi|hey|hello)\b(\s+\S+){0,2}\s*[!.,]?$)"));
    // Needs a mark within 20 characters, so "Hi Dana, the lease is ready" loses its greeting. The
    // lookahead keeps words such as "High" from being read as "Hi".
    static const IcuRegex greeting(QStringLiteral(R"(^(?i)(hi|hey|hello)(?=[\s,!:—–])[^,!:—–-]{0,20}[,!:—–-]\s*)"));

    const QStringView text = asksteps::capped(input, asksteps::kTitleCap);
    QString s = trimmedText(blanks.replacingMatches(text, u" "));
    s = stripReplyPrefixes(s);
    s = trimmedText(trailingTags.replacingMatches(s, u""));
    s = asksteps::withoutLeading(leadIn, s);
    // A bare "Hi Dana" has no mark for the greeting pattern to end on, so it has to be caught
    // here.
    if (greetingOnly.search(s))
        return std::nullopt;
    s = trimmedText(asksteps::withoutLeading(greeting, s));
    if (s.isEmpty() || asksteps::isFillerOnly(s))
        return std::nullopt;
    return asksteps::capitalizeFirst(asksteps::rewriteQuestion(s));
}

// The pattern is built on each call because it holds the name. "Dana is waiting for the signed
// lease." gives group 1 "the signed lease", then "Signed lease".
std::optional<QString> requestFromGist(QStringView gist, const QString& firstName) {
    if (firstName.isEmpty())
        return std::nullopt;
    // The name goes in as itself, every character escaped: a name is outside
    // text and must never act as a pattern.
    const IcuRegex pattern(
        QStringLiteral("^") + IcuRegex::literal(firstName) +
            QStringLiteral(
                R"( (?:needs|wants|would like|is asking for|asks for|is waiting on|is waiting for)(?: you)?(?: to)? (.+?)[.!]?$)"),
        IcuRegex::CaseInsensitive);
    if (!pattern.isValid())
        return std::nullopt;
    const QString trimmed = trimmedText(asksteps::capped(gist, asksteps::kTitleCap));
    const auto m = pattern.firstMatch(trimmed);
    if (!m)
        return std::nullopt;
    const QString rest = asksteps::withoutLeading(asksteps::articlePattern(), asksteps::group(trimmed, *m, 1));
    // One word says too little: "Dana wants a refund" leaves "refund" and gives no request.
    if (asksteps::wordCount(rest) <= 1)
        return std::nullopt;
    return asksteps::capitalizeFirst(rest);
}

// Text over the limit is cut between words where it can be, then tidied at the end before the
// ellipsis is added.
QString clipAsk(const QString& text) {
    // Counted as a person sees characters: an accent or an emoji is one.
    if (characterCount(text) <= 60)
        return text;
    // Takes one character more than the limit, so a word that ends exactly at character 60 is kept
    // when a space follows it.
    const QString first = firstCharacters(text, 61);
    QStringView head = first;
    // With no space to cut at, the text is cut inside the word. The size turns 60 visible
    // characters into a length in code units, which can be larger.
    if (const qsizetype space = head.lastIndexOf(u' '); space >= 0)
        head = head.left(space);
    else
        head = head.left(firstCharacters(text, 60).size());
    // Works backwards a whole character at a time, so that the ellipsis does not follow a comma or
    // a blank. A surrogate pair is read together and takes two units off.
    while (!head.isEmpty()) {
        const QChar last = head.back();
        const char32_t c = last.isLowSurrogate() && head.size() > 1
                               ? QChar::surrogateToUcs4(head[head.size() - 2], last)
                               : char32_t(last.unicode());
        if (!u_isUWhiteSpace(UChar32(c)) && !u_ispunct(UChar32(c)))
            break;
        head.chop(c > 0xFFFF ? 2 : 1);
    }
    return head.toString() + QChar(0x2026);
}

} // namespace ask

// Goes from cheap checks on the entry to checks on each word of the name, and gives up at the
// first doubt. With nullopt, groupHeadings shows the counterpart label instead.
std::optional<QString> counterpartFirstName(const Loop& loop) {
    if (loop.promiseForMe() || loop.isFromCodingAgent() || loop.connector || loop.kind == Loop::Kind::recap)
        return std::nullopt;
    const QString name = trimmedText(loop.counterpart);
    const QString address = loop.counterpartEmail.value_or(QString());
    if (name.contains(u'@') || looksLikeOrganization(name, address) ||
        (!address.isEmpty() && isAutomatedAddress(address)))
        return std::nullopt;
    const QStringList pieces = splitAtNameDelimiters(name, -1, true);
    QString cut;
    // Takes the first piece that is not blank, since a name may start with a delimiter. If all are
    // blank, the word count below refuses the empty name.
    for (const QString& piece : pieces)
        if (!trimmedText(piece).isEmpty()) {
            cut = trimmedText(piece);
            break;
        }
    const QStringList words = asksteps::spaceWords(cut);
    // Titles are counted here as well, so "Dr. Dana Lee" uses three of the four words allowed.
    if (words.size() < 2 || words.size() > 4)
        return std::nullopt;
    for (const QString& word : words) {
        // Scripts without capital letters fail this test, so names written in them give no first
        // name.
        if (!u_isupper(UChar32(asksteps::codePointAt(word, 0))))
            return std::nullopt;
        for (qsizetype i = 0; i < word.size();) {
            qsizetype width = 1;
            const char32_t c = asksteps::codePointAt(word, i, &width);
            // Letters of any script pass, as do the marks found inside names; a digit refuses the
            // whole name.
            if (!u_isalpha(UChar32(c)) && !QStringView(u"-'\u2019.,").contains(QChar(char16_t(c))))
                return std::nullopt;
            i += width;
        }
    }
    // Dots are trimmed and case is ignored, so "Dr.", "dr" and "DR" all match.
    auto isTitle = [](const QString& word) {
        const QString bare = trimmedWhere(QStringView(lowercased(word)), [](char32_t c) { return c == u'.'; }).toString();
        return asksteps::contains({u"dr", u"mr", u"mrs", u"ms", u"mx", u"prof"}, bare);
    };
    qsizetype titles = 0;
    while (titles < words.size() && isTitle(words[titles]))
        ++titles;
    // Two words must remain behind the titles: "Dr. Lee" leaves one and gives none.
    if (words.size() - titles < 2)
        return std::nullopt;
    // Titles are left out before the first name is looked up, else "Dr." could be taken for it.
    const QString source = titles > 0 ? words.mid(titles).join(u' ') : name;
    const QString first = firstName(source, QString());
    // Getting the whole name back means that no separate first name was found in it.
    if (first.isEmpty() || first == name)
        return std::nullopt;
    return first;
}

// Needs a full pass over the list before the first heading is set, because a later entry can make
// a first name ambiguous. "Dana Lee" and "Dana Cole" both land under "dana", which then holds two
// labels, so both get their full labels.
TextMap<QString> groupHeadings(const std::vector<Loop>& loops) {
    TextMap<std::optional<QString>> firsts;
    for (const Loop& loop : loops)
        firsts.try_emplace(loop.id, counterpartFirstName(loop));
    // Under each first name (or label where none), the labels that go by it.
    TextMap<TextSet> labelsByKey;
    // Lowercasing keeps two spellings of one label from counting as two people. The first name is
    // worked out anew because an entry with a repeated id may have another counterpart than the
    // one kept in firsts.
    for (const Loop& loop : loops) {
        const std::optional<QString> first = counterpartFirstName(loop);
        const QString key = lowercased(first ? *first : loop.counterpartLabel());
        labelsByKey[key].insert(lowercased(trimmedText(loop.counterpartLabel())));
    }
    TextMap<QString> headings;
    for (const Loop& loop : loops) {
        if (headings.contains(loop.id))
            continue;
        // The lookup cannot fail, since the first loop stored a value for each id, if only an
        // empty one.
        const std::optional<QString>& first = firsts.at(loop.id);
        const auto labels = first ? labelsByKey.find(lowercased(*first)) : labelsByKey.end();
        headings[loop.id] = labels != labelsByKey.end() && labels->second.size() == 1 ? *first : loop.counterpartLabel();
    }
    return headings;
}

// A cleaned title of at most five words wins outright. A longer one gives way only to a gist
// request with fewer words: eight against four takes the gist, a tie keeps the title.
QString askText(const Loop& loop) {
    if (loop.isFromCodingAgent() && !loop.agentDraft)
        if (std::optional<QString> phrase = asksteps::agentAsk(loop))
            return *phrase;
    // May come back empty; requestFromGist then finds no request.
    const QString first = firstName(loop.counterpart, QString());
    std::optional<QString> gist;
    if (loop.gist)
        gist = ask::requestFromGist(*loop.gist, first);

    const QString title = loop.displayTitle();
    // A Slack title can hold markup and several sentences, so it is turned into plain text and
    // only its first sentence is used.
    const QString toClean = loop.source == Loop::Source::slack
                                ? asksteps::firstSentence(plainTextOfMarkdown(asksteps::capped(title, asksteps::kTitleCap)))
                                : title;
    const std::optional<QString> line = toClean.isEmpty() ? std::nullopt : ask::cleanAsk(toClean);
    if (line && asksteps::wordCount(*line) <= 5)
        return *line;
    if (gist && (!line || asksteps::wordCount(*gist) < asksteps::wordCount(*line)))
        return *gist;
    if (!line) {
        if (!loop.message)
            return title;
        // Only the first sentence with a question mark is tried. If cleaning leaves nothing of it,
        // the shown title is used rather than a later question.
        for (const QString& sentence : sentencesOf(asksteps::plainMessage(loop, asksteps::capped(*loop.message, asksteps::kMessageCap))))
            if (sentence.contains(u'?')) {
                if (std::optional<QString> asked = ask::cleanAsk(sentence))
                    return *asked;
                break;
            }
        return title;
    }
    return loop.isFromCodingAgent() ? *line : ask::clipAsk(*line);
}

// Removes a name only when more than one word is left beside it; otherwise the ask comes back
// unchanged.
QString shortenAsk(const QString& ask, const QString& counterpart) {
    const QString name = trimmedWhere(QStringView(counterpart), [](char32_t c) { return c == u' '; }).toString();
    const QString first = firstName(name, QString());
    const std::array<QString, 2> candidates{name, first};

    const QStringList words = asksteps::spaceWords(ask);
    if (!words.isEmpty() && asksteps::isPersonVerb(lowercased(words.first()))) {
        // One space is assumed behind the verb. For "Ask Dana Lee about the lease", verbEnd is 3,
        // the rest starts at "Dana", and taking out the full name gives "Ask about the lease".
        const qsizetype verbEnd = ask.indexOf(words.first()) + words.first().size();
        const QString rest = ask.mid(verbEnd + 1);
        const QString surname =
            trimmedWhere(QStringView(name).mid(first.size()), [](char32_t c) { return c == u' '; }).toString();
        for (const QString& candidate : candidates) {
            if (candidate.isEmpty() || asksteps::isMonthName(candidate) || !rest.startsWith(candidate + u' '))
                continue;
            const QString after = rest.mid(candidate.size() + 1);
            if (after.startsWith(u'\'') || after.startsWith(QChar(0x2019)))
                continue;
            // Stops the first name from being cut out of a full name. "Ask Dana Lee's team for
            // dates" would otherwise become "Ask Lee's team for dates".
            if (candidate == first && !surname.isEmpty() && after.startsWith(surname))
                continue;
            if (asksteps::wordCount(after) > 1)
                return words.first() + u' ' + after;
        }
    }
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty() || !ask.endsWith(candidate) || asksteps::isMonthName(candidate))
            continue;
        const QString head = lowercased(QStringView(ask).chopped(candidate.size()));
        for (QStringView tail : {u"with", u"to", u"for"}) {
            // Counts the blank, the small word, the next blank and the name. For "Catch up with
            // Dana" that is 1 + 4 + 1 + 4 = 10 of 18 characters, which leaves "Catch up".
            const qsizetype cut = 1 + tail.size() + 1 + candidate.size();
            if (!head.endsWith(u' ' + tail.toString() + u' ') || cut >= ask.size())
                continue;
            const QString shortened =
                trimmedWhere(QStringView(ask).chopped(cut), [](char32_t c) { return c == u' '; }).toString();
            // "Reply to Dana" would shrink to "Reply", so it stays whole.
            if (asksteps::wordCount(shortened) > 1)
                return shortened;
        }
    }
    return ask;
}

QString askLine(const Loop& loop) {
    // The index is checked against the number of steps before it is used; a hand-off with no step
    // left gets the ordinary ask.
    if (loop.kind == Loop::Kind::handoff && loop.steps)
        if (const std::optional<qsizetype> next = loop.nextStepIndex(); next && *next < qsizetype(loop.steps->size()))
            return QStringLiteral("Next: ") + (*loop.steps)[std::size_t(*next)].title;
    return shortenAsk(askText(loop), loop.counterpart);
}

// The title goes in as it is, neither cleaned nor clipped. An empty first name would leave the
// line starting with the middle part, so callers should pass one.
QString owedLine(const Loop& loop, const QString& firstName) {
    QString middle = QStringLiteral("'s waiting: ");
    if (loop.kind == Loop::Kind::review) {
        if (loop.source == Loop::Source::calendar)
            middle = QStringLiteral(" invited you: ");
        else if (loop.source == Loop::Source::linear)
            middle = QStringLiteral(" in Linear: ");
        else if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
            middle = QStringLiteral(" requested changes: ");
        else
            middle = QStringLiteral("'s waiting on your review: ");
    }
    return firstName + middle + loop.title;
}

namespace {

// The item a history entry without a card stands for, made only to ask for
// its ask line; never stored.
Loop historyStandInItem(const Activity& entry) {
    // Sets no gist and no message, so askText has only the title to work from.
    Loop l;
    l.id = entry.id;
    l.source = entry.source;
    l.title = entry.title;
    l.counterpart = entry.counterpart;
    l.kind = Loop::Kind::reply;
    l.status = Loop::Status::open;
    l.receivedAt = entry.at;
    l.rank = 0;
    l.isDemo = false;
    return l;
}

} // namespace

QString simpleLine(const Activity& entry) {
    if (entry.card)
        return shortenAsk(askText(*entry.card), entry.card->counterpart);
    if ((entry.kind == Activity::Kind::allowed || entry.kind == Activity::Kind::denied) && entry.text &&
        !entry.text->isEmpty())
        return *entry.text;
    // An entry with a count, or one from a coding agent, shows its title untouched.
    if (!entry.count && !isCodingAgent(entry.source))
        return shortenAsk(askText(historyStandInItem(entry)), entry.counterpart);
    return entry.title;
}

} // namespace brx
