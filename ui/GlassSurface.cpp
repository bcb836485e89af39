#include "ui/GlassSurface.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

namespace brx {

Paper::RGBA glassSurfaceColor(GlassKind kind, const Paper::Look& look) {
    // White washes of rising strength in the light look, paler and darker
    // ones in the dark; panes and trays sit on the window's paper.
    double alpha = 0;
    Paper::RGBA base{1, 1, 1, 0};
    switch (kind) {
    case GlassKind::pane: return look.reduceTransparency ? Paper::opaqueSurfaceColor(Paper::Surface::panel, look)
                                                         : Paper::surfaceColor(Paper::Surface::panel, look);
    case GlassKind::tray: return look.reduceTransparency ? Paper::opaqueSurfaceColor(Paper::Surface::tray, look)
                                                         : Paper::surfaceColor(Paper::Surface::tray, look);
    case GlassKind::row: alpha = look.dark ? 0.05 : 0.55; break;
    case GlassKind::rowHover: alpha = look.dark ? 0.08 : 0.70; break;
    case GlassKind::rowLifted: alpha = look.dark ? 0.12 : 0.88; break;
    case GlassKind::card: alpha = look.dark ? 0.07 : 0.65; break;
    }
    if (look.reduceTransparency) {
        // The same wash laid on the window's paper, made opaque.
        const Paper::RGBA paper = themeColor(ThemeColor::windowPaper, look);
        return {paper.red + (base.red - paper.red) * alpha, paper.green + (base.green - paper.green) * alpha,
                paper.blue + (base.blue - paper.blue) * alpha, 1};
    }
    base.alpha = alpha;
    return base;
}

GlassLook::GlassLook(QObject* parent) : QObject(parent) {
    connect(&Appearance::shared(), &Appearance::changed, this, &GlassLook::changed);
}

void GlassLook::setKind(Kind kind) {
    if (kind == kind_)
        return;
    kind_ = kind;
    emit changed();
}

QColor GlassLook::fill() const { return toQColor(glassSurfaceColor(GlassKind(kind_), appearanceLook())); }

} // namespace brx
