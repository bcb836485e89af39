/*
 * Runs a promised introduction in two steps: ask the other side first, then introduce them.
 * `introTarget` reads the person to ask from the card's title and `findPersonAddress` looks them
 * up; once `introTo` is stored on the card, it replaces that derived ask. `markIntroAsked` records
 * the sent ask and snoozes the card, `answersIntroAsk` matches later mail against it, and
 * `noteIntroAnswer` wakes the card, notifies the user and starts the next draft. The stage is not
 * stored: titles and lines work it out from `askedAt`, `answeredAt` and `declined`.
 */
#include "triage/IntrosOwed.h"
#include "model/OwnAddresses.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/RelativeTime.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/MailReading.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/TitleVoice.h"
#include "triage/PromiseDrafts.h"
#include "triage/TheyWrote.h"
#include "ui/Notifier.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Seven days: 7 * 86,400 seconds.
constexpr double kAskSnoozeSeconds = 604'800;
constexpr double kAnsweredRank = 3.2;
constexpr qsizetype kNameWords = 2;

// The first capture is lazy, so it ends at the first "to" or "with" that follows it: "Intro Dana
// to Bo Lind" gives "Dana" and "Bo Lind".
const IcuRegex& introOwedPattern() {
    static const IcuRegex pattern(
        QStringLiteral("^(?:make an? |send an? |do an? )?(?:intro|introduce|connect|e-?intro)\\s+(.+?)\\s+(?:to|with)"
                       "\\s+(.+)$"),
        IcuRegex::CaseInsensitive);
    return pattern;
}

// Tried only after `introOwedPattern` fails, for titles that name just one side, such as "Intro to
// Bo".
const IcuRegex& introToPattern() {
    static const IcuRegex pattern(
        QStringLiteral("^(?:make an? |send an? |do an? )?(?:intro|introduction|e-?intro)\\s+to\\s+(.+)$"),
        IcuRegex::CaseInsensitive);
    return pattern;
}

QString groupText(const QString& text, const IcuRegex::Match& match, std::size_t group) {
    const std::optional<TextRange>& range = match.groups.at(group);
    return range ? text.mid(range->start, range->end - range->start) : QString();
}

bool startsWithUpper(const QString& word) {
    const QList<uint> points = word.toUcs4();
    return !points.isEmpty() && QChar::isUpper(points.first());
}

QString trimmedPunctuation(const QString& word) {
    // Only the ends are stripped: "(O'Neil)," becomes "O'Neil", with the inner apostrophe kept.
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && word.at(start).isPunct())
        ++start;
    while (end > start && word.at(end - 1).isPunct())
        --end;
    return word.mid(start, end - start);
}

// The people called `name`: those whose name has two or more words and
// contains it (lower-cased), else those whose first name is one of its
// words.
std::vector<Person> peopleNamed(const std::vector<Person>& people, const QString& name) {
    // "Bo Lind" finds "Bo Lindqvist" by containment; a contact saved as just "Bo" is reached by
    // the second pass, which runs only when the first found nobody.
    const QString wanted = lowercased(name);
    std::vector<Person> named;
    for (const Person& p : people) {
        const QString full = lowercased(p.name);
        if (full.split(u' ', Qt::SkipEmptyParts).size() >= 2 && full.contains(wanted))
            named.push_back(p);
    }
    if (!named.empty())
        return named;
    const QStringList words = wanted.split(u' ', Qt::SkipEmptyParts);
    for (const Person& p : people)
        if (const QString first = lowercased(firstName(p.name)); !first.isEmpty() && words.contains(first))
            named.push_back(p);
    return named;
}

const IntroAsk* storedAsk(const Loop& card) {
    return card.promise && card.promise->introTo ? &*card.promise->introTo : nullptr;
}

QString askedFirstName(const IntroAsk& ask) { return firstName(ask.name, ask.email); }

} // namespace

std::optional<QString> triage::introTarget(const QString& title, const QString& counterpartName) {
    const QString trimmed = title.trimmed();
    const QString c = lowercased(firstName(counterpartName));
    QString target;
    if (const std::optional<IcuRegex::Match> owed = introOwedPattern().firstMatch(trimmed)) {
        const QString a = groupText(trimmed, *owed, 0);
        const QString b = groupText(trimmed, *owed, 1);
        const QString lowerA = lowercased(a);
        static const TextList standIns{QStringLiteral("them"), QStringLiteral("him"), QStringLiteral("her"),
                                       QStringLiteral("you")};
        // The counterpart may be named or stand as a pronoun, and the target is then the other
        // side; when neither side is the counterpart there is no target. `c` can be empty, and
        // every string starts with an empty one, so the name tests check that first.
        const bool aIsCounterpart = std::ranges::find(standIns, lowerA) != standIns.end() ||
                                    (!c.isEmpty() && (lowerA == c || lowerA.startsWith(c + u' ')));
        if (aIsCounterpart)
            target = b;
        else if (!c.isEmpty() && lowercased(b).startsWith(c))
            target = a;
        else
            return std::nullopt;
    } else if (const std::optional<IcuRegex::Match> to = introToPattern().firstMatch(trimmed)) {
        target = groupText(trimmed, *to, 0);
    } else {
        return std::nullopt;
    }
    QStringList kept;
    // Takes the leading capitalised words, at most two: "Bo, next week" gives "Bo", with the comma
    // trimmed and "next" ending the walk.
    for (const QString& word : target.split(u' ', Qt::SkipEmptyParts)) {
        if (!startsWithUpper(word) || kept.size() == kNameWords)
            break;
        kept.push_back(trimmedPunctuation(word));
    }
    if (kept.isEmpty() || kept.first().size() < 2)
        return std::nullopt;
    return kept.join(u' ');
}

