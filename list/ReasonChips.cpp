/*
 * Builds the short chips that tell why a card is in the list and how it stands. loopReasonChips
 * starts with a run shown from the cloud, chipsWithHold adds a hold that has not ended, and
 * kindChips deals with a failed or interrupted send before it hands over to the builder for the
 * card's kind. The limit shrinks by one for each chip put in front, and among the builders
 * replyChips is the one that reads it. The card and the model are only read; texts about time are
 * worked out from the model's current moment on each call.
 */
#include "list/ReasonChips.h"

#include "agents/AgentLaunch.h"
#include "agents/CloudRunStop.h"
#include "day/HoldTexts.h"
#include "day/OpenSlots.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "list/CardAction.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/RelationshipWeights.h"
#include "model/TurnSummary.h"
#include "model/records/AgentDraft.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CardWork.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"
#include "model/records/LocalTime.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/RelationshipTally.h"
#include "model/records/SendReport.h"
#include "model/records/ShortLabels.h"
#include "speech/SpeechWording.h"
#include "trackers/FixCards.h"
#include "trackers/FixNotes.h"
#include "trackers/KnownReporters.h"
#include "trackers/LinearSync.h"
#include "triage/AskCount.h"
#include "triage/Reminder.h"
#include "triage/WorkingAgent.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// Joins parts within a chip's text and also splits loop.why into its parts, so it has to match the
// separator that text is written with, spaces included.
const QString kSeparator = QStringLiteral(" \u00B7 ");
constexpr qint64 kDay = 86400;
constexpr qint64 kWeek = 7 * kDay;

// Dusk is for what wants attention, such as a passed time or a failure, and sea for other things
// worth a colour. A plain chip has no tint at all, which replyChips tests when it ranks the why
// chips.
ReasonChip dusk(QString text) { return {std::move(text), duskTint()}; }
ReasonChip sea(QString text) { return {std::move(text), seaTint()}; }
ReasonChip plain(QString text) { return {std::move(text), std::nullopt}; }

// One less room for the chips after one already taken; no limit stays none.
std::optional<int> lessOne(std::optional<int> limit) {
    if (!limit)
        return std::nullopt;
    // Stops at 0: 3 becomes 2, while 1 and 0 both become 0.
    return *limit <= 1 ? 0 : *limit - 1;
}

