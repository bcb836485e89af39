/*
 * Works out the page on which the user turns Heads-up on or off, chooses when it comes up and sees
 * a preview row for each of five apps. Preferences and the ignored counts go in; headsUpChoiceRows
 * and headsUpPreviewRows make plain rows of them, and HeadsUpPageView keeps those and hands them
 * to QML as maps. Actions come back as positions: choose and pressRow check them against the kept
 * rows. An action that writes a preference or a count calls recompute itself, so the page follows
 * at once. The panel, loadIgnored and saveIgnored functions are checked to be set before they are
 * called.
 */
#include "windows/pages/HeadsUpPage.h"
#include "data/TrackUsage.h"

#include "capture/WhereYouAre.h"
#include "capture/WhereYouAreCardModel.h"
#include "capture/WhereYouAreLines.h"
#include "foundation/Enum.h"
#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "state/Preferences.h"
#include "ui/SourceLogos.h"
#include "ui/Symbols.h"
#include "windows/pages/PageBlocks.h"

#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// The five apps of the preview list, in order.
const std::pair<LoopSource, const char*> kPreviewApps[] = {
    {LoopSource::gmail, "Gmail"},   {LoopSource::slack, "Slack"},     {LoopSource::linear, "Linear"},
    {LoopSource::github, "GitHub"}, {LoopSource::granola, "Granola"},
};

// A source without an entry counts as ignored 0 times; the lookup adds nothing to the table.
int ignoredIn(const IgnoredInARow& table, LoopSource source) {
    const auto it = table.find(source);
    return it == table.end() ? 0 : it->second;
}

// Only the button's title is sent, not its kind; pressRow takes the kind from the kept row.
QVariantMap previewMap(const HeadsUpPreviewRow& row) {
    const std::optional<LogoAsset> logo = logoAsset(row.source);
    return {{QStringLiteral("logo"), logo ? logo->asset : QString()},
            {QStringLiteral("logoInk"), logo && logo->ink},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("line"), row.line},
            {QStringLiteral("button"), row.buttonTitle},
            {QStringLiteral("toolTip"), row.toolTip}};
}

} // namespace

// Off is the row without a choice and stands last. The row for meetings comes before it, and only
// when asked for, so Off is at index 2 or 3.
std::vector<HeadsUpChoiceRow> headsUpChoiceRows(const Preferences& prefs, bool keepsMeetingsOnly) {
    std::vector<HeadsUpChoiceRow> rows;
    rows.push_back({HeadsUpWhen::newOrDue, QStringLiteral("When something's new or due"), QStringLiteral("Recommended")});
    rows.push_back({HeadsUpWhen::everyTime, QStringLiteral("Every time I open the app"), {}});
    if (keepsMeetingsOnly)
        rows.push_back({HeadsUpWhen::meetingsOnly, QStringLiteral("Only before meetings"), {}});
    rows.push_back({std::nullopt, QStringLiteral("Off"), {}});
    // While Heads-up is off, the stored time is not looked at and only the Off row is selected.
    // Otherwise an empty choice never equals a stored one, so Off stays unselected.
    for (HeadsUpChoiceRow& row : rows)
        row.selected = prefs.headsUpOff ? !row.choice : row.choice == prefs.headsUpWhen;
    return rows;
}