std::optional<triage::FoundPerson> triage::findPersonAddress(const AppModel& model, const QString& name,
                                                             const std::optional<QString>& leaveOut) {
    // The user's own addresses, the counterpart and no-reply addresses are removed before names
    // are matched, so they can neither be chosen nor make a name ambiguous.
    TextSet own;
    for (const QString& address : allOwnAddresses(model))
        own.insert(lowercased(address));
    const QString left = leaveOut ? lowercased(*leaveOut) : QString();
    std::vector<Person> candidates;
    for (const Person& p : list::knownPeople(model)) {
        if (!p.email || p.domain)
            continue;
        const QString address = lowercased(*p.email);
        if ((leaveOut && address == left) || own.contains(address) || isNoReplyAddress(address))
            continue;
        candidates.push_back(p);
    }
    const std::vector<Person> named = peopleNamed(candidates, name);
    // Exactly one match is required: with two people called Bo the result is none, not a guess
    // between them.
    if (named.size() != 1)
        return std::nullopt;
    return FoundPerson{named.front().name, lowercased(*named.front().email)};
}

std::optional<IntroAsk> triage::introAsk(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::promise || card.promiseForMe() || hasIdPrefix(card.id, LoopIdPrefix::noNotes))
        return std::nullopt;
    // A stored ask wins over the title, so renaming the card later does not change who is asked.
    if (const IntroAsk* stored = storedAsk(card))
        return *stored;
    const std::optional<QString> name = introTarget(card.title, card.counterpart);
    if (!name)
        return std::nullopt;
    // A target who shares the counterpart's first name is taken for the counterpart, even when the
    // surnames differ.
    if (lowercased(firstName(*name)) == lowercased(firstName(card.counterpart)))
        return std::nullopt;
    const std::optional<FoundPerson> person = findPersonAddress(model, *name, card.counterpartEmail);
    if (!person)
        return std::nullopt;
    // The derived ask is returned without being stored, so it is worked out anew on each call
    // until `introTo` is set.
    IntroAsk ask;
    ask.name = person->name;
    ask.email = person->email;
    return ask;
}

triage::IntroStage triage::introStage(const Loop& card, const AppModel& model) {
    const IntroAsk* stored = storedAsk(card);
    const std::optional<IntroAsk> ask = stored ? std::optional<IntroAsk>(*stored) : introAsk(model, card);
    if (!ask)
        return IntroStage::none;
    // `askedAt` is tested first, so an ask with `answeredAt` but no `askedAt` still counts as not
    // asked.
    if (!ask->askedAt)
        return IntroStage::notAsked;
    return ask->answeredAt ? IntroStage::answered : IntroStage::waitingForAnswer;
}

std::optional<QString> triage::introActionTitle(const Loop& card, const AppModel& model) {
    if (card.kind != Loop::Kind::promise)
        return std::nullopt;
    // A stored ask gets a title even while the card has a draft; a derived one is offered only
    // when there is no draft and a drafter is available to write it.
    std::optional<IntroAsk> ask;
    if (const IntroAsk* stored = storedAsk(card))
        ask = *stored;
    else if (!card.hasDraft() && ai::drafter(model))
        ask = introAsk(model, card);
    if (!ask)
        return std::nullopt;
    if (ask->declined == true)
        return QStringLiteral("Write to ") + firstName(card.counterpart);
    if (ask->answeredAt)
        return QStringLiteral("Introduce them");
    const QString asked = QStringLiteral("Ask ") + askedFirstName(*ask);
    return ask->askedAt ? asked + QStringLiteral(" again") : asked;
}

std::optional<QString> triage::introStatusLine(const Loop& card, const AppModel& model) {
    const IntroAsk* ask = storedAsk(card);
    // Unlike the action title, this line leaves out an ask that is merely derived from the card's
    // title.
    if (!ask)
        return std::nullopt;
    const QString f = askedFirstName(*ask);
    const QString c = firstName(card.counterpart);
    switch (introStage(card, model)) {
    case IntroStage::none: return std::nullopt;
    case IntroStage::notAsked:
        return QStringLiteral("Asks ") + f + QStringLiteral(" (") + ask->email +
               QStringLiteral(") first, then introduces them once ") + f + QStringLiteral(" answers.");
    case IntroStage::waitingForAnswer:
        return QStringLiteral("Asked ") + f + u' ' +
               (ask->askedAt ? relativePhrase(*ask->askedAt, coreState(model).exactNow) : QString()) +
               QStringLiteral(". No answer yet.");
    case IntroStage::answered:
        if (ask->declined == true)
            return f + QStringLiteral(" said no. The note goes to ") + c + QStringLiteral(" alone.");
        return f + QStringLiteral(" said yes. The introduction goes to ") + c + QStringLiteral(" and ") + f +
               QStringLiteral(" (") + ask->email + QStringLiteral(").");
    }
    return std::nullopt;
}

