/*
 * Feeds the one-list window's sidebar and its row of source chips, and carries out what the user
 * picks in them. Free functions build plain value lists from the app model, and two QObject models
 * hold the latest lists and turn them into maps for the views. While shown, each model reads its
 * inputs under tracking, so a later change asks for another recompute, and it emits changed() only
 * when the result differs. Choices travel the other way: a key or an index is looked up in the
 * held list, the app model is changed, and the new state comes back through the tracked reads.
 */
#include "windows/OneListViews.h"

#include "data/ListSource.h"
#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/ListSourceIncludes.h"
#include "model/ListState.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "panel/GlassTabs.h"
#include "panel/PanelFooter.h"
#include "panel/PanelTerms.h"
#include "people/OpenPerson.h"
#include "people/PeopleBook.h"
#include "people/PeoplePage.h"
#include "state/Preferences.h"
#include "ui/Appearance.h"
#include "ui/MenuKey.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"
#include "ui/Symbols.h"
#include "windows/pages/ProductHomes.h"
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

using Id = SidebarPlace::Id;

// The chosen chip's capsule: the soft ink at this opacity.
constexpr double kCapsuleOpacity = 0.16;

// These texts go out as the "key" of a row and come back in OneListSidebarModel::choose, which
// compares against them, so each must be unique. The switch has no default, which lets a compiler
// warn when a new id is left out.
const char* placeKeyText(Id id) {
    switch (id) {
    case Id::today: return "today";
    case Id::people: return "people";
    case Id::meetings: return "meetings";
    case Id::zozazo: return "zozazo";
    case Id::voice: return "voice";
    case Id::headsUp: return "headsUp";
    case Id::settings: return "settings";
    }
    return "";
}

// The symbol's name is resolved to its glyph here, so SidebarPlace holds plain names and two lists
// can be compared without looking glyphs up.
QVariantMap placeMap(const SidebarPlace& p) {
    return {{QStringLiteral("key"), QString::fromLatin1(placeKeyText(p.id))},
            {QStringLiteral("glyph"), symbolGlyph(p.symbol)},
            {QStringLiteral("title"), p.title},
            {QStringLiteral("badge"), p.badge},
            {QStringLiteral("selected"), p.selected},
            {QStringLiteral("toolTip"), p.toolTip},
            {QStringLiteral("accessibleName"), p.accessibleName},
            {QStringLiteral("shortcut"), p.shortcut}};
}

QString commandKey(char key) {
    return KeyboardShortcut::of(QChar::fromLatin1(key), KeyboardShortcut::command).sequence();
}

// The home that `source`'s page is, for the three sources with one.
std::optional<ProductHome> homeOf(ListSource source) {
    switch (source) {
    case ListSource::email: return ProductHome::inbox;
    case ListSource::meetings: return ProductHome::meetings;
    case ListSource::agents: return ProductHome::agents;
    case ListSource::slack:
    case ListSource::linear:
    case ListSource::github: return std::nullopt;
    }
    return std::nullopt;
}

// Shows the Today home when another home shows.
void toToday(AppModel& model) {
    if (listState(model).productHome() != ProductHome::today) showHome(model, ProductHome::today);
}

} // namespace

// A source with a home of its own opens that home; the others, and no source at all, only change
// which source the list is narrowed to. For example, email shows the inbox home, while slack goes
// to chooseListSource.
void openListSource(AppModel& model, std::optional<ListSource> source) {
    if (source)
        if (const std::optional<ProductHome> home = homeOf(*source)) {
            // Drops an earlier choice before leaving the list. Otherwise, with slack chosen and
            // email then opened, sourceChips would go on marking slack as selected.
            if (listState(model).listSource()) listState(model).setListSource(std::nullopt);
            showHome(model, *home);
            return;
        }
    data::chooseListSource(model, source);
}

void setUpListSource(AppModel& model, ListSource source) {
    if (const std::optional<ProductHome> home = homeOf(source))
        showHome(model, *home);
}

// Only 1 to 9 make a single digit key: '0' + 3 is '3', but '0' + 10 would be ':'. Outside that
// range the result is empty, which callers read as no shortcut.
QString placeKey(int place) {
    if (place < 1 || place > 9)
        return {};
    return KeyboardShortcut::of(QChar(u'0' + place), KeyboardShortcut::command | KeyboardShortcut::option).sequence();
}

