/*
 * Reads and changes the events of one account's primary Google calendar. The range reads go
 * through `events`, which collects pages in start order, and each sorts the result into the
 * records its caller needs. The writes that change an existing event check themselves: when the
 * answer to a request is lost, they read the event back and report success, failure, or that the
 * change may have arrived. Requests on one event build their address with `eventURL`, which
 * refuses an unusable id before anything is sent.
 */
#include "google/CalendarClient.h"

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "google/EventInvitations.h"
#include "google/EventMeetings.h"
#include "google/EventTimes.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "service/GoogleAuth.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Empty until `setCalendarClientMaker` fills it; `calendarClient` then uses it in place of its own
// construction.
CalendarClientMaker& maker() {
    static CalendarClientMaker made;
    return made;
}

// In seconds: the day read begins half an hour before now and reaches at least twelve hours ahead.
constexpr double kDayReadBack = 1800;
constexpr double kDayReadLeast = 43200;
constexpr double kDetailsBack = Timestamp::kDaySeconds;
constexpr qint64 kDetailsDays = 8;
// The same eight days as `kDetailsDays`, in seconds (8 × 86,400), for when the calendar gives no
// start of day.
constexpr double kDetailsFallback = 691200;
constexpr double kInvitationsSpan = 14 * Timestamp::kDaySeconds;

const QString kNotAGuest = QStringLiteral("You're not a guest on this invitation anymore");

RequestError refusedId() {
    return HttpError{HttpError::Kind::refused,
                     QStringLiteral("Brenvix didn't send a calendar request for an event id it can't use.")};
}

