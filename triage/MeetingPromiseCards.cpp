/*
 * Turns the promises found in one meeting into cards on the list, then posts at most one
 * notification for the whole batch. Each promise is judged for whether the step is the user's,
 * matched to an attendee, given its addresses and to-do score, checked against existing tasks and
 * added. Both the judging and the same-task check suspend, so after each one the model, the
 * connection and the card's id are looked at again before anything is written.
 */
#include "triage/MeetingPromiseCards.h"
#include "model/OwnAddresses.h"

#include "ai/AIClients.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "meetings/MeetingPeople.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/Meeting.h"
#include "model/records/TitleVoice.h"
#include "triage/SameTask.h"
#include "triage/Triage.h"
#include "triage/TriageEngine.h"
#include "triage/WrittenPromises.h"
#include "ui/GistLine.h"
#include "ui/NotifierKind.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// A step the triage is this sure of is the user's; below it a promise to the
// user themself is dropped and a card is left out of the notification.
constexpr double kOwnStepScore = 0.3;
// The notification is news only this long after the meeting's end.
constexpr double kNoticeWithin = 6 * 3600;

// The triage's own judge: whether the step is the user's, asked of the
// decisions model when there is a triage; unjudged without one.
QCoro::Task<triage::StepVerdict> triageJudge(ModelPointer model, std::optional<Triage> judging,
                                             GranolaNotes::FoundPromise step, Meeting meeting,
                                             QString account) {
    if (!judging || !model)
        co_return triage::StepVerdict{};
    HttpClient& http = envOf(*model).http ? *envOf(*model).http : HttpClient::shared();
    const QString userName = coreState(*model).prefs().firstName;
    // The model is not touched after this wait, so the pointer needs no second test here; the
    // caller makes it.
    const std::optional<double> owns =
        co_await judging->userOwnsStep(http, std::move(step), std::move(meeting), std::move(account), userName);
    // A judgment that did not come back counts as unjudged, not as a score of 0, which would mark
    // the step as not the user's.
    if (!owns)
        co_return triage::StepVerdict{};
    co_return triage::StepVerdict{*owns, false};
}

bool stillConnected(const ModelPointer& model) {
    return model && dayState(*model).granolaConnected();
}

} // namespace

// Maps the score onto the to-do scale in two straight pieces that meet at 0.5, so kOwnStepScore
// lands exactly on the 0.5 that addMeetingPromises counts from: 0.15 gives 0.25, 0.3 gives 0.5,
// 0.65 gives 0.75. Scores outside 0 to 1 are clamped; an unjudged or non-finite one gives none.
std::optional<double> triage::stepTodo(const StepVerdict& verdict) {
    if (verdict.unjudged || !std::isfinite(verdict.score))
        return std::nullopt;
    const double s = verdict.score;
    if (s <= 0)
        return 0.0;
    if (s < kOwnStepScore)
        return s / kOwnStepScore * 0.5;
    if (s <= 1)
        return 0.5 + (s - kOwnStepScore) / (1 - kOwnStepScore) * 0.5;
    return 1.0;
}

// `first` is worded only when `count` is 1; larger counts name just the number and the meeting.
Notifier::Text triage::meetingPromisesNotice(const Loop& first, std::size_t count, const QString& meetingTitle,
                                             bool simpleLook) {
    const QString from = QStringLiteral("From ") + meetingTitle;
    if (count == 1) {
        if (simpleLook)
            return {Notifier::loopText(first), QStringLiteral("You said you'd do it in ") + meetingTitle};
        return {from, gist::gistText(first) + u'.'};
    }
    const QString things = QString::number(count) + QStringLiteral(" things you said you'd do");
    return {from, simpleLook ? things : things + u'.'};
}

