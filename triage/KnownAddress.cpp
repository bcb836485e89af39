/*
 * Finds the person the user already writes to behind a new address in an e-mail draft, by
 * comparing the words before the at sign with known people's names. knownPersonAmong does the
 * matching and knownFor narrows its result for two callers. applyKnownAddresses rewrites a
 * recipient when the match is strong enough, while knownAddressChoices lists both the rewritten
 * recipients and the weaker matches. They are linked through the recipient's isNew and instead
 * fields: a switch clears the first and fills the second. chooseAddress rebuilds the choices from
 * the model before it passes one on.
 */
#include "triage/KnownAddress.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "google/FollowUps.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/AgentDraft.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/Person.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The local part of an address, lowercased, and its words.
struct LocalPart {
    // Keeps the digits and punctuation that words drops: "mara.doe2" stays whole here, while words
    // holds mara and doe.
    QString local;
    QStringList words;
};

// The input must already be lowercased, because the name words it is compared with are lowercase
// and the comparisons are exact.
LocalPart localPartOf(const QString& lowered) {
    const QStringList pieces = lowered.split(u'@', Qt::SkipEmptyParts);
    LocalPart part;
    part.local = pieces.isEmpty() ? QString() : pieces.front();
    part.words = triage::letterRuns(part.local);
    return part;
}

// Empty when there is no at sign; applyKnownAddresses tests for that, so two addresses without a
// domain do not count as sharing one.
QString mailDomainOf(const QString& address) {
    const qsizetype at = address.lastIndexOf(u'@');
    return at < 0 ? QString() : lowercased(address.mid(at + 1));
}

// The email test comes first because the later conditions dereference it.
bool mayBeProposed(const Person& candidate, const QString& lowered) {
    return candidate.email && lowercased(*candidate.email) != lowered && !candidate.domain &&
           !candidate.name.contains(u'@') && !FollowUps::isAutomatedAddress(*candidate.email);
}

// A first name of one character is refused, since a lone initial would begin too many addresses.
// Apart from whole words, only the front word may start with the name: "maradoe" matches mara,
// "x.maradoe" does not.
bool firstNameMatches(const Person& candidate, const LocalPart& part) {
    const QString first = triage::firstAndLastWord(candidate.name).first;
    if (characterCount(first) < 2) return false;
    return part.words.contains(first) || (!part.words.isEmpty() && part.words.front().startsWith(first));
}

// The person's last name is one of the local part's words or ends it.
bool lastNameMatches(const Person& person, const LocalPart& part) {
    // A one-word name has no last name and so fails here. The ending test catches an initial
    // joined to the name: "mdoe" is a single word, yet ends with doe.
    const std::optional<QString> last = triage::firstAndLastWord(person.name).last;
    return last && (part.words.contains(*last) || part.local.endsWith(*last));
}

bool hasRecipient(const AgentDraft& draft, const QString& address) {
    return std::any_of(draft.to.begin(), draft.to.end(),
                       [&](const AgentDraft::Recipient& r) { return r.email == address; });
}

// The known person behind a new recipient's address, with the address the
// user writes to them with lowercased as their email; none when no one is
// found or the draft already goes to that address.
std::optional<Person> knownFor(const AgentDraft& draft, const QString& newAddress,
                               const std::optional<Person>& cardPerson, const std::vector<Person>& known) {
    std::optional<Person> person = triage::knownPersonAmong(newAddress, cardPerson, known);
    if (!person || !person->email) return std::nullopt;
    person->email = lowercased(*person->email);
    // applyKnownAddresses passes the draft it is still editing, so an address switched in earlier
    // counts too: with two new addresses for one person, the first is switched and the second
    // stays as written.
    if (hasRecipient(draft, *person->email)) return std::nullopt;
    return person;
}

} // namespace

QStringList triage::letterRuns(QStringView text) {
    QStringList runs;
    QString run;
    // Walks whole code points, so a letter stored as a surrogate pair is tested as one character
    // and not as two halves.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c)) {
            run += QString::fromUcs4(&c, 1);
        } else if (!run.isEmpty()) {
            runs << run;
            run.clear();
        }
    }
    // The last run has no separator after it to close it.
    if (!run.isEmpty()) runs << run;
    return runs;
}

