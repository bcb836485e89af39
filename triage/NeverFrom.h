#pragma once

// The never-from list: the senders and companies whose mail the user asked
// never to see. Entries are person keys: a lowercased address for a person,
// "org:" and the domain for a company (the list may hold any person key).
// Made from a Gmail card, which is dismissed at the same time; listed and
// removed in the settings.

#include "model/Loop.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The never-from entry that mutes mail from `address`: the lowercased
// address when it is listed itself, else the domain of an "org:" entry equal
// to the address's domain or a parent of it; none for an empty address.
std::optional<QString> neverFromMatch(const AppModel& model, const QString& address);

// Mutes the sender of the Gmail card `id` (or, with `company`, everyone at
// the sender's company) and dismisses the card; the dismiss toast then says
// so and its undo takes the rule back. Nothing for a card that is not from
// Gmail, has no address, or (for a company) is at a public mail domain.
void neverFrom(AppModel& model, const QString& id, bool company);

// The company a company rule would mute for this Gmail card: that of its
// address; none for consumer mail and for an address at one of the user's
// own work domains.
std::optional<Person> neverFromCompany(const AppModel& model, const Loop& loop);

// The address is at the domain of one of the user's own addresses, and that
// domain is no public mail service.
bool isOwnDomain(const AppModel& model, const QString& address);

// One offer to change what reaches the list from a card's sender: show
// fewer of their messages, or leave out their mail (with `company`, mail
// from anyone at their company). Carried out by the panel's fewer-from and
// never-from touches.
struct SenderOffer {
    enum class Kind { fewerFrom, neverFrom };
    Kind kind = Kind::fewerFrom;
    bool company = false;
    QString title;
    QString help;
    friend bool operator==(const SenderOffer&, const SenderOffer&) = default;
};

// Whether fewer or never from may be offered for the person: not for one of
// the priority people, nor for one the user clearly deals with (answered
// and done more than 3, and (engaged + 1) / (engaged + dismissed + 2) at
// least 0.8).
bool offersLessFrom(const AppModel& model, const Person& person);

// The offers for a reply card with a person, in order: "Fewer from <name>"
// unless they are on the fewer-from list already; then, for a Gmail card
// with an address, "Never from <address>" and, when the sender has a
// company, "Never from <domain>". None for a priority person, nor for one the
// user clearly deals with (answered and done more than 3, and (engaged + 1)
// / (engaged + dismissed + 2) at least 0.8).
std::vector<SenderOffer> neverFromOffers(const AppModel& model, const Loop& card);

// The address is at a public mail service that is not one of the user's own
// addresses' domains: it says nothing about a company.
bool isConsumerMailAddress(const AppModel& model, const QString& address);

// A sender the user deals with closely: a priority person, brought in, or
// answered by or answering the user before. A company rule does not mute
// them.
bool personMatters(const AppModel& model, const Person& person);

// The never-from and brought-in lists as people, in list order, for the
// settings; removing one takes every entry with its key out and saves.
std::vector<Person> neverFromPeople(const AppModel& model);
std::vector<Person> broughtInPeople(const AppModel& model);
void removeNeverFrom(AppModel& model, const Person& person);
void removeBroughtIn(AppModel& model, const Person& person);

} // namespace brx::triage