// At most one place is selected. Today, People and Zozazo share the Today home and are told apart
// by the tab beside the page, so they also need onToday; Meetings, Voice typing and Heads-up each
// match a home of their own. On the inbox or agents home nothing is selected, and Settings never
// is.
std::vector<SidebarPlace> sidebarPlaces(AppModel& model, bool compact) {
    const ProductHome home = listState(model).productHome();
    const list::GlassTab beside = list::glassBesidePage(model);
    const bool onToday = home == ProductHome::today;
    const Preferences& prefs = coreState(model).prefs();
    // Zero gives an empty badge instead of "0", which also keeps the number out of the accessible
    // name below.
    const auto count = [](qsizetype n) { return n > 0 ? QString::number(n) : QString(); };

    // The braces fill the fields by position: id, symbol, title, badge, selected, toolTip,
    // accessibleName, shortcut. The tool tip and the accessible name stay empty here, because the
    // loop below derives them from the title and the badge.
    std::vector<SidebarPlace> places{
        {Id::today,
         QStringLiteral("sun.max"),
         QStringLiteral("Today"),
         count(qsizetype(needsYou(model).size())),
         beside == list::GlassTab::today && onToday,
         {},
         {},
         {}},
        {Id::people,
         QStringLiteral("person.2"),
         QStringLiteral("People"),
         count(qsizetype(people::peopleInOrder(people::peopleRows(model)).size())),
         beside == list::GlassTab::people && onToday,
         {},
         {},
         commandKey('p')},
        {Id::meetings,
         QStringLiteral("calendar"),
         QStringLiteral("Meetings"),
         count(data::needsYouCount(model, ListSource::meetings)),
         home == ProductHome::meetings,
         {},
         {},
         {}},
        {Id::zozazo,
         QStringLiteral("book.closed"),
         QStringLiteral("Zozazo"),
         {},
         beside == list::GlassTab::book && onToday,
         {},
         {},
         commandKey('y')},
        {Id::voice,
         QStringLiteral("mic"),
         QStringLiteral("Voice typing"),
         prefs.dictation ? QStringLiteral("On") : QString(),
         home == ProductHome::voice,
         {},
         {},
         {}},
        {Id::headsUp,
         QStringLiteral("bell"),
         QStringLiteral("Heads-up"),
         prefs.showWhereYouAre ? QStringLiteral("On") : QString(),
         home == ProductHome::here,
         {},
         {},
         {}},
        {Id::settings, QStringLiteral("gearshape"), QStringLiteral("Settings"), {}, false, {}, {}, {}},
    };
    for (SidebarPlace& p : places) {
        // A badge of 3 on Today reads "Today, 3"; without a badge the name is just "Today".
        p.accessibleName = p.badge.isEmpty() ? p.title : p.title + QStringLiteral(", ") + p.badge;
        if (compact)
            p.toolTip = p.title;
    }
    return places;
}

void choosePlace(AppModel& model, SidebarPlace::Id place) {
    switch (place) {
    case Id::today: shell::returnToHome(model); return;
    case Id::people:
        // The Today home comes first, because the People page counts as selected only there. The
        // test after it then sees the tabs as they stand once that home shows.
        toToday(model);
        if (list::glassBesidePage(model) != list::GlassTab::people)
            shell::openPeople(model);
        return;
    case Id::meetings: showHome(model, ProductHome::meetings); return;
    case Id::zozazo:
        toToday(model);
        // toggleHistory would close a book that is already open, so it is called only when another
        // tab is beside the page. Choosing Zozazo twice therefore leaves it open.
        if (list::glassBesidePage(model) != list::GlassTab::book)
            list::toggleHistory(model);
        return;
    case Id::voice: showHome(model, ProductHome::voice); return;
    case Id::headsUp: showHome(model, ProductHome::here); return;
    // Nothing to do in the model: OneListSidebarModel::choose handles Settings itself, through
    // openSettings, before it gets here.
    case Id::settings: return;
    }
}

// ---- The sidebar.

OneListSidebarModel::OneListSidebarModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    // Set as a default that can be replaced; choose tests it before the call, so it may also be
    // empty.
    openSettings = [] { list::openSettingsWindow(); };
    recompute();
}

OneListSidebarModel::~OneListSidebarModel() = default;

