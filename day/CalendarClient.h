#pragma once

// A Google account's calendar: the week's invitations, meetings, awaited
// answers and sent invites, and the answer to an invitation.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/MailRefs.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CalendarRead.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"
#include "triage/AwaitedInvitations.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

// An invitation the user received and has not answered.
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

// Still missing: the Google Calendar requests (the events of the primary
// calendar, paged, and the attendee answer). Until they exist this client's
// reads give nothing and its answer fails; every call is logged and counted
// as a stand-in call, so nothing claims an answer went out. Tests give their
// own client through `setCalendarClientMaker`.
class CalendarClient {
  public:
    // What a read of two weeks from a start gives.
    struct Week {
        std::vector<Invitation> invitations;
        // No further page was left.
        bool complete = false;
        std::vector<Meeting> meetings;
        std::vector<triage::AwaitedRSVP> awaited;
        std::vector<SentInvite> sentInvites;
    };

    explicit CalendarClient(GoogleAccount account = {});
    virtual ~CalendarClient() = default;

    // The events of the account's primary calendar from `start` to two weeks
    // later (single events by start time, 250 a page, at most 4 pages).
    virtual QCoro::Task<std::expected<Week, RequestError>> readWeek(Timestamp start) const;
    // The meetings of the account's primary calendar between `from` and
    // `until`, in the calendar's order.
    virtual QCoro::Task<std::expected<std::vector<Meeting>, RequestError>> meetings(Timestamp from,
                                                                                   Timestamp until) const;
    // Answers the invitation `eventId` as the user's own attendee entry.
    // Fails with "You're not a guest on this invitation anymore" when the
    // event has no such attendee, and with the request's failure otherwise.
    virtual QCoro::Task<std::expected<void, RequestError>> respond(QString eventId, RSVP answer) const;
    // The calendar details read at `now`: the meetings from a day before
    // `now` to the start of `now`'s day in `calendar` plus 8 days.
    virtual QCoro::Task<std::expected<CalendarRead, RequestError>> readCalendar(Timestamp now,
                                                                                Calendar calendar) const;

    const GoogleAccount& account() const { return account_; }

    // How many calls reached the stand-in since start.
    static int standInCalls();

  private:
    GoogleAccount account_;
};

class AppModel;

// The calendar client of `account`.
using CalendarClientMaker = std::function<std::shared_ptr<CalendarClient>(const GoogleAccount& account)>;
std::shared_ptr<CalendarClient> calendarClient(AppModel& model, const GoogleAccount& account);
// Replaces how clients are made (tests); an empty maker restores the default.
void setCalendarClientMaker(CalendarClientMaker maker);

} // namespace brx
