#include "day/Booking.h"

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "google/CalendarEvent.h"
#include "google/EventTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelServices.h"
#include "model/ProblemTexts.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "model/records/MayHaveGone.h"
#include "model/records/Meeting.h"
#include "model/records/SlotStartText.h"
#include "sending/SendReports.h"
#include "triage/InvitePromises.h"
#include "triage/PickedSlot.h"
#include "ui/Sounds.h"

#include <QPointer>
#include <QRegularExpression>
#include <openssl/evp.h>

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

ErrorSource bookingProblemSource() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

const GoogleAccount* bookingAccount(const AppModel& model, const Loop& loop) {
    const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), loop);
    return account && account->email ? account : nullptr;
}

// A booking of the card is waiting out its undo time. One being carried out
// leaves the card offered: booking the same time again writes the same
// event id, which the calendar refuses a second time.
bool bookingPending(const AppModel& model, const QString& card) {
    return dayState(model).bookingAt().contains(card);
}

// The card was booked at the slot's start, by this booking's other press.
bool bookedAt(const AppModel& model, const QString& card, const DateInterval& slot) {
    const Loop* loop = findLoop(model, card);
    return loop && loop->booked && loop->booked->start == slot.start;
}

void queueBooking(AppModel& model, const QString& card, const DateInterval& slot, std::optional<Meeting> moving,
                  bool afterSend) {
    if (isPlanDue(model)) markPlanStarted(model);
    const Timestamp now = coreState(model).exactNow;
    dayState(model).mutateBookingAt([&](TextMap<PendingBooking>& pending) {
        pending[card] = PendingBooking{now + day::kBookingUndoSeconds, slot, std::move(moving), afterSend};
    });
    if (coreState(model).prefs().softSounds) Sounds::shared().play(Sounds::Cue::send, now);
}

void showBookingToast(AppModel& model, const QString& text, bool needsAttention) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.needsAttention = needsAttention;
    showToast(model, std::move(toast));
}

// The busy stretches over `slot` as every calendar says now (no kept copy),
// leaving out the booking's own event, known by its id or its card marker;
// none when a read fails.
QCoro::Task<std::optional<std::vector<DateInterval>>> freshBusyOver(ModelPointer model, DateInterval slot,
                                                                    QString card, QString eventID) {
    std::vector<std::shared_ptr<CalendarClient>> clients;
    for (const GoogleAccount& account : sourcesState(*model).googleAccounts())
        if (account.auth)
            clients.push_back(calendarClient(*model, account));
    std::vector<DateInterval> busy;
    for (const std::shared_ptr<CalendarClient>& client : clients) {
        const std::expected<EventsPage, RequestError> page =
            co_await client->events(slot.start, slot.end(), CalendarClient::kPageSize, 1);
        if (!page)
            co_return std::nullopt;
        for (const CalendarEvent& event : page->events) {
            if (event.id == eventID || event.marker(kEventMarker) == card)
                continue;
            if (std::optional<DateInterval> b = busyInterval(event, Calendar::current()))
                busy.push_back(*b);
        }
    }
    co_return busy;
}

// The address of the account whose calendar holds `meeting`, when known.
std::optional<QString> meetingHolder(const AppModel& model, const Meeting& meeting) {
    for (const auto& [address, meetings] : dayState(model).meetingsByAccount)
        if (std::ranges::any_of(meetings, [&](const Meeting& m) { return m.id == meeting.id; }))
            return address;
    return std::nullopt;
}

QString counterpartName(const Loop& loop, const QString& fallback) {
    const QString name = firstName(loop.counterpart);
    return name.isEmpty() ? fallback : name;
}

// The may-have-gone records of new bookings: "booking:" and the event id,
// under the card. One is saved before the insert leaves and stays while the
// insert may have been written unseen, so that no later booking of the card
// (after a restart too) inserts before it has looked that event up.
const QString kMaybeBooked = QStringLiteral("booking:");

void noteMaybeBooked(AppModel& model, const QString& card, const QString& eventID) {
    MayHaveGone entry;
    entry.card = card;
    entry.what = kMaybeBooked + eventID;
    entry.since = coreState(model).exactNow;
    sending::recordMayHaveGone(model, std::move(entry));
}

