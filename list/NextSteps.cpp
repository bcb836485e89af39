// A card's next steps and its past.

#include "list/NextSteps.h"
#include "list/PromiseWork.h"

#include "agents/AgentsAtWork.h"
#include "agents/GoAhead.h"
#include "ai/Decisions.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/UuidText.h"
#include "foundation/ZonedDateText.h"
#include "google/FollowUps.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/OwnAddresses.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CardWork.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/PromisesByAddress.h"
#include "model/records/SlotStartText.h"
#include "model/records/TitleVoice.h"
#include "model/records/WordSet.h"
#include "people/PersonLedger.h"
#include "triage/PickedSlot.h"
#include "triage/PickedTime.h"
#include "triage/PromiseSentences.h"
#include "triage/RaiseInMeeting.h"
#include "triage/ReplyRecipients.h"
#include "triage/WorkingAgent.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unicode/ucal.h>
#include <vector>
namespace brx {

namespace agents {

namespace {

// 15 minutes. prepStep's sentences spell the number out, so change them together with this value.
constexpr double kPrepBeforeSeconds = 900;
// 48 hours: the wait before a nudge when the draft names no deadline.
constexpr double kNudgeAfterSeconds = 172800;

// The words a promise's title and another promise's title may share without
// being about the same thing.
const QSet<QString>& promiseStopWords() {
    // Without these words, two promises that share only "send" and "friday" would pass for the
    // same one, and draftPromise would drop the new one. Entries are in lower case.
    static const QSet<QString> words{
        u"send"_qs,     u"sent"_qs,     u"get"_qs,      u"give"_qs,     u"share"_qs,    u"over"_qs,
        u"you"_qs,      u"your"_qs,     u"the"_qs,      u"and"_qs,      u"for"_qs,      u"with"_qs,
        u"back"_qs,     u"them"_qs,     u"this"_qs,     u"that"_qs,     u"it's"_qs,     u"i'll"_qs,
        u"will"_qs,     u"can"_qs,      u"also"_qs,     u"again"_qs,    u"instead"_qs,  u"later"_qs,
        u"today"_qs,    u"tomorrow"_qs, u"monday"_qs,   u"tuesday"_qs,  u"wednesday"_qs, u"thursday"_qs,
        u"friday"_qs,   u"saturday"_qs, u"sunday"_qs,   u"week"_qs,     u"end"_qs,      u"next"_qs,
        u"out"_qs,      u"along"_qs,    u"across"_qs,   u"too"_qs,      u"day"_qs,      u"morning"_qs,
        u"afternoon"_qs, u"evening"_qs, u"tonight"_qs,  u"noon"_qs,     u"eod"_qs};
    return words;
}

// A text made of stop words alone, such as "get back", leaves an empty set, which draftPromise
// treats as a match with any other promise.
QSet<QString> meaningfulWords(const QString& text) {
    QSet<QString> words = textWordSet(text);
    for (const QString& stop : promiseStopWords())
        words.remove(stop);
    return words;
}

// Whether the user's locale counts the day as a weekend day (ICU's weekend;
// Saturday and Sunday when ICU cannot say).
bool isWeekendDay(QDate day) {
    const int dayOfWeek = day.dayOfWeek(); // 1 Monday … 7 Sunday
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = QLocale().name().toLatin1();
    // The deleter closes the calendar on every way out. The default time zone does no harm,
    // because only the kind of a weekday is asked for, never a date.
    std::unique_ptr<UCalendar, void (*)(UCalendar*)> calendar(
        ucal_open(nullptr, -1, locale.constData(), UCAL_GREGORIAN, &status), ucal_close);
    if (U_FAILURE(status) || !calendar)
        return dayOfWeek >= 6;
    // Qt's Sunday, 7, becomes 7 % 7 + 1 = 1; Monday, 1, becomes 2; Saturday, 6, becomes 7.
    const auto icuDay = UCalendarDaysOfWeek(dayOfWeek % 7 + 1); // ICU: 1 Sunday … 7 Saturday
    const UCalendarWeekdayType type = ucal_getDayOfWeekType(calendar.get(), icuDay, &status);
    if (U_FAILURE(status))
        return dayOfWeek >= 6;
    // A day that ICU calls weekend only in part (its onset or its end) counts as a working day.
    return type == UCAL_WEEKEND;
}

// The start of the day `count` working days after today.
Timestamp workingDaysAhead(Timestamp now, int count, const Calendar& calendar) {
    // Today is the date in the calendar's own zone; around midnight the UTC date could be a day
    // off. The floor keeps a fraction of a second from moving a time before 1970 forward.
    QDate day = QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds())), calendar.timeZone).date();
    int counted = 0;
    // With a Saturday and Sunday weekend, two days from a Friday pass both uncounted, count Monday
    // as 1 and stop on Tuesday. A count of 0 gives today.
    while (counted < count) {
        day = day.addDays(1);
        if (!isWeekendDay(day))
            ++counted;
    }
    // Asks for the day's start instead of building 00:00, which doesn't exist in some zones on the
    // day the clocks change.
    return Timestamp::fromUnixSeconds(double(day.startOfDay(calendar.timeZone).toSecsSinceEpoch()));
}