// While the sidebar is hidden, only the flag is stored. The recompute that follows the next
// setShown(true) applies it.
void OneListSidebarModel::setCompact(bool compact) {
    if (compact_ == compact)
        return;
    compact_ = compact;
    recompute();
}

void OneListSidebarModel::setShown(bool shown) {
    if (shown_ == shown)
        return;
    shown_ = shown;
    recompute();
}

// Hidden, the model drops its tracking and keeps the last rows, so changes in the app model cost
// nothing until it is shown again. Shown, each pass replaces the tracking with a new one, so the
// reads that count are those of the latest pass.
void OneListSidebarModel::recompute() {
    if (!shown_) {
        tracking_.reset();
        return;
    }
    std::vector<SidebarPlace> places;
    bool askOpen = false;
    tracking_ = withTracking(
        [&] {
            // What the rows depend on must be read inside this function. A read moved outside it
            // would not be tracked, and a change to it would leave the rows stale.
            places = sidebarPlaces(model_, compact_);
            askOpen = listState(model_).paletteOpen();
        },
        [this] { recomputeSoon_.ask(); });
    // Many changes in the model leave the rows as they were; stopping here spares the views a
    // rebuild.
    if (places == places_ && askOpen == askOpen_)
        return;
    places_ = std::move(places);
    askOpen_ = askOpen;
    emit changed();
}

// Keeps the order of sidebarPlaces. A new place must be named here, in bottomRows or in
// settingsRow, or it is built but never shown.
QVariantList OneListSidebarModel::topRows() const {
    QVariantList rows;
    for (const SidebarPlace& p : places_)
        if (p.id == Id::today || p.id == Id::people || p.id == Id::meetings || p.id == Id::zozazo)
            rows.append(placeMap(p));
    return rows;
}

QVariantList OneListSidebarModel::bottomRows() const {
    QVariantList rows;
    for (const SidebarPlace& p : places_)
        if (p.id == Id::voice || p.id == Id::headsUp)
            rows.append(placeMap(p));
    return rows;
}

// Empty until a recompute has run while the sidebar was shown.
QVariantMap OneListSidebarModel::settingsRow() const {
    for (const SidebarPlace& p : places_)
        if (p.id == Id::settings)
            return placeMap(p);
    return {};
}

QString OneListSidebarModel::askGlyph() { return symbolGlyph(QStringLiteral("magnifyingglass")); }

QString OneListSidebarModel::askKey() { return commandKey('k'); }

// The wording follows askOpen_, which is why recompute tracks the palette along with the places.
QString OneListSidebarModel::askToolTip() const {
    return (askOpen_ ? QStringLiteral("Close Ask Brenvix (") : QStringLiteral("Ask Brenvix (")) + askKey() + u')';
}

// Looks the key up in the rows now held, so an unknown key, or one that arrives before the rows
// are filled, does nothing. The walk ends right after the choice, since choosing changes the model
// the rows are made from.
void OneListSidebarModel::choose(const QString& key) {
    for (const SidebarPlace& p : places_) {
        if (QLatin1String(placeKeyText(p.id)) != key)
            continue;
        if (p.id == Id::settings) {
            if (openSettings)
                openSettings();
        } else {
            choosePlace(model_, p.id);
        }
        return;
    }
}

void OneListSidebarModel::toggleAsk() { shell::togglePalette(model_); }

// ---- The source chips.

std::vector<SourceChip> sourceChips(AppModel& model) {
    // The numbers in the shortcuts are positions, not fixed to a source: All is 1 and the shown
    // sources follow from 2. With email and slack shown, slack has 3; with email gone it has 2.
    // Sources still to set up come last, with neither a count nor a shortcut.
    const data::SourceChipLists lists = data::sourceChipLists(model);
    const std::optional<ListSource> chosen = listState(model).listSource();
    const auto withKey = [](const QString& title, int place) {
        const QString key = placeKey(place);
        return key.isEmpty() ? title : title + QStringLiteral(" (") + key + u')';
    };
    std::vector<SourceChip> chips;
    // All is selected exactly when no source is chosen. A chosen source that isn't among the shown
    // ones leaves every chip unselected.
    chips.push_back({SourceChip::Kind::all, std::nullopt, {}, QStringLiteral("All"), 0, !chosen,
                     withKey(QStringLiteral("All"), 1), placeKey(1)});
    int place = 2;
    for (ListSource source : lists.shown) {
        const QString title = listSourceTitle(source);
        chips.push_back({SourceChip::Kind::source, source, listSourceSymbol(source), title,
                         data::needsYouCount(model, source), chosen == source, withKey(title, place), placeKey(place)});
        ++place;
    }
    for (ListSource source : lists.toSetUp) {
        const QString title = listSourceTitle(source);
        chips.push_back({SourceChip::Kind::setUp, source, QStringLiteral("plus"), title, 0, false,
                         QStringLiteral("Set up ") + title, {}});
    }
    return chips;
}

