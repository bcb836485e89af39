#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// Source leases (service/LeaseTick.cpp): while the list is shared,
// refreshes the leases when they were checked 60 s or more ago.
void leaseTick(AppModel& model);

} // namespace brx::service