// The due day of the promise the draft makes: what its due words say; two
// working days ahead without due words, one for "asap"; none for due words
// that cannot be read.
std::optional<Timestamp> promiseDueDate(const triage::PromiseSentence& promise, Timestamp now) {
    const Calendar calendar = Calendar::current();
    // The parser has the first say, so the "asap" case below is reached only when it gives no
    // date.
    if (promise.due)
        if (const std::optional<Timestamp> date = parseDueDate(QStringView(*promise.due), now, calendar))
            return date;
    if (!promise.due)
        return workingDaysAhead(now, 2, calendar);
    if (promise.due->toLower() == QLatin1String("asap"))
        return workingDaysAhead(now, 1, calendar);
    // Due words that can't be read give no date, so the step doesn't claim a day the reply never
    // named.
    return std::nullopt;
}

// The first promise the card's draft makes that the user's other promises
// to the same person do not already hold.
std::optional<triage::PromiseSentence> draftPromise(const AppModel& model, const Loop& card) {
    if (card.kind != LoopKind::reply && card.kind != LoopKind::followUp)
        return std::nullopt;
    // draft is tested beside hasDraft because it is dereferenced below.
    if (!card.gmail || !card.hasDraft() || !card.draft)
        return std::nullopt;
    // Demo cards skip both conditions; a real card needs the agreement to share data and a client
    // for decisions.
    if (!card.isDemo && (!data::dataSharingAgreed(model) || !ai::decisionsClient(model)))
        return std::nullopt;
    const std::vector<triage::PromiseSentence> found = triage::findPromiseSentences(*card.draft);
    if (found.empty())
        return std::nullopt;
    // Only the first promise is weighed. When it matches one already held, the later ones aren't
    // tried.
    const triage::PromiseSentence& first = found.front();
    // The promise is compared in two wordings, as the title it would get on the list and as the
    // draft says it, since either may share a word with an existing title.
    const QString title = rewritePronouns(first.what, TitleVoice::addressed(card.counterpart));
    const QSet<QString> a = meaningfulWords(title);
    const QSet<QString> c = meaningfulWords(first.what);
    for (const Loop* other : otherPromises(model, card)) {
        const QSet<QString> b = meaningfulWords(other->title);
        // One shared word is enough: "the budget draft" matches a promise titled "Share budget". A
        // wording with no meaningful words can't be told apart, so it counts as held. With no
        // other promises the loop never runs and the promise stands.
        if (a.isEmpty() || a.intersects(b) || c.isEmpty() || c.intersects(b))
            return std::nullopt;
    }
    return first;
}

} // namespace

std::optional<DateInterval> inviteSlot(const AppModel& model, const Loop& card) {
    if (card.kind != LoopKind::reply || !card.draft)
        return std::nullopt;
    const std::optional<DateInterval> slot = day::pickedSlot(model, card);
    // The draft must still name the slot's day. Once the user edits the day out of the text, the
    // invitation is no longer offered.
    if (!slot || !day::textNamesSlotDay(*slot, *card.draft, Calendar::current()))
        return std::nullopt;
    // The start must be strictly ahead: a slot that begins this very moment gives none.
    if (!(slot->start > coreState(model).exactNow)) return std::nullopt;
    return slot;
}

