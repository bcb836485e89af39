/*
 * Checks how calendar JSON becomes the values the rest of the program works with: decoded events,
 * meetings, join links, held and busy time, invitations and awaited answers. Inline JSON goes
 * through decodeJson as a single event or a whole page, and eventsOfPage turns a decoded page into
 * its events. The conversion functions then take those events and give no value when one does not
 * qualify. Cases mostly sit in tables that pair an input with its expected result, where an empty
 * text or -1 stands for no result. The invitation tests measure their times from a fixed now.
 */
#include "google/CalendarEvent.h"
#include "google/EventInvitations.h"
#include "google/EventMeetings.h"
#include "google/EventTimes.h"

#include "foundation/Iso8601.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Text.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx::calendar_event_test {
namespace {

using test::q;

// Decodes one event for the tests that need a readable one. A failure is recorded with the JSON
// and the decoder's message, and a default event is returned, so the calling test runs on instead
// of stopping here.
CalendarEvent event(const char* json) {
    const std::expected<CalendarEvent, DecodeError> read = decodeJson<CalendarEvent>(QByteArray(json));
    EXPECT_TRUE(read) << json << ": " << (read ? "" : test::str(read.error().message()));
    return read.value_or(CalendarEvent{});
}

// The text must be a full timestamp the parser accepts, because the result is dereferenced without
// a check.
Timestamp at(const char* iso) { return *parseISO8601Date(q(iso)); }

// Missing optional members and unknown ones are tolerated, but a member that is present with the
// wrong type fails the whole event, however deep it sits.
TEST(CalendarEventDecoding, OnlyTheIdIsNeededAndWrongTypesFailTheEvent) {
    const CalendarEvent bare = event(R"({"id":"e1","unknown":{"deep":[1,2]}})");
    // Comparing with an event that has nothing but its id set shows that the unknown member left
    // no trace in any compared field.
    CalendarEvent onlyId;
    onlyId.id = q("e1");
    EXPECT_EQ(bare, onlyId);

    const CalendarEvent full = event(R"({"id":"e2","attendees":[{"email":"a@x.com"},{"self":true,"resource":false}],
        "organizer":{"email":"o@x.com","self":true},"extendedProperties":{"shared":{"brenvixHold":"c1"}},
        "start":{"date":"2025-03-10"},"conferenceData":{"entryPoints":[{"entryPointType":"video"}]}})");
    ASSERT_EQ(full.attendeeList().size(), 2u);
    // The first attendee carries neither flag, so an absent self or resource has to read as false.
    EXPECT_FALSE(full.attendeeList()[0].self());
    EXPECT_FALSE(full.attendeeList()[0].room());
    EXPECT_TRUE(full.attendeeList()[1].self());
    EXPECT_TRUE(full.organizer->self());
    // Shared properties are not the user's private markers.
    EXPECT_FALSE(full.extendedProperties->mine);
    EXPECT_FALSE(full.marker(kHoldMarker));
    // A start that holds just a date has no instant, so startTime is empty for all-day events.
    EXPECT_FALSE(full.startTime());

    // One text for each way to fail: the required id is missing, a top-level member has the wrong
    // type, and a nested attendee member has the wrong type.
    for (const char* bad : {R"({"summary":"no id"})", R"({"id":"a","summary":5})", R"({"id":"a","attendees":[{"self":"yes"}]})"})
        EXPECT_FALSE(decodeJson<CalendarEvent>(QByteArray(bad))) << bad;
    // The reply to a creation needs a text id under exactly that key: ID in capitals does not
    // count, and an empty body is an error rather than an empty reply.
    for (const char* bad : {R"({})", R"({"id":5})", R"({"ID":"h1"})", ""})
        EXPECT_FALSE(decodeJson<calendarwire::Created>(QByteArray(bad))) << bad;
    EXPECT_EQ(decodeJson<calendarwire::Created>(QByteArray(R"({"id":"h1","kind":"x"})"))->id, q("h1"));
    // A reply without attendees still decodes. The list stays unset, which callers can tell apart
    // from a failed read.
    EXPECT_FALSE(decodeJson<calendarwire::Guests>(QByteArray(R"({"etag":"1"})"))->attendees);
}

