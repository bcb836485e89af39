#include "windows/pages/PageBlocks.h"

#include "foundation/Observation.h"
#include "panel/PanelTerms.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/Moment.h"
#include "windows/pages/ProductHomes.h"
#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"

namespace brx::windows {

PageLook pageLook(bool glassSea, bool oneListSetting) {
    PageLook look;
    look.oneList = glassSea && oneListSetting;
    look.headerLeading = look.oneList ? 16 : 36;
    look.showsBack = look.oneList;
    look.showsStatus = look.oneList;
    look.showsNote = !look.oneList;
    look.titleWraps = !look.oneList;
    return look;
}

PageLook pageLook(const AppModel& model) {
    PageLook look = pageLook(list::usesGlassSea(model), model.core().prefs().oneList);
    look.glass = list::usesGlassSea(model);
    if (look.glass) {
        const Sky::Place place = Sky::place();
        look.phase = skyPhaseAt(model.core().shownNow().flooredToMinute(), place.latitude, place.longitude);
    }
    return look;
}

PageLookView::PageLookView(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    openSettings = [] { list::openSettingsWindow(); };
    connect(&Appearance::shared(), &Appearance::changed, this, &PageLookView::changed);
    recompute();
}

QColor PageLookView::headerInk() const {
    const AppearanceSettings& s = Appearance::shared().settings();
    if (!look_.glass)
        return toQColor(Paper::resolve(Paper::Role::ink, {.dark = s.dark,
                                                          .reduceTransparency = s.reduceTransparency,
                                                          .highContrast = s.highContrast}));
    return toQColor(Paper::seaGradient(s.dark, s.highContrast, look_.phase).strong);
}

QColor PageLookView::pill() const {
    if (!look_.glass)
        return Qt::transparent;
    const AppearanceSettings& s = Appearance::shared().settings();
    return toQColor(Paper::waterline(s.dark, s.highContrast, look_.phase));
}

PageLookView::~PageLookView() = default;

void PageLookView::recompute() {
    PageLook look;
    tracking_ = withTracking([&] { look = pageLook(model_); }, [this] { recomputeSoon_.ask(); });
    if (look == look_)
        return;
    look_ = look;
    emit changed();
}

// Still missing: the back button's own return to the list, which also
// closes what lies over it; until then it shows the Today home.
void PageLookView::backToToday() { showHome(model_, ProductHome::today); }

void PageLookView::openSettingsTab(const QString& tab) {
    model_.list().setSettingsTab(tab);
    if (openSettings)
        openSettings();
}

} // namespace brx::windows
