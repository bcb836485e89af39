/*
 * Keeps the muted addresses and company domains in the preferences, and works out what they mute,
 * what a card may offer and how the settings show them. A touch on a card leads to the mute step,
 * which forms the rule, dismisses the card, stores the rule and then rewrites the toast. The
 * matcher reads the same stored entries and tells companies from people by the "org:" prefix.
 * Changes to the lists go through mutatePrefs and are followed by savePrefs.
 */
#include "triage/NeverFrom.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/PublicMail.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"
#include "triage/Answers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr qint64 kNeverFromReason = 3;
const QString kOrg = QStringLiteral("org:");

bool listHas(const TextList& list, const QString& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// The domain of an address: after its last "@", or the whole text.
QString domainOf(const QString& lowerAddress) {
    return lowerAddress.mid(lowerAddress.lastIndexOf(u'@') + 1);
}

// An entry may name the person by key or by "name:" and their name. Both sides go through keyFold,
// and the entry is trimmed first, so the spelling in the list need not be exact.
bool refersTo(const TextList& keys, const Person& person) {
    const QString key = keyFold(person.key());
    const QString byName = QStringLiteral("name:") + keyFold(person.name);
    return std::any_of(keys.begin(), keys.end(), [&](const QString& k) {
        const QString entry = keyFold(trimmedText(k));
        return entry == key || entry == byName;
    });
}

std::optional<Person> knownWithKey(const std::vector<Person>& known, const QString& key) {
    const auto it = std::find_if(known.begin(), known.end(), [&](const Person& p) { return p.key() == key; });
    return it == known.end() ? std::nullopt : std::optional(*it);
}

QString capitalisedWords(const QString& text) {
    QStringList words = text.split(u' ');
    for (QString& word : words)
        word = upperFirst(word);
    return words.join(u' ');
}

// Entries are compared in any letter case, so that one stored with capitals
// (by hand or by an older version) can still be removed.
void removeKey(AppModel& model, TextList Preferences::*list, const Person& person) {
    // The key is worked out once, before the edit; a key with no matching entry leaves the list as
    // it was, though the preferences are still saved.
    const QString key = person.key();
    coreState(model).mutatePrefs([&](Preferences& p) {
        std::erase_if(p.*list, [&](const QString& e) { return equalsIgnoringCase(e, key); });
    });
    savePrefs(model);
}

} // namespace

// An exact address wins over a company rule wherever the two stand in the list. The result is the
// trimmed, lowercased entry for an address, but the bare domain, without "org:", for a company.
std::optional<QString> triage::neverFromMatch(const AppModel& model, const QString& address) {
    const QString lower = lowercased(trimmedText(address));
    if (lower.isEmpty())
        return std::nullopt;
    const QString domain = domainOf(lower);
    std::optional<QString> company;
    for (const QString& raw : coreState(model).prefs().neverFrom) {
        const QString entry = lowercased(trimmedText(raw));
        if (entry == lower)
            return entry;
        // The first company that fits is kept, and the loop goes on only to look for an exact
        // address further down. An address ending in "@" has an empty domain and can match nothing
        // but an exact entry.
        if (company || domain.isEmpty() || !entry.startsWith(kOrg))
            continue;
        const QString listed = entry.mid(kOrg.size());
        // The added dot holds the match to whole labels: "org:example.com" covers mail.example.com
        // but not myexample.com. An entry of "org:" alone is skipped.
        if (!listed.isEmpty() && (domain == listed || domain.endsWith(u'.' + listed)))
            company = listed;
    }
    return company;
}

bool triage::isConsumerMailAddress(const AppModel& model, const QString& address) {
    const QString domain = domainOf(lowercased(trimmedText(address)));
    if (!people::isPublicMailDomain(domain))
        return false;
    // One own address at the same public domain is enough to make the answer false.
    for (const QString& own : allOwnAddresses(model))
        if (domainOf(lowercased(own)) == domain)
            return false;
    return true;
}

