#pragma once

// The where-you-are panel: the panel at the top of the screen that shows what
// needs the user in the application in front and, just before a meeting, the
// meeting's brief. Its watch of the desktop (the application in front, the
// screens, a 30-second clock) and the items a brief lists for one person.
//
// Still missing: its cards in the panel window (capture/AskAnywherePanel,
// which shows only the ask and the dictation's cards so far), what the panel
// shows for each application it serves, the meeting brief's people and lines, and the
// Ask panel's entry for a person (the caller of meetingBriefItems). Until
// they exist the panel keeps only its marks, the application it was told is
// in front and the meetings its clock took; it serves no application and
// builds no brief, so it never shows anything.

#include "model/Loop.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class WorkspaceEvents;
} // namespace brx

namespace brx::people {
struct PersonLedger;
} // namespace brx::people

namespace brx::windows {

struct MeetingBrief {
    // One line of a brief: its label, and the card it refers to.
    struct Item {
        std::optional<QString> label;
        Loop loop;
    };

    // The ledger's items in a brief's order: each card of `owe` (a review
    // labelled by its source: calendar "Invitation", linear "In Linear", any
    // other "Changes requested" for a "github-changes:" card and "You owe a
    // review" for the rest; no label for other kinds), then `promised` ("You
    // promised"), `waitingOn` ("Waiting on them") and `toRaise` ("To raise").
    static std::vector<Item> ledgerItems(const people::PersonLedger& ledger);
};

// The open items between the user and `person`, as a meeting brief lists them
// for an attendee: the first three of the ledger's items. Changes nothing.
std::vector<MeetingBrief::Item> meetingBriefItems(const AppModel& model, const Person& person);

// The one panel of the process. Main thread only.
class WhereYouArePanel {
  public:
    static WhereYouArePanel& shared();

    // What the panel shows that outlasts the application in front.
    struct Marks {
        bool meetingBrief = false;
        bool ask = false;
        bool ownContent = false;
        bool any() const { return meetingBrief || ask || ownContent; }
    };
    const Marks& marks() const { return marks_; }
    void setMarks(Marks marks) { marks_ = marks; }

    // The application the panel was last told to follow; none after it was
    // told of none.
    const std::optional<QString>& frontApp() const { return frontApp_; }
    void setFrontApp(std::optional<QString> app) { frontApp_ = std::move(app); }

    // Whether the meeting clock took the meeting `id` in this run; `take`
    // marks it taken.
    bool tookMeeting(const QString& id) const;
    void takeMeeting(const QString& id);

    // Takes the panel off the screen and clears its marks.
    void hide();

  private:
    WhereYouArePanel() = default;

    Marks marks_;
    std::optional<QString> frontApp_;
    TextSet takenMeetings_;
};

// The application `appId` came to the front (none: one without a name).
// With showWhereYouAre on and a name given, the panel follows it; otherwise,
// or when the panel does not serve it, the panel hides unless it shows a
// meeting brief, the Ask panel or content of its own.
void frontAppChanged(AppModel& model, const std::optional<QString>& appId);

// The meeting clock's look (every 30 seconds): with showWhereYouAre on and
// headsUpOff off, and unless the panel shows a meeting brief, the Ask panel
// or content of its own, takes the first meeting of the model's that has
// attendees, is not tentative, was not taken in this run and begins after
// now and within the next 120 seconds, and shows its brief.
void checkMeetingBrief(AppModel& model);

// Connects the panel to `events` and to a 30-second clock on the model's
// clock, for as long as each lives; the first beat comes 30 seconds from
// now. The handlers hold the model weakly; a screen change hides the panel,
// whatever the settings and the model.
void watchWhereYouAre(AppModel& model, WorkspaceEvents& events);
// The same, on the desktop's own events, for the run.
void watchWhereYouAre(AppModel& model);

} // namespace brx::windows
