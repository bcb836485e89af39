#pragma once

// The where-you-are panel: the panel at the top of the screen that shows what
// needs the user in the application in front and, just before a meeting, the
// meeting's brief. Its watch of the desktop (the application in front, the
// screens, a 30-second clock) and the items a brief lists for one person.
//
// The panel draws its cards in one window (PanelWindow; on the desktop
// capture/AskAnywherePanel's), placed and sized here: the where-you-are
// card, the meeting brief (capture/MeetingBriefView) and the ask's card
// (capture/AskAnywhereView).

#include "capture/HeadsUpMemory.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingRecord.h"
#include "model/records/Person.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
class Clock;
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
        friend bool operator==(const Item&, const Item&) = default;
    };
    // One person of a brief: their open items, or the last exchange with
    // them when there are none.
    struct Entry {
        Person person;
        std::vector<Item> items;
        std::optional<QString> lastBetween;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    Meeting meeting;
    // At most 3, the one with most open items first.
    std::vector<Entry> people;
    // At most 2 lines, from the meeting's own notes or an earlier meeting's.
    std::vector<QString> notes;
    // The earlier meeting the notes come from: its id and title.
    std::optional<std::pair<QString, QString>> notesFrom;

    // The ledger's items in a brief's order: each card of `owe` (a review
    // labelled by its source: calendar "Invitation", linear "In Linear", any
    // other "Changes requested" for a "github-changes:" card and "You owe a
    // review" for the rest; no label for other kinds), then `promised` ("You
    // promised"), `waitingOn` ("Waiting on them") and `toRaise` ("To raise").
    static std::vector<Item> ledgerItems(const people::PersonLedger& ledger);

    // The first `limit` bullet lines ("- " or "* ", after trimming) of a
    // notes text, without their bullet, their citation links
    // (" [[2]](link)") and their "**".
    static std::vector<QString> noteLines(const QString& notes, int limit);
    // The label that two or more lines all begin with ("Ana: …", at most 8
    // characters before the colon) and the lines after it; else no label
    // and the lines as they are.
    static std::pair<std::optional<QString>, std::vector<QString>> commonLabel(const std::vector<QString>& lines);
    // The one person a spoken sentence names: by a full name with a space,
    // else by a first name of 3 characters or more that only one of them
    // has; companies never.
    static std::optional<Person> personNamed(const QString& text, const std::vector<Person>& people);
};

// The open items between the user and `person`, as a meeting brief lists them
// for an attendee: the first three of the ledger's items. Changes nothing.
std::vector<MeetingBrief::Item> meetingBriefItems(const AppModel& model, const Person& person);

// The meeting with people that begins first after `now` and within 15
// minutes.
std::optional<Meeting> nextMeeting(const std::vector<Meeting>& meetings, Timestamp now);
// The first meeting with people, not tentative and not among `passed`, that
// begins after `now` and within 2 minutes.
std::optional<Meeting> meetingStarting(const std::vector<Meeting>& meetings, Timestamp now, const TextSet& passed);
// The latest recorded meeting before `meeting` that one of its people was at.
std::optional<MeetingRecord> earlierRecord(const Meeting& meeting, const std::vector<MeetingRecord>& records);
// That meeting's open points, then its decisions (else its first section's
// points), the first `limit` of them.
std::vector<QString> earlierNotes(const Meeting& meeting, const std::vector<MeetingRecord>& records, int limit);

// What the where-you-are card shows: the items of `source` (`here` the one
// the page shows), those received after `since` counted as new, settled or
// open, with the draft of `opened` open; a preview's fixed samples in
// `staged`.
struct WhereYouAreCard {
    QString title;
    LoopSource source = LoopSource::gmail;
    std::vector<QString> items;
    std::optional<std::vector<Loop>> staged;
    std::optional<QString> here;
    std::optional<Timestamp> since;
    bool settled = false;
    std::optional<QString> opened;
    friend bool operator==(const WhereYouAreCard&, const WhereYouAreCard&) = default;
};

// A meeting's brief as the panel shows it: titled `title`, with the Join
// offer only when the meeting clock brought it up.
struct MeetingBriefCard {
    QString title;
    MeetingBrief brief;
    bool offersJoin = false;
};

