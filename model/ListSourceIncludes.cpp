/*
 * Decides which cards belong to a list source and gives each source its title and symbol name.
 * Membership follows the card's own source, except that an id containing "notes-" brings a card
 * into meetings whatever its source.
 */
#include "model/ListSourceIncludes.h"

#include "model/Loop.h"

namespace brx {

bool listSourceIncludes(ListSource source, const Loop& item) {
    const bool fromNotes = item.id.contains(QLatin1String("notes-"));
    switch (source) {
    case ListSource::meetings:
        return item.source == LoopSource::calendar || item.source == LoopSource::granola || fromNotes;
    case ListSource::agents:
        return item.source == LoopSource::claudeCode || item.source == LoopSource::codex ||
               item.source == LoopSource::cursor;
    case ListSource::slack:
        return item.source == LoopSource::slack;
    case ListSource::linear:
        return item.source == LoopSource::linear;
    case ListSource::github:
        return item.source == LoopSource::github;
    case ListSource::email:
        // A Gmail card with "notes-" in its id already counts under meetings, so it is left out
        // here and doesn't appear in both.
        return item.source == LoopSource::gmail && !fromNotes;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new source lacks a case.
    return false;
}

QString listSourceTitle(ListSource source) {
    switch (source) {
    case ListSource::email: return QStringLiteral("Email");
    case ListSource::meetings: return QStringLiteral("Meetings");
    case ListSource::agents: return QStringLiteral("Agents");
    case ListSource::slack: return QStringLiteral("Slack");
    case ListSource::linear: return QStringLiteral("Linear");
    case ListSource::github: return QStringLiteral("GitHub");
    }
    // A value outside the enum gives a null string rather than a made-up title.
    return {};
}

QString listSourceSymbol(ListSource source) {
    switch (source) {
    case ListSource::email: return QStringLiteral("envelope");
    case ListSource::meetings: return QStringLiteral("calendar");
    case ListSource::agents: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case ListSource::slack: return QStringLiteral("number");
    case ListSource::linear: return QStringLiteral("circle.lefthalf.filled");
    case ListSource::github: return QStringLiteral("arrow.triangle.branch");
    }
    return {};
}

} // namespace brx
