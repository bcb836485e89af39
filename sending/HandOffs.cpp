/*
 * Carries a hand-off from the choice of a person to the closed item. In the panel, beginHandOff
 * stores a note for the item in the day state, setHandOffNoteText edits it, and sendHandOff queues
 * a copy and starts a countdown. Later sendQueuedHandOff reads the stored note, deliverHandOff
 * awaits Slack or Gmail, and settleHandOff turns the outcome into a closed, released or
 * unconfirmed item. The card's road, handOffInGmail, skips all this: it builds a compose URL and
 * closes the item at once. What is needed after a wait is copied or looked up again.
 */
#include "sending/HandOffs.h"

#include "sending/HandOffChannels.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/TextCharacters.h"
#include "foundation/Url.h"
#include "google/GoogleAccounts.h"
#include "model/LocalData.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "model/PersonStanding.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/GmailCompose.h"
#include "model/records/Interaction.h"
#include "model/records/Person.h"
#include "model/records/PersonFirstName.h"
#include "sending/PerformSend.h"
#include "sending/SendFailure.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "sending/SentCheck.h"
#include "ui/Sounds.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// What the forwarded block and the compose road call the mail's subject.
QString mailSubject(const Loop& loop) { return loop.gmail ? loop.gmail->subject : loop.title; }

// Both parts are checked, because slackMembers reads the Slack reference without a test of its
// own.
bool isSlackItem(const Loop& loop) { return loop.source == Loop::Source::slack && loop.slack.has_value(); }

bool hasSlackToken(const AppModel& model) {
    const std::optional<QString> token = secret(model, QString(Keychain::slackUserToken));
    return token && !token->isEmpty();
}

// The Slack members the system knows by name, but the message's sender and
// the user, in code-point order of their names.
std::vector<Person> slackMembers(const AppModel& model, const Loop& loop) {
    const auto& sources = sourcesState(model);
    // While the user's Slack identity is unknown, nobody is left out here as the user;
    // handOffCandidates still drops the user's own addresses.
    const std::optional<QString> self =
        sources.slackIdentity ? std::optional<QString>(sources.slackIdentity->userId) : std::nullopt;
    std::vector<Person> members;
    for (const auto& [user, email] : sources.slackEmails) {
        if (user == loop.slack->sender || user == self)
            continue;
        // A member without a known name is skipped, since the chips and the greeting are made from
        // it.
        const auto name = sources.slackNames.find(user);
        if (name == sources.slackNames.end() || name->second.isEmpty())
            continue;
        members.push_back(Person{name->second, lowercased(email), std::nullopt});
    }
    // The sort is stable, so members with the same name keep the order they had in slackEmails.
    std::stable_sort(members.begin(), members.end(),
                     [](const Person& a, const Person& b) { return a.name < b.name; });
    return members;
}

std::optional<QString> companyDomain(const QString& address) {
    const std::optional<Person> company = companyFromEmail(address);
    return company ? company->domain : std::nullopt;
}

// The address stands in only when the name is blank. If no first name can be found in either, the
// greeting goes without one.
std::optional<QString> greetingName(const QString& name, const std::optional<QString>& address) {
    const QString from = name.trimmed().isEmpty() ? address.value_or(QString()) : name;
    const PersonFirstName first = personFirstName(from);
    return first.found ? std::optional<QString>(first.name) : std::nullopt;
}

// Looks before it changes anything, so that dropping a note that is not there leaves the notes
// unmutated.
void dropNote(AppModel& model, const QString& id) {
    if (dayState(model).handOffNotes().contains(id))
        dayState(model).mutateHandOffNotes([&](TextMap<HandOffNote>& notes) { notes.erase(id); });
}

// Takes no item: it closes whichever picker is open, even one for another item.
void closePicker(AppModel& model) {
    if (dayState(model).handingOff()) dayState(model).setHandingOff(std::nullopt);
}

} // namespace

// Also the guard for handOffInGmail, which reads the Gmail reference unchecked once this has said
// yes.
bool sending::canForwardByGmail(const Loop& loop) {
    return loop.kind == Loop::Kind::reply && loop.source == Loop::Source::gmail &&
           loop.status == Loop::Status::open && !loop.isDemo && loop.gmail.has_value();
}

// A Slack item needs a stored token already here. For mail the account is not looked at: a missing
// one comes to light when the forward is made, as a failed delivery.
bool sending::canHandOff(const AppModel& model, const Loop& loop) {
    if (canForwardByGmail(loop))
        return true;
    return loop.kind == Loop::Kind::reply && isSlackItem(loop) && loop.status == Loop::Status::open &&
           !loop.isDemo && hasSlackToken(model);
}

