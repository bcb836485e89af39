/*
 * Withdraws an allowed rule from a project's settings file and records the outcome in the activity
 * log. The file is changed first and the log only afterwards, so a failed change leaves the entry
 * unmarked and the rule can be offered for removal again.
 */
#include "day/HistoryRule.h"

#include "agents/RuleTakeBack.h"
#include "data/ActivityLog.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace brx {

void day::removeAllowedRule(AppModel& model, const Activity& entry) {
    if (!entry.allowedRule)
        return;
    std::vector<Activity> log = listState(model).activity();
    // Matched by id, because the caller's entry is separate from this copy of the log, and the
    // mark has to land in the copy that is saved.
    const auto it = std::find_if(log.begin(), log.end(), [&](const Activity& a) { return a.id == entry.id; });
    if (it == log.end())
        return;
    const Activity::AllowedRule rule = *entry.allowedRule;
    // The last path component: "/work/shop" gives "shop", while a trailing slash would give an
    // empty name.
    const QString project = QFileInfo(rule.folder).fileName();
    // There are three outcomes: an error, true for a rule taken out, and false for a rule that was
    // no longer there. The last two both go on to mark the entry.
    const std::expected<bool, agents::RuleTakeBackError> taken = agents::removeAllowRule(rule.rule, rule.folder);
    const Timestamp now = coreState(model).exactNow;
    if (!taken) {
        Toast toast = Toast::plain(QStringLiteral("Couldn't change ") + project +
                                       QStringLiteral("'s .claude/settings.local.json: ") + taken.error().description,
                                   now);
        toast.needsAttention = true;
        showToast(model, std::move(toast));
        return;
    }
    showToast(model, Toast::plain(*taken ? QStringLiteral("Removed ") + rule.rule + QStringLiteral(" from ") +
                                               project + QStringLiteral(". Claude Code asks again.")
                                         : rule.rule + QStringLiteral(" isn't in ") + project +
                                               QStringLiteral("'s settings any more."),
                                  now));
    if (it->allowedRule)
        it->allowedRule->removed = true;
    // `it` points into `log`, so the mark has to be set before the log is moved away.
    data::replaceActivity(model, std::move(log));
}

} // namespace brx
