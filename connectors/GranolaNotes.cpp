/*
 * Writes the questions about meetings that are put to Granola and reads the answers back as
 * promises, settled points or plain text. The PROMISE, OWED and SETTLED questions ask for lines in
 * a fixed form of a tag and fields between "|"; answerLines, personAndStepFields and taggedFields
 * take such lines apart again before the line parsers judge them. The wording of those questions
 * and the label and echo checks in the parsers therefore have to change together. Free text goes
 * through usableAnswer, which strips markup with the tag reader near the end.
 */
#include "connectors/GranolaNotes.h"

#include "connectors/MCPClient.h"
#include "foundation/IcuRegex.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/ZonedDateText.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>

namespace brx {

namespace {

// How many attendees the meeting head and the before-a-meeting question name.
constexpr size_t kHeadAttendees = 8;
constexpr size_t kPastMeetingAttendees = 6;
// Counts accepted promises only; lines the parser refuses don't use up a place.
constexpr size_t kMostPromises = 5;
constexpr size_t kMostSettled = 10;
// Longer quotes from the notes are cut to this many characters.
constexpr qsizetype kMostSaid = 240;
// Text this long or longer without a date word reads as words from the notes.
constexpr qsizetype kProseLength = 41;

// An attendee as the questions write one: "Name (address)", or the address
// alone for one without a name.
QString attendeeText(const Meeting::Attendee& attendee) {
    if (attendee.name.isEmpty())
        return attendee.email;
    return attendee.name + QStringLiteral(" (") + attendee.email + u')';
}

// The first `most` attendees joined by ", ".
QString attendeesText(const Meeting::AttendeeList& attendees, size_t most) {
    QStringList parts;
    for (size_t i = 0; i < attendees.size() && i < most; ++i)
        parts.append(attendeeText(attendees[i]));
    return parts.join(QStringLiteral(", "));
}

// The beginning the PROMISE, OWED and SETTLED questions share.
QString meetingHead(const QString& title, Timestamp start, const Meeting::AttendeeList& attendees) {
    // The skeleton asks for weekday, month, day, hour and minutes; the locale decides their order
    // and whether the clock has 12 or 24 hours. Title and start together tell this meeting from
    // others of the same name.
    QString head = QStringLiteral("Look only at my notes from the meeting \"") + title + QStringLiteral("\" on ") +
                   zonedSkeletonText(start, QStringLiteral("EEEEMMMMdjmm"), QLocale(), systemZone());
    if (!attendees.empty())
        head += QStringLiteral(" with ") + attendeesText(attendees, kHeadAttendees);
    return head;
}

// The comparison minds case, so callers pass text already in lower case along with lower-case
// beginnings.
bool startsWithAny(const QString& text, std::initializer_list<QStringView> beginnings) {
    return std::ranges::any_of(beginnings, [&](QStringView b) { return text.startsWith(b); });
}

// The answer without its citation links ("[[2]](target)", with one space
// before it), cut into its lines, the empty ones left out.
QStringList answerLines(const QString& answer) {
    // Left in, a citation would end up inside whichever field it follows, and a "|" in its target
    // would split that field in two.
    static const IcuRegex citation(QStringLiteral("\\ ?\\[\\[\\d+\\]\\]\\([^)]*\\)"));
    const QString text = citation.replacingMatches(answer, {});
    QStringList lines;
    for (const QStringView line : nonEmptyLines(text))
        lines.append(line.toString());
    return lines;
}

// Whether a field reads as words quoted from the notes rather than a due:
// it opens with a quotation mark, or it is long prose without a date word.
bool looksLikeQuotedNotes(const QString& field) {
    const QString text = trimmedText(field);
    if (text.isEmpty())
        return false;
    // An opening quotation mark settles it, even when the quoted words hold a date.
    const char16_t first = text.front().unicode();
    if (first == 0x201C || first == u'"' || first == u'\'')
        return true;
    // Searched for anywhere in the text; any digit counts as a date word as well.
    static const IcuRegex dateWord(QStringLiteral(
        "\\d|monday|tuesday|wednesday|thursday|friday|saturday|sunday|today|tomorrow|week|month|end of|eod|eow|by\\s"));
    // "She wants the new pricing before we can sign it" has 47 characters and no date word, so it
    // reads as notes. "end of next quarter" is short and stays a due.
    return characterCount(text) >= kProseLength && !dateWord.search(lowercased(text));
}

// A due in the answer's words, or none for the words that say there is none.
std::optional<QString> realDue(const std::optional<QString>& due) {
    if (!due)
        return std::nullopt;
    // Compared with the whole text: "Nothing" means no due, while "none before Friday" is kept as
    // one.
    static const std::array<QStringView, 10> noDue = {u"",      u"-",     u"\u2014",        u"none",        u"nothing",
                                                      u"n/a",   u"blank", u"not specified", u"unspecified", u"no date"};
    const QString lower = lowercased(*due);
    if (std::ranges::find(noDue, QStringView(lower)) != noDue.end())
        return std::nullopt;
    // Handed back as the answer spelled it; the lower-case copy was only for comparing.
    return due;
}

// The words from the notes without the quotation marks around them; none
// when nothing is left or the answer echoed the template.
std::optional<QString> notesWords(const QString& field) {
    // Only the two ends are trimmed; quotation marks inside the words stay.
    const QStringView words = trimmedWhere(field, [](char32_t c) {
        return c == 0x201C || c == 0x201D || c == U'"' || c == U'\'' || c == U' ';
    });
    // The template's own wording for this field came back instead of a quote.
    if (words.isEmpty() || lowercased(words).startsWith(u"the words in my notes"))
        return std::nullopt;
    return firstCharacters(words, kMostSaid);
}

// A step that is only an intention to think something over.
bool isVagueStep(const QString& lowerStep) {
    // Anchored to the start with one optional softener before the verb: "maybe think about
    // pricing" matches, "call Ann to think through pricing" does not.
    static const IcuRegex vague(QStringLiteral(
        "^(maybe |possibly )?(think about|think through|consider|ponder|mull over|keep in mind|noodle on|reflect on)\\b"));
    return vague.search(lowerStep);
}

// The accepted fields of a tagged line: at least 3, the tag followed by "|",
// a person and a step. None otherwise.
std::optional<std::vector<QString>> personAndStepFields(const QString& line, const QString& tag) {
    // taggedFields finds the tag anywhere in a line, also inside a longer word. "PROMISED | Ann |
    // call her" leaves "D" in front of the first "|", and the test for an empty first field turns
    // it away.
    std::optional<std::vector<QString>> fields = GranolaNotes::taggedFields(line, tag);
    if (!fields || fields->size() < 3 || !(*fields)[0].isEmpty() || (*fields)[1].isEmpty() || (*fields)[2].isEmpty())
        return std::nullopt;
    return fields;
}

// The two empty replies differ on purpose: promises() reads NO_NOTES as a meeting without notes,
// while NONE means there are notes with nothing to do. The field descriptions are known to the
// parsers, which drop them as labels or as an echoed template, so new wording here needs the same
// change there.
const QString& promiseTail() {
    static const QString tail = QStringLiteral(
        ". List the next steps and action items from it that are mine to do, one per line, in exactly this form:\n"
        "PROMISE | the person it's for, by email or name | what I'll do, starting with a verb | when it's due, or "
        "nothing | the words in my notes it comes from\n"
        "Include things I said I'd do and next steps that fell to me rather than to the others. Leave out anything "
        "someone else will do, and vague intentions like thinking about or looking into something. If there are no "
        "notes from that meeting at all, reply only with NO_NOTES. If there are notes but nothing is mine to do, reply "
        "only with NONE.");
    return tail;
}

// The form has no place for words from the notes, so the fourth field of an OWED line is meant as
// a due. A reply of NONE carries no tag and parses to an empty list.
const QString& owedTail() {
    static const QString tail = QStringLiteral(
        ". List the next steps other people in it took on that I'm waiting on (something they'll send me, do for me, "
        "or get back to me about), one per line, in exactly this form:\n"
        "OWED | who will do it, by email or name | what they'll do, starting with a verb | when it's due, or nothing\n"
        "Leave out what I'll do myself, what they'll do among themselves, and vague intentions like thinking about or "
        "looking into something. If there are no notes from that meeting, or no one took anything on for me, reply "
        "only with NONE.");
    return tail;
}

// Two fields after the tag, with no due and no quote; parseSettledLine reads just these.
const QString& settledTail() {
    static const QString tail = QStringLiteral(
        ". List what was answered, decided or agreed in it, one per line, in exactly this form:\n"
        "SETTLED | the person it involved, by email or name | what was settled, in one sentence with the answer or "
        "decision itself\n"
        "Leave out what was only discussed and left open. If there are no notes from that meeting, or nothing was "
        "settled, reply only with NONE.");
    return tail;
}

} // namespace

GranolaNotes::GranolaNotes(std::shared_ptr<MCPClient> client) : client_(std::move(client)) {}

// Answers come from `query` rather than from an MCP client; ask() looks at it first.
GranolaNotes::GranolaNotes(Query query) : query_(std::move(query)) {}

const QString& GranolaNotes::endpoint() {
    static const QString url = QStringLiteral("https://mcp.granola.ai/mcp");
    return url;
}

// Tries the given query, then the client. With neither, the error is "not connected", so callers
// handle a missing connection like any other failed request.
QCoro::Task<std::expected<std::optional<QString>, RequestError>> GranolaNotes::ask(QString question,
                                                                                      std::optional<CancelToken> cancel) const {
    if (query_)
        co_return co_await query_(std::move(question));
    if (client_)
        co_return co_await client_->queryGranolaMeetings(std::move(question), std::move(cancel));
    co_return std::unexpected(RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Granola"))});
}

QCoro::Task<std::expected<GranolaNotes::Promises, RequestError>> GranolaNotes::promises(Meeting meeting) const {
    const auto answer = co_await ask(promiseQuestion(meeting.title, meeting.start, meeting.attendees));
    if (!answer)
        co_return std::unexpected(answer.error());
    Promises found;
    // The request worked but brought no text: the result goes back as it was made, with nothing
    // filled in.
    if (!*answer)
        co_return found;
    found.found = parseFoundPromises(**answer, QStringLiteral("PROMISE"));
    // Read from the whole answer, not its parsed lines, because NO_NOTES has no tag and the line
    // parser would drop it just as it drops NONE.
    found.notesExist = !uppercased(trimmedText(**answer)).startsWith(u"NO_NOTES");
    co_return found;
}

QString GranolaNotes::promiseQuestion(const QString& title, Timestamp start, const Meeting::AttendeeList& attendees) {
    return meetingHead(title, start, attendees) + promiseTail();
}

QString GranolaNotes::owedQuestion(const QString& title, Timestamp start, const Meeting::AttendeeList& attendees) {
    return meetingHead(title, start, attendees) + owedTail();
}

QString GranolaNotes::settledQuestion(const QString& title, Timestamp start, const Meeting::AttendeeList& attendees) {
    return meetingHead(title, start, attendees) + settledTail();
}

// Asks for bullet points rather than tagged lines, so the answer is free text; the address is
// added only when known, to tell people of the same name apart.
QString GranolaNotes::discussedQuestion(const QString& name, const std::optional<QString>& email) {
    QString question = QStringLiteral("What have I discussed with ") + name;
    if (email)
        question += QStringLiteral(" (") + *email + u')';
    return question + QStringLiteral(
                          " in my meetings? In at most 3 short bullet points, most recent first: what we decided, "
                          "what's still open, and anything either of us committed to, each with its date. If I "
                          "haven't met with them, reply only with NONE.");
}

QString GranolaNotes::pastMeetingsQuestion(const QString& title, const Meeting::AttendeeList& attendees) {
    // An empty list would leave a gap in the sentence, so a general phrase stands in for the
    // names.
    const QString people =
        attendees.empty() ? QStringLiteral("the people in it") : attendeesText(attendees, kPastMeetingAttendees);
    return QStringLiteral("I'm about to have the meeting \"") + title + QStringLiteral("\" with ") + people +
           QStringLiteral(". From my past meetings with them, in at most 3 short bullet points: what we last discussed "
                          "and what's still open, each with its date. If I haven't met with any of them before, reply "
                          "only with NONE.");
}

// Splits what follows the tag at each "|". The first field is whatever stands between the tag and
// the first "|", empty in a well-formed line. "1. PROMISE | Person: Ann | What: send the deck |
// Friday" gives "", "Ann", "send the deck" and "Friday"; the numbering before the tag is dropped.
std::optional<std::vector<QString>> GranolaNotes::taggedFields(const QString& line, const QString& tag) {
    const qsizetype at = line.indexOf(tag, 0, Qt::CaseInsensitive);
    if (at < 0 || tag.isEmpty())
        return std::nullopt;
    // Answers sometimes repeat a field's description in front of its value. Only one followed by a
    // colon is removed, so "what Ann asked for" stays whole.
    static const IcuRegex label(
        QStringLiteral("^(?i)(who it's for|the person it's for|the person it involved|who will do it|person|what i'll "
                       "do|what they'll do|what was settled|what|when it's due|when|due|the words in my notes it comes "
                       "from|words|source)\\s*:\\s*"));
    // Markdown emphasis and spaces at the ends of a field. For "**PROMISE** | Ann" this empties
    // the "**" left after the tag, without which the line would be refused.
    const auto marks = [](char32_t c) { return c == U'*' || c == U'_' || c == U'`' || QChar::isSpace(c); };
    std::vector<QString> fields;
    for (const QStringView part : QStringView(line).sliced(at + tag.size()).split(u'|'))
        fields.push_back(label.replacingMatches(trimmedWhere(part, marks), {}));
    return fields;
}

std::optional<GranolaNotes::FoundPromise> GranolaNotes::parsePromiseLine(const QString& line, const QString& tag) {
    const std::optional<std::vector<QString>> fields = personAndStepFields(line, tag);
    if (!fields)
        return std::nullopt;
    const QString& person = (*fields)[1];
    const QString& step = (*fields)[2];
    const QString lowerStep = lowercased(step);
    // The answer repeated the form itself instead of filling it in.
    if (startsWithAny(lowercased(person), {u"the person it's for", u"who will do it"}) ||
        startsWithAny(lowerStep, {u"what i'll do", u"what they'll do", u"what the user will do"}))
        return std::nullopt;

    std::optional<QString> due;
    std::optional<QString> words;
    // With four fields it is unclear whether the last is the due or the words from the notes, as
    // either may have been left out, so its content decides.
    if (fields->size() == 4) {
        if (looksLikeQuotedNotes((*fields)[3]))
            words = (*fields)[3];
        else
            due = (*fields)[3];
    } else if (fields->size() >= 5) {
        // With five or more, the places are taken as asked for; anything after the fifth is
        // ignored.
        due = (*fields)[3];
        words = (*fields)[4];
    }
    // Has to come before the test for vague steps, so that "nothing" doesn't pass for a due there.
    due = realDue(due);
    // A due or a second action makes a vague opening concrete. Without a due, "consider the offer"
    // is dropped and "consider the offer and reply to Ann" is kept.
    if (!due && !lowerStep.contains(u" and ") && isVagueStep(lowerStep))
        return std::nullopt;
    return FoundPromise{person, step, due, words ? notesWords(*words) : std::nullopt};
}

// The tag picks the kind of line, so the same code serves PROMISE and OWED answers. Lines that
// don't fit are passed over, which lets the answer carry an introduction or closing words.
std::vector<GranolaNotes::FoundPromise> GranolaNotes::parseFoundPromises(const QString& answer, const QString& tag) {
    std::vector<FoundPromise> found;
    for (const QString& line : answerLines(answer)) {
        if (found.size() == kMostPromises)
            break;
        if (std::optional<FoundPromise> promise = parsePromiseLine(line, tag))
            found.push_back(std::move(*promise));
    }
    return found;
}

// Shares the field checks with the promises, so person and statement must both be there; further
// fields are ignored.
std::optional<GranolaNotes::Settled> GranolaNotes::parseSettledLine(const QString& line) {
    const std::optional<std::vector<QString>> fields = personAndStepFields(line, QStringLiteral("SETTLED"));
    if (!fields)
        return std::nullopt;
    const QString& person = (*fields)[1];
    const QString& what = (*fields)[2];
    if (lowercased(person).startsWith(u"the person it involved") || lowercased(what).startsWith(u"what was settled"))
        return std::nullopt;
    return Settled{person, what};
}

std::vector<GranolaNotes::Settled> GranolaNotes::parseSettled(const QString& answer) {
    std::vector<Settled> settled;
    for (const QString& line : answerLines(answer)) {
        // Checked before parsing, so the list never grows past the limit.
        if (settled.size() == kMostSettled)
            break;
        if (std::optional<Settled> one = parseSettledLine(line))
            settled.push_back(std::move(*one));
    }
    return settled;
}

// Markup goes first, since a tag in front of NONE would hide it from the comparison. Any text
// opening with NONE, in upper or lower case, counts as no answer.
std::optional<QString> GranolaNotes::usableAnswer(const QString& raw) {
    const QString text = trimmedText(stripMarkup(raw));
    if (text.isEmpty() || uppercased(text).startsWith(u"NONE"))
        return std::nullopt;
    return text;
}

namespace {

// Markup of the answers, read by hand in one pass: a tag is "<", an optional
// "/", a name (an ASCII letter, then word characters, "." or "-"), then ">"
// or "/>", or white space and anything up to the next ">".
bool isTagNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'.' || c == u'-' ||
           c.category() == QChar::Punctuation_Connector;
}

// Positions are offsets into the text that was read; `start` is at the "<", and the name runs from
// nameStart up to but not including nameEnd.
struct Tag {
    qsizetype start = 0;
    qsizetype end = 0;     // after its ">"
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    bool closing = false;
    bool spaced = false;   // white space after the name
    bool selfClosing = false;
};

// Reads tags left to right; `nextGreater` keeps the next ">" so that the
// whole read stays linear.
class TagReader {
public:
    // Only a view is kept, so the text has to outlive the reader.
    explicit TagReader(QStringView text) : text_(text) {}

    // The tag starting at `at`, if one does.
    std::optional<Tag> tagAt(qsizetype at) {
        // `at` must lie inside the text, and calls must move forward through it, because
        // nextGreater remembers what it found.
        const qsizetype n = text_.size();
        if (text_[at] != u'<') return std::nullopt;
        Tag tag;
        tag.start = at;
        qsizetype i = at + 1;
        if (i < n && text_[i] == u'/') {
            tag.closing = true;
            ++i;
        }
        // Keeps ordinary uses of "<" out: in "a < b" and "<3" no letter follows, so they are no
        // tags.
        if (i >= n || text_[i].unicode() > 127 || !text_[i].isLetter()) return std::nullopt;
        tag.nameStart = i;
        ++i;
        while (i < n && isTagNameCharacter(text_[i]))
            ++i;
        tag.nameEnd = i;
        if (i < n && text_[i] == u'>') {
            tag.end = i + 1;
            return tag;
        }
        if (i + 1 < n && text_[i] == u'/' && text_[i + 1] == u'>') {
            tag.end = i + 2;
            tag.selfClosing = true;
            return tag;
        }
        if (i < n && text_[i].isSpace()) {
            // Starts from the white space after the name, so attributes are passed over unread.
            // Without a later ">" the "<" is plain text.
            const qsizetype close = nextGreater(i);
            if (close < 0) return std::nullopt;
            tag.end = close + 1;
            tag.spaced = true;
            return tag;
        }
        return std::nullopt;
    }

private:
    qsizetype nextGreater(qsizetype from) {
        // Searches again only when the remembered ">" lies behind `from`. One still ahead is the
        // nearest, as positions only grow, and -1 stays true for the rest of the text. Without
        // this, many "<a " with no ">" after them would each scan to the end.
        if (greater_ == -2 || (greater_ >= 0 && greater_ < from)) greater_ = text_.indexOf(u'>', from);
        return greater_;
    }
    QStringView text_;
    qsizetype greater_ = -2; // not looked for yet; -1: none left
};

// The text with what runs from a tag to the end `skipTo` gives for it left
// out; every other character kept.
template <class SkipTo> QString leavingOut(QStringView text, SkipTo skipTo) {
    // Copies the text up to each "<" and lets skipTo decide where to go on. The position it
    // returns must lie after the tag's start, or the loop would not move forward.
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    TagReader reader(text);
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = text.indexOf(u'<', i);
        if (lt < 0) {
            out += text.sliced(i);
            break;
        }
        out += text.sliced(i, lt - i);
        if (const std::optional<Tag> tag = reader.tagAt(lt))
            if (const std::optional<qsizetype> end = skipTo(*tag)) {
                i = *end;
                continue;
            }
        // No tag, or one skipTo wants kept: only the "<" is copied, and the search goes on right
        // behind it, so a tag starting later is still found.
        out += u'<';
        i = lt + 1;
    }
    return out;
}

// The text without every element whose closing tag follows it: the opening
// tag, what it holds and the first closing tag of its name (white space
// allowed before its ">"), looked for left to right.
QString withoutElements(QStringView text) {
    // Where the closing tags of each name start and end, in text order.
    QHash<QStringView, std::vector<std::pair<qsizetype, qsizetype>>> closings;
    {
        // The closing tags are collected first so that each opening tag can look up its partner
        // instead of scanning the rest of the text. The keys are views into `text`, and names are
        // compared with their case.
        TagReader reader(text);
        for (qsizetype i = text.indexOf(u'<'); i >= 0; i = text.indexOf(u'<', i + 1)) {
            const std::optional<Tag> tag = reader.tagAt(i);
            if (!tag || !tag->closing || tag->selfClosing) continue;
            // "</x >" counts as a closing tag; "</x y>" has more than white space after the name
            // and does not.
            if (tag->spaced && !text.sliced(tag->nameEnd, tag->end - 1 - tag->nameEnd).trimmed().isEmpty()) continue;
            closings[text.sliced(tag->nameStart, tag->nameEnd - tag->nameStart)].push_back({tag->start, tag->end});
        }
    }
    // Without a closing tag there is no element to take out.
    if (closings.isEmpty()) return text.toString();
    return leavingOut(text, [&](const Tag& tag) -> std::optional<qsizetype> {
        if (tag.closing || tag.selfClosing) return std::nullopt;
        const auto found = closings.constFind(text.sliced(tag.nameStart, tag.nameEnd - tag.nameStart));
        if (found == closings.constEnd()) return std::nullopt;
        // The first closing tag starting at or after the opening tag's end; the list is sorted
        // because it was filled in text order. Nesting is not matched up: "<a>1<a>2</a>3</a>"
        // loses everything through the first "</a>", and "3</a>" is left.
        const auto close = std::lower_bound(found->begin(), found->end(), std::pair<qsizetype, qsizetype>(tag.end, 0));
        if (close == found->end()) return std::nullopt;
        return close->second;
    });
}

// The text without its tags, what they enclose kept.
QString withoutTags(QStringView text) {
    // Each tag ends its own gap, so opening, closing and self-closing tags all go and the text
    // around them stays.
    return leavingOut(text, [](const Tag& tag) -> std::optional<qsizetype> { return tag.end; });
}

} // namespace

// Elements have to go before single tags; the other way round their tags would be gone and their
// content would stay. From "a<x>b</x>c<br/>d" the first step makes "ac<br/>d", the second "acd".
// The gaps left behind are then closed to at most one blank line.
QString GranolaNotes::stripMarkup(const QString& text) {
    static const IcuRegex blankLines(QStringLiteral("\\n{3,}"));
    return blankLines.replacingMatches(withoutTags(withoutElements(text)), u"\n\n");
}

std::optional<QString> GranolaNotes::firstEmail(const QString& text) {
    // The address must end in a dot and at least two letters, so a full stop right after it is not
    // taken in.
    static const IcuRegex address(QStringLiteral("[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}"));
    const std::optional<IcuRegex::Match> match = address.firstMatch(text);
    if (!match)
        return std::nullopt;
    return text.sliced(match->range.start, match->range.end - match->range.start);
}

} // namespace brx
