#include "ui/MenuBarCheck.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: telling the user once that a full menu bar hides the app's
// item ("Your menu bar is full").
QCoro::Task<> ui::checkMenuBarIconHidden(AppModel&) { co_return; }

} // namespace brx
