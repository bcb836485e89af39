/*
 * Words the headers and help texts of the two folding sections, and passes the user's verdict on a
 * might-need-you row to the model as a changed score or a dismissal.
 */
#include "todo/TodoSections.h"

#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "triage/Answers.h"

namespace brx::list {

QString todoSectionHeader(TodoSection section, qsizetype count) {
    return section == TodoSection::maybes ? QStringLiteral("%1 more might need you").arg(count)
                                          : QStringLiteral("Done (%1)").arg(count);
}

QString todoSectionHelp(TodoSection section, bool open) {
    if (section == TodoSection::maybes)
        return open ? QStringLiteral("Hide what might need you")
                    : QStringLiteral("Show what Brenvix wasn\u2019t sure is yours to do");
    return open ? QStringLiteral("Hide what you did today") : QStringLiteral("Show what you did today");
}

void makeTodo(AppModel& model, const QString& id) {
    // Exactly 1.0 is what isPinned tests for in the selection. A score of 0.9 would also pass the
    // to-do threshold, but the card would still drop off after three quiet days.
    changeLoop(model, id, [](Loop& loop) { loop.todo = 1.0; });
}

void notATodo(AppModel& model, const QString& id) {
    dismissLoop(model, id, /*reason: not for me*/ 0);
}

} // namespace brx::list
