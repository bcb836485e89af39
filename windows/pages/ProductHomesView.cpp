#include "windows/pages/ProductHomesView.h"

#include "foundation/Observation.h"
#include "list/PanelTerms.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "shell/MenuCommands.h"
#include "ui/Symbols.h"
#include "windows/pages/CardsPage.h"
#include "windows/pages/HeadsUpPage.h"
#include "windows/pages/MeetingsPage.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/VoicePage.h"

#include <QVariantMap>

namespace brx::windows {

namespace {

constexpr int kPeopleRow = 6;
constexpr int kSettingsRow = 7;

QVariantMap rowMap(const SidebarRow& row) {
    return {{QStringLiteral("title"), row.title},
            {QStringLiteral("glyph"), symbolGlyph(row.symbol)},
            {QStringLiteral("badge"), row.badge},
            {QStringLiteral("badgeIsCount"), row.badgeIsCount},
            {QStringLiteral("selected"), row.selected},
            {QStringLiteral("toolTip"), row.toolTip}};
}

} // namespace

ProductHomesView::ProductHomesView(AppModel& model, meetings::MeetingStore* store, QObject* parent)
    : QObject(parent), model_(model), store_(store), look_(new PageLookView(model, this)) {
    openSettings = [] { list::openSettingsWindow(); };
    recompute();
}

ProductHomesView::~ProductHomesView() = default;

void ProductHomesView::setCompact(bool compact) {
    if (compact_ == compact)
        return;
    compact_ = compact;
    recompute();
}

void ProductHomesView::recompute() {
    std::vector<SidebarRow> rows;
    ProductHome shown = ProductHome::today;
    bool peopleOpen = false;
    tracking_ = withTracking(
        [&] {
            // Today's meetings leave the count as they end.
            (void)model_.core().nowMinute();
            shown = model_.list().productHome();
            peopleOpen = model_.list().peopleOpen();
            for (ProductHome home : allProductHomes()) {
                SidebarRow row;
                row.title = productHomeTitle(home);
                row.symbol = productHomeSymbol(home);
                row.selected = home == shown && !peopleOpen;
                const int count = homeCount(model_, home);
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

    selectedIndex_ = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (compact_) {
            rows[i].badge.clear();
            rows[i].badgeIsCount = false;
            rows[i].toolTip = rows[i].title;
        }
        if (rows[i].selected)
            selectedIndex_ = int(i);
    }
    rows_ = std::move(rows);
    home_ = shown;
    followPage();
    emit changed();
}

void ProductHomesView::followPage() {
    const bool meetings = home_ == ProductHome::meetings && store_;
    if (meetings == (meetingsPage_ != nullptr))
        return;
    if (meetingsPage_)
        meetingsPage_->deleteLater();
    meetingsPage_ = nullptr;
    if (!meetings)
        return;
    meetingsPage_ = new MeetingsPageState(model_, *store_, MeetingRecorder::shared(), look_, this);
    meetingsPage_->shown();
}

QVariantList ProductHomesView::homeRows() const {
    QVariantList list;
    for (int i = 0; i < kPeopleRow; ++i)
        list.append(rowMap(rows_[std::size_t(i)]));
    return list;
}

QVariantMap ProductHomesView::peopleRow() const { return rowMap(rows_[kPeopleRow]); }

QVariantMap ProductHomesView::settingsRow() const { return rowMap(rows_[kSettingsRow]); }

double ProductHomesView::pillY() const {
    if (selectedIndex_ < 0)
        return 0;
    const double step = rowHeight() + spacing();
    // Below the home rows, the 1-point divider and its spacing come before People.
    const double divider = selectedIndex_ >= kPeopleRow ? 1 + spacing() : 0;
    return selectedIndex_ * step + divider;
}

QString ProductHomesView::page() const { return home_ == ProductHome::today ? QString() : productHomeRaw(home_); }

QString ProductHomesView::pageTitle() const { return home_ == ProductHome::today ? QString() : productHomeTitle(home_); }

QString ProductHomesView::pageNote() const {
    if (home_ == ProductHome::today || meetingsPage_)
        return {};
    // Still missing: the pages of Email, Voice typing, Agents and Heads-up;
    // each shows this until it is built.
    return productHomeTitle(home_) + QStringLiteral(" isn't available in this version yet.");
}

void ProductHomesView::chooseHome(int index) {
    if (index < 0 || index >= int(allProductHomes().size()))
        return;
    // Its after-change step runs even when People was closed already.
    model_.list().setPeopleOpen(false);
    showHome(model_, allProductHomes()[std::size_t(index)]);
}

void ProductHomesView::choosePeople() {
    showHome(model_, ProductHome::today);
    shell::openPeople(model_);
}

QObject* ProductHomesView::makePage(const QString& home, QObject* owner) {
    const std::optional<ProductHome> parsed = parseProductHome(home);
    if (parsed == ProductHome::inbox || parsed == ProductHome::agents)
        return new CardsPageView(model_, *parsed, owner);
    if (parsed == ProductHome::here)
        return new HeadsUpPageView(model_, owner);
    return nullptr;
}

void ProductHomesView::chooseSettings() {
    if (openSettings)
        openSettings();
}

QObject* ProductHomesView::makeVoicePage(QObject* owner) {
    return new VoicePageView(model_, Dictation::shared(), owner);
}

} // namespace brx::windows
