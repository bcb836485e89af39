#pragma once

// The pane beside the list in a wide main window: what it shows (the open
// item, the book, a person's page, the open meeting's people or the empty
// scene), the back pill over an item opened from a person's page, and the
// empty scene's caption and beach.

#include "model/records/Meeting.h"
#include "model/Loop.h"
#include "model/records/Person.h"
#include "foundation/Timestamp.h"
#include "ui/SkySurprise.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
}

namespace brx::shell {

enum class SidePaneShows {
    // The item view: the glass variant in the glass look, else the paper one.
    glassItem,
    paperItem,
    // The book of past days (History).
    book,
    // A person's page.
    person,
    // The people of the open meeting.
    meetingPeople,
    // The glass look's empty beach.
    glassBeach,
    // The paper look's empty scene.
    paperEmpty,
    // The previous item view: the item's card in detail.
    card,
};

// What the choice reads.
struct SidePaneInput {
    bool previousItemView = false;
    bool glassSea = false;
    // The held send's item.
    std::optional<Loop> held;
    // The item beside the list (glass), or the focused item of the list.
    std::optional<Loop> shown;
    bool historyOpen = false;
    // The person beside the list (glass look only).
    std::optional<Person> person;
    // The open meeting, when the game plan is on without the classic look.
    std::optional<Meeting> gamePlanMeeting;
};

struct SidePaneContent {
    SidePaneShows shows = SidePaneShows::paperEmpty;
    // The item of the item views and of the card.
    std::optional<Loop> item;
    std::optional<Person> person;
    std::optional<Meeting> meeting;

    // What identifies the content: a new identity replaces the old content
    // with a transition.
    QString identity() const;
};

// The first case that applies: the held or shown item (unless the previous
// item view is chosen); in the glass look the book while History is open,
// then the person's page; with no shown item the meeting's people, the glass
// beach or the paper empty scene; else the shown item's card.
SidePaneContent chooseSidePane(const SidePaneInput& input);

// The choice for the model as it is, with the held send's item `held`.
SidePaneContent sidePaneFor(AppModel& model, const std::optional<Loop>& held);

// The back pill over an item opened from a person's page.
struct BackPill {
    QString name;
    QString tooltip;
};

// The pill's name: a company's name as stored, else the first name with the
// address as fallback. Tooltip "Back to <name>'s page (esc)".
BackPill backPill(const Person& person);

// The pill for `itemId`: only while a person's page stands beside the list
// and the item was opened from it.
std::optional<BackPill> backPillFor(AppModel& model, const QString& itemId);

// Leaves the item opened from a person's page: the page shows again.
void backToPerson(AppModel& model);

// The caption of the paper empty scene: "Nothing open" for an empty list,
// else how to open something.
QString emptySceneCaption(bool listIsEmpty);

// What the glass beach's hint pill reads, from what the window knows.
struct BeachHintInput {
    // The person whose page is open.
    std::optional<Person> person = std::nullopt;
    bool demoMode = false;
    bool connected = false;
    // The first inbox of a connected Google account is still being read.
    bool readingFirstInbox = false;
    bool listEmpty = false;
    // The chat about today stands over the beach in the pill's place.
    bool chatShown = false;
};

// The first that applies: "Pick something with" and the person (a company's
// whole name, else the first name) while a person's page is open; none with
// neither the samples nor a connection; "Reading your inbox…" while the
// first inbox is read; none for an empty list or under the chat; else how
// to open something here.
std::optional<QString> glassBeachHint(const BeachHintInput& input);

// What the beach shows above the sand.
enum class BeachAbove { sky, sea, sand };

struct BeachInput {
    bool listIsClearNow = false;
    // The first inbox of a connected Google account is still being read.
    bool readingFirstInbox = false;
    bool hasShells = false;
};

BeachAbove beachAbove(const BeachInput& input);

// The season's visitor on the beach at `now` (a minute): none while the list
// is clear now and shells lie on the sand.
std::optional<Season> beachSeason(const BeachInput& input, Timestamp now,
                                  const Calendar& calendar = Calendar::current());

} // namespace brx::shell
