/*
 * Turns a typed line into suggested rows, runs one command from it and shows the outcome before
 * asking the panel to close. setQuery refills the rows and marks, submit picks a command and hands
 * it to a coroutine, and that coroutine answers through showResult or showSimpleResult. The state
 * moves one way, from typing to adding_ to added_, and is not reset, so another add needs a new
 * view. The full and simple looks share this path but differ in their rows, their run and what
 * their result offers.
 */
#include "capture/QuickAddView.h"

#include "capture/QuickAdd.h"
#include "capture/QuickAddLine.h"
#include "day/UndoLast.h"
#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "ui/GlassSurface.h"
#include "ui/PaperColors.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::capture {

namespace {

// The parameters are taken by value because the coroutine outlives the call that started it. The
// panel may close during the wait, so the view is checked again afterwards; the command itself
// runs on without it.
QCoro::Task<> runForView(ModelPointer model, QPointer<QuickAddViewModel> view, PaletteItem::Command command) {
    if (!model)
        co_return;
    const QuietAdd run = co_await quickAddQuietly(*model, std::move(command));
    if (view)
        view->showResult(run.said, run.worked);
}

// The simple look's add: with the app's notices, its id kept for Undo.
QCoro::Task<> runSimpleForView(ModelPointer model, QPointer<QuickAddViewModel> view,
                               PaletteItem::Command command, bool closeAtOnce) {
    if (!model)
        co_return;
    const std::optional<QuickAddResult> run = co_await quickAdd(*model, std::move(command));
    if (!view)
        co_return;
    // An add that came back without a result is shown as a success with no sentence and no notice,
    // so it gets the default text and no failure time.
    if (run)
        view->showSimpleResult(run->said, run->worked, run->toast, closeAtOnce);
    else
        view->showSimpleResult(std::nullopt, true, std::nullopt, closeAtOnce);
}

} // namespace

QVariant QuickAddRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The row list is indexed only after the check above, so a stale index past the end gives an
    // empty value instead of reading outside it.
    const PaletteItem& item = rows()[std::size_t(index.row())].item;
    switch (role) {
    case TitleRole:
        return item.title;
    case SubtitleRole:
        return item.subtitle.value_or(QString());
    case GlyphRole:
        return symbolGlyph(item.symbol);
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickAddRows::roleNames() const {
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {GlyphRole, "glyph"}};
}

QuickAddViewModel::QuickAddViewModel(AppModel& model, bool glass, std::function<void()> close,
                                     std::function<void(double)> fit, QObject* parent)
    : QObject(parent), model_(model), glass_(glass), close_(std::move(close)), fit_(std::move(fit)),
      rows_(this) {
    // The sky's phase is worked out once, here, and only for the glass look; a panel left open
    // across dusk keeps the look it began with.
    if (glass_) {
        const Sky::Place place = Sky::place();
        const SkyPhase phase = skyPhaseAt(coreState(model).exactNow, place.latitude, place.longitude);
        skyDark_ = phase == SkyPhase::dusk || phase == SkyPhase::night;
    }
    // The desktop's appearance changing changes the colours.
    connect(new PaperColors(this), &PaperColors::changed, this, &QuickAddViewModel::colorsChanged);
    // Undo shows while the add's notice can still be undone: a notice that
    // runs out or gives way takes it away.
    connect(&coreState(model_), &CoreState::toastChanged, this, [this] {
        // Before a result shows there is no Undo to take away, so changes of the notice are
        // ignored.
        if (added_)
            emit resultChanged();
    });
    appActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    measureLine = [](const QString& line) {
        // The field's font: 20 in the view's units, which are pixels here.
        QFont font;
        font.setPixelSize(int(kFieldFontSize));
        return QFontMetricsF(font).horizontalAdvance(line);
    };
}

