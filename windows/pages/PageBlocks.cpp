#include "windows/pages/PageBlocks.h"

#include "foundation/Observation.h"
#include "panel/PanelTerms.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/Moment.h"
#include "people/OpenPerson.h"
#include "ui/Appearance.h"
#include "ui/Symbols.h"
#include "windows/OneListViews.h"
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
    connect(&Appearance::shared(), &Appearance::changed, this, [this] { recompute(); });
    recompute();
}

PageLookView::~PageLookView() = default;

void PageLookView::recompute() {
    PageLook look;
    Timestamp minute;
    tracking_ = withTracking(
        [&] {
            look = pageLook(model_);
            minute = model_.core().nowMinute();
        },
        [this] { recomputeSoon_.ask(); });
    const SkyChipInks inks = skyChipInks(minute);
    if (look == look_ && inks.capsule == backPill_ && inks.selected == backInk_)
        return;
    look_ = look;
    backPill_ = inks.capsule;
    backInk_ = inks.selected;
    emit changed();
}

QString PageLookView::backGlyph() { return symbolGlyph(QStringLiteral("chevron.left")); }

void PageLookView::backToToday() { shell::returnToHome(model_); }

void PageLookView::openSettingsTab(const QString& tab) {
    model_.list().setSettingsTab(tab);
    if (openSettings)
        openSettings();
}

} // namespace brx::windows
