/*
 * Turns the stored workstream map and the open items into what the page shows: a flat list of
 * rows, a strip of chips, menus, dialog texts and header strings. The page state object listens to
 * the core and list state, gathers their signals into one later refresh, and there rebuilds the
 * rows and chips from scratch out of the map and its own small state (zoom, folds, filter). A
 * user's action changes that state or calls a model function, then refreshes directly, or just
 * signals a change when no row depends on it. Menus travel to the view as plain entries with a
 * number; the functions behind them stay here in a list that the number indexes.
 */
#include "windows/WorkstreamsPage.h"

#include "data/Focus.h"
#include "day/FreeTimePlan.h"
#include "day/PlanRow.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "platform/UserDefaults.h"
#include "ui/GistLine.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx::workstreams {

namespace {

// The text must hold a %1 for the number to land in; the callers pass UTF-8 literals such as "%1
// yours", so 3 gives "3 yours".
QString counted(qint64 n, const char* text) {
    return QString::fromUtf8(text).arg(n);
}

// The workstreams of the map that hold a placed open item: the only ones
// the menus offer.
std::set<QString> holding(const WorkstreamMap& map) {
    // Many items can share one workstream; the set keeps its id once and makes the lookups in the
    // menu loops cheap.
    std::set<QString> out;
    for (const auto& [item, stream] : map.placed) out.insert(stream);
    return out;
}

// The row's place in its run decides the card's edges. Of three items, index 0 has the top edge, 1
// and 2 a separator above, and 2 the bottom edge; a single item has both edges and no separator.
// The "item:" prefix keeps the row id apart from that of a workstream or area that has the same
// id.
PageRow itemRow(AppModel& model, const Loop& loop, const QString& streamID, size_t index, size_t count,
                bool inArea) {
    const Ball b = ball(model, loop);
    PageRow row;
    row.id = QStringLiteral("item:") + loop.id;
    row.kind = QStringLiteral("item");
    row.streamID = streamID;
    row.loopID = loop.id;
    row.ball = ballName(b);
    row.separator = index > 0;
    row.inArea = inArea;
    row.cardTop = index == 0;
    row.cardBottom = index + 1 == count;
    row.planRow = day::planRowModel(model, loop, b == Ball::quiet || b == Ball::them, false).toMap();
    return row;
}

// The list passed here is one run of cards: index and size are taken from it, so a caller that
// wants separate cards makes separate calls, as the zoomed view does for its groups.
void addItemRows(AppModel& model, std::vector<PageRow>& rows, const LoopList& items, const QString& streamID,
                 bool inArea) {
    for (size_t i = 0; i < items.size(); ++i) rows.push_back(itemRow(model, items[i], streamID, i, items.size(), inArea));
}

// Nothing is cached: whose move an item is gets asked anew on each call, so the count fits the
// model as it stands now.
size_t yours(AppModel& model, const LoopList& items) {
    return size_t(std::count_if(items.begin(), items.end(),
                                [&](const Loop& l) { return ball(model, l) == Ball::you; }));
}

// One workstream opened on its own: a head row, then a heading and a run of cards for each ball
// that has items. With two items that are the user's move and one quiet, that makes six rows:
// head, heading, two items, heading, one item. The "only my moves" filter has no part here.
void addZoomed(AppModel& model, std::vector<PageRow>& rows, const WorkstreamMap::Stream& stream) {
    const LoopList items = streamItems(model, stream.id);
    PageRow head;
    head.id = QStringLiteral("zoom:") + stream.id;
    head.kind = QStringLiteral("zoomHead");
    head.title = stream.name;
    head.streamID = stream.id;
    const Ball b = streamBall(model, stream.id);
    head.ball = ballName(b);
    head.ballHelp = ballDotHelp(b);
    rows.push_back(head);
    // The order of this list is the order on the page, and inside a group the items keep the order
    // of streamItems. A new Ball value must be added here too, or its items would be missing from
    // the zoomed view.
    for (const Ball group : {Ball::you, Ball::agent, Ball::them, Ball::quiet}) {
        LoopList held;
        for (const Loop& l : items)
            if (ball(model, l) == group) held.push_back(l);
        if (held.empty()) continue;
        PageRow heading;
        heading.id = QStringLiteral("group:") + ballName(group);
        heading.kind = QStringLiteral("group");
        heading.title = ballHeading(group);
        heading.coral = group == Ball::you;
        rows.push_back(heading);
        addItemRows(model, rows, held, stream.id, false);
    }
}

// Works in two passes: first it gathers the workstreams to show, then it adds rows. The area's
// heading needs the total of the user's moves and must not appear above nothing, and neither is
// known until the first pass ends.
void addArea(AppModel& model, std::vector<PageRow>& rows, const WorkstreamMap& map, const WorkstreamMap::Area& area,
             const PageState& state) {
    struct Shown {
        // Points into the caller's map, which has to stay alive and unchanged until the rows are
        // made; pageRows passes its own copy.
        const WorkstreamMap::Stream* stream;
        LoopList items;
    };
    std::vector<Shown> shown;
    for (const WorkstreamMap::Stream& s : map.streams) {
        if (s.areaID != area.id) continue;
        LoopList items = streamItems(model, s.id);
        // Dropping workstreams without open items also keeps a promise used below: an unfolded
        // workstream adds at least one item row.
        if (items.empty() || (state.mineOnly && yours(model, items) == 0)) continue;
        shown.push_back({&s, std::move(items)});
    }
    if (shown.empty()) return;
    // A workstream hidden by the filter has no move of the user's, so this total is the same with
    // the filter on or off. At zero the heading gets no detail text.
    size_t mine = 0;
    for (const Shown& s : shown) mine += yours(model, s.items);
    PageRow head;
    head.id = QStringLiteral("area:") + area.id;
    head.kind = QStringLiteral("area");
    head.title = area.name;
    if (mine > 0) head.detail = counted(qint64(mine), "%1 yours");
    head.coral = true;
    head.gapAbove = !rows.empty();
    rows.push_back(head);
    for (size_t i = 0; i < shown.size(); ++i) {
        const WorkstreamMap::Stream& s = *shown[i].stream;
        const LoopList& items = shown[i].items;
        // The ball comes from streamBall, and statusLine then looks for the first item with that
        // same ball, so the dot and the sentence beside it speak of the same state.
        const Ball b = streamBall(model, s.id);
        const bool unfolded = state.expanded.count(s.id) > 0;
        const size_t count = yours(model, items);
        const bool last = i + 1 == shown.size();
        PageRow row;
        row.id = QStringLiteral("stream:") + s.id;
        row.kind = QStringLiteral("stream");
        row.title = s.name;
        row.detail = statusLine(model, map, items, b);
        row.coral = b == Ball::you;
        row.ball = ballName(b);
        row.ballHelp = ballDotHelp(b);
        row.streamID = s.id;
        row.unfolded = unfolded;
        row.foldSymbol = unfolded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
        row.foldHelp = unfolded ? QStringLiteral("Hide its cards") : QStringLiteral("Show its cards here");
        row.foldSpoken = (unfolded ? QStringLiteral("Fold ") : QStringLiteral("Unfold ")) + s.name;
        row.openHelp = QStringLiteral("Open ") + s.name;
        // No badge at zero: the row keeps its empty badge text. The help text has its own singular
        // form for exactly one.
        if (count > 0) {
            row.badge = QString::number(count);
            row.badgeHelp = count == 1 ? QStringLiteral("1 is your move") : counted(qint64(count), "%1 are your move");
        }
        row.separator = i > 0;
        row.inArea = true;
        row.cardTop = i == 0;
        // Exactly one row closes the area's card. If the last workstream is folded, that is its
        // own row; if it is unfolded with three items, it is the third item's row, marked after
        // the items are added.
        row.areaEnd = last && !unfolded;
        rows.push_back(row);
        if (!unfolded) continue;
        addItemRows(model, rows, items, s.id, true);
        // The last row is an item here, since workstreams without items were left out above;
        // otherwise this would mark the workstream's own row.
        if (last) rows.back().areaEnd = true;
    }
}

} // namespace

