/*
 * Works out what the header over an item says, which colours it takes from the sky behind it, and
 * which wordings fit its width. The free functions get the look, the card and a text measurer as
 * arguments; ItemSkyHeaderView feeds them from the body, the model state and the appearance, and
 * keeps the results. A change runs through refresh, which rebuilds the values, then refit, which
 * chooses pill and subtitle for the current width, and then the changed signal. Getters read those
 * stored results, so both must be up to date before the signal. Clicks go back to the body as
 * panel touches.
 */
#include "itempanel/ItemSkyHeader.h"

#include "agents/AgentGlance.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelHelp.h"
#include "list/CardOffers.h"
#include "list/SimpleActions.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "ui/Appearance.h"
#include "ui/DayLight.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/SkyInk.h"
#include "ui/SourceLogos.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace list {

namespace {

using L = SkyHeaderLayout;

// The dot is only measured here, so that the fit leaves room for it between two texts.
const QString kDot = QStringLiteral("\u00B7");

QString everythingWithWords(const QString& firstName) { return QStringLiteral("Everything with ") + firstName; }

} // namespace

TextWidth systemTextWidth() {
    // The header measures the same few words in a handful of sizes again and
    // again: the widths are kept while the system font stays the same.
    struct Widths {
        QFont base;
        QHash<QString, double> known;
    };
    // The cache is held by a shared pointer, so copies of the returned function go on using the
    // same widths.
    auto widths = std::make_shared<Widths>();
    return [widths](const QString& text, double size, int weight) {
        const QFont system;
        // Widths belong to one font: when the application's default font changes, all of them are
        // dropped before the lookup below can return an old one.
        if (system != widths->base) {
            widths->base = system;
            widths->known.clear();
        }
        // The text comes last in the key, so a bar inside it cannot be taken for the end of the
        // size or the weight.
        const QString key = QString::number(size) + u'|' + QString::number(weight) + u'|' + text;
        if (const auto found = widths->known.constFind(key); found != widths->known.cend())
            return *found;
        QFont font = system;
        // Sizes are pixels; fonts take points, as Theme.pointScale says.
        font.setPointSizeF(size * 0.75);
        font.setWeight(QFont::Weight(weight));
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        // Texts such as names and times keep changing, so the cache is emptied whole at 1024
        // entries instead of growing without end.
        if (widths->known.size() >= 1024)
            widths->known.clear();
        widths->known.insert(key, width);
        return width;
    };
}

SkyHeaderColors skyHeaderColors(const Paper::Look& look, SkyPhase phase) {
    // Pale ink on a sky still light (dusk in the light look, the day in the
    // dark one) reads too faintly on it washed lighter still: there the pill
    // is washed darker.
    const bool daySky = phase == SkyPhase::morning || phase == SkyPhase::afternoon;
    const bool paleOnLight = look.dark ? daySky : phase == SkyPhase::dusk;
    // In the high-contrast look the pill keeps its waterline colour in every phase; the darker
    // wash is for the ordinary looks only.
    const Paper::RGBA pill = !look.highContrast && paleOnLight ? Paper::RGBA{0, 0, 0, 0.16}
                                                               : Paper::waterline(look.dark, look.highContrast, phase);
    return {inkOnSky(look, phase).strong, pill};
}

