/*
 * Works out the colours QML paints pills, surfaces and the window's sky with. PillLook and
 * PaperFillLook keep only their settings and compute the colours on each read, so one changed
 * signal serves all their changing properties. WindowSkyView instead keeps a finished
 * WindowSkyState: refresh reads the model, hands the header its part and signals when the state
 * differs. Model signals, the appearance setters and the tracking of the last read all lead back
 * to refresh.
 */
#include "day/WindowBackdrop.h"

#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "ui/HorizonHeader.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"
#include "ui/Theme.h"

#include <algorithm>

namespace brx::day {

double pillOpacity(bool soft, bool pressed, bool hovered) {
    // A soft pill grows denser under the pointer, a filled one thinner.
    if (soft)
        return pressed ? 0.14 : hovered ? 0.11 : 0.07;
    return pressed ? 0.82 : hovered ? 0.92 : 1.0;
}

Paper::RGBA paperFill(Paper::Surface surface, const Paper::Look& look, bool glassSea) {
    if (glassSea && (surface == Paper::Surface::list || surface == Paper::Surface::panel))
        return {0, 0, 0, 0};
    return Paper::surfaceColor(surface, look);
}

WindowSkyState windowSkyState(const AppModel& model, bool dark, bool increaseContrast) {
    WindowSkyState s;
    const Sky::Place place = Sky::place();
    const Timestamp now = coreState(model).exactNow;
    s.colors = Paper::skyGradient(now, dark, place.latitude, place.longitude);
    // The soft ink may be swapped for the strong one below, where it is tested against the top
    // three samples; once swapped, later samples can't bring it back.
    s.ink = Paper::seaGradient(dark, increaseContrast, skyPhaseAt(now, place.latitude, place.longitude));
    // Soft words laid straight on the top of the sky (4.5:1) take the strong
    // ink where the soft one would not read there.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, s.colors.size()); ++i)
        if (Paper::contrastRatio(Paper::over(s.ink.soft, s.colors[i]), s.colors[i]) < 4.5)
            s.ink.soft = s.ink.strong;
    (void)coreState(model).shownNow(); // a read of now
    s.shells = header::shellsShown(model);
    return s;
}

} // namespace brx::day

namespace brx {

PillLook::PillLook(QObject* parent) : QObject(parent) {}

// An unchanged value returns early, so a binding that writes the same flag again sets off no new
// reads.
void PillLook::set(bool& field, bool on) {
    if (field == on)
        return;
    field = on;
    emit changed();
}

void PillLook::setSoft(bool on) { set(soft_, on); }
void PillLook::setPressed(bool on) { set(pressed_, on); }
void PillLook::setHovering(bool on) { set(hovering_, on); }
void PillLook::setDark(bool on) { set(look_.dark, on); }
void PillLook::setHighContrast(bool on) { set(look_.highContrast, on); }

QColor PillLook::fill() const {
    QColor c = toQColor(Paper::resolve(soft_ ? Paper::Role::ink : Paper::Role::sea, look_));
    // Sets the alpha outright: whatever alpha the palette's colour had is replaced.
    c.setAlphaF(float(day::pillOpacity(soft_, pressed_, hovering_)));
    return c;
}

QColor PillLook::ink() const {
    return soft_ ? toQColor(Paper::resolve(Paper::Role::ink, look_))
                 : toQColor(themeColor(ThemeColor::cardSurface, look_));
}

PaperFillLook::PaperFillLook(QObject* parent) : QObject(parent) {}

void PaperFillLook::set(bool& field, bool on) {
    if (field == on)
        return;
    field = on;
    emit changed();
}

void PaperFillLook::setSurface(Surface surface) {
    if (surface == surface_)
        return;
    surface_ = surface;
    emit changed();
}

void PaperFillLook::setGlassSea(bool on) { set(glassSea_, on); }
void PaperFillLook::setDark(bool on) { set(look_.dark, on); }
void PaperFillLook::setReduceTransparency(bool on) { set(look_.reduceTransparency, on); }

QColor PaperFillLook::fill() const {
    // The cast goes by number, so List, Panel, Message and Tray must stand in the same order as in
    // Paper::Surface.
    return toQColor(day::paperFill(Paper::Surface(surface_), look_, glassSea_));
}

WindowSkyView::WindowSkyView(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), header_(new HorizonHeaderModel(model, this)) {
    connect(&dayState(model_), &DayState::clearedAtChanged, this, &WindowSkyView::refresh);
    connect(&coreState(model_), &CoreState::shownNowChanged, this, &WindowSkyView::refresh);
    connect(&coreState(model_), &CoreState::loopsChanged, this, &WindowSkyView::refresh);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, &WindowSkyView::refresh);
    connect(&sourcesState(model_), &SourcesState::readingFirstInboxChanged, this, &WindowSkyView::refresh);
    // Fills state_ and the header and sets up the first tracking before the constructor ends.
    refresh();
}

QVariantList WindowSkyView::colors() const {
    QVariantList out;
    for (const Paper::RGBA& c : state_.colors)
        out.push_back(toQColor(c));
    return out;
}

void WindowSkyView::setDark(bool on) {
    if (on == dark_)
        return;
    // dark_ is a plain member that the tracking doesn't see, so the setter has to refresh by
    // itself.
    dark_ = on;
    refresh();
}

void WindowSkyView::setIncreaseContrast(bool on) {
    if (on == increaseContrast_)
        return;
    increaseContrast_ = on;
    refresh();
}

QColor WindowSkyView::headerInk() const { return toQColor(state_.ink.strong); }
QColor WindowSkyView::headerInkSoft() const { return toQColor(state_.ink.soft); }

void WindowSkyView::refresh() {
    day::WindowSkyState next;
    HorizonHeaderModel::Given given;
    given.topInset = 24;
    // What the first function reads is watched, and a change asks refreshSoon_ for another
    // refresh; a model read placed outside it would not be followed by this. next and given are
    // used right after, so both have to be filled in here.
    tracking_ = withTracking(
        [&] {
            next = day::windowSkyState(model_, dark_, increaseContrast_);
            given.stillWater = list::listIsClearNow(model_, false);
            given.clearedAt = dayState(model_).clearedAt();
        },
        [this] { refreshSoon_.ask(); });
    given.shells = next.shells;
    // Given even when the sky is unchanged, as stillWater and clearedAt are no part of state_.
    header_->give(std::move(given));
    if (next == state_)
        return;
    state_ = std::move(next);
    emit changed();
}

} // namespace brx
