/*
 * Builds the question on a follow-up that has long gone unanswered and carries out either answer.
 * stillWaitingPrompt only reads the loop, while keepWaiting and letGo change the model by id.
 */
#include "card/StillWaiting.h"

#include "card/CardDetail.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "triage/Answers.h"
#include "triage/QuietDay.h"
#include <optional>

namespace brx::list {

namespace {
// Seconds in seven days, 7 × 86400.
constexpr double kWeek = 604800;
} // namespace

std::optional<StillWaitingPrompt> stillWaitingPrompt(const Loop& loop, Timestamp now) {
    if (!triage::isQuietWait(loop, now))
        return std::nullopt;
    const QString name = cardText(firstName(loop.counterpart, QString()), 200);
    StillWaitingPrompt prompt;
    // The conversion drops the fraction: 24 days are 2073600 seconds, or 3.43 weeks, and read as
    // 3.
    prompt.weeks = qint64((now - loop.receivedAt) / kWeek);
    prompt.text = QStringLiteral("It's been ") + QString::number(prompt.weeks) + QStringLiteral(" weeks. Still waiting on ") +
                  name + u'?';
    // Both buttons leave the address empty because they act on the card alone.
    prompt.keep = {QStringLiteral("Keep waiting"), QStringLiteral("Keep this; Brenvix won't ask again"), {}};
    prompt.letGo = {QStringLiteral("Let it go"),
                    QStringLiteral("Stop waiting on ") + name + QStringLiteral(" about this, with Undo"), {}};
    return prompt;
}

void keepWaiting(AppModel& model, const QString& id) {
    keepWaitingAnyway(model, id);
    scheduleSave(model);
}

void letGo(AppModel& model, const QString& id) { markDone(model, id); }

} // namespace brx::list