bool triage::isOwnDomain(const AppModel& model, const QString& address) {
    const QString domain = domainOf(lowercased(trimmedText(address)));
    if (domain.isEmpty() || people::isPublicMailDomain(domain))
        return false;
    const TextList own = allOwnAddresses(model);
    // The domains must be equal here; unlike in neverFromMatch, a subdomain of an own domain does
    // not count.
    return std::ranges::any_of(own, [&](const QString& a) { return domainOf(lowercased(trimmedText(a))) == domain; });
}

// The address is tested for presence before it is dereferenced, so the order of these conditions
// matters. Consumer and own domains are ruled out before a company is looked up, since a rule for
// them would mute far more than one firm.
std::optional<Person> triage::neverFromCompany(const AppModel& model, const Loop& loop) {
    if (loop.source != Loop::Source::gmail || !loop.counterpartEmail ||
        isConsumerMailAddress(model, *loop.counterpartEmail) || isOwnDomain(model, *loop.counterpartEmail))
        return std::nullopt;
    return companyFromEmail(*loop.counterpartEmail);
}

// Priority is tested both by the person's keys and by their email, and either one ends the offer.
// Someone with no recorded relationship may still be offered, as nothing shows that the user deals
// with them.
bool triage::offersLessFrom(const AppModel& model, const Person& person) {
    if (!list::matchingKeys(person, coreState(model).prefs().priorityPeople).empty() ||
        list::isPriorityPerson(model, person.email))
        return false;
    const std::optional<Relationship> relationship = list::relationshipWith(model, person);
    return !relationship || !list::actsOnPerson(*relationship);
}

std::vector<triage::SenderOffer> triage::neverFromOffers(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::reply)
        return {};
    const std::optional<Person> person = card.person();
    if (!person || !offersLessFrom(model, *person))
        return {};
    const Preferences& prefs = coreState(model).prefs();

    // The name falls back to the card's counterpart when no display name is found, and is then cut
    // to a first name for the title.
    const QString name =
        firstName(Person::displayName(card, *displayNamesByAddressTable(model)).value_or(card.counterpart));
    std::vector<SenderOffer> offers;
    // Being on the fewer-from list drops this offer alone; the never-from offers below can still
    // follow.
    if (!listHas(prefs.fewerFromPeople, person->key()))
        offers.push_back({SenderOffer::Kind::fewerFrom, false, QStringLiteral("Fewer from ") + name,
                          QStringLiteral("Dismiss this, and from now on show only ") + name +
                              QStringLiteral("'s clearest asks, with Undo")});
    if (card.source != Loop::Source::gmail || !person->email || person->email->isEmpty())
        return offers;
    const QString& address = *person->email;
    offers.push_back({SenderOffer::Kind::neverFrom, false, QStringLiteral("Never from ") + address,
                      QStringLiteral("Dismiss this, and leave out mail from ") + address +
                          QStringLiteral(" from now on, with Undo")});
    // The domain is required as well as the company, because both the title and the help text are
    // built from it.
    if (const std::optional<Person> company = neverFromCompany(model, card); company && company->domain)
        offers.push_back({SenderOffer::Kind::neverFrom, true, QStringLiteral("Never from ") + *company->domain,
                          QStringLiteral("Dismiss this, and leave out mail from anyone at ") + *company->domain +
                              QStringLiteral(" from now on, with Undo")});
    return offers;
}