// The switch has no default, so a new Ball value gets an empty name until it has a case of its
// own. The name also forms the row id of a group heading, so two balls with the same name would
// give two rows with one id in the zoomed view.
QString ballName(Ball ball) {
    switch (ball) {
    case Ball::you: return QStringLiteral("dusk");
    case Ball::agent: return QStringLiteral("seaglass");
    case Ball::them: return QStringLiteral("sea");
    case Ball::quiet: return QStringLiteral("quiet");
    }
    return {};
}

QString ballDotHelp(Ball ball) {
    switch (ball) {
    case Ball::you: return QStringLiteral("Your move");
    case Ball::agent: return QStringLiteral("An agent is on it");
    case Ball::them: return QStringLiteral("Their move");
    case Ball::quiet: return QStringLiteral("Quiet for now");
    }
    return {};
}

// Differs from ballDotHelp for two values: a heading stands above a group of items and says
// "Waiting on them" and "Later", where the dot says "Their move" and "Quiet for now".
QString ballHeading(Ball ball) {
    switch (ball) {
    case Ball::you: return QStringLiteral("Your move");
    case Ball::agent: return QStringLiteral("An agent is on it");
    case Ball::them: return QStringLiteral("Waiting on them");
    case Ball::quiet: return QStringLiteral("Later");
    }
    return {};
}

