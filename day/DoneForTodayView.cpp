/*
 * Backs the sheet that offers to close the working day and the line shown once it is closed. Model
 * signals lead to refresh(), which rebuilds the plan and its sections while the sheet is up and
 * then emits changed(); the getters read the model's state at the time of the call. The day state
 * decides between sheet and line, and the line also waits for the close's own toast to go. The
 * free functions turn a plan into the maps and texts that are drawn, and the user's choices go
 * straight to the model's functions.
 */
#include "day/DoneForTodayView.h"

#include "day/UndoLast.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/FirstThing.h"
#include "sending/FirstThing.h"
#include "sending/RestForTomorrow.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"
#include "ui/SourceLogos.h"

#include <QLocale>
#include <QVariantMap>
#include <numbers>
#include <optional>

namespace brx {

namespace {

// Rows shown under a list before its more line.
constexpr qsizetype kDayCloseRowsShown = 5;

// Runs of letters and digits; with `lettersOnly`, runs of letters.
QStringList dayCloseWords(const QString& text, bool lettersOnly) {
    // Other characters only separate words: "Q3 plan" gives "Q3" and "plan", or "Q" and "plan"
    // with letters only.
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetter() || (!lettersOnly && c.isDigit())) {
            word += c;
        } else if (!word.isEmpty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // The last run has no separator after it to push it, so it is added here.
    if (!word.isEmpty()) words.push_back(word);
    return words;
}

// Whether the title begins with a word that can take a lower-case first
// letter after the person's name: not a word of their name or of their mail
// domain (its last label aside), not repeated later, and lower case after
// its first letter.
bool dayCloseLowersTitle(const Loop& card, const QString& title, const QStringList& words) {
    if (words.isEmpty()) return false;
    const QString& first = words.front();
    // Keeps the capital when the title opens with the person's own name, in any letter case: for
    // Ann Lee, "Lee contract" stays as it is.
    for (const QString& part : dayCloseWords(card.counterpart, /*lettersOnly=*/true))
        if (part.compare(first, Qt::CaseInsensitive) == 0) return false;
    if (card.counterpartEmail) {
        const qsizetype at = card.counterpartEmail->lastIndexOf(QLatin1Char('@'));
        if (at >= 0) {
            QStringList labels = card.counterpartEmail->mid(at + 1).split(QLatin1Char('.'));
            // Drops the ending of the domain, so for an address at acme.com only "acme" is
            // compared and a title that starts with "Acme" keeps its capital.
            labels.removeLast();
            for (const QString& label : labels)
                if (label.compare(first, Qt::CaseInsensitive) == 0) return false;
        }
    }
    // The search starts at the second word and minds case: a capitalised word that comes back
    // later in the title is taken for a name.
    if (words.indexOf(first, 1) >= 0) return false;
    qsizetype end = 0;
    while (end < title.size() && !title.at(end).isSpace())
        ++end;
    // Looks at everything up to the first space, not just the letters: "Send" passes, while "API",
    // "Q3" and "Re:" fail and keep their form.
    for (qsizetype i = 1; i < end; ++i)
        if (!title.at(i).isLetter() || !title.at(i).isLower()) return false;
    return true;
}

// A row as QML draws it; the tomorrow row's label is `faded` to 85 %.
QVariantMap dayCloseRow(const std::optional<LogoAsset>& logo, const QString& label, const QString& detail,
                        bool faded = false) {
    // Without a logo the asset is an empty string and `ink` is false, so each key is present in
    // every row.
    return QVariantMap{
        {QStringLiteral("label"), label},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("spoken"), detail.isEmpty() ? label : label + QStringLiteral(", ") + detail},
        {QStringLiteral("asset"), logo ? logo->asset : QString()},
        {QStringLiteral("ink"), logo && logo->ink},
        {QStringLiteral("opacity"), faded ? 0.85 : 1.0}};
}

// `count` is the full number of items, not of the rows passed in; 0 suppresses the more line.
QVariantMap dayCloseSection(const QString& title, const QVariantList& rows, qsizetype count) {
    return QVariantMap{{QStringLiteral("title"), title},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("more"), day::dayCloseMoreLine(count)}};
}