namespace {

std::optional<Timestamp> nudgeDate(const AppModel& model, const Loop& card) {
    if (card.kind != LoopKind::reply || !card.gmail || card.repliesToNoReply())
        return std::nullopt;
    // A nudge makes sense only after a message that expects an answer, so a draft that asks for
    // nothing gives no date.
    if (!card.draft || !card.hasDraft() || !FollowUps::expectsReply(*card.draft))
        return std::nullopt;
    // The reply goes to the sender's reply-to entries and the people it
    // carries along; with the user, at most three.
    const SendRecipients senders = sendRecipients(*card.gmail, false, allOwnAddresses(model));
    const ReplyRecipients people = replyPeople(card, model);
    // The 1 is the user. One sender and one person in copy make 3 and pass; a second person in
    // copy makes 4, and no nudge is planned.
    if (senders.to.size() + senders.cc.size() + people.to.size() + people.cc.size() + 1 > 3)
        return std::nullopt;
    const Calendar calendar = Calendar::current();
    const Timestamp now = coreState(model).exactNow;
    // A deadline in the draft sets the date; the fixed wait applies only without one.
    if (const std::optional<Deadline> deadline = deadlineDate(*card.draft, now, calendar))
        return nextMorningAtNine(deadline->due, calendar);
    return now + kNudgeAfterSeconds;
}

QString dayText(const AppModel& model, Timestamp date) {
    // A date that has no day words of its own reads as today.
    return dueDayWords(model, date).value_or(QStringLiteral("Today"));
}

QString prepWhen(const AppModel& model, Timestamp date) {
    const QString time = timeOfDayText(date, QLocale(), Calendar::current().timeZone);
    // The day is put before the time only when there are words for it; otherwise the time stands
    // alone.
    if (const std::optional<QString> words = dueDayWords(model, date))
        return *words + u' ' + time;
    return time;
}

// The common start of the steps tied to the card itself. itemID matters beyond this step:
// pastEntries leaves out the cards whose ids it finds there.
NextStep brenvixStep(const char* id, const Loop& card) {
    NextStep step;
    step.id = QString::fromLatin1(id);
    step.itemID = card.id;
    return step;
}

std::optional<NextStep> inviteStep(const AppModel& model, const Loop& card, const QString& name) {
    const std::optional<DateInterval> slot = inviteSlot(model, card);
    if (!slot)
        return std::nullopt;
    const QString slotText = slotStartText(*slot);
    NextStep step = brenvixStep("invite", card);
    step.when = QStringLiteral("After you send");
    step.title = QStringLiteral("Invite ") + name + QStringLiteral(" to ") + slotText;
    step.line = QStringLiteral("Brenvix \u00B7 Google sends ") + name + QStringLiteral(" the invitation");
    step.afterSend = true;
    const auto& bookings = dayState(model).bookingAt();
    // The invitation was already asked for, so the step only reports it and carries no touch. This
    // test comes before the offer, which would otherwise invite a second press.
    if (const auto booking = bookings.find(card.id); booking != bookings.end() && booking->second.afterSend) {
        step.state = NextStep::State::automatic(QStringLiteral("Goes after the reply"));
        step.help = QStringLiteral("The invite goes once the reply has. Undo the reply and it doesn't go.");
        return step;
    }
    const bool sending = card.status == LoopStatus::sending;
    // The offer is ready only while the reply is being sent. Before that it is drawn with help
    // that says to send first, and stepTouches leaves it out.
    step.state = NextStep::State::offer(QStringLiteral("Send invite"), PanelTouch::Case::inviteAfterSend, sending);
    step.help = sending ? QStringLiteral("Put ") + slotText + QStringLiteral(" on your calendar with ") + name +
                              QStringLiteral(" invited, once the reply goes.\nUndo stops both.")
                        : QStringLiteral("Send the reply first: the invite can follow it, and Undo stops both.");
    return step;
}

std::optional<NextStep> promiseStep(const AppModel& model, const Loop& card) {
    const std::optional<triage::PromiseSentence> promise = draftPromise(model, card);
    if (!promise || promise->what.isEmpty())
        return std::nullopt;
    // May be none for due words that can't be read; whenText and isPressing are given the optional
    // as it is.
    const std::optional<Timestamp> due = promiseDueDate(*promise, coreState(model).exactNow);
    NextStep step = brenvixStep("promise", card);
    step.when = whenText(model, due);
    step.pressing = isPressing(model, due);
    step.title = rewritePronouns(promise->what, TitleVoice::addressed(card.counterpart));
    step.line = QStringLiteral("You \u00B7 on your list as a promise once it's sent");
    step.state = NextStep::State::automatic(QStringLiteral("Automatic"));
    step.help = QStringLiteral(
        "What your reply promises. Once it's sent, Brenvix puts it on your list\nand closes it when you keep it.");
    step.afterSend = true;
    return step;
}

std::optional<NextStep> prepStep(const AppModel& model, const Loop& card) {
    if (card.kind == LoopKind::approval || card.kind == LoopKind::question || card.kind == LoopKind::waiting)
        return std::nullopt;
    const std::optional<Meeting> meeting = triage::toRaiseInMeeting(model, card);
    if (!meeting)
        return std::nullopt;
    // A meeting at 15:00 brings the card back at 14:45.
    const Timestamp backAt = meeting->start - kPrepBeforeSeconds;
    // Needs the exact moment: a card put off to any other time still gets the offer. If the
    // meeting moves, the times no longer agree and the offer returns.
    const bool arranged = card.snoozedUntil && *card.snoozedUntil == backAt;
    NextStep step = brenvixStep("prep", card);
    step.when = prepWhen(model, meeting->start);
    step.title = meeting->title;
    step.line = QStringLiteral("Brenvix \u00B7 back on your list 15 minutes before it");
    if (arranged) {
        step.state = NextStep::State::done(QStringLiteral("On the prep"));
        step.help = QStringLiteral("It comes back 15 minutes before ") + meeting->title;
    } else {
        LaterChoice choice;
        choice.kind = LaterChoice::Kind::beforeMeeting;
        // The choice names the meeting by its id rather than carrying a time worked out here.
        choice.meeting = meeting->id;
        step.state = NextStep::State::offer(QStringLiteral("Add to prep"), PanelTouch::later(choice), true);
        step.help = QStringLiteral("Off your list until 15 minutes before ") + meeting->title +
                    QStringLiteral(",\nwhen it comes back beside it");
    }
    return step;
}

std::optional<NextStep> nudgeStep(const AppModel& model, const Loop& card, const QString& name) {
    const std::optional<Timestamp> date = nudgeDate(model, card);
    if (!date)
        return std::nullopt;
    const QString day = dayText(model, *date);
    // Used in the middle of a sentence, so "Today" and "Tomorrow" lose their capital while a
    // weekday such as "Friday" keeps it.
    const QString low = day == QLatin1String("Today") || day == QLatin1String("Tomorrow") ? lowercaseFirstLetter(day)
                                                                                          : day;
    NextStep step = brenvixStep("nudge", card);
    step.when = day;
    step.title = QStringLiteral("If ") + name + QStringLiteral(" hasn't replied");
    step.line = QStringLiteral("Brenvix watches the thread \u00B7 a nudge on your list ") + low;
    step.state = NextStep::State::automatic(QStringLiteral("Automatic"));
    step.help = QStringLiteral("Your reply asks something. If ") + name + QStringLiteral(" hasn't answered by ") +
                low + QStringLiteral(",\na nudge is on your list, ready to send.");
    step.afterSend = true;
    return step;
}

} // namespace

