#pragma once

// The game plan: what to do now and what can wait. The cards that need the
// user are sorted into a short run of sections (agents waiting on an answer,
// the work before the next meeting, each free stretch of the day with the
// cards planned into it, what else is due today, reminders for after work,
// what the user waits on from others, and the rest). After the wind-down
// time it turns into an evening plan. The plan is a plain value worked out
// afresh from plain inputs each time it is read; nothing of it is stored.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QSet>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

struct GamePlan {
    // What kind of section it is; a section's glance part has the same tone.
    enum class Tone { agents, meeting, free, due, life, waiting, later };

    struct GlancePart {
        Tone tone = Tone::agents;
        QString text{};
        friend bool operator==(const GlancePart&, const GlancePart&) = default;
    };

    struct Section {
        QString id{}; // "agents", "meeting-<meeting id>", "free-<end>-<n>", "due", ...
        QString title{};
        std::optional<QString> note{};
        Tone tone = Tone::agents;
        std::vector<Loop> loops{};
        std::optional<QString> meetingID{}; // only for the meeting section
        friend bool operator==(const Section&, const Section&) = default;
    };

    // A free stretch of the day.
    struct Stretch {
        Timestamp start{};
        Timestamp end{};
        friend bool operator==(const Stretch&, const Stretch&) = default;
    };

    // Everything the plan is built from, as plain values worked out
    // beforehand: the inputs never refer back to the model, so a plan or its
    // inputs may be kept or handed on after the model changed or went away.
    struct Inputs {
        std::vector<Loop> needsYou{}; // in the list's own order
        std::vector<Loop> waiting{};  // what the user waits on from others
        std::optional<Meeting> nextMeeting{};
        std::vector<Loop> related{}; // the open cards of `nextMeeting`
        std::vector<Stretch> stretches{}; // today's free stretches, in time order
        // The cards planned into each stretch, keyed by the stretch's end.
        std::map<Timestamp, std::vector<Loop>> plan{};
        Timestamp now{};
        Timestamp windDown{}; // today's end of the working day
        QSet<QString> dueToday{}; // ids of the cards due today or overdue
        QString nextWorkDay{};    // "tomorrow" or a weekday name
    };

    // What the first stretch that got a section says to the glance.
    struct StretchFacts {
        double seconds = 0; // its remaining length
        std::optional<QString> opening{};
    };

    std::vector<Section> sections; // in display order, none empty
    QString headline;
    QString glance;
    std::vector<GlancePart> glanceParts;
    friend bool operator==(const GamePlan&, const GamePlan&) = default;

    // ---- Building the plan (day/GamePlan.cpp)
    static GamePlan dayPlan(const Inputs& in);
    static GamePlan eveningPlan(const Inputs& in);
    // The cards whose id is not in `seen`, in order; their ids then join
    // `seen`. Two cards of `loops` with one id are both kept.
    static std::vector<Loop> takeUnseen(const std::vector<Loop>& loops, QSet<QString>& seen);
    // Whether the cards' estimated minutes fit between `now` and the start.
    static bool fitsBeforeMeeting(const std::vector<Loop>& loops, const Meeting& meeting, Timestamp now);

    // ---- The plan's words (day/GamePlanWords.cpp)
    static QString dayHeadline(const std::vector<Section>& sections, const std::optional<Meeting>& planMeeting,
                               bool fits, const Inputs& in);
    static std::vector<GlancePart> dayGlanceParts(const std::vector<Section>& sections,
                                                  const std::optional<Meeting>& planMeeting, bool fits,
                                                  const std::optional<StretchFacts>& firstStretch);
    static QString dayGlance(const std::vector<GlancePart>& parts, const std::vector<Section>& sections,
                             const Inputs& in);
    static QString sectionSummary(const Section& section, const std::optional<Meeting>& planMeeting,
                                  const Inputs& in, bool fits);
    // The first two texts joined by " · " while that stays under 7 words,
    // else the first alone. `texts` is not empty.
    static QString glanceLine(const std::vector<QString>& texts);
    // "at 3:30 PM", "in 20 min", "now" or "on now".
    static QString meetingWhen(Timestamp start, Timestamp now);
    static QString meetingGlance(const QString& countWords, const QString& meetingName,
                                 const std::optional<QString>& when, bool fits);
    static std::optional<QString> stretchOpening(const Stretch& stretch, const Inputs& in);
    static QString freeGlance(double seconds, const std::optional<QString>& opening);
    static QString shortLength(double seconds);
    static QString agentsWaiting(qsizetype count);
    static QString whenWords(Timestamp date, Timestamp now);
    static QString reasonLine(const Loop& loop, Timestamp now, const std::optional<QString>& dueWords,
                              const std::optional<QString>& meetingTitle);

    // The evening plan's headline, glance parts and glance.
    static QString eveningHeadline(const std::vector<Section>& sections, const Inputs& in);
    static std::vector<GlancePart> eveningGlanceParts(const std::vector<Section>& sections, const Inputs& in);
};

namespace day {

// ---- The game plan on the model's side (day/GamePlanInputs.cpp), on the
// main thread. Each reads the model as it is, with `exactNow` as now.

// The day or the evening plan: the user's choice for today when there is
// one, else the evening plan from the wind-down time on.
GamePlan gamePlan(AppModel& model);
GamePlan::Inputs gamePlanInputs(AppModel& model);
// A promise due (its due date) or a reply asked (its askedBy) today or earlier.
bool isDueToday(const AppModel& model, const Loop& loop);
// "tomorrow" when the next day is a work day, else the full weekday name of
// the first work day ahead.
QString nextWorkDayWords(const AppModel& model);
// The card's reason line under it in the plan.
QString reasonLine(const AppModel& model, const Loop& loop);

} // namespace day

namespace list {

// The glass looks' lines of a meeting and of an item on it: "waiting on
// Dadi: send the deck", "bring up with …", "you owe …".
QString glassWaitLine(const Loop& card);
// "In 5 min", "On now", "At 3:30 PM", with " · " and the wait line of the
// card when there is one.
QString glassMeetingLine(Timestamp start, Timestamp now, const std::optional<Loop>& card);

} // namespace list
} // namespace brx