// Items are decoded one by one, so a bad one is dropped and noted in skipped while its neighbours
// are kept in their order.
TEST(CalendarEventsPage, AnEventThatDoesNotReadCostsOnlyItself) {
    const struct {
        const char* what;
        const char* page;
        std::vector<QString> kept;
        // One entry for each dropped item: its id where that could be read as text, otherwise an
        // empty text. Three items without a usable id therefore give three empty entries, so the
        // number of losses stays visible.
        TextList skipped;
    } cases[] = {
        {"no items", "{}", {}, {}},
        {"a title of the wrong type among good events",
         R"({"items":[{"id":"a"},{"id":"b","summary":5},{"id":"c"}]})", {"a", "c"}, {"b"}},
        {"a wrong type deep inside", R"({"items":[{"id":"a","attendees":[{"self":"yes"}]},{"id":"c"}]})", {"c"}, {"a"}},
        {"no id, an id that is no text, an empty id",
         R"({"items":[{"summary":"x"},{"id":7,"summary":"y"},{"id":"","summary":"z"},{"id":"c"}]})", {"c"}, {"", "", ""}},
        {"an item that is no object", R"({"items":["event",null,{"id":"c"}]})", {"c"}, {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = decodeJson<calendarwire::Events>(QByteArray(c.page));
        ASSERT_TRUE(page) << page.error().message().toStdString();
        EXPECT_EQ(page->skipped, c.skipped);
        std::vector<QString> kept;
        // items is unset when the page has no such member, as in the first case, and that counts
        // as an empty list.
        for (const CalendarEvent& e : page->items.value_or(std::vector<CalendarEvent>{}))
            kept.push_back(e.id);
        EXPECT_EQ(kept, c.kept);
    }
    // A page that is not JSON, or whose own members have the wrong type, is
    // no page at all.
    for (const char* bad : {R"({"items":{}})", R"({"items":[{"id":"a"},)", R"({"nextPageToken":3})", R"({"timeZone":[]})", ""})
        EXPECT_FALSE(decodeJson<calendarwire::Events>(QByteArray(bad))) << bad;
}

// The order of precedence is the offset in the time itself, then the event's own zone if it is
// known, then the page's zone. On 12 March 2025 New York is four hours behind UTC, so 09:00 there
// is 13:00Z, while the same wall time in Tokyo, nine hours ahead, is 00:00Z.
TEST(CalendarEventsPage, ATimeWithoutAnOffsetIsReadInItsOwnZoneElseTheCalendars) {
    const struct {
        const char* what;
        const char* pageZone; // none: the page names no zone
        const char* start;    // the members of "start"
        // Empty where no instant can be worked out. For the skipped wall time, 02:30 does not
        // exist on 9 March in New York, and the expected value is the jump itself, 02:00 at five
        // hours behind UTC, which is 07:00Z, not 07:30Z.
        std::optional<Timestamp> read;
    } cases[] = {
        {"an offset wins over every zone", "America/New_York", R"("dateTime":"2025-03-12T09:00:00+01:00")",
         at("2025-03-12T08:00:00Z")},
        {"the calendar's zone", "America/New_York", R"("dateTime":"2025-03-12T09:00:00")", at("2025-03-12T13:00:00Z")},
        {"with fractional seconds", "America/New_York", R"("dateTime":"2025-03-12T09:00:00.250")",
         at("2025-03-12T13:00:00.250Z")},
        {"the event's own zone first", "America/New_York",
         R"("dateTime":"2025-03-12T09:00:00","timeZone":"Asia/Tokyo")", at("2025-03-12T00:00:00Z")},
        {"an own zone nobody knows gives way to the calendar's", "America/New_York",
         R"("dateTime":"2025-03-12T09:00:00","timeZone":"Mars/Olympus")", at("2025-03-12T13:00:00Z")},
        {"only the event's own zone", nullptr, R"("dateTime":"2025-03-12T09:00:00","timeZone":"Europe/Berlin")",
         at("2025-03-12T08:00:00Z")},
        {"a wall time the clocks skip is taken when they jump", "America/New_York",
         R"("dateTime":"2025-03-09T02:30:00")", at("2025-03-09T07:00:00Z")},
        {"no zone at all", nullptr, R"("dateTime":"2025-03-12T09:00:00")", std::nullopt},
        {"an all-day event", "America/New_York", R"("date":"2025-03-12")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The zone member brings its own trailing comma, so leaving it out still gives valid JSON.
        const QString json =
            QStringLiteral(R"({%1"items":[{"id":"e","start":{%2}}]})")
                .arg(c.pageZone ? QStringLiteral(R"("timeZone":"%1",)").arg(q(c.pageZone)) : QString(), q(c.start));
        auto page = decodeJson<calendarwire::Events>(json.toUtf8());
        ASSERT_TRUE(page) << page.error().message().toStdString();
        // The page is moved in, so it must not be read after this call.
        const std::vector<CalendarEvent> events = calendarwire::eventsOfPage(std::move(*page));
        // An event whose time cannot be resolved, or that is all-day, still comes back; it merely
        // has no start time.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].startTime(), c.read);
    }
}

// Titles and times are private, so the log may name an event by its id and nothing else.
TEST(CalendarEventsPage, WhatIsLeftOutIsLoggedByItsIdAlone) {
    // Three items cause a line each: bad1 has a start of the wrong type, the second has no id, and
    // late1 has a time without an offset or any zone to read it in.
    auto page = decodeJson<calendarwire::Events>(QByteArray(
        R"({"items":[{"id":"bad1","summary":"Dinner with Ana","start":5},{"summary":"Therapy"},)"
        R"({"id":"late1","summary":"Call","start":{"dateTime":"2025-03-12T09:00:00"}},{"id":"ok"}]})"));
    ASSERT_TRUE(page);
    // Capture begins after decoding, so the lines counted below come from eventsOfPage.
    test::LogCapture log;
    const std::vector<CalendarEvent> events = calendarwire::eventsOfPage(std::move(*page));
    // late1 is logged but kept, and with ok that makes two. The two that did not decode are gone.
    ASSERT_EQ(events.size(), 2u);
    const QString lines = log.all();
    EXPECT_EQ(log.lines.size(), 3u) << lines.toStdString();
    EXPECT_TRUE(lines.contains(u"bad1")) << lines.toStdString();
    EXPECT_TRUE(lines.contains(u"late1")) << lines.toStdString();
    // 2025 is looked for as well, to catch a log line that repeats the unresolved start time.
    for (const char* text : {"Dinner", "Therapy", "Call", "2025"})
        EXPECT_FALSE(lines.contains(QLatin1String(text))) << text;
}

TEST(MeetingsFromEvents, WhoIsInItAndHowTheUserAnswered) {
    // Shared members without the outer braces, which withTimes adds. The half second in the end
    // checks that fractions survive into the meeting.
    const char* timed = R"("start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T09:30:00.500Z"})";
    // The joined text is a temporary that lives until event has returned, so passing its pointer
    // is fine as long as event decodes before returning.
    const auto withTimes = [&](const char* rest) { return event((std::string("{") + timed + "," + rest + "}").c_str()); };

    // Only the user: not a meeting, unless the text carries a call link.
    EXPECT_FALSE(meetingFrom(withTimes(R"("id":"a","attendees":[{"email":"me@x.com","self":true}])")));
    const std::optional<Meeting> zoom =
        meetingFrom(withTimes(R"("id":"a","description":"Join: https://acme.zoom.us/j/123.")"));
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->attendees.empty());
    // The full stop that ends the sentence in the description is not part of the link.
    EXPECT_EQ(zoom->joinURL, Url(q("https://acme.zoom.us/j/123")));
    EXPECT_EQ(zoom->title, q("Untitled meeting"));
    EXPECT_EQ(zoom->end, at("2025-03-10T09:30:00.500Z"));

    // Both have another guest and would otherwise be meetings; a cancelled event and one the user
    // declined are left out.
    for (const char* skipped : {R"("id":"c","status":"cancelled","attendees":[{"email":"a@x.com"}])",
                                R"("id":"d","attendees":[{"email":"a@x.com"},{"self":true,"responseStatus":"declined"}])"})
        EXPECT_FALSE(meetingFrom(withTimes(skipped))) << skipped;
    // Guests do not make an all-day event a meeting, since it has no start or end time.
    EXPECT_FALSE(meetingFrom(event(R"({"id":"allday","start":{"date":"2025-03-10"},"end":{"date":"2025-03-11"},
        "attendees":[{"email":"a@x.com"}]})")));

    // The organiser, listed already in another case, is not added twice.
    const std::optional<Meeting> listed = meetingFrom(withTimes(R"("id":"m","summary":"Plan",
        "organizer":{"email":"Ana@X.com","displayName":"Ana"},
        "attendees":[{"email":"ana@x.com","responseStatus":"accepted"},{"email":"room@x.com","resource":true},
                     {"email":"bo@x.com"},{"email":"me@x.com","self":true,"responseStatus":"tentative"}],
        "transparency":"transparent","htmlLink":"http://calendar.google.com/e","iCalUID":"u1","recurringEventId":"s1")"));
    ASSERT_TRUE(listed);
    // The room and the user are left out, and a guest without a responseStatus counts as
    // needsAction. Ana's entry is marked as organising but keeps its own empty name: the
    // organizer's displayName is not copied over.
    EXPECT_EQ(listed->attendees,
              (Meeting::AttendeeList{{q(""), q("ana@x.com"), Meeting::Answer::accepted, true},
                                     {q(""), q("bo@x.com"), Meeting::Answer::needsAction, false}}));
    EXPECT_TRUE(listed->isTentative);
    EXPECT_TRUE(listed->maybeByMe);
    EXPECT_FALSE(listed->confirmedByMe);
    EXPECT_FALSE(listed->htmlLink); // only https pages
    EXPECT_EQ(listed->uid, q("u1"));
    EXPECT_EQ(listed->recurringEventId, q("s1"));

    // Whether an organizer missing from the attendees is added. Group and resource calendars, the
    // user and anyone without an address are not. The notcalendar row shows that the domain has to
    // match at a dot, not merely end in the same letters.
    struct Organizer {
        const char* organizer;
        bool added;
    } organizers[] = {
        {R"({"email":"Cy@x.com","displayName":"Cy"})", true},
        {R"({"email":"team@group.calendar.google.com"})", false},
        {R"({"email":"r1@resource.calendar.google.com"})", false},
        {R"({"email":"cy@notcalendar.google.com"})", true},
        {R"({"email":"me@x.com","self":true})", false},
        {R"({"email":""})", false},
        {R"({"displayName":"Nobody"})", false},
    };
    for (const Organizer& o : organizers) {
        const std::string rest = std::string(R"("id":"o","attendees":[{"email":"bo@x.com"}],"organizer":)") + o.organizer;
        const std::optional<Meeting> m = meetingFrom(withTimes(rest.c_str()));
        ASSERT_TRUE(m) << o.organizer;
        // bo is the one listed guest, so an added organizer makes two.
        EXPECT_EQ(m->attendees.size(), o.added ? 2u : 1u) << o.organizer;
        if (o.added) {
            EXPECT_TRUE(m->attendees.back().organizes);
            // The organizer object holds no answer, so it stays unset instead of counting as
            // needsAction.
            EXPECT_FALSE(m->attendees.back().answer);
        }
    }

    const std::optional<Meeting> accepted = meetingFrom(withTimes(R"("id":"t","transparency":"transparent",
        "attendees":[{"email":"a@x.com"},{"self":true,"responseStatus":"accepted"}])"));
    // Transparency makes a meeting tentative even after the user accepted, whereas maybeByMe
    // follows the user's own answer. The two flags must not be merged.
    EXPECT_TRUE(accepted->isTentative && accepted->confirmedByMe && !accepted->maybeByMe);
    const std::optional<Meeting> mine = meetingFrom(withTimes(R"("id":"t","organizer":{"self":true},
        "attendees":[{"email":"a@x.com"}])"));
    // Organising counts as confirming, though the user is not among the attendees here.
    EXPECT_TRUE(mine->organizedByMe && mine->confirmedByMe && !mine->isTentative);
}

// The conference's video entry comes first, then hangoutLink, then links found in the location and
// the description. A video address or hangoutLink with an unusable scheme ends the search with no
// link, even if a good one follows in a later member.
TEST(MeetingsFromEvents, JoinLinksAreWebLinksToKnownServicesOnly) {
    struct Case {
        // The raw strings need the ~ delimiter because the javascript case contains a closing
        // bracket followed by a quote, which would end a plain one.
        const char* members;
        // In free text the host must be a known service or a subdomain of one: acme.webex.com
        // passes, evilzoom.us and zoom.us.evil.com do not. A bare host gains https, but an ftp
        // link or a mail address on a known host is passed over. The first match wins, so
        // teams.microsoft.com is taken before whereby.com.
        const char* link; // none when empty
    } cases[] = {
        {R"~("conferenceData":{"entryPoints":[{"entryPointType":"phone","uri":"tel:1"},
            {"entryPointType":"video","uri":"https://meet.google.com/abc"}]})~", "https://meet.google.com/abc"},
        {R"~("conferenceData":{"entryPoints":[{"entryPointType":"video","uri":"file:///etc/passwd"}]},
            "hangoutLink":"https://meet.google.com/x")~", ""},
        {R"~("conferenceData":{"entryPoints":[{"entryPointType":"video","uri":"zoommtg://zoom.us/join?confno=1"}]})~", ""},
        {R"~("conferenceData":{"entryPoints":[{"entryPointType":"video"},{"entryPointType":"video","uri":"https://x.com"}]},
            "hangoutLink":"https://meet.google.com/h")~", "https://meet.google.com/h"},
        {R"~("hangoutLink":"javascript:alert(1)","description":"https://zoom.us/j/1")~", ""},
        {R"~("location":"https://evilzoom.us/j/1 or https://zoom.us.evil.com/j/2")~", ""},
        {R"~("location":"Room 4","description":"<a href=\"https://acme.webex.com/meet/x\">join</a>")~",
         "https://acme.webex.com/meet/x"},
        {R"~("location":"teams.microsoft.com/l/meetup-join/1, later whereby.com/r")~",
         "https://teams.microsoft.com/l/meetup-join/1"},
        {R"~("description":"first https://example.com/a then https://teams.live.com/meet/9")~",
         "https://teams.live.com/meet/9"},
        {R"~("description":"ftp://zoom.us/j/1 bo@zoom.us around.co")~", "https://around.co"},
        {R"~("location":"Kitchen")~", ""},
    };
    for (const Case& c : cases) {
        const CalendarEvent e = event((std::string(R"~({"id":"j",)~") + c.members + "}").c_str());
        const std::optional<Url> link = eventJoinLink(e);
        EXPECT_EQ(link ? link->text : QString(), q(c.link)) << c.members;
    }
}

// A hold marker claims the time even when the event is transparent or declined, and held time is
// not reported as busy too. Without a marker, a timed event counts as busy if it has no guests, is
// not transparent and was not declined.
TEST(HeldAndBusyTime, MarkersMeetingsAndAllDayEvents) {
    struct Case {
        const char* event;
        // With both markers the hold decides: heldFor is card2 and isEvent is 0. An event marker
        // alone gives its own value and 1. No marker helps an event that is all-day or of zero
        // length.
        const char* held; // title|heldFor|isEvent, empty for none
        const char* busy; // title, empty for none
    } cases[] = {
        {R"({"id":"h","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T10:00:00Z"},
            "transparency":"transparent","attendees":[{"self":true,"responseStatus":"declined"}],
            "extendedProperties":{"private":{"brenvixHold":"card1"}}})", "Held|card1|0", ""},
        {R"({"id":"b","summary":"Plan","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T10:00:00Z"},
            "extendedProperties":{"private":{"brenvixEvent":"plan:1","brenvixHold":"card2"}}})", "Plan|card2|0", ""},
        {R"({"id":"e","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T10:00:00Z"},
            "extendedProperties":{"private":{"brenvixEvent":"plan:2"}}})", "Held|plan:2|1", ""},
        {R"({"id":"s","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T10:00:00Z"}})", "", "Busy"},
        {R"({"id":"g","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T10:00:00Z"},
            "attendees":[{"email":"a@x.com"}]})", "", ""},
        {R"({"id":"z","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T09:00:00Z"},
            "extendedProperties":{"private":{"brenvixHold":"c"}}})", "", ""},
        {R"({"id":"f","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T10:00:00Z"},
            "transparency":"transparent"})", "", ""},
        {R"({"id":"d","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T10:00:00Z"},
            "attendees":[{"self":true,"responseStatus":"declined"}]})", "", ""},
        {R"({"id":"a","start":{"date":"2025-03-10"},"end":{"date":"2025-03-11"},
            "extendedProperties":{"private":{"brenvixHold":"c"}}})", "", ""},
    };
    for (const Case& c : cases) {
        const CalendarEvent e = event(c.event);
        const std::optional<HeldTime> held = heldTimeFrom(e);
        // Joins the three fields into one text, so a row can state them together and a missing
        // value compares as empty.
        const QString heldText =
            held ? held->title + u'|' + held->heldFor + u'|' + QString::number(int(held->isEvent)) : QString();
        EXPECT_EQ(heldText, q(c.held)) << c.event;
        const std::optional<BusyBlock> busy = busyBlockFrom(e);
        EXPECT_EQ(busy ? busy->title : QString(), q(c.busy)) << c.event;
    }

    // All-day days are whole days in the calendar's zone, the end exclusive.
    const Calendar berlin{QTimeZone("Europe/Berlin")};
    // Just the first two give an interval. The others have zero length, mix a time with a date,
    // end on the day they start, write the month with one digit, are cancelled or are transparent.
    const std::vector<CalendarEvent> events = {
        event(R"({"id":"a","start":{"date":"2025-03-10"},"end":{"date":"2025-03-11"}})"),
        event(R"({"id":"t","start":{"dateTime":"2025-03-10T09:00:00+01:00"},"end":{"dateTime":"2025-03-10T10:00:00+01:00"}})"),
        event(R"({"id":"z","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"dateTime":"2025-03-10T09:00:00Z"}})"),
        event(R"({"id":"m","start":{"dateTime":"2025-03-10T09:00:00Z"},"end":{"date":"2025-03-11"}})"),
        event(R"({"id":"r","start":{"date":"2025-03-11"},"end":{"date":"2025-03-11"}})"),
        event(R"({"id":"x","start":{"date":"2025-3-10"},"end":{"date":"2025-03-11"}})"),
        event(R"({"id":"c","status":"cancelled","start":{"date":"2025-03-10"},"end":{"date":"2025-03-11"}})"),
        event(R"({"id":"f","transparency":"transparent","start":{"date":"2025-03-10"},"end":{"date":"2025-03-11"}})"),
    };
    // Berlin is an hour ahead of UTC on this date, so 10 March starts at 23:00Z on the 9th and
    // lasts 86400 seconds.
    EXPECT_EQ(busyIntervals(events, berlin),
              (std::vector<DateInterval>{{at("2025-03-09T23:00:00Z"), 86400}, {at("2025-03-10T08:00:00Z"), 3600}}));
    // Across the change to summer time the day is 23 hours long.
    EXPECT_EQ(busyInterval(event(R"({"id":"s","start":{"date":"2025-03-30"},"end":{"date":"2025-03-31"}})"), berlin),
              (DateInterval{at("2025-03-29T23:00:00Z"), 82800}));
}

