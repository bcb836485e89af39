/*
 * Decides from whose point of view a card title is told and rewrites its pronouns to match.
 * titleVoice picks the voice from a loop's promise, kind and id prefix, and rewritePronouns
 * applies such a voice to a text. The text is cut into word and non-word segments, the words are
 * looked up by a normalised key in fixed tables, and replacements are laid over the segments
 * before all are joined, so untouched stretches come out unchanged. containsWord keeps a name from
 * being given to a line that already has it, while speaksToYou is a separate test on the same
 * segments and keys.
 */
#include "model/records/TitleVoice.h"

#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/records/PersonFirstName.h"
#include "model/records/WordSet.h"

#include <QHash>
#include <QSet>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace brx {

namespace {

using WordMap = QHash<QString, QString>;

// The left-hand words must be in the form wordKey produces, lower case with straight apostrophes,
// or a lookup will not find them.
WordMap wordMap(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs) {
    WordMap map;
    for (const auto& [from, to] : pairs)
        map.insert(QString::fromUtf16(from), QString::fromUtf16(to));
    return map;
}

const WordMap& firstToYou() {
    static const WordMap map = wordMap({{u"i", u"you"},
                                        {u"i'm", u"you're"},
                                        {u"i've", u"you've"},
                                        {u"i'll", u"you'll"},
                                        {u"i'd", u"you'd"},
                                        {u"me", u"you"},
                                        {u"my", u"your"},
                                        {u"mine", u"yours"},
                                        {u"myself", u"yourself"}});
    return map;
}

// Has the same keys as firstToYou, but keeps subject and object apart: "i" becomes "they" and "me"
// becomes "them", where "you" serves for both.
const WordMap& firstToThey() {
    static const WordMap map = wordMap({{u"i", u"they"},
                                        {u"i'm", u"they're"},
                                        {u"i've", u"they've"},
                                        {u"i'll", u"they'll"},
                                        {u"i'd", u"they'd"},
                                        {u"me", u"them"},
                                        {u"my", u"their"},
                                        {u"mine", u"theirs"},
                                        {u"myself", u"themselves"}});
    return map;
}

// The verb after "the user", agreeing with "you".
const WordMap& userVerbAgreement() {
    static const WordMap map =
        wordMap({{u"is", u"are"}, {u"was", u"were"}, {u"has", u"have"}, {u"does", u"do"}});
    return map;
}

// After one of these, "you" is an object.
const QSet<QString>& objectCues() {
    static const QSet<QString> set =
        wordSet({u"let",    u"to",        u"for",     u"with",    u"send",  u"give",    u"get",    u"call",
                 u"email",  u"ping",      u"text",    u"tell",    u"show",  u"ask",     u"help",   u"remind",
                 u"update", u"introduce", u"intro",   u"invite",  u"owe",   u"pay",     u"cc",     u"loop",
                 u"keep",   u"meet",      u"join",    u"back",    u"from",  u"about",   u"at",     u"on",
                 u"by",     u"of",        u"forward", u"connect", u"brief", u"message", u"bring",  u"buy",
                 u"find",   u"put",       u"reach",   u"catch",   u"hand",  u"mail",    u"notify", u"pass",
                 u"point",  u"lend",      u"offer",   u"refer",   u"write", u"include", u"add"});
    return set;
}

// After one of these, "you" is a subject.
const QSet<QString>& subjectCues() {
    static const QSet<QString> set =
        wordSet({u"if", u"when", u"whether", u"that", u"once", u"until", u"till", u"before", u"after", u"so",
                 u"unless", u"while", u"because", u"sure", u"as", u"whenever", u"where", u"what"});
    return set;
}

// When one of these follows "you", "you" is a subject.
const QSet<QString>& verbCues() {
    static const QSet<QString> set =
        wordSet({u"are",    u"were",    u"have",     u"had",       u"can",       u"could",     u"will",
                 u"would",  u"should",  u"shall",    u"may",       u"might",     u"must",      u"need",
                 u"want",   u"get",     u"got",      u"know",      u"see",       u"decide",    u"like",
                 u"prefer", u"do",      u"did",      u"don't",     u"didn't",    u"can't",     u"won't",
                 u"aren't", u"haven't", u"wouldn't", u"couldn't",  u"shouldn't", u"mentioned", u"asked",
                 u"said",   u"wanted",  u"needed",   u"requested", u"sent",      u"hear",      u"receive"});
    return set;
}

// Right after "you" these belong to the address, so "you guys" is replaced as a whole and is not
// given one person's first name.
const QSet<QString>& groupWords() {
    static const QSet<QString> set = wordSet({u"guys", u"folks", u"both"});
    return set;
}

constexpr QChar kTypographicApostrophe = u'\u2019';

// A word lower-cased, with typographic apostrophes made straight.
QString wordKey(QStringView word) {
    // A typographic apostrophe is not ASCII, so a word holding one takes the slower path below,
    // where it is straightened.
    if (isAscii(word)) { // most words: one copy, lower-cased as it is made
        QString key(word.size(), Qt::Uninitialized);
        QChar* to = key.data();
        for (const QChar c : word)
            *to++ = (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
        return key;
    }
    QString key = lowercased(word);
    key.replace(kTypographicApostrophe, u'\'');
    return key;
}

} // namespace

// Picks the voice for a loop's title, or none when the title is to be left as it is. The checks
// run from special to general, so their order matters: the first that fits decides.
std::optional<TitleVoice> titleVoice(const Loop& loop) {
    if (!loop.promise || loop.connector || loop.promise->fixes) return std::nullopt;
    const QString& id = loop.id;
    if (standsForNoRequest(id)) return std::nullopt;
    if (loop.kind == LoopKind::promise &&
        (hasIdPrefix(id, LoopIdPrefix::promiseWrote) || hasIdPrefix(id, LoopIdPrefix::promiseSlack))) {
        // A title already marked as reworded gets no voice; a missing mark counts as not reworded.
        if (loop.promise->reworded.value_or(false)) return std::nullopt;
        return TitleVoice::addressed(loop.counterpart);
    }
    // Has to come before the next check, which would otherwise claim a loop of kind promise with
    // one of these ids and give it the other voice.
    if (hasIdPrefix(id, LoopIdPrefix::owedEmail) || hasIdPrefix(id, LoopIdPrefix::owedSlack))
        return TitleVoice::theirs();
    if (loop.kind == LoopKind::promise || hasIdPrefix(id, LoopIdPrefix::owed)) return TitleVoice::yours();
    return std::nullopt;
}

namespace {

// Points into the text it was cut from, so it is good only while that text lives.
struct SegmentView {
    QStringView text;
    bool isWord = false;
};

// The segments of splitWordSegments, as views into the text.
std::vector<SegmentView> segmentViews(QStringView text) {
    // Words are runs of letters, joined inside by a straight or a typographic
    // apostrophe: "\p{L}+(?:['’]\p{L}+)*", read in one pass (the text
    // of every card title goes through here).
    const auto letterAt = [&](qsizetype i, qsizetype* width) {
        // Tests the general category for any kind of letter, so digits and underscores separate
        // words. The width is set only when the index is inside the text.
        return i < text.size() && (U_GET_GC_MASK(UChar32(codePointAt(text, i, width))) & U_GC_L_MASK) != 0;
    };
    std::vector<SegmentView> segments;
    qsizetype at = 0; // end of the previous word
    qsizetype w = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!letterAt(i, &w)) {
            i += w;
            continue;
        }
        const qsizetype start = i;
        i += w;
        // Extends the word as far as it goes. An apostrophe is taken only with a letter right
        // after it: "don't" is one word, while "users' list" gives "users" and leaves the
        // apostrophe to the text in between.
        for (;;) {
            if (letterAt(i, &w)) {
                i += w;
            } else if (i < text.size() && (text[i] == u'\'' || text[i] == kTypographicApostrophe) &&
                       letterAt(i + 1, &w)) {
                i += 1 + w;
            } else {
                break;
            }
        }
        // Text between words becomes a segment of its own, so the segments joined in order give
        // back the whole text. The gap is empty only when the text opens with a word.
        if (start > at) segments.push_back({text.mid(at, start - at), false});
        segments.push_back({text.mid(start, i - start), true});
        at = i;
    }
    if (at < text.size()) segments.push_back({text.mid(at), false});
    return segments;
}

} // namespace

