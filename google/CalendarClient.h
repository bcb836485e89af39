#pragma once

// A Google account's primary calendar: the listing of its events and the
// reads built on it (the day, the calendar details, the meetings that ended,
// the invitations of two weeks), the writes the system makes (holds, moves,
// deletions, answers to invitations) and the checks of one event.

#include "google/CalendarEvent.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/GoogleAPI.h"
#include "model/MailRefs.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CalendarRead.h"
#include "model/records/GoogleAccount.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/AwaitedRSVP.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

// An invitation the user received and has not answered: `id` is the series
// id of a repeating event; `organizer` the organiser's name, else address,
// else "Someone"; `organizerEmail` lowercased.
struct Invitation {
    QString id;
    QString title;
    Timestamp start;
    QString organizer;
    std::optional<QString> organizerEmail;
    std::optional<Url> link;
    std::optional<Timestamp> sentAt;
    std::optional<Timestamp> end;
    friend bool operator==(const Invitation&, const Invitation&) = default;
};

// An invite the user sent: `guests` are the lower-cased addresses of the
// guests who are neither the user nor a room.
struct SentInvite {
    QString id;
    QString title;
    Timestamp sentAt;
    QSet<QString> guests;
    friend bool operator==(const SentInvite&, const SentInvite&) = default;
};

// The events of a window, in start order; `complete` when the listing ended
// before its page limit (false when no page was asked for).
struct EventsPage {
    std::vector<CalendarEvent> events;
    bool complete = false;
};

// What the day read sorts the day's events into, each in event order.
struct DayRead {
    std::vector<Meeting> meetings;
    std::vector<HeldTime> heldTimes;
    std::vector<BusyBlock> busyBlocks;
};

// What a read of two weeks from a start gives.
struct ReadInvitations {
    std::vector<Invitation> invitations;
    // No further page was left.
    bool complete = false;
    std::vector<Meeting> meetings;
    std::vector<triage::AwaitedRSVP> awaited;
    std::vector<SentInvite> sent;
};

// How a write of one event failed: `error` is the write's own failure. With
// `mayHaveArrived` its answer said nothing sure of it (the connection broke
// after the request went, no answer came in time, a gateway's 5xx, or an
// answer that can't be read) and reading the event back could not tell
// whether the change is there: the user is told it may already be.
// Without it the change surely did not take effect.
struct WriteFailure {
    WriteFailure(RequestError failure, bool arrived = false) : error(std::move(failure)), mayHaveArrived(arrived) {}
    RequestError error;
    bool mayHaveArrived = false;

    // Why the user can't be told more of a write that may have arrived:
    // "Google didn't confirm it and Brenvix couldn't check." (not the lost
    // connection's words, which read as being offline).
    static QString unconfirmedReason();
};

// Every operation acts on the account's primary calendar and fails with the
// error of its first failing request, unchanged. An event id goes into an
// address as one path segment only: an empty id, ".", "..", one holding "/"
// or a control character, or one over 1,024 characters is refused before
// anything is sent.
class CalendarClient {
  public:
    template <class T> using Result = QCoro::Task<std::expected<T, RequestError>>;
    template <class T> using Written = QCoro::Task<std::expected<T, WriteFailure>>;

    static constexpr int kDayPageSize = 50;
    static constexpr int kPageSize = 250;
    static constexpr int kMostPages = 4;
    static constexpr qsizetype kLongestEventId = 1024;

    explicit CalendarClient(GoogleAccount account = {});
    virtual ~CalendarClient() = default;

    GoogleAPI api;
    // Asked before a lost answer is read back: false once whoever asked for
    // the write is gone, and nothing more is sent on its behalf (the write
    // then ends as one that may have arrived). None: always read back.
    std::function<bool()> stillWanted;

    // The events collection, and one event's address.
    std::expected<QUrl, RequestError> eventsURL() const;
    std::expected<QUrl, RequestError> eventURL(const QString& eventId) const;