// Finds the weakest wash that keeps the header's second line readable. It collects the sky colours
// that can lie under the text, then strengthens a black or white wash in steps of 0.02 until the
// ink has enough contrast on all of them. An empty wash means that the bare sky already reads
// well.
SkyWash skyHeaderHaze(const Paper::Look& look, Timestamp now, const Sky::Place& place, double cover) {
    const SkyPhase phase = skyPhaseAt(now, place.latitude, place.longitude);
    Paper::RGBA ink = inkOnSky(look, phase).strong;
    // Pale ink needs a darker ground and dark ink a lighter one, so the ink's brightness decides
    // whether the wash goes toward black or white.
    const bool paleInk = Paper::relativeLuminance(ink.red, ink.green, ink.blue) > 0.5;
    // The test uses the fainter ink of the second line; whatever reads there also has to do for
    // the stronger text.
    ink.alpha *= SkyHeaderLayout::secondOpacity;
    // The window's sky where the header lies (the glass sky's own haze left
    // out, as the paper look has none).
    const double c = cover > 0 && cover < 1 ? cover : 1.0;
    // Its colours run straight from stop to stop: the stops above the
    // header's bottom and the colour at its bottom hold its lightest and
    // darkest.
    const std::vector<Paper::RGBA> stops = Paper::skyGradient(now, look.dark, place.latitude, place.longitude);
    std::vector<Paper::RGBA> under;
    // The stops are evenly spaced. With five stops and a cover of 0.3 the limit is 0.3 * 4 = 1.2,
    // so stops 0 and 1 are taken, and the colour at 0.3 itself is added below.
    for (std::size_t i = 0; i < stops.size() && double(i) <= c * double(stops.size() - 1); ++i)
        under.push_back(stops[i]);
    if (const SkyComponents bottom = gradientSample(stops, c); bottom.size() >= 3)
        under.push_back({bottom[0], bottom[1], bottom[2], 1});
    // The sun walks the band the header lies on: its disc, and its glow at
    // its strongest over each sky colour.
    const DayPhase day = dayPhase(now, place.latitude, place.longitude);
    if (day != DayPhase::night) {
        const SunColors sun = sunColors(look.dark, day);
        // The count is taken before the loop because the loop appends to the same list; testing
        // against the growing size would never end, and would lay glow over glow.
        const std::size_t skies = under.size();
        for (std::size_t i = 0; i < skies; ++i) {
            Paper::RGBA glow = sun.glow;
            glow.alpha = 0.85;
            under.push_back(Paper::over(glow, under[i]));
        }
        under.push_back(sun.core);
    }
    const Paper::RGBA toward = paleInk ? Paper::RGBA{0, 0, 0, 1} : Paper::RGBA{1, 1, 1, 1};
    // The contrast ratio to reach, higher in the high-contrast look.
    const double needed = look.highContrast ? 7.0 : 4.5;
    // The first step that passes wins: if step 6 is the first, the opacity is 0.12. The last step
    // is 35, at 0.70, which is also what is returned when no step passes.
    for (int step = 0; step <= 35; ++step) {
        Paper::RGBA wash = toward;
        wash.alpha = 0.02 * step;
        const bool reads = std::all_of(under.begin(), under.end(), [&](const Paper::RGBA& sky) {
            const Paper::RGBA washed = Paper::over(wash, sky);
            // The ink is translucent, so its visible colour depends on the ground. It is laid over
            // the washed sky first and then compared with that same washed sky.
            return Paper::contrastRatio(Paper::over(ink, washed), washed) >= needed;
        });
        if (reads)
            return step == 0 ? SkyWash{} : SkyWash{toward, wash.alpha};
    }
    return {toward, 0.7};
}

// A promise the user made to themselves is headed "You"; otherwise the display name is used, and
// the raw counterpart when there is none.
QString skyHeaderName(const Loop& loop, const TextMap<QString>& namesByAddress) {
    if (loop.promiseForMe())
        return QStringLiteral("You");
    return Person::displayName(loop, namesByAddress).value_or(loop.counterpart);
}

// Without a display name this gives "them", not the counterpart, so the pill reads "Everything
// with them".
QString skyHeaderFirstName(const Loop& loop, const TextMap<QString>& namesByAddress) {
    const std::optional<QString> name = Person::displayName(loop, namesByAddress);
    return name ? firstName(*name) : QStringLiteral("them");
}

// A coding agent's card returns in the first branch either way, so it gets its place or nothing,
// never a company label.
std::optional<QString> secondaryWords(const AppModel& model, const Loop& loop) {
    if (loop.isFromCodingAgent()) {
        const std::optional<AgentGlance> glance = agentGlance(model, loop);
        if (glance && glance->place)
            return QStringLiteral("in ") + *glance->place;
        return std::nullopt;
    }
    if (loop.promiseForMe() || loop.kind == Loop::Kind::recap)
        return std::nullopt;
    return companyLabel(loop.counterpartEmail);
}