// The locale's hour and minutes without its AM/PM marker; the C locale
// reads as US English, as the app's other times do.
QString dayCloseHourPattern() {
    QLocale locale;
    // The C locale is swapped before its format is read, since the choice between 12 and 24 hours
    // rests on that format.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    const QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
    // Qt writes the day-half marker with an "a" or "A", so "h:mm AP" is read as twelve hours and
    // "HH:mm" as twenty-four.
    const bool twelveHours = shortFormat.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    return twelveHours ? QStringLiteral("h:mm") : QStringLiteral("HH:mm");
}

} // namespace

QString day::dayCloseRowLabel(const Loop& card) {
    const QString title = card.displayTitle();
    // A coding agent's card gets no name and so shows its title alone.
    const QString name = isCodingAgent(card.source) ? QString() : firstName(card.counterpart, QString());
    if (name.isEmpty()) return title;
    const QStringList words = dayCloseWords(title, /*lettersOnly=*/false);
    // The name is left off when the title already has it as a whole word. With the name Ann, "Call
    // Ann back" stays as it is, while "Send the budget" becomes "Ann · send the budget".
    if (words.contains(name)) return title;
    return name + QStringLiteral(" · ") +
           (dayCloseLowersTitle(card, title, words) ? lowercaseFirstLetter(title) : title);
}

QString day::dayCloseClockText(Timestamp t) {
    return zonedDateText(t, dayCloseHourPattern(), QLocale(), systemZone());
}

QString day::dayCloseWeekdayClockText(Timestamp t) {
    return zonedDateText(t, QStringLiteral("EEE ") + dayCloseHourPattern(), QLocale(), systemZone());
}

// Eight items give "and 3 more"; five or fewer give an empty text.
QString day::dayCloseMoreLine(qsizetype count) {
    if (count <= kDayCloseRowsShown) return {};
    return QStringLiteral("and ") + QString::number(count - kDayCloseRowsShown) + QStringLiteral(" more");
}

// Adds the sections in the order they are shown, and an empty part of the plan adds none. Nudges
// and moves stop at the row limit but pass their full size, so the more line can tell how many
// were left out.
QVariantList day::dayCloseSections(AppModel& model, const DayClosePlan& plan) {
    QVariantList sections;
    if (!plan.nudges.empty()) {
        QVariantList rows;
        for (qsizetype i = 0; i < qsizetype(plan.nudges.size()) && i < kDayCloseRowsShown; ++i) {
            const DayClosePlan::Nudge& nudge = plan.nudges[size_t(i)];
            rows.push_back(dayCloseRow(logoAsset(nudge.loop), dayCloseRowLabel(nudge.loop),
                                       QStringLiteral("nudge ") + dayCloseWeekdayClockText(nudge.at)));
        }
        sections.push_back(
            dayCloseSection(QStringLiteral("Waiting on others"), rows, qsizetype(plan.nudges.size())));
    }
    if (!plan.moves.empty()) {
        QVariantList rows;
        for (qsizetype i = 0; i < qsizetype(plan.moves.size()) && i < kDayCloseRowsShown; ++i) {
            const Loop& card = plan.moves[size_t(i)];
            rows.push_back(dayCloseRow(logoAsset(card), dayCloseRowLabel(card), QString()));
        }
        sections.push_back(
            dayCloseSection(QStringLiteral("Moves to tomorrow"), rows, qsizetype(plan.moves.size())));
    }
    if (!plan.overnight.empty()) {
        QVariantList rows;
        // Every agent gets a row here, which is why the section below passes a count of 0 and has
        // no more line.
        for (const AgentWork& work : plan.overnight)
            rows.push_back(
                dayCloseRow(logoAsset(work.source),
                            sourceDisplayName(work.source) + QStringLiteral(" keeps on ") + work.project,
                            QStringLiteral("asks you ") + dayCloseClockText(plan.asksAt)));
        sections.push_back(dayCloseSection(QStringLiteral("Overnight"), rows, 0));
    }
    if (plan.tomorrow) {
        // The logo comes from the stored first thing, else from the suggested one; the calendar's
        // logo stands in when there is neither or the card has no logo. The label is always the
        // plan's own text.
        std::optional<Loop> first = storedFirstThingLoop(model);
        if (!first) first = suggestedFirstThing(model);
        std::optional<LogoAsset> logo = first ? logoAsset(*first) : std::nullopt;
        if (!logo) logo = LogoAsset{QStringLiteral("LogoCalendar"), false};
        sections.push_back(dayCloseSection(QStringLiteral("Tomorrow starts with"),
                                           QVariantList{dayCloseRow(logo, *plan.tomorrow, QString(), true)},
                                           0));
    }
    return sections;
}

