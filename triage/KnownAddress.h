#pragma once

// The known-address choice for a coding agent's e-mail draft: an agent often
// guesses the address of someone the user already writes to under another
// one. The person is found by the words of the new address's local part
// against the names of the people the user deals with; the draft may be
// switched to the known address on arrival, the address as written is kept
// beside it, and the user chooses per recipient between the two.

#include "model/records/AgentDraft.h"
#include "model/Loop.h"
#include "model/records/Person.h"
#include "model/records/KnownAddressChoice.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The text's runs of letters: every character that is not a letter
// separates, empty runs are dropped ("mara.doe2" gives mara and doe).
QStringList letterRuns(QStringView text);

// A name lowercased and split on white space: its first word (empty when it
// has none) and its last word when it has two or more.
struct FirstAndLastWord {
    QString first;
    std::optional<QString> last;
};
FirstAndLastWord firstAndLastWord(QStringView name);

// The known person behind `newAddress` among `candidates` (the card's person
// first when given, then the people the user deals with): the one whose
// first name is a word of the address's local part or begins it; among
// several, the card's person, else the only one whose last name is also a
// word of the local part or ends it. Companies, names with an at sign,
// automated addresses and the address itself are never proposed.
std::optional<Person> knownPersonAmong(const QString& newAddress, const std::optional<Person>& cardPerson,
                                       const std::vector<Person>& known);

// A newly arrived draft with its new recipients switched to the addresses
// the user knows them by, the written address kept in `instead`. A Slack
// draft comes back unchanged. A guess on the first name alone never
// redirects the mail: a recipient is switched only when the known address
// is at the same domain or the person's last name is in the address too;
// otherwise it stays new and the known address is offered as a choice.
AgentDraft applyKnownAddresses(const AppModel& model, AgentDraft draft,
                               const std::optional<Person>& cardPerson);

// The choices of an open card with an agent's e-mail draft, one per
// recipient that was switched or could be; none for any other card.
std::vector<KnownAddressChoice> knownAddressChoices(const AppModel& model, const Loop& loop);

// The user's choice for the recipient at `index` of the card `loopID`: the
// known address (`useKnown`) or the one the agent wrote. Nothing when the
// card or the choice is missing or the draft already goes there; otherwise
// the draft counts as edited now and a save is scheduled.
void chooseAddress(AppModel& model, const QString& loopID, qint64 index, bool useKnown);

} // namespace brx::triage
