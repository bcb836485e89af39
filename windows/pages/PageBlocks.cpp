#include "windows/pages/PageBlocks.h"

#include "foundation/Observation.h"
#include "panel/PanelTerms.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/Moment.h"
#include "windows/pages/ProductHomes.h"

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
    return pageLook(list::usesGlassSea(model), model.core().prefs().oneList);
}

PageLookView::PageLookView(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    openSettings = [] { list::openSettingsWindow(); };
    recompute();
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
