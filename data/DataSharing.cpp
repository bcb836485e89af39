#include "data/DataSharing.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

bool data::dataSharingAgreed(const AppModel& model) {
    return model.core().prefs().dataSharingAgreedAt.has_value();
}

namespace {
// The version of the data-sharing consent the app asks for now.
constexpr qint64 kDataSharingVersion = 9;
} // namespace

// Still missing: syncing the settings to the user's other computers and
// refreshing what depends on sharing once the consent changes.
void data::agreeToDataSharing(AppModel& model) {
    model.core().mutatePrefs([](Preferences& p) { p.dataSharingWithdrawnAt = std::nullopt; });
    model.savePrefs();
    const Preferences& prefs = model.core().prefs();
    if (prefs.dataSharingAgreedAt && prefs.dataSharingVersion.value_or(0) >= kDataSharingVersion) return;
    const Timestamp now = model.core().exactNow;
    model.core().mutatePrefs([now](Preferences& p) {
        p.dataSharingAgreedAt = now;
        p.dataSharingVersion = kDataSharingVersion;
        p.policyNoticeHiddenUntil = std::nullopt;
    });
    model.savePrefs();
}

bool data::showsPolicyNotice(const AppModel& model) {
    const Preferences& prefs = model.core().prefs();
    if (!prefs.dataSharingAgreedAt || prefs.dataSharingVersion.value_or(0) >= kDataSharingVersion) return false;
    if (prefs.demoMode) return false;
    return !prefs.policyNoticeHiddenUntil || !(*prefs.policyNoticeHiddenUntil > model.core().exactNow);
}

} // namespace brx
