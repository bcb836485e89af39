#include "people/FindPeople.h"
#include "model/OwnAddresses.h"

#include "model/AppModel.h"
#include "model/records/Moment.h"
#include "model/records/TeamInbox.h"

#include <QStringList>
#include <algorithm>

namespace brx::people {

std::vector<Loop> findingCards(AppModel& model) {
    std::vector<Loop> cards = model.needsYou();
    for (std::vector<Loop> more : {triage::teamInboxCards(model), list::followUpsNeedingYou(model),
                                   list::snoozedLoops(model)})
        std::ranges::move(more, std::back_inserter(cards));
    return cards;
}

std::vector<Person> listPeople(AppModel& model) {
    return listPeople(findingCards(model));
}

std::vector<Person> listPeople(const std::vector<Loop>& cards) {
    struct Counted {
        Person person;
        qsizetype cards = 0;
    };
    std::vector<Counted> met;
    TextSet keys;
    for (const Loop& card : cards) {
        std::optional<Person> person = card.person();
        if (!person || !keys.insert(person->key()).second)
            continue;
        const auto with = std::ranges::count_if(cards, [&](const Loop& l) { return person->matches(l); });
        met.push_back({std::move(*person), qsizetype(with)});
    }
    std::ranges::stable_sort(met, std::ranges::greater{}, &Counted::cards);
    std::vector<Person> out;
    out.reserve(met.size());
    for (Counted& c : met)
        out.push_back(std::move(c.person));
    return out;
}

TextList ownMailDomains(const AppModel& model) {
    TextList domains;
    for (const QString& address : allOwnAddresses(model)) {
        const QStringList parts = address.split(u'@', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            domains.push_back(parts.last());
    }
    return domains;
}

std::vector<Person> listCompanies(AppModel& model) {
    return listCompanies(findingCards(model), ownMailDomains(model));
}

std::vector<Person> listCompanies(const std::vector<Loop>& cards, const TextList& ownDomains) {
    struct Counted {
        Person company;
        qsizetype cards = 0;
    };
    std::vector<Counted> named;
    for (const Loop& card : cards) {
        if (card.isFromCodingAgent())
            continue;
        std::optional<Person> company = companyFromEmail(card.counterpartEmail.value_or(QString()));
        if (!company || !company->domain || std::ranges::find(ownDomains, *company->domain) != ownDomains.end())
            continue;
        const auto it = std::ranges::find(named, company->domain, [](const Counted& c) { return c.company.domain; });
        if (it != named.end())
            ++it->cards;
        else
            named.push_back({std::move(*company), 1});
    }
    std::erase_if(named, [](const Counted& c) { return c.cards < 2; });
    std::ranges::stable_sort(named, std::ranges::greater{}, &Counted::cards);
    std::vector<Person> out;
    out.reserve(named.size());
    for (Counted& c : named)
        out.push_back(std::move(c.company));
    return out;
}

std::optional<Person> personForKey(AppModel& model, const QString& key) {
    const std::vector<Loop> cards = findingCards(model);
    for (const Person& person : listPeople(cards))
        if (person.key() == key)
            return person;
    for (const Person& company : listCompanies(cards, ownMailDomains(model)))
        if (company.key() == key)
            return company;
    return std::nullopt;
}

std::optional<QString> summaryLine(const PersonLedger& ledger) {
    QStringList parts;
    if (const auto owe = ledger.owe.size() + ledger.promised.size())
        parts << QStringLiteral("you owe %1").arg(owe);
    if (!ledger.waitingOn.empty())
        parts << QStringLiteral("waiting on %1").arg(ledger.waitingOn.size());
    if (!ledger.toRaise.empty())
        parts << QStringLiteral("%1 to bring up").arg(ledger.toRaise.size());
    if (parts.isEmpty())
        return std::nullopt;
    QString line = parts.join(QStringLiteral(" \u00b7 "));
    line[0] = line[0].toUpper();
    return line;
}

} // namespace brx::people
