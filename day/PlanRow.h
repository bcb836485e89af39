#pragma once

// One item of the day plan as a single line: who or what it is about, the
// item's phrase, and on the right its due words or how long it has waited.
// The leading row of the plan also says why it comes first. A click focuses
// the item, which opens it beside the plan.

#include "foundation/Timestamp.h"
#include "ui/SentenceText.h"
#include "model/Loop.h"

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The due words of the item: for a promise those of its due date, for a
// reply those of its asked-by date ("Overdue", "Due today", "Due tomorrow");
// none for other kinds or without a date.
std::optional<QString> planRowDueText(const AppModel& model, const Loop& loop);

// How long ago `receivedAt` was, in whole hours cut toward zero: "now" for
// none (or a time ahead), then "1h" to "23h", then whole days: "1d", "2d"...
QString planRowAge(Timestamp receivedAt, Timestamp now);

// Pressing: due today or overdue.
bool planRowPressing(const std::optional<QString>& dueText);

// What leads the row: the person's avatar, or a symbol on a tinted circle.
struct PlanRowMark {
    bool avatar = false;
    QString name{};   // the avatar's name
    QString symbol{}; // the avatar's symbol ("terminal" or none), or the mark's
    QString photo{};
    bool purple = false; // the mark's tint: purple for reminders, else sea
    friend bool operator==(const PlanRowMark&, const PlanRowMark&) = default;
};
PlanRowMark planRowMark(const Loop& loop);

// Everything one row shows, read from the item and the model.
struct PlanRowModel {
    QString loopID{};
    std::vector<list::Phrase> phrase{};
    std::optional<QString> explanation{}; // only for a row that explains
    QString whenText{};
    bool pressing = false;
    bool quiet = false;
    bool explains = false;
    bool focused = false;
    PlanRowMark mark{};
    friend bool operator==(const PlanRowModel&, const PlanRowModel&) = default;

    // For QML (PlanRow.qml): the row's values with its help text and layout.
    QVariantMap toMap() const;
};

PlanRowModel planRowModel(const AppModel& model, const Loop& loop, bool quiet, bool explains);

// The row's sizes, spacings and opacities.
QVariantMap planRowLayout();

// A click on the row: focuses the item, which opens it beside the plan.
void pressPlanRow(AppModel& model, const QString& loopID);

} // namespace brx::day