void forgetMaybeBooked(AppModel& model, const QString& card, const QString& eventID) {
    sending::clearGuardedMayHaveGone(model, card, kMaybeBooked + eventID);
}

std::vector<QString> maybeBooked(AppModel& model, const QString& card) {
    std::vector<QString> ids;
    for (const MayHaveGone& entry : sending::loadedSendReports(model).mayHaveGone)
        if (entry.card == card && entry.what && entry.what->startsWith(kMaybeBooked))
            ids.push_back(entry.what->mid(kMaybeBooked.size()));
    return ids;
}

bool liveAt(const CalendarEvent& event, const DateInterval& slot) {
    return event.startTime() == slot.start && event.endTime() == slot.end();
}

QString invitationMayHaveGone(const Loop& loop, const QString& email) {
    return QStringLiteral("The invitation to ") + counterpartName(loop, email) +
           QStringLiteral(" may already have gone: ") + WriteFailure::unconfirmedReason();
}

// The card is booked as `event`: the promises the invitation keeps are
// closed and the toast says so.
void noteBooked(AppModel& model, const Loop& loop, const QString& email, const QString& title, const HoldRef& event) {
    changeLoop(model, loop.id, [&](Loop& l) { l.booked = event; });
    triage::keepInvitePromisesAfterBooking(model, email, title, loop);
    showBookingToast(model,
                     QStringLiteral("Invited ") + counterpartName(loop, email) + QStringLiteral(" to ") +
                         slotStartText(DateInterval{event.start, event.end - event.start}),
                     false);
}

// Why a due booking was dropped: its card changed, or is gone. The card is
// named by its person when it still stands and has one.
QString staleBookingText(const Loop* card) {
    if (!card)
        return QStringLiteral("Didn't send the invite: the card is gone.");
    const QString name = firstName(card->counterpart);
    return QStringLiteral("Didn't send the invite: the card changed. Send it again from ") +
           (name.isEmpty() ? QStringLiteral("the card") : name + QStringLiteral("'s card")) +
           QStringLiteral(" if it's still right.");
}

} // namespace

QString day::bookingEventID(const QString& card, Timestamp start) {
    const QByteArray text =
        card.toUtf8() + '|' + QByteArray::number(qint64(std::trunc(start.unixSeconds())));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.constData(), size_t(text.size()), digest, &length, EVP_sha256(), nullptr);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
    return QStringLiteral("bv") + QString::fromLatin1(hex.left(40));
}

