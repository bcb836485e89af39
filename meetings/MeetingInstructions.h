#pragma once

// The instructions the AI is given for meetings (meetings/MeetingInstructions.cpp).

#include <QString>

namespace brx::meetings {

// The write-up of a recorded call in "## Heading" and "- point" lines.
QString callSummaryInstructions();
// The user's commitments and those made to the user in a recorded call, as
// "PROMISE |" and "OWED |" lines, or NONE.
QString callCommitmentsInstructions();
// The next steps that involve the user in a meeting tool's recap e-mail, in
// the same lines.
QString recapEmailInstructions();
// The follow-up e-mail to a meeting's people that lists its next steps.
QString recapDraftInstructions();

} // namespace brx::meetings