QuickAddViewModel* QuickAddViewModel::simpleLook(AppModel& model, std::function<void()> close,
                                                 std::function<void(double)> fit, QObject* parent) {
    auto* view = new QuickAddViewModel(model, false, std::move(close), std::move(fit), parent);
    // Set before the caller gets the view, since properties declared constant, such as simple,
    // placeholder and look, depend on it and announce no change.
    view->simple_ = true;
    return view;
}

// Needs a result that did not fail and a notice that can still be undone; the full look leaves
// toast_ unset.
bool QuickAddViewModel::canUndo() const { return added_ && !failed_ && quickAddCanUndo(model_, toast_); }

void QuickAddViewModel::undo() {
    // Asked again at the click, because the notice may have gone since the button was drawn; the
    // panel closes either way.
    if (canUndo())
        sending::undoLast(model_);
    callClose();
}

// Rows and marks are rebuilt before queryChanged goes out, because marks has no signal of its own
// and QML reads it again on that one. Setting the same text again, or any text once a result
// shows, does nothing.
void QuickAddViewModel::setQuery(const QString& query) {
    if (query == query_ || added_)
        return;
    query_ = query;
    // The simple look offers a list only when the line reads more than one
    // way, its plain reading first; the full look suggests the palette's
    // first rows.
    std::vector<PaletteItem> items = simple_ ? quickAddChoices(model_, query_) : quickAddRows(model_, query_);
    if (!simple_ && items.size() > std::size_t(kShownRows))
        items.resize(std::size_t(kShownRows));
    std::vector<QuickAddRow> shown;
    for (PaletteItem& item : items) {
        // The id is taken first, because the item is moved into the row on the next line.
        const QString id = item.id();
        shown.push_back(QuickAddRow{id, std::move(item)});
    }
    rows_.follow(std::move(shown));
    marks_.clear();
    if (simple_) {
        const std::vector<TextRange> ranges = quickAddMarks(model_, query_);
        // The width must be strictly below the limit: a line measuring 483 is marked, one
        // measuring 484 is not. The measuring is skipped when nothing was recognised.
        if (!ranges.empty() && measureLine(query_) < kMarkedWidthLimit)
            for (const TextRange& r : ranges)
                marks_.append(QVariant(QVariantList{int(r.start), int(r.end)}));
    }
    emit queryChanged();
    // Typing puts the highlight back on the first row.
    selection_ = -1;
    // With the selection at -1 first, setSelection sees a change and signals even if the highlight
    // was already on row 0. With no rows the selection is still 0, and submit's range check then
    // falls back to the line.
    setSelection(0);
}

// A line of spaces counts as empty here, as it does in submit.
QString QuickAddViewModel::hint() const {
    if (trimmedText(query_).isEmpty())
        return QStringLiteral("Try \u201Cdentist Thursday at 3\u201D, \u201Cgym 3 times this week\u201D or "
                              "\u201Ctold Tulka I'd send the deck\u201D");
    return QStringLiteral("Say what to do, or when: \u201Ccall the bank tomorrow\u201D, \u201Csend Marnu the "
                          "deck by Friday\u201D");
}

QString QuickAddViewModel::resultGlyph() const {
    return symbolGlyph(failed_ ? QStringLiteral("exclamationmark.circle.fill")
                               : QStringLiteral("checkmark.circle.fill"));
}

QString QuickAddViewModel::fieldGlyph() { return symbolGlyph(QStringLiteral("plus.circle.fill")); }

