/*
 * Decides how far back to search for recap mail and which meeting a found mail belongs to. The
 * window in days feeds both the Gmail query and the message limit. For a mail, the meetings are
 * first narrowed by answer, time and subject and sorted by closest end; the final choice takes the
 * first that suits the sender, so it relies on that order.
 */
#include "meetings/RecapEmail.h"

#include "foundation/Text.h"
#include "google/MessageDecoding.h"
#include "meetings/RecapMail.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace {

constexpr double kDay = 86400;
// A recap comes at most this long after its meeting's end.
constexpr double kRecapAfter = 21600;

// The time from the meeting's end to the mail, none when it came before.
double gapAfterEnd(const Meeting& meeting, const EmailMessage& mail) {
    return std::max(0.0, mail.date.seconds - meeting.end.seconds);
}

} // namespace

qint64 meetings::recapSearchDays(std::optional<Timestamp> lastSearch, Timestamp now) {
    if (!lastSearch)
        return 4;
    // A search 30 hours ago is 1.25 days, rounded up to 2, plus one gives 3. A last search later
    // than now ends at the minimum of 2.
    const double days = std::ceil((now.seconds - lastSearch->seconds) / kDay);
    if (!std::isfinite(days))
        return 7;
    // The inner clamp comes before the cast because converting a double outside the integer's
    // range is undefined; the outer one sets the real limits.
    return std::clamp<qint64>(qint64(std::clamp(days, -1.0, 8.0)) + 1, 2, 7);
}

QString meetings::recapSearchQuery(qint64 days) {
    // The two bracketed groups must both match: a recap word in the subject and a next-steps
    // phrase in the mail.
    return QStringLiteral("newer_than:") + QString::number(days) +
           QStringLiteral("d -from:me (subject:summary OR subject:recap OR subject:notes OR subject:\"next steps\" "
                          "OR subject:\"action items\") (\"next steps\" OR \"action items\" OR \"action item\" OR "
                          "\"to-dos\" OR \"follow-ups\")");
}

qint64 meetings::recapSearchLimit(qint64 days) { return days < 3 ? 10 : 20; }

// The ranges are spelled out because Qt's own letter and digit tests also accept characters
// outside ASCII.
bool meetings::isRecapMessageId(QStringView id) {
    return !id.isEmpty() && id.size() <= 256 && std::ranges::all_of(id, [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    });
}

QString meetings::recapMailKey(const EmailMessage& mail) {
    // An empty Message-ID counts as missing; otherwise mails with an empty one would share a
    // single key.
    return mail.rfcMessageId && !mail.rfcMessageId->isEmpty() ? *mail.rfcMessageId : mail.id;
}

bool meetings::meetingEndsCloserBefore(const Meeting& a, const Meeting& b, const EmailMessage& mail) {
    return gapAfterEnd(a, mail) < gapAfterEnd(b, mail);
}

std::vector<Meeting> meetings::recapCandidates(const EmailMessage& mail, const std::vector<Meeting>& meetings) {
    std::vector<Meeting> kept;
    for (const Meeting& meeting : meetings) {
        if (!meeting.confirmedByMe && !meeting.maybeByMe)
            continue;
        // For a meeting from 10:00 to 11:00, a mail at 10:50 is kept, since the negative
        // difference passes, and so is one at 16:59; at 17:00 the six hours are reached and it is
        // dropped.
        if (meeting.start > mail.date || mail.date.seconds - meeting.end.seconds >= kRecapAfter)
            continue;
        if (!subjectNamesMeeting(meeting.title, mail.subject))
            continue;
        kept.push_back(meeting);
    }
    std::ranges::stable_sort(kept, [&](const Meeting& a, const Meeting& b) {
        return meetingEndsCloserBefore(a, b, mail);
    });
    return kept;
}

std::optional<Meeting> meetings::meetingForRecapMail(const EmailMessage& mail, const std::vector<Meeting>& candidates) {
    // Comes first because both ways of choosing below go by the From address.
    if (!isSenderAuthenticated(mail.from.email, mail.authenticationResults))
        return std::nullopt;
    const QString sender = lowercased(mail.from.email);
    if (isMeetingNotesSender(sender)) {
        if (candidates.empty())
            return std::nullopt;
        return candidates.front();
    }
    for (const Meeting& meeting : candidates)
        for (const Meeting::Attendee& attendee : meeting.attendees)
            if (lowercased(attendee.email) == sender)
                return meeting;
    return std::nullopt;
}

} // namespace brx