// Sorts the known people into colleagues, who share a company domain with one of the user's own
// addresses, and others, then puts the colleagues first. The sender of the item, the user and
// people without an address are left out.
std::vector<Person> sending::handOffCandidates(const AppModel& model, const Loop& loop, int limit) {
    const std::optional<QString> counterpart =
        loop.counterpartEmail ? std::optional<QString>(lowercased(*loop.counterpartEmail)) : std::nullopt;
    // The user's own addresses, lowercased once for every comparison below.
    TextSet own;
    TextSet domains;
    for (const QString& address : google::ownAddresses(model)) {
        own.insert(lowercased(address));
        if (const std::optional<QString> domain = companyDomain(address))
            domains.insert(*domain);
    }
    // The people the model keeps, read in place: the picker asks for every
    // shown card.
    const bool fromSlack = isSlackItem(loop);
    const std::vector<Person> members = fromSlack ? slackMembers(model, loop) : std::vector<Person>{};
    // The reference may lead to the members above, so they are held in a named local that lives as
    // long as it does.
    const std::vector<Person>& source = fromSlack ? members : list::keptKnownPeople(model);

    std::vector<Person> colleagues;
    std::vector<Person> others;
    for (const Person& person : source) {
        if (!person.email)
            continue;
        const QString address = lowercased(*person.email);
        if (address == counterpart || own.contains(address))
            continue;
        // With no company domain of the user's own the lookup is skipped, and everyone lands among
        // the others.
        const std::optional<QString> domain = domains.empty() ? std::nullopt : companyDomain(address);
        (domain && domains.contains(*domain) ? colleagues : others).push_back(person);
        // Colleagues come first: once there are enough, nobody later counts;
        // without a domain of one's own there are none, and the first people
        // met are enough.
        if (qsizetype(colleagues.size()) >= limit || (domains.empty() && qsizetype(others.size()) >= limit))
            break;
    }
    // An other with the same key as a colleague is left out, so the key is not offered once in
    // each group. Equal keys within one group are not merged.
    TextSet colleagueKeys;
    for (const Person& person : colleagues)
        colleagueKeys.insert(person.key());
    std::vector<Person> result = std::move(colleagues);
    for (Person& person : others)
        if (!colleagueKeys.contains(person.key()))
            result.push_back(std::move(person));
    // With a limit of 5, two colleagues and seven others become the two colleagues and the first
    // three others. A limit below zero counts as 0, since as an unsigned size it would turn into a
    // huge number.
    if (qsizetype(result.size()) > std::max(limit, 0))
        result.resize(std::size_t(std::max(limit, 0)));
    return result;
}

// Someone with a domain set is a company and keeps the full name; a person is called by first
// name.
QString sending::handOffReceiverName(const Person& person) {
    if (person.domain)
        return person.name;
    return firstName(person.name, person.email.value_or(QString()));
}

QString sending::handOffDefaultText(const Loop& loop, const QString& name, const std::optional<QString>& address,
                                    const QString& userFirstName, const std::optional<QString>& link) {
    const std::optional<QString> greeting = greetingName(name, address);
    const PersonFirstName sender = personFirstName(loop.counterpart);
    // When no first name is found, the sender's whole name is used, without the spaces around it.
    const QString from = sender.found ? sender.name : loop.counterpart.trimmed();
    QString summary;
    if (loop.source == Loop::Source::slack) {
        QString where = QStringLiteral("on Slack");
        if (loop.slack)
            where = loop.slack->place == QLatin1String("Direct message") ? QStringLiteral("me")
                                                                          : QStringLiteral("in ") + loop.slack->place;
        // For a direct message this reads "Ana asked me: " and the link. Without a link the space
        // left at the end is trimmed off below.
        summary = from + QStringLiteral(" asked ") + where + QStringLiteral(": ") + link.value_or(QString());
    } else {
        summary = from + QStringLiteral(" wrote about \u201C") + loop.title + QStringLiteral("\u201D");
        // A title that ends its own sentence gets no further full stop: "Budget?" stays as it is,
        // while "Budget" has one added after the closing quote. An empty title gets one too.
        const QChar last = loop.title.isEmpty() ? QChar() : loop.title.back();
        if (last != u'.' && last != u'?' && last != u'!')
            summary += QLatin1Char('.');
    }
    QString text = QStringLiteral("Hi");
    if (greeting)
        text += QLatin1Char(' ') + *greeting;
    text += QStringLiteral(",\n\nCould you take this one? ") + summary.trimmed() + QStringLiteral("\n\nThanks");
    if (!userFirstName.isEmpty())
        text += QStringLiteral(",\n") + userFirstName;
    return text;
}