// One event of the invitations table, written from its parts.
struct Invite {
    // Mixed case on purpose, to show where the address is lowered and where it is kept. The cases
    // use designated initialisers, which must follow the order of these fields, so moving one
    // breaks them.
    const char* organizer = R"({"email":"Boss@X.com"})";
    int guests = 1;          // open answers, besides the user
    int answered = 0;        // guests who answered
    int rooms = 0;
    int blank = 0; // open guests without an address
    // The user's whole attendee entry; an empty text leaves the user out of the list.
    const char* self = R"({"self":true,"responseStatus":"needsAction"})";
    // Seconds after now; the event ends 1800 seconds later.
    double startIn = 3 * 86400;
    bool allDay = false;
    // Seconds before now, or unset to leave created out of the JSON.
    std::optional<double> createdAgo = 2 * 86400;
    // Further members, written with a leading comma because they are appended to the finished
    // ones.
    const char* extra = "";
};

// Builds the JSON text and decodes it, so the invitation tests run through the same decoder as
// real events.
CalendarEvent inviteEvent(const Invite& i, const QString& id, Timestamp now) {
    QStringList attendees;
    if (*i.self)
        attendees << q(i.self);
    for (int n = 0; n < i.guests; ++n)
        attendees << QStringLiteral(R"({"email":"G%1@x.com","displayName":"G%1","responseStatus":"needsAction"})").arg(n);
    for (int n = 0; n < i.answered; ++n)
        attendees << QStringLiteral(R"({"email":"a%1@x.com","responseStatus":"accepted"})").arg(n);
    for (int n = 0; n < i.blank; ++n)
        attendees << QStringLiteral(R"({"responseStatus":"needsAction"})");
    for (int n = 0; n < i.rooms; ++n)
        attendees << QStringLiteral(R"({"email":"r%1@x.com","resource":true})").arg(n);
    // The date is fixed rather than derived from now: it is the day after the 10 March that the
    // tests use. The end stays a timestamp even here.
    const QString start = i.allDay ? QStringLiteral(R"({"date":"2025-03-11"})")
                                   : QStringLiteral(R"({"dateTime":"%1"})").arg(formatISO8601Date(now + i.startIn));
    QString json = QStringLiteral(R"({"id":"%1","attendees":[%2],"start":%3,"end":{"dateTime":"%4"})")
                       .arg(id, attendees.join(u','), start, formatISO8601Date(now + i.startIn + 1800));
    if (*i.organizer)
        json += QStringLiteral(R"(,"organizer":%1)").arg(q(i.organizer));
    if (i.createdAgo)
        json += QStringLiteral(R"(,"created":"%1")").arg(formatISO8601Date(now - *i.createdAgo));
    json += q(i.extra) + u'}';
    return event(json.toUtf8().constData());
}