    // The events from `from` to `until`, single instances by start time,
    // `pageSize` a page and at most `pages` pages.
    virtual Result<EventsPage> events(Timestamp from, Timestamp until, int pageSize, int pages) const;
    // Half an hour back to the start of the day after tomorrow (at least 12
    // hours ahead): one page of 50.
    virtual Result<DayRead> readDay(Timestamp now, Calendar calendar) const;
    // A day back to the start of the day 8 days on: up to 4 pages of 250.
    virtual Result<CalendarRead> readCalendar(Timestamp now, Calendar calendar) const;
    // The meetings that ended after `from` and not later than `until` (one
    // page of 250).
    virtual Result<std::vector<Meeting>> meetingsEnded(Timestamp from, Timestamp until) const;
    // Two weeks (of 86,400 s days) from `from`: up to 4 pages of 250.
    virtual Result<ReadInvitations> readInvitations(Timestamp from) const;

    // A private, busy hold marked with `heldFor`; gives the new event's id.
    virtual Result<QString> placeHold(QString title, QString description, Timestamp start, Timestamp end,
                                      QString heldFor) const;
    // A plain busy event of the user's own marked with `marker`
    // (`plannedEventBody`); gives the new event's id.
    virtual Result<QString> addEvent(QString title, Timestamp start, Timestamp end, QString marker) const;
    // The events from `from` to `until` whose private property `key` is
    // `value` (one page of 250): how a write that may have happened after a
    // lost answer is found again before anything is written twice. A page
    // without "items" fails: it can't say the write isn't there.
    virtual Result<std::vector<CalendarEvent>> markedEvents(QString key, QString value, Timestamp from,
                                                            Timestamp until) const;
    // The writes of one event below go out once. When the answer of one is
    // lost (answerWasLost), the event is read back before anything is
    // reported: the change found there is a success as if the answer had
    // come, one not found is the write's own failure, and a read that fails
    // too is a failure that may have arrived. Nothing is sent again.
    //
    // New times for an event; guests are told only with `notify`.
    virtual Written<void> moveEvent(QString eventId, Timestamp start, Timestamp end, bool notify) const;
    // Deletes an event; one already gone (404 or 410) counts as deleted.
    virtual Written<void> deleteEvent(QString eventId) const;
    // Answers the invitation `eventId` as the user's own attendee entry.
    // Fails with "You're not a guest on this invitation anymore" when the
    // event has no such attendee with an address, before anything is written.
    virtual Written<void> respond(QString eventId, RSVP answer) const;
    // The event's id, status and times as the calendar has them now; none
    // when it is gone (404, 410, or cancelled).
    Result<std::optional<CalendarEvent>> eventNow(QString eventId) const;
    // A write that failed so may still have been carried out: anything but
    // a failure that says it was not (errorMeansNotSent), so a lost answer,
    // a time-out, a gateway's 5xx or a 2xx that can't be read.
    static bool answerWasLost(const RequestError& error);
    // The user organises the event and nobody but rooms is on it.
    virtual Result<bool> isYoursAlone(QString eventId) const;
    // Someone besides the user and rooms is on it, or it has a call.
    virtual Result<bool> hasGuestsOrCall(QString eventId) const;

    // The bodies of the writes, as JSON documents.
    static QByteArray plannedEventBody(const QString& title, Timestamp start, Timestamp end, const QString& marker);
    static QByteArray bookedEventBody(const QString& id, const QString& title, Timestamp start, Timestamp end,
                                      const std::vector<QString>& guests, const QString& marker);
    static QByteArray answerBody(const QString& email, RSVP answer);
    // A time as the Calendar API is sent it: UTC, whole seconds, "Z".
    static QString timeText(Timestamp t);

    const GoogleAccount& account() const { return account_; }

  private:
    GoogleAccount account_;
};

class AppModel;

// The calendar client of `account`.
using CalendarClientMaker = std::function<std::shared_ptr<CalendarClient>(const GoogleAccount& account)>;
std::shared_ptr<CalendarClient> calendarClient(AppModel& model, const GoogleAccount& account);
// Replaces how clients are made (for tests and the benchmarks); an empty
// maker restores the default.
void setCalendarClientMaker(CalendarClientMaker maker);

} // namespace brx
