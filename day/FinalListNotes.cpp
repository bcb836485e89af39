/*
 * Turns what the model has to say under the list into ordered lines and keeps them current for
 * QML. A refresh takes one snapshot of the sources, derives the lines and flags from it, replaces
 * the people picker if its people changed, and signals only when something differs. Tracked
 * changes and the minute clock go through refreshSoon_ instead of refreshing directly.
 */
#include "day/FinalListNotes.h"

#include "day/LeftOutLine.h"
#include "day/WeekLines.h"
#include "day/WhileAway.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "slack/WaitingSummary.h"
#include "triage/DayWindow.h"
#include "triage/LeftOutStore.h"
#include "ui/Theme.h"
#include <vector>

namespace brx::day {

FinalListNotesSources finalListNotesSources(AppModel& model) {
    FinalListNotesSources s;
    s.waiting = slack::waitingSummary(model);
    s.tip = firstWeekTip(model);
    s.closedWhileAway = closedWhileAwayLine(model);
    s.weekAhead = weekAheadLine(model);
    s.allClear = triage::isAllClear(model);
    s.anyLeftOut = !triage::shownLeftOut(model).empty();
    return s;
}

// The order of these tests is the order on screen. Only the tip passes people on, so at most one
// line can carry them.
std::vector<FinalListNote> finalListNotes(const FinalListNotesSources& s) {
    std::vector<FinalListNote> out;
    if (s.waiting) out.push_back({QStringLiteral("sparkle.magnifyingglass"), *s.waiting, false, {}});
    if (s.tip) out.push_back({s.tip->symbol, s.tip->text, false, s.tip->people});
    if (s.closedWhileAway) out.push_back({QStringLiteral("clock.arrow.circlepath"), *s.closedWhileAway, true, {}});
    if (s.weekAhead) out.push_back({QStringLiteral("calendar"), *s.weekAhead, false, {}});
    return out;
}

bool finalListShowsLeftOut(const FinalListNotesSources& s) { return !s.allClear; }

bool finalListHasNotes(const FinalListNotesSources& s) {
    if (s.waiting || s.tip || s.closedWhileAway || s.weekAhead) return true;
    return !s.allClear && s.anyLeftOut;
}

// Gives the same answer as the overload above but reads the model piece by piece, stopping at the
// first hit. A new kind of note has to be added to both, and to finalListNotes.
bool finalListHasNotes(AppModel& model) {
    if (slack::waitingSummary(model) || firstWeekTip(model) || closedWhileAwayLine(model) || weekAheadLine(model))
        return true;
    if (triage::isAllClear(model)) return false;
    return !triage::shownLeftOut(model).empty();
}

// The child models are parented to this object, which frees them. The wiring is read once, here,
// so sourceHealthLine must be set beforehand or sourceHealth_ stays null for good.
FinalListNotesModel::FinalListNotesModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), leftOut_(new triage::LeftOutLineModel(model, this)),
      sourceHealth_(appWiring().sourceHealthLine ? appWiring().sourceHealthLine(model, this) : nullptr),
      checkedRows_(new CheckedRowsModel(model, this)),
      refreshSoon_(this, [this] { refresh(); }) {
    // The lines that count days and hours follow the clock's minute.
    connect(&coreState(model_), &CoreState::nowMinuteChanged, this, [this] { refreshSoon_.ask(); });
    refresh();
}

FinalListNotesModel::~FinalListNotesModel() = default;

void FinalListNotesModel::setGlassSea(bool on) {
    if (on == glassSea_) return;
    glassSea_ = on;
    emit changed();
}

QVariantList FinalListNotesModel::lines() const {
    QVariantList out;
    for (const FinalListNote& n : notes_)
        out.push_back(QVariantMap{{QStringLiteral("symbol"), n.symbol},
                                  {QStringLiteral("text"), n.text},
                                  {QStringLiteral("kelp"), n.kelp},
                                  {QStringLiteral("people"), !n.people.empty()}});
    return out;
}

QVariantMap FinalListNotesModel::layout() {
    return {
        {QStringLiteral("lineSpacing"), 8},
        {QStringLiteral("padSide"), 11},
        {QStringLiteral("iconSpacing"), 6},
        // The people picker sits this far under its tip, indented this far.
        {QStringLiteral("pickerSpacing"), 4},
        {QStringLiteral("pickerIndent"), 20},
        {QStringLiteral("radius"), 14},
        {QStringLiteral("textStep"), int(GlassType::row)},
    };
}

// Refreshes at once so the lines come from the new source. An empty function must not be passed,
// since the refresh calls it straight away.
void FinalListNotesModel::setSourcesOf(SourcesOf of) {
    sourcesOf_ = std::move(of);
    refresh();
}

// The old values are copied first, because the tracked call overwrites the members and the
// comparison at the end needs both.
void FinalListNotesModel::refresh() {
    const std::vector<FinalListNote> notesBefore = notes_;
    const bool leftOutBefore = showsLeftOut_;
    const bool hasNotesBefore = hasNotes_;
    tracking_ = withTracking(
        [this] {
            const FinalListNotesSources sources = sourcesOf_(model_);
            notes_ = finalListNotes(sources);
            showsLeftOut_ = finalListShowsLeftOut(sources);
            hasNotes_ = finalListHasNotes(sources);
        },
        [this] { refreshSoon_.ask(); });
    std::vector<Person> people;
    for (const FinalListNote& n : notes_)
        if (!n.people.empty()) people = n.people;
    const bool pickerChanged = people != pickerPeople_;
    // The picker is rebuilt only for different people, so a change in another line leaves the one
    // on screen alone. The old one goes through deleteLater, as QML may still hold it until
    // changed is handled.
    if (pickerChanged) {
        if (picker_) picker_->deleteLater();
        // Must come before the next line, which moves people away.
        pickerPeople_ = people;
        picker_ = people.empty() ? nullptr : new FirstPickerView(model_, std::move(people), this);
    }
    if (pickerChanged || notes_ != notesBefore || showsLeftOut_ != leftOutBefore || hasNotes_ != hasNotesBefore)
        emit changed();
}

} // namespace brx::day
