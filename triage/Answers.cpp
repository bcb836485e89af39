// Mark done and dismiss: what each answer to a card means beyond closing it.

#include "triage/Answers.h"

#include "agents/HandoffSteps.h"
#include "connectors/ConnectorWrites.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "google/FollowUps.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/PersonStanding.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"

#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "triage/Learn.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Gives the person behind a card, none when the card has nobody; the answers below skip names and
// learning in that case.
std::optional<Person> personOf(const Loop& loop) { return loop.person(); }

// The name a person is called by in sentences: a company's whole name, else
// the first name (with the address as fallback).
QString callingName(const Person& person) {
    if (person.domain)
        return person.name;
    return firstName(person.name, person.email.value_or(QString()));
}

// A person without a relationship counts as not rarely answered, so dismissLoop can compare before
// and after even for somebody with no record yet.
bool rarelyAnswered(const std::optional<Relationship>& r) { return r && isRarelyAnswered(*r); }

// Adds one to the counter that matches the outcome. It changes only the relationship it is handed,
// which in dismissLoop is a local copy, so nothing stored moves here.
void countOutcome(Relationship& r, Interaction::Outcome outcome) {
    switch (outcome) {
    case Interaction::Outcome::answered: ++r.answered; break;
    case Interaction::Outcome::dismissed: ++r.dismissed; break;
    case Interaction::Outcome::done: ++r.done; break;
    case Interaction::Outcome::theyAnswered: ++r.theyAnswered; break;
    case Interaction::Outcome::gaveUp: ++r.gaveUp; break;
    }
}

} // namespace

// ---- Helpers on the model's own state.
namespace {

// The toast made by the close that just ran: present only when a new toast
// took the place of `before`.
bool closeMadeToast(const AppModel& model, const std::optional<QString>& before) {
    // With toast "a" before, a toast "a" now gives false and a toast "b" gives true. Any toast
    // counts when there was none before, and no toast now is always false.
    const std::optional<Toast>& t = coreState(model).toast();
    return t && (!before || t->id != *before);
}

// Callers must read this before closeLoop runs, as closeMadeToast can only tell a new toast from
// an old one by the earlier id.
std::optional<QString> currentToastId(const AppModel& model) {
    if (const std::optional<Toast>& t = coreState(model).toast()) return t->id;
    return std::nullopt;
}

// Without the `ours` check, a close that made no toast would hang its history entry on an older
// toast, whose undo belongs to another action.
void logOnToast(AppModel& model, bool ours, const std::optional<QString>& entry) {
    if (ours)
        list::logOnShownToast(model, entry);
}

// An answer to a card starts the day's plan when it is due; gives the card as
// it stands before the answer, none when no card has the id.
std::optional<Loop> cardToAnswer(AppModel& model, const QString& id) {
    // This comes before the lookup, so an answer to an unknown id still starts the day's plan.
    if (isPlanDue(model)) markPlanStarted(model);
    const Loop* found = findLoop(model, id);
    if (!found)
        return std::nullopt;
    // Returns a copy because the callers go on reading the card after closeLoop has changed the
    // model, and they need it as it was before the answer.
    return *found;
}

} // namespace

void list::logOnShownToast(AppModel& model, const std::optional<QString>& entry) {
    if (!entry)
        return;
    // The list of entries is replaced, not extended, so an entry put on the same toast earlier is
    // dropped.
    coreState(model).mutateToast([&](std::optional<Toast>& t) {
        if (t)
            t->logged = TextList{*entry};
    });
}

std::optional<QString> list::personFirstName(const Loop& loop, const AppModel& model) {
    if (!personOf(loop))
        return std::nullopt;
    if (loop.id.startsWith(QLatin1String("health:")))
        return std::nullopt;
    const QString shown = Person::displayName(loop, *namesByAddressTable(model)).value_or(loop.counterpart);
    // Trimming comes before the empty test, so a name made only of spaces gives none and the toast
    // says "Done" instead of "Done: ".
    const QString first = trimmedText(firstName(shown));
    if (first.isEmpty())
        return std::nullopt;
    return first;
}

bool list::offersNotMine(const Loop& loop) {
    if (loop.kind != Loop::Kind::promise || loop.promiseForMe() || standsForNoRequest(loop.id))
        return false;
    // A promise from a meeting is closed by its own "Not mine" extra; its
    // dismissing step stays "Dismiss".
    return !loop.promise || !loop.promise->meeting;
}

