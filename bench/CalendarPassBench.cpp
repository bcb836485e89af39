// The calendar part of one Google pass, the fake answering at once: the day
// page (50 events) and four pages of 250 events of the invitations read,
// 40 of them unanswered invitations, decoded and turned into meetings, held
// times, busy blocks, busy intervals and the invitation records.
#include "google/CalendarEvent.h"
#include "google/EventInvitations.h"
#include "google/EventMeetings.h"
#include "google/EventTimes.h"
#include "foundation/Iso8601.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

const Timestamp kNow = Timestamp::fromUnixSeconds(1797523200);

// One event of a busy calendar: meetings with guests and a call link, holds,
// solo blocks, all-day days, and every 25th an invitation waiting for the
// user's answer.
QString eventJson(int n) {
    const Timestamp start = kNow + 1800.0 * n;
    QString attendees = QStringLiteral(R"({"email":"me@x.com","self":true,"responseStatus":"%1"})")
                            .arg(n % 25 == 0 ? QStringLiteral("needsAction") : QStringLiteral("accepted"));
    for (int g = 0; g < n % 6; ++g)
        attendees += QStringLiteral(R"(,{"email":"guest%1@acme.com","displayName":"Guest %1","responseStatus":"accepted"})").arg(g);
    QString json = QStringLiteral(R"({"id":"ev%1","iCalUID":"ev%1@google.com","status":"confirmed","summary":"Meeting %1",)"
                                  R"("htmlLink":"https://www.google.com/calendar/event?eid=%1","created":"%2",)"
                                  R"("description":"Agenda for %1. Join at https://acme.zoom.us/j/%1 or call in.",)"
                                  R"("organizer":{"email":"%3"},"attendees":[%4])")
                       .arg(QString::number(n), formatISO8601Date(kNow - 3 * 86400),
                            n % 25 == 0 ? QStringLiteral("boss@acme.com") : QStringLiteral("me@x.com"), attendees);
    if (n % 10 == 7)
        json += QStringLiteral(R"(,"start":{"date":"2026-12-20"},"end":{"date":"2026-12-21"})");
    else
        json += QStringLiteral(R"(,"start":{"dateTime":"%1"},"end":{"dateTime":"%2"})")
                    .arg(formatISO8601Date(start), formatISO8601Date(start + 1800));
    if (n % 10 == 3)
        json += QStringLiteral(R"(,"extendedProperties":{"private":{"brenvixHold":"card%1"}})").arg(n);
    return json + u'}';
}

QByteArray page(int first, int count) {
    QStringList items;
    for (int n = first; n < first + count; ++n)
        items << eventJson(n);
    return (QStringLiteral(R"({"nextPageToken":"t","items":[)") + items.join(u',') + QStringLiteral("]}")).toUtf8();
}

void BM_CalendarPartOfOneGooglePass(benchmark::State& state) {
    const QByteArray day = page(0, 50);
    std::vector<QByteArray> pages;
    for (int p = 0; p < 4; ++p)
        pages.push_back(page(p * 250, 250));
    const Calendar calendar{QTimeZone("Europe/Berlin")};
    for (auto _ : state) {
        const auto dayPage = decodeJson<calendarwire::Events>(day);
        for (const CalendarEvent& e : *dayPage->items) {
            benchmark::DoNotOptimize(meetingFrom(e));
            benchmark::DoNotOptimize(heldTimeFrom(e));
            benchmark::DoNotOptimize(busyBlockFrom(e));
        }
        std::vector<CalendarEvent> events;
        for (const QByteArray& json : pages) {
            auto decoded = decodeJson<calendarwire::Events>(json);
            std::ranges::move(*decoded->items, std::back_inserter(events));
        }
        std::vector<Meeting> meetings;
        for (const CalendarEvent& e : events)
            if (std::optional<Meeting> m = meetingFrom(e))
                meetings.push_back(std::move(*m));
        const std::vector<Invitation> found = invitations(events);
        if (found.size() != 40)
            state.SkipWithError("expected 40 invitations");
        benchmark::DoNotOptimize(awaitedRSVPs(events, kNow));
        benchmark::DoNotOptimize(sentInvites(events));
        benchmark::DoNotOptimize(busyIntervals(events, calendar));
        benchmark::DoNotOptimize(meetings);
    }
}
BENCHMARK(BM_CalendarPartOfOneGooglePass)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