// Only the pane and the edge depend on `glass`; the other colours come from `look` alone, which
// paletteLook may already have turned dark or light for the sky.
QVariantMap quickAddColors(const Paper::Look& look, bool glass) {
    using Paper::Role;
    const auto role = [&](Role r) { return QVariant(toQColor(Paper::resolve(r, look))); };
    const auto theme = [&](ThemeColor c) { return QVariant(toQColor(themeColor(c, look))); };
    return {
        {QStringLiteral("pane"), glass ? QVariant(toQColor(glassSurfaceColor(GlassKind::pane, look)))
                                       : theme(ThemeColor::windowPaper)},
        {QStringLiteral("hairline"), theme(ThemeColor::hairline)},
        // The outline: the glass pane's light edge inside it, else the
        // hairline.
        {QStringLiteral("edge"), glass ? QVariant(toQColor(glassEdgeColor(look))) : theme(ThemeColor::hairline)},
        {QStringLiteral("secondary"), theme(ThemeColor::secondary)},
        {QStringLiteral("inkSecondary"), theme(ThemeColor::inkSecondary)},
        {QStringLiteral("ink"), role(Role::ink)},
        {QStringLiteral("inkFaint"), role(Role::inkFaint)},
        {QStringLiteral("sea"), role(Role::sea)},
        {QStringLiteral("kelp"), role(Role::kelp)},
        {QStringLiteral("coral"), role(Role::coral)},
    };
}

// Only the dark flag is replaced under glass; whatever else the desktop's look holds is kept.
Paper::Look QuickAddViewModel::paletteLook() const {
    Paper::Look look = appearanceLook();
    if (glass_) look.dark = skyDark_;
    return look;
}

// The width repeats QuickAddPanel::kWidth, so the two have to change together. The simple look
// starts from the same map and replaces three entries at the end.
QVariantMap QuickAddViewModel::look() const {
    QVariantMap sizes{
        {QStringLiteral("width"), 560},
        {QStringLiteral("radius"), 16},
        {QStringLiteral("edgeWidth"), glass_ ? kGlassEdgeWidth : 1.0},
        {QStringLiteral("fieldPadX"), 18},
        {QStringLiteral("fieldPadY"), 15},
        {QStringLiteral("fieldSpacing"), 12},
        {QStringLiteral("fieldSymbolSize"), 20},
        {QStringLiteral("fieldFontSize"), kFieldFontSize},
        {QStringLiteral("dividerOpacity"), 0.6},
        {QStringLiteral("resultFontSize"), 13},
        {QStringLiteral("resultPadY"), 12},
        {QStringLiteral("resultSpacing"), 6},
        {QStringLiteral("rowsPad"), 6},
        {QStringLiteral("rowsSpacing"), 2},
        {QStringLiteral("hintPadY"), 11},
        {QStringLiteral("rowPadX"), 10},
        {QStringLiteral("rowPadY"), 7},
        {QStringLiteral("rowSpacing"), 10},
        {QStringLiteral("rowRadius"), 10},
        {QStringLiteral("rowSelectedOpacity"), 0.13},
        {QStringLiteral("rowSymbolBox"), 26},
        {QStringLiteral("rowSymbolSize"), 13},
        {QStringLiteral("rowSymbolOpacity"), 0.12},
        {QStringLiteral("rowTitleSize"), 13.5},
        {QStringLiteral("rowTextSpacing"), 1},
        {QStringLiteral("rowHintGap"), 8},
    };
    if (simple_) {
        sizes[QStringLiteral("rowSelectedOpacity")] = 0.12;
        sizes[QStringLiteral("rowSymbolBox")] = 20;
        sizes[QStringLiteral("rowSymbolOpacity")] = 0;
    }
    return sizes;
}

// Does not check the range: callers clamp or test the index, apart from setQuery, which passes 0
// even for an empty list.
void QuickAddViewModel::setSelection(int selection) {
    if (selection == selection_)
        return;
    selection_ = selection;
    emit selectionChanged();
}

bool QuickAddViewModel::moveSelection(int by) {
    // With no rows to move among, the key is the field's.
    if (rows_.rowCount() == 0 || added_)
        return false;
    // The early return guarantees at least one row, which keeps the clamp's upper bound from
    // falling below 0. With three rows and the highlight on 2, a step of +1 gives 3, clamped back
    // to 2; the key still counts as taken.
    setSelection(std::clamp(selection_ + by, 0, rows_.rowCount() - 1));
    return true;
}

void QuickAddViewModel::hoverRow(int index) {
    if (!simple_ && index >= 0 && index < rows_.rowCount())
        setSelection(index);
}