// These words are only for the toast: dismissLoop closes the card with the resolution "Dismissed"
// whatever is returned here. A promise that does not offer "Not mine" leaves the switch and gets
// the default word.
QString list::dismissWord(const Loop& loop) {
    switch (loop.kind) {
    case Loop::Kind::reply:
    case Loop::Kind::review: return QStringLiteral("Not for me");
    case Loop::Kind::promise:
        if (offersNotMine(loop))
            return QStringLiteral("Not mine");
        break;
    case Loop::Kind::recap: return QStringLiteral("Skipped");
    default: break;
    }
    return QStringLiteral("Dismissed");
}

void list::noteLearned(AppModel& model, const QString& person, const QString& name, Learned::Kind kind) {
    triage::learn(model, person, name, kind);
}

void list::declineAgentDraft(AppModel& model, const QString& id) {
    if (isPlanDue(model)) markPlanStarted(model);
    const Loop* found = findLoop(model, id);
    if (!found || found->status != Loop::Status::open || !found->agentDraft)
        return;
    // Copied while the draft is still on the card, since this copy becomes the undo of the toast
    // below and has to bring the draft back.
    const Loop before = *found;
    // A card that is only the agent's draft closes as not sent; a card the
    // draft was written for keeps everything but the draft.
    if (before.kind != Loop::Kind::promise && !before.agentRun && !before.agentDraft->step) {
        // This branch leaves both the toast and its undo to closeLoop, while the other branch
        // keeps the card open and so has to build its own.
        closeLoop(model, id, QStringLiteral("Not sent"), /*undoable=*/true, /*toast=*/true,
                  Interaction::Outcome::done);
        return;
    }
    list::discardAgentDraft(model, id);
    Toast t = Toast::plain(QStringLiteral("Draft discarded"), coreState(model).exactNow);
    t.undo = before;
    showToast(model, std::move(t));
}

void list::markDone(AppModel& model, const QString& id) {
    const std::optional<Loop> card = cardToAnswer(model, id);
    if (!card)
        return;
    const Loop& loop = *card;
    // Taken before either close below, so that closeMadeToast can compare against it.
    const std::optional<QString> toastBefore = currentToastId(model);

    if (loop.kind == Loop::Kind::followUp) {
        closeLoop(model, id, QStringLiteral("Stopped waiting"), /*undoable=*/true, /*toast=*/true,
                  Interaction::Outcome::gaveUp, /*byJudgment=*/false, /*quiet=*/false, std::nullopt);
        const bool ours = closeMadeToast(model, toastBefore);
        // The history entry is recorded whether or not the close made a toast; logOnToast then
        // links it only to a toast of this close.
        logOnToast(model, ours, data::recordActivity(model, Activity::Kind::stoppedWaiting, loop));
        if (loop.isDemo)
            return;
        std::vector<Loop> others;
        // Gathers the other follow-ups that could be stopped along with this one. The answered
        // card and demo cards are left out, so the offer cannot name them.
        for (Loop& l : list::followUpsNeedingYou(model))
            if (l.id != id && !l.isDemo)
                others.push_back(std::move(l));
        QStringList titles;
        titles.reserve(qsizetype(others.size()));
        for (const Loop& l : others)
            titles.push_back(l.title);
        const std::optional<QString> start = FollowUps::sharedOpening(loop.title, titles);
        if (!start)
            return;
        // Titles are compared trimmed and in lower case. If the shared opening were "Invoice for",
        // " invoice for May" would match and "Your invoice for May" would not.
        const QString prefix = lowercased(*start);
        TextList matching;
        for (const Loop& l : others)
            if (lowercased(trimmedText(l.title)).startsWith(prefix))
                matching.push_back(l.id);
        // The offer needs at least one matching card and a toast made by this close; otherwise it
        // would appear on a notice about something else.
        if (!matching.empty() && ours)
            coreState(model).mutateToast([&](std::optional<Toast>& t) {
                if (t)
                    t->offer = ToastOffer::stopWaitingLike(*start, matching);
            });
        return;
    }

    // Hand-offs leave before the general close, because the called function does the closing or
    // the draft removal itself. With an agent draft present, only the draft is declined, which can
    // leave the card open.
    if (loop.kind == Loop::Kind::handoff) {
        if (loop.agentDraft)
            list::declineAgentDraft(model, id);
        else
            agents::finishHandoff(model, id);
        return;
    }

    // Stays empty for recaps, reminders and cards that stand for no request, so no outcome is
    // passed for them. A reply passes `done`, any other kind reaching this point `answered`.
    std::optional<Interaction::Outcome> outcome;
    if (loop.kind != Loop::Kind::recap && loop.kind != Loop::Kind::reminder && !standsForNoRequest(loop.id))
        outcome = loop.kind == Loop::Kind::reply ? Interaction::Outcome::done : Interaction::Outcome::answered;

    const std::optional<QString> first = list::personFirstName(loop, model);
    const QString sentence = first ? QStringLiteral("Done: ") + *first : QStringLiteral("Done");
    closeLoop(model, id, QStringLiteral("Marked done"), /*undoable=*/true, /*toast=*/true, outcome,
              /*byJudgment=*/false, /*quiet=*/false, sentence);
    const bool ours = closeMadeToast(model, toastBefore);

    // Passes the close on to the connector's item as well, with `reopen` false. Demo cards are
    // kept out so that they never start a write.
    if (loop.connector && !loop.isDemo)
        connectors::startConnectorItemWrite(model, *loop.connector, /*reopen=*/false);

    logOnToast(model, ours, data::recordActivity(model, Activity::Kind::markedDone, loop));
}

