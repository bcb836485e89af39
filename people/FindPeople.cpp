/*
 * Derives the people and companies to be found from the cards in the user's lists, the busiest
 * first. findingCards gathers the cards, foundPeople keeps both results together in the core
 * state, and the overloads taking a model read from there, while those taking cards compute
 * afresh. Lookup by key goes through the same kept lists. The summary line stands apart and works
 * from a ledger's counts alone.
 */
#include "people/FindPeople.h"
#include "model/OwnAddresses.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/FoundPeople.h"
#include "model/records/ListPointers.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/TeamInbox.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brx::people {

// The order of the lists matters: people or companies with equally many cards later keep the order
// in which their cards come here.
std::vector<const Loop*> findingCards(AppModel& model) {
    std::vector<const Loop*> cards = needsYouPointers(model);
    for (const std::vector<const Loop*>& more :
         {triage::teamInboxPointers(model), list::followUpPointers(model), list::snoozedPointers(model)})
        cards.insert(cards.end(), more.begin(), more.end());
    return cards;
}

namespace {

const FoundPeople& foundPeople(AppModel& model) {
    // The lambda gathers the cards once for both lists, so people and companies come from the same
    // set. The result is a reference to the kept value, not a copy of the caller's own.
    return coreState(model).keptFoundPeople.valueOrCompute([&model] {
        const std::vector<const Loop*> cards = findingCards(model);
        return FoundPeople{listPeople(cards), listCompanies(cards, ownMailDomains(model))};
    });
}

// The pointers lead into the caller's vector, which must stay alive and unchanged while they are
// used.
std::vector<const Loop*> placesOf(const std::vector<Loop>& cards) {
    std::vector<const Loop*> places;
    places.reserve(cards.size());
    for (const Loop& card : cards)
        places.push_back(&card);
    return places;
}

} // namespace

const std::vector<Person>& listPeople(AppModel& model) { return foundPeople(model).people; }

std::vector<Person> listPeople(const std::vector<Loop>& cards) { return listPeople(placesOf(cards)); }

std::vector<Person> listPeople(const std::vector<const Loop*>& cards) {
    // How many cards each person has, counted in one pass by the rule of
    // Person::matches: a person with an address has the cards with that
    // address and those without any address under their name; a person
    // known by name alone has every card under that name.
    std::unordered_map<QString, qsizetype> byAddress;
    std::unordered_map<QString, qsizetype> byNameWithoutAddress;
    std::unordered_map<QString, qsizetype> byName;
    // The folded name is carried along because the counts are looked up only after the whole pass.
    struct Met {
        Person person;
        QString foldedName;
    };
    std::vector<Met> met;
    std::unordered_set<QString> keys;
    for (const Loop* card : cards) {
        QString name = keyFold(card->counterpart);
        // The keys here are folded, while the lookup below takes the person's email as it stands;
        // the two must have the same form for a card to be counted.
        if (card->counterpartEmail)
            ++byAddress[keyFold(*card->counterpartEmail)];
        else
            ++byNameWithoutAddress[name];
        ++byName[name];
        std::optional<Person> person = card->person();
        // Counting comes before this, so a card that yields no new person still adds to the
        // counts. For a repeated key the person from the first card is the one kept.
        if (person && keys.insert(person->key()).second)
            met.push_back({std::move(*person), std::move(name)});
    }
    // A key that was not met counts as zero, and the lookup adds no entry to the map.
    const auto countOf = [](const std::unordered_map<QString, qsizetype>& counts, const QString& key) {
        const auto at = counts.find(key);
        return at == counts.end() ? qsizetype(0) : at->second;
    };
    struct Counted {
        Person person;
        qsizetype cards = 0;
    };
    std::vector<Counted> counted;
    counted.reserve(met.size());
    for (Met& m : met) {
        // Two cards with Ana's address and one under "Ana" without any give the Ana with the
        // address 2 + 1 = 3. A person known by that name alone gets 3 too, from byName.
        const qsizetype with = m.person.email ? countOf(byAddress, *m.person.email) +
                                                    countOf(byNameWithoutAddress, m.foldedName)
                                              : countOf(byName, m.foldedName);
        counted.push_back({std::move(m.person), with});
    }
    // Most cards first; the stable sort leaves equals in the order they were first met.
    std::ranges::stable_sort(counted, std::ranges::greater{}, &Counted::cards);
    std::vector<Person> out;
    out.reserve(counted.size());
    for (Counted& c : counted)
        out.push_back(std::move(c.person));
    return out;
}