// One item speaks for the whole workstream: the first in the list whose ball is the wanted one.
// For an agent, them or quiet the sentence is fixed around a name at most; for the user's own move
// it is the item's gist.
QString statusLine(const AppModel& model, const WorkstreamMap& map, const LoopList& items, Ball wanted) {
    const auto first = std::find_if(items.begin(), items.end(), [&](const Loop& l) { return ball(model, l) == wanted; });
    if (first == items.end()) return QStringLiteral("Nothing open");
    const Loop& l = *first;
    switch (wanted) {
    case Ball::agent:
        return (l.isFromCodingAgent() ? l.counterpart : QStringLiteral("Your agent")) + QStringLiteral(" is on it");
    case Ball::them: {
        // A missing email is passed as an empty string, and when no first name comes out the full
        // counterpart is used, so the sentence does not end after "on" as long as there is a
        // counterpart.
        const QString name = firstName(l.counterpart, l.counterpartEmail.value_or(QString()));
        return QStringLiteral("Waiting on ") + (name.isEmpty() ? l.counterpart : name);
    }
    case Ball::quiet: return QStringLiteral("Quiet for now");
    case Ball::you: break;
    }
    // The workstream's name already stands on the row as its title, so a gist that begins with it
    // loses it. With the name "Launch", "Launch budget to check" becomes "budget to check": six
    // letters and the space are cut. The match heeds letter case and needs the space, so "Launches
    // delayed" stays whole, and so does a gist that is just the name.
    QString gist = gist::gistText(l);
    const auto placed = map.placed.find(l.id);
    if (placed != map.placed.end())
        if (const WorkstreamMap::Stream* s = map.streamByID(placed->second); s && !s->name.isEmpty())
            if (gist.startsWith(s->name + QLatin1Char(' '))) gist = gist.mid(s->name.size() + 1);
    return gist;
}

// The order of the tests is the rank of the reasons: a question that is also due today reads
// "answer a question". An agent's name is used whole, a person's is cut to the first name. Without
// a name the phrase stands alone and so goes through upperFirst.
QString askLine(const AppModel& model, const Loop& loop) {
    const QString name = loop.isFromCodingAgent() ? loop.counterpart
                                                  : firstName(loop.counterpart, loop.counterpartEmail.value_or(QString()));
    QString phrase;
    if (loop.kind == Loop::Kind::question)
        phrase = QStringLiteral("answer a question");
    else if (loop.kind == Loop::Kind::approval)
        phrase = QStringLiteral("approve a command");
    else if (day::isDueNow(model, loop))
        phrase = QStringLiteral("due today");
    else
        phrase = QStringLiteral("needs you");
    if (!name.isEmpty()) return name + QStringLiteral(": ") + phrase;
    return upperFirst(phrase);
}

// Fills the area field of the new workstream dialog, where the user can still change it. The email
// is tried first, so a reminder whose email yields a company gets the company's name, not
// "Personal"; an email that yields none falls through to the second test. An empty result leaves
// the field blank.
QString areaGuess(const Loop& loop) {
    if (loop.counterpartEmail)
        if (const std::optional<Person> company = companyFromEmail(*loop.counterpartEmail)) return company->name;
    if ((loop.connector && loop.connector->id == QLatin1String("reminders")) || loop.promiseForMe())
        return QStringLiteral("Personal");
    return {};
}

