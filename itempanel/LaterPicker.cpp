/*
 * Builds the rows of the Later picker, places and sizes it, and runs its highlight and picks. The
 * free functions in list compute from their arguments; LaterPickerModel keeps the last rows and
 * the highlight and calls those functions. Model signals go to readRows, which replaces the rows
 * only when they differ. Keys, pointer and clicks end in setHighlighted, pick or the close
 * callback, and pick hands the chosen row's choice to the opener's callback. Row numbers refer to
 * the sorted rows, not to the order in which the choices were built.
 */
#include "itempanel/LaterPicker.h"

#include "foundation/APIError.h"
#include "foundation/SystemZone.h"
#include "foundation/Timestamp.h"
#include "itempanel/PanelHelp.h"
#include "list/PanelDispatch.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "triage/SnoozeOption.h"
#include "ui/Theme.h"

#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace list {

QString laterWhenText(Timestamp date, Timestamp now, const QLocale& locale, const QTimeZone& zone) {
    return shortWhenWords(date, now, Calendar{zone}, locale);
}

QString laterSymbol(LaterChoice::Kind kind) {
    switch (kind) {
    case LaterChoice::Kind::beforeMeeting: return QStringLiteral("calendar");
    case LaterChoice::Kind::until: return QStringLiteral("clock");
    case LaterChoice::Kind::whenTheyWrite: return QStringLiteral("arrowshape.turn.up.left");
    }
    // Reached only by a value outside the three kinds above; it gets the same symbol as a plain
    // time.
    return QStringLiteral("clock");
}

std::vector<LaterPickerRow> laterPickerRows(const AppModel& model, const Loop& card,
                                            const std::vector<sending::LaterChoiceEntry>& entries,
                                            const QLocale& locale, const QTimeZone& zone) {
    // The time is read once, so all the rows are worded against the same moment.
    const Timestamp now = coreState(model).exactNow;
    std::vector<LaterPickerRow> rows;
    rows.reserve(entries.size());
    for (const sending::LaterChoiceEntry& entry : entries) {
        LaterPickerRow row;
        row.title = entry.title;
        row.choice = entry.choice;
        row.returns = sending::returnDate(model, entry.choice);
        row.symbol = laterSymbol(entry.choice.kind);
        row.tooltip = touchHelp(model, PanelTouch::later(entry.choice), card);
        if (row.returns) {
            row.timeText = laterWhenText(*row.returns, now, locale, zone);
            row.accessibleLabel = row.title + QStringLiteral(", ") + row.timeText;
        } else {
            row.accessibleLabel = row.title;
        }
        rows.push_back(std::move(row));
    }
    // No date sorts as the most distant past; equal dates keep their order.
    std::ranges::stable_sort(rows, [](const LaterPickerRow& a, const LaterPickerRow& b) {
        // A row without a date is less only than a row with one. Two rows without dates are equal
        // both ways, which gives the sort the strict ordering it requires and leaves them in the
        // builder's order.
        if (!a.returns || !b.returns)
            return !a.returns && b.returns;
        return *a.returns < *b.returns;
    });
    return rows;
}

std::vector<LaterPickerRow> laterPickerRows(const AppModel& model, const Loop& card) {
    return laterPickerRows(model, card, sending::laterChoices(model, card), QLocale(), systemZone());
}

std::optional<int> movedHighlight(std::optional<int> highlighted, int d, int n) {
    if (n <= 0)
        return highlighted;
    if (!highlighted)
        return d > 0 ? 0 : n - 1;
    // With 3 rows and row 2 highlighted, moving by +1 clamps 3 to 2 and the highlight stays on the
    // last row.
    return std::clamp(*highlighted + d, 0, n - 1);
}

double dividerOpacity(int i, std::optional<int> highlighted) {
    // Divider i lies between rows i and i + 1, so highlighting row 2 hides dividers 1 and 2.
    return highlighted && (*highlighted == i || *highlighted == i + 1) ? 0.0 : 1.0;
}