triage::FirstAndLastWord triage::firstAndLastWord(QStringView name) {
    QStringList words;
    QString word;
    for (const QChar c : lowercased(name)) {
        if (c.isSpace()) {
            if (!word.isEmpty()) words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words << word;
    FirstAndLastWord out;
    if (!words.isEmpty()) out.first = words.front();
    // A single word is not also reported as the last name, or a first name alone would pass
    // lastNameMatches.
    if (words.size() >= 2) out.last = words.back();
    return out;
}

std::optional<Person> triage::knownPersonAmong(const QString& newAddress,
                                               const std::optional<Person>& cardPerson,
                                               const std::vector<Person>& known) {
    const QString lowered = lowercased(newAddress);
    const LocalPart part = localPartOf(lowered);

    std::vector<Person> matches;
    TextSet keys;
    // The key is inserted last, after the other tests have passed, so keys holds matches only. It
    // also keeps a card person who is in known as well from counting twice, which would make a
    // clear match look ambiguous.
    const auto consider = [&](const Person& candidate) {
        // The name is matched before the address is read as automated,
        // which costs most.
        if (candidate.email && !candidate.domain && firstNameMatches(candidate, part) &&
            mayBeProposed(candidate, lowered) && keys.insert(candidate.key()).second)
            matches.push_back(candidate);
    };
    if (cardPerson) consider(*cardPerson);
    for (const Person& person : known)
        consider(person);

    if (cardPerson && keys.contains(cardPerson->key())) return cardPerson;
    if (matches.size() == 1) return matches.front();
    if (matches.empty()) return std::nullopt;
    std::vector<Person> byLastName;
    std::copy_if(matches.begin(), matches.end(), std::back_inserter(byLastName),
                 [&](const Person& p) { return lastNameMatches(p, part); });
    // Two matches that share the last name, or none that has it, give no answer rather than a
    // guess.
    if (byLastName.size() == 1) return byLastName.front();
    return std::nullopt;
}

AgentDraft triage::applyKnownAddresses(const AppModel& model, AgentDraft draft,
                                       const std::optional<Person>& cardPerson) {
    if (draft.via != AgentDraft::Via::email) return draft;
    const std::vector<Person> known = list::knownPeople(model);
    for (AgentDraft::Recipient& recipient : draft.to) {
        // An unset isNew is skipped just like false.
        if (recipient.isNew != true) continue;
        const std::optional<Person> person = knownFor(draft, recipient.email, cardPerson, known);
        if (!person) continue;
        const QString knownAddress = *person->email;
        // A first name alone may belong to someone at another company: the
        // mail is not redirected on that guess. The user sees both addresses
        // in the choice instead.
        const bool sameDomain = !mailDomainOf(knownAddress).isEmpty() &&
                                mailDomainOf(knownAddress) == mailDomainOf(recipient.email);
        // For the written local part "mara" at another domain, a known Mara Doe is left as a
        // choice; for "mara.doe" the last name is there and the switch goes ahead.
        if (!sameDomain && !lastNameMatches(*person, localPartOf(lowercased(recipient.email)))) continue;
        const QString written = recipient.email;
        recipient.name = person->name;
        recipient.email = knownAddress;
        // With isNew cleared, a second pass skips this recipient, and instead is what marks it as
        // switched for knownAddressChoices.
        recipient.isNew.reset();
        recipient.instead = written;
    }
    return draft;
}

std::vector<KnownAddressChoice> triage::knownAddressChoices(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open || !loop.agentDraft ||
        loop.agentDraft->via != AgentDraft::Via::email)
        return {};
    const AgentDraft& draft = *loop.agentDraft;
    const std::optional<Person> cardPerson = loop.person();
    std::optional<std::vector<Person>> known; // read once, when a new address needs it
    std::vector<KnownAddressChoice> choices;
    for (std::size_t i = 0; i < draft.to.size(); ++i) {
        const AgentDraft::Recipient& recipient = draft.to[i];
        // A switched recipient is offered from the stored addresses without a new search, with the
        // known address marked as the one in use.
        if (recipient.instead) {
            choices.push_back({qint64(i), *recipient.instead, recipient.name, recipient.email, true});
            continue;
        }
        if (recipient.isNew != true) continue;
        if (!known) known = list::knownPeople(model);
        // The domain and last name are not tested here, so a match on the first name alone is
        // still offered. The index is the place in draft.to, not in the returned list.
        if (const std::optional<Person> person = knownFor(draft, recipient.email, cardPerson, *known))
            choices.push_back({qint64(i), recipient.email, person->name, *person->email, false});
    }
    return choices;
}

void triage::chooseAddress(AppModel& model, const QString& loopID, qint64 index, bool useKnown) {
    const Loop* loop = findLoop(model, loopID);
    if (!loop) return;
    // Built afresh from the current draft, so an index that no longer has a choice ends in the
    // return below.
    const std::vector<KnownAddressChoice> choices = knownAddressChoices(model, *loop);
    const auto choice = std::find_if(choices.begin(), choices.end(),
                                     [&](const KnownAddressChoice& c) { return c.index == index; });
    if (choice == choices.end() || choice->knownChosen == useKnown) return;
    // The card's update refreshes the pill and the widget and schedules the
    // save.
    list::chooseDraftRecipient(model, loopID, index, useKnown, *choice);
}

} // namespace brx
