#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// The user agreed to share data with the service (data/DataSharing.cpp).
bool dataSharingAgreed(const AppModel& model);

} // namespace brx::data