// In Qt menu titles a single ampersand marks the shortcut letter and is not shown; a doubled one
// shows as one. "Sales & Ops" becomes "Sales && Ops". Names from the map need this, the fixed
// titles hold no ampersand. The copy is there because replace changes the string in place.
QString menuTitle(const QString& name) {
    QString out = name;
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The keys are what the view reads, so they must change together with it, and a new field of the
// row stays unseen by the view until it is listed here.
QVariantMap PageRow::toMap() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("coral"), coral},
            {QStringLiteral("ball"), ball},
            {QStringLiteral("ballHelp"), ballHelp},
            {QStringLiteral("streamID"), streamID},
            {QStringLiteral("loopID"), loopID},
            {QStringLiteral("unfolded"), unfolded},
            {QStringLiteral("foldSymbol"), foldSymbol},
            {QStringLiteral("foldHelp"), foldHelp},
            {QStringLiteral("foldSpoken"), foldSpoken},
            {QStringLiteral("openHelp"), openHelp},
            {QStringLiteral("badge"), badge},
            {QStringLiteral("badgeHelp"), badgeHelp},
            {QStringLiteral("separator"), separator},
            {QStringLiteral("inArea"), inArea},
            {QStringLiteral("cardTop"), cardTop},
            {QStringLiteral("cardBottom"), cardBottom},
            {QStringLiteral("areaEnd"), areaEnd},
            {QStringLiteral("gapAbove"), gapAbove},
            {QStringLiteral("planRow"), planRow}};
}

QVariantMap Chip::toMap() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("text"), text},
            {QStringLiteral("help"), help},
            {QStringLiteral("focused"), focused}};
}

// Calls itself for the inner entries, so a submenu arrives in the view as a list of maps inside
// its own map.
QVariantMap MenuEntry::toMap() const {
    QVariantList inner;
    for (const MenuEntry& e : entries) inner << e.toMap();
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("title"), title},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("choice"), choice},
            {QStringLiteral("entries"), inner}};
}

std::vector<PageRow> pageRows(AppModel& model, const PageState& state) {
    std::vector<PageRow> rows;
    const std::optional<WorkstreamMap>& stored = listState(model).workstreamMap();
    if (!stored) return rows;
    // A copy, because the calls below take the model and the rows are built through pointers into
    // the map; they stay valid even if the stored map is replaced meanwhile.
    const WorkstreamMap map = *stored;
    // The zoomed id may name a workstream the present map does not hold, for instance after a new
    // grouping; the lookup then gives null and the areas are shown.
    const WorkstreamMap::Stream* opened = state.zoomed ? map.streamByID(*state.zoomed) : nullptr;
    if (opened) {
        addZoomed(model, rows, *opened);
    } else {
        for (const WorkstreamMap::Area& area : map.areas) addArea(model, rows, map, area, state);
    }
    if (state.zoomed) return rows;
    LoopList unsure;
    // The loop goes over the open items, not over the map's unsure ids, so these rows keep the
    // order of the open items and an id whose item is no longer open is left out.
    const std::set<QString> unplaced(map.unsure.begin(), map.unsure.end());
    for (const Loop& l : workstreamItems(model))
        if (unplaced.count(l.id)) unsure.push_back(l);
    if (unsure.empty()) return rows;
    PageRow head;
    head.id = QStringLiteral("unsure");
    head.kind = QStringLiteral("unsureHead");
    head.title = QStringLiteral("Not sure where these go");
    head.detail = QStringLiteral("Right-click one to put it in a workstream. Brenvix learns from it.");
    rows.push_back(head);
    addItemRows(model, rows, unsure, QString(), false);
    return rows;
}

// Takes the first items, in the order of workstreamItems, that are a coding agent's turn or due
// now, and stops at chipsShown. With no focused item the comparison is false for each chip, as an
// empty optional equals no string.
std::vector<Chip> needsYouChips(AppModel& model) {
    std::vector<Chip> out;
    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    for (const Loop& l : workstreamItems(model)) {
        if (out.size() == chipsShown) break;
        if (!l.isCodingAgentTurn() && !day::isDueNow(model, l)) continue;
        out.push_back({l.id, askLine(model, l), gist::gistText(l), focused == l.id});
    }
    return out;
}

// The kind has a role of its own, so the view can pick a delegate by it without reading the whole
// map. The role numbers must match those in roleNames.
QVariant PageRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PageRow& row = rows_[size_t(index.row())];
    if (role == Qt::UserRole) return row.kind;
    if (role == Qt::UserRole + 1) return row.toMap();
    return {};
}

QHash<int, QByteArray> PageRows::roleNames() const {
    return {{Qt::UserRole, "kind"}, {Qt::UserRole + 1, "row"}};
}

