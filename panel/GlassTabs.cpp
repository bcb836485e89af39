/*
 * Builds the entries of the tab bar from the list's state and turns a click on a tab into a page
 * change. A refresh works the entries out inside withTracking, keeps them when they differ from
 * the last ones and then signals `changed`. A click goes through choose to the app model and
 * leaves the kept entries alone; the bar follows when the tracking asks for the next refresh.
 */
#include "panel/GlassTabs.h"

#include "foundation/Observation.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "model/records/PeopleBook.h"
#include "panel/PanelFooter.h"
#include "people/OpenPerson.h"
#include "people/PeopleBook.h"
#include "ui/Appearance.h"

#include <QVariantMap>

namespace brx {

list::GlassTab list::glassBesidePage(const AppModel& model) {
    const ListState& list = listState(model);
    // People is tested before History, so with a person page and History both open the answer is
    // people, and one tab alone is selected.
    if ((list.peopleOpen() && usesGlassSea(model)) || list.personOpen().has_value())
        return GlassTab::people;
    if (list.historyOpen())
        return GlassTab::book;
    return GlassTab::today;
}

std::array<list::GlassTabEntry, 3> list::tabs(AppModel& model) {
    const ListState& list = listState(model);
    const GlassTab page = glassBesidePage(model);
    const int needsYou = int(needsYouPointers(model).size());
    // As many as the People page lists, without working out each one's
    // ledger (a start with a year of mail would wait on it).
    const int people = int(people::peopleWithSomethingOpen(model).size());
    // The spoken label carries the count even at zero, as in "Today, 0", where tabMaps leaves the
    // drawn count empty.
    const auto counted = [](const QString& title, int count) { return title + QStringLiteral(", ") + QString::number(count); };

    GlassTabEntry today{.title = QStringLiteral("Today"),
                   .count = needsYou,
                   .selected = page == GlassTab::today,
                   .help = QStringLiteral("Today: what needs you (Ctrl+1)")};
    today.accessibleLabel = counted(today.title, needsYou);

    // With a person page open the People tab is selected too, but its help keeps the opening
    // words: only the bare People page is offered for closing.
    const bool closesPeople = list.peopleOpen() && usesGlassSea(model) && !list.personOpen().has_value();
    GlassTabEntry peopleTab{.title = QStringLiteral("People"),
                       .count = people,
                       .selected = page == GlassTab::people,
                       .help = closesPeople ? QStringLiteral("Close People: back to Today (Ctrl+1)")
                                            : QStringLiteral("People: everyone you have something open with (Ctrl+2)"),
                       .shortcut = QStringLiteral("Ctrl+P")};
    peopleTab.accessibleLabel = counted(peopleTab.title, people);

    // No count is set, so the label is the bare title. The help goes by historyOpen alone, so it
    // can offer to close while a person page has People selected.
    GlassTabEntry history{.title = QStringLiteral("Zozazo"),
                     .selected = page == GlassTab::book,
                     .help = list.historyOpen() ? QStringLiteral("Close Zozazo: back to Today (Ctrl+1)")
                                                : QStringLiteral("Zozazo: today and the days before (Ctrl+3)"),
                     .accessibleLabel = QStringLiteral("Zozazo"),
                     .shortcut = QStringLiteral("Ctrl+Y")};
    return {today, peopleTab, history};
}

void list::chooseGlassTab(AppModel& model, int index) {
    // The cases follow the order of the array from tabs(). Today goes home however often it is
    // clicked, while the other two toggle their page; another index does nothing.
    switch (index) {
    case 0:
        shell::returnToHome(model);
        break;
    case 1: togglePeople(model); break;
    case 2: toggleHistory(model); break;
    default: break;
    }
}

GlassTabsModel::GlassTabsModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    // The fill and its shadow come from Appearance and not from the entries, so the comparison in
    // refresh would miss a change of them.
    connect(&Appearance::shared(), &Appearance::changed, this, &GlassTabsModel::changed);
    refresh();
}

GlassTabsModel::~GlassTabsModel() = default;

void GlassTabsModel::refresh() {
    std::array<list::GlassTabEntry, 3> next{};
    // The tracking is renewed before the comparison, so a refresh that finds nothing new still
    // watches for the next change.
    tracking_ = withTracking([&] { next = list::tabs(model_); }, [this] { refreshSoon_.ask(); });
    if (next == tabs_)
        return;
    tabs_ = next;
    emit changed();
}

QVariantList GlassTabsModel::tabMaps() const {
    QVariantList maps;
    for (const list::GlassTabEntry& tab : tabs_)
        maps.append(QVariantMap{{QStringLiteral("title"), tab.title},
                                {QStringLiteral("count"), tab.count.value_or(0) >= 1 ? QString::number(*tab.count) : QString()},
                                {QStringLiteral("selected"), tab.selected},
                                {QStringLiteral("help"), tab.help},
                                {QStringLiteral("accessibleLabel"), tab.accessibleLabel},
                                {QStringLiteral("shortcut"), tab.shortcut}});
    return maps;
}

int GlassTabsModel::selected() const {
    for (int i = 0; i < int(tabs_.size()); ++i)
        if (tabs_[std::size_t(i)].selected)
            return i;
    return 0;
}

double GlassTabsModel::fillShadowOpacity() const { return Appearance::shared().dark() ? 0.3 : 0.12; }

QColor GlassTabsModel::fill() const {
    return Appearance::shared().dark() ? QColor(46, 44, 41) : QColor(Qt::white);
}

void GlassTabsModel::choose(int index) { list::chooseGlassTab(model_, index); }

} // namespace brx
