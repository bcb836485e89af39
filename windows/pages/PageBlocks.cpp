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
#include "ui/PaperSky.h"
#include "ui/Sky.h"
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
    // The look's own colours and whether it is glass follow the desktop's
    // appearance even where the page's look stays the same.
    connect(&Appearance::shared(), &Appearance::changed, this, [this] {
        recompute();
        emit changed();
    });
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