// Cuts at the last comma and space only: "Mon, 12 May, 14:00" becomes "Mon, 12 May". Words without
// that separator come back unchanged.
QString shortWhenWords(const QString& when) {
    const qsizetype cut = when.lastIndexOf(QStringLiteral(", "));
    return cut < 0 ? when : when.left(cut);
}

// Picks the picture by precedence: a logo in the glass-sea header, then connector, coding agent,
// recap and person. The connector test comes before the agent test, so an agent's card with a
// connector shows the connector's symbol.
SkyHeaderFace skyHeaderFace(const AppModel& model, const Loop& loop, bool glassSeaHeader) {
    SkyHeaderFace face;
    // A person's photo wins over the logo, but an agent's card takes the logo even when it has a
    // photo. When no logo is found, the choice falls through to the cases below.
    if (glassSeaHeader && (loop.isFromCodingAgent() || !loop.photo)) {
        if (const std::optional<LogoAsset> logo = logoAsset(loop)) {
            face.logo = true;
            face.asset = logo->asset;
            face.ink = logo->ink;
            return face;
        }
    }
    if (loop.connector) {
        face.name = loop.connector->name;
        face.symbol = loop.connector->symbol;
    } else if (loop.isFromCodingAgent()) {
        face.name = loop.counterpart;
        face.symbol = QStringLiteral("terminal");
    } else if (loop.kind == Loop::Kind::recap) {
        face.name = loop.counterpart;
        face.symbol = QStringLiteral("calendar");
    } else {
        face.name = loop.promiseForMe()
                        ? coreState(model).prefs().firstName
                        : Person::displayName(loop, namesByAddress(model)).value_or(loop.counterpart);
        if (loop.photo)
            face.photo = loop.photo->text;
    }
    return face;
}

// Without a place there is no pill and no width. A place text 60 wide takes 60 + 54 = 114 in the
// plain header and 60 + 35 = 95 in the glass-sea one.
double sourcePillWidth(const SkyHeaderTexts& texts, bool glassSeaHeader, const TextWidth& width) {
    if (!texts.place)
        return 0;
    return width(*texts.place, L::sourceSize, QFont::Normal) + (glassSeaHeader ? 0 : 19) + 10 + 5 + 20;
}

namespace {

// The "Everything with" pill's room beside the name and the line under it,
// for a pill `pill` wide.
double everythingNeed(const SkyHeaderTexts& texts, bool glassSeaHeader, const TextWidth& measure, double pill) {
    const double source = sourcePillWidth(texts, glassSeaHeader, measure);
    // The line under the name can be stacked, as wide as the wider of pill and time, or a single
    // row with the short time. The narrower arrangement counts, so the title pill is not given up
    // while either would still fit.
    const double line = std::min(std::max(source, measure(texts.when, L::whenSize, QFont::Normal)),
                                 source + L::pillRowSpacing + measure(texts.shortWhen, L::whenSize, QFont::Normal));
    return std::max(measure(texts.name, L::nameSize, QFont::DemiBold), line) + 138 + pill;
}

double titledPill(const QString& title, const TextWidth& measure) {
    return measure(title, L::everythingSize, QFont::Medium) + 44;
}

// The icon pill has no title, so its width is built from the two measured glyphs, the space
// between them and the padding on both sides.
double iconPill(const TextWidth& measure) {
    return 2 * L::everythingPadX + measure(symbolGlyph(QStringLiteral("person.crop.circle")), L::everythingSize,
                                           QFont::Medium) +
           L::everythingSpacing + measure(symbolGlyph(QStringLiteral("chevron.right")), L::chevronSize, QFont::DemiBold);
}

} // namespace

// Tests with the shorter title, "Everything": when even that has no room, skyHeaderFit falls back
// to the icon.
bool fitsEverythingLink(double width, const SkyHeaderTexts& texts, bool glassSeaHeader, const TextWidth& measure) {
    return width >=
           everythingNeed(texts, glassSeaHeader, measure, titledPill(QStringLiteral("Everything"), measure));
}

