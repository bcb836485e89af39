/*
 * Turns a card's past entries and next steps into finished tray rows and a one-line summary, and
 * hands them to QML through an object that follows the item body. The functions in `list` choose
 * words, tones and rail pieces, while `ThenTrayView` gathers the input, keeps the results and
 * signals `changed`. Only `refresh` writes those results: it rebuilds the rows when they are
 * stale, the item differs or the look switches, and otherwise works out just the form. Presses,
 * folding and the measured height go to the body, whose own `changed` signal leads back into
 * `refresh`.
 */
#include "itempanel/ThenTray.h"
#include "agents/AgentsAtWork.h"

#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "itempanel/PanelHelp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CardWork.h"
#include "model/records/FirstName.h"
#include "people/ItemContext.h"
#include "ui/ShortDateStamp.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace brx {

namespace list {

// The cases that share the dot ahead are named instead of left to a default, so a compiler that
// checks enum switches can point out a case added later.
ThenRail::Dot stepDot(const NextStep::State& state) {
    switch (state.which) {
    case NextStep::State::Case::running: return ThenRail::Dot::running;
    case NextStep::State::Case::done: return ThenRail::Dot::done;
    case NextStep::State::Case::failed: return ThenRail::Dot::failed;
    case NextStep::State::Case::offer:
    case NextStep::State::Case::automatic:
    case NextStep::State::Case::started: break;
    }
    return ThenRail::Dot::ahead;
}

// Fields a case leaves alone stay empty, and that is what the row goes by: an offer has a button
// but no text, a started step has text but no symbol, and no title means no button.
StepIndicator stepIndicator(const NextStep::State& state, Timestamp now) {
    using Case = NextStep::State::Case;
    StepIndicator shown;
    switch (state.which) {
    case Case::offer:
        shown.kind = StepIndicator::Kind::offer;
        shown.button = state.text;
        // An offer that is not ready keeps its title and touch but is disabled, and `press` then
        // ignores it.
        shown.buttonEnabled = state.ready;
        shown.touch = state.touch;
        break;
    case Case::running:
        shown.kind = StepIndicator::Kind::running;
        shown.text = QStringLiteral("Working \u00B7 ") + elapsedText(state.since, now);
        shown.symbol = QStringLiteral("circle.fill");
        shown.tone = QStringLiteral("sea");
        break;
    case Case::done:
        shown.kind = StepIndicator::Kind::done;
        shown.text = state.text;
        shown.symbol = QStringLiteral("checkmark");
        shown.tone = QStringLiteral("kelp");
        break;
    case Case::automatic:
        shown.kind = StepIndicator::Kind::automatic;
        shown.text = state.text;
        shown.symbol = QStringLiteral("clock");
        shown.tone = QStringLiteral("secondary");
        break;
    case Case::started:
        shown.kind = StepIndicator::Kind::started;
        shown.text = QStringLiteral("Started ") + elapsedText(state.since, now) + QStringLiteral(" ago");
        shown.tone = QStringLiteral("secondary");
        break;
    case Case::failed:
        shown.kind = StepIndicator::Kind::failed;
        shown.text = state.text;
        shown.symbol = QStringLiteral("exclamationmark.circle");
        shown.tone = QStringLiteral("coral");
        // Retry appears only when the state carries a touch to send; without one the failed step
        // is just its label.
        if (state.touch) {
            shown.button = QStringLiteral("Retry");
            shown.buttonEnabled = true;
            shown.touch = state.touch;
        }
        break;
    }
    return shown;
}

// Builds past rows, then the "Now" row, then step rows. The rail flags must agree between
// neighbours: with two past entries and two steps, top and bottom are off/on, on/on, on/on for
// "Now", on/on and on/off.
std::vector<ThenRow> thenRows(const AppModel& model, const Loop& card, const std::vector<PastEntry>& past,
                              const std::vector<NextStep>& steps) {
    // Read once, so that every stamp and elapsed time in one build is measured from the same
    // instant.
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    std::vector<ThenRow> rows;
    for (std::size_t i = 0; i < past.size(); ++i) {
        const PastEntry& entry = past[i];
        ThenRow row;
        row.kind = ThenRow::Kind::past;
        row.id = entry.id;
        row.label = shortStamp(entry.at, now, calendar);
        row.labelTone = QStringLiteral("secondary");
        row.rail = {ThenRail::Dot::past, i > 0, true};
        row.text = entry.text;
        row.opens = entry.opens;
        // An entry that opens an item explains that touch; any other shows its full date, since
        // the label holds only the short stamp.
        row.help = entry.opens ? touchHelp(model, PanelTouch::openItem(*entry.opens), card) : fullDateShortTimeText(entry.at, QLocale(), Calendar::current().timeZone);
        rows.push_back(std::move(row));
    }
    // Without steps there is nothing to lead into, so the tray ends with the past and has no "Now"
    // row.
    if (steps.empty())
        return rows;
    ThenRow nowRow;
    nowRow.kind = ThenRow::Kind::now;
    nowRow.id = QStringLiteral("now");
    nowRow.label = QStringLiteral("Now");
    nowRow.labelTone = QStringLiteral("sea");
    nowRow.rail = {ThenRail::Dot::now, !past.empty(), true};
    nowRow.text = QStringLiteral("After this");
    rows.push_back(std::move(nowRow));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const NextStep& step = steps[i];
        const bool done = step.state.which == NextStep::State::Case::done;
        ThenRow row;
        row.kind = ThenRow::Kind::step;
        row.id = step.id;
        row.label = step.when;
        // A finished step is no longer urgent, so done overrides pressing and the label stays
        // secondary.
        row.labelTone = step.pressing && !done ? QStringLiteral("coral") : QStringLiteral("secondary");
        // The "Now" row is above the first step, so the connector above is always on; the one
        // below stops at the last step.
        row.rail = {stepDot(step.state), true, i + 1 < steps.size()};
        row.text = step.title;
        row.line = step.line;
        row.soft = done;
        row.help = step.help;
        row.indicator = stepIndicator(step.state, now);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString thenTrayLabel(const Loop& card) {
    return QStringLiteral("With ") + firstName(card.counterpart) + QStringLiteral(", and then");
}

// The past counts only when there are no steps: two steps and three past entries give "2 steps".
QString trayStepSummary(const std::vector<NextStep>& steps, qsizetype past) {
    if (steps.empty())
        return QString::number(past) + QStringLiteral(" earlier");
    if (steps.size() == 1) {
        const NextStep& step = steps.front();
        return step.when.isEmpty() ? step.title : step.when + QStringLiteral(" \u00B7 ") + step.title;
    }
    return QString::number(steps.size()) + QStringLiteral(" steps");
}

// `runningText` stays empty when nothing is at work, and the spoken label then leaves that part
// out. A single running step "Send invitation" due "Today" gives the label "After this: Today ·
// Send invitation, 1 running".
ThenLine thenLine(const std::vector<NextStep>& steps, qsizetype past) {
    ThenLine line;
    line.heading = steps.empty() ? QStringLiteral("Before this") : QStringLiteral("After this");
    line.summary = trayStepSummary(steps, past);
    line.running = std::count_if(steps.begin(), steps.end(), [](const NextStep& step) {
        return step.state.which == NextStep::State::Case::running;
    });
    if (line.running > 0)
        line.runningText = QString::number(line.running) + QStringLiteral(" running");
    line.help = steps.empty() ? QStringLiteral("Show what came before this with them")
                              : QStringLiteral("Show what happens after this item, and what came before");
    line.label = line.heading + QStringLiteral(": ") + line.summary;
    if (line.running > 0)
        line.label += QStringLiteral(", ") + line.runningText;
    return line;
}

// An exact fit counts as fitting. The text and spacing take 190 + 14 = 204 points, so a state 96
// wide fits in 300 but not in 299.
bool stepFitsSideBySide(double width, double indicatorWidth) {
    return ThenTrayLayout::textIdealWidth + ThenTrayLayout::sideSpacing + indicatorWidth <= width;
}

// The filter runs after the limit of three, and removed entries are not replaced by older ones: if
// two of three entries match exchanges already on the panel, one is left.
std::vector<PastEntry> shownPast(const AppModel& model, const Loop& card, bool glassSea) {
    std::vector<PastEntry> past = agents::pastEntries(model, card, 3);
    if (!glassSea)
        return past;
    const std::vector<EarlierExchange> shown = earlierExchanges(model, card, 2);
    std::erase_if(past, [&](const PastEntry& entry) {
        return std::any_of(shown.begin(), shown.end(), [&](const EarlierExchange& e) { return e.id == entry.id; });
    });
    return past;
}

} // namespace list

// The body is held by reference and must outlive this view. `refresh` runs at the end because
// `stale_` starts out true, so the first rows are in place as soon as the object exists.
ThenTrayView::ThenTrayView(windows::ItemBody& body, QObject* parent, list::ThenSources sources)
    : QObject(parent), body_(body), sources_(std::move(sources)) {
    AppModel& model = body.model();
    connect(&body, &windows::ItemBody::changed, this, &ThenTrayView::refresh);
    // The elapsed times and day words follow the clock.
    connect(&coreState(model), &CoreState::shownNowChanged, this, [this] { again_.ask(); });
    refresh();
}

windows::ThenForm ThenTrayView::thenForm() const { return form_; }

QString ThenTrayView::form() const {
    switch (form_) {
    case windows::ThenForm::line: return QStringLiteral("line");
    case windows::ThenForm::tray: return QStringLiteral("tray");
    case windows::ThenForm::foldableTray: return QStringLiteral("foldableTray");
    case windows::ThenForm::none: break;
    }
    return {};
}

// Flattens each row for QML, with enums as their names. The item to open and the touch to send
// stay behind: QML gets only whether the row opens something, and calls `press` with the row's
// index, so its order must match `rows_`.
QVariantList ThenTrayView::rows() const {
    QVariantList out;
    for (const list::ThenRow& row : rows_) {
        const list::StepIndicator& shown = row.indicator;
        out.append(QVariantMap{
            {QStringLiteral("kind"), enumText(row.kind)},
            {QStringLiteral("id"), row.id},
            {QStringLiteral("label"), row.label},
            {QStringLiteral("labelTone"), row.labelTone},
            {QStringLiteral("dot"), enumText(row.rail.dot)},
            {QStringLiteral("top"), row.rail.top},
            {QStringLiteral("bottom"), row.rail.bottom},
            {QStringLiteral("text"), row.text},
            {QStringLiteral("line"), row.line},
            {QStringLiteral("soft"), row.soft},
            {QStringLiteral("help"), row.help},
            {QStringLiteral("opens"), row.opens.has_value()},
            {QStringLiteral("indicator"), enumText(shown.kind)},
            {QStringLiteral("indicatorText"), shown.text},
            {QStringLiteral("indicatorSymbol"), shown.symbol},
            {QStringLiteral("indicatorTone"), shown.tone},
            {QStringLiteral("button"), shown.button},
            {QStringLiteral("buttonEnabled"), shown.buttonEnabled},
        });
    }
    return out;
}

// An index outside the rows is ignored. The "Now" row has neither an item to open nor a touch, so
// pressing it does nothing, as with a step that is running or done.
void ThenTrayView::press(int row) {
    if (row < 0 || std::size_t(row) >= rows_.size())
        return;
    const list::ThenRow& pressed = rows_[std::size_t(row)];
    if (pressed.opens)
        body_.sendWithMotion(PanelTouch::openItem(*pressed.opens));
    else if (pressed.indicator.touch && pressed.indicator.buttonEnabled)
        body_.sendWithMotion(*pressed.indicator.touch);
}

bool ThenTrayView::sideBySide(double width, double indicatorWidth) {
    return list::stepFitsSideBySide(width, indicatorWidth);
}

void ThenTrayView::open() { setOpen(true); }

void ThenTrayView::fold() { setOpen(false); }

// Changes one field of a copy of the body's fit and writes the whole back, so the other
// measurements survive. `form_` is left to `refresh`, which derives it from the fit.
void ThenTrayView::setOpen(bool open) {
    windows::ThenFit fit = body_.thenFit();
    fit.open = open;
    body_.setThenFit(fit);
}

// Feeds the height into the fit from which `windows::thenForm` picks the form; the open flag is
// kept as it was.
void ThenTrayView::setTrayHeight(double height) {
    windows::ThenFit fit = body_.thenFit();
    fit.tray = height;
    body_.setThenFit(fit);
}

void ThenTrayView::refresh() {
    // The rows read the item, the model's loops and the clock; the body's
    // other changes (the sizes the panel measures) only choose the form.
    const bool glass = body_.glassSea();
    if (stale_ || body_.loopId() != rowsFor_ || glass != glass_) {
        // Cleared before the reading rather than after it, so that a change reported from then on
        // can mark the rows stale again without being wiped out.
        stale_ = false;
        rowsFor_ = body_.loopId();
        // Collected in locals so the new reading can be compared with the stored one before
        // anything is replaced.
        std::vector<PastEntry> past;
        std::vector<NextStep> steps;
        std::vector<list::ThenRow> rows;
        QString label;
        // Both sources and the row building run inside the tracked function, so a change to what
        // they read asks for another rebuild through `again_`. Reading model data outside it would
        // leave the tray out of date when that data changes.
        tracking_ = withTracking(
            [&] {
                const Loop* card = body_.loop();
                // Without a card the locals stay empty, so rows, label and steps of the previous
                // item are cleared below instead of lingering.
                if (!card)
                    return;
                const AppModel& model = body_.model();
                steps = sources_.steps(model, *card);
                past = sources_.past(model, *card, glass);
                rows = list::thenRows(model, *card, past, steps);
                label = list::thenTrayLabel(*card);
            },
            [this] { again_.ask(); });
        const list::ThenLine line = list::thenLine(steps, qsizetype(past.size()));
        const windows::ThenForm form = windows::thenForm(body_.thenFit(), !past.empty() || !steps.empty());
        // Nothing is signalled when the rebuild gives the same result, which spares QML from
        // redoing its rows. The look is compared too: if it switched while the rows stayed equal,
        // `glass_` must still be stored, or each later `refresh` would rebuild again.
        if (rows == rows_ && label == label_ && line == line_ && form == form_ && past == past_ &&
            steps == steps_ && glass == glass_)
            return;
        glass_ = glass;
        past_ = std::move(past);
        steps_ = std::move(steps);
        rows_ = std::move(rows);
        label_ = label;
        line_ = line;
        form_ = form;
        // Sent after every field is stored, because all the changing properties share this signal
        // and listeners may read any of them at once.
        emit changed();
        return;
    }
    // The rows are current here, so the stored past and steps are enough to choose the form, and a
    // new size that leaves the form alone signals nothing.
    const windows::ThenForm form = windows::thenForm(body_.thenFit(), hasThen());
    if (form == form_)
        return;
    form_ = form;
    emit changed();
}

} // namespace brx
