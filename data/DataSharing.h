#pragma once

#include <QStringList>
#include <QtGlobal>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// The user agreed to share data with the service (data/DataSharing.cpp).
bool dataSharingAgreed(const AppModel& model);
// Records the user's agreement to share data: a withdrawal is cleared, and
// unless the user agreed at the current consent version or later, the
// agreement is dated now at that version and a hidden policy notice shows
// again. The settings are saved when anything changed.
void agreeToDataSharing(AppModel& model);
// The user withdraws: agreement and version cleared, the withdrawal dated
// now, the settings saved. Search and chat stop at once (the index gate
// closes in the change handling); every other sending use at its next test.
void withdrawDataSharing(AppModel& model);
// Whether the notice of the updated policy is due now: the user agreed to
// share data under an earlier consent version (or one not recorded), the
// samples are not on, and the notice is not hidden past now.
bool policyNoticeDue(const AppModel& model);
// "Not now" to the notice of the updated policy: it is due again in seven
// days. The agreement is left as it is; the settings are saved.
void askAgainInAWeek(AppModel& model);
// The notice came on screen: the first time it does for an agreement at an
// earlier version, that is recorded (search and chat may start from then
// on) and the settings are saved.
void markPolicyNoticeShown(AppModel& model);
// The version the user agreed to: 0 while not agreed, 1 for an agreement
// that recorded none.
qint64 agreedDataSharingVersion(const AppModel& model);
// What each version of the agreement after `since` added, oldest first.
QStringList dataSharingChanges(qint64 since);

} // namespace brx::data