// Invitations allow at most 8 attendees, the user included and rooms not. Awaited answers allow at
// most 8 guests besides the user, need a start after now and less than 604800 seconds ahead, and
// need created to be at least 86400 seconds old. The rows sit on both sides of each bound.
TEST(Invitations, ReceivedSentAndAwaitedAtTheirBounds) {
    const Timestamp now = at("2025-03-10T10:00:00Z");
    // Serves both as organizer and as the user's attendee entry, and carries no answer. meOpen
    // adds an open one, to show that the user is not counted among the pending guests.
    const char* mine = R"({"email":"me@x.com","self":true})";
    const char* meOpen = R"({"email":"me@x.com","self":true,"responseStatus":"needsAction"})";
    struct Case {
        const char* name;
        Invite invite;
        bool invitation;
        // Looser than awaited: size, start and repetition do not matter, but created and at least
        // one guest with an address do. A guest without an address can thus be awaited in an event
        // that is no sent invite.
        bool sent;
        int awaited; // pending guests, -1 for none
    } cases[] = {
        {"an invitation", {}, true, false, -1},
        {"8 attendees besides rooms", {.guests = 7, .rooms = 3}, true, false, -1},
        {"9 attendees", {.guests = 8}, false, false, -1},
        {"the user answered", {.self = R"({"self":true,"responseStatus":"accepted"})"}, false, false, -1},
        {"no self entry", {.self = ""}, false, false, -1},
        {"all-day", {.allDay = true}, false, false, -1},
        {"cancelled", {.extra = R"(,"status":"cancelled")"}, false, false, -1},
        {"mine with 8 guests", {.organizer = mine, .guests = 2, .answered = 6, .self = meOpen}, false, true, 2},
        {"mine with 9 guests", {.organizer = mine, .guests = 2, .answered = 7, .self = mine}, false, true, -1},
        {"mine, rooms only", {.organizer = mine, .guests = 0, .rooms = 2, .self = mine}, false, false, -1},
        {"mine, starts at now + 7 days", {.organizer = mine, .self = mine, .startIn = 604800}, false, true, -1},
        {"mine, starts just before", {.organizer = mine, .self = mine, .startIn = 604799}, false, true, 1},
        {"mine, starts now", {.organizer = mine, .self = mine, .startIn = 0}, false, true, -1},
        {"mine, sent a day ago", {.organizer = mine, .self = mine, .createdAgo = 86400}, false, true, 1},
        {"mine, sent a second later", {.organizer = mine, .self = mine, .createdAgo = 86399}, false, true, -1},
        {"mine, no created", {.organizer = mine, .self = mine, .createdAgo = std::nullopt}, false, false, -1},
        {"mine, all answered", {.organizer = mine, .guests = 0, .answered = 2, .self = mine}, false, true, -1},
        {"mine, repeating", {.organizer = mine, .self = mine, .extra = R"(,"recurringEventId":"s")"}, false, true, -1},
        {"mine, guest without address", {.organizer = mine, .guests = 0, .blank = 1, .self = mine}, false, false, 1},
        {"mine, all-day", {.organizer = mine, .self = mine, .allDay = true}, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarEvent e = inviteEvent(c.invite, q("e1"), now);
        // All cases share the id e1, so a set carried over from one could change the result of the
        // next.
        QSet<QString> seen;
        EXPECT_EQ(invitationFrom(e, seen).has_value(), c.invitation);
        EXPECT_EQ(sentInviteFrom(e).has_value(), c.sent);
        const std::optional<triage::AwaitedRSVP> awaited = awaitedRSVPFrom(e, now);
        EXPECT_EQ(awaited ? int(awaited->pending.size()) : -1, c.awaited);
    }

    const std::optional<triage::AwaitedRSVP> awaited =
        awaitedRSVPFrom(inviteEvent({.organizer = mine, .guests = 2, .answered = 1, .self = mine}, q("e"), now), now);
    // a0 has answered and is absent. Pending guests keep their names, have lowered addresses and
    // leave the answer unset.
    EXPECT_EQ(awaited->pending, (Meeting::AttendeeList{{q("G0"), q("g0@x.com"), std::nullopt, false},
                                                       {q("G1"), q("g1@x.com"), std::nullopt, false}}));
    // The sent invite lists guests who answered as well as open ones, again with lowered addresses
    // and without the user.
    EXPECT_EQ(sentInviteFrom(inviteEvent({.organizer = mine, .guests = 1, .answered = 1, .self = mine}, q("e"), now))->guests,
              (QSet<QString>{q("g0@x.com"), q("a0@x.com")}));

    QSet<QString> seen;
    const Invitation plain = *invitationFrom(inviteEvent({}, q("e1"), now), seen);
    // Without a displayName the address is shown as written, while organizerEmail holds the
    // lowered form for comparing.
    EXPECT_EQ(plain.organizer, q("Boss@X.com"));
    EXPECT_EQ(plain.organizerEmail, q("boss@x.com"));
    EXPECT_EQ(plain.title, q("Untitled meeting"));
    EXPECT_EQ(plain.sentAt, now - 2 * 86400);
    EXPECT_EQ(plain.end, now + 3 * 86400 + 1800);
    // Neither an organizer nor created is required of an invitation, unlike a sent invite, which
    // needs created.
    const Invitation nobody =
        *invitationFrom(inviteEvent({.organizer = "", .createdAgo = std::nullopt}, q("e"), now), seen);
    EXPECT_EQ(nobody.organizer, q("Someone"));
    EXPECT_FALSE(nobody.organizerEmail || nobody.sentAt);
}

TEST(Invitations, ASeriesGivesOneInvitationFromItsFirstOpenInstance) {
    const Timestamp now = at("2025-03-10T10:00:00Z");
    const char* series = R"(,"recurringEventId":"weekly")";
    const std::vector<CalendarEvent> both = {inviteEvent({.extra = series}, q("w1"), now),
                                             inviteEvent({.startIn = 10 * 86400, .extra = series}, q("w2"), now)};
    const std::vector<Invitation> one = invitations(both);
    ASSERT_EQ(one.size(), 1u);
    // The invitation takes the series id in place of the instance's, so it stands for the whole
    // series.
    EXPECT_EQ(one[0].id, q("weekly"));
    EXPECT_EQ(one[0].start, now + 3 * 86400);

    // The first instance is already accepted. It must not use up the series, or the open second
    // one would be lost. Its start ten days ahead is no obstacle, as the seven-day limit applies
    // to awaited answers.
    const std::vector<CalendarEvent> secondOpen = {
        inviteEvent({.self = R"({"self":true,"responseStatus":"accepted"})", .extra = series}, q("w1"), now),
        inviteEvent({.startIn = 10 * 86400, .extra = series}, q("w2"), now)};
    ASSERT_EQ(invitations(secondOpen).size(), 1u);
    EXPECT_EQ(invitations(secondOpen)[0].start, now + 10 * 86400);

    // Instances the user organises are each a sent invite, never awaited.
    const char* mine = R"({"email":"me@x.com","self":true})";
    const std::vector<CalendarEvent> ours = {inviteEvent({.organizer = mine, .self = mine, .extra = series}, q("o1"), now),
                                             inviteEvent({.organizer = mine, .self = mine, .extra = series}, q("o2"), now)};
    EXPECT_EQ(sentInvites(ours).size(), 2u);
    EXPECT_TRUE(awaitedRSVPs(ours, now).empty());
    EXPECT_TRUE(invitations(ours).empty());
}

} // namespace
} // namespace brx::calendar_event_test
