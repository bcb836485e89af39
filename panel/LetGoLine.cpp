/*
 * Words the note about follow-ups no longer waited on, and carries out its menu and its cross. The
 * model keeps a copy of the let-go loops; the summary and the menu entries are worked out from
 * that copy when read. waitAgain and dismiss change only the app model, and the copy follows when
 * a signal of CoreState runs refresh.
 */
#include "panel/LetGoLine.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "sending/StopWaiting.h"
#include "ui/MenuTitles.h"
#include <algorithm>
#include <vector>

namespace brx {

namespace {

// Compared whole with a loop's resolution: a reason worded in any other way is not counted as
// quiet.
const QLatin1String kQuietWeeks("Let go after three quiet weeks");

} // namespace

QString list::letGoSummary(const std::vector<Loop>& loops) {
    const std::size_t n = loops.size();
    std::size_t quiet = 0;
    for (const Loop& loop : loops)
        if (loop.resolution && *loop.resolution == kQuietWeeks)
            ++quiet;
    const QString count = QString::number(n);
    const QString review = QStringLiteral(" · Review");
    // This comes before the test for all quiet, so an empty list, where both counts are 0, ends
    // here. With three loops, one of them quiet, neither test holds and the text is "Stopped
    // waiting on 3 · Review".
    if (quiet == 0)
        return QStringLiteral("Stopped waiting on ") + count + QStringLiteral(" automated ") +
               (n == 1 ? QStringLiteral("email") : QStringLiteral("emails")) + review;
    if (quiet == n)
        return QStringLiteral("Let ") + count + QStringLiteral(" go after three quiet weeks") + review;
    return QStringLiteral("Stopped waiting on ") + count + review;
}

std::vector<list::LetGoEntry> list::letGoEntries(const std::vector<Loop>& loops) {
    std::vector<LetGoEntry> out;
    out.reserve(loops.size());
    // The entries keep the order of the loops, and each carries its loop's id, by which waitAgain
    // finds it again.
    for (const Loop& loop : loops)
        out.push_back({loop.id, menuTitle(loop.counterpart + QStringLiteral(": ") + loop.displayTitle()),
                       QStringLiteral("Wait on ") + loop.counterpart +
                           QStringLiteral(" again; Brenvix won't let this one go")});
    return out;
}

LetGoLineModel::LetGoLineModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, &LetGoLineModel::refresh);
    connect(&core, &CoreState::prefsChanged, this, &LetGoLineModel::refresh);
    refresh();
}

void LetGoLineModel::refresh() {
    std::vector<Loop> next = sending::letGoLoops(model_);
    // CoreState's signals also come for changes that leave these loops as they were; `changed` is
    // held back then, so the menu is not rebuilt for nothing.
    if (next == loops_)
        return;
    loops_ = std::move(next);
    emit changed();
}

QVariantList LetGoLineModel::entries() const {
    QVariantList out;
    for (const list::LetGoEntry& e : list::letGoEntries(loops_))
        out.push_back(QVariantMap{{QStringLiteral("title"), e.title},
                                  {QStringLiteral("help"), e.help},
                                  {QStringLiteral("id"), e.id}});
    return out;
}

void LetGoLineModel::waitAgain(const QString& id) {
    // Only a follow-up still on the line: the menu of a line that went may
    // still be open as it fades.
    if (std::ranges::none_of(loops_, [&](const Loop& loop) { return loop.id == id; }))
        return;
    // Waiting again: open, waited on anyway, reopened now (the pill and the
    // save follow the change).
    list::reopenToWaitAnyway(model_, id);
}

void LetGoLineModel::dismiss() {
    // A line already hidden, fading out, hides nothing let go since.
    if (shown())
        sending::markLetGoSeen(model_);
}

} // namespace brx
