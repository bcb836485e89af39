#include "model/AppModel.h"

namespace brx {

// Still missing: the tick's per-second turns (leases, send reports, meeting
// reminders, day notes, bookings and held sends); until then it moves the
// model's clock.
void AppModel::tick() { advanceClock(env().clock->now()); }

} // namespace brx