namespace {

bool isOpenPromiseToOthers(const Loop& other) {
    // A missing forMe counts as false, and so does a card without promise details: both are taken
    // as the user's own promise to someone else.
    return other.kind == LoopKind::promise && other.status == LoopStatus::open &&
           !(other.promise && other.promise->forMe.value_or(false));
}

// Every card asks for its person's promises: they are gathered once, kept
// by the model until the cards change.
const PromisesByAddress& promisesByAddress(const AppModel& model) {
    // The cast lets a read of the model fill its kept index. The cards themselves aren't changed.
    CoreState& core = const_cast<CoreState&>(coreState(model));
    return core.keptPromisesByAddress.valueOrCompute([&core] {
        // Holds positions in the list of cards, not pointers, so the index is right only for the
        // list it was built from and must be dropped when that list changes. Promises without an
        // address gather under the empty key, which otherPromises never looks up.
        PromisesByAddress index;
        const std::vector<Loop>& loops = core.loops();
        for (std::size_t at = 0; at < loops.size(); ++at)
            if (isOpenPromiseToOthers(loops[at]))
                index.places[loops[at].counterpartEmail.value_or(QString()).toLower()].push_back(at);
        return index;
    });
}

} // namespace

// The pointers aim at the model's own cards: use them before the cards change.
std::vector<const Loop*> otherPromises(const AppModel& model, const Loop& card) {
    std::vector<const Loop*> promises;
    const QString email = card.counterpartEmail.value_or(QString()).toLower();
    // Without this, a card with no address would be given the promises of everyone else who has
    // none.
    if (email.isEmpty())
        return promises;
    const PromisesByAddress& index = promisesByAddress(model);
    if (const auto found = index.places.find(email); found != index.places.end()) {
        const std::vector<Loop>& loops = coreState(model).loops();
        for (std::size_t at : found->second)
            if (loops[at].id != card.id)
                promises.push_back(&loops[at]);
    }
    const auto due = [](const Loop* p) {
        return p->promise && p->promise->dueDate ? std::optional(p->promise->dueDate->seconds) : std::nullopt;
    };
    std::stable_sort(promises.begin(), promises.end(), [&](const Loop* a, const Loop* b) {
        const std::optional<double> da = due(a), db = due(b);
        // Dated promises come first, the soonest leading: none, 20, 10 becomes 10, 20, none. Two
        // undated ones compare as equal, and the stable sort leaves them in list order.
        return da && (!db || *da < *db);
    });
    return promises;
}