void append(std::vector<ReasonChip>& to, std::vector<ReasonChip> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

QString upperFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString counterpartFirst(const Loop& loop) { return firstName(loop.counterpart, QString()); }

// The age words for "Ended …" and "Wrote …": "just now", "5m ago" within a
// week; from a week on the day it was ("on Mar 3").
QString agoWords(Timestamp then, Timestamp now) {
    // Leans on shortAgo giving exactly "now" for a fresh moment. An age of just seven days already
    // takes the form with "on".
    const QString ago = shortAgo(then, now);
    if (ago == QLatin1String("now"))
        return QStringLiteral("just now");
    if (now - then < double(kWeek))
        return ago + QStringLiteral(" ago");
    return QStringLiteral("on ") + ago;
}

QString timeText(Timestamp at, const QString& skeleton) {
    return zonedSkeletonText(at, skeleton, QLocale(), Calendar::current().timeZone);
}

// A question mark that ends a sentence: followed by white space, a closing
// mark of emphasis, bracket or quote, or the end.
bool asksAQuestion(const QString& text) {
    // So "Ship it?" and "(ready?)" ask, while the mark in "page?id=4" is passed over and the
    // search goes on behind it.
    static const QString closers = QStringLiteral("*_)\"'\u201D\u2019");
    for (qsizetype i = text.indexOf(u'?'); i >= 0; i = text.indexOf(u'?', i + 1)) {
        if (i + 1 == text.size())
            return true;
        const QChar next = text.at(i + 1);
        if (next.isSpace() || closers.contains(next))
            return true;
    }
    return false;
}

// The chips of an agent turn's summary: a failure to look at in dusk, the
// others plain.
std::vector<ReasonChip> turnChips(const std::optional<TurnWork>& work) {
    std::vector<ReasonChip> chips;
    if (work)
        for (TurnEntry& entry : turnSummary(*work))
            chips.push_back(entry.failure ? dusk(std::move(entry.text)) : plain(std::move(entry.text)));
    return chips;
}

// The link of a customer fix's work: its pull request, else the page of its
// cloud run to open one from.
std::optional<Url> fixWorkLink(const Loop& loop) {
    // The pull request wins even when the run has a page too, since there is then nothing left to
    // open.
    if (loop.promise && loop.promise->pullRequest)
        return loop.promise->pullRequest->url;
    return trackers::pullRequestPage(loop);
}

std::vector<ReasonChip> replyChips(const Loop& loop, const AppModel& model, std::optional<int> limit) {
    const Timestamp now = coreState(model).exactNow;
    const std::vector<ReasonChip> why = whyChips(loop.why);
    // Without a limit all the why chips follow the first; with one, just the foremost does.
    const auto withWhy = [&](ReasonChip first) {
        std::vector<ReasonChip> chips{std::move(first)};
        if (!limit)
            chips.insert(chips.end(), why.begin(), why.end());
        else if (!why.empty())
            chips.push_back(why.front());
        return chips;
    };
    // Offered times that have passed or been taken end the method here, since the draft no longer
    // holds and the other reasons matter less. A moment equal to now already counts as passed.
    if (loop.timesOffered && *loop.timesOffered <= now && loop.hasDraft())
        return withWhy(dusk(QStringLiteral("The offered times have passed")));
    if (const std::optional<DateInterval> taken = day::takenOfferedSlot(model, loop))
        return withWhy(dusk(timeText(taken->start, QStringLiteral("EEEjmm")) + QStringLiteral(" is taken now")));

    // From here on the order is the rank of the chips: a limit cuts from the end, so what matters
    // most has to be added first.
    std::vector<ReasonChip> chips;
    if (loop.newToYou.value_or(false))
        chips.push_back(sea(QStringLiteral("New to you")));
    if (trackers::isCustomerReport(loop) && loop.judgment && loop.judgment->report)
        chips.push_back(dusk(customerReportLabel(*loop.judgment->report)));
    if (const std::optional<QString> note = trackers::autoStartSenderNote(model, loop))
        chips.push_back(dusk(*note));
    // The chip turns dusk when dueWords has something to say of the asked day, and is sea
    // otherwise.
    if (loop.askedBy && loop.askedByWords)
        if (const std::optional<QString> words = askByWords(model, loop))
            chips.push_back({*words, dueWords(model, loop.askedBy) ? duskTint() : seaTint()});
    if (const std::optional<QString> asked = triage::askedAgainLabel(loop))
        chips.push_back(dusk(*asked));
    if (loop.starred.value_or(false))
        chips.push_back(sea(QStringLiteral("Starred")));
    // The why chips are added in two goes: the tinted ones here, ahead of priority and habit, and
    // the plain ones last, where they are the first to be cut.
    for (const ReasonChip& chip : why)
        if (chip.tint)
            chips.push_back(chip);
    if (const std::optional<Person> person = loop.person(); person && isPriority(model, *person))
        chips.push_back(sea(QStringLiteral("Priority")));
    if (const Relationship* r = relationshipFor(model, loop); r && usuallyActsOn(*r))
        chips.push_back(plain(QStringLiteral("You usually answer ") + counterpartFirst(loop)));
    for (const ReasonChip& chip : why)
        if (!chip.tint)
            chips.push_back(chip);
    // A negative limit is raised to 0, since the cast to an unsigned size would turn it into a
    // huge one.
    if (limit && qsizetype(chips.size()) > *limit)
        chips.resize(std::size_t(std::max(0, *limit)));
    return chips;
}

std::vector<ReasonChip> askingChips(const Loop& loop, const AppModel& model) {
    std::vector<ReasonChip> chips{
        dusk(loop.kind == Loop::Kind::question ? QStringLiteral("Asking you") : QStringLiteral("Needs your OK"))};
    if (agentsState(model).phoneUnreachable().contains(loop.id))
        chips.push_back(dusk(phoneUnreachableReason()));
    return chips;
}

std::vector<ReasonChip> reviewChips(const Loop& loop, const AppModel& model) {
    std::vector<ReasonChip> chips;
    // The due label is looked up for Linear cards alone and stands ahead of the parts of the why
    // text.
    if (loop.source == Loop::Source::linear)
        if (const std::optional<QString> due = trackers::linearDueLabel(model, loop))
            chips.push_back(dusk(*due));
    for (const QString& part : loop.why.split(kSeparator))
        chips.push_back(plain(upperFirst(part)));
    return chips;
}

std::vector<ReasonChip> followUpChips(const Loop& loop, const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    // For these ids receivedAt is read as the day the item was due. The last part of the why text
    // makes the second chip, or "Linear" when there is no part.
    if (loop.id.startsWith(u"linear-wait:")) {
        const QStringList parts = loop.why.split(kSeparator, Qt::SkipEmptyParts);
        return {sea(wasDueWords(loop.receivedAt, now, calendar)),
                plain(parts.isEmpty() ? QStringLiteral("Linear") : parts.last())};
    }
    // A card with a promise ends here, so the count of days without a reply below is for cards
    // without one.
    if (loop.promise) {
        std::vector<ReasonChip> chips;
        if (const std::optional<QString> repeats = repeatsLabel(model, std::optional<PromiseRef>(*loop.promise)))
            chips.push_back(sea(*repeats));
        if (loop.promise->movedFrom)
            chips.push_back(plain(QStringLiteral("Moved from ") + *loop.promise->movedFrom));
        // The meeting wins over the why text, and both are clipped to keep the chip short.
        if (loop.promise->meeting)
            chips.push_back(plain(QStringLiteral("Said in ") + clippedText(28, *loop.promise->meeting)));
        else if (loop.why.startsWith(u"In their "))
            chips.push_back(plain(clippedText(40, loop.why)));
        return chips;
    }
    // A message that bounced gets this one chip: it did not arrive, so counting the days without a
    // reply would mislead.
    if (loop.bouncedFrom)
        return {dusk(QStringLiteral("Didn't reach ") + clippedText(28, *loop.bouncedFrom))};

    const double age = now - loop.receivedAt;
    // Cut down to whole days: 47 hours give 1 and read "since yesterday", as does anything less
    // than a day, while 48 hours read "in 2 days".
    const qint64 days = qint64(age / double(kDay));
    const QString word = loop.source == Loop::Source::github     ? QStringLiteral("review")
                         : loop.source == Loop::Source::calendar ? QStringLiteral("answer")
                                                                 : QStringLiteral("reply");
    const QString base = days <= 1 ? QStringLiteral("No ") + word + QStringLiteral(" since yesterday")
                                   : QStringLiteral("No ") + word + QStringLiteral(" in ") + QString::number(days) +
                                         QStringLiteral(" days");
    std::vector<ReasonChip> chips;
    if (loop.awayUntil) {
        QString away = counterpartFirst(loop) + u' ';
        // An end of absence still ahead reads "away until". Once it has passed, the calendar day
        // in the local zone decides, so a return earlier today reads "back today" and not "back
        // since".
        if (*loop.awayUntil > now)
            away += QStringLiteral("away until ") + timeText(*loop.awayUntil, QStringLiteral("EEEMMMd"));
        else if (localDate(*loop.awayUntil, calendar.timeZone) == localDate(now, calendar.timeZone))
            away += QStringLiteral("back today");
        else
            away += QStringLiteral("back since ") + dayWord(*loop.awayUntil, now, calendar);
        chips.push_back(sea(away));
    } else if (loop.autoReplyAt) {
        chips.push_back(sea(QStringLiteral("Automatic reply")));
    }
    chips.push_back(sea(base));
    if (loop.askedByWords && loop.askedBy) {
        // Measured against the start of today, so something asked for by today is not called
        // overdue yet. The chip goes to the front, before the away and no-reply chips.
        const std::optional<Timestamp> todayStart =
            localMoment(localDate(now, calendar.timeZone), QTime(0, 0), calendar.timeZone);
        if (todayStart && *loop.askedBy < *todayStart)
            chips.insert(chips.begin(), dusk(QStringLiteral("Was due ") + *loop.askedByWords));
    }
    // The wait so far, in seconds since receivedAt, is held against this person's usual pace. The
    // chip needs all of it: slower than usual, a known usual time and a phrase for that time.
    if (const Relationship* r = relationshipFor(model, loop); r && slowerThanUsual(*r, age))
        if (const std::optional<double> usual = theirUsualReplyTime(*r))
            if (const std::optional<QString> phrase = replyTimePhrase(*usual))
                chips.push_back(dusk(counterpartFirst(loop) + QStringLiteral(" usually answers ") + *phrase));
    return chips;
}

std::vector<ReasonChip> waitingChips(const Loop& loop) {
    // A wait in the terminal has this one chip; the turn's detail and summary are not looked at.
    if (loop.agent && loop.agent->tool == QLatin1String("terminal"))
        return {dusk(QStringLiteral("Waiting in the terminal"))};
    std::vector<ReasonChip> chips;
    if (loop.agent && loop.agent->detail && asksAQuestion(*loop.agent->detail))
        chips.push_back(dusk(QStringLiteral("Asking you")));
    // The summary's own waiting line is dropped so that it does not stand beside chips that say
    // more; it comes back below when nothing else was found.
    if (loop.agent)
        for (ReasonChip& chip : turnChips(loop.agent->work))
            if (chip.text != QLatin1String("Waiting for your next step"))
                chips.push_back(std::move(chip));
    if (chips.empty())
        chips.push_back(plain(QStringLiteral("Waiting for your next step")));
    return chips;
}

std::optional<ReasonChip> workChip(const Loop& loop, const PromiseRef& promise) {
    // The first rule that fits gives the one chip, so the order of the tests is their rank: an
    // unmerged fix's pull request, a branch, the cloud run, another pull request, then local work.
    const bool merged = promise.mergedAt.has_value();
    if (promise.pullRequest && promise.fixes && !merged)
        return sea(QStringLiteral("Ready for review \u00B7 #") + QString::number(promise.pullRequest->number));
    // Asked before the plain run chip below, which would otherwise hide that there is a page to
    // open.
    if (fixWorkLink(loop) && promise.cloudRun)
        return sea(QStringLiteral("Branch from ") + promise.cloudRun->agentName);
    // Once merged, the run has no more to tell, and the test falls through to the chip with the
    // merged pull request.
    if (promise.cloudRun && !merged)
        return promise.cloudRun->stoppedAt ? dusk(QStringLiteral("Stopped"))
                                           : sea(promise.cloudRun->agentName + QStringLiteral(" on it, in the cloud"));
    if (promise.pullRequest)
        return sea((merged ? QStringLiteral("Merged \u00B7 #") : QStringLiteral("Pull request #")) +
                   QString::number(promise.pullRequest->number));
    if (loop.workStartedAt)
        return sea(QStringLiteral("In ") + sourceDisplayName(triage::workingAgent(loop)));
    return std::nullopt;
}

std::optional<ReasonChip> dueChip(const PromiseRef& promise, const AppModel& model) {
    // Stands before the merge test, so it shows for a merged promise too. Past that test a merged
    // promise has no due chip, as its date no longer presses.
    if (promise.doneInLinear && promise.linearIssue)
        return sea(QStringLiteral("Done in Linear \u00B7 ") + promise.linearIssue->identifier);
    if (promise.mergedAt)
        return std::nullopt;
    const std::optional<QString> repeats = repeatsLabel(model, std::optional<PromiseRef>(promise));
    const bool dueSoon = dueWords(model, promise.dueDate).has_value();
    // The due text as the promise has it. Dusk needs just one of two signs: dueWords has words for
    // the date, or the text itself mentions a near deadline. A repeat label takes the place of the
    // text but keeps the tint.
    if (promise.due) {
        const bool attention = dueSoon || mentionsSoonDeadline(*promise.due);
        return ReasonChip{repeats.value_or(QStringLiteral("Due ") + *promise.due),
                          attention ? std::optional(duskTint()) : std::nullopt};
    }
    // Without a due text, a date alone gives a chip only when the promise repeats.
    if (promise.hasDateOnlyDue() && repeats)
        return ReasonChip{*repeats, dueSoon ? std::optional(duskTint()) : std::nullopt};
    return std::nullopt;
}

std::optional<ReasonChip> originChip(const Loop& loop, const PromiseRef& promise) {
    if (promise.meeting)
        return plain(QStringLiteral("From ") + clippedText(32, *promise.meeting));
    // For these cards the whole why text is the origin, unclipped; for others it counts as one
    // only when it starts with "From your".
    if (loop.isUpdate() || loop.isCircleBack() || loop.isQuiet())
        return plain(loop.why);
    if (loop.why.startsWith(u"From your"))
        return plain(clippedText(40, loop.why));
    return std::nullopt;
}

std::vector<ReasonChip> promiseChips(const Loop& loop, const AppModel& model) {
    // With an empty why the card goes on to the usual chips instead of showing an empty one.
    if (loop.isNoNotes() && !loop.why.isEmpty())
        return {plain(loop.why)};
    std::vector<ReasonChip> chips;
    if (loop.agentDraft)
        chips.push_back(sea(QStringLiteral("Message to send")));
    if (loop.steps) {
        // Counts the steps not done yet; when all are done there is no chip.
        const auto open = std::count_if(loop.steps->begin(), loop.steps->end(),
                                        [](const HandoffStep& s) { return !s.doneAt; });
        if (open == 1)
            chips.push_back(sea(QStringLiteral("1 step for you")));
        else if (open > 1)
            chips.push_back(sea(QString::number(open) + QStringLiteral(" steps for you")));
    }
    // The chips above can stand without a promise; everything below reads it.
    if (!loop.promise)
        return chips;
    const PromiseRef& promise = *loop.promise;
    if (promise.fixes) {
        QString text = customerReportLabel(*promise.fixes);
        // The card's own person is counted in with the joined reporters, so two of them read "3
        // customers". With none joined the count is left out.
        if (promise.reporters && !promise.reporters->empty())
            text += kSeparator + QString::number(promise.reporters->size() + 1) + QStringLiteral(" customers");
        chips.push_back(dusk(text));
    }
    if (promise.issue)
        chips.push_back(sea(QStringLiteral("Filed \u00B7 ") + promise.issue->identifier));
    if (std::optional<ReasonChip> work = workChip(loop, promise))
        chips.push_back(*work);
    if (std::optional<ReasonChip> due = dueChip(promise, model))
        chips.push_back(*due);
    if (promise.waitingSince)
        chips.push_back(dusk(counterpartFirst(loop) + QStringLiteral(" is waiting")));
    // Where the promise was moved from no longer matters once it is done in Linear.
    if (promise.movedFrom && !promise.doneInLinear)
        chips.push_back(plain(QStringLiteral("Moved from ") + *promise.movedFrom));
    if (std::optional<ReasonChip> origin = originChip(loop, promise))
        chips.push_back(*origin);
    return chips;
}

std::vector<ReasonChip> handoffChips(const Loop& loop) {
    // A draft means the step is a message to send, so its channel is told in place of the step
    // count.
    if (loop.agentDraft) {
        std::vector<ReasonChip> chips;
        const auto& to = loop.agentDraft->to;
        // One new recipient is enough for this chip, and a recipient whose mark is unset counts as
        // not new.
        if (std::any_of(to.begin(), to.end(), [](const auto& r) { return r.isNew.value_or(false); }))
            chips.push_back(dusk(QStringLiteral("New address")));
        chips.push_back(plain(loop.agentDraft->via == AgentDraft::Via::slack ? QStringLiteral("Slack message to send")
                                                                             : QStringLiteral("Email to send")));
        return chips;
    }
    std::vector<ReasonChip> chips{plain(QStringLiteral("Only you can do this"))};
    if (loop.steps && loop.steps->size() >= 2) {
        // nextStepIndex counts from 0, so 1 is added: index 1 of 3 steps reads "Step 2 of 3".
        // Without a next step it reads as step 1.
        const qsizetype step = loop.nextStepIndex().value_or(0) + 1;
        chips.push_back(plain(QStringLiteral("Step ") + QString::number(step) + QStringLiteral(" of ") +
                              QString::number(loop.steps->size())));
    }
    return chips;
}

std::vector<ReasonChip> recapChips(const Loop& loop, const AppModel& model) {
    // A card without a recap counts 0 steps, reads "0 next steps" and gets no "Ended" chip.
    const qint64 steps = loop.recap ? loop.recap->steps : 0;
    std::vector<ReasonChip> chips{sea(steps == 1 ? QStringLiteral("1 next step")
                                                 : QString::number(steps) + QStringLiteral(" next steps"))};
    if (loop.recap)
        chips.push_back(
            plain(QStringLiteral("Ended ") + agoWords(loop.recap->meetingEnd, coreState(model).exactNow)));
    return chips;
}

std::vector<ReasonChip> reminderChips(const Loop& loop, const AppModel& model) {
    if (!loop.reminder)
        return {};
    const ReminderRef& reminder = *loop.reminder;
    const Timestamp now = coreState(model).exactNow;
    // A reminder tied to a meeting with a known start returns from this block, so the wording for
    // a message or another moment below does not apply to it.
    if (reminder.meeting && reminder.meetingStart) {
        const double dt = *reminder.meetingStart - now;
        // In the last 15 minutes the chip counts down in minutes, rounded up: 61 seconds read "2
        // min" and 20 seconds "1 min". At 901 seconds, or once the meeting has begun, it names the
        // meeting without a time.
        if (dt > 0 && dt <= 900) {
            const qint64 minutes = std::max<qint64>(1, qint64(std::ceil(dt / 60.0)));
            return {dusk(clippedText(28, *reminder.meeting) + QStringLiteral(" in ") + QString::number(minutes) +
                         QStringLiteral(" min"))};
        }
        return {sea(QStringLiteral("For ") + clippedText(32, *reminder.meeting))};
    }
    // That they wrote is told when the reminder waited for it and a moment of arrival is set; any
    // other reminder gets the phrase for its moment.
    if (reminder.cameAt && reminder.moment == ReminderRef::Moment::theyWrite) {
        const QString via = reminder.via == QStringLiteral("Slack") ? QStringLiteral("on Slack") : QStringLiteral("by email");
        return {sea(QStringLiteral("Wrote ") + via + u' ' + agoWords(*reminder.cameAt, now))};
    }
    return {plain(upperFirst(capture::Reminder::whenPhrase(reminder.moment, loop.counterpart)))};
}

std::vector<ReasonChip> chipsWithHold(const Loop& loop, const AppModel& model, std::optional<int> limit) {
    const Timestamp now = coreState(model).exactNow;
    // A hold that has ended is not shown. After an interrupted send it is left out too, so that
    // the warning from kindChips to check first stands alone.
    if (loop.hold && loop.hold->end > now && !loop.sendInterrupted.value_or(false)) {
        std::vector<ReasonChip> chips{sea(day::holdReasonText(*loop.hold, now, Calendar::current()))};
        append(chips, kindChips(loop, model, lessOne(limit)));
        return chips;
    }
    return kindChips(loop, model, limit);
}

} // namespace