void list::dismissLoop(AppModel& model, const QString& id, qint64 reason) {
    const std::optional<Loop> card = cardToAnswer(model, id);
    if (!card)
        return;
    const Loop& loop = *card;
    const std::optional<QString> toastBefore = currentToastId(model);

    const std::optional<Person> person = personOf(loop);
    std::optional<Relationship> before;
    // Read before closeLoop records the outcome, so these counts are still without this dismissal
    // and can be raised by exactly one further down.
    if (person)
        before = list::relationshipWith(model, *person);
    const bool wasRarelyAnswered = rarelyAnswered(before);

    // Only follow-ups and replies have an outcome here. Dismissing another kind, such as a promise
    // or recap, leaves the person's counts as they were.
    std::optional<Interaction::Outcome> outcome;
    if (loop.kind == Loop::Kind::followUp)
        outcome = Interaction::Outcome::gaveUp;
    else if (loop.kind == Loop::Kind::reply)
        outcome = Interaction::Outcome::dismissed;

    const QString word = list::dismissWord(loop);
    const std::optional<QString> first = list::personFirstName(loop, model);
    const QString sentence = first ? word + QStringLiteral(": ") + *first : word;

    // Any status other than done counts as open. The value comes from the copy, and it keeps a
    // second dismissal of a finished card from being counted again below.
    const bool wasOpen = loop.status != Loop::Status::done;
    closeLoop(model, id, QStringLiteral("Dismissed"), /*undoable=*/true, /*toast=*/true, outcome,
              /*byJudgment=*/false, /*quiet=*/false, sentence);
    const bool ours = closeMadeToast(model, toastBefore);

    ActivityDetails details;
    details.reason = reason;
    logOnToast(model, ours,
               data::recordActivity(model, Activity::Kind::dismissed, loop, std::nullopt, details));

    // The card is already closed and logged at this point; what follows only decides what to learn
    // about the person, so each return below skips just that.
    if (!person)
        return;
    const Preferences& p = coreState(model).prefs();
    // Priority people are left out of learning altogether, whether they match the preference list
    // or are recognised by their address.
    if (!list::matchingKeys(*person, p.priorityPeople).empty() || list::isPriorityPerson(model, person->email))
        return;

    // The counts with this dismissal: closing an open card records its
    // outcome for the person (demo cards are never recorded).
    std::optional<Relationship> now = before;
    // Works on a copy of the earlier counts: a reply from somebody with `dismissed` at 1 gives 2
    // here, and somebody without a record starts from zero and gets 1.
    if (outcome && wasOpen && !loop.isDemo) {
        if (!now)
            now = Relationship{};
        countOutcome(*now, *outcome);
    }

    const QString key = person->key();
    const QString name = callingName(*person);
    // True only for the dismissal that tips the person over. The lesson is then stored even if no
    // toast of this close is there to say so, and the return keeps the offer below from being
    // added too.
    if (!wasRarelyAnswered && rarelyAnswered(now)) {
        if (ours)
            coreState(model).mutateToast([&](std::optional<Toast>& t) {
                if (t)
                    t->text = word + QStringLiteral(". You rarely answer ") + name + QStringLiteral(", so fewer will show.");
            });
        list::noteLearned(model, key, name, Learned::Kind::fewer);
        // noteLearned changes the preferences without saving them, so the save has to follow here.
        savePrefs(model);
        return;
    }
    // Somebody already on the fewer list gets no second offer.
    for (const QString& k : coreState(model).prefs().fewerFromPeople)
        if (textEquals(k, key))
            return;
    // The offer waits for two dismissed replies, this one included. Giving up on follow-ups raises
    // `gaveUp` instead, so it does not count towards the two.
    if (!now || now->dismissed < 2)
        return;
    if (list::actsOnPerson(*now))
        return;
    if (ours)
        coreState(model).mutateToast([&](std::optional<Toast>& t) {
            if (t)
                t->offer = ToastOffer::fewerFrom(key, name);
        });
}

} // namespace brx
