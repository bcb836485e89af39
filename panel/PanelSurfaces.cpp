/*
 * Derives how a panel part is framed from a few switches, in free functions of plain values, and
 * offers the result to QML through PanelSurfaceLook. That object stores only its four inputs and
 * works the frame out afresh on each read, so no derived value can go stale. Inputs and derived
 * values share one change signal.
 */
#include "panel/PanelSurfaces.h"

#include "ui/CardLook.h"

namespace brx {

list::SurfaceFrame list::listPaneFrame(bool on) {
    if (!on)
        return {};
    // The glass card look of a floating pane.
    const GlassPaneStyle pane;
    return {.drawn = true,
            .kind = GlassKind::pane,
            .radius = pane.radius,
            .shadowOpacity = pane.shadowOpacity,
            .shadowRadius = pane.shadowRadius,
            .shadowY = pane.shadowY,
            .top = 10,
            .leading = 8,
            .bottom = 10,
            .trailing = 4};
}

list::SurfaceFrame list::bottomCardFrame(bool inPane, bool glassSea) {
    // Tested before the look, so glassSea has no effect inside a pane; drawn stays false and the
    // card gets no surface of its own.
    if (inPane)
        return {.bottom = 2, .topLine = true, .lineInset = 10, .lineHeight = 1};
    if (!glassSea)
        return {};
    return {.drawn = true, .kind = GlassKind::card, .radius = 16, .leading = 8, .bottom = 10, .trailing = 8};
}

list::SurfaceFrame list::pageCardFrame(bool glassSea) {
    if (!glassSea)
        return {};
    return {.drawn = true,
            .kind = GlassKind::pane,
            .radius = 16,
            .top = 8,
            .leading = 8,
            .bottom = 8,
            .trailing = 8};
}

PanelSurfaceLook::PanelSurfaceLook(QObject* parent) : QObject(parent) {}

// Setting an equal value emits nothing, and the field is written before the signal so that
// listeners read the new value.
template <class T> void PanelSurfaceLook::set(T& field, T value) {
    if (field == value)
        return;
    field = value;
    emit changed();
}

void PanelSurfaceLook::setSurface(Surface surface) { set(surface_, surface); }
void PanelSurfaceLook::setOn(bool on) { set(on_, on); }
void PanelSurfaceLook::setInPane(bool on) { set(inPane_, on); }
void PanelSurfaceLook::setGlassSea(bool on) { set(glassSea_, on); }

// Each surface heeds only some inputs: ListPane ignores glassSea_, BottomCard ignores on_, and
// PageCard needs both, so on_ without glassSea_ gives the empty frame.
list::SurfaceFrame PanelSurfaceLook::frame() const {
    switch (surface_) {
    case ListPane: return list::listPaneFrame(on_);
    case BottomCard: return list::bottomCardFrame(inPane_, glassSea_);
    case PageCard: return list::pageCardFrame(on_ && glassSea_);
    }
    return {};
}

int PanelSurfaceLook::glassKind() const {
    // Maps by name, so the two enums need not agree in their numbers. An undrawn frame also yields
    // Pane, its default kind.
    switch (frame().kind) {
    case GlassKind::pane: return GlassSurface::Pane;
    case GlassKind::tray: return GlassSurface::Tray;
    case GlassKind::row: return GlassSurface::Row;
    case GlassKind::rowHover: return GlassSurface::RowHover;
    case GlassKind::rowLifted: return GlassSurface::RowLifted;
    case GlassKind::card: return GlassSurface::Card;
    }
    return GlassSurface::Pane;
}

QColor PanelSurfaceLook::shadow() const {
    QColor c(Qt::black);
    c.setAlphaF(float(frame().shadowOpacity));
    return c;
}

} // namespace brx
