/*
 * Keeps two lines of text current for the views that draw them. Each refresh reads both under
 * tracking, and a change in what was read, or a new minute, asks refreshSoon_ for the next
 * refresh. Views hear of it through changed, sent only when a text differs or when opening
 * Settings becomes possible or impossible.
 */
#include "day/CheckedRows.h"

#include "day/WeekLines.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "triage/Learn.h"
#include "ui/Theme.h"
#include <functional>

namespace brx::day {

QString thisWeekHelp() {
    return QStringLiteral(
        "Meetings you prepped with an agent, fixes merged, and customers told it's done, in the last seven days");
}

CheckedRowsModel::CheckedRowsModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), refreshSoon_(this, [this] { refresh(); }) {
    // "This week" is the last seven days, so the rows follow the clock too.
    connect(&coreState(model_), &CoreState::nowMinuteChanged, this, [this] { refreshSoon_.ask(); });
    refresh();
}

CheckedRowsModel::~CheckedRowsModel() = default;

QString CheckedRowsModel::learnedHelp() { return triage::learnedLineHelp(); }

QVariantMap CheckedRowsModel::layout() {
    return {
        {QStringLiteral("learnedSymbol"), QStringLiteral("lightbulb")},
        {QStringLiteral("thisWeekSymbol"), QStringLiteral("checkmark.seal")},
        {QStringLiteral("spacing"), 6},
        {QStringLiteral("iconSpacing"), 5},
        {QStringLiteral("font"), int(ThemeFont::caption)},
    };
}

void CheckedRowsModel::setOpenSettings(std::function<void()> open) {
    // Views see only whether an opener is set, so swapping one for another emits nothing.
    const bool before = bool(openSettings_);
    openSettings_ = std::move(open);
    if (before != bool(openSettings_)) emit changed();
}

void CheckedRowsModel::openLearned() {
    if (!openSettings_) return;
    // Set first, so the tab is already chosen when the window opens.
    listState(model_).setSettingsTab(QStringLiteral("general"));
    // The Settings window raises and activates itself when it opens.
    openSettings_();
}

void CheckedRowsModel::refresh() {
    const QString learnedBefore = learned_;
    const QString weekBefore = thisWeek_;
    tracking_ = withTracking(
        [this] {
            // A missing line becomes an empty text, which is what hides its row.
            learned_ = triage::learnedLine(model_).value_or(QString());
            thisWeek_ = thisWeekLine(model_).value_or(QString());
        },
        [this] { refreshSoon_.ask(); });
    // The tracked function writes the fields directly, hence the comparison with copies taken
    // before it ran.
    if (learned_ != learnedBefore || thisWeek_ != weekBefore) emit changed();
}

} // namespace brx::day
