#include "windows/pages/PageBlocks.h"

#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "panel/PanelTerms.h"
#include "people/OpenPerson.h"
#include "ui/Appearance.h"
#include "ui/DayLight.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"
#include "ui/SkyHaze.h"
#include "ui/SkyInk.h"
#include "ui/Symbols.h"
#include "windows/pages/ProductHomes.h"

#include <algorithm>
#include <vector>

namespace brx::windows {

namespace {

// The back pill's wash: the soft ink at this opacity.
constexpr double kBackPillOpacity = 0.14;
// The step down the sky at which the wash under a column samples it, which
// is also the step of the wash's strength, and the strongest wash.
constexpr double kWashStep = 0.02;
constexpr double kMostWash = 0.7;

// The header's ink in `look`: the paper's `role` off the sky, the sky's own
// ink (its soft one or its strong one) on it.
QColor headerInkOf(const PageLook& look, Paper::Role role, bool soft) {
    const AppearanceSettings& s = Appearance::shared().settings();
    if (!look.glass)
        return toQColor(Paper::resolve(
            role, {.dark = s.dark, .reduceTransparency = s.reduceTransparency, .highContrast = s.highContrast}));
    const Paper::HeaderInk ink = inkOnSky({.dark = s.dark, .highContrast = s.highContrast}, look.phase);
    return toQColor(soft ? ink.soft : ink.strong);
}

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
    PageLook look = pageLook(list::usesGlassSea(model), coreState(model).prefs().oneList);
    look.glass = list::usesGlassSea(model);
    if (look.glass)
        look.phase = shownSkyPhase(model);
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

QColor PageLookView::headerInk() const { return headerInkOf(look_, Paper::Role::ink, false); }

QColor PageLookView::headerInkSoft() const { return headerInkOf(look_, Paper::Role::inkSoft, true); }

QColor PageLookView::recordingRed() const {
    if (!look_.glass)
        return QColor::fromRgbF(0.90f, 0.28f, 0.30f);
    return headerInk().lightnessF() > 0.5 ? QColor::fromRgbF(1.0f, 0.45f, 0.47f)
                                          : QColor::fromRgbF(0.78f, 0.18f, 0.21f);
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
    // In the glass look the header, and the way back in it, lies on the
    // sky: the sky's ink reads there at every hour.
    const QColor ink = look.glass ? headerInkOf(look, Paper::Role::ink, false)
                                  : toQColor(Paper::resolve(Paper::Role::ink, paper));
    QColor pill = toQColor(Paper::resolve(Paper::Role::inkSoft, paper));
    pill.setAlphaF(float(kBackPillOpacity));
    QColor wash = Qt::transparent;
    if (look.glass) {
        // The column reaches down the whole sky: all of it is sampled,
        // finely enough to meet its lightest stretch between the stops.
        const Sky::Place place = Sky::place();
        const Timestamp now = coreState(model_).shownNow().flooredToMinute();
        const std::vector<Paper::RGBA> stops = Paper::skyGradient(now, paper.dark, place.latitude, place.longitude);
        double o = skyVeil(sampleSky(stops, 0, 1, kWashStep), look.phase, paper.dark, paper.highContrast);
        // One step more than the least, for the rounding of the drawn sky.
        if (o > 0)
            o = std::min(kMostWash, o + kWashStep);
        if (!stops.empty() && o > 0) {
            const bool black = paper.dark || look.phase == SkyPhase::dusk || look.phase == SkyPhase::night;
            wash = black ? QColor::fromRgbF(0, 0, 0, float(o)) : QColor::fromRgbF(1, 1, 1, float(o));
        }
    }
    if (look == look_ && pill == backPill_ && ink == backInk_ && wash == skyWash_)
        return;
    look_ = look;
    backPill_ = pill;
    backInk_ = ink;
    skyWash_ = wash;
    emit changed();
}

QString PageLookView::backGlyph() { return symbolGlyph(QStringLiteral("chevron.left")); }

void PageLookView::backToToday() { shell::returnToHome(model_); }

void PageLookView::openSettingsTab(const QString& tab) {
    listState(model_).setSettingsTab(tab);
    if (openSettings)
        openSettings();
}

} // namespace brx::windows
