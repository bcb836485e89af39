// The model's one-second tick: the clock, the per-second turns of the other
// areas, meeting reminders, the invite notice, due bookings and held sends.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"

#include "day/SlotStartText.h"
#include "google/FirstName.h"
#include "model/TickGate.h"

#include <algorithm>

namespace brx {

namespace {

constexpr double kPhoneCapturesEvery = 60; // seconds
constexpr double kRemindFromBefore = 60;   // seconds before a meeting's start
constexpr double kRemindUntilAfter = 120;  // seconds after it, not included

} // namespace

AppModel::TickHandOffs AppModel::defaultTickHandOffs() {
    return TickHandOffs{
        [](AppModel& m, QString id) { return m.performSend(std::move(id)); },
        [](AppModel& m, QString card, DateInterval slot, std::optional<Meeting> moving) {
            return m.completeBooking(std::move(card), slot, std::move(moving));
        },
        [](AppModel& m) { return m.takePhoneCaptures(); },
        [](AppModel& m) { return m.sendMorningSummary(); },
        [](AppModel& m) { return m.postMorningPlanToSlack(); }};
}

void AppModel::tick() {
    advanceClock(env().clock->now());
    leaseTick();
    sendReportsTick();
    slackLeaseTick();
    slackCatchUpRetryTick();
    updateKeepAwake();
    remindersTick();
    recordAllClearDay();
    askForPhoneCaptures();
    phoneAnswersTick();
    agentStartsTick();
    postMeetingReminders();
    postDayNotifications();
    showWaitingInviteNotice();
    completeDueBookings();
    startHeldSends();
}

void AppModel::askForPhoneCaptures() {
    if (!core().prefs().phoneCaptureOn ||
        !intervalHasPassed(day().capturesTakenAt, core().exactNow, kPhoneCapturesEvery))
        return;
    day().capturesTakenAt = core().exactNow;
    handOff(tickHandOffs.takePhoneCaptures(*this), "phone captures");
}

void AppModel::postMeetingReminders() {
    const Timestamp now = core().exactNow;
    // The reminders due now, found first: posting reads the model again.
    std::vector<std::pair<Meeting, double>> due;
    for (const Meeting& meeting : core().meetings()) {
        const double s = meeting.start - now;
        if (s > kRemindFromBefore || s <= -kRemindUntilAfter)
            continue;
        if (meeting.id.startsWith(QLatin1String("demo-")))
            continue;
        due.emplace_back(meeting, s);
    }
    for (const auto& [meeting, s] : due) {
        const QString id = QStringLiteral("meeting:") + meeting.id;
        // Marked before posting: a reminder that turns out muted is not tried
        // again in this run (two meetings with one id get one reminder).
        if (!day().notified.insert(id).second)
            continue;
        const std::vector<Loop> open = openLoopsForMeeting(meeting);
        const Preferences& p = core().prefs();
        const Notifier::Text text = p.simpleWindow && !p.classicLook
                                        ? Notifier::meetingReminderTextSimple(meeting, open, s)
                                        : Notifier::meetingReminderText(meeting, open, s);
        list().notifier->post(id, {}, text.title, text.body, Notifier::Weight::needsYou,
                              NotifierKind::meetings, meeting.joinURL);
    }
}

void AppModel::showWaitingInviteNotice() {
    const Timestamp now = core().exactNow;
    QString card;
    DateInterval slot;
    for (const auto& [id, booking] : day().bookingAt()) {
        if (booking.afterSend && booking.at > now) {
            card = id;
            slot = booking.slot;
            break;
        }
    }
    if (card.isEmpty())
        return;
    ToastOffer offer = ToastOffer::cancelInvite(card);
    if (core().toast() && core().toast()->offer && *core().toast()->offer == offer)
        return;
    const Loop* loop = findLoop(card);
    if (!loop)
        return;
    Toast notice = Toast::plain(QStringLiteral("Inviting ") + firstName(loop->counterpart) + QStringLiteral(" to ") +
                                    slotStartText(slot),
                                now);
    notice.offer = std::move(offer);
    core().setToast(std::move(notice));
}

void AppModel::completeDueBookings() {
    const Timestamp now = core().exactNow;
    // The bookings due as they stood when the step began.
    std::vector<std::pair<QString, PendingBooking>> due;
    for (const auto& [card, booking] : day().bookingAt())
        if (booking.at <= now)
            due.emplace_back(card, booking);
    for (auto& [card, booking] : due) {
        const Loop* loop = findLoop(card);
        if (loop && loop->status == Loop::Status::sending)
            continue; // it waits until the reply has gone
        // A booking taken back by an earlier one's work is not carried out.
        if (!day().bookingAt().contains(card))
            continue;
        day().mutateBookingAt([&](TextMap<PendingBooking>& pending) { pending.erase(card); });
        // A booking whose card is gone is still carried out.
        handOff(tickHandOffs.completeBooking(*this, card, booking.slot, std::move(booking.moving)), "booking");
    }
}

void AppModel::startHeldSends() {
    const Timestamp now = core().exactNow;
    TextList due;
    for (const Loop& loop : core().loops())
        if (loop.status == Loop::Status::sending && loop.sendAt && *loop.sendAt <= now &&
            std::find(due.begin(), due.end(), loop.id) == due.end())
            due.push_back(loop.id);
    for (const QString& id : due) {
        // The send time goes first, so the next tick finds nothing to send.
        markSendStarted(id);
        handOff(tickHandOffs.performSend(*this, id), "send");
    }
}

} // namespace brx