// The chip sits at the same offset as a page row's map; there is one kind of chip, so the plain
// user role has no use here and gives an empty value.
QVariant ChipRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::UserRole + 1) return rows_[size_t(index.row())].toMap();
    return {};
}

QHash<int, QByteArray> ChipRows::roleNames() const {
    return {{Qt::UserRole + 1, "chip"}};
}

WorkstreamsPageState::WorkstreamsPageState(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), rows_(this), chips_(this) {
    if (const UserDefaults* defaults = envOf(model_).defaults)
        state_.introSeen = defaults->boolValue(QString::fromLatin1(kIntroSeenKey)).value_or(false);
    // One reading per turn of the event loop, however many changes came in it.
    const auto again = [this] { refreshSoon_.ask(); };
    // The connections are made before the first refresh, since that refresh can start a grouping
    // whose signals must reach the page. The minute signal is among them because an item can
    // become due with no change to the item itself.
    CoreState& core = coreState(model_);
    ListState& list = listState(model_);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::nowMinuteChanged, this, again);
    connect(&core, &CoreState::focusedLoopIDChanged, this, again);
    connect(&list, &ListState::workstreamMapChanged, this, again);
    connect(&list, &ListState::workstreamsBusyChanged, this, again);
    refresh();
}

void WorkstreamsPageState::refresh() {
    const LoopList items = workstreamItems(model_);
    std::vector<QString> ids;
    ids.reserve(items.size());
    for (const Loop& l : items) ids.push_back(l.id);
    // The map follows the items: brought up to date when the page comes and
    // whenever the items to group change.
    if (!built_ || ids != itemIDs_) {
        built_ = true;
        itemIDs_ = std::move(ids);
        buildWorkstreams(model_);
    }
    // Read from the items gathered at the top. The rows and chips come after the build, so a map
    // that was grouped at once by rules already shows in this same refresh.
    nothingOpen_ = items.empty();
    rows_.follow(pageRows(model_, state_));
    // Until a map is stored the page shows its waiting state, so the chips are kept empty.
    chips_.follow(listState(model_).workstreamMap() ? needsYouChips(model_) : std::vector<Chip>{});
    emit changed();
}

// Means that there is no map to show, not that a request is out: a placement running beside a
// stored map leaves the page usable.
bool WorkstreamsPageState::busy() const {
    return !listState(model_).workstreamMap();
}

// Matters while there is no map. With nothing open and no request out it is false and the text
// says so; with five items open it is true even if no request has been marked as running yet.
bool WorkstreamsPageState::busySpinning() const {
    return !nothingOpen_ || listState(model_).workstreamsBusy();
}

QString WorkstreamsPageState::busyText() const {
    return busySpinning() ? QStringLiteral("Grouping your work by what it\u2019s for\u2026")
                          : QStringLiteral("Nothing open to group");
}

QVariantMap WorkstreamsPageState::header() const {
    const std::optional<WorkstreamMap>& map = listState(model_).workstreamMap();
    // Looks the zoomed id up in the present map, so the header and the rows agree on whether a
    // workstream is open. The pointer leads into the stored map and must not be kept beyond this
    // call.
    const WorkstreamMap::Stream* opened = map && state_.zoomed ? map->streamByID(*state_.zoomed) : nullptr;
    QString areaText;
    if (opened) {
        const WorkstreamMap::Area* area = map->areaByID(opened->areaID);
        areaText = (area ? area->name : QString()) + QStringLiteral(" \u203A");
    }
    return {{QStringLiteral("zoomed"), opened != nullptr},
            {QStringLiteral("backTitle"), QStringLiteral("All work")},
            {QStringLiteral("backSymbol"), QStringLiteral("chevron.left")},
            {QStringLiteral("backHelp"), QStringLiteral("Back to all your workstreams")},
            {QStringLiteral("areaText"), areaText},
            {QStringLiteral("title"), QStringLiteral("Your work")},
            {QStringLiteral("mineTitle"), QStringLiteral("Only my moves")},
            {QStringLiteral("mineTinted"), state_.mineOnly},
            {QStringLiteral("mineHelp"), state_.mineOnly ? QStringLiteral("Show every workstream")
                                                         : QStringLiteral("Show only workstreams where something is your move")},
            {QStringLiteral("moreSymbol"), QStringLiteral("ellipsis")},
            {QStringLiteral("moreHelp"), QStringLiteral("More")},
            {QStringLiteral("groupAgainTitle"), QStringLiteral("Group again from scratch")},
            {QStringLiteral("groupAgainHelp"), QStringLiteral("Throw this map away and group what's open now")},
            {QStringLiteral("introSymbol"), QStringLiteral("square.stack.3d.up")},
            {QStringLiteral("introCloseSymbol"), QStringLiteral("xmark")},
            {QStringLiteral("introCloseHelp"), QStringLiteral("Got it")}};
}

