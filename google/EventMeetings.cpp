/*
 * Decides whether a calendar event is a meeting, fills in the Meeting and finds the link to join
 * it. meetingFrom takes the event through its refusals, then the guests, then eventJoinLink,
 * because an event with nobody else in it still counts if it has a call to join. joinLinkOf tries
 * the structured fields first and leaves free text to meetingLink. Links taken from an event pass
 * through webURL, which checks scheme and host, before they become a Url.
 */
#include "google/EventMeetings.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <QUrl>
#include <array>

namespace brx {

namespace {

// The video services whose links count as join links, in the order tried.
constexpr std::array<const char16_t*, 7> kVideoHosts = {
    u"zoom.us", u"meet.google.com", u"teams.microsoft.com", u"teams.live.com",
    u"whereby.com", u"webex.com", u"around.co",
};

// The domain under which Google gives shared and room calendars their
// addresses.
constexpr char16_t kCalendarDomain[] = u"calendar.google.com";

// A link with a scheme, or a bare host with an optional path (not part of an
// address, nor of a link of another scheme). Quotes,
// brackets and angle brackets end a link, so markup around it stays out.
const IcuRegex& linkPattern() {
    // The first alternative takes links with a scheme, the second bare hosts. The lookbehind keeps
    // a bare host from starting after a letter, digit, dot, "@", ":", "/" or "-", so the host part
    // of a mail address is not picked up. The pattern is built on the first call and then reused.
    static const IcuRegex pattern(
        QStringLiteral(R"((?i)(?:\bhttps?://[^\s<>"'`(){}\[\]]+|(?<![\w.@:/-])(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z]{2,}(?:[/?#][^\s<>"'`(){}\[\]]*)?))"));
    return pattern;
}

// A found link without the sentence punctuation that ends it.
QString trimmedLink(QString link) {
    // A loop, since several marks can follow one another: a link ending in "5.," loses both and
    // ends in "5".
    while (!link.isEmpty() && QStringView(u".,;:!?").contains(link.back()))
        link.chop(1);
    return link;
}

std::optional<QUrl> webURL(const QString& text, bool secureOnly) {
    if (text.isEmpty())
        return std::nullopt;
    // Strict mode rejects malformed text where the tolerant mode would try to mend it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // https passes either way; http passes when `secureOnly` is false; other schemes fail.
    if (scheme != u"https" && (secureOnly || scheme != u"http"))
        return std::nullopt;
    return url;
}

const CalendarEvent::Organizer* organizerOf(const CalendarEvent& event) {
    return event.organizer ? &*event.organizer : nullptr;
}

Meeting::Answer answerOf(const std::optional<QString>& status) {
    if (status == u"accepted")
        return Meeting::Answer::accepted;
    if (status == u"tentative")
        return Meeting::Answer::tentative;
    if (status == u"declined")
        return Meeting::Answer::declined;
    // A missing or unknown status also counts as unanswered.
    return Meeting::Answer::needsAction;
}

// An organiser address under the calendar domain is a shared or room
// calendar, not a person; an address without "@" is taken for a person.
bool isCalendarAddress(const QString& address) {
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0)
        return false;
    return hostIsUnder(lowercased(QStringView(address).mid(at + 1)), kCalendarDomain);
}

} // namespace

bool hostIsUnder(QStringView host, QStringView domain) {
    if (host == domain)
        return true;
    // The character before the suffix must be a dot. For "us.zoom.us" (10 characters) under
    // "zoom.us" (7) that is index 2, a dot; for "evilzoom.us" (11) it is index 3, an "l". The
    // comparison is case-sensitive, so callers lowercase the host first.
    return host.size() > domain.size() && host.endsWith(domain) && host[host.size() - domain.size() - 1] == u'.';
}

std::optional<Url> webLink(const QString& text) {
    if (!webURL(text, false))
        return std::nullopt;
    // Parsing is just the check; the text is kept as it was given.
    return Url(text);
}

std::optional<Url> secureWebLink(const QString& text) {
    if (!webURL(text, true))
        return std::nullopt;
    return Url(text);
}

std::optional<Url> meetingLink(QStringView text) {
    // Links are the outer loop, so the earliest link with a known host wins, whatever its
    // service's place in kVideoHosts.
    for (const TextRange& range : linkPattern().matches(text)) {
        QString link = trimmedLink(text.mid(range.start, range.end - range.start).toString());
        // A bare host would parse as a path with no host and be refused, so it gets a scheme
        // first.
        if (!link.contains(QStringLiteral("://")))
            link.prepend(QStringLiteral("https://"));
        const std::optional<QUrl> url = webURL(link, false);
        if (!url)
            continue;
        // The fully encoded form turns an international host name into ASCII, so a lookalike
        // letter cannot match a service's name.
        const QString host = lowercased(url->host(QUrl::FullyEncoded));
        for (const char16_t* service : kVideoHosts)
            if (hostIsUnder(host, QStringView(service)))
                return Url(link);
    }
    return std::nullopt;
}

std::optional<Url> joinLinkOf(const std::optional<CalendarEvent::Conference>& conference,
                              const std::optional<QString>& hangoutLink, const std::optional<QString>& location,
                              const std::optional<QString>& description) {
    if (conference && conference->entryPoints) {
        for (const CalendarEvent::Conference::EntryPoint& point : *conference->entryPoints) {
            if (point.entryPointType != u"video")
                continue;
            if (point.uri)
                return webLink(*point.uri);
            // The first video entry settles the conference step: without a uri the search moves on
            // to hangoutLink, and later video entries are not tried.
            break;
        }
    }
    // A hangoutLink that is present ends the search even if webLink refuses it.
    if (hangoutLink)
        return webLink(*hangoutLink);
    QStringList texts;
    if (location)
        texts.push_back(*location);
    if (description)
        texts.push_back(*description);
    if (texts.isEmpty())
        return std::nullopt;
    // The location goes first, so its link wins over one in the description. The space keeps the
    // two from running together into one link.
    return meetingLink(texts.join(u' '));
}

std::optional<Url> eventJoinLink(const CalendarEvent& event) {
    return joinLinkOf(event.conferenceData, event.hangoutLink, event.location, event.description);
}

std::optional<Meeting> meetingFrom(const CalendarEvent& event) {
    if (event.isCancelled())
        return std::nullopt;
    const std::optional<Timestamp> start = event.startTime();
    if (!start)
        return std::nullopt;
    const std::optional<Timestamp> end = event.endTime();
    if (!end)
        return std::nullopt;
    const std::optional<QString> mine = event.selfAnswer();
    if (mine == u"declined")
        return std::nullopt;

    const CalendarEvent::Organizer* organizer = organizerOf(event);
    // Lowercased for comparing; the guests keep their addresses as the event spells them.
    const std::optional<QString> organizerKey =
        organizer && organizer->email ? std::optional<QString>(lowercased(*organizer->email)) : std::nullopt;

    Meeting::AttendeeList guests;
    for (const CalendarEvent::Attendee& a : event.attendeeList()) {
        if (a.self() || a.room())
            continue;
        const QString email = a.email.value_or(QString());
        guests.push_back(Meeting::Attendee{a.displayName.value_or(QString()), email, answerOf(a.responseStatus),
                                           organizerKey && lowercased(email) == *organizerKey});
    }
    // Adds an organiser missing from the guests, with no answer because none was found for them.
    // The test of `organizer->email` must come before none_of, whose lambda reads organizerKey.
    if (organizer && !organizer->self() && organizer->email && !organizer->email->isEmpty() &&
        !isCalendarAddress(*organizer->email) &&
        std::ranges::none_of(guests, [&](const Meeting::Attendee& g) { return lowercased(g.email) == *organizerKey; }))
        guests.push_back(
            Meeting::Attendee{organizer->displayName.value_or(QString()), *organizer->email, std::nullopt, true});

    std::optional<Url> join = eventJoinLink(event);
    // The user alone with a call link is a meeting; the user with just a room and no link is not.
    if (guests.empty() && !join)
        return std::nullopt;

    const bool organizedByMe = organizer && organizer->self();
    Meeting meeting;
    meeting.id = event.id;
    meeting.title = event.summary.value_or(QStringLiteral("Untitled meeting"));
    meeting.start = *start;
    meeting.end = *end;
    meeting.joinURL = std::move(join);
    meeting.htmlLink = event.htmlLink ? secureWebLink(*event.htmlLink) : std::nullopt;
    meeting.attendees = std::move(guests);
    meeting.uid = event.iCalUID;
    // Can hold together with confirmedByMe: an accepted event that is marked transparent is both.
    meeting.isTentative = event.isTransparent() || mine == u"needsAction" || mine == u"tentative";
    meeting.organizedByMe = organizedByMe;
    meeting.recurringEventId = event.recurringEventId;
    // Organising counts as confirming, even without an answer of the user's own.
    meeting.confirmedByMe = organizedByMe || mine == u"accepted";
    // Narrower than isTentative, which an unanswered event also sets.
    meeting.maybeByMe = mine == u"tentative";
    return meeting;
}

} // namespace brx