// Chooses the parts in order of dependence: the pill first, since its width is taken from the
// text's room, then whether the second words fit beside the name, then the form of the subtitle.
SkyHeaderFit skyHeaderFit(double width, const SkyHeaderTexts& texts, bool glassSeaHeader, const TextWidth& measure) {
    SkyHeaderFit fit;
    double pill = 0;
    if (!glassSeaHeader && texts.hasPerson) {
        const double full = titledPill(everythingWithWords(texts.firstName), measure);
        // Say the wider of name and line is 100, "Everything" measures 70 and the full title 130.
        // The pills need 100 + 138 + 114 = 352 and 100 + 138 + 174 = 412, so a width of 340 gets
        // the icon, 380 gets "Everything" and 420 the full title.
        if (!fitsEverythingLink(width, texts, glassSeaHeader, measure)) {
            fit.pill = SkyPill::icon;
            pill = iconPill(measure);
        } else if (width >= everythingNeed(texts, glassSeaHeader, measure, full)) {
            fit.pill = SkyPill::everythingWith;
            pill = full;
        } else {
            fit.pill = SkyPill::everything;
            pill = titledPill(QStringLiteral("Everything"), measure);
        }
    }
    // The room is held at zero or more, since a narrow header or one not yet measured would
    // otherwise give a negative width.
    fit.textRoom = std::max(0.0, width - 2 * L::padX - L::faceSize - L::rowSpacing - L::minSpacer - pill);

    const double name = measure(texts.name, L::nameSize, QFont::DemiBold);
    double second = 0;
    if (texts.second) {
        // The second words need more than their own width: an agent's have a fixed pad, the others
        // a dot with spacing on both sides.
        second = L::titleSpacing + measure(*texts.second, L::secondSize, QFont::Normal) +
                 (texts.agent ? L::agentSecondPad : measure(kDot, L::secondSize, QFont::Normal) + L::titleSpacing);
    }
    fit.titleWithSecond = texts.second && name + second <= fit.textRoom;

    // The lead is what stands before the time in the subtitle row. It stays zero without a place,
    // so the time then has the whole room to itself.
    double lead = 0;
    double gap = 0;
    if (texts.place) {
        if (glassSeaHeader) {
            lead = measure(*texts.place, L::whenSize, QFont::Normal) + L::linkGlyphSpacing +
                   measure(symbolGlyph(QStringLiteral("arrow.up.right")), L::arrowSize, QFont::DemiBold) +
                   L::linkSpacing + measure(kDot, L::whenSize, QFont::Normal);
            gap = L::linkSpacing;
        } else {
            lead = sourcePillWidth(texts, glassSeaHeader, measure);
            gap = L::pillRowSpacing;
        }
    }
    const auto row = [&](const QString& when) { return lead + gap + measure(when, L::whenSize, QFont::Normal); };
    // The full time is tried first, then the short one. The glass-sea header stops at the short
    // time even if that is too wide; only the plain header can break into a column.
    if (row(texts.when) <= fit.textRoom)
        fit.subtitle = SkySubtitle::full;
    else if (glassSeaHeader || row(texts.shortWhen) <= fit.textRoom)
        fit.subtitle = SkySubtitle::shortWhen;
    else
        fit.subtitle = SkySubtitle::column;
    return fit;
}

} // namespace list

ItemSkyHeaderView::ItemSkyHeaderView(windows::ItemBody& body, QObject* parent, list::TextWidth width)
    : QObject(parent), body_(body), measure_(width ? std::move(width) : list::systemTextWidth()) {
    // Model and appearance changes leave the item's id as it was, so they must mark the values
    // stale or refresh would return early. The body's own signals call refresh directly and rely
    // on its comparison of item and look.
    const auto again = [this] {
        stale_ = true;
        refresh();
    };
    AppModel& model = body.model();
    connect(&body, &windows::ItemBody::changed, this, &ItemSkyHeaderView::refresh);
    connect(&body, &windows::ItemBody::loopIdChanged, this, &ItemSkyHeaderView::refresh);
    connect(&coreState(model), &CoreState::loopsChanged, this, again);
    connect(&coreState(model), &CoreState::prefsChanged, this, again);
    // The shown time moves on each new minute, and the sky with it.
    connect(&coreState(model), &CoreState::shownNowChanged, this, again);
    connect(&Appearance::shared(), &Appearance::changed, this, again);
    refresh();
}