// Gives one row per app, in the order of the table above. A row that is not live shows a count or
// "Nothing waiting" and gets no button; a live one takes its line from the last visits, the urgent
// items already told and the ignored counts.
std::vector<HeadsUpPreviewRow> headsUpPreviewRows(AppModel& model, const IgnoredInARow& ignored, bool live) {
    std::vector<HeadsUpPreviewRow> rows;
    const std::vector<Loop> active = activeLoops(model);
    for (const auto& [source, name] : kPreviewApps) {
        HeadsUpPreviewRow row;
        row.source = source;
        row.name = QString::fromLatin1(name);
        const bool hasCards = !openLoops(source, active).empty();
        if (!live) {
            row.line = hasCards ? whereYouAreCount(model, source) : QStringLiteral("Nothing waiting");
        } else {
            HeadsUpMemory& memory = HeadsUpMemory::of(model);
            row.line = whereYouAreLine(model, source, {memory.lastVisits(), memory.toldUrgent(), ignored});
            // Being ignored is checked before having cards, so an app that reached the limit
            // offers "Bring back" even with cards waiting. "Preview" needs at least one card,
            // since there would be nothing to show without it.
            if (ignoredIn(ignored, source) >= kBackOffCount) {
                row.button = HeadsUpPreviewRow::Button::bringBack;
                row.buttonTitle = QStringLiteral("Bring back");
                row.toolTip = QStringLiteral("Open the card in ") + row.name + QStringLiteral(" again when there's something new");
            } else if (hasCards) {
                row.button = HeadsUpPreviewRow::Button::preview;
                row.buttonTitle = QStringLiteral("Preview");
                row.toolTip = QStringLiteral("Show the card it would bring up in ") + row.name + QStringLiteral(" now");
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

HeadsUpPageView::HeadsUpPageView(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), look_(new PageLookView(model, this)) {
    // No title or no cards means hide, which choose uses to take a card down. The check also keeps
    // front() below from being called on an empty list. The card takes its source from the first
    // item, so the items passed in should all be of one source.
    panel = [](const std::optional<QString>& title, const std::vector<Loop>& cards) {
        WhereYouArePanel& shared = WhereYouArePanel::shared();
        if (!title || cards.empty()) {
            shared.hide();
            return;
        }
        WhereYouAreCard card;
        card.title = *title;
        card.source = cards.front().source;
        for (const Loop& c : cards) {
            card.items.push_back(c.id);
        }
        card.staged = cards;
        shared.show(std::move(card));
    };
    loadIgnored = [&model] { return HeadsUpMemory::of(model).ignoredInARow(); };
    // Writes back every entry it is given, not just a changed one, so the table should be freshly
    // loaded.
    saveIgnored = [&model](const IgnoredInARow& table) {
        HeadsUpMemory& memory = HeadsUpMemory::of(model);
        for (const auto& [source, count] : table) {
            memory.setIgnored(source, count);
        }
    };
    // Has to come after loadIgnored is set, or the first rows would be made with an empty table.
    recompute();
}

HeadsUpPageView::~HeadsUpPageView() = default;

QString HeadsUpPageView::explanation() {
    return QStringLiteral("When you open Gmail, Slack, Linear, GitHub or Granola, Heads-up tells you what you need to "
                          "know there. When there's nothing new, it stays quiet.");
}

QString HeadsUpPageView::explanationMore() {
    return QStringLiteral("Before a meeting it comes up with what's open with the people in it. Off, it stays quiet "
                          "then too. The panel shows in a screen share, so during a call it stays small until you "
                          "point at it.");
}

// chooseMenu goes by the positions in this list, separator included, so the two must be changed
// together.
QVariantList HeadsUpPageView::menuItems() {
    return {QVariantMap{{QStringLiteral("title"), QStringLiteral("Show an example")}},
            QVariantMap{{QStringLiteral("separator"), true}},
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Turn off Heads-up")}}};
}

// The ignored counts are loaded once, before the tracked part, and used for both lists. pressRow,
// which changes them, recomputes on its own.
void HeadsUpPageView::recompute() {
    const IgnoredInARow ignored = loadIgnored ? loadIgnored() : IgnoredInARow{};
    tracking_ = withTracking(
        [&] {
            const Preferences& prefs = coreState(model_).prefs();
            isOn_ = prefs.showWhereYouAre;
            fromNotch_ = prefs.whereYouAreFromNotch;
            // Offered only to a user who has it chosen as the choices come on
            // screen; it stays until the page is left.
            if (isOn_ && prefs.headsUpWhen == HeadsUpWhen::meetingsOnly && !prefs.headsUpOff)
                keepsMeetingsOnly_ = true;
            // Comes after the flag above, so that the row for meetings is there on the first run
            // that finds it chosen.
            choices_ = headsUpChoiceRows(prefs, keepsMeetingsOnly_);
            live_ = headsUpPreviewRows(model_, ignored, true);
            example_ = headsUpPreviewRows(model_, ignored, false);
        },
        [this] { recomputeSoon_.ask(); });
    emit changed();
}

// Keeps the order of choices_, because choose takes a position in that list.
QVariantList HeadsUpPageView::choiceRows() const {
    QVariantList list;
    for (const HeadsUpChoiceRow& row : choices_)
        list.append(QVariantMap{{QStringLiteral("title"), row.title},
                                {QStringLiteral("caption"), row.caption},
                                {QStringLiteral("selected"), row.selected},
                                {QStringLiteral("glyph"), symbolGlyph(row.selected ? QStringLiteral("checkmark.circle.fill")
                                                                                   : QStringLiteral("circle"))}});
    return list;
}

QVariantList HeadsUpPageView::previewRows() const {
    QVariantList list;
    for (const HeadsUpPreviewRow& row : live_)
        list.append(previewMap(row));
    return list;
}

// These rows have no buttons; the index pressRow takes is a position in the live rows.
QVariantList HeadsUpPageView::exampleRows() const {
    QVariantList list;
    for (const HeadsUpPreviewRow& row : example_)
        list.append(previewMap(row));
    return list;
}

void HeadsUpPageView::turnOn() {
    coreState(model_).mutatePrefs([](Preferences& p) { p.showWhereYouAre = true; });
    data::trackUsage(model_, QStringLiteral("product_turned_on"), {{QStringLiteral("product"), QStringLiteral("here")}});
    recompute();
}

// Leaves the choice of when it comes up as it is, so turning it on again finds the same choice.
// Unlike turning on, this is not tracked as usage.
void HeadsUpPageView::turnOff() {
    coreState(model_).mutatePrefs([](Preferences& p) { p.showWhereYouAre = false; });
    recompute();
}

void HeadsUpPageView::showExample() { showGmailWhereYouAre(model_); }

void HeadsUpPageView::choose(int index) {
    if (index < 0 || std::size_t(index) >= choices_.size())
        return;
    // Copied out of the row, because a recompute replaces choices_.
    const std::optional<HeadsUpWhen> choice = choices_[std::size_t(index)].choice;
    // Off is stored as headsUpOff with meetingsOnly beside it; recompute does not take that for
    // the user's choice, since it checks headsUpOff too. Another row clears headsUpOff and stores
    // its own value: index 1 gives everyTime.
    coreState(model_).mutatePrefs([&choice](Preferences& p) {
        p.headsUpOff = !choice;
        p.headsUpWhen = choice.value_or(HeadsUpWhen::meetingsOnly);
    });
    // Off also takes down a card that is showing, as a call without a title hides the panel.
    if (!choice && panel)
        panel(std::nullopt, {});
    recompute();
}

void HeadsUpPageView::pressRow(int index) {
    if (index < 0 || std::size_t(index) >= live_.size())
        return;
    // Refers into live_, which recompute replaces, so the row must not be used after that call.
    const HeadsUpPreviewRow& row = live_[std::size_t(index)];
    if (row.button == HeadsUpPreviewRow::Button::bringBack) {
        // Loaded anew and not taken from the last recompute, because saving writes every entry and
        // would put back old counts for the other apps.
        IgnoredInARow table = loadIgnored ? loadIgnored() : IgnoredInARow{};
        table[row.source] = 0;
        if (saveIgnored)
            saveIgnored(table);
        recompute();
    } else if (row.button == HeadsUpPreviewRow::Button::preview && panel) {
        // The cards are looked up at the press. If the last one has gone since the row was drawn,
        // the list is empty and the panel hides.
        panel(QStringLiteral("What needs you in ") + sourceDisplayName(row.source),
              openLoops(row.source, activeLoops(model_)));
    }
}

void HeadsUpPageView::setFromNotch(bool on) {
    coreState(model_).mutatePrefs([on](Preferences& p) { p.whereYouAreFromNotch = on; });
    recompute();
}

// Position 1 is the separator and does nothing, like a position outside the menu.
void HeadsUpPageView::chooseMenu(int index) {
    if (index == 0)
        showExample();
    else if (index == 2)
        turnOff();
}

void HeadsUpPageView::back() { look_->backToToday(); }

} // namespace brx::windows