QPointF laterPickerOrigin(const QRectF& anchor, const QSizeF& picker, const QSizeF& panel) {
    constexpr double edge = 8;
    constexpr double gap = 6;
    // The left limit is applied last, so it wins when the panel is too narrow for both edges. With
    // a panel 500 wide, a picker 330 wide and the button at 300, the right limit is 500 - 8 - 330
    // = 162, and x is 162.
    const double x = std::max(edge, std::min(anchor.left(), panel.width() - edge - picker.width()));
    const double below = anchor.bottom() + gap;
    if (below + picker.height() <= panel.height() - edge)
        return {x, below};
    const double above = anchor.top() - gap - picker.height();
    if (above >= edge)
        return {x, above};
    // Neither side has room, so the picker may cover the button here. The outer max keeps its top
    // at 8 even when it is taller than the panel.
    return {x, std::max(edge, panel.height() - edge - picker.height())};
}

// The fixed parts add up to 72, and a time adds 10 more plus its own width: a title of 120 with a
// time of 80 gives 72 + 120 + 10 + 80 = 282.
double laterRowWidth(double titleWidth, double timeWidth, bool hasTime) {
    using L = LaterPickerLayout;
    // Symbol, title and the least gap, each 10 apart, then the time.
    double width = L::rowInset + L::symbolBox + L::spacing + titleWidth + L::spacing + L::gap + L::rowInset;
    if (hasTime)
        width += L::spacing + timeWidth;
    return width;
}

double laterPickerWidth(double widestRow) {
    using L = LaterPickerLayout;
    // A widest row of 282 makes 292 with both margins, which is raised to the minimum of 330.
    return std::max(L::minimumWidth, widestRow + 2 * L::margin);
}

double laterPickerHeight(int rows) {
    using L = LaterPickerLayout;
    const int n = std::max(rows, 0);
    // Three rows take 10 + 108 + 2 = 120. Without rows, or with a negative count, only the two
    // margins remain, since the divider count is held at zero.
    return 2 * L::margin + n * L::rowHeight + std::max(n - 1, 0) * L::dividerHeight;
}

} // namespace list

// The card is kept by id and looked up at each reading, so a card that has gone from the model
// gives an empty list instead of a dangling pointer.
LaterPickerModel::LaterPickerModel(AppModel& model, QString loopId, Callbacks callbacks, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)), callbacks_(std::move(callbacks)) {
    auto again = [this] { readRows(); };
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::meetingsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    // The put-off times read the day's meetings, holds and blocks.
    DayState& day = dayState(model_);
    connect(&day, &DayState::weekMeetingsChanged, this, again);
    connect(&day, &DayState::busyBlocksChanged, this, again);
    connect(&day, &DayState::heldTimesChanged, this, again);
    // The first rows are set directly and not through readRows, as nobody can be connected to the
    // signals yet.
    rows_ = [&] {
        const Loop* card = findLoop(model_, loopId_);
        return card ? list::laterPickerRows(model_, *card) : std::vector<list::LaterPickerRow>{};
    }();
}

std::function<void(const LaterChoice&)> LaterPickerModel::carryOut(AppModel& model, QString loopId) {
    // The model is captured by reference and must outlive the returned function; the id is moved
    // in and owned by it.
    return [&model, loopId = std::move(loopId)](const LaterChoice& choice) {
        list::handlePanelTouch(model, PanelTouch::later(choice), loopId);
    };
}

QVariantList LaterPickerModel::rows() const {
    QVariantList out;
    out.reserve(qsizetype(rows_.size()));
    for (const list::LaterPickerRow& row : rows_)
        out.push_back(QVariantMap{{QStringLiteral("title"), row.title},
                                  {QStringLiteral("symbol"), row.symbol},
                                  {QStringLiteral("timeText"), row.timeText},
                                  {QStringLiteral("tooltip"), row.tooltip},
                                  {QStringLiteral("label"), row.accessibleLabel}});
    return out;
}

