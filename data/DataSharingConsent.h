#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// At construction: an onboarded user of a version from before versions were
// recorded, who never answered the data-sharing question and who has an own
// AI key or a Google connection, counts as having agreed now
// (data/AppModelConsent.cpp).
void settleDataSharingConsent(AppModel& model);

} // namespace brx::data