std::optional<NextStep> goAheadStep(const AppModel& model, const Loop& card) {
    // An empty list must stop here: all_of below is true for no steps at all and would offer to
    // report work as done.
    if (!card.steps || card.steps->empty())
        return std::nullopt;
    const std::optional<AgentSessionRef> session = triage::agentSession(card);
    if (!session)
        return std::nullopt;
    const std::optional<GoAheadRoute> route = goAheadRoute(model, card);
    // With no route to the session there is nothing to press, so no step is shown.
    if (!route)
        return std::nullopt;
    const QString name = sourceDisplayName(session->agent);
    const QString text = goAheadText(card);
    const qsizetype count = qsizetype(card.steps->size());
    const bool allDone = std::all_of(card.steps->begin(), card.steps->end(),
                                     [](const HandoffStep& s) { return s.doneAt.has_value(); });
    NextStep step;
    step.id = QStringLiteral("goahead");
    step.itemID = card.id;
    step.when = count == 1 ? QStringLiteral("The step done")
                           : QStringLiteral("All ") + QString::number(count) + QStringLiteral(" done");
    step.title = QStringLiteral("Tell ") + name + QStringLiteral(" the steps are done");
    step.line = QStringLiteral("Brenvix tells the session \u00B7 you see the prompt first");
    step.actor = session->agent;
    const QString base = QStringLiteral("Sends ") + name + QStringLiteral(" this as its next prompt:\n\u201C") + text +
                         QStringLiteral("\u201D");
    // Tested before the ticks, so a go-ahead that has gone isn't offered again.
    if (agentsState(model).goAheadSent().contains(card.id)) {
        step.state = NextStep::State::done(QStringLiteral("Told"));
        step.help = base;
    } else if (allDone) {
        step.state = NextStep::State::offer(QStringLiteral("Tell ") + name, PanelTouch::Case::tellAgent, true);
        // The route changes only the help; the button and its touch are the same for all four.
        switch (*route) {
        case GoAheadRoute::held: step.help = base; break;
        case GoAheadRoute::atWork: step.help = base + QStringLiteral("\nIt's at work: it hears it when its turn ends."); break;
        case GoAheadRoute::reopen:
            step.help = name + QStringLiteral("'s session has ended. This opens it again in Terminal, in ") +
                        QFileInfo(QDir::cleanPath(session->cwd)).fileName() +
                        QStringLiteral(",\nand copies the go-ahead to paste there. Nothing is sent until you press "
                                       "Return:\n\u201C") +
                        text + QStringLiteral("\u201D");
            break;
        case GoAheadRoute::copy:
            step.help = name + QStringLiteral("'s session isn't waiting on Brenvix, so this copies the go-ahead\nto "
                                              "paste there:\n\u201C") +
                        text + QStringLiteral("\u201D");
            break;
        }
    } else if (agentsState(model).goAheadWanted().contains(card.id)) {
        // Already queued: no touch is set in this state, so stepTouches doesn't return it.
        step.state = NextStep::State::automatic(QStringLiteral("Goes with the last step"));
        step.help = QStringLiteral("Goes to ") + name + QStringLiteral(" once you tick the last step. Click to take it back.");
    } else {
        step.state = NextStep::State::offer(QStringLiteral("Queue go-ahead"), PanelTouch::Case::tellAgent, true);
        // The base sentence now follows a comma, so its "Sends" becomes "sends".
        step.help = QStringLiteral("Once you tick the last step, ") + lowercaseFirstLetter(base);
    }
    return step;
}

