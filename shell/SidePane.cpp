/*
 * The rules here are kept apart from the model: chooseSidePane, glassBeachHint, beachAbove and
 * beachSeason work only from the values passed in. sidePaneFor gathers those values from the model
 * for chooseSidePane, and the identity() of the result tells one content from the next.
 * backPillFor and backToPerson share the list state's page item: the pill shows while it matches,
 * and going back clears it.
 */
#include "shell/SidePane.h"

#include "meetings/OpenMeeting.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "people/PeopleBeside.h"
#include <optional>

namespace brx::shell {

// The three item views share one prefix, so item "a1" is "item:a1" in each and a change of view
// alone keeps the identity. The prefixes also keep an item and a meeting with equal ids apart.
QString SidePaneContent::identity() const {
    switch (shows) {
    case SidePaneShows::glassItem:
    case SidePaneShows::paperItem:
    case SidePaneShows::card:
        return QStringLiteral("item:") + (item ? item->id : QString());
    case SidePaneShows::person:
        return QStringLiteral("person:") + (person ? person->key() : QString());
    case SidePaneShows::meetingPeople:
        return QStringLiteral("meeting:") + (meeting ? meeting->id : QString());
    case SidePaneShows::book:
        return QStringLiteral("book");
    case SidePaneShows::glassBeach:
        return QStringLiteral("beach");
    case SidePaneShows::paperEmpty:
        return QStringLiteral("empty");
    }
    return {};
}

SidePaneContent chooseSidePane(const SidePaneInput& in) {
    SidePaneContent c;
    // With the previous item view a held item is passed over altogether: the later branches look
    // only at the shown one.
    if (!in.previousItemView && (in.held || in.shown)) {
        c.shows = in.glassSea ? SidePaneShows::glassItem : SidePaneShows::paperItem;
        c.item = in.held ? in.held : in.shown;
    } else if (in.glassSea && in.historyOpen) {
        c.shows = SidePaneShows::book;
    } else if (in.glassSea && in.person) {
        c.shows = SidePaneShows::person;
        c.person = in.person;
    } else if (!in.shown) {
        if (in.gamePlanMeeting) {
            c.shows = SidePaneShows::meetingPeople;
            c.meeting = in.gamePlanMeeting;
        } else {
            c.shows = in.glassSea ? SidePaneShows::glassBeach : SidePaneShows::paperEmpty;
        }
    } else {
        // Only the previous item view gets here, as the first branch takes a shown item otherwise.
        // In the glass look an open History or a person still comes before the card.
        c.shows = SidePaneShows::card;
        c.item = in.shown;
    }
    return c;
}

SidePaneContent sidePaneFor(AppModel& model, const std::optional<Loop>& held) {
    const Preferences& prefs = coreState(model).prefs();
    SidePaneInput in;
    in.previousItemView = prefs.previousItemViewChoice == true;
    in.glassSea = list::usesGlassSea(model);
    in.held = held;
    in.shown = people::loopOpenBeside(model);
    in.historyOpen = listState(model).historyOpen();
    in.person = people::personBeside(model);
    if (prefs.gamePlan && !prefs.classicLook)
        in.gamePlanMeeting = meetings::openMeeting(model);
    return chooseSidePane(in);
}

BackPill backPill(const Person& person) {
    const QString name = person.firstName();
    return {name, QStringLiteral("Back to %1's page (esc)").arg(name)};
}

std::optional<BackPill> backPillFor(AppModel& model, const QString& itemId) {
    const std::optional<Person> person = people::personBeside(model);
    // An unset page item never equals an id, so an item opened from elsewhere gets no pill.
    if (!person || listState(model).pageItemID() != itemId) return std::nullopt;
    return backPill(*person);
}

void backToPerson(AppModel& model) {
    // Without a page item the edit under way is left alone.
    if (!listState(model).pageItemID()) return;
    listState(model).setPageItemID(std::nullopt);
    coreState(model).setEditingLoopID(std::nullopt);
}

QString emptySceneCaption(bool listIsEmpty) {
    return listIsEmpty ? QStringLiteral("Nothing open")
                       : QStringLiteral("Press ↓ or pick something from the list to open it here");
}

std::optional<QString> glassBeachHint(const BeachHintInput& in) {
    if (in.person)
        return QStringLiteral("Pick something with ") + in.person->firstName();
    if (!in.demoMode && !in.connected)
        return std::nullopt;
    // Asked before the empty list, which would otherwise silence the hint during the first read.
    if (in.readingFirstInbox)
        return QStringLiteral("Reading your inbox\u2026");
    if (in.listEmpty || in.chatShown)
        return std::nullopt;
    return emptySceneCaption(false);
}

BeachAbove beachAbove(const BeachInput& in) {
    if (!in.listIsClearNow)
        return BeachAbove::sky;
    if (in.readingFirstInbox || !in.hasShells)
        return BeachAbove::sea;
    return BeachAbove::sand;
}

std::optional<Season> beachSeason(const BeachInput& in, Timestamp now, const Calendar& calendar) {
    // Shells on a clear list rule the visitor out even while the first inbox is read, when
    // beachAbove gives the sea.
    if (in.listIsClearNow && in.hasShells)
        return std::nullopt;
    return Season::of(now, calendar);
}

} // namespace brx::shell
