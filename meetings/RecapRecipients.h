#pragma once

// Who a meeting recap goes to and what it says: the recipients taken from
// the meeting's people, the next steps from its commitments, the e-mail's
// template body, the recipients named as one phrase, the recap card's title
// made from its recipients, and putting back on the recap a person it left
// off (someone who declined or didn't answer the invitation).

#include "connectors/GranolaNotes.h"
#include "foundation/Codec.h"
#include "model/MailRefs.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingRecapStep.h"

#include <QLocale>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::meetings {

// The attended recipients (`attended`: the organiser, and those who accepted,
// answered maybe or not at all) or the left-off ones (guests who declined or
// have not answered), in calendar order: each well-formed address once,
// lower-cased, without the user's own (`own`, lower-cased) and no-reply
// addresses.
RecapRef::RecipientList recapRecipients(const Meeting::AttendeeList& attendees, const TextSet& own, bool attended);

// The next steps: the user's commitments under "Me", then the others' under
// the first name of the attendee they name (the person as written when none
// matches), those naming one of the user's own addresses left out; each
// what with its first character lower-cased.
std::vector<MeetingRecapStep> recapSteps(const std::vector<GranolaNotes::FoundPromise>& mine,
                                         const std::vector<GranolaNotes::FoundPromise>& theirs,
                                         const Meeting::AttendeeList& attendees, const TextSet& own);

// The recap e-mail written without the AI: a greeting, the thanks with the
// meeting's title, a "- owner: what (by due)" line per step and the first
// name to sign off.
QString recapEmailBody(const QString& title, const std::vector<MeetingRecapStep>& steps, const QString& firstName);

// The recipients as the card names them: each one's first name (the address
// when the name gives none); fewer than four as the locale's "and" list,
// four or more as the first two, then " and ", the number of the others and
// " more".
QString recapRecipientNames(const RecapRef::RecipientList& recipients, const QLocale& locale = QLocale());

// The recap card's title: "Send a recap to " and the names while the e-mail
// is still to go; "Send a recap of " and the meeting when only left-off
// people are known and there is no Slack post with a channel; otherwise
// "Post a recap in " and the post's place (or "Slack").
QString recapTitle(const RecapRef& recap);

// Moves the left-off person with `email` (any case) onto the recap's
// recipients of card `id`: out of `leftOff` (absent once empty), onto `to`
// unless already there; the title follows, the draft stays. Nothing when the
// card, its recap or the person is not found.
void addRecapRecipient(AppModel& model, const QString& email, const QString& id);

} // namespace brx::meetings