std::vector<NextStep> nextSteps(const AppModel& model, const Loop& card) {
    // The order of the calls below is the order of the steps.
    std::vector<NextStep> steps;
    if (card.status == LoopStatus::done)
        return steps;
    const QString name = firstName(card.counterpart);
    const bool sending = card.status == LoopStatus::sending;
    const auto add = [&](std::optional<NextStep> step) {
        if (step)
            steps.push_back(std::move(*step));
    };
    add(inviteStep(model, card, name));
    add(promiseStep(model, card));
    // A card about a person also carries the work on that person's other promises. Promise cards
    // are kept out, so they don't list one another.
    if (!card.isFromCodingAgent() && card.kind != LoopKind::promise)
        for (const Loop* promise : otherPromises(model, card))
            add(agentStep(model, *promise, !sending));
    // A card with work of its own shows it here. A promise card isn't covered by the loop above,
    // which leaves out the card it is given.
    if ((card.kind == LoopKind::promise || card.agentRun) && currentWork(model, card))
        add(agentStep(model, card, false));
    // During the send only what hangs on the reply stays: the invitation, the promise and the
    // nudge. The go-ahead and the prep have nothing to do with it.
    if (!sending) {
        add(goAheadStep(model, card));
        add(prepStep(model, card));
    }
    add(nudgeStep(model, card, name));
    return steps;
}

std::vector<PanelTouch> stepTouches(const AppModel& model, const Loop& card) {
    std::vector<PanelTouch> touches;
    for (const NextStep& step : nextSteps(model, card)) {
        const NextStep::State& state = step.state;
        // A failed step counts whenever it has a touch, an offer only when it is ready. An
        // invitation therefore appears here only while the reply is being sent.
        if (state.touch && ((state.which == NextStep::State::Case::failed) ||
                            (state.which == NextStep::State::Case::offer && state.ready)))
            touches.push_back(*state.touch);
    }
    return touches;
}

std::vector<PastEntry> pastEntries(const AppModel& model, const Loop& card, qsizetype limit) {
    std::vector<PastEntry> lines;
    if (limit <= 0 || card.isFromCodingAgent())
        return lines;
    const std::optional<Person> person = card.person();
    if (!person)
        return lines;
    const people::PersonLedger ledger = people::ledger(model, *person);
    std::set<QString> named;
    // Cards that already show as next steps are left out of the past, so a promise isn't listed in
    // both places. A finished card has no next steps and so leaves none out this way.
    for (const NextStep& step : nextSteps(model, card))
        named.insert(step.itemID);
    const QString first = firstName(person->name, person->email.value_or(QString()));
    const Timestamp now = coreState(model).exactNow;
    // Cards received later than now are skipped, as are activities dated ahead in the loop after
    // this.
    for (const std::vector<Loop>* group : {&ledger.owe, &ledger.promised, &ledger.waitingOn, &ledger.toRaise})
        for (const Loop& other : *group)
            if (other.id != card.id && !named.contains(other.id) && !(other.receivedAt > now))
                lines.push_back({other.id, other.receivedAt, people::personContextLine(other, first), other.id});
    for (const Activity& activity : ledger.recent)
        if (!(activity.at > now) && !(activity.card && activity.card->id == card.id))
            lines.push_back({QStringLiteral("activity:") + uuidText(activity.id), activity.at,
                             activity.sentence() + QStringLiteral(" \u00B7 ") + simpleLine(activity), std::nullopt});
    // Newest first. For equal times the stable sort keeps cards ahead of activities, as they were
    // added.
    std::stable_sort(lines.begin(), lines.end(), [](const PastEntry& a, const PastEntry& b) { return a.at > b.at; });
    // Cut only after the sort, so the oldest entries are the ones to go.
    if (qsizetype(lines.size()) > limit)
        lines.resize(std::size_t(limit));
    return lines;
}

} // namespace agents

} // namespace brx