// Where a card grows from: the screen's own camera notch, or (`isDrawn`)
// one the card draws itself on a screen without one.
struct PanelNotch {
    double width = 0;
    double height = 0;
    bool isDrawn = false;
    friend bool operator==(const PanelNotch&, const PanelNotch&) = default;
};

// A screen as the panel places on it, y growing downwards: the whole screen
// and the part the desktop's bars leave free.
struct PanelScreen {
    QRectF frame;
    QRectF visible;
    // The height of the desktop's top bar (at least 24).
    double barHeight = 24;
};

// The window the panel draws its cards in: one for the run, shown again for
// every card. Main thread only.
class PanelWindow {
  public:
    virtual ~PanelWindow() = default;
    // The screen under the pointer, else the primary one; none without one.
    virtual std::optional<PanelScreen> screen() const = 0;
    // Puts up the where-you-are card `card` as the panel's card `id`,
    // grown from `notch` (none: floating).
    virtual void showWhereYouAre(const WhereYouAreCard& card, quint64 id, const std::optional<PanelNotch>& notch) = 0;
    // Puts up the brief `card` as the panel's card `id`, grown from `notch`.
    virtual void showMeetingBrief(const MeetingBriefCard& card, quint64 id, const std::optional<PanelNotch>& notch) = 0;
    // Moves and sizes the window (screen coordinates).
    virtual void setFrame(const QRect& frame) = 0;
    virtual QRect frame() const = 0;
    // Takes the window off the screen; it stays for the next card.
    virtual void takeDown() = 0;
    // The margin round a floating card in which the card draws its shadow
    // (0: no shadow, the window is the card).
    virtual double shadowMargin() const { return 0; }
};

// The one panel of the process. Main thread only.
class WhereYouArePanel {
  public:
    static WhereYouArePanel& shared();

    // How long a shrinking side keeps its size, in seconds.
    static constexpr double kShrinkDelay = 0.42;
    // How often meeting note taking may ask about a call without a meeting.
    static constexpr double kPromptGap = 1800;

    // The window cards are drawn in (none: the panel keeps its state only),
    // and the clock of the delayed shrink.
    void setWindow(PanelWindow* window) { window_ = window; }
    PanelWindow* window() const { return window_; }
    void setClock(Clock* clock) { clock_ = clock; }

    // The first size of the window: a notch's width + 20 by its height; the
    // floating pill 380 × 150; a floating card 340 × 200.
    static QSizeF firstSize(const std::optional<PanelNotch>& notch, bool pill);
    // Where a window of `size` goes: hanging from the top edge at the
    // middle with a notch; 4 under the bar at the middle for the floating
    // pill; else 14 from the right and 12 under the bar, for the card inside
    // its window's shadow margin `margin`.
    static QPointF origin(const PanelScreen& screen, QSizeF size, const std::optional<PanelNotch>& notch, bool pill,
                          double margin = 0);
    // The notch a card grows from: a screen never has a camera notch here,
    // so only the pill, with `fromNotch` on, draws one 120 wide and as high
    // as the screen's top bar.
    static std::optional<PanelNotch> notchFor(const std::optional<PanelScreen>& screen, bool pill, bool fromNotch);
    // What fitting a window of `current` to `wanted` does: nothing, resize
    // at once, or grow the sides that grow now and shrink the others later.
    enum class Fit { keep, now, growThenShrink };
    static Fit fitDecision(QSizeF current, QSizeF wanted);

    // Begins a show of any card: takes down what showed, then gives the
    // next card number (returned) and chooses the screen and the notch.
    quint64 beginShow(bool pill, bool fromNotch = true);
    // Shows `card` in place of what showed, under the next card number.
    void show(WhereYouAreCard card);
    // Whether a card is on screen.
    bool isUp() const { return up_; }
    const std::optional<PanelNotch>& notch() const { return notch_; }
    bool showsPill() const { return showsPill_; }
    // Gives the window the size of its card (see fitDecision); the floating
    // pill keeps its size. A floating card's first report sets it at once.
    void fit(double width, double height);
    // Puts the window where a card of that size goes.
    void place(double width, double height);

