/*
 * Gathers what one plan row shows into a value and flattens it into a map for QML. planRowModel
 * works out the due words once and uses them twice: as the text on the right, with the age as
 * fallback, and to decide whether the row is pressing. The mark is chosen from the item alone,
 * while the explanation, the clock and the focus come from the model.
 */
#include "day/PlanRow.h"

#include "data/Focus.h"
#include "day/GamePlan.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/DueDates.h"
#include "ui/GistLine.h"
#include "ui/SentenceText.h"

#include <QColor>
#include <QVariantList>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr double kSecondsPerHour = 3600;
constexpr qint64 kHoursPerDay = 24;

QString planRowPlainPhrase(const std::vector<list::Phrase>& phrases) {
    QString out;
    for (const list::Phrase& p : phrases)
        out += p.text;
    return out;
}

} // namespace

std::optional<QString> day::planRowDueText(const AppModel& model, const Loop& loop) {
    switch (loop.kind) {
    case Loop::Kind::promise:
        // A promise item can come without its promise record, so this is tested before the date is
        // read.
        if (!loop.promise)
            return std::nullopt;
        return dueWords(model, loop.promise->dueDate);
    case Loop::Kind::reply: return dueWords(model, loop.askedBy);
    default: return std::nullopt;
    }
}

QString day::planRowAge(Timestamp receivedAt, Timestamp now) {
    const double seconds = now.seconds - receivedAt.seconds;
    // A difference that is not finite becomes 0 hours, since converting it to an integer below
    // would be undefined.
    const double hours = std::isfinite(seconds) ? std::trunc(seconds / kSecondsPerHour) : 0;
    // Less than a full hour, or a time ahead, ends here; 5400 seconds truncate to 1 hour and go on
    // to "1h".
    if (hours <= 0)
        return QStringLiteral("now");
    const auto h = qint64(hours);
    // 49 hours divide to 2 and give "2d"; the hour left over is dropped.
    if (h >= kHoursPerDay)
        return QString::number(h / kHoursPerDay) + u'd';
    return QString::number(h) + u'h';
}

bool day::planRowPressing(const std::optional<QString>& dueText) {
    // Compared with the exact words dueWords gives: rewording them there would stop rows from
    // being pressing. None equals neither.
    return dueText == u"Due today" || dueText == u"Overdue";
}

day::PlanRowMark day::planRowMark(const Loop& loop) {
    PlanRowMark mark;
    // An avatar needs a named counterpart; an item for which promiseForMe holds takes a symbol
    // even with one.
    if (!loop.counterpart.isEmpty() && !loop.promiseForMe()) {
        mark.avatar = true;
        mark.name = loop.counterpart;
        mark.symbol = loop.isFromCodingAgent() ? QStringLiteral("terminal") : QString();
        mark.photo = loop.photo ? loop.photo->text : QString();
        return mark;
    }
    // No avatar to show: the connector's symbol, or a check mark for an item without a connector.
    mark.symbol = loop.connector ? loop.connector->symbol : QStringLiteral("checkmark.circle");
    mark.purple = loop.connector && loop.connector->id == u"reminder";
    return mark;
}

day::PlanRowModel day::planRowModel(const AppModel& model, const Loop& loop, bool quiet, bool explains) {
    PlanRowModel row;
    row.loopID = loop.id;
    row.phrase = gist::phrase(loop);
    if (explains)
        row.explanation = reasonLine(model, loop);
    const std::optional<QString> due = planRowDueText(model, loop);
    row.whenText = due ? *due : planRowAge(loop.receivedAt, coreState(model).exactNow);
    row.pressing = planRowPressing(due);
    row.quiet = quiet;
    row.explains = explains;
    // Read at this moment; a later change of focus needs a new row model.
    row.focused = coreState(model).focusedLoopID() == loop.id;
    row.mark = planRowMark(loop);
    return row;
}

// The mark's fields are laid flat among the row's own, so "symbol" has to be read together with
// "avatar". An absent explanation becomes an empty string.
QVariantMap day::PlanRowModel::toMap() const {
    return {
        {QStringLiteral("loopID"), loopID},
        {QStringLiteral("phrase"), list::sentencePhraseMaps(phrase)},
        {QStringLiteral("explanation"), explanation.value_or(QString())},
        {QStringLiteral("whenText"), whenText},
        {QStringLiteral("pressing"), pressing},
        {QStringLiteral("quiet"), quiet},
        {QStringLiteral("explains"), explains},
        {QStringLiteral("focused"), focused},
        {QStringLiteral("avatar"), mark.avatar},
        {QStringLiteral("name"), mark.name},
        {QStringLiteral("symbol"), mark.symbol},
        {QStringLiteral("photo"), mark.photo},
        {QStringLiteral("purple"), mark.purple},
        {QStringLiteral("help"), QStringLiteral("Open it beside the plan")},
        {QStringLiteral("spoken"), planRowPlainPhrase(phrase) + QStringLiteral(", ") + whenText},
        {QStringLiteral("layout"), planRowLayout()},
    };
}

QVariantMap day::planRowLayout() {
    return {
        {QStringLiteral("spacing"), 10},
        {QStringLiteral("mark"), 24},
        {QStringLiteral("markSize"), 14},
        {QStringLiteral("markFill"), 0.12},
        {QStringLiteral("textSpacing"), 3},
        {QStringLiteral("phraseSize"), 13.5},
        {QStringLiteral("explanationSize"), 12},
        {QStringLiteral("explanationLines"), 2},
        {QStringLiteral("whenGap"), 4},
        {QStringLiteral("padX"), 12},
        {QStringLiteral("padY"), 8},
        {QStringLiteral("padYExplains"), 11},
        {QStringLiteral("focusedFill"), 0.10},
        {QStringLiteral("hoverFill"), 0.03},
        // The desktop's purple in the light and the dark look.
        {QStringLiteral("purpleLight"), QColor(0xAF, 0x52, 0xDE)},
        {QStringLiteral("purpleDark"), QColor(0xBF, 0x5A, 0xF2)},
    };
}

void day::pressPlanRow(AppModel& model, const QString& loopID) { list::focusLoop(model, loopID); }

} // namespace brx