SourceChipsModel::SourceChipsModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    // The appearance is read outside the tracked function in recompute, so its changes have to
    // arrive by this signal.
    connect(&Appearance::shared(), &Appearance::changed, this, [this] { recompute(); });
    recompute();
}

SourceChipsModel::~SourceChipsModel() = default;

void SourceChipsModel::setShown(bool shown) {
    if (shown_ == shown)
        return;
    shown_ = shown;
    recompute();
}

// Works as the sidebar's recompute does, with colours added. While the row is hidden, a change of
// appearance updates nothing; the next time it is shown, the colours are worked out from the
// appearance of that moment.
void SourceChipsModel::recompute() {
    if (!shown_) {
        tracking_.reset();
        return;
    }
    std::vector<SourceChip> chips;
    SkyPhase phase = SkyPhase::morning;
    tracking_ = withTracking(
        [&] {
            chips = sourceChips(model_);
            const Sky::Place place = Sky::place();
            // Rounding down to the minute makes moments within one minute give the same phase:
            // 9:41:05 and 9:41:50 both count as 9:41:00.
            phase =
                skyPhaseAt(coreState(model_).shownNow().flooredToMinute(), place.latitude, place.longitude);
        },
        [this] { recomputeSoon_.ask(); });
    // The row stands on the window's sky: the sky's strong ink for every
    // chip (its soft one reads too faintly where the sky is mid-toned), and
    // a soft capsule behind the chosen chip.
    const Appearance& appearance = Appearance::shared();
    const QColor ink = toQColor(Paper::seaGradient(appearance.dark(), appearance.highContrast(), phase).strong);
    const QColor selectedInk = ink;
    QColor capsule = ink;
    capsule.setAlphaF(float(kCapsuleOpacity));
    // The colours are compared as well as the chips, because the sky's phase or the appearance can
    // change while the chips stay the same.
    if (chips == chips_ && selectedInk == selectedInk_ && ink == ink_ && capsule == capsule_)
        return;
    chips_ = std::move(chips);
    selectedInk_ = selectedInk;
    ink_ = ink;
    capsule_ = capsule;
    emit changed();
}

QVariantList SourceChipsModel::chips() const {
    QVariantList list;
    for (const SourceChip& c : chips_) {
        const char* kind = c.kind == SourceChip::Kind::all ? "all" : c.kind == SourceChip::Kind::source ? "source" : "setUp";
        // The All chip has no symbol, so the glyph lookup is skipped for it. A count of zero goes
        // out as empty text, as the sidebar's badges do.
        list.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                                {QStringLiteral("glyph"), c.symbol.isEmpty() ? QString() : symbolGlyph(c.symbol)},
                                {QStringLiteral("title"), c.title},
                                {QStringLiteral("count"), c.count > 0 ? QString::number(c.count) : QString()},
                                {QStringLiteral("selected"), c.selected},
                                {QStringLiteral("toolTip"), c.toolTip},
                                {QStringLiteral("shortcut"), c.shortcut}});
    }
    return list;
}

// The index is a position in the list that chips() last gave; one outside the present list is
// ignored.
void SourceChipsModel::activate(int index) {
    if (index < 0 || std::size_t(index) >= chips_.size())
        return;
    // A copy, not a reference: the calls below change the model, and a recompute replaces chips_,
    // which would leave a reference dangling.
    const SourceChip chip = chips_[std::size_t(index)];
    switch (chip.kind) {
    case SourceChip::Kind::all: data::chooseListSource(model_, std::nullopt); break;
    case SourceChip::Kind::source: openListSource(model_, chip.source); break;
    case SourceChip::Kind::setUp:
        if (chip.source)
            setUpListSource(model_, *chip.source);
        break;
    }
    // Runs at once instead of waiting for the tracked change to ask for it, so the selection is
    // already up to date when this returns.
    recompute();
}

} // namespace brx::windows