QString phoneUnreachableReason() {
    return speech::inLinuxWords(QStringLiteral("Couldn't reach your iPhone \u00B7 waiting here"));
}

std::vector<ReasonChip> whyChips(const QString& why) {
    // Three lists rank the parts, which keep their own order within each. "Direct question · 5
    // minute read · Due today" becomes "Due today" in dusk, then "5 minute read", then "Asked you
    // directly".
    std::vector<ReasonChip> tinted, minutes, rest;
    for (const QString& part : why.split(kSeparator)) {
        // Where a message was found is not a reason to act, so such parts are dropped, as is the
        // empty part that splitting an empty why gives.
        if (part.isEmpty() || part.startsWith(u"Mentioned in") || part == QLatin1String("Direct message"))
            continue;
        const QString text = part == QLatin1String("Direct question") ? QStringLiteral("Asked you directly") : part;
        // The words are looked for in lower case, so the tint does not depend on how the part is
        // written; the chip keeps the part's own letters but for the first.
        const QString lower = lowercased(text);
        if (lower.contains(u"waiting on this") || lower.contains(u"today"))
            tinted.push_back(dusk(upperFirst(text)));
        else if (lower.contains(u"minute"))
            minutes.push_back(plain(upperFirst(text)));
        else
            rest.push_back(plain(upperFirst(text)));
    }
    append(tinted, std::move(minutes));
    append(tinted, std::move(rest));
    return tinted;
}

