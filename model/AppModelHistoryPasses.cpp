#include "model/AppModel.h"

namespace brx {

// Still missing: the history passes of construction. Linking an entry to the
// closed card it closed (a closing within 5 seconds) and adding entries for
// closed cards that have none come with the history; until then both passes
// change nothing and write nothing.
void AppModel::linkHistoryToCards() {}

void AppModel::backfillClosedCardHistory() {}

} // namespace brx