// Takes the full message, or the preview if there is none, or nothing. Unless the whole is asked
// for, a text of 1600 characters is cut to its first 1500 and gets an ellipsis; one of exactly
// 1500 stays as it is.
QString sending::forwardedMessage(const Loop& loop, bool whole) {
    QString body = loop.message.value_or(loop.preview.value_or(QString()));
    // Counted as a person sees characters, so no emoji or accent is split.
    if (!whole && characterCount(body) > 1500)
        body = firstCharacters(body, 1500).trimmed() + QStringLiteral("…");
    QString from = loop.counterpart;
    if (loop.counterpartEmail)
        from += QStringLiteral(" <") + *loop.counterpartEmail + QLatin1Char('>');
    return QStringLiteral("---------- Forwarded message ----------\nFrom: ") + from + QStringLiteral("\nSubject: ") +
           mailSubject(loop) + QStringLiteral("\n\n") + body;
}

// An existing mark is found in any letter case, so "FWD: Budget" is kept, while "Re: Budget"
// becomes "Fwd: Re: Budget".
QString sending::forwardSubject(const QString& subject) {
    if (lowercased(subject).startsWith(QLatin1String("fwd:")))
        return subject;
    return QStringLiteral("Fwd: ") + subject;
}

QCoro::Task<> sending::beginHandOff(AppModel& model, QString id, Person person) {
    const Loop* found = findLoop(model, id);
    if (!found || !canHandOff(model, *found) || !person.email)
        co_return;
    // Copied, because the pointer into the model may not hold after the wait for Slack below.
    const Loop loop = *found;
    HandOffNote note{person, QString(), std::nullopt};
    std::optional<QString> link;
    if (isSlackItem(loop)) {
        const ModelPointer self(&model);
        QCoro::Task<std::optional<SlackHandOffPlace>> finding = findSlackHandOffPlace(model, loop, person);
        const std::optional<SlackHandOffPlace> place = co_await std::move(finding);
        // No place means the note is not begun. The picker stays open, so the user can choose
        // again.
        if (!self || !place)
            co_return;
        // The picker was closed or moved on meanwhile, or the item changed:
        // the note is not wanted any more.
        const Loop* now = findLoop(model, id);
        if (dayState(model).handingOff() != id || !now || now->status != Loop::Status::open) co_return;
        note.slack = place->target;
        link = place->link;
    }
    note.text = handOffDefaultText(loop, person.name, person.email, coreState(model).prefs().firstName, link);
    // The note is stored before the picker closes. HandOffNoteView hides the note while the picker
    // is open, so closing it reveals one that is already complete. An earlier note of the item is
    // replaced.
    dayState(model).mutateHandOffNotes([&](TextMap<HandOffNote>& notes) { notes[id] = note; });
    closePicker(model);
}

void sending::setHandOffNoteText(AppModel& model, const QString& id, const QString& text) {
    const Loop* loop = findLoop(model, id);
    if (!loop || loop->status != Loop::Status::open)
        return;
    const auto note = dayState(model).handOffNotes().find(id);
    if (note == dayState(model).handOffNotes().end() || note->second.text == text) return;
    // Only the text changes; the person and the Slack target chosen at the start stay with the
    // note.
    dayState(model).mutateHandOffNotes([&](TextMap<HandOffNote>& notes) { notes[id].text = text; });
}

void sending::backToReply(AppModel& model, const QString& id) {
    dropNote(model, id);
    closePicker(model);
    sending::clearHandOffMayHaveGone(model, id);
}

// Sends nothing itself: it queues the note and starts the countdown. A note of white space only,
// or an item that is not open, is passed over.
void sending::sendHandOff(AppModel& model, const QString& id) {
    if (refuseWhileDataClosed(model)) return;
    const auto note = dayState(model).handOffNotes().find(id);
    if (note == dayState(model).handOffNotes().end() || note->second.text.trimmed().isEmpty()) return;
    const Loop* loop = findLoop(model, id);
    if (!loop || loop->status != Loop::Status::open)
        return;
    // Copied before the calls below change the day state, which could leave the iterator pointing
    // nowhere.
    const HandOffNote copy = note->second;
    if (isPlanDue(model)) markPlanStarted(model);
    // Queued before the countdown starts, so the note is in place for whatever the countdown sets
    // off.
    dayState(model).mutateHandOffSends([&](TextMap<HandOffNote>& sends) { sends[id] = copy; });
    focusNextAfter(model, id);
    // An earlier failure of the item stays marked while this send counts down.
    list::startAgentDraftCountdown(model, id);
    if (coreState(model).prefs().softSounds)
        Sounds::shared().play(Sounds::Cue::send, coreState(model).exactNow);
}