std::optional<QString> triage::introProgressLine(const Loop& card) {
    const IntroAsk* ask = card.kind == Loop::Kind::promise ? storedAsk(card) : nullptr;
    if (!ask)
        return std::nullopt;
    const QString n = firstName(card.counterpart);
    const QString t = askedFirstName(*ask);
    if (ask->declined == true)
        return QStringLiteral("Sending to ") + n;
    if (!ask->answeredAt)
        return QStringLiteral("Asking ") + t;
    return QStringLiteral("Introducing ") + n + QStringLiteral(" and ") + t;
}

void triage::markIntroAsked(Loop& card, Timestamp now, const std::optional<QString>& thread) {
    if (card.promise && card.promise->introTo) {
        card.promise->introTo->askedAt = now;
        // `answersIntroAsk` compares this thread with incoming mail; when it is absent, no message
        // is recognised as the answer.
        card.promise->introTo->askThread = thread;
    }
    if (card.promise)
        card.promise->writingSince.reset();
    // The draft is dropped so that the card is free for the next text; the snooze then runs its
    // week unless `takeIntroAnswer` ends it early.
    card.draft.reset();
    card.snoozedUntil = now + kAskSnoozeSeconds;
    card.setAsideForThem.reset();
}

bool triage::answersIntroAsk(const Loop& card, const EmailMessage& message, const QString& sender) {
    // The answer must come from the asked address and in the thread of the ask. `sender` has to be
    // lower-cased already, as the comparison is exact. Once `answeredAt` is set, further mail in
    // the thread is not taken as an answer again.
    const IntroAsk* ask = storedAsk(card);
    return card.kind == Loop::Kind::promise && card.status == Loop::Status::open && ask && ask->askThread &&
           *ask->askThread == message.threadId && ask->email == sender && !ask->answeredAt;
}

void triage::takeIntroAnswer(Loop& card, const EmailMessage& message) {
    if (card.promise && card.promise->introTo)
        card.promise->introTo->answeredAt = message.date;
    card.message = google::promptText(message);
    card.draft.reset();
    card.snoozedUntil.reset();
    card.setAsideForThem.reset();
    // The rank is only ever raised: 2.0 becomes 3.2, while 4.0 stays.
    card.rank = std::max(card.rank, kAnsweredRank);
}

QCoro::Task<bool> triage::noteIntroAnswer(AppModel& model, EmailMessage message) {
    // An automatic reply or a bounce can arrive in the asked thread too but carries no answer, so
    // both are turned away before the match. A true result means the message was taken as an
    // answer, whatever becomes of the draft.
    if (message.isAutoReply() || message.isDeliveryFailure())
        co_return false;
    const QString sender = lowercased(message.from.email);
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto card =
        std::ranges::find_if(loops, [&](const Loop& l) { return answersIntroAsk(l, message, sender); });
    if (card == loops.end())
        co_return false;
    // The id is copied because `card` points into the list that `changeLoop` is about to change.
    const QString id = card->id;
    changeLoop(model, id, [&](Loop& l) { takeIntroAnswer(l, message); });
    // The card is looked up again by id to read its changed state; a demo card takes the answer
    // without a notification.
    if (const Loop* changed = findLoop(model, id); changed && !changed->isDemo) {
        const Preferences& prefs = coreState(model).prefs();
        TheyWroteNote note;
        note.card = id;
        note.writer = firstName(message.from.name, message.from.email);
        if (prefs.simpleWindow && !prefs.classicLook) {
            note.title = Notifier::loopText(*changed);
            note.body = note.writer + QStringLiteral(" answered, so you can introduce them");
        } else {
            QString title = stripReplyPrefixes(changed->title);
            if (title.isEmpty())
                title = changed->title;
            if (const std::optional<TitleVoice> voice = titleVoice(*changed))
                title = rewritePronouns(title, *voice);
            note.title = note.writer + QStringLiteral(" answered");
            note.body = QStringLiteral("Introduce them: ") + title;
        }
        // Sent before the draft is awaited, so the user hears of the answer without waiting for
        // the writing.
        notifyTheyWrote(model, {note});
    }
    // The model can be destroyed while the draft is awaited; `alive` then turns null and the save
    // is skipped, though the answer still counts as handled.
    const ModelPointer alive(&model);
    (void)co_await draftPromiseFollowUp(model, id);
    if (!alive)
        co_return true;
    scheduleSave(model);
    co_return true;
}

} // namespace brx