TextList ownMailDomains(const AppModel& model) {
    TextList domains;
    for (const QString& address : allOwnAddresses(model)) {
        // The last part is the domain. An address without an @ goes in whole, and an empty one has
        // no parts and is passed over.
        const QStringList parts = address.split(u'@', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            domains.push_back(parts.last());
    }
    return domains;
}

const std::vector<Person>& listCompanies(AppModel& model) { return foundPeople(model).companies; }

std::vector<Person> listCompanies(const std::vector<Loop>& cards, const TextList& ownDomains) {
    return listCompanies(placesOf(cards), ownDomains);
}

std::vector<Person> listCompanies(const std::vector<const Loop*>& cards, const TextList& ownDomains) {
    struct Counted {
        Person company;
        qsizetype cards = 0;
    };
    std::vector<Counted> named;
    // Holds indexes rather than pointers, since `named` may move its elements as it grows.
    std::unordered_map<QString, std::size_t> placeOf; // domain -> place in `named`
    for (const Loop* card : cards) {
        if (card->isFromCodingAgent())
            continue;
        std::optional<Person> company = companyFromEmail(card->counterpartEmail.value_or(QString()));
        // The user's own domains are left out by exact comparison, so they must be written the way
        // companyFromEmail writes a domain.
        if (!company || !company->domain || std::ranges::find(ownDomains, *company->domain) != ownDomains.end())
            continue;
        // named.size() is the place the new company is about to take, so this must run before the
        // push_back. The map copies the domain as its key, which lets the company be moved away
        // afterwards.
        const auto [at, fresh] = placeOf.try_emplace(*company->domain, named.size());
        if (fresh)
            named.push_back({std::move(*company), 1});
        else
            ++named[at->second].cards;
    }
    // One card does not make a company worth listing: counts of 3, 1 and 2 leave 3 and 2.
    std::erase_if(named, [](const Counted& c) { return c.cards < 2; });
    std::ranges::stable_sort(named, std::ranges::greater{}, &Counted::cards);
    std::vector<Person> out;
    out.reserve(named.size());
    for (Counted& c : named)
        out.push_back(std::move(c.company));
    return out;
}

// People are searched before companies, so a person wins if both had the key. The caller gets a
// copy, which does not depend on the kept lists.
std::optional<Person> personForKey(AppModel& model, const QString& key) {
    const FoundPeople& found = foundPeople(model);
    for (const std::vector<Person>* from : {&found.people, &found.companies})
        for (const Person& someone : *from)
            if (someone.key() == key)
                return someone;
    return std::nullopt;
}

std::optional<QString> summaryLine(const PersonLedger& ledger) {
    return summaryLine(LedgerCounts{qsizetype(ledger.owe.size()), qsizetype(ledger.promised.size()),
                                    qsizetype(ledger.waitingOn.size()), qsizetype(ledger.toRaise.size())});
}

// Zero counts are left out, and nothing at all gives no line. With owe 2, promised 1, waitingOn 0
// and toRaise 1 it reads "You owe 3 · 1 to bring up".
std::optional<QString> summaryLine(const LedgerCounts& counts) {
    QStringList parts;
    if (const auto owe = counts.owe + counts.promised)
        parts << QStringLiteral("you owe %1").arg(owe);
    if (counts.waitingOn)
        parts << QStringLiteral("waiting on %1").arg(counts.waitingOn);
    if (counts.toRaise)
        parts << QStringLiteral("%1 to bring up").arg(counts.toRaise);
    if (parts.isEmpty())
        return std::nullopt;
    QString line = parts.join(QStringLiteral(" \u00b7 "));
    // The parts begin in lower case because any of them may come first; a leading digit is
    // unchanged by this. The check above ensures there is a first character.
    line[0] = line[0].toUpper();
    return line;
}

} // namespace brx::people