// Connects the signals before the first refresh(), which fills the plan at once if the sheet is
// already up. The model is kept by reference and must outlive this view.
day::DoneForTodayView::DoneForTodayView(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    DayState& state = dayState(model);
    CoreState& core = coreState(model);
    connect(&state, &DayState::doneForTodayShownChanged, this, &DoneForTodayView::refresh);
    connect(&state, &DayState::dayClosedChanged, this, &DoneForTodayView::refresh);
    connect(&state, &DayState::firstThingChanged, this, &DoneForTodayView::refresh);
    connect(&core, &CoreState::loopsChanged, this, &DoneForTodayView::refresh);
    connect(&core, &CoreState::meetingsChanged, this, &DoneForTodayView::refresh);
    connect(&core, &CoreState::toastChanged, this, &DoneForTodayView::refresh);
    // The line waits for the close's toast to go: the shown time moves each second.
    connect(&core, &CoreState::shownNowChanged, this, [this] {
        // Only a repaint is asked for, and only once the day is closed; going through refresh()
        // would rebuild the plan every second while the sheet is up.
        if (dayState(model_).dayClosed()) emit changed();
    });
    connect(&core, &CoreState::nowMinuteChanged, this, &DoneForTodayView::minutePassed);
    refresh();
}

// The offer is made on the change to active, not on repeated calls with the same value; after that
// minutePassed() makes it again each minute while the view stays active.
void day::DoneForTodayView::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active_) offerDoneForToday(model_);
    emit changed();
}

void day::DoneForTodayView::setReduceMotion(bool on) {
    if (reduceMotion_ == on) return;
    reduceMotion_ = on;
    emit changed();
}

// The offer comes before the refresh, so a sheet it brings up is filled in the same pass.
void day::DoneForTodayView::minutePassed() {
    if (active_) offerDoneForToday(model_);
    refresh();
}

void day::DoneForTodayView::refresh() {
    // The plan is drawn only while the sheet is up.
    if (dayState(model_).doneForTodayShown()) {
        // The sections are built from the plan, so the plan must be renewed first. Neither is
        // cleared when the sheet goes away; they keep their last content until it is shown again.
        plan_ = dayClosePlan(model_);
        sections_ = dayCloseSections(model_, plan_);
    }
    emit changed();
}

bool day::DoneForTodayView::sheetShown() const {
    return dayState(model_).doneForTodayShown();
}

bool day::DoneForTodayView::lineShown() const {
    if (sheetShown()) return false;
    const std::optional<DayClosed>& closed = dayState(model_).dayClosed();
    if (!closed) return false;
    const Timestamp now = coreState(model_).exactNow;
    // The end is exclusive: at `until` itself the line is already gone.
    if (!(now < closed->until)) return false;
    const std::optional<Toast>& toast = coreState(model_).toast();
    // Only the toast with the close's own undo id holds the line back; a different toast leaves it
    // showing.
    return !(toast && toast->id == closed->undo.id && toastVisible(*toast, now));
}

day::SpringSteps day::springSteps(double response, double dampingFraction) {
    // The spring's stiffness and damping per second, for a mass of 1, over
    // the 16 ms of each of SpringAnimation's steps.
    constexpr double step = 0.016;
    const double omega = 2 * std::numbers::pi / response;
    return {omega * omega * step, 2 * dampingFraction * omega * step};
}

QVariantMap day::DoneForTodayView::sheetSpring() {
    const SpringSteps steps = springSteps(0.7, 0.9);
    return {{QStringLiteral("spring"), steps.spring},
            {QStringLiteral("damping"), steps.damping},
            {QStringLiteral("epsilon"), 0.002}};
}

