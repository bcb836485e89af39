// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "trackers/FixNotes.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: handing the GitHub read the drafting of a merged fix's
// notes (triage::redraftFixNotes, above this area); until it is handed over
// nothing is drafted at the merge and the fix card asks for them as before.
QCoro::Task<> trackers::draftFixDoneNotes(AppModel&, QString) { co_return; }

} // namespace brx