// False means the model or the connection went away midway; cards added before that stay. True
// also covers a run that added nothing.
QCoro::Task<bool> triage::addMeetingPromises(AppModel& model, std::vector<GranolaNotes::FoundPromise> found,
                                             Meeting meeting, QString key, QString account, PromiseJudge judge) {
    const ModelPointer self(&model);
    if (!judge) {
        std::optional<Triage> judging;
        // With to-do mode off there is no triage, so each verdict is unjudged: promises to the
        // user themself are dropped and the other cards carry no to-do score.
        if (coreState(model).prefs().todoMode) judging = ai::makeTriage(model);
        judge = [self, judging, meeting, account](GranolaNotes::FoundPromise step) {
            return triageJudge(self, judging, std::move(step), meeting, account);
        };
    }
    std::size_t counted = 0;
    std::optional<Loop> firstCounted;

    for (std::size_t n = 0; n < found.size(); ++n) {
        const GranolaNotes::FoundPromise promise = found[n];
        // The number is the promise's place in `found`, counted even for skipped ones, so a repeat
        // run over the same list under the same key meets its own cards and adds none twice.
        const QString id = QStringLiteral("promise:") + key + u':' + QString::number(n);
        if (findLoop(model, id)) continue;
        const std::optional<Meeting::Attendee> attendee = meetings::matchAttendee(promise.person, meeting.attendees);

        StepVerdict verdict = co_await judge(promise);
        if (!stillConnected(self))
            co_return false;
        // NaN compares false with any threshold and would pass the own-step test below, so it is
        // turned into an unjudged verdict first.
        if (!std::isfinite(verdict.score))
            verdict = StepVerdict{};
        // Another task may have added this card while the judge was awaited.
        if (findLoop(model, id)) continue;

        // The user is among the attendees of their own calendar's meeting:
        // a promise to the attendee that is the user is one to themself.
        const QString person = lowercased(promise.person);
        const TextList own = allOwnAddresses(model);
        const auto isOwn = [&](const QString& address) {
            return std::ranges::find(own, lowercased(address.trimmed())) != own.end();
        };
        std::optional<QString> candidate;
        // Without a matching attendee the promise's person is itself tried as an address.
        const bool forMe = attendee ? isOwn(attendee->email) : isOwn(person);
        if (forMe) {
            if (verdict.unjudged || verdict.score < kOwnStepScore)
                continue;
        } else if (attendee) {
            candidate = attendee->email;
        } else if (person.contains(u'@')) {
            candidate = person;
        }

        meetings::PromiseAddresses addresses;
        // For a promise to the user themself the addresses stay empty, so the card names nobody to
        // write to.
        if (!forMe)
            addresses = meetings::promiseAddresses(promise.person, meeting.attendees, candidate);

        Loop card;
        card.id = id;
        card.source = Loop::Source::granola;
        card.kind = Loop::Kind::promise;
        card.status = Loop::Status::open;
        card.title = upperFirst(rewritePronouns(promise.what, TitleVoice::yours()));
        card.message = promise.said;
        card.counterpart = forMe      ? QString()
                           : attendee ? (attendee->name.isEmpty() ? attendee->email : attendee->name)
                                      : promise.person;
        card.counterpartEmail = addresses.address;
        card.why = QStringLiteral("From \u201C") + meeting.title + QStringLiteral("\u201D");
        card.rank = writtenPromiseRank(promise.due);
        card.receivedAt = meeting.end;
        card.todo = stepTodo(verdict);
        card.isDemo = false;
        PromiseRef ref;
        ref.meeting = meeting.title;
        ref.meetingEnd = meeting.end;
        ref.due = promise.due;
        // Read against the meeting's end, not the present, so the date does not shift with how
        // late the pass runs.
        if (promise.due)
            ref.dueDate = parseDueDate(QStringView(*promise.due), meeting.end, Calendar::current());
        ref.account = account;
        if (forMe)
            ref.forMe = true;
        ref.heldOff = addresses.heldOff;
        card.promise = std::move(ref);

        QCoro::Task<std::optional<QString>> finding = people::findSameTask(model, card, meeting.attendees);
        std::optional<QString> same = co_await std::move(finding);
        if (!stillConnected(self))
            co_return false;
        if (findLoop(model, id)) continue;
        if (same && !card.sameAs)
            card.sameAs = std::move(same);
        // An unjudged card counts; one scored 0.2 gets a to-do of about 0.33 and is listed but
        // left out of the notification.
        const bool counts = !card.todo || *card.todo >= 0.5;
        // Copied here because the card is moved into the list just below, and the notification
        // needs its id and text after the loop.
        if (counts && !firstCounted)
            firstCounted = card;
        addLoop(model, std::move(card));
        if (counts)
            ++counted;
    }

    // Cards already on the list were skipped above, so a run that adds no counted card stays
    // silent. The limit is exclusive: exactly six hours after the end, nothing is posted.
    if (!firstCounted || coreState(model).exactNow - meeting.end >= kNoticeWithin) co_return true;
    if (const std::shared_ptr<Notifier>& notifier = listState(model).notifier) {
        const Preferences& prefs = coreState(model).prefs();
        const Notifier::Text text =
            meetingPromisesNotice(*firstCounted, counted, meeting.title, prefs.simpleWindow && !prefs.classicLook);
        notifier->post(firstCounted->id, {}, text.title, text.body, Notifier::Weight::needsYou,
                       NotifierKind::fromMeetings, std::nullopt);
    }
    co_return true;
}

} // namespace brx
