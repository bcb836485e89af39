// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "trackers/FixNotes.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: the notes back to a Slack fix's reporters (their drafts in
// the reporters' threads); until they exist nothing is drafted.
QCoro::Task<> trackers::draftFixNotes(AppModel&, QString) { co_return; }

// Still missing: the notes back to a merged fix's reporters; until they
// exist nothing is drafted and the fix card asks for them as before.
QCoro::Task<> trackers::draftFixDoneNotes(AppModel&, QString) { co_return; }

} // namespace brx