std::vector<ReasonChip> kindChips(const Loop& loop, const AppModel& model, std::optional<int> limit) {
    // A failed send is told first, then the card's usual chips by a second call on a copy. The
    // copy has sendFailedAt cleared, else the calls would never end; the card itself is left as it
    // is.
    if (loop.sendFailedAt && loop.status == Loop::Status::open) {
        std::vector<ReasonChip> chips{
            dusk(QStringLiteral("Didn't send at ") + timeText(*loop.sendFailedAt, QStringLiteral("jmm")))};
        Loop rest = loop;
        rest.sendFailedAt.reset();
        append(chips, kindChips(rest, model, lessOne(limit)));
        return chips;
    }
    // It is not known here whether the message went out, so this warning is returned alone: the
    // usual reasons to act could lead to sending it twice.
    if (loop.sendInterrupted.value_or(false)) {
        if (loop.source == Loop::Source::calendar && !loop.proposal)
            return {dusk(QStringLiteral("May have been answered. Check Calendar first"))};
        // With the recap's email marked as sent, the Slack post is the part left in doubt.
        if (loop.recap && loop.recap->emailSent.value_or(false))
            return {dusk(QStringLiteral("May have been posted. Check Slack first"))};
        // The draft's own channel goes before the card's source, since an agent's message can go
        // out elsewhere than where the card came from.
        const bool slack = loop.agentDraft ? loop.agentDraft->via == AgentDraft::Via::slack
                                           : loop.source == Loop::Source::slack;
        return {dusk(QStringLiteral("May have been sent. Check ") +
                     (slack ? QStringLiteral("Slack") : QStringLiteral("Gmail")) + QStringLiteral(" first"))};
    }
    switch (loop.kind) {
    case Loop::Kind::reply: return replyChips(loop, model, limit);
    case Loop::Kind::question:
    case Loop::Kind::approval: return askingChips(loop, model);
    case Loop::Kind::review: return reviewChips(loop, model);
    case Loop::Kind::followUp: return followUpChips(loop, model);
    case Loop::Kind::waiting: return waitingChips(loop);
    case Loop::Kind::promise: return promiseChips(loop, model);
    case Loop::Kind::handoff: return handoffChips(loop);
    case Loop::Kind::recap: return recapChips(loop, model);
    case Loop::Kind::reminder: return reminderChips(loop, model);
    }
    return {};
}

std::vector<ReasonChip> loopReasonChips(const Loop& loop, const AppModel& model, std::optional<int> limit) {
    if (loop.status == Loop::Status::open)
        if (const std::optional<CardWork::Run> run = agents::shownRun(loop)) {
            // A halted run wants attention and turns the chip dusk; in the other states it is sea.
            const bool halted = run->state == CardWork::State::stopped || run->state == CardWork::State::failed;
            std::vector<ReasonChip> chips{{agents::cloudLine(*run), halted ? duskTint() : seaTint()}};
            // With room for a single chip the run takes it, even at a limit of 0. A limit of 3
            // leaves 2 for the chips that follow.
            if (limit && *limit < 2)
                return chips;
            append(chips, chipsWithHold(loop, model, limit ? std::optional(*limit - 1) : std::nullopt));
            return chips;
        }
    return chipsWithHold(loop, model, limit);
}

} // namespace brx::list
