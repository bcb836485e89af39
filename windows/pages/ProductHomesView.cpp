/*
 * Keeps the sidebar rows, the selection pill and the page states in step with the model. recompute
 * reads the model under tracking, hands every row view its new row and lets followPage make fresh
 * page state when the home has changed. A tracked change asks recomputeSoon_, whose callback is
 * recompute again. The choose methods set no selection here: they act on the model, and the rows
 * follow from it.
 */
#include "windows/pages/ProductHomesView.h"

#include "foundation/AppFolder.h"

#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "panel/PanelTerms.h"
#include "people/OpenPerson.h"
#include "ui/Symbols.h"
#include "windows/pages/CardsPage.h"
#include "windows/pages/HeadsUpPage.h"
#include "windows/pages/MeetingsPage.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/VoicePage.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx::windows {

void SidebarRowView::show(const SidebarRow& row) {
    // recompute calls this for every row on each pass, so this check is what keeps unchanged rows
    // silent.
    if (row == row_)
        return;
    row_ = row;
    // Looked up once per changed row and kept, so that reading the glyph property costs no lookup.
    glyph_ = symbolGlyph(row.symbol);
    emit changed();
}

// The order of creation matters: recompute pairs rows with views by position, homes first, then
// People, then Settings. kPeopleRow and kSettingsRow (6 and 7) rely on there being six homes. The
// row views and the look are children of this object and go with it.
ProductHomesView::ProductHomesView(AppModel& model, meetings::MeetingStore* store, QObject* parent)
    : QObject(parent), model_(model), store_(store), look_(new PageLookView(model, this)) {
    openSettings = [] { list::openSettingsWindow(); };
    for (int i = 0; i < int(allProductHomes().size()); ++i)
        rowViews_.push_back(new SidebarRowView([this, i] { chooseHome(i); }, this));
    rowViews_.push_back(new SidebarRowView([this] { choosePeople(); }, this));
    rowViews_.push_back(new SidebarRowView([this] { chooseSettings(); }, this));
    // Comes last because it writes into the row views made above.
    recompute();
}

ProductHomesView::~ProductHomesView() = default;

void ProductHomesView::setCompact(bool compact) {
    if (compact_ == compact)
        return;
    compact_ = compact;
    recompute();
    emit compactChanged();
}

void ProductHomesView::recompute() {
    std::vector<SidebarRow> rows;
    ProductHome shown = ProductHome::today;
    bool peopleOpen = false;
    // The model is read inside the first function so that a later change of what it read leads to
    // the second one, which asks for a new pass instead of running one on the spot.
    tracking_ = withTracking(
        [&] {
            // Today's meetings leave the count as they end.
            (void)coreState(model_).nowMinute();
            shown = listState(model_).productHome();
            peopleOpen = listState(model_).peopleOpen();
            for (ProductHome home : allProductHomes()) {
                SidebarRow row;
                row.title = productHomeTitle(home);
                row.symbol = productHomeSymbol(home);
                // People lies over today, so while it is open the Today row gives up the selection
                // to the People row. If People is open while another home shows, neither test
                // selects a row and the pill is hidden.
                row.selected = home == shown && !peopleOpen;
                const int count = homeCount(model_, home);
                // A count wins over "new": a home that is new and has 3 items shows "3".
                if (count > 0) {
                    row.badge = QString::number(count);
                    row.badgeIsCount = true;
                } else if (homeIsNew(model_, home)) {
                    row.badge = QStringLiteral("new");
                }
                rows.push_back(row);
            }
        },
        [this] { recomputeSoon_.ask(); });
    SidebarRow people;
    people.title = QStringLiteral("People");
    people.symbol = QStringLiteral("person.2");
    people.selected = shown == ProductHome::today && peopleOpen;
    rows.push_back(people);
    SidebarRow settings;
    settings.title = QStringLiteral("Settings");
    settings.symbol = QStringLiteral("gearshape");
    rows.push_back(settings);

    const int selectedBefore = selectedIndex_;
    selectedIndex_ = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Done after the rows are built, so the compact sidebar keeps the same selection and only
        // trades badges for tool tips.
        if (compact_) {
            rows[i].badge.clear();
            rows[i].badgeIsCount = false;
            rows[i].toolTip = rows[i].title;
        }
        if (rows[i].selected)
            selectedIndex_ = int(i);
    }
    // Empty only on the constructor's pass, since every pass adds at least People and Settings.
    const bool first = rows_.empty();
    const bool pillMoved = first || selectedIndex_ != selectedBefore;
    rows_ = std::move(rows);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rowViews_[i]->show(rows_[i]);
    // followPage compares the old home with home_, so the old one is saved and home_ updated
    // before the call.
    const ProductHome before = home_;
    home_ = shown;
    const bool renewed = followPage(before);
    if (pillMoved)
        emit pillChanged();
    // Sent after followPage has stored the new state, so whoever reads pages on this signal
    // already finds it there.
    if (first || shown != before || renewed)
        emit changed();
}

bool ProductHomesView::hasPage(ProductHome home) const {
    switch (home) {
    case ProductHome::today: return false;
    case ProductHome::meetings: return store_ != nullptr;
    case ProductHome::inbox:
    case ProductHome::voice:
    case ProductHome::agents:
    case ProductHome::here: return true;
    }
    return false;
}