// The rule is formed before anything changes, so a card without an address, or a company rule that
// has no domain, returns with the card still in place.
void triage::neverFrom(AppModel& model, const QString& id, bool company) {
    const Loop* found = findLoop(model, id);
    if (!found || found->source != Loop::Source::gmail || !found->counterpartEmail)
        return;
    // A copy, because dismissLoop changes the model that the found pointer refers to, and the card
    // is still needed for the toast text.
    const Loop card = *found;
    const QString address = lowercased(*card.counterpartEmail);
    if (address.isEmpty())
        return;
    QString rule;
    QString shown;
    if (company) {
        const std::optional<Person> org = neverFromCompany(model, card);
        if (!org || !org->domain)
            return;
        rule = kOrg + *org->domain;
        shown = *org->domain;
    } else {
        rule = address;
        shown = card.counterpart.isEmpty() ? address : card.counterpart;
    }

    list::dismissLoop(model, id, kNeverFromReason);
    CoreState& core = coreState(model);
    // With the rule already listed the card is still dismissed, but the toast keeps its plain
    // wording and gets no undo for a rule that this touch did not add.
    if (listHas(core.prefs().neverFrom, rule))
        return;
    core.mutatePrefs([&](Preferences& p) { p.neverFrom.push_back(rule); });
    // A person cannot stay brought in while muted by address, so that entry goes out too. Whether
    // it was there is remembered, so that the toast carries the address only when something was
    // really removed. A company rule leaves the brought-in list alone.
    const bool tookOutBroughtIn = !company && listHas(core.prefs().broughtInFrom, address);
    if (tookOutBroughtIn)
        core.mutatePrefs([&](Preferences& p) { std::erase(p.broughtInFrom, address); });
    savePrefs(model);

    // Must come after dismissLoop, whose toast is reworded here; when there is no toast, the rule
    // stands and nothing is shown.
    core.mutateToast([&](std::optional<Toast>& t) {
        if (!t)
            return;
        t->text = list::dismissWord(card) + QStringLiteral(". Nothing more from ") + shown + u'.';
        t->offer.reset();
        t->undoNeverFrom = rule;
        if (tookOutBroughtIn)
            t->undoBroughtIn = address;
    });
}

bool triage::personMatters(const AppModel& model, const Person& person) {
    const Preferences& p = coreState(model).prefs();
    if (refersTo(p.priorityPeople, person) || listHas(p.broughtInFrom, person.key()))
        return true;
    const TextMap<Relationship>& relationships = listState(model).relationships();
    const auto it = relationships.find(person.key());
    // A single answer in either direction is enough, and a person without a record does not matter
    // by this test.
    return it != relationships.end() && it->second.answered + it->second.theyAnswered > 0;
}

std::vector<Person> triage::neverFromPeople(const AppModel& model) {
    const std::vector<Person> known = list::knownPeople(model);
    std::vector<Person> out;
    for (const QString& entry : coreState(model).prefs().neverFrom) {
        if (entry.startsWith(kOrg)) {
            const QString domain = entry.mid(kOrg.size());
            // The domain serves as both name and domain, with no email, while an unknown address
            // below serves as both name and email.
            out.push_back(Person{domain, std::nullopt, domain});
        } else {
            out.push_back(knownWithKey(known, entry).value_or(Person{entry, entry, std::nullopt}));
        }
    }
    return out;
}

std::vector<Person> triage::broughtInPeople(const AppModel& model) {
    const std::vector<Person> known = list::knownPeople(model);
    std::vector<Person> out;
    for (const QString& entry : coreState(model).prefs().broughtInFrom) {
        // A known person is preferred for their full record. Otherwise "name:ada moss" loses its
        // five-character prefix and becomes "Ada Moss", and anything else is shown as an address.
        if (const std::optional<Person> person = knownWithKey(known, entry))
            out.push_back(*person);
        else if (entry.startsWith(u"name:"))
            out.push_back(Person{capitalisedWords(entry.mid(5)), std::nullopt, std::nullopt});
        else
            out.push_back(Person{entry, entry, std::nullopt});
    }
    return out;
}

void triage::removeNeverFrom(AppModel& model, const Person& person) {
    // The member pointer tells removeKey which list to edit, so this removal and the brought-in
    // one share the same matching and saving.
    removeKey(model, &Preferences::neverFrom, person);
}

void triage::removeBroughtIn(AppModel& model, const Person& person) {
    removeKey(model, &Preferences::broughtInFrom, person);
}

} // namespace brx
