#pragma once

// The reporters of a fix card still to tell, whose notes are ready, and the
// one-way tags that carry "somebody is left to tell" to the user's other
// computers without saying who. Pure reads of one card.

#include "model/PromiseRef.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
struct Loop;
} // namespace brx

namespace brx::trackers {

// The fixed text in front of the account id in the key of a reporter's
// keyed tag. It is the same on every computer and in every version: tags
// made by an older copy must keep matching.
inline constexpr char kReporterTagPrefix[] = "brenvix-reporter:";

// 16 lower-case hexadecimal digits: the first 8 bytes of HMAC-SHA256 keyed
// by the prefix and `accountID`, over the reporter's key.
QString reporterTag(const FixReporter& reporter, const QString& accountID);
// The first 8 bytes of SHA-256 over the reporter's key, written the same way.
QString plainReporterTag(const FixReporter& reporter);

// The keyed and the plain tag of every joined reporter of the card.
QSet<QString> reporterTags(const Loop& loop, const QString& accountID);
// How many entries of the card's others to tell (repeats counted) match none
// of this computer's own reporters: people only another computer holds.
qint64 reportersOnOtherMac(const Loop& loop, const QString& accountID);
// The others to tell a synced card carries: the entries that match none of
// this computer's reporters, and the keyed tag of each reporter still to
// tell here; each once, ascending; none when empty.
std::optional<TextList> othersToTellForSync(const Loop& loop, const QString& accountID);

// The card's joined reporters once `joining` has joined: the person who
// raised the card is never added again; a person already joined (by their
// person key) gets the new words; anyone else is appended.
std::optional<FixReporterList> reportersAdding(const Loop& loop, const FixReporter& joining);

// The joined reporters of an unmerged fix not told yet whose note is drafted
// (an empty note counts).
std::vector<const FixReporter*> reportersWithDrafts(const Loop& loop);
// Of those, the ones not left out whose note holds more than white space.
std::vector<const FixReporter*> notesReadyToSend(const Loop& loop);
// An unmerged fix with a note drafted for a joined reporter not told yet.
bool hasDraftedNote(const Loop& loop);
// An open unmerged fix, answerable by mail or in Slack, with no note of its
// own, reporters still to tell and none of their notes drafted yet.
bool needsNoteDrafts(const Loop& loop);

} // namespace brx::trackers
