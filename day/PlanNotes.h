#pragma once

// The at most two short notes beside the day plan, by priority: who has
// slipped, the first thing, what is due, the week ahead, what closed while
// the user was away, the first week's tip.

#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

struct PlanNote {
    // In the order of priority.
    enum class Kind { slipped, firstThing, due, week, away, tip };
    Kind kind = Kind::slipped;
    QString text;
    QString symbol; // a symbol name, drawn through the UI kit's icon table
    std::vector<Person> people;
    friend bool operator==(const PlanNote&, const PlanNote&) = default;
};

namespace day {

// What each source says now; none where it has nothing to say.
struct PlanNoteSources {
    std::optional<QString> slipped;
    std::optional<PlanNote> firstThing;
    std::optional<QString> due;
    std::optional<QString> week;
    std::optional<QString> away;
    std::optional<PlanNote> tip;
};

// The notes of the sources in priority order, at most two.
std::vector<PlanNote> planNotesFrom(const PlanNoteSources& sources);
// "First, as you picked last night: “Title”." (or "as suggested last
// night"), then " Your note: “…”" when there is a note.
PlanNote firstThingPlanNote(const QString& title, bool suggested, const std::optional<QString>& note);
// Every source asked as the model stands now.
std::vector<PlanNote> planNotes(AppModel& model);

} // namespace day

} // namespace brx
