#include "triage/ProposedTimeLine.h"

namespace brx {

std::optional<QString> proposedTimeLine(const std::optional<Drafter::ProposedTime>& time) {
    if (!time)
        return std::nullopt;
    return QStringLiteral("They proposed ") + time->words +
           (time->free ? QStringLiteral(". The user's calendar is free then: if the reply is about meeting, accept "
                                        "that time as proposed rather than offering others.")
                       : QStringLiteral(". The user's calendar is busy then: don't agree to it. Say that time doesn't "
                                        "work and offer the open times listed, or ask for another time if none are "
                                        "listed."));
}

} // namespace brx
