/*
 * Decides whether context search may run and words that state for the settings. Both answers come
 * from the same settings and the same managed value, so the line shown matches what is allowed.
 */
#include "data/ContextSearch.h"

#include "data/DataSharing.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"

namespace brx::data {

namespace {
// The version of the agreement that brought the search index and chats.
constexpr qint64 kSearchVersion = 9;

bool forcedOff(const AppModel& model) {
    return listState(model).managed(QStringLiteral("ContextSearch")) == false;
}
} // namespace

bool contextSearchAllowed(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (!prefs.contextSearch || forcedOff(model) || !dataSharingAgreed(model))
        return false;
    // Version 9 is enough alone. Version 8, or none, also needs the notice shown and no withdrawal
    // on record.
    return prefs.dataSharingVersion.value_or(0) >= kSearchVersion ||
           (!prefs.dataSharingWithdrawnAt && prefs.contextNoticeShownAt);
}

QString contextSearchStatus(const AppModel& model) {
    if (contextSearchAllowed(model))
        return QStringLiteral("Agents can search who, when and what about, and read the text of what they find, "
                              "which goes to their model provider.");
    // The tests run in the order of contextSearchAllowed's obstacles that the user can't lift
    // first: with both the organization and the switch saying off, the organization is named.
    if (forcedOff(model))
        return QStringLiteral("Off, as your organization set it. Nothing is indexed, and no chats are kept.");
    if (!coreState(model).prefs().contextSearch)
        return QStringLiteral("Off. Nothing is indexed, and the index and chats it kept are deleted.");
    if (dataSharingAgreed(model))
        return QStringLiteral("Starts once Brenvix shows you the notice of its updated policy.");
    return QStringLiteral("Starts once you agree to the Terms and Privacy Policy.");
}

} // namespace brx::data