// Waits for a map, since the text gives its number of workstreams, and stays hidden in the zoomed
// view without counting as seen.
bool WorkstreamsPageState::introShown() const {
    return listState(model_).workstreamMap() && !state_.introSeen && !state_.zoomed;
}

QString WorkstreamsPageState::introText() const {
    const std::optional<WorkstreamMap>& map = listState(model_).workstreamMap();
    return counted(map ? qint64(map->streams.size()) : 0,
                   "Brenvix grouped your open work into %1 workstreams. Something in the wrong place? Right-click "
                   "it to move it, and the next one like it goes there too.");
}

QString WorkstreamsPageState::chipsLabel() {
    return QStringLiteral("Needs you now");
}

QVariantMap WorkstreamsPageState::dialogs() {
    return {{QStringLiteral("renameTitle"), QStringLiteral("Rename workstream")},
            {QStringLiteral("renamePlaceholder"), QStringLiteral("Name")},
            {QStringLiteral("renameButton"), QStringLiteral("Rename")},
            {QStringLiteral("cancel"), QStringLiteral("Cancel")},
            {QStringLiteral("newTitle"), QStringLiteral("New workstream")},
            {QStringLiteral("newNamePlaceholder"), QStringLiteral("Name, like \u201CSecurity review\u201D")},
            {QStringLiteral("newAreaPlaceholder"), QStringLiteral("Area, like \u201CQuillmere\u201D")},
            {QStringLiteral("newButton"), QStringLiteral("Move it there")},
            {QStringLiteral("newMessage"), QStringLiteral("Brenvix files the next things like it here too.")}};
}

QVariantMap WorkstreamsPageState::layout() {
    return {{QStringLiteral("sectionSpacing"), 16},  {QStringLiteral("headerSpacing"), 4},
            {QStringLiteral("headerPadding"), 4},    {QStringLiteral("titleSize"), 13},
            {QStringLiteral("moreSize"), 11},        {QStringLiteral("busySpacing"), 8},
            {QStringLiteral("busyPadding"), 16},     {QStringLiteral("introSpacing"), 8},
            {QStringLiteral("introPadding"), 8},     {QStringLiteral("introFill"), 0.07},
            {QStringLiteral("radius"), 14},          {QStringLiteral("chipSpacing"), 6},
            {QStringLiteral("chipsPadding"), 4},     {QStringLiteral("chipsLabelSize"), 12.5},
            {QStringLiteral("chipSize"), 12},        {QStringLiteral("chipPadX"), 9},
            {QStringLiteral("chipPadY"), 4},         {QStringLiteral("chipFill"), 0.12},
            {QStringLiteral("chipFocusedFill"), 0.24}, {QStringLiteral("areaGap"), 18},
            {QStringLiteral("areaHeadGap"), 6},      {QStringLiteral("areaSize"), 14},
            {QStringLiteral("areaPadding"), 4},      {QStringLiteral("borderOpacity"), 0.6},
            {QStringLiteral("borderWidth"), 0.5},    {QStringLiteral("streamPadX"), 12},
            {QStringLiteral("streamPadY"), 9},       {QStringLiteral("streamSpacing"), 8},
            {QStringLiteral("foldSize"), 9.5},       {QStringLiteral("foldWidth"), 14},
            {QStringLiteral("foldHeight"), 20},      {QStringLiteral("dot"), 9},
            {QStringLiteral("zoomDot"), 10},         {QStringLiteral("titleGap"), 10},
            {QStringLiteral("nameSize"), 13.5},      {QStringLiteral("statusSize"), 12.5},
            {QStringLiteral("badgeSize"), 11},       {QStringLiteral("badgePadX"), 6},
            {QStringLiteral("badgePadY"), 1.5},      {QStringLiteral("itemsLead"), 18},
            {QStringLiteral("itemsBottom"), 6},      {QStringLiteral("streamInset"), 30},
            {QStringLiteral("itemInset"), 46},       {QStringLiteral("hairline"), 0.5},
            {QStringLiteral("zoomSize"), 19},        {QStringLiteral("zoomSpacing"), 8},
            {QStringLiteral("groupSize"), 12},       {QStringLiteral("groupTop"), 6},
            {QStringLiteral("unsureSize"), 12.5},    {QStringLiteral("themOpacity"), 0.7},
            {QStringLiteral("quietOpacity"), 0.6},   {QStringLiteral("spinner"), 16},
            {QStringLiteral("dialogWidth"), 360},    {QStringLiteral("dialogRadius"), 10},
            {QStringLiteral("dialogPadding"), 16},   {QStringLiteral("dialogSpacing"), 8}};
}

