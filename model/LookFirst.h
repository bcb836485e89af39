#pragma once

// The look-first check: before the user's main action on an entry goes out
// (a reply or follow-up sent, a coding agent's shell command allowed), the
// reasons to look at it first, a summary of whom a reply reaches, and the
// places in the reply text to light up. Pure: reads the entry, the text
// being sent and a few values of the app model; changes nothing. Defined in
// sending/LookFirst.cpp, beside whom a reply reaches.

#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"

#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

// "" for none, "A" for one, "A and B", "A, B and C" (no comma before "and").
QString listPhrase(const TextList& items);

namespace LookFirst {

// Whom a reply reaches.
struct Recipients {
    // The reply-to entries plus the To and Cc addresses of the reply.
    qint64 count = 0;
    // The reply reaches at least one mailing list of the thread.
    bool toMailingList = false;
    // One name (or the address when no name is known) per person, in order.
    TextList people;
    // The recipients that are mailing lists or shared role addresses, as
    // stored, in order.
    TextList sharedAddresses;
};

// What the reply composer lights up before a send.
struct Check {
    // Amounts and dates in the text being sent, sorted by start.
    std::vector<TextRange> marks;
    // The reply-to addresses, only with "Goes to a different address".
    std::optional<QString> goesTo;
    // Notes about recipients, payment and Bcc, joined with " · ".
    std::optional<QString> note;
};

// The reasons to look first, in their fixed order; empty when nothing needs
// a look. Without `text`, the entry's draft is the text being sent.
TextList reasons(const Loop& loop, const std::optional<QString>& text, const AppModel& model);

// The reasons that read the entry and whom it reaches, not the text being
// sent: those that come before the text's own reasons, those after, and
// whether the text is read at all. They hold while a reply is typed, so an
// editor works them out once and adds the text's reasons on each key.
struct EntryReasons {
    TextList before;
    TextList after;
    bool readsText = false;
};
EntryReasons entryReasons(const Loop& loop, const AppModel& model);
// The reasons of `entry` with `text` as the text being sent.
TextList reasons(const EntryReasons& entry, const std::optional<QString>& text);

// Whom the reply of a mail entry reaches (count 1 and nobody named for an
// entry without mail or one that answers a no-reply address).
Recipients recipients(const Loop& loop, const AppModel& model);

// "Goes to a mailing list", "Goes to A, B, C, D and E", "Goes to 9 people":
// 0 to 2 reasons about the number and kind of recipients.
TextList goesToReasons(const Recipients& recipients);

// For a reply or follow-up, the goes-to reasons of its recipients then the
// Bcc reason; empty for other kinds.
TextList recipientReasons(const Loop& loop, const AppModel& model);

// "Says Bcc, but <name> is on To" when the draft mentions Bcc on an entry
// that offers the Bcc choice and is not answering an introduction.
TextList bccReasons(const Loop& loop, const AppModel& model);

// The marks, the reply-to to show and the note for the reply composer.
Check check(const Loop& loop, const std::optional<QString>& text, const AppModel& model);

// The check without its marks (which read the text), and which kinds of
// words the marks light up; split like EntryReasons.
struct EntryCheck {
    Check check;
    bool marksAmounts = false;
    bool marksDates = false;
};
EntryCheck entryCheck(const Loop& loop, const AppModel& model);
// The same from the entry's reasons already worked out.
EntryCheck entryCheck(const Loop& loop, const AppModel& model, const EntryReasons& reasons);
// The marks of `entry` in `text`, sorted by start.
std::vector<TextRange> marks(const EntryCheck& entry, QStringView text);

// The recipients named one by one, for at most six recipients all of whom
// are named: "A, B and C, and the shared addresses D and E".
std::optional<QString> recipientPhrase(const Recipients& recipients);

// "a mailing list", "the <name> list" or "<n> mailing lists", for the
// mailing-list addresses in ascending order.
QString mailingListLabel(const TextList& sortedLists);

// Every non-empty match of a pattern in the whole text, in order; none for
// a pattern that does not compile.
std::vector<TextRange> regexRanges(const QString& pattern, QStringView text, bool caseInsensitive);
std::vector<TextRange> regexRanges(const IcuRegex& regex, QStringView text);

// Sorts ranges by start and merges those that overlap or touch, and those
// separated only by white space with an optional comma before and an
// optional "at" ("Friday, 3pm", "Friday at 3pm").
std::vector<TextRange> mergeRanges(std::vector<TextRange> ranges, QStringView text);

// Days, dates and clock times named in the text, pattern by pattern.
std::vector<TextRange> dateRanges(QStringView text);

// The reason to look at a shell command before allowing it: "Sends a
// message as you", "Pushes or deploys", "Deletes or overwrites", "Changes a
// database" or "Reaches the network" (the first that applies); none
// otherwise.
std::optional<QString> commandReason(QStringView command);

} // namespace LookFirst
} // namespace brx