// The flag affects both the face and the fit. Refresh skips its own refit when the values come out
// equal, as they can for a person with a photo, so the fit is redone here and the change is
// announced in either case.
void ItemSkyHeaderView::setGlassSeaHeader(bool on) {
    if (on == glassSeaHeader_)
        return;
    glassSeaHeader_ = on;
    stale_ = true;
    refresh();
    refit();
    emit changed();
}

// The width plays no part in the values, only in which of them fit, so a resize costs a refit and
// not a full refresh.
void ItemSkyHeaderView::setWidth(double width) {
    if (width == width_)
        return;
    width_ = width;
    refit();
    emit changed();
}

void ItemSkyHeaderView::setSkyCover(double cover) {
    // Written as a negated comparison so that a cover that is not a number is turned away along
    // with zero and negative ones.
    if (!(cover > 0) || cover == skyCover_)
        return;
    skyCover_ = cover;
    stale_ = true;
    refresh();
}

void ItemSkyHeaderView::refresh() {
    // The header reads the item, the model's loops, settings and clock and
    // the appearance; the body's other changes (the sizes the panel
    // measures, the Later picker) leave it as it is.
    if (!stale_ && body_.loopId() == valuesFor_ && body_.glassSea() == glassSea_)
        return;
    // The item and look are recorded before the values are built, so the next call compares
    // against what these values were made for.
    stale_ = false;
    valuesFor_ = body_.loopId();
    glassSea_ = body_.glassSea();
    Values next;
    AppModel& model = body_.model();
    const Timestamp now = coreState(model).exactNow;
    const list::SkyHeaderColors colors = list::skyHeaderColors(appearanceLook(), shownSkyPhase(model));
    next.skyMoment = QDateTime::fromMSecsSinceEpoch(qint64(now.unixSeconds() * 1000), QTimeZone::utc());
    next.ink = toQColor(colors.ink);
    next.pill = toQColor(colors.pill);
    const SkyWash haze = list::skyHeaderHaze(appearanceLook(), now, Sky::place(), skyCover_);
    next.haze = QColor::fromRgbF(float(haze.color.red), float(haze.color.green), float(haze.color.blue),
                                 float(haze.opacity));
    if (const Loop* loop = body_.loop()) {
        const TextMap<QString> names = namesByAddress(model);
        next.shown = true;
        next.face = list::skyHeaderFace(model, *loop, glassSeaHeader_);

        list::SkyHeaderTexts& t = next.texts;
        t.name = list::skyHeaderName(*loop, names);
        t.second = list::secondaryWords(model, *loop);
        t.agent = loop->isFromCodingAgent();
        t.place = list::openInPlace(*loop);
        t.when = list::whenLine(model, *loop);
        t.shortWhen = list::shortWhenWords(t.when);
        t.firstName = list::skyHeaderFirstName(*loop, names);
        t.hasPerson = loop->person().has_value();

        // The name's tooltip gives the address when there is one, since the header itself shows
        // the display name.
        next.nameTip = loop->counterpartEmail && !loop->counterpartEmail->isEmpty() ? *loop->counterpartEmail : t.name;
        next.placeTip = list::touchHelp(model, PanelTouch(PanelTouch::Case::openOriginal), *loop);
        next.everythingTip = list::touchHelp(model, PanelTouch(PanelTouch::Case::everythingWith), *loop);
        next.sourceGlyph = symbolGlyph(loop->sourceSymbol());
        next.whenTip = fullDateShortTimeText(loop->receivedAt, QLocale(), Calendar::current().timeZone);
    } else {
        // The item went (the list emptied): the host fades the header out,
        // so it keeps the words it last showed until the fade ends.
        next.face = values_.face;
        next.texts = values_.texts;
        next.nameTip = values_.nameTip;
        next.placeTip = values_.placeTip;
        next.sourceGlyph = values_.sourceGlyph;
        next.whenTip = values_.whenTip;
        next.everythingTip = values_.everythingTip;
    }
    // Equal values end here without a signal, so the view is not made to update for nothing.
    if (next == values_)
        return;
    values_ = std::move(next);
    // The fit is redone before the signal, because listeners read the new texts through it.
    refit();
    emit changed();
}