void QuickAddViewModel::pointerOver(int index, QPointF at) {
    if (pointer_.moved(at))
        hoverRow(index);
}

// Selects directly rather than through hoverRow, which does nothing in the simple look, so a click
// works in both looks.
void QuickAddViewModel::clickRow(int index) {
    if (index < 0 || index >= rows_.rowCount())
        return;
    setSelection(index);
    submit();
}

void QuickAddViewModel::escape() { callClose(); }

void QuickAddViewModel::measured(double height) {
    if (fit_)
        fit_(height);
}

// Closing goes through the callback because the view does not know its panel; a view made without
// one simply stays.
void QuickAddViewModel::callClose() {
    if (close_)
        close_();
}

void QuickAddViewModel::submit() {
    if (adding_ || added_)
        return;
    std::optional<PaletteItem::Command> command;
    // With two rows and selection 1 the second row's command runs; with no rows selection 0 is out
    // of range, and the line itself is read.
    if (selection_ >= 0 && selection_ < rows_.rowCount())
        command = rows_.rows()[std::size_t(selection_)].item.command;
    else
        command = quickAddCommand(model_, query_);
    // adding_ is still false here, so a line that meant nothing can be edited and submitted again.
    if (!command) {
        if (trimmedText(query_).isEmpty())
            callClose();
        return;
    }
    // Set before the hand-off, so a second Return during the wait cannot start another add.
    adding_ = true;
    if (simple_) {
        // Read as the add begins; the active flag only with the window open.
        const bool closeAtOnce = listState(model_).mainWindowIsOpen() && appActive && appActive();
        handOff(runSimpleForView(ModelPointer(&model_), QPointer<QuickAddViewModel>(this),
                                 std::move(*command), closeAtOnce),
                "quick add");
        return;
    }
    handOff(runForView(ModelPointer(&model_), QPointer<QuickAddViewModel>(this), std::move(*command)),
            "quick add");
}

// canUndo is called for what it reads, not for its answer. A change asks undoChangedSoon_, which
// calls this again and so renews the tracking before it signals.
void QuickAddViewModel::followUndo() {
    undoTracking_ = withTracking([this] { (void)canUndo(); }, [this] { undoChangedSoon_.ask(); });
}

void QuickAddViewModel::showSimpleResult(const std::optional<QString>& said, bool worked,
                                         const std::optional<QString>& toast, bool closeAtOnce) {
    if (added_)
        return;
    // Only a success closes at once; a failure is still shown, even with the main window open.
    // added_ stays unset on this path.
    if (closeAtOnce && worked) {
        callClose();
        return;
    }
    added_ = said.value_or(QStringLiteral("Added"));
    failed_ = !worked;
    toast_ = toast;
    // Follows only after added_, failed_ and toast_ are set: canUndo stops at the first test that
    // fails, so tracking earlier would not get as far as the notice.
    followUndo();
    emit resultChanged();
    QPointer<QuickAddViewModel> self(this);
    // A success closes after 1.6 seconds and a failure after 3. The view may be gone by then,
    // hence the guarded pointer.
    envOf(model_).clock->callAfter(failed_ ? kFailureSeconds : kSimpleSuccessSeconds, this, [self] {
        if (self)
            self->callClose();
    });
}

void QuickAddViewModel::showResult(const std::optional<QString>& said, bool worked) {
    if (added_)
        return;
    added_ = said.value_or(QStringLiteral("Added"));
    // A failure needs a sentence to show: without one the line reads "Added" and closes after 1.2
    // seconds, while a sentence with `worked` false stays for 3.
    failed_ = said.has_value() && !worked;
    emit resultChanged();
    QPointer<QuickAddViewModel> self(this);
    envOf(model_).clock->callAfter(failed_ ? kFailureSeconds : kSuccessSeconds, this, [self] {
        if (self)
            self->callClose();
    });
}

} // namespace brx::capture