QCoro::Task<> sending::deliverHandOff(AppModel& model, Loop card, HandOffNote note) {
    const ModelPointer self(&model);
    // Worked out before the wait, as it is needed afterwards to settle the item.
    const QString name = handOffReceiverName(note.person);
    if (card.isDemo) {
        dropNote(model, card.id);
        closeLoop(model, card.id, QStringLiteral("Sample only. Nothing was sent."), false, true,
                  std::nullopt);
        co_return;
    }
    // The target in the note picks the road, not the card. A note begun on a Slack item has one,
    // because beginHandOff stores it only with a place found.
    QCoro::Task<HandOffDelivery> delivering =
        note.slack ? postSlackHandOff(model, card, note) : forwardHandOffByGmail(model, card, note);
    const HandOffDelivery delivery = co_await std::move(delivering);
    if (!self)
        co_return;
    settleHandOff(model, card.id, name, delivery);
}

QCoro::Task<> sending::sendQueuedHandOff(AppModel& model, Loop card) {
    // The note waits in handOffNotes while the item is sending, unchanged:
    // edits are refused until the item is open again.
    const auto note = dayState(model).handOffNotes().find(card.id);
    if (note == dayState(model).handOffNotes().end()) {
        // With no note left there is nothing to send; the item is released so that it does not
        // stay in its sending state.
        releaseLoopState(model, card.id);
        co_return;
    }
    // The delivery works on its own copy, since settleHandOff erases the stored note once it has
    // been handed over.
    const HandOffNote copy = note->second;
    QCoro::Task<> delivering = deliverHandOff(model, std::move(card), copy);
    co_await std::move(delivering);
}

// Erases the note itself only when it was handed over, so after a failure the user's text is still
// there for another try.
void sending::settleHandOff(AppModel& model, const QString& id, const QString& name, const HandOffDelivery& delivery) {
    using Outcome = HandOffDelivery::Outcome;
    switch (delivery.outcome) {
    // Another send of the same hand-off is running and will settle the item, so nothing is touched
    // here.
    case Outcome::underWay: return;
    case Outcome::handed:
        dropNote(model, id);
        closeLoop(model, id, QStringLiteral("Handed to ") + name, false, true, std::nullopt);
        scheduleSave(model);
        sending::markSendingHealthy(model);
        return;
    case Outcome::unsure:
        sending::sendUnconfirmed(model, id, sending::mayHaveGoneMessage(name, delivery.slack, false));
        return;
    case Outcome::cantCheck: sending::sendFailureMessage(model, id, name, CantCheckSent{}); return;
    case Outcome::failed:
        // Released first, then looked up: the item may have gone during the wait, and a problem is
        // recorded only for one that is still there.
        releaseLoopState(model, id);
        if (hasLoop(model, id))
            recordProblem(model, sending::didntSendMessage(name, delivery.detail),
                          ErrorSource{ErrorSource::Kind::sending, QString()});
        return;
    }
}

std::optional<Url> sending::handOffInGmail(AppModel& model, const QString& id, const Person& person) {
    const Loop* found = findLoop(model, id);
    if (!found || !canForwardByGmail(*found) || !person.email)
        return std::nullopt;
    // Copied, because the calls below change the model the pointer leads into.
    const Loop loop = *found;
    closePicker(model);
    const auto held = dayState(model).handOffNotes().find(id);
    // A note already written for the item goes along instead of the default text. It is copied out
    // here, before dropNote erases the entry it comes from.
    const QString note = held != dayState(model).handOffNotes().end()
                             ? held->second.text
                             : handOffDefaultText(loop, person.name, person.email,
                                                  coreState(model).prefs().firstName, std::nullopt);
    dropNote(model, id);
    // The text travels inside the compose URL, so the message is quoted in its cut form, at most
    // 1500 characters and the ellipsis.
    const QString body = note + QStringLiteral("\n\n") + forwardedMessage(loop, false);
    const std::optional<Url> url =
        gmailComposeURL(*person.email, forwardSubject(mailSubject(loop)), body, loop.gmail->account);
    // Checked before the item is closed, so a URL that cannot be made leaves the item open.
    if (!url)
        return std::nullopt;
    // On this road a company is named by first name too.
    const QString handed = QStringLiteral("Handed to ") + firstName(person.name, *person.email);
    // The item closes as handed over before the caller opens the page. Sending is left to the user
    // in Gmail, and the longer text tells them so.
    closeLoop(model, id, handed, true, true, std::nullopt, false, false,
              handed + QStringLiteral(": finish the note in Gmail and send it"));
    return url;
}

} // namespace brx
