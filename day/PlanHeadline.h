#pragma once

// The plan's headline as the AI words it: asked once a run per headline the
// plan gives, from a short summary of the plan, and kept only when the reply
// is one short plain line whose every number stands in the summary.

#include "day/GamePlan.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Drafter;

// The reply trimmed of blanks and double quotes, ending in "." unless it
// ends in "." or "!"; none when it is empty, holds a line or paragraph
// break or any other control character, an "@", more than 80 characters or
// 14 words, or a number or clock time ("9:30") that `facts` does not hold.
std::optional<QString> cleanPlanHeadline(QStringView reply, QStringView facts);

namespace day {

// The fixed instructions of the request.
const QString& planHeadlineInstructions();

// What the AI reads: "Plan in short: " and the headline, an empty line, then
// the first four sections with their first four items' gists (cut at 100
// characters) and "- and N more" for the rest.
QString planSummaryText(const std::vector<GamePlan::Section>& sections, const QString& headline);

// Asks for the plan's headline once a run: not in demo mode, not without
// the consent to share data, not while the AI is paused, not without a
// drafter nor for a plan without sections. The request runs on its own
// and holds the model weakly; a failed or refused reply asks nothing again.
void askPlanHeadline(AppModel& model, const std::vector<GamePlan::Section>& sections, const QString& headline);
// The same with the drafter given (none: as without a drafter).
void askPlanHeadlineWith(AppModel& model, const std::vector<GamePlan::Section>& sections, const QString& headline,
                         const std::optional<Drafter>& drafter);

// The accepted AI headline for the plan's own `headline`, else `headline`.
QString planHeadline(const AppModel& model, const QString& headline);

} // namespace day

} // namespace brx