// These values are looked up by string key, so a renamed key is not caught by the compiler and has
// to be changed on the reading side as well.
QVariantMap day::DoneForTodayView::layout() const {
    return QVariantMap{
        {QStringLiteral("width"), 470},          {QStringLiteral("sheetTop"), 70},
        {QStringLiteral("padTop"), 26},          {QStringLiteral("padSide"), 26},
        {QStringLiteral("padBottom"), 22},
        {QStringLiteral("radius"), 24},          {QStringLiteral("borderWidth"), 0.5},
        {QStringLiteral("shadowRadius"), 30},    {QStringLiteral("shadowY"), 24},
        {QStringLiteral("titleSize"), 26},       {QStringLiteral("headlineSize"), 13.5},
        {QStringLiteral("headlineAbove"), 4},    {QStringLiteral("headlineOpacity"), 0.65},
        {QStringLiteral("sectionSize"), 12.5},   {QStringLiteral("sectionAbove"), 18},
        {QStringLiteral("sectionBelow"), 6},     {QStringLiteral("sectionOpacity"), 0.6},
        {QStringLiteral("rowSize"), 14},         {QStringLiteral("rowPad"), 5},
        {QStringLiteral("rowGap"), 10},          {QStringLiteral("rowFlex"), 8},
        {QStringLiteral("detailSize"), 12},      {QStringLiteral("detailOpacity"), 0.55},
        {QStringLiteral("logoTile"), 22},        {QStringLiteral("logoRadius"), 6},
        {QStringLiteral("logoSize"), 15},        {QStringLiteral("moreIndent"), 32},
        {QStringLiteral("morePad"), 3},          {QStringLiteral("moreOpacity"), 0.55},
        {QStringLiteral("summaryAbove"), 18},    {QStringLiteral("summaryBelow"), 12},
        {QStringLiteral("summaryOpacity"), 0.6}, {QStringLiteral("buttonGap"), 16},
        {QStringLiteral("donePad"), 18},         {QStringLiteral("doneHeight"), 36},
        {QStringLiteral("notYetOpacity"), 0.75}, {QStringLiteral("helpDelay"), 500},
        {QStringLiteral("lineGap"), 12},         {QStringLiteral("linePadSide"), 14},
        {QStringLiteral("linePadTop"), 7},       {QStringLiteral("lineBottom"), 22},
        {QStringLiteral("lineTrailing"), 24},
        // The frosting: the blur's radius in pixels (FastBlur's widest is
        // 64), read from this far around the sheet so its edge blurs too.
        {QStringLiteral("blurRadius"), 48},      {QStringLiteral("blurReach"), 48},
    };
}

// The look is fixed to the light one, so the colour varies with contrast but not with dark mode.
QColor day::DoneForTodayView::markColor(bool highContrast) {
    return toQColor(Paper::resolve(Paper::Role::sea, Paper::Look{.dark = false, .highContrast = highContrast}));
}

QString day::DoneForTodayView::doneHelp() const {
    return QStringLiteral(
        "Moves what's open to tomorrow morning and saves the nudges as drafts. Nothing is sent. "
        "One Undo takes it back.");
}

// Empty when no day is closed, so it can be read whether or not the line is shown.
QString day::DoneForTodayView::lineText() const {
    const std::optional<DayClosed>& closed = dayState(model_).dayClosed();
    if (!closed) return {};
    return QStringLiteral("Done for today · back at ") + dayCloseClockText(closed->back);
}

// Acts only while the sheet is up, so a call that arrives after it has gone does not close the day
// again.
void day::DoneForTodayView::done() {
    if (sheetShown()) closeDay(model_);
}

void day::DoneForTodayView::notYet() {
    putOffDoneForToday(model_);
}

void day::DoneForTodayView::undo() {
    // Taken as a copy, because the calls below change the model while the value is still in use.
    const std::optional<DayClosed> closed = dayState(model_).dayClosed();
    if (!closed) return;
    // undoLast is not told what to undo, so the close's own undo toast is put back as the current
    // one before the call; the order of these two lines matters.
    coreState(model_).setToast(closed->undo);
    sending::undoLast(model_);
}

} // namespace brx
