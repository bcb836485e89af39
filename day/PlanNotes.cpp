/*
 * Gathers one possible note from each source and keeps the first two. planNotes fills the sources
 * from the model, and planNotesFrom turns those present into notes in a fixed order and cuts the
 * list, so choosing stays apart from reading the model.
 */
#include "day/PlanNotes.h"

#include "day/DaySummary.h"
#include "day/FirstWeekTips.h"
#include "day/WeekLines.h"
#include "day/WhileAway.h"
#include "model/Loop.h"
#include "model/records/FirstThing.h"
#include "model/records/Moment.h"
#include "slack/WaitingSummary.h"

namespace brx {

namespace {

constexpr std::size_t kMostPlanNotes = 2;


PlanNote plainPlanNote(PlanNote::Kind kind, const QString& text, const char* symbol) {
    return PlanNote{kind, text, QString::fromLatin1(symbol), {}};
}

} // namespace

std::vector<PlanNote> day::planNotesFrom(const PlanNoteSources& s) {
    std::vector<PlanNote> notes;
    // The order of these checks is the priority and must match that of PlanNote::Kind, since
    // nothing sorts the notes afterwards.
    if (s.slipped)
        notes.push_back(plainPlanNote(PlanNote::Kind::slipped, *s.slipped, "sparkle.magnifyingglass"));
    if (s.firstThing)
        notes.push_back(*s.firstThing);
    if (s.due)
        notes.push_back(plainPlanNote(PlanNote::Kind::due, *s.due, "calendar.badge.clock"));
    if (s.week)
        notes.push_back(plainPlanNote(PlanNote::Kind::week, *s.week, "calendar"));
    if (s.away)
        notes.push_back(plainPlanNote(PlanNote::Kind::away, *s.away, "clock.arrow.circlepath"));
    if (s.tip)
        notes.push_back(*s.tip);
    // With slipped, due and tip present, the tip is dropped; with one note or none, the list stays
    // as it is.
    if (notes.size() > kMostPlanNotes)
        notes.resize(kMostPlanNotes);
    return notes;
}

PlanNote day::firstThingPlanNote(const QString& title, bool suggested, const std::optional<QString>& note) {
    QString text = QStringLiteral("First, ") +
                   (suggested ? QStringLiteral("as suggested last night") : QStringLiteral("as you picked last night")) +
                   QStringLiteral(": \u201C") + title + QStringLiteral("\u201D.");
    // Without a note the text ends after the title's sentence.
    if (note)
        text += QStringLiteral(" Your note: \u201C") + *note + QStringLiteral("\u201D");
    return PlanNote{PlanNote::Kind::firstThing, text, QStringLiteral("arrow.turn.down.right"), {}};
}

std::vector<PlanNote> day::planNotes(AppModel& model) {
    PlanNoteSources s;
    s.slipped = slack::waitingSummary(model);
    // Whether it was suggested, and its note, are asked only when there is a first thing.
    if (const std::optional<Loop> first = firstThingLoop(model))
        s.firstThing = firstThingPlanNote(first->title, firstThingWasSuggested(model), firstThingNote(model));
    s.due = list::dueNotice(model, false);
    s.week = weekAheadLine(model);
    s.away = closedWhileAwayLine(model);
    if (const std::optional<Tip> tip = firstWeekTip(model))
        s.tip = PlanNote{PlanNote::Kind::tip, tip->text, tip->symbol, tip->people};
    return planNotesFrom(s);
}

} // namespace brx
