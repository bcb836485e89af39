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
#include "ui/Paper.h"
#include "ui/PaperColors.h"
#include "windows/pages/ProductHomes.h"

namespace brx::windows {

namespace {

// The back pill's wash: the soft ink at this opacity.
constexpr double kBackPillOpacity = 0.14;

} // namespace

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
    tracking_ = withTracking([&] { look = pageLook(model_); }, [this] { recomputeSoon_.ask(); });
    // The pages stand on paper, where the sky's pill tints read too
    // faintly: the paper's ink on a soft wash of it.
    const Appearance& appearance = Appearance::shared();
    const Paper::Look paper{.dark = appearance.dark(), .highContrast = appearance.highContrast()};
    const QColor ink = toQColor(Paper::resolve(Paper::Role::ink, paper));
    QColor pill = toQColor(Paper::resolve(Paper::Role::inkSoft, paper));
    pill.setAlphaF(float(kBackPillOpacity));
    if (look == look_ && pill == backPill_ && ink == backInk_)
        return;
    look_ = look;
    backPill_ = pill;
    backInk_ = ink;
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
