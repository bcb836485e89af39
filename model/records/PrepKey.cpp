/*
 * Derives both names of a prep target from one key: prepTag is computed from prepKey, so changing
 * the key's form changes the tag too.
 */
#include "model/records/PrepKey.h"

#include "model/AgentWorkID.h"

namespace brx {

QString prepKey(const PrepTarget& target) {
    // A target whose meeting or person is not set gets the bare "prep:".
    if (target.kind == PrepTarget::Kind::meeting)
        return QStringLiteral("prep:") + (target.meeting ? target.meeting->id : QString());
    return QStringLiteral("prep:") + (target.person ? target.person->key() : QString());
}

QString prepTag(const PrepTarget& target) { return agentWorkID(prepKey(target)); }

std::optional<QString> prepMeetingID(const PrepTarget& target) {
    if (target.kind == PrepTarget::Kind::meeting && target.meeting) return target.meeting->id;
    return std::nullopt;
}

} // namespace brx