void WorkstreamsPageState::setRenameText(const QString& text) {
    // A text field bound both ways writes back what it was just told; without this test each
    // signal could cause the next. The rows do not depend on the text, so a plain signal is
    // enough. The two setters below work the same way.
    if (text == state_.renameText) return;
    state_.renameText = text;
    emit changed();
}

void WorkstreamsPageState::setNewName(const QString& text) {
    if (text == state_.newName) return;
    state_.newName = text;
    emit changed();
}

void WorkstreamsPageState::setNewArea(const QString& text) {
    if (text == state_.newArea) return;
    state_.newArea = text;
    emit changed();
}

QVariantList WorkstreamsPageState::menu() const {
    QVariantList out;
    for (const MenuEntry& e : menu_) out << e.toMap();
    return out;
}

void WorkstreamsPageState::allWork() {
    state_.zoomed.reset();
    refresh();
}

void WorkstreamsPageState::toggleMineOnly() {
    state_.mineOnly = !state_.mineOnly;
    refresh();
}

void WorkstreamsPageState::groupAgain() {
    // The zoomed id belongs to the map about to be thrown away, so it is cleared before the new
    // grouping.
    state_.zoomed.reset();
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // argument, and hides the free function.
    workstreams::groupAgain(model_);
    refresh();
}

// Without stored defaults the intro stays away just as long as this object lives.
void WorkstreamsPageState::dismissIntro() {
    state_.introSeen = true;
    if (UserDefaults* defaults = envOf(model_).defaults)
        defaults->set(QString::fromLatin1(kIntroSeenKey), true);
    emit changed();
}

void WorkstreamsPageState::toggleFold(const QString& streamID) {
    // erase returns how many ids it removed: 1 means the workstream was unfolded and is now
    // folded, 0 means it was folded and is added.
    if (!state_.expanded.erase(streamID)) state_.expanded.insert(streamID);
    refresh();
}

void WorkstreamsPageState::openStream(const QString& streamID) {
    state_.zoomed = streamID;
    refresh();
}

void WorkstreamsPageState::openChip(const QString& loopID) {
    // No refresh here: a change of the focused item comes back through focusedLoopIDChanged and
    // updates the chips.
    list::focusLoop(model_, loopID);
}

void WorkstreamsPageState::openRow(const QString& loopID) {
    day::pressPlanRow(model_, loopID);
}

// The entries and their functions are cleared and filled together, so a number in the menu fits
// the list. For an id the map does not hold the menu ends up empty, and the signal still goes out
// so that the view drops the old one.
void WorkstreamsPageState::openStreamMenu(const QString& streamID) {
    menu_.clear();
    choices_.clear();
    const std::optional<WorkstreamMap>& map = listState(model_).workstreamMap();
    if (map && map->streamByID(streamID)) {
        const auto add = [&](QString title, std::function<void()> run) {
            // The number is taken before the function is added, so it is that function's index:
            // Rename gets 0, the first merge target 1, the next 2. Submenus share the one list.
            MenuEntry e{QStringLiteral("action"), std::move(title), true, int(choices_.size()), {}};
            choices_.push_back(std::move(run));
            return e;
        };
        menu_.push_back(add(QStringLiteral("Rename\u2026"), [this, streamID] { startRename(streamID); }));
        // An entry that only opens a submenu has no function and carries -1, which choose refuses.
        MenuEntry merge{QStringLiteral("submenu"), QStringLiteral("Merge into"), true, -1, {}};
        const std::set<QString> held = holding(*map);
        for (const WorkstreamMap::Stream& target : map->streams) {
            if (target.id == streamID || !held.count(target.id)) continue;
            const WorkstreamMap::Area* area = map->areaByID(target.areaID);
            merge.entries.push_back(add(menuTitle((area ? area->name : QString()) + QStringLiteral(" \u203A ") + target.name),
                                        [this, streamID, into = target.id] {
                                            // If the page is zoomed into the workstream being
                                            // merged away, it follows the items to the target. The
                                            // ids are captured by value, because the map may be
                                            // replaced between opening the menu and choosing.
                                            if (state_.zoomed == streamID) state_.zoomed = into;
                                            mergeStreams(model_, streamID, into);
                                            refresh();
                                        }));
        }
        merge.enabled = !merge.entries.empty();
        menu_.push_back(std::move(merge));
    }
    emit menuChanged();
}