// Until an item has filled the texts there is nothing to measure, and the fit stays at its
// default.
void ItemSkyHeaderView::refit() {
    fit_ = values_.texts != list::SkyHeaderTexts{} ? list::skyHeaderFit(width_, values_.texts, glassSeaHeader_, measure_)
                                                    : list::SkyHeaderFit{};
}

int ItemSkyHeaderView::nameElide() const {
    // An address is cut in the middle, so that both its beginning and the end of its domain stay
    // visible; other names lose their end.
    return values_.texts.name.contains(u'@') ? Qt::ElideMiddle : Qt::ElideRight;
}

QString ItemSkyHeaderView::nameHint() const {
    return nameIsLink() ? everythingName() : QString();
}

// Empty when the words do not fit beside the name, not only when the item has none.
QString ItemSkyHeaderView::second() const {
    return fit_.titleWithSecond ? values_.texts.second.value_or(QString()) : QString();
}

// Only the short form changes the text; in the column form the time has its own line and keeps its
// full words.
QString ItemSkyHeaderView::when() const {
    return fit_.subtitle == list::SkySubtitle::shortWhen ? values_.texts.shortWhen : values_.texts.when;
}

QString ItemSkyHeaderView::everythingTitle() const {
    switch (fit_.pill) {
    case list::SkyPill::everythingWith: return everythingName();
    case list::SkyPill::everything: return QStringLiteral("Everything");
    // The icon pill and an absent pill both have no title; everythingName still gives the full
    // words.
    default: return {};
    }
}

QString ItemSkyHeaderView::everythingName() const { return QStringLiteral("Everything with ") + values_.texts.firstName; }

// Built from the full texts rather than the fitted ones, so second words or a time shortened for
// lack of room are still read out.
QString ItemSkyHeaderView::accessibleName() const {
    QStringList parts{values_.texts.name};
    if (values_.texts.second)
        parts << *values_.texts.second;
    parts << values_.texts.when;
    return parts.join(QStringLiteral(", "));
}

// Depends on the header's flag alone, one reason why setGlassSeaHeader signals a change even when
// the values stay equal.
double ItemSkyHeaderView::padBottom() const {
    return glassSeaHeader_ ? list::SkyHeaderLayout::padBottomGlass : list::SkyHeaderLayout::padBottomPlain;
}

double ItemSkyHeaderView::subtitleSpacing() const {
    return glassSeaHeader_ ? list::SkyHeaderLayout::linkSpacing : list::SkyHeaderLayout::pillRowSpacing;
}

namespace {
// Each size is looked up for the current type size at the time of the call; nothing is kept here.
double glass(GlassType type) { return glassSize(type, appearanceTypeSize()); }
} // namespace

double ItemSkyHeaderView::secondSize() const { return glass(GlassType::callout); }
double ItemSkyHeaderView::whenSize() const { return glass(GlassType::body); }
double ItemSkyHeaderView::sourceSize() const { return glass(GlassType::row); }
double ItemSkyHeaderView::sourceSymbolSize() const { return glass(GlassType::label); }
double ItemSkyHeaderView::everythingSize() const { return glass(GlassType::callout); }
double ItemSkyHeaderView::arrowSize() const { return glassSize(GlassGlyph::chevron, appearanceTypeSize()); }
double ItemSkyHeaderView::chevronSize() const { return glassSize(GlassGlyph::symbol, appearanceTypeSize()); }

// Sent with motion, unlike openOriginal, which goes to the body as a plain touch.
void ItemSkyHeaderView::everythingWith() { body_.sendWithMotion(PanelTouch(PanelTouch::Case::everythingWith)); }

void ItemSkyHeaderView::openOriginal() { body_.send(PanelTouch(PanelTouch::Case::openOriginal)); }

} // namespace brx