QVariantList LaterPickerModel::dividerOpacities() const {
    QVariantList out;
    // Adding to i rather than subtracting from the size keeps the test simple: zero or one row
    // gives no dividers.
    for (int i = 0; i + 1 < int(rows_.size()); ++i)
        out.push_back(list::dividerOpacity(i, highlighted_));
    return out;
}

QString LaterPickerModel::accessibleName() const { return QStringLiteral("Later"); }

int LaterPickerModel::symbolType() { return int(GlassType::body); }
int LaterPickerModel::titleType() { return int(GlassType::callout); }
int LaterPickerModel::timeType() { return int(GlassType::body); }

void LaterPickerModel::shown() { setHighlighted(std::nullopt); }

bool LaterPickerModel::pressKey(int key) {
    switch (key) {
    case Qt::Key_Down: return move(+1);
    case Qt::Key_Up: return move(-1);
    case Qt::Key_Return: return returnKey();
    // Escape counts as handled even when no close callback was given.
    case Qt::Key_Escape: escape(); return true;
    default: return false;
    }
}

bool LaterPickerModel::move(int d) {
    const int n = int(rows_.size());
    if (n == 0)
        return false;
    setHighlighted(list::movedHighlight(highlighted_, d, n));
    // True also at the ends, where the highlight does not move, so the arrow key is not passed on
    // to the window.
    return true;
}

bool LaterPickerModel::returnKey() {
    // The range is checked again because readRows can shorten the list without touching the
    // highlight.
    if (!highlighted_ || *highlighted_ < 0 || *highlighted_ >= int(rows_.size()))
        return false;
    pick(*highlighted_);
    return true;
}

void LaterPickerModel::escape() {
    if (callbacks_.close)
        callbacks_.close();
}

void LaterPickerModel::hoverEnter(int row) {
    if (row >= 0 && row < int(rows_.size()))
        setHighlighted(row);
}

void LaterPickerModel::hoverLeave(int row) {
    // When the pointer goes from row 1 to row 2, the entering of 2 may arrive before the leaving
    // of 1; the comparison then keeps row 2 highlighted.
    if (highlighted_ == row)
        setHighlighted(std::nullopt);
}

void LaterPickerModel::click(int row) {
    if (row >= 0 && row < int(rows_.size()))
        pick(row);
}

double LaterPickerModel::rowWidth(double titleWidth, double timeWidth, bool hasTime) const {
    return list::laterRowWidth(titleWidth, timeWidth, hasTime);
}

double LaterPickerModel::pickerWidth(double widestRow) const { return list::laterPickerWidth(widestRow); }

double LaterPickerModel::pickerHeight(int rows) const { return list::laterPickerHeight(rows); }

void LaterPickerModel::readRows() {
    const Loop* card = findLoop(model_, loopId_);
    std::vector<list::LaterPickerRow> rows =
        card ? list::laterPickerRows(model_, *card) : std::vector<list::LaterPickerRow>{};
    // The signals that lead here often change nothing for this card, and equal rows spare the view
    // a rebuild.
    if (rows == rows_)
        return;
    // The new rows are stored before the signals, because the view reads rows() and
    // dividerOpacities() back in answer to them.
    rows_ = std::move(rows);
    emit rowsChanged();
    // The dividers follow the number of rows.
    emit highlightedChanged();
}

// All changes of the highlight pass through here, so highlightedChanged is emitted for a real
// change and not for a repeated hover.
void LaterPickerModel::setHighlighted(std::optional<int> row) {
    if (highlighted_ == row)
        return;
    highlighted_ = row;
    emit highlightedChanged();
}

// The row must be in range: returnKey and click check it before they call.
void LaterPickerModel::pick(int row) {
    // The choice is copied first: what the opener does may change the rows.
    const LaterChoice choice = rows_[std::size_t(row)].choice;
    if (callbacks_.choose)
        callbacks_.choose(choice);
}

} // namespace brx
