// The model's one-second tick: the clock, the per-second turns of the other
// areas, meeting reminders, the invite notice, due bookings and held sends.

#include "shell/TickSteps.h"
#include "day/MeetingItems.h"

#include "agents/AgentStartsTick.h"
#include "agents/PhoneAsks.h"
#include "capture/PersonReminders.h"
#include "capture/PhoneCaptures.h"
#include "day/AllClearDays.h"
#include "day/Booking.h"
#include "day/DayNotes.h"
#include "day/SlackPlanPost.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/TickHandOffs.h"
#include "sending/PerformSend.h"
#include "sending/SendReports.h"
#include "service/LeaseTick.h"
#include "shell/Tasks.h"
#include "slack/SlackLease.h"
#include "slack/SlackTicks.h"
#include "ui/Notifier.h"

#include "model/records/SlotStartText.h"
#include "model/records/FirstName.h"
#include "model/TickGate.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr double kPhoneCapturesEvery = 60; // seconds
constexpr double kRemindFromBefore = 60;   // seconds before a meeting's start
constexpr double kRemindUntilAfter = 120;  // seconds after it, not included

} // namespace

shell::TickHandOffs shell::defaultTickHandOffs() {
    return shell::TickHandOffs{
        [](AppModel& m, QString id) { return sending::performSend(m, std::move(id)); },
        [](AppModel& m, QString card, DateInterval slot, std::optional<Meeting> moving) {
            return day::carryOutBooking(m, std::move(card), slot, std::move(moving));
        },
        [](AppModel& m) { return capture::takePhoneCaptures(m); },
        [](AppModel& m) { return day::sendMorningSummary(m); },
        [](AppModel& m) { return slack::postSlackPlan(m); },
        [](AppModel& m) { return service::takeAgentStarts(m); }};
}

void shell::tick(AppModel& model) {
    list::advanceClock(model, envOf(model).clock->now());
    service::leaseTick(model);
    sending::deliverSendReportsIfDue(model);
    slack::slackLeaseTick(model);
    slack::slackCatchUpRetryTick(model);
    updateKeepAwake(model);
    capture::bringUpMeetingReminders(model);
    day::recordAllClearDay(model);
    shell::askForPhoneCaptures(model);
    agents::tendPhoneAsks(model);
    service::agentStartsTick(model, tickHandOffs(model).takeAgentStarts);
    shell::postMeetingReminders(model);
    day::postDayNotifications(model);
    shell::showWaitingInviteNotice(model);
    shell::completeDueBookings(model);
    shell::startHeldSends(model);
}

void shell::askForPhoneCaptures(AppModel& model) {
    // Off, the run only tries again to drop the old key at the service.
    if (!(coreState(model).prefs().phoneCaptureOn || capture::PhoneKeyState::of(model).dropPending()) ||
        !intervalHasPassed(dayState(model).capturesTakenAt, coreState(model).exactNow, kPhoneCapturesEvery))
        return;
    dayState(model).capturesTakenAt = coreState(model).exactNow;
    handOff(tickHandOffs(model).takePhoneCaptures(model), "phone captures");
}

void shell::postMeetingReminders(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    // The reminders due now, found first: posting reads the model again.
    std::vector<std::pair<Meeting, double>> due;
    for (const Meeting& meeting : coreState(model).meetings()) {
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
        if (!dayState(model).notified.insert(id).second) continue;
        const std::vector<Loop> open = shell::openLoopsForMeeting(model, meeting);
        const Preferences& p = coreState(model).prefs();
        const Notifier::Text text = p.simpleWindow && !p.classicLook
                                        ? Notifier::meetingHeadsUpSimple(meeting, open, s)
                                        : Notifier::meetingHeadsUp(meeting, open, s);
        listState(model).notifier->post(id, {}, text.title, text.body, Notifier::Weight::needsYou,
                                        NotifierKind::meetings, meeting.joinURL);
    }
}

void shell::showWaitingInviteNotice(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    QString card;
    DateInterval slot;
    for (const auto& [id, booking] : dayState(model).bookingAt()) {
        if (booking.afterSend && booking.at > now) {
            card = id;
            slot = booking.slot;
            break;
        }
    }
    if (card.isEmpty())
        return;
    ToastOffer offer = ToastOffer::cancelInvite(card);
    if (coreState(model).toast() && coreState(model).toast()->offer &&
        *coreState(model).toast()->offer == offer)
        return;
    const Loop* loop = findLoop(model, card);
    if (!loop)
        return;
    Toast notice = Toast::plain(QStringLiteral("Inviting ") + firstName(loop->counterpart) + QStringLiteral(" to ") +
                                    slotStartText(slot),
                                now);
    notice.offer = std::move(offer);
    coreState(model).setToast(std::move(notice));
}

void shell::completeDueBookings(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    // The bookings due as they stood when the step began.
    std::vector<std::pair<QString, PendingBooking>> due;
    for (const auto& [card, booking] : dayState(model).bookingAt())
        if (booking.at <= now)
            due.emplace_back(card, booking);
    for (auto& [card, booking] : due) {
        const Loop* loop = findLoop(model, card);
        if (loop && loop->status == Loop::Status::sending)
            continue; // it waits until the reply has gone
        // A booking taken back by an earlier one's work is not carried out.
        if (!dayState(model).bookingAt().contains(card)) continue;
        dayState(model).mutateBookingAt([&](TextMap<PendingBooking>& pending) { pending.erase(card); });
        // A booking whose card is gone is still carried out.
        handOff(tickHandOffs(model).completeBooking(model, card, booking.slot, std::move(booking.moving)),
                "booking");
    }
}

void shell::startHeldSends(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    TextList due;
    // A card whose draft is open for editing waits until the edit ends:
    // what goes is the text the user sees, never half of an edit.
    const std::optional<QString>& editing = coreState(model).editingLoopID();
    for (const Loop& loop : coreState(model).loops())
        if (loop.status == Loop::Status::sending && loop.sendAt && *loop.sendAt <= now && loop.id != editing &&
            std::find(due.begin(), due.end(), loop.id) == due.end())
            due.push_back(loop.id);
    for (const QString& id : due) {
        // The send time goes first, so the next tick finds nothing to send.
        list::markSendStarted(model, id);
        handOff(tickHandOffs(model).performSend(model, id), "send");
    }
}

} // namespace brx