    // Whether meeting note taking may prompt now: for a meeting, unless its
    // brief was dealt with; for a call without one, unless the user dealt
    // with such a prompt less than 30 minutes before `now`.
    bool mayPrompt(const std::optional<Meeting>& meeting, Timestamp now) const;
    // The user sent such a prompt away at `now`: the meeting's brief counts
    // as dealt with, or a call without one waits 30 minutes.
    void promptDealtWith(const std::optional<Meeting>& meeting, Timestamp now);
    std::optional<Timestamp> lastPromptWithoutMeeting;
    const std::optional<WhereYouAreCard>& card() const { return card_; }
    // Shows the brief of a meeting titled `title` in the window; with the
    // Join offer only when the clock brought it up.
    void showBrief(QString title, MeetingBrief brief, bool offersJoin);
    using BriefCard = MeetingBriefCard;
    const std::optional<BriefCard>& brief() const { return brief_; }

    // The meetings whose brief the user dealt with (closed, joined, started
    // notes): going into them shows it no more.
    TextSet handledBriefs;
    // The meetings the panel keeps earlier notes from, newest first; read on
    // the meeting store's worker (readEarlierRecord), never here.
    std::vector<MeetingRecord> earlierRecords;
    quint64 cardID() const { return cardID_; }

    // The reading of the browser's front tab.
    FrontTabState& frontTab() { return frontTab_; }

    // What the panel shows that outlasts the application in front: the
    // holds that keep arrivals from covering a card.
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

    // The meetings the meeting clock took in this run; `take` marks one
    // taken.
    void takeMeeting(const QString& id);
    const TextSet& briefedMeetings() const { return takenMeetings_; }

    // Takes the panel off the screen and clears its marks.
    void hide();

  private:
    WhereYouArePanel() = default;

    PanelWindow* window_ = nullptr;
    Clock* clock_ = nullptr;
    bool up_ = false;
    bool showsPill_ = false;
    bool fitted_ = false;
    std::optional<PanelScreen> screen_;
    std::optional<PanelNotch> notch_;
    quint64 shrinkRun_ = 0;
    Marks marks_;
    std::optional<WhereYouAreCard> card_;
    std::optional<BriefCard> brief_;
    quint64 cardID_ = 0;
    FrontTabState frontTab_;
    std::optional<QString> frontApp_;
    TextSet takenMeetings_;
};

// Whether the panel is in use: it holds a meeting brief, the ask's card, a
// listening or writing voice card (a dictation, the ask), or its card shows
// a toast. Arrivals and the meeting clock leave it as it is, and meeting
// note taking offers a call only while it is free.
bool whereYouArePanelInUse();

// The application `appId` came to the front (none: one without a name).
// The tab reading of the browser before stops. With showWhereYouAre on and
// a name given, the user arrives at the application's place, and a browser's
// front tab is read; otherwise the user arrives nowhere.
void frontAppChanged(AppModel& model, const std::optional<QString>& appId);

// One read of the browser's front tab: its window's title, nothing (no
// window, or no title), or refused (the title cannot be read here).
struct FrontTabRead {
    enum class Kind { title, nothing, refused };
    Kind kind = Kind::nothing;
    QString title;
};
// Reads the front tab and calls `done` with what it found, now or later.
using FrontTabReader = std::function<void(std::function<void(FrontTabRead)> done)>;
// The reader of the running desktop (the active window's title).
void setFrontTabReader(FrontTabReader reader);

// Starts reading the front tab of `browserID`, and reads it once now.
void watchFrontTab(AppModel& model, const QString& browserID);
// Reads the front tab of the browser watched, unless a read is under way.
void readFrontTab(AppModel& model);
// Handles the result of a read begun in `generation`: a result of an
// older one (another application came to the front since) is dropped.
void frontTabRead(AppModel& model, quint64 generation, const FrontTabRead& read);

// Going into a meeting application or page: the brief of the meeting coming
// up, unless the user dealt with it; else the panel goes.
void meetingArrival(AppModel& model);

// The meeting clock's look (every 30 seconds): with showWhereYouAre on and
// headsUpOff off it asks for the notes of the meeting coming up; unless the
// panel holds a card, it takes the meeting about to start (once a run) and
// shows its brief with the Join offer, held until it goes.
void meetingClockTick(AppModel& model);

// Connects the panel to `events` and to a 30-second clock on the model's
// clock, for as long as each lives; the first beat comes 30 seconds from
// now. The handlers hold the model weakly; a screen change hides the panel,
// whatever the settings and the model.
void watchWhereYouAre(AppModel& model, WorkspaceEvents& events);
// The same, on the desktop's own events, for the run.
void watchWhereYouAre(AppModel& model);

} // namespace brx::windows
