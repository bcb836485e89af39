#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// The user agreed to share data with the service (data/DataSharing.cpp).
bool dataSharingAgreed(const AppModel& model);
// Records the user's agreement to share data: a withdrawal is cleared, and
// unless the user agreed at the current consent version or later, the
// agreement is dated now at that version and a hidden policy notice shows
// again. The settings are saved.
void agreeToDataSharing(AppModel& model);
// Whether the list shows the updated-policy notice: the user agreed to share
// data under an earlier consent version (or one not recorded), the samples
// are not on, and the notice is not hidden past now.
bool showsPolicyNotice(const AppModel& model);

} // namespace brx::data