// Copies each segment, so the result may outlive the text, unlike the views used inside this file.
std::vector<WordSegment> splitWordSegments(QStringView text) {
    std::vector<WordSegment> segments;
    for (const SegmentView& seg : segmentViews(text))
        segments.push_back({seg.text.toString(), seg.isWord});
    return segments;
}

// Walks the words from left to right and records replacements beside the segments. Cues are read
// from the original words, while the sentence-start test reads the output so far. For an addressee
// Anna, "Send you my deck" becomes "Send Anna your deck".
QString rewritePronouns(QStringView text, const TitleVoice& voice) {
    const std::vector<SegmentView> segments = segmentViews(text);
    // The replacement of a segment, when it has one.
    std::vector<std::optional<QString>> replaced(segments.size());
    // The text segment s will have in the result: its replacement, which may be empty, or else the
    // original.
    const auto outAt = [&](std::size_t s) -> QStringView {
        return replaced[s] ? QStringView(*replaced[s]) : segments[s].text;
    };
    // Two index spaces are in use below: j counts words, and s counts segments, gaps included.
    // This list leads from j to s and runs parallel to the keys.
    std::vector<std::size_t> wordAt; // segment index of each word
    std::vector<QString> keys;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].isWord) {
            wordAt.push_back(i);
            keys.push_back(wordKey(segments[i].text));
        }
    }
    const std::size_t count = wordAt.size();

    // The addressee's first name, given once, and never to a line that
    // already names them.
    std::optional<QString> firstName;
    if (voice.kind == TitleVoice::Kind::addressedTo) {
        const PersonFirstName first = personFirstName(voice.name);
        if (first.found && !containsWord(text, first.name)) firstName = first.name;
    }
    auto takeFirstName = [&]() -> std::optional<QString> {
        std::optional<QString> name = std::move(firstName);
        // Moving from an optional leaves it engaged, so without the reset a second call would
        // still hand out a name.
        firstName.reset();
        return name;
    };

    // Marks words already handled together with an earlier one, so that the main loop passes over
    // them.
    std::vector<bool> dealt(count, false);
    auto hyphenAfter = [&](std::size_t j) {
        const std::size_t s = wordAt[j] + 1;
        return s < segments.size() && segments[s].text.startsWith(u'-');
    };
    // Blanks the text between word j and the next word, and that word.
    auto swallowNext = [&](std::size_t j) {
        // Needs a next word to exist, which callers check first. Word j itself is left for the
        // caller to write; blanking the gap too avoids a doubled space.
        for (std::size_t s = wordAt[j] + 1; s <= wordAt[j + 1]; ++s)
            replaced[s] = QString();
        dealt[j + 1] = true;
    };
    // True when the output before segment s is empty or ends a sentence,
    // spaces and tabs aside.
    auto startsSentence = [&](std::size_t s) {
        for (std::size_t k = s; k-- > 0;) {
            const QStringView t = outAt(k);
            for (qsizetype i = t.size(); i-- > 0;) {
                if (isSpaceOrTab(t[i].unicode())) continue;
                return t[i] == u'.' || t[i] == u'!' || t[i] == u'?';
            }
        }
        return true;
    };
    auto write = [&](std::size_t j, QString replacement) {
        const std::size_t s = wordAt[j];
        if (segments[s].text.contains(kTypographicApostrophe))
            replacement.replace(u'\'', kTypographicApostrophe);
        if (startsSentence(s)) {
            // A lower-case ASCII letter before an ASCII character (or none)
            // is a whole grapheme: upper-case it in place.
            const char16_t first = replacement.isEmpty() ? 0 : replacement[0].unicode();
            if (first >= u'a' && first <= u'z' &&
                (replacement.size() == 1 || replacement[1].unicode() < 0x80))
                replacement[0] = QChar(first - (u'a' - u'A'));
            else
                replacement = upperFirst(replacement);
        }
        replaced[s] = std::move(replacement);
    };

    // Each word is tried first as first person, for every voice, and then by the rules of the
    // voice in hand.
    for (std::size_t j = 0; j < count; ++j) {
        if (dealt[j]) continue;
        const QString& key = keys[j];
        const QString* prev = j > 0 ? &keys[j - 1] : nullptr;
        const QString* next = j + 1 < count ? &keys[j + 1] : nullptr;

        const WordMap& firstPerson = voice.kind == TitleVoice::Kind::they ? firstToThey() : firstToYou();
        if (const auto found = firstPerson.constFind(key); found != firstPerson.cend()) {
            // A bare "I" before a hyphen is taken as part of a name or label and stays in every
            // voice: the "they" voice leaves the loop here, and the other two fall through to
            // rules that do not match "i".
            const bool beforeHyphen = key == u"i" && hyphenAfter(j);
            if (voice.kind == TitleVoice::Kind::they && beforeHyphen) continue; // "I-95"
            if (!beforeHyphen) {
                if (key == u"i" && next && (*next == u"am" || *next == u"was")) {
                    replaced[wordAt[j + 1]] = *next == u"am" ? QStringLiteral("are") : QStringLiteral("were");
                    dealt[j + 1] = true;
                }
                write(j, found.value());
                continue;
            }
        }
        // In this voice only the first person changes: "Send you my notes" becomes "Send you their
        // notes".
        if (voice.kind == TitleVoice::Kind::they) continue;

        if (voice.kind == TitleVoice::Kind::you) {
            if (key == u"the" && next && (*next == u"user" || *next == u"user's")) {
                const bool possessive = *next == u"user's";
                // "the user" shrinks to one word, written in place of "the" so that it takes a
                // capital when it opens a sentence. "The user is late" becomes "You are late",
                // with the verb two words on from "the".
                swallowNext(j);
                if (!possessive && j + 2 < count) {
                    const auto verb = userVerbAgreement().constFind(keys[j + 2]);
                    if (verb != userVerbAgreement().cend()) {
                        replaced[wordAt[j + 2]] = verb.value();
                        dealt[j + 2] = true;
                    }
                }
                write(j, possessive ? QStringLiteral("your") : QStringLiteral("you"));
            }
            continue;
        }

        // Addressed to someone: second-person words become theirs.
        bool subject;
        // The order settles conflicts: the word before counts more than the word after. "Let you
        // know" is an object because of "let", though "know" is a verb cue, whereas "confirm you
        // can" has no cue before it and is a subject through "can". With no cue on either side it
        // is an object.
        if (!prev)
            subject = true;
        else if (objectCues().contains(*prev))
            subject = false;
        else if (subjectCues().contains(*prev))
            subject = true;
        else
            subject = next && verbCues().contains(*next);
        const QString theyOrThem = subject ? QStringLiteral("they") : QStringLiteral("them");

        if (key == u"you") {
            // "Thank you" is a set phrase and stays.
            if (prev && *prev == u"thank") continue;
            if (next && groupWords().contains(*next)) {
                swallowNext(j);
                write(j, theyOrThem);
            } else if (subject) {
                // The first name is not spent on a subject, since the verb that follows agrees
                // with "you" and fits "they" but not a single name: "if you want" gives "if they
                // want".
                write(j, theyOrThem);
            } else if (auto name = takeFirstName()) {
                write(j, *name);
            } else {
                write(j, theyOrThem);
            }
        } else if (key == u"y'all") {
            write(j, theyOrThem);
        } else if (key == u"your") {
            // The name can go to a possessive as well, if still unused: "Review your draft and
            // your notes" becomes "Review Anna's draft and their notes".
            if (auto name = takeFirstName())
                write(j, *name + QStringLiteral("'s"));
            else
                write(j, QStringLiteral("their"));
        } else if (key == u"you're" || key == u"you've" || key == u"you'll" || key == u"you'd") {
            // Drops the three letters of "you" and keeps the ending, so "you've" gives "they" and
            // "'ve".
            write(j, QStringLiteral("they") + key.mid(3));
        } else if (key == u"yours") {
            write(j, QStringLiteral("theirs"));
        } else if (key == u"yourself" || key == u"yourselves") {
            write(j, QStringLiteral("themselves"));
        }
    }

    QString result;
    result.reserve(text.size() + 16);
    for (std::size_t s = 0; s < segments.size(); ++s)
        result += outAt(s);
    return result;
}