QString day::inviteTitle(const Loop& loop) {
    if (!loop.gmail)
        return loop.title;
    static const QRegularExpression prefix(QStringLiteral("^(re|fwd?):\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString subject = loop.gmail->subject;
    return subject.remove(prefix);
}

bool day::slotIsTheirProposal(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open || !loop.proposedFree)
        return false;
    const std::optional<DateInterval> slot = pickedSlot(model, loop);
    if (!slot || !(*slot == *loop.proposedFree))
        return false;
    return !loop.offeredEarlier || std::ranges::find(*loop.offeredEarlier, *slot) == loop.offeredEarlier->end();
}

std::optional<Meeting> day::meetingToMove(const AppModel& model, const Loop& loop) {
    if (!loop.counterpartEmail)
        return std::nullopt;
    const QString address = loop.counterpartEmail->toLower();
    const std::vector<Meeting>* looked = &coreState(model).meetings();
    if (const GoogleAccount* account = bookingAccount(model, loop))
        if (auto kept = dayState(model).meetingsByAccount.find(*account->email);
            kept != dayState(model).meetingsByAccount.end())
            looked = &kept->second;
    const Timestamp now = coreState(model).exactNow;
    std::optional<Meeting> found;
    for (const Meeting& meeting : *looked) {
        // A guest list of exactly that person: a group meeting is never moved.
        if (!meeting.organizedByMe || !(meeting.start > now) || meeting.id.startsWith(QLatin1String("demo-")) ||
            meeting.attendees.size() != 1 || meeting.attendees.front().email.toLower() != address)
            continue;
        if (found)
            return std::nullopt;
        found = meeting;
    }
    return found;
}

void day::book(AppModel& model, const QString& card, const DateInterval& slot) {
    const Loop* loop = findLoop(model, card);
    if (!loop)
        return;
    const std::optional<DateInterval> picked = pickedSlot(model, *loop);
    if (!picked || !(*picked == slot) || bookingPending(model, card))
        return;
    const QString name = firstName(loop->counterpart);
    queueBooking(model, card, slot, std::nullopt, true);
    Toast toast =
        Toast::plain(QStringLiteral("Inviting ") + name + QStringLiteral(" to ") + slotStartText(slot),
                     coreState(model).exactNow);
    toast.offer = ToastOffer::cancelInvite(card);
    coreState(model).setToast(std::move(toast));
}

void day::bookPickedTime(AppModel& model, const QString& card, std::optional<Meeting> moving) {
    const Loop* loop = findLoop(model, card);
    if (!loop || loop->status != Loop::Status::open)
        return;
    const std::optional<DateInterval> picked = pickedSlot(model, *loop);
    if (!picked || bookingPending(model, card))
        return;
    queueBooking(model, card, *picked, std::move(moving), false);
}

void day::cancelBooking(AppModel& model, const QString& card) {
    if (!dayState(model).bookingAt().contains(card)) return;
    dayState(model).mutateBookingAt([&](TextMap<PendingBooking>& pending) { pending.erase(card); });
    // The toast that offered to cancel it goes with it.
    const std::optional<Toast>& toast = coreState(model).toast();
    if (toast && toast->offer && *toast->offer == ToastOffer::cancelInvite(card))
        coreState(model).setToast(std::nullopt);
}

QCoro::Task<> day::carryOutBooking(AppModel& model, QString card, DateInterval slot, std::optional<Meeting> moving) {
    ModelPointer alive(&model);
    // A second press while the first was carried out: done already.
    if (bookedAt(model, card, slot))
        co_return;
    const Loop* found = findLoop(model, card);
    const GoogleAccount* account = found ? bookingAccount(model, *found) : nullptr;
    const std::optional<DateInterval> picked = found ? pickedSlot(model, *found) : std::nullopt;
    if (!found || !picked || !(*picked == slot) || !found->counterpartEmail || !account) {
        showBookingToast(model, staleBookingText(found), true);
        co_return;
    }
    if (found->isDemo) {
        showBookingToast(model, QStringLiteral("Sample only. Nothing was booked."), false);
        co_return;
    }
    const Loop loop = *found;
    const QString email = *loop.counterpartEmail;
    const QString eventID = bookingEventID(card, slot.start);
    const QString title = inviteTitle(loop);

    if (moving) {
        // The meeting keeps its own length, from the slot's start; it is
        // moved on the calendar that holds it.
        const Timestamp start = slot.start;
        const Timestamp end = start + (moving->end - moving->start);
        const GoogleAccount* holder = account;
        if (const std::optional<QString> address = meetingHolder(model, *moving))
            if (const GoogleAccount* a = googleAccountNamed(sourcesState(model).googleAccounts(), *address))
                holder = a;
        const QString holderAddress = holder->email.value_or(QString());
        const std::shared_ptr<CalendarClient> client = calendarClient(model, *holder);
        const std::expected<void, WriteFailure> moved = co_await client->moveEvent(moving->id, start, end, true);
        if (!alive)
            co_return;
        if (!moved) {
            // Unless the other press's request moved it meanwhile.
            if (!bookedAt(*alive, card, slot))
                recordProblem(*alive,
                              moved.error().mayHaveArrived
                                  ? moving->title +
                                        QStringLiteral(" may already have moved on Google Calendar: ") +
                                        WriteFailure::unconfirmedReason()
                                  : QStringLiteral("Couldn't move ") + moving->title + QStringLiteral(": ") +
                                        tryAgainByHand(describe(moved.error().error)),
                              bookingProblemSource());
            co_return;
        }
        changeLoop(*alive, card, [&](Loop& l) { l.booked = HoldRef{moving->id, holderAddress, start, end}; });
        showBookingToast(*alive, QStringLiteral("Moved ") + moving->title + QStringLiteral(" to ") + slotStartText(slot),
                         false);
        co_return;
    }

    const QString accountAddress = *account->email;
    const std::shared_ptr<CalendarClient> client = calendarClient(model, *account);
    // An earlier insert of this card whose answer was lost may have been
    // written: it is looked up before anything new goes out.
    for (const QString& earlier : maybeBooked(model, card)) {
        const std::expected<std::optional<CalendarEvent>, RequestError> found = co_await client->eventNow(earlier);
        if (!alive)
            co_return;
        if (!found) {
            recordProblem(*alive, invitationMayHaveGone(loop, email), bookingProblemSource());
            co_return;
        }
        forgetMaybeBooked(*alive, card, earlier);
        const std::optional<Timestamp> start = *found ? (*found)->startTime() : std::nullopt;
        const std::optional<Timestamp> end = *found ? (*found)->endTime() : std::nullopt;
        if (start && end) {
            noteBooked(*alive, loop, email, title, HoldRef{earlier, accountAddress, *start, *end});
            co_return;
        }
    }
    if (loop.proposedFree && *loop.proposedFree == slot) {
        const std::optional<std::vector<DateInterval>> busy = co_await freshBusyOver(alive, slot, card, eventID);
        if (!alive)
            co_return;
        if (busy && std::ranges::any_of(*busy, [&](const DateInterval& b) {
                return b.end() > slot.start && b.start < slot.end();
            })) {
            showBookingToast(*alive,
                             QStringLiteral("Didn't send the invite: ") + slotStartText(slot) +
                                 QStringLiteral(" is taken on your calendar now."),
                             true);
            co_return;
        }
    }

    const std::expected<QUrl, RequestError> events = client->eventsURL();
    std::optional<RequestError> failure;
    // The insert may have been written though nothing showed it: its record
    // stays for the next booking of the card to look up.
    bool unsettled = false;
    QString booked = eventID;
    if (!events) {
        failure = events.error();
    } else {
        const QUrl url = withQuery(*events, {{QStringLiteral("sendUpdates"), QStringLiteral("all")}});
        const QByteArray body =
            CalendarClient::bookedEventBody(eventID, title, slot.start, slot.end(), {email}, card);
        noteMaybeBooked(*alive, card, eventID);
        std::expected<calendarwire::Created, RequestError> created =
            co_await client->api.post<calendarwire::Created>(url, body);
        if (!alive)
            co_return;
        if (!created && isHttpError(created.error(), GoogleAPI::kService, 409)) {
            // An event with this id exists: it stands for this booking only
            // while it is live at the slot's times (one deleted or moved
            // since keeps its id).
            const std::expected<std::vector<CalendarEvent>, RequestError> marked =
                co_await client->markedEvents(kEventMarker, card, slot.start, slot.end());
            if (!alive)
                co_return;
            if (!marked) {
                failure = marked.error();
                unsettled = true;
            } else if (std::ranges::none_of(*marked, [&](const CalendarEvent& e) {
                           return e.id == eventID && liveAt(e, slot);
                       })) {
                forgetMaybeBooked(*alive, card, eventID);
                recordProblem(*alive,
                              QStringLiteral("Couldn't book it: the event for that time was removed or moved "
                                             "on your calendar."),
                              bookingProblemSource());
                co_return;
            }
        } else if (!created && CalendarClient::answerWasLost(created.error())) {
            // No answer, a 5xx, or a 2xx that can't be read: read back
            // before anything is said. Written at the slot is booked, not
            // there is the insert's own failure, and a read that fails too
            // leaves the invitation maybe sent.
            const std::expected<std::optional<CalendarEvent>, RequestError> found = co_await client->eventNow(eventID);
            if (!alive)
                co_return;
            if (!found) {
                recordProblem(*alive, invitationMayHaveGone(loop, email), bookingProblemSource());
                co_return;
            }
            if (!*found || !liveAt(**found, slot))
                failure = created.error();
        } else if (!created) {
            failure = created.error();
        } else if (!created->id.isEmpty()) {
            booked = created->id;
        }
    }
    if (!unsettled)
        forgetMaybeBooked(*alive, card, eventID);
    // The other press's request booked it meanwhile.
    if (failure && bookedAt(*alive, card, slot))
        co_return;
    if (failure) {
        // Unsettled, the invitation may have gone; else nothing books it
        // again but the user.
        recordProblem(*alive,
                      unsettled ? invitationMayHaveGone(loop, email)
                                : QStringLiteral("Couldn't book it: ") + tryAgainByHand(describe(*failure)),
                      bookingProblemSource());
        co_return;
    }
    noteBooked(*alive, loop, email, title, HoldRef{booked, accountAddress, slot.start, slot.end()});
}

} // namespace brx