// The id becomes a segment of the request's path, so an empty one would address the whole
// collection instead of one event. The length is counted in UTF-16 units.
bool isUsableEventId(const QString& id) {
    if (id.isEmpty() || id.size() > CalendarClient::kLongestEventId)
        return false;
    return std::ranges::none_of(id, [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Google returns just the members named in `fields`, so a type read this way must not rely on
// others being filled.
QUrl withFields(const QUrl& url, const QString& fields) { return withQuery(url, {{QStringLiteral("fields"), fields}}); }

// `dateTime` makes a timed event, not an all-day one. No time zone is sent with it, as the text
// itself ends in "Z".
JSONValue timeMember(Timestamp t) {
    return JSONValue::object({{QStringLiteral("dateTime"), JSONValue::string(CalendarClient::timeText(t))}});
}

// Private extended properties belong to this calendar's copy of the event, so guests don't see the
// marker. `markedEvents` searches by the same key and value.
JSONValue privateMarker(const QString& key, const QString& value) {
    return JSONValue::object(
        {{QStringLiteral("private"), JSONValue::object({{key, JSONValue::string(value)}})}});
}

template <class T> std::expected<T, RequestError> failed(RequestError error) { return std::unexpected(std::move(error)); }

// The members `fields` of one event, read as `T`; an address that could not
// be made fails before anything is sent.
template <class T>
QCoro::Task<std::expected<T, RequestError>> readFields(GoogleAPI api, std::expected<QUrl, RequestError> url,
                                                       QString fields) {
    if (!url)
        co_return failed<T>(url.error());
    co_return co_await api.get<T>(withFields(*url, fields));
}

} // namespace

// Members are initialised in the order of their declaration, so `api` must stay declared ahead of
// `account_`: otherwise it would take its authorisation from an account already moved away.
CalendarClient::CalendarClient(GoogleAccount account) : api{account.auth}, account_(std::move(account)) {}

// Rounds down to the whole second, also before 1970: 86399.7 gives "1970-01-01T23:59:59Z", and
// -0.5 gives "1969-12-31T23:59:59Z". `moveEvent` compares times in this form.
QString CalendarClient::timeText(Timestamp t) {
    const double unix = std::floor(t.unixSeconds());
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(unix), QTimeZone::utc());
    return utc.date().toString(QStringLiteral("yyyy-MM-dd")) + u'T' + utc.time().toString(QStringLiteral("HH:mm:ss")) +
           u'Z';
}

std::expected<QUrl, RequestError> CalendarClient::eventsURL() const {
    const QUrl base = api.auth ? api.auth->services().calendarAPI : QUrl();
    std::optional<QUrl> url = appendingPathSegments(
        base, {QStringLiteral("calendars"), QStringLiteral("primary"), QStringLiteral("events")});
    // An account without an authorisation and a service without an address both end here as a
    // refusal, not as a request to nowhere.
    if (!url || base.isEmpty())
        return failed<QUrl>(HttpError{HttpError::Kind::refused, QStringLiteral("No Google Calendar address is set.")});
    return *url;
}

std::expected<QUrl, RequestError> CalendarClient::eventURL(const QString& eventId) const {
    if (!isUsableEventId(eventId))
        return failed<QUrl>(refusedId());
    std::expected<QUrl, RequestError> events = eventsURL();
    if (!events)
        return events;
    std::optional<QUrl> url = appendingPathSegments(*events, {eventId});
    if (!url)
        return failed<QUrl>(refusedId());
    return *url;
}

// Gathers up to `pages` pages. A failure on a later page discards the earlier ones, so a caller
// never takes a broken read for a short one. With 300 events, a page size of 250 and one page, 250
// events come back and `complete` is false.
CalendarClient::Result<EventsPage> CalendarClient::events(Timestamp from, Timestamp until, int pageSize,
                                                          int pages) const {
    using Out = std::expected<EventsPage, RequestError>;
    EventsPage page;
    if (pages <= 0)
        co_return Out(std::move(page));
    const std::expected<QUrl, RequestError> collection = eventsURL();
    if (!collection)
        co_return Out(std::unexpected(collection.error()));
    // A copy in the coroutine's own frame: after the first wait the loop uses this and the
    // parameters, not the client's members.
    const GoogleAPI google = api;
    std::optional<QString> token;
    for (int fetched = 0; fetched < pages; ++fetched) {
        // Google lists what overlaps the window, so an event already running at `from` is
        // included. `singleEvents` turns a series into its occurrences, and ordering by start time
        // is accepted only with it. A page token is valid for an unchanged query, so these values
        // are the same on each turn.
        QList<QPair<QString, QString>> items = {
            {QStringLiteral("timeMin"), timeText(from)},         {QStringLiteral("timeMax"), timeText(until)},
            {QStringLiteral("singleEvents"), QStringLiteral("true")}, {QStringLiteral("orderBy"), QStringLiteral("startTime")},
            {QStringLiteral("maxResults"), QString::number(pageSize)}};
        if (token)
            items.append({QStringLiteral("pageToken"), *token});
        QCoro::Task<std::expected<calendarwire::Events, RequestError>> asking =
            google.get<calendarwire::Events>(withQuery(*collection, items));
        std::expected<calendarwire::Events, RequestError> answer = co_await std::move(asking);
        if (!answer)
            co_return Out(std::unexpected(std::move(answer.error())));
        // Taken out before the answer is moved into `eventsOfPage`. The last page brings no token,
        // which clears the old one and ends the loop.
        token = std::move(answer->nextPageToken);
        std::ranges::move(calendarwire::eventsOfPage(std::move(*answer)), std::back_inserter(page.events));
        if (!token)
            break;
    }
    // A token still held means that Google has more events than were read.
    page.complete = !token;
    co_return Out(std::move(page));
}

CalendarClient::Result<DayRead> CalendarClient::readDay(Timestamp now, Calendar calendar) const {
    using Out = std::expected<DayRead, RequestError>;
    const Timestamp least = now + kDayReadLeast;
    // Ends at least twelve hours ahead, even when the start of a later day can't be worked out or
    // falls earlier.
    const Timestamp until = std::max(least, startOfDayAfter(now, 2, calendar).value_or(least));
    std::expected<EventsPage, RequestError> listed = co_await events(now - kDayReadBack, until, kDayPageSize, 1);
    if (!listed)
        co_return Out(std::unexpected(std::move(listed.error())));
    DayRead day;
    // The three tests are independent, so one event may land in more than one list, or in none.
    for (const CalendarEvent& event : listed->events) {
        if (std::optional<Meeting> meeting = meetingFrom(event))
            day.meetings.push_back(std::move(*meeting));
        if (std::optional<HeldTime> held = heldTimeFrom(event))
            day.heldTimes.push_back(std::move(*held));
        if (std::optional<BusyBlock> busy = busyBlockFrom(event))
            day.busyBlocks.push_back(std::move(*busy));
    }
    co_return Out(std::move(day));
}

CalendarClient::Result<CalendarRead> CalendarClient::readCalendar(Timestamp now, Calendar calendar) const {
    using Out = std::expected<CalendarRead, RequestError>;
    const Timestamp from = now - kDetailsBack;
    const Timestamp until = startOfDayAfter(now, kDetailsDays, calendar).value_or(now + kDetailsFallback);
    std::expected<EventsPage, RequestError> listed = co_await events(from, until, kPageSize, kMostPages);
    if (!listed)
        co_return Out(std::unexpected(std::move(listed.error())));
    CalendarRead read;
    // The window and the time of reading travel with the result, so its user can tell which times
    // it speaks for.
    read.from = from;
    read.until = until;
    read.readAt = now;
    read.complete = listed->complete;
    for (const CalendarEvent& event : listed->events) {
        if (std::optional<Meeting> meeting = meetingFrom(event))
            read.meetings.push_back(std::move(*meeting));
        // Taken over all events, not just the meetings, so that with an incomplete listing it
        // shows how far the reading got. Events without a start time are passed over.
        if (const std::optional<Timestamp> start = event.startTime(); start && (!read.lastStart || *start > *read.lastStart))
            read.lastStart = start;
    }
    co_return Out(std::move(read));
}

CalendarClient::Result<std::vector<Meeting>> CalendarClient::meetingsEnded(Timestamp from, Timestamp until) const {
    using Out = std::expected<std::vector<Meeting>, RequestError>;
    std::expected<EventsPage, RequestError> listed = co_await events(from, until, kPageSize, 1);
    if (!listed)
        co_return Out(std::unexpected(std::move(listed.error())));
    std::vector<Meeting> ended;
    // The listing also holds meetings that merely overlap the window, so the end is tested again.
    // The window excludes `from` and includes `until`: reading 10:00–10:30 and then 10:30–11:00
    // gives a meeting that ends at 10:30 once, in the first.
    for (const CalendarEvent& event : listed->events)
        if (std::optional<Meeting> meeting = meetingFrom(event); meeting && meeting->end > from && meeting->end <= until)
            ended.push_back(std::move(*meeting));
    co_return Out(std::move(ended));
}

CalendarClient::Result<ReadInvitations> CalendarClient::readInvitations(Timestamp from) const {
    using Out = std::expected<ReadInvitations, RequestError>;
    std::expected<EventsPage, RequestError> listed =
        co_await events(from, from + kInvitationsSpan, kPageSize, kMostPages);
    if (!listed)
        co_return Out(std::unexpected(std::move(listed.error())));
    // One listing feeds all four results, so they describe the same state of the calendar.
    ReadInvitations read;
    read.invitations = invitations(listed->events);
    read.complete = listed->complete;
    for (const CalendarEvent& event : listed->events)
        if (std::optional<Meeting> meeting = meetingFrom(event))
            read.meetings.push_back(std::move(*meeting));
    read.awaited = awaitedRSVPs(listed->events, from);
    read.sent = sentInvites(listed->events);
    co_return Out(std::move(read));
}

CalendarClient::Result<QString> CalendarClient::placeHold(QString title, QString description, Timestamp start,
                                                          Timestamp end, QString heldFor) const {
    using Out = std::expected<QString, RequestError>;
    const std::expected<QUrl, RequestError> url = eventsURL();
    if (!url)
        co_return Out(std::unexpected(url.error()));
    // "private" hides the title and description from others who can see the calendar, while
    // "opaque" still shows the time as busy. The marker stores what the time is held for.
    const JSONValue body = JSONValue::object({
        {QStringLiteral("summary"), JSONValue::string(title)},
        {QStringLiteral("description"), JSONValue::string(description)},
        {QStringLiteral("start"), timeMember(start)},
        {QStringLiteral("end"), timeMember(end)},
        {QStringLiteral("visibility"), JSONValue::string(QStringLiteral("private"))},
        {QStringLiteral("transparency"), JSONValue::string(QStringLiteral("opaque"))},
        {QStringLiteral("extendedProperties"), privateMarker(kHoldMarker, heldFor)},
    });
    const GoogleAPI google = api;
    std::expected<calendarwire::Created, RequestError> created =
        co_await google.post<calendarwire::Created>(*url, body.toJson());
    // A lost answer is not checked here: the hold may exist although an error is returned. The
    // marker is what a later search can find it by.
    if (!created)
        co_return Out(std::unexpected(std::move(created.error())));
    co_return Out(std::move(created->id));
}

CalendarClient::Result<QString> CalendarClient::addEvent(QString title, Timestamp start, Timestamp end,
                                                         QString marker) const {
    using Out = std::expected<QString, RequestError>;
    const std::expected<QUrl, RequestError> url = eventsURL();
    if (!url)
        co_return Out(std::unexpected(url.error()));
    // As with a hold, an error doesn't prove that no event was made. Before trying again, a caller
    // can look for `marker` with `markedEvents` and so avoid adding it twice.
    const GoogleAPI google = api;
    std::expected<calendarwire::Created, RequestError> created =
        co_await google.post<calendarwire::Created>(*url, plannedEventBody(title, start, end, marker));
    if (!created)
        co_return Out(std::unexpected(std::move(created.error())));
    co_return Out(std::move(created->id));
}

CalendarClient::Result<std::vector<CalendarEvent>> CalendarClient::markedEvents(QString key, QString value,
                                                                                Timestamp from,
                                                                                Timestamp until) const {
    using Out = std::expected<std::vector<CalendarEvent>, RequestError>;
    const std::expected<QUrl, RequestError> collection = eventsURL();
    if (!collection)
        co_return Out(std::unexpected(collection.error()));
    const GoogleAPI google = api;
    // Google matches the private property as "key=value", both exactly. No order is asked for, so
    // callers can't rely on one, and a single page is read.
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("timeMin"), timeText(from)},
        {QStringLiteral("timeMax"), timeText(until)},
        {QStringLiteral("singleEvents"), QStringLiteral("true")},
        {QStringLiteral("privateExtendedProperty"), key + u'=' + value},
        {QStringLiteral("maxResults"), QString::number(kPageSize)}};
    QCoro::Task<std::expected<calendarwire::Events, RequestError>> asking =
        google.get<calendarwire::Events>(withQuery(*collection, items));
    std::expected<calendarwire::Events, RequestError> answer = co_await std::move(asking);
    if (!answer)
        co_return Out(std::unexpected(std::move(answer.error())));
    // A page without its list can't say that an earlier write isn't there:
    // the look failed.
    if (!answer->items)
        co_return Out(std::unexpected(RequestError(
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Google's answer had no list of events")))));
    std::vector<CalendarEvent> found;
    // A cancelled event doesn't count as found, since the write it stems from no longer stands in
    // the calendar.
    for (CalendarEvent& event : calendarwire::eventsOfPage(std::move(*answer)))
        if (!event.isCancelled())
            found.push_back(std::move(event));
    co_return Out(std::move(found));
}

namespace {

// Enough to tell whether the event still stands and when; other members of an event read with
// these fields stay unset.
const QString kEventNowFields = QStringLiteral("id,status,start,end");
const QString kGuestFields = QStringLiteral("attendees(email,self,responseStatus)");

using WriteOutcome = std::expected<void, WriteFailure>;

// `mayHaveArrived` stays false for failures before the write was sent and for changes known not to
// be there.
WriteOutcome writeFailed(RequestError error, bool mayHaveArrived = false) {
    return std::unexpected(WriteFailure(std::move(error), mayHaveArrived));
}

// An unset `stillWanted` counts as wanted. Once it says no, a lost write is reported as possibly
// arrived without a further request.
bool readBackWanted(const CalendarClient& client) { return !client.stillWanted || client.stillWanted(); }

// Google answers 404 for an event it doesn't know and 410 for one already deleted.
bool eventGone(const RequestError& error) {
    return isHttpError(error, GoogleAPI::kService, 404) || isHttpError(error, GoogleAPI::kService, 410);
}

// How a write whose answer was lost ends, by what reading the event back
// found: the change there (`there` of the read), not there, or a read that
// failed too.
template <class T, class There>
WriteOutcome settledByReadBack(RequestError lost, const std::expected<T, RequestError>& read, There there) {
    // The write's own error is reported, not the read's, because the write is what the caller
    // asked for.
    if (!read)
        return writeFailed(std::move(lost), /*mayHaveArrived=*/true);
    if (there(*read))
        return {};
    // The read worked and shows no change, so the write counts as not done and `mayHaveArrived`
    // stays false.
    return writeFailed(std::move(lost));
}

// The first attendee standing for the user.
const CalendarEvent::Attendee* ownEntry(const std::optional<CalendarEvent::Attendees>& attendees) {
    // The result points into `attendees` and is valid only as long as that list. It is null
    // without a list or without an own entry.
    if (!attendees)
        return nullptr;
    const auto self = std::ranges::find_if(*attendees, &CalendarEvent::Attendee::self);
    return self == attendees->end() ? nullptr : &*self;
}

} // namespace

QString WriteFailure::unconfirmedReason() {
    return QStringLiteral("Google didn't confirm it and Brenvix couldn't check.");
}

bool CalendarClient::answerWasLost(const RequestError& error) {
    // Errors not known to mean "not sent" count as lost, so a doubtful case leads to a read back,
    // not to a plain failure.
    return !errorMeansNotSent(error);
}

CalendarClient::Result<std::optional<CalendarEvent>> CalendarClient::eventNow(QString eventId) const {
    using Out = std::expected<std::optional<CalendarEvent>, RequestError>;
    std::expected<CalendarEvent, RequestError> event =
        co_await readFields<CalendarEvent>(api, eventURL(eventId), kEventNowFields);
    // Empty means that the event is gone, an error that nobody knows. `deleteEvent` relies on the
    // difference: the first confirms its work, the second leaves it open.
    if (!event)
        co_return eventGone(event.error()) ? Out(std::nullopt) : Out(std::unexpected(std::move(event.error())));
    // Google can still return a deleted event by its id, with the status "cancelled", so a
    // successful read alone doesn't prove that the event stands.
    if (event->isCancelled())
        co_return Out(std::nullopt);
    co_return Out(std::move(*event));
}

CalendarClient::Written<void> CalendarClient::moveEvent(QString eventId, Timestamp start, Timestamp end,
                                                        bool notify) const {
    std::expected<QUrl, RequestError> url = eventURL(eventId);
    if (!url)
        co_return writeFailed(url.error());
    // With this Google tells all guests of the new time.
    if (notify)
        *url = withQuery(*url, {{QStringLiteral("sendUpdates"), QStringLiteral("all")}});
    // A patch changes just the members it names, so title, guests and description stay as they
    // are.
    const JSONValue body =
        JSONValue::object({{QStringLiteral("start"), timeMember(start)}, {QStringLiteral("end"), timeMember(end)}});
    const GoogleAPI google = api;
    std::expected<calendarwire::Moved, RequestError> moved =
        co_await google.patch<calendarwire::Moved>(*url, body.toJson());
    if (moved)
        co_return WriteOutcome();
    // A write known not to have been sent fails at once. A lost one is read back if still wanted,
    // and otherwise fails with `mayHaveArrived` set.
    if (const bool lost = answerWasLost(moved.error()); !lost || !readBackWanted(*this))
        co_return writeFailed(std::move(moved.error()), lost);
    const std::expected<std::optional<CalendarEvent>, RequestError> now = co_await eventNow(eventId);
    co_return settledByReadBack(std::move(moved.error()), now, [&](const std::optional<CalendarEvent>& e) {
        // Times as they were sent: whole seconds.
        const std::optional<Timestamp> from = e ? e->startTime() : std::nullopt;
        const std::optional<Timestamp> until = e ? e->endTime() : std::nullopt;
        // A start of 10:00:00.7 was sent as 10:00:00, so comparing the timestamps themselves would
        // call a completed move failed. An event gone meanwhile has no times and counts as not
        // moved.
        return from && until && timeText(*from) == timeText(start) && timeText(*until) == timeText(end);
    });
}

CalendarClient::Written<void> CalendarClient::deleteEvent(QString eventId) const {
    const std::expected<QUrl, RequestError> url = eventURL(eventId);
    if (!url)
        co_return writeFailed(url.error());
    const GoogleAPI google = api;
    GoogleAPI::Result answer = co_await google.send(QByteArrayLiteral("DELETE"), *url);
    // An event that is already gone is what the caller wanted, so deleting it a second time
    // succeeds.
    if (answer || eventGone(answer.error()))
        co_return WriteOutcome();
    if (const bool lost = answerWasLost(answer.error()); !lost || !readBackWanted(*this))
        co_return writeFailed(std::move(answer.error()), lost);
    const std::expected<std::optional<CalendarEvent>, RequestError> now = co_await eventNow(eventId);
    co_return settledByReadBack(std::move(answer.error()), now, [](const std::optional<CalendarEvent>& e) { return !e; });
}

CalendarClient::Written<void> CalendarClient::respond(QString eventId, RSVP answer) const {
    const std::expected<QUrl, RequestError> url = eventURL(eventId);
    if (!url)
        co_return writeFailed(url.error());
    const GoogleAPI google = api;
    const std::expected<calendarwire::Guests, RequestError> guests =
        co_await readFields<calendarwire::Guests>(google, *url, kGuestFields);
    // Nothing has been changed yet at this point, so the failure can't have left an answer behind.
    if (!guests)
        co_return writeFailed(guests.error());
    const CalendarEvent::Attendee* own = ownEntry(guests->attendees);
    // Google finds the entry to change by its address, so an own entry without one can't be
    // answered for.
    if (!own || !own->email)
        co_return writeFailed(APIError::of(APIError::Kind::badResponse, kNotAGuest));
    const QUrl answering = withQuery(*url, {{QStringLiteral("sendUpdates"), QStringLiteral("all")}});
    std::expected<JSONValue, RequestError> sent = co_await google.patch<JSONValue>(answering, answerBody(*own->email, answer));
    if (sent)
        co_return WriteOutcome();
    if (const bool lost = answerWasLost(sent.error()); !lost || !readBackWanted(*this))
        co_return writeFailed(std::move(sent.error()), lost);
    // The answer is there when the user's own entry holds it; an event gone
    // meanwhile holds no answer.
    const std::expected<calendarwire::Guests, RequestError> after =
        co_await readFields<calendarwire::Guests>(google, *url, kGuestFields);
    // Must come before `settledByReadBack`, which would take this failed read for an open question
    // and report that the answer may have arrived.
    if (!after && eventGone(after.error()))
        co_return writeFailed(std::move(sent.error()));
    co_return settledByReadBack(std::move(sent.error()), after, [&](const calendarwire::Guests& g) {
        const CalendarEvent::Attendee* entry = ownEntry(g.attendees);
        // Compared with the same text that `answerBody` sent; an own entry still showing an
        // earlier answer means that the new one isn't there.
        return entry && entry->responseStatus == enumText(answer);
    });
}

CalendarClient::Result<bool> CalendarClient::isYoursAlone(QString eventId) const {
    using Out = std::expected<bool, RequestError>;
    const std::expected<calendarwire::OrganizerForm, RequestError> event =
        co_await readFields<calendarwire::OrganizerForm>(
            api, eventURL(eventId), QStringLiteral("organizer(email,self),attendees(email,self,resource)"));
    if (!event)
        co_return Out(std::unexpected(event.error()));
    // An event without an organizer entry doesn't count as the user's.
    const bool mine = event->organizer && event->organizer->self();
    // Rooms are no guests: the user with a meeting room is alone, the user with a colleague is
    // not. A missing guest list counts as empty and so passes.
    const bool nobodyElse = std::ranges::all_of(event->attendees.value_or(CalendarEvent::Attendees{}),
                                                [](const CalendarEvent::Attendee& a) { return a.self() || a.room(); });
    co_return Out(mine && nobodyElse);
}

CalendarClient::Result<bool> CalendarClient::hasGuestsOrCall(QString eventId) const {
    using Out = std::expected<bool, RequestError>;
    const std::expected<calendarwire::CallForm, RequestError> event = co_await readFields<calendarwire::CallForm>(
        api, eventURL(eventId),
        QStringLiteral("attendees(email,self,resource),hangoutLink,"
                       "conferenceData(entryPoints(entryPointType,uri)),location,description"));
    if (!event)
        co_return Out(std::unexpected(event.error()));
    // A missing guest list counts as no guests, and the search for a call goes on.
    if (std::ranges::any_of(event->attendees.value_or(CalendarEvent::Attendees{}),
                            [](const CalendarEvent::Attendee& a) { return !a.self() && !a.room(); }))
        co_return Out(true);
    if (event->hangoutLink)
        co_return Out(true);
    // Entry points of other types, such as a dial-in number, don't count as a call by themselves.
    if (event->conferenceData && event->conferenceData->entryPoints &&
        std::ranges::any_of(*event->conferenceData->entryPoints,
                            [](const CalendarEvent::Conference::EntryPoint& p) { return p.entryPointType == u"video"; }))
        co_return Out(true);
    QStringList texts;
    if (event->location)
        texts.push_back(*event->location);
    if (event->description)
        texts.push_back(*event->description);
    // Joined with a space, so that a link ending the location can't run into the first word of the
    // description.
    co_return Out(!texts.isEmpty() && meetingLink(texts.join(u' ')).has_value());
}

// Uses the same marker key as `bookedEventBody`, so one search by that key and the marker's value
// finds events of either form.
QByteArray CalendarClient::plannedEventBody(const QString& title, Timestamp start, Timestamp end,
                                            const QString& marker) {
    return JSONValue::object({
                                 {QStringLiteral("summary"), JSONValue::string(title)},
                                 {QStringLiteral("description"), JSONValue::string(QStringLiteral("Added with Brenvix."))},
                                 {QStringLiteral("start"), timeMember(start)},
                                 {QStringLiteral("end"), timeMember(end)},
                                 {QStringLiteral("transparency"), JSONValue::string(QStringLiteral("opaque"))},
                                 {QStringLiteral("extendedProperties"), privateMarker(kEventMarker, marker)},
                             })
        .toJson();
}

QByteArray CalendarClient::bookedEventBody(const QString& id, const QString& title, Timestamp start, Timestamp end,
                                           const std::vector<QString>& guests, const QString& marker) {
    // The guests are sent by address alone; an empty list gives an empty array, an event without
    // guests.
    std::vector<JSONValue> attendees;
    for (const QString& guest : guests)
        attendees.push_back(JSONValue::object({{QStringLiteral("email"), JSONValue::string(guest)}}));
    // The id is chosen by the caller. Google refuses a second insert under an id already in use,
    // so a repeated booking can't create a second event.
    return JSONValue::object({
                                 {QStringLiteral("id"), JSONValue::string(id)},
                                 {QStringLiteral("summary"), JSONValue::string(title)},
                                 {QStringLiteral("start"), timeMember(start)},
                                 {QStringLiteral("end"), timeMember(end)},
                                 {QStringLiteral("attendees"), JSONValue::array(std::move(attendees))},
                                 {QStringLiteral("extendedProperties"), privateMarker(kEventMarker, marker)},
                             })
        .toJson();
}

// A patch replaces a list as a whole. `attendeesOmitted` tells Google that this one is partial, so
// it updates the user's entry; without it the other guests would be dropped from the event.
QByteArray CalendarClient::answerBody(const QString& email, RSVP answer) {
    return JSONValue::object({
                                 {QStringLiteral("attendeesOmitted"), JSONValue::boolean(true)},
                                 {QStringLiteral("attendees"),
                                  JSONValue::array({JSONValue::object({
                                      {QStringLiteral("email"), JSONValue::string(email)},
                                      {QStringLiteral("responseStatus"), JSONValue::string(enumText(answer))},
                                  })})},
                             })
        .toJson();
}

std::shared_ptr<CalendarClient> calendarClient(AppModel& model, const GoogleAccount& account) {
    // A client from the maker is returned as it is: `stillWanted` is not set on it here, so the
    // maker has to do so if it is needed.
    if (maker())
        return maker()(account);
    auto client = std::make_shared<CalendarClient>(account);
    // Holds a guarded pointer, not the model itself: the client may outlive the model, and lost
    // writes are then no longer read back.
    client->stillWanted = [alive = ModelPointer(&model)] { return !alive.isNull(); };
    return client;
}

// An empty maker restores the default construction. Clients already handed out are not affected.
void setCalendarClientMaker(CalendarClientMaker made) { maker() = std::move(made); }

} // namespace brx
