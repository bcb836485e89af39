#pragma once

// How the panel speaks of people it mostly knows by address: the maps from
// address to name over the people the system knows, a name guessed from an
// address, the name shown for one recipient, recipient lines, and the short
// phrases help lines put names into. All pure.

#include "foundation/Codec.h"
#include "model/EmailAddress.h"
#include "model/records/Person.h"

#include <optional>
#include <set>
#include <vector>

namespace brx {

struct Activity;

// Lowercased address -> the person's name as stored, over `people` in their
// order: people without an address are skipped, and the first person met
// keeps an address that several share (in any case).
TextMap<QString> namesByAddress(const std::vector<Person>& people);

// The same people and keys, valued by calledName.
TextMap<QString> displayNamesByAddress(const std::vector<Person>& people);

// The name a person is called by: a company's whole name (a person with a
// domain), else the first name of the name with the address (or nothing) as
// the fallback.
QString calledName(const Person& person);

// A person's name guessed from an address alone: "first.last", "first-last",
// "first_last" and "FirstLast" give "First Last"; none when the local part
// does not split into two or more pieces of letters only, or its first piece
// is a single letter or a role word such as "info" or "noreply".
std::optional<QString> nameFromAddress(QStringView address);

// The first name to show for a recipient: none for an address in `skip`
// (lowercase addresses, the user's own); else from the given name when it is
// a real name (not empty, not the address again, no "@"); else the name the
// map holds for the lowercased address; else a guess from the address.
std::optional<QString> recipientName(const std::optional<QString>& name, const QString& address,
                                     const std::set<QString>& skip, const TextMap<QString>& namesByAddress);


// The entries of a reply to `addresses` (when it holds more than one) or to
// `single` otherwise, in order: the entry whose address is `nameAddress`
// (any case) carries `name`, every other an empty name.
std::vector<EmailAddress> addressEntries(const std::optional<TextList>& addresses, const QString& single,
                                         const QString& name, const QString& nameAddress);

// One recipient line: the label, a space, the name and " · " when there is a
// name that is not the address again (any case), then the address.
QString addressLine(const QString& label, const QString& name, const QString& address);

// Names as one short phrase, one entry per person (none: no name known):
// "All <n>" when no name is known; every known name joined with ", " and
// " and <rest> more" for those without while there are fewer than four
// people or fewer than three names; else the first two names and
// " and <n - 2> more".
QString namesPhrase(const std::vector<std::optional<QString>>& names);

// The app an activity happened in: "Slack" for an entry carrying a Slack
// reference, else "Gmail".
QString activitySourceWord(const Activity& activity);

// "Notifies all <count> people in <channel>."
QString notifiesAllLine(qint64 count, const QString& channel);

} // namespace brx