void WorkstreamsPageState::openItemMenu(const QString& loopID) {
    menu_.clear();
    choices_.clear();
    const std::optional<WorkstreamMap>& map = listState(model_).workstreamMap();
    if (map) {
        const auto placed = map->placed.find(loopID);
        // An item the map has not placed, such as an unsure one, has no current workstream, and
        // the id stays empty.
        const QString current = placed != map->placed.end() ? placed->second : QString();
        const std::set<QString> held = holding(*map);
        MenuEntry moveTo{QStringLiteral("submenu"), QStringLiteral("Move to"), true, -1, {}};
        for (const WorkstreamMap::Area& area : map->areas) {
            moveTo.entries.push_back({QStringLiteral("heading"), menuTitle(area.name), false, -1, {}});
            for (const WorkstreamMap::Stream& s : map->streams) {
                if (s.areaID != area.id || !held.count(s.id)) continue;
                // The item's present workstream is shown but disabled. It still takes a number and
                // a function, which keeps the numbering in step: with three workstreams offered
                // they get 0 to 2 and "New workstream" gets 3.
                moveTo.entries.push_back({QStringLiteral("action"), menuTitle(s.name), s.id != current,
                                          int(choices_.size()), {}});
                choices_.push_back([this, loopID, to = s.id] {
                    moveItem(model_, loopID, to);
                    refresh();
                });
            }
        }
        moveTo.entries.push_back({QStringLiteral("divider"), QString(), true, -1, {}});
        moveTo.entries.push_back({QStringLiteral("action"), QStringLiteral("New workstream\u2026"), true,
                                  int(choices_.size()), {}});
        choices_.push_back([this, loopID] { startNewWorkstream(loopID); });
        menu_.push_back(std::move(moveTo));
    }
    emit menuChanged();
}

void WorkstreamsPageState::choose(int choice) {
    // Refuses the -1 of headings, dividers and submenus, and a number beyond the present menu. The
    // sign is tested first, as a negative number cast to size_t would turn huge.
    if (choice < 0 || size_t(choice) >= choices_.size()) return;
    // The choice may open another menu, which replaces the list.
    const std::function<void()> run = choices_[size_t(choice)];
    run();
}

void WorkstreamsPageState::startRename(const QString& streamID) {
    const std::optional<WorkstreamMap>& map = listState(model_).workstreamMap();
    const WorkstreamMap::Stream* stream = map ? map->streamByID(streamID) : nullptr;
    // The workstream may have gone since the menu was opened; then no dialog opens.
    if (!stream) return;
    state_.renameText = stream->name;
    // Keeps a copy, not the pointer, since the map can be replaced while the dialog is open.
    state_.renaming = *stream;
    emit changed();
}

void WorkstreamsPageState::startNewWorkstream(const QString& loopID) {
    const Loop* loop = findLoop(model_, loopID);
    if (!loop) return;
    state_.newName.clear();
    // Both fields are set afresh at each start, so text left from a cancelled dialog does not come
    // back.
    state_.newArea = areaGuess(*loop);
    state_.newFor = *loop;
    emit changed();
}

// The dialog closes whether or not the model took the name; a refused name leaves the old one in
// the refreshed rows. With no rename under way nothing is sent to the model.
void WorkstreamsPageState::rename() {
    if (state_.renaming) renameWorkstream(model_, state_.renaming->id, state_.renameText);
    state_.renaming.reset();
    refresh();
}

void WorkstreamsPageState::cancelRename() {
    state_.renaming.reset();
    emit changed();
}

void WorkstreamsPageState::moveToNew() {
    // Just the id of the kept item is used, so it does not matter if the item changed while the
    // dialog was open.
    if (state_.newFor) newWorkstream(model_, state_.newFor->id, state_.newName, state_.newArea);
    state_.newFor.reset();
    refresh();
}

void WorkstreamsPageState::cancelNew() {
    state_.newFor.reset();
    emit changed();
}

} // namespace brx::workstreams
