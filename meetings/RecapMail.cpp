/*
 * Ties mail to meetings by comparing subjects, senders and recipients. For received mail, title
 * and subject are reduced to the same plain form, lower-cased words with single spaces, before
 * they are compared. For the user's sent mail the test is looser on the subject, where a recap
 * word is enough, but adds a time window and a share of the expected recipients.
 */
#include "meetings/RecapMail.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <set>

namespace brx {

namespace {

// A recap phrase at the start of a subject, with its joining word.
const IcuRegex& recapPrefix() {
    // The joining word is optional only after "meeting notes" and its two siblings; a bare "Notes
    // budget" stays whole. One reply or forward mark is taken off, and only along with a phrase,
    // so "Re: Budget" is unchanged.
    static const IcuRegex pattern(QStringLiteral(
        R"(^(?i)(re:|fwd?:)?\s*(meeting (summary|recap|notes)( for| from|:)?|summary( for| of|:)|recap( for| of|:)|notes( for| from|:)|action items( for| from|:)|next steps( for| from|:))\s*)"));
    return pattern;
}

bool isQuoteOrBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'"' || c == 0x201C || c == 0x201D || c == U'\'' || c == 0x2019;
}

// A recap that is this short names its meeting only through a recap word.
constexpr qsizetype kShortTitle = 4;
constexpr double kRecapWindow = 172800;

constexpr std::array<const char*, 8> kRecapWords = {"recap",     "notes",     "summary",   "next steps",
                                                    "action items", "follow-up", "follow up", "minutes"};

// The senders of meeting notes: a video-meeting service, the notes assistant
// of a video-meeting suite, and three note-taking services. An entry with
// "@" is an address, any other a domain.
constexpr std::array<const char*, 5> kMeetingNotesSenders = {
    "zoom.us", "gemini-notes@google.com", "otter.ai", "fireflies.ai", "fathom.video"};

QString titleWords(QStringView text) {
    return meetings::wordCharacters(lowercased(text)).split(u' ', Qt::SkipEmptyParts).join(u' ');
}

} // namespace

// Works on whole code points, so a letter stored as a surrogate pair is tested as one character
// and not as two halves.
QString meetings::wordCharacters(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (isLetterMarkOrNumber(c))
            out += QString::fromUcs4(&c, 1);
        else
            out += u' ';
    }
    return out;
}

QString meetings::cleanRecapSubject(const QString& subject) {
    const QString rest = recapPrefix().replacingMatches(subject, u"");
    const QString cleaned = trimmedWhere(QStringView(rest), isQuoteOrBlank).toString();
    return cleaned.isEmpty() ? subject : cleaned;
}

bool meetings::subjectNamesMeeting(const QString& title, const QString& subject) {
    const QString t = titleWords(title);
    // Short titles turn up in unrelated subjects, so they must be the whole cleaned subject: for
    // "Q3", "Notes for Q3" matches but "Re: Q3" does not, as its words are "re q3". A title of
    // punctuation alone is empty here and matches nothing.
    if (characterCount(t) < kShortTitle)
        return !t.isEmpty() && titleWords(cleanRecapSubject(subject)) == t;
    // The added spaces make the match end at word borders, also at both ends of the subject:
    // "plan" is not found in "Planning notes".
    return (u' ' + titleWords(subject) + u' ').contains(u' ' + t + u' ');
}

bool meetings::isMeetingNotesSender(const QString& address) {
    const QString lower = lowercased(address);
    const qsizetype at = lower.lastIndexOf(u'@');
    if (at < 0)
        return false;
    const QString domain = lower.mid(at + 1);
    for (const char* entry : kMeetingNotesSenders) {
        const QString e = QString::fromLatin1(entry);
        // The dot before the entry admits subdomains but not a longer domain that merely ends in
        // the same letters.
        if (e.contains(u'@') ? lower == e : (domain == e || domain.endsWith(u'.' + e)))
            return true;
    }
    return false;
}

bool meetings::isSentRecap(const EmailMessage& message, const RecapRef& recap) {
    if (!(message.date > recap.meetingEnd) || !(message.date < recap.meetingEnd + kRecapWindow))
        return false;
    if (recap.to.empty())
        return false;
    const QString subject = lowercased(message.subject);
    const QString title = trimSpacesAndTabs(QStringView(lowercased(recap.meeting))).toString();
    // Both tests look for plain substrings, unlike subjectNamesMeeting, so punctuation in the
    // title must appear in the subject too.
    const bool named = (characterCount(title) >= kShortTitle && subject.contains(title)) ||
                       std::ranges::any_of(kRecapWords, [&](const char* w) { return subject.contains(QLatin1String(w)); });
    if (!named)
        return false;
    std::set<QString> addressed;
    for (const EmailAddresses* list : {&message.to, &message.cc})
        for (const EmailAddress& a : *list)
            addressed.insert(lowercased(a.email));
    // Counts expected recipients found in To or Cc; further people on the mail make no difference.
    const auto covered = std::ranges::count_if(
        recap.to, [&](const RecapRef::Recipient& r) { return addressed.contains(lowercased(r.email)); });
    // Two recipients need both; three need 2 (27 / 10), four need 3 (33 / 10) and five need 3 (39
    // / 10).
    const auto n = qsizetype(recap.to.size());
    if (n < 3)
        return covered == n;
    // ⌈0.6 n⌉ in whole numbers (0.6 × 5 in floating point rounds up to 4).
    return covered >= (6 * n + 9) / 10;
}

} // namespace brx
