#include "triage/InvitationAnswer.h"

#include "foundation/Enum.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/StandInCalls.h"
#include "model/Toast.h"

namespace brx {

// Still missing: answering invitations (the answer kept on the card, the
// card counting down its 8 seconds to undo, then the answer sent to the
// organiser). Until it exists the card stays as it is, the user is told to
// answer in Calendar, and the call is noted.
void triage::answerInvitation(AppModel& model, const QString& id, RSVP answer) {
    recordStandInCall(model, QStringLiteral("answerInvitation"), {id, enumText(answer)});
    if (!model.findLoop(id))
        return;
    model.showToast(Toast::plain(
        QStringLiteral("Answering invitations from here isn't ready yet: open it in Calendar to answer"),
        model.core().exactNow));
}

} // namespace brx