// Compares whole parts of the text, ignoring case, where a part is a run of letters and hyphens.
// An apostrophe ends a part, unlike in segmentViews, so "Anna" is found in "Anna's deck" but not
// in "Anna-Lee". An empty name is never found.
bool containsWord(QStringView text, QStringView name) {
    if (name.isEmpty()) return false;
    const QString wanted = lowercased(name);
    // All offsets below are into this copy, since lowercasing can change the length of a text.
    const QString lower = lowercased(text);
    qsizetype start = 0;
    auto partMatches = [&](qsizetype end) {
        // Two separators in a row leave an empty part, which is passed over.
        return end > start && textEquals(QStringView(lower).mid(start, end - start), wanted);
    };
    for (qsizetype i = 0; i < lower.size();) {
        char32_t c = lower[i].unicode();
        qsizetype w = 1;
        // A surrogate pair is read as one character, so that a letter made of two units does not
        // split a name.
        if (lower[i].isHighSurrogate() && i + 1 < lower.size() && lower[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(lower[i], lower[i + 1]);
            w = 2;
        }
        if (!u_isalpha(UChar32(c)) && c != u'-') {
            if (partMatches(i)) return true;
            start = i + w;
        }
        i += w;
    }
    // The last part has no separator after it and is compared here.
    return partMatches(lower.size());
}

// Whether the text addresses its reader. "You" counts unless it directly follows "thank", so
// "Thank you" alone does not, while "Thank you, can you send it" does through its second "you".
// "Your" and "yours" do not count.
bool speaksToYou(QStringView text) {
    static const QSet<QString> youWords =
        wordSet({u"yourself", u"yourselves", u"you're", u"you've", u"you'll", u"you'd", u"y'all"});
    QString previous;
    bool first = true;
    for (const SegmentView& segment : segmentViews(text)) {
        if (!segment.isWord) continue;
        const QString key = wordKey(segment.text);
        if (key == u"you" && (first || previous != u"thank")) return true;
        if (youWords.contains(key)) return true;
        previous = key;
        first = false;
    }
    return false;
}

} // namespace brx