// The caller must have checked hasPage first: the Meeting notes case dereferences store_, which
// may be null. Each state made is a child of this object.
QObject* ProductHomesView::makePageState(ProductHome home, bool shown) {
    switch (home) {
    case ProductHome::inbox:
    case ProductHome::agents: return new CardsPageView(model_, home, this);
    case ProductHome::here: return new HeadsUpPageView(model_, this);
    case ProductHome::voice: return new VoicePageView(model_, Dictation::shared(), this);
    case ProductHome::meetings: {
        auto* page = new MeetingsPageState(model_, *store_, MeetingRecorder::shared(), look_, this);
        if (shown)
            page->shown();
        return page;
    }
    case ProductHome::today: break;
    }
    return nullptr;
}

// Runs on each recompute but acts only on the first one or when the home differs, so a mere badge
// change never resets the page being used. Going to today makes nothing and leaves the stored
// states in place.
bool ProductHomesView::followPage(ProductHome before) {
    if (visited_ && before == home_)
        return false;
    visited_ = true;
    // The Meeting notes page left takes no more of the app's requests: they
    // wait for its next visit.
    if (before != home_ && before == ProductHome::meetings)
        if (MeetingsPageState* left = meetingsPage())
            left->hidden();
    if (!hasPage(home_))
        return false;
    // Indexing adds a null entry on a home's first visit; the reference then lets the new state
    // replace the old in the same slot.
    QObject*& slot = pages_[home_];
    // Deletion waits for the event loop, because items may still be bound to the old state until
    // changed tells them of the new one.
    if (slot)
        slot->deleteLater();
    slot = makePageState(home_, true);
    return true;
}

QStringList ProductHomesView::builtHomes() const {
    QStringList homes;
    for (ProductHome home : allProductHomes())
        if (hasPage(home))
            homes.append(productHomeRaw(home));
    return homes;
}

QVariantMap ProductHomesView::pages() const {
    QVariantMap map;
    for (const auto& [home, state] : pages_)
        map.insert(productHomeRaw(home), QVariant::fromValue(state));
    return map;
}

QObject* ProductHomesView::pageState(ProductHome home) const {
    const auto it = pages_.find(home);
    return it == pages_.end() ? nullptr : it->second;
}

// Null until a Meeting notes state has been made, by a visit or by prepare.
MeetingsPageState* ProductHomesView::meetingsPage() const {
    return qobject_cast<MeetingsPageState*>(pageState(ProductHome::meetings));
}

QList<QObject*> ProductHomesView::homeRows() const {
    return QList<QObject*>(rowViews_.begin(), rowViews_.begin() + kPeopleRow);
}

// Each row takes 36 + 2 = 38 points. Index 2 sits at 76; People, index 6, at 228 + 3 = 231;
// Settings, index 7, would be at 269.
double ProductHomesView::pillY() const {
    if (selectedIndex_ < 0)
        return 0;
    const double step = rowHeight() + spacing();
    // Below the home rows, the 1-point divider and its spacing come before People.
    const double divider = selectedIndex_ >= int(kPeopleRow) ? 1 + spacing() : 0;
    return selectedIndex_ * step + divider;
}

QString ProductHomesView::page() const { return home_ == ProductHome::today ? QString() : productHomeRaw(home_); }

QString ProductHomesView::pageTitle() const { return home_ == ProductHome::today ? QString() : productHomeTitle(home_); }

QString ProductHomesView::pageNote() const {
    if (hasPage(home_))
        return {};
    // Meetings has no page without a meeting store to read, which only a
    // start without a data folder lacks.
    return noAppFolderLine(productHomeTitle(home_));
}

// An index outside the homes is ignored. People is closed before the home is shown, so choosing
// Today while People covers it brings today back.
void ProductHomesView::chooseHome(int index) {
    if (index < 0 || index >= int(allProductHomes().size()))
        return;
    // Its after-change step runs even when People was closed already.
    listState(model_).setPeopleOpen(false);
    showHome(model_, allProductHomes()[std::size_t(index)]);
}

// Today comes first, since the People row counts as selected only while today is the home shown.
void ProductHomesView::choosePeople() {
    showHome(model_, ProductHome::today);
    shell::openPeople(model_);
}

// Does nothing for an unknown name, a home without a page or one that already has state, so a
// state in use is never replaced from here. The first visit finds this state in its slot and
// replaces it.
void ProductHomesView::prepare(const QString& home) {
    const std::optional<ProductHome> parsed = parseProductHome(home);
    if (!parsed || !hasPage(*parsed) || pages_.count(*parsed))
        return;
    QObject* state = makePageState(*parsed, false);
    // A state made ahead is not being visited, so it is put in the same hidden state as a page
    // that was left.
    if (auto* meetings = qobject_cast<MeetingsPageState*>(state))
        meetings->hidden();
    pages_[*parsed] = state;
    emit changed();
}

void ProductHomesView::chooseSettings() {
    if (openSettings)
        openSettings();
}

} // namespace brx::windows
