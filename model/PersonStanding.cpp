#include "model/PersonStanding.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/KnownPeople.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/records/Interaction.h"
#include "model/records/ListPointers.h"
#include "model/records/NeedsYou.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/RelationshipTally.h"
#include "state/Preferences.h"

#include <QStringList>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

const QString kNameKey = QStringLiteral("name:");
const QString kOrgKey = QStringLiteral("org:");

std::optional<Person> knownWithKey(const std::vector<Person>& known, const QString& key) {
    const auto it = std::find_if(known.begin(), known.end(), [&](const Person& p) { return p.key() == key; });
    return it == known.end() ? std::nullopt : std::optional(*it);
}

// Each word's first letter upper case and the rest lower case, as the
// root locale's title casing does it ("jo ann" reads "Jo Ann").
QString capitalisedWords(const QString& text) {
    icu::UnicodeString u(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    u.toTitle(nullptr, icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

// One person for a key of the fewer-from kind: known, else by its name or
// as an address.
Person entryFor(const std::vector<Person>& known, const QString& key) {
    if (std::optional<Person> person = knownWithKey(known, key))
        return *person;
    if (key.startsWith(kNameKey))
        return Person{capitalisedWords(key.mid(kNameKey.size())), std::nullopt, std::nullopt};
    return Person{key, key, std::nullopt};
}

} // namespace

TextList list::matchingKeys(const Person& person, const TextList& keys) {
    // Nothing to match: the person's keys are not worked out (this runs for
    // every card each time the list is ordered).
    if (keys.empty())
        return {};
    TextList accepted{keyFold(person.key())};
    if (!person.domain) {
        // A company is referred to only by its "org:" key; anyone else also
        // by their whole name and their first name.
        const QString name = keyFold(person.name.simplified());
        if (!name.isEmpty()) {
            accepted.push_back(kNameKey + name);
            accepted.push_back(kNameKey + keyFold(person.firstName()));
            // "Ana Ruiz (Acme)" is also the "Ana Ruiz" the user typed.
            if (const qsizetype bracket = name.indexOf(u'('); bracket > 0)
                accepted.push_back(kNameKey + name.left(bracket).trimmed());
        }
    }
    // An entry is read trimmed and in any case, as it may have been typed.
    TextList found;
    for (const QString& k : keys)
        if (std::find(accepted.begin(), accepted.end(), keyFold(trimmedText(k))) != accepted.end())
            found.push_back(k);
    return found;
}

std::vector<Person> list::knownCompanies(const AppModel& model) {
    const TextList& keys = coreState(model).prefs().priorityPeople;
    if (keys.empty())
        return {};
    const std::vector<Person> known = knownPeople(model);
    std::vector<Person> out;
    for (const QString& key : keys) {
        if (std::optional<Person> person = knownWithKey(known, key)) {
            out.push_back(*person);
        } else if (key.startsWith(kOrgKey)) {
            const QString domain = key.mid(kOrgKey.size());
            out.push_back(companyFromEmail(QStringLiteral("x@") + domain).value_or(Person{domain, std::nullopt, domain}));
        } else if (key.startsWith(kNameKey)) {
            std::optional<Person> fit;
            bool oneKey = true;
            for (const Person& p : known) {
                if (!p.email || p.domain || matchingKeys(p, {key}).empty())
                    continue;
                if (fit && fit->key() != p.key())
                    oneKey = false;
                if (!fit)
                    fit = p;
            }
            out.push_back(fit && oneKey ? *fit
                                        : Person{capitalisedWords(key.mid(kNameKey.size())), std::nullopt,
                                                 std::nullopt});
        } else {
            out.push_back(Person{key, key, std::nullopt});
        }
    }
    return out;
}

std::vector<Person> list::fewerFromList(const AppModel& model) {
    const TextList& keys = coreState(model).prefs().fewerFromPeople;
    if (keys.empty())
        return {};
    const std::vector<Person> known = knownPeople(model);
    std::vector<Person> out;
    for (const QString& key : keys)
        out.push_back(entryFor(known, key));
    return out;
}

void list::removeFewerFrom(AppModel& model, const Person& person) {
    const QString key = person.key();
    coreState(model).mutatePrefs([&](Preferences& p) {
        std::erase_if(p.fewerFromPeople, [&](const QString& e) { return equalsIgnoringCase(e, key); });
    });
    savePrefs(model);
}

void list::togglePriorityPerson(AppModel& model, const Person& person) {
    coreState(model).mutatePrefs([&](Preferences& prefs) {
        const TextList matching = matchingKeys(person, prefs.priorityPeople);
        if (matching.empty()) {
            // Put first, the person is no longer one to hear less from.
            const QString key = person.key();
            prefs.priorityPeople.push_back(key);
            std::erase(prefs.fewerFromPeople, key);
            return;
        }
        std::erase_if(prefs.priorityPeople, [&](const QString& key) {
            return std::find(matching.begin(), matching.end(), key) != matching.end();
        });
    });
    savePrefs(model);
}

bool list::isPriorityPerson(const AppModel& model, const std::optional<QString>& address) {
    // Only the company of the address counts: the address's own person is
    // found by matchingKeys.
    const TextList& priority = coreState(model).prefs().priorityPeople;
    if (priority.empty() || !address)
        return false;
    const std::optional<Person> company = companyFromEmail(*address);
    return company && !matchingKeys(*company, priority).empty();
}

std::optional<Relationship> list::relationshipWith(const AppModel& model, const Person& person) {
    if (person.domain) {
        // A company: every address at its domain (not its subdomains), in
        // the interactions' order.
        const QString at = u'@' + *person.domain;
        std::vector<Interaction> theirs;
        for (const Interaction& i : listState(model).interactions())
            if (i.person.endsWith(at))
                theirs.push_back(i);
        if (theirs.empty())
            return std::nullopt;
        return tallyInteractions(theirs);
    }
    const TextMap<Relationship>& table = listState(model).relationships();
    const auto it = table.find(person.key());
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

bool list::actsOnPerson(const Relationship& r) { return actsOn(r); }

std::vector<Person> list::knownPeople(const AppModel& model) { return keptKnownPeople(model); }

const std::vector<Person>& list::keptKnownPeople(const AppModel& model) {
    const auto gather = [&model] {
        capture::PeopleGathering gathered;
        for (const Person& person : knownPeopleSources(model))
            gathered.add(person);
        return GatheredPeople{connectedAddresses(model), gathered.takePeople()};
    };
    // The kept list is what the model's fields give; reading it changes
    // none of them.
    Kept<GatheredPeople>& kept = const_cast<CoreState&>(coreState(model)).keptKnownPeople;
    const auto fits = [&model](const GatheredPeople& held) {
        return held.connectedAddresses == connectedAddresses(model);
    };
    return kept.valueOrComputeFitting(fits, gather).people;
}

} // namespace brx
