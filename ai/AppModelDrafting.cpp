#include "model/AppModel.h"

namespace brx {

// Still missing: the drafting rules and the draft writer; until they exist
// no card is drafted.
bool AppModel::canDraft(const Loop&) const { return false; }

QCoro::Task<> AppModel::requestDraft(QString) { co_return; }

void AppModel::draftCard(const QString& id) { requestDraft(id); }

void AppModel::openFollowUpProof(const QString&) {}

} // namespace brx
