/*
 * Chooses what the panel's list shows and keeps the models its views draw from. panelListFacts
 * reads the app's model into plain facts, listSections turns facts, view state and inputs into an
 * ordered run of parts, and PanelListSectionsModel::rebuild makes those parts its rows. Parts made
 * of cards get a nested CardStackModel, kept by the part's id. New inputs rebuild at once, while
 * changes of the view state, the tracked facts and the small models beside the list gather into
 * one queued rebuild. Nested models are brought up to date before the rows change, and those of
 * vanished rows are let go afterwards.
 */
#include "panel/PanelListSections.h"

#include <utility>

#include "model/AppWiring.h"
#include "model/TickGate.h"
#include "platform/AfterStart.h"
#include "google/MailReads.h"
#include "ui/Notifier.h"

#include "panel/MeetingCard.h"

#include "card/CardView.h"
#include "data/DataSharing.h"
#include "data/Focus.h"
#include "day/AllClearDays.h"
#include "day/BookOffer.h"
#include "day/BookPageBeside.h"
#include "day/CheckedRows.h"
#include "day/DayPlanCard.h"
#include "day/DayReviewCard.h"
#include "day/Deck.h"
#include "day/FinalListNotes.h"
#include "day/FoldLabel.h"
#include "day/GamePlan.h"
#include "day/GamePlanFeed.h"
#include "day/LeftOutLine.h"
#include "day/PlanAskBar.h"
#include "day/RestOfTodayStrip.h"
#include "day/TomorrowFirstThing.h"
#include "day/WeekReviewCard.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/PeopleBook.h"
#include "model/records/PrepItems.h"
#include "model/records/PromiseLens.h"
#include "model/records/TeamInbox.h"
#include "panel/LetGoLine.h"
#include "panel/MeetingStrip.h"
#include "panel/PanelEmptyState.h"
#include "panel/PanelTerms.h"
#include "panel/PolicyNotice.h"
#include "panel/SimpleRows.h"
#include "panel/SnoozedLine.h"
#include "panel/UpdateNotice.h"
#include "panel/UpdatedNote.h"
#include "panel/WaitingSection.h"
#include "sending/PutAway.h"
#include "sending/RestForTomorrow.h"
#include "sending/StopWaiting.h"
#include "triage/DayWindow.h"
#include "ui/Shells.h"
#include "ui/Theme.h"

#include <QLocale>
#include <QMetaObject>
#include <QSet>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// The name serves as id for a part that comes once. A part that can repeat, or that stands for
// something that changes, has to replace it: listSections uses "meeting:" with the meeting's id,
// addList uses "group:" with the group's title. Two rows with one id would share an entry of
// stacks_, and press would reach the first of them.
list::ListSection list::listPart(ListPart kind, PartMotion motion) {
    ListSection s;
    s.part = kind;
    s.id = listPartName(kind);
    s.motion = motion;
    return s;
}

// The switch has no default, so a compiler that checks enum switches can point at a part added
// without a name. The name is also the default id by which rows, nested stacks and presses are
// found. The empty string at the end is for a value outside the enum.
QString list::listPartName(ListPart part) {
    switch (part) {
    case ListPart::meeting: return QStringLiteral("meeting");
    case ListPart::prepCards: return QStringLiteral("prepCards");
    case ListPart::updateReady: return QStringLiteral("updateReady");
    case ListPart::updatedNote: return QStringLiteral("updatedNote");
    case ListPart::policyNotice: return QStringLiteral("policyNotice");
    case ListPart::workstreams: return QStringLiteral("workstreams");
    case ListPart::gamePlan: return QStringLiteral("gamePlan");
    case ListPart::dayPlan: return QStringLiteral("dayPlan");
    case ListPart::restOfToday: return QStringLiteral("restOfToday");
    case ListPart::setupState: return QStringLiteral("setupState");
    case ListPart::readingState: return QStringLiteral("readingState");
    case ListPart::celebration: return QStringLiteral("celebration");
    case ListPart::bookOffer: return QStringLiteral("bookOffer");
    case ListPart::shareClear: return QStringLiteral("shareClear");
    case ListPart::checkedLine: return QStringLiteral("checkedLine");
    case ListPart::weekReview: return QStringLiteral("weekReview");
    case ListPart::dayReview: return QStringLiteral("dayReview");
    case ListPart::yourDay: return QStringLiteral("yourDay");
    case ListPart::calmState: return QStringLiteral("calmState");
    case ListPart::listHeader: return QStringLiteral("listHeader");
    case ListPart::promiseGroup: return QStringLiteral("promiseGroup");
    case ListPart::cards: return QStringLiteral("cards");
    case ListPart::moreToggle: return QStringLiteral("moreToggle");
    case ListPart::teamInbox: return QStringLiteral("teamInbox");
    case ListPart::teamInboxCards: return QStringLiteral("teamInboxCards");
    case ListPart::teamInboxToggle: return QStringLiteral("teamInboxToggle");
    case ListPart::waitingHeader: return QStringLiteral("waitingHeader");
    case ListPart::waitingCards: return QStringLiteral("waitingCards");
    case ListPart::waitingToggle: return QStringLiteral("waitingToggle");
    case ListPart::stillWaiting: return QStringLiteral("stillWaiting");
    case ListPart::letGoLine: return QStringLiteral("letGoLine");
    case ListPart::snoozedLine: return QStringLiteral("snoozedLine");
    case ListPart::finalNotes: return QStringLiteral("finalNotes");
    }
    return {};
}

namespace {

// The day plan card's part (the card draws itself): today's date and the
// button that starts the day, which the part's press also does.
list::ListSection dayPlanCard(const list::PanelListFacts& facts) {
    list::ListSection s = list::listPart(list::ListPart::dayPlan, list::PartMotion::shrinkTop);
    s.title = facts.today;
    s.button = QStringLiteral("Start my day");
    s.help = QStringLiteral("Start today's plan and put this card away");
    return s;
}

} // namespace

// rebuild() runs this inside withTracking, so the reads made here are the ones whose change queues
// the next rebuild. The flags that belong to the small models (updateShown, letGoShown,
// snoozedShown, dayReview, weekReview, restOfToday) keep their false here and are filled in by
// rebuild() afterwards.
list::PanelListFacts list::panelListFacts(AppModel& model, bool simpleRows) {
    PanelListFacts f;
    const Preferences& prefs = coreState(model).prefs();
    f.classicLook = prefs.classicLook;
    f.demoMode = prefs.demoMode;
    f.noSourceConnected = connectedSourceNames(model).empty();
    // An account has to be there as well: the reading flag on its own leaves this false.
    f.readingFirstInbox =
        !sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox();
    // The minute is read so that the list is chosen again as the day ends.
    (void)coreState(model).nowMinute();
    f.dayOver = dayHasWoundDown(model);
    // Uses dayOver from the line before, so the two can't be swapped. With the day over and one
    // card left this is false; with the day over and no card it is true. Before the day is over it
    // is false and the needs-you list isn't looked at.
    f.dayIsDone = f.dayOver && needsYouPointers(model).empty();
    f.allClear = triage::isAllClear(model);
    f.checkedText = triage::checkedText(model);
    // The pattern names the fields (full weekday, full month, day) and the system's locale settles
    // their order and punctuation.
    f.today = zonedSkeletonText(coreState(model).exactNow, QStringLiteral("EEEEMMMMd"), QLocale::system(),
                                QTimeZone::systemTimeZone());
    f.meetingNow = meetingNow(model);
    // Without a meeting prepItems stays empty, and listSections adds no prep cards.
    if (f.meetingNow)
        f.prepItems = sending::prepItems(model, f.meetingNow->id);
    f.justUpdatedTo = listState(model).justUpdatedTo();
    f.showsPolicyNotice = data::policyNoticeDue(model);
    f.snoozed = snoozedLoops(model);
    f.focusedId = focusedListedId(model);
    f.editingLoopIsListed = sending::editingLoopIsListed(model);
    f.putAwayCount = sending::setAsideCount(model);
    f.teamInboxName = triage::teamInboxTitle(model);
    f.teamInboxOpen = listState(model).teamInboxOpen();
    f.foldLeads = day::foldLeads(model, needsYouPointers(model));
    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    // False when nothing is focused. With card "a" focused it is false while "a" is also the shown
    // card and true while "b" is. simpleStack gets it to draw the choice in the compact list.
    f.simpleLookHasChoice = focused && focused != listState(model).shownLoopID();
    // The compact list's simple rows name their people from the simple
    // look's table; it is read only while those rows are drawn.
    if (simpleRows)
        for (const auto& [id, name] : list::simpleRowNames(model))
            f.simpleRowNames.insert(id, name);
    // The two reviews and the rest of today are read from their models by
    // the list's model.
    // The clear state's pill and its extra line.
    f.streak = day::brenvixStreak(model);
    f.clearMoment = ui::clearLine(model);
    f.shareable = day::shareCardContent(model).has_value();
    return f;
}

namespace {

using list::ListPart;
using list::ListSection;
using list::PartMotion;

// The head row: the list's title, "Go through them", "Leave for tomorrow"
// and the "more" menu that puts everything away.
ListSection listHeader(const list::PanelListFacts& facts, const list::PanelListInputs& in) {
    ListSection s = list::listPart(ListPart::listHeader, PartMotion::none);
    // Groups of what others owe the user are passed over, as addList passes over them too. The
    // group found here is therefore the first one addList draws, the one it leaves untitled in one
    // pane because this row already carries its title and count.
    const auto group = std::find_if(in.groups.begin(), in.groups.end(), [](const PromiseLens::Group& g) {
        return g.direction != PromiseLens::Direction::owedToYou;
    });
    if (group != in.groups.end()) {
        s.title = PromiseLens::title(group->direction);
        s.count = qint64(group->loops.size());
    } else {
        // No count is set on this path, so it stays -1 and data() gives the view an empty text
        // instead of a number.
        s.title = facts.dayOver ? QStringLiteral("Still open") : QStringLiteral("Up next");
    }
    // Worked out before the buttons because it shapes both of them: it adds "Leave for tomorrow"
    // and shrinks "Go through them" to its symbol. Before the day is over the first button keeps
    // its words.
    const bool leaveShown = facts.dayOver && facts.editingLoopIsListed;
    if (!in.planDueHere && !facts.classicLook && in.needsYou.size() >= 2)
        s.buttons.push_back({QStringLiteral("goThrough"), QStringLiteral("Go through them"),
                             QStringLiteral("rectangle.stack"),
                             QStringLiteral("One card at a time: Return does it, L puts it off to tomorrow, S skips"),
                             /*iconOnly=*/leaveShown});
    if (leaveShown)
        s.buttons.push_back(
            {QStringLiteral("leaveForTomorrow"), QStringLiteral("Leave for tomorrow"), QStringLiteral("moon.zzz"),
             QStringLiteral("Everything left (but coding agents) comes back with tomorrow's plan, with Undo")});
    // With 0 or 1 cards to put away the menu has no entries and isn't shown. With 5 its entry
    // reads "Not for me: all 5". The count comes from the model and can differ from the count in
    // the heading, since it takes in what the user waits on.
    if (facts.putAwayCount >= 2) {
        s.menuHelp = QStringLiteral("More for everything in the list");
        s.menu.push_back({QStringLiteral("putAwayAll"),
                          QStringLiteral("Not for me: all ") + QString::number(facts.putAwayCount), {},
                          QStringLiteral("Put away everything in the list, waiting on included, with Undo. "
                                         "Agents waiting for an answer stay.")});
    }
    return s;
}

// The fold under a list of `items` folded by `showAll`: nothing below 7
// cards; in two panes the count that can wait with a chevron, else a quiet
// button with the fold label of the hidden cards.
void addCanWaitFold(std::vector<ListSection>& out, const list::PanelListFacts& facts, const PanelViewState& state,
                    const list::PanelListInputs& in, const std::vector<Loop>& items) {
    // This has to come first: the sizes are unsigned, so subtracting kFoldShown from a shorter
    // list would wrap to a huge number, and the iterator into the hidden cards below would run
    // past the end.
    if (!list::folds(items.size()))
        return;
    // With nine cards and six shown, three are left over: the two-pane fold reads "3 can wait".
    const QString rest = QString::number(items.size() - list::kFoldShown);
    ListSection s = list::listPart(ListPart::moreToggle, PartMotion::none);
    if (state.twoPanes) {
        s.look = QStringLiteral("link");
        s.button = rest + QStringLiteral(" can wait");
        s.symbol = QStringLiteral("chevron.right");
        // The button's words stay the same open or closed in two panes; the chevron's turn and the
        // help text tell the two states apart.
        s.turned = state.showAll;
        s.help = state.showAll ? QStringLiteral("Fold away the ") + rest + QStringLiteral(" that can wait")
                               : QStringLiteral("Show the ") + rest + QStringLiteral(" that can wait");
    } else {
        s.look = QStringLiteral("quiet");
        if (state.showAll) {
            s.button = QStringLiteral("Show fewer");
            s.help = QStringLiteral("Show only the first %1").arg(list::kFoldShown);
        } else {
            // The cards past the shown ones, copied because the label is chosen from what is
            // hidden, not from what already stands in the list.
            const std::vector<Loop> hidden(items.begin() + std::ptrdiff_t(list::kFoldShown), items.end());
            // The whole needs-you size goes in, not the size of `items`: within promise groups
            // `items` is just the group the user owes. foldLeads decides between "Show N more" and
            // "that can wait".
            s.button = day::foldLabelFor(hidden, in.needsYou.size(), facts.foldLeads);
            s.help = QStringLiteral("Show everything that needs you");
        }
    }
    out.push_back(s);
}

// The team-inbox section: its heading is the toggle that shows its cards;
// while open, its cards follow the fold with their own show-all flag.
void addTeamInbox(std::vector<ListSection>& out, const list::PanelListFacts& facts, const PanelViewState& state,
                  const list::PanelListInputs& in, bool above) {
    const std::vector<Loop>& team = in.teamInbox;
    const QString count = QString::number(team.size());
    ListSection head = list::listPart(ListPart::teamInbox, PartMotion::none);
    head.title = facts.teamInboxName;
    head.count = qint64(team.size());
    // Room above is wanted only when something stands over the heading. The caller knows that:
    // outside promise groups it counts the needs-you cards, within them the waiting ones as well.
    head.topPadding = above ? 4 : 0;
    head.turned = facts.teamInboxOpen;
    head.symbol = facts.teamInboxOpen ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
    head.help = facts.teamInboxOpen
                    ? QStringLiteral("Hide mail to your team inbox")
                    : QStringLiteral("Show mail to your team inbox. It doesn't count toward what needs you.");
    // The count is part of the spoken name, so "Team, 4" would be read for four cards, whether the
    // section is open or closed.
    head.accessibleName = facts.teamInboxName + QStringLiteral(", ") + count;
    head.accessibleHint = facts.teamInboxOpen ? QStringLiteral("Hides its cards") : QStringLiteral("Shows its cards");
    out.push_back(head);
    // A closed section is its heading alone. Its rows leave the list, so rebuild() lets the
    // section's nested stack go, and opening it again makes a new one.
    if (!facts.teamInboxOpen)
        return;
    ListSection cards = list::listPart(ListPart::teamInboxCards, PartMotion::none);
    const list::StackPlace place{state.twoPanes, in.menuGlass, state.detailBeside};
    // Folds by showAllTeam, apart from showAll and showAllWaiting, so opening this fold leaves the
    // other two as they are.
    cards.rows = list::cardStack(list::foldedRows(team, state.showAllTeam), in.planDueHere, facts.focusedId, place);
    out.push_back(cards);
    // foldToggle may return nothing, and then the section ends with its cards.
    if (auto toggle = list::foldToggle(ListPart::teamInboxToggle, team.size(), state.showAllTeam,
                                       QStringLiteral("Show all the mail to your team inbox")))
        out.push_back(*toggle);
}

// The rows a fold shows: the list itself when it shows whole, so that a
// long list is not copied on every change.
const std::vector<Loop>& shownRows(const std::vector<Loop>& items, bool showAll, std::vector<Loop>& folded) {
    // Returns a reference either to `items` or to `folded`, so both must outlive the use of the
    // result. Callers declare `folded` as a local just before they build the rows. It is filled
    // only when the fold really hides something and is left empty otherwise.
    if (list::shownCount(items.size(), showAll) >= items.size())
        return items;
    folded = list::foldedRows(items, showAll);
    return folded;
}

void addList(std::vector<ListSection>& out, const list::PanelListFacts& facts, const PanelViewState& state,
             const list::PanelListInputs& in) {
    // The states of an empty list (setup, reading, calm and the rest) come from emptyListParts and
    // stand in for the header, the cards and the fold.
    if (in.needsYou.empty()) {
        std::ranges::move(list::emptyListParts(facts, state, in), std::back_inserter(out));
        return;
    }
    // The compact list is one run of cards and nothing more from here: no head row, no promise
    // groups, no fold and no week's review. glanceItems picks the cards it shows.
    if (in.menuGlass) {
        ListSection s = list::listPart(ListPart::cards, PartMotion::none);
        const std::vector<Loop> rows = list::glanceItems(in.needsYou);
        const bool glass = state.glassSea;
        s.stack = glass ? list::StackKind::glass : list::StackKind::simple;
        // simpleRowNames is filled under the same condition, menuGlass without glassSea, that
        // rebuild() works out before it reads the facts. If one of the two conditions changes, the
        // other has to follow, or simple rows are drawn from an empty name table.
        s.rows = glass ? list::glassStack(rows, facts.focusedId)
                       : list::simpleStack(rows, facts.focusedId, facts.simpleRowNames, facts.simpleLookHasChoice);
        out.push_back(s);
        return;
    }
    const list::StackPlace place{state.twoPanes, in.menuGlass, state.detailBeside};
    if (!state.glassSea && facts.weekReview)
        out.push_back(list::listPart(ListPart::weekReview));
    // In two panes there is no head row here, so each promise group carries its own title, the
    // first one included.
    if (!state.twoPanes)
        out.push_back(listHeader(facts, in));
    if (in.groupsOn) {
        // Counts the groups really drawn, not their index in in.groups. If the first entry is one
        // that others owe the user, the second still counts as place 0 and leaves its title to the
        // head row.
        int place_ = 0;
        for (const PromiseLens::Group& group : in.groups) {
            if (group.direction == PromiseLens::Direction::owedToYou)
                continue;
            ListSection s = list::listPart(ListPart::promiseGroup, PartMotion::none);
            const QString title = group.id();
            // The id keeps the group's nested stack from one rebuild to the next, so its rows move
            // and change in place instead of being made anew.
            s.id = QStringLiteral("group:") + title;
            // In one pane the head row carries the first group's title.
            if (place_ > 0 || state.twoPanes) {
                // The row's title is set under the condition, while the id above always holds it.
                // In one pane the first group thus shows no heading of its own but can still be
                // found by its title.
                s.title = title;
                s.count = qint64(group.loops.size());
            }
            // What the user owes folds; the other groups show whole.
            const bool owe = group.direction == PromiseLens::Direction::youOwe;
            std::vector<Loop> folded;
            // Both sides of the choice are const references, so a group that shows whole is handed
            // to cardStack without a copy. Only a folded group fills `folded`.
            s.rows = list::cardStack(owe ? shownRows(group.loops, state.showAll, folded) : group.loops,
                                     in.planDueHere, facts.focusedId, place);
            out.push_back(s);
            // The fold follows its own group directly, so it stands between the groups and not at
            // the end of the list. One showAll flag serves this fold and the one of the ungrouped
            // list.
            if (owe)
                addCanWaitFold(out, facts, state, in, group.loops);
            ++place_;
        }
        return;
    }
    ListSection cards = list::listPart(ListPart::cards, PartMotion::none);
    std::vector<Loop> folded;
    cards.rows =
        list::cardStack(shownRows(in.needsYou, state.showAll, folded), in.planDueHere, facts.focusedId, place);
    out.push_back(cards);
    addCanWaitFold(out, facts, state, in, in.needsYou);
}

} // namespace

// Works from its arguments alone, apart from the helpers it calls, so a choice can be tried out
// with made-up facts. The order of the push_back calls is the order on screen. Only ids tie a part
// to its row in the previous list.
std::vector<ListSection> list::listSections(const PanelListFacts& facts, const PanelViewState& state,
                                            const PanelListInputs& in) {
    std::vector<ListSection> out;

    // 1. The meeting of the moment, unless the plan shown covers it.
    const bool planCoversMeeting =
        facts.meetingNow && in.planHasList && in.plan &&
        std::ranges::any_of(in.plan->sections, [&](const GamePlan::Section& section) {
            return section.meetingID == facts.meetingNow->id;
        });
    if (facts.meetingNow && !planCoversMeeting) {
        // In two panes the meeting part itself is left out of the list, but its prep cards below
        // can still come.
        if (!state.twoPanes) {
            ListSection s = list::listPart(ListPart::meeting, PartMotion::dropIn);
            // The id names the meeting, so when the next meeting takes over, the old row leaves
            // and a new one drops in, rather than one row changing its words. It must match the
            // key built in rebuild(), by which meetingFor hands out the strip.
            s.id = QStringLiteral("meeting:") + facts.meetingNow->id;
            out.push_back(s);
        }
        // A plan that stands for the list keeps these cards out even when it doesn't cover the
        // meeting.
        if (!in.planHasList && !facts.prepItems.empty()) {
            ListSection s = list::listPart(ListPart::prepCards, PartMotion::none);
            s.rows = cardStack(facts.prepItems, in.planDueHere, facts.focusedId,
                               {state.twoPanes, in.menuGlass, state.detailBeside});
            out.push_back(s);
        }
    }

    // 2.-4. The notices of a new version and of the policy.
    if (facts.updateShown)
        out.push_back(list::listPart(ListPart::updateReady));
    // The two notices never stand together: while the policy asks for a look, the note of the
    // update waits.
    if (facts.justUpdatedTo && !facts.showsPolicyNotice) {
        ListSection s = list::listPart(ListPart::updatedNote);
        s.title = *facts.justUpdatedTo;
        out.push_back(s);
    }
    if (facts.showsPolicyNotice)
        out.push_back(list::listPart(ListPart::policyNotice));

    // 5. The feed, or the day and its list.
    if (in.workstreamsHere) {
        // One of three stands here: the workstreams page, else the game plan's feed, else the day
        // with its list. If planHasList is set without a plan, the last one is chosen, so the list
        // isn't left empty.
        out.push_back(list::listPart(ListPart::workstreams));
    } else if (in.planHasList && in.plan) {
        out.push_back(list::listPart(ListPart::gamePlan));
    } else {
        // The plan card and the strip of the rest of today exclude each other. Without a due plan
        // the strip still needs something left of today, no day pane beside the list, no compact
        // list and not the two-pane glass sea.
        if (in.planDueHere)
            out.push_back(dayPlanCard(facts));
        else if (!state.dayBeside && !in.menuGlass && !(state.twoPanes && state.glassSea) && facts.restOfToday)
            out.push_back(list::listPart(ListPart::restOfToday));
        addList(out, facts, state, in);
    }

    // 6.-8. The team inbox, before the waiting section outside promise
    // groups and after it within them; never in the compact list.
    const bool team = !in.teamInbox.empty() && !in.menuGlass;
    // The two calls for the team inbox have opposite groupsOn conditions, so the section comes at
    // most once. The waiting section is chosen between them, and `above` is worked out for the
    // place each call puts it in.
    if (!in.groupsOn && team)
        addTeamInbox(out, facts, state, in, !in.needsYou.empty());
    const std::vector<ListSection> waiting = waitingSection(facts, state, in);
    out.insert(out.end(), waiting.begin(), waiting.end());
    if (in.groupsOn && team)
        addTeamInbox(out, facts, state, in, !in.needsYou.empty() || !in.waiting.empty());

    // 9. The day's review after hours, beside a list that still has cards.
    if (facts.dayOver && !in.needsYou.empty() && !in.anythingToShow && !in.menuGlass && !state.glassSea &&
        facts.dayReview) {
        ListSection s = list::listPart(ListPart::dayReview);
        s.topPadding = 4;
        out.push_back(s);
    }

    // 10.-12. The closing lines.
    if (facts.letGoShown && !in.menuGlass) {
        ListSection s = list::listPart(ListPart::letGoLine);
        s.topPadding = 2;
        out.push_back(s);
    }
    if (facts.snoozedShown && !in.workstreamsHere && !in.menuGlass) {
        ListSection s = list::listPart(ListPart::snoozedLine, PartMotion::none);
        s.topPadding = 2;
        out.push_back(s);
    }
    // Every two-pane list ends with this part, whatever stands above it, so in two panes the
    // result is never empty.
    if (state.twoPanes) {
        ListSection s = list::listPart(ListPart::finalNotes, PartMotion::none);
        s.topPadding = 4;
        out.push_back(s);
    }
    return out;
}

namespace {

// Lets go of the objects kept for rows that are no longer there, after
// `after` milliseconds (a leaving row may still draw from its object while
// it washes out).
template <class Object, class Row>
void letGoOfGone(std::map<QString, Object*>& kept, const std::vector<Row>& rows, int after = 0) {
    // The ids still in use are gathered into a set first, so each kept object is checked by one
    // lookup instead of a walk over all the rows.
    QSet<QString> present;
    present.reserve(qsizetype(rows.size()));
    for (const Row& r : rows)
        present.insert(r.id);
    for (auto it = kept.begin(); it != kept.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // The object itself is the timer's context: if its parent destroys it before the time is
        // up, the timer drops the call and nothing is deleted twice.
        if (after > 0)
            QTimer::singleShot(after, it->second, &QObject::deleteLater);
        else
            it->second->deleteLater();
        // The entry goes at once although the object lives on for a while. A row that comes back
        // within that time finds nothing in the map and gets a new object. erase returns the next
        // entry, which is why the loop has no step of its own.
        it = kept.erase(it);
    }
}

// How long the view of a card whose row went is kept: longer than the row
// takes to wash out.
constexpr int kLeavingCardMs = 1000;

} // namespace

// ---- The card rows of one run

CardStackModel::CardStackModel(AppModel& model, QObject* parent) : FollowingRows(parent), model_(model) {}

CardStackModel::~CardStackModel() = default;

// The kind matters to this model only through its spacing. Two kinds with equal spacing raise no
// signal, so the view doesn't lay out again for nothing.
void CardStackModel::setKind(list::StackKind kind) {
    const double spacing = list::stackSpacing(kind);
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    emit spacingChanged();
}

// The order counts: the prepared rows are noted with the old rows and the old focusedRow_, then
// the rows change, then focusedRow_ is renewed, then the two are compared by id. With a reach of 1
// and rows a, b, c, d, moving the focus from a to c changes the prepared set from a, b to b, c, d:
// a, c and d are told, b is not.
void CardStackModel::follow(std::vector<list::StackRow> fresh) {
    // The rows that make ahead what only a focused card shows, by id, as
    // they stand before.
    QSet<QString> wasPrepared;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (prepared(i))
            wasPrepared.insert(rows_[std::size_t(i)].id);
    FollowingRows::follow(std::move(fresh));
    // The cached row has to be renewed before the next loop, since prepared() measures from it.
    // rowChanged can't tell PreparedRole instead: a row's nearness to the focus can change while
    // the row itself stays the same.
    focusedRow_ = focusedRow();
    for (int i = 0; i < int(rows_.size()); ++i)
        if (prepared(i) != wasPrepared.contains(rows_[std::size_t(i)].id))
            emit dataChanged(index(i), index(i), {PreparedRole});
    // The cards of rows that went are let go once their rows have left.
    letGoOfGone(cards_, rows_, kLeavingCardMs);
}

int CardStackModel::indexOf(const QString& id) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&id](const list::StackRow& r) { return r.id == id; });
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

// Drops one card's view by hand. An unknown id does nothing, and the next cardFor for the same id
// makes a new view. Deletion waits for the event loop, so a handler of the view that is still
// running can finish.
void CardStackModel::releaseCard(const QString& id) {
    const auto it = cards_.find(id);
    if (it == cards_.end())
        return;
    it->second->deleteLater();
    cards_.erase(it);
}

// Views are made the first time a row asks for one, so cards that are never drawn cost nothing.
// The model is the parent and so owns them; the map holds plain pointers that letGoOfGone and
// releaseCard remove. The const_cast is there because data() is const while a parent can't be.
LoopCardView* CardStackModel::cardFor(const QString& id) const {
    auto it = cards_.find(id);
    if (it == cards_.end())
        it = cards_.emplace(id, new LoopCardView(model_, id, const_cast<CardStackModel*>(this))).first;
    return it->second;
}

int CardStackModel::focusedRow() const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [](const list::StackRow& r) { return r.focused; });
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

// Measures the distance to the focused row, which itself counts as prepared. With a reach of 2 and
// the focus on row 5, rows 3 to 7 are prepared. Without a focus there is no centre, so the first
// rows stand in: with the same reach, rows 0 and 1.
bool CardStackModel::prepared(int row) const {
    if (focusedRow_ < 0)
        return row < kPreparedAround;
    return std::abs(row - focusedRow_) <= kPreparedAround;
}

namespace {

QString positionName(RowPosition position) {
    switch (position) {
    case RowPosition::alone: return QStringLiteral("alone");
    case RowPosition::first: return QStringLiteral("first");
    case RowPosition::middle: return QStringLiteral("middle");
    case RowPosition::last: return QStringLiteral("last");
    }
    return QStringLiteral("alone");
}

} // namespace

// Most roles copy what the row was given. CardRole may create the card's view on the way, while
// the title and the counterpart are looked up in the app's model at the time of asking.
QVariant CardStackModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const list::StackRow& row = rows_[std::size_t(index.row())];
    switch (role) {
    case IdRole: return row.id;
    case PositionRole: return positionName(row.position);
    case FocusedRole: return row.focused;
    case CardRole: return QVariant::fromValue(cardFor(row.id));
    case SelectedRole: return row.selected;
    case OpensRole: return row.opens;
    case SpaceAboveRole: return row.spaceAbove;
    case SpaceBelowRole: return row.spaceBelow;
    case SimpleRole: return row.simple;
    case NameRole: return row.name;
    case ChosenRole: return row.chosen;
    case PreparedRole: return prepared(index.row());
    case TitleRole:
    case CounterpartRole: {
        const Loop* loop = findLoop(model_, row.id);
        // The row can outlive its card in the model until the next rebuild. Empty text is given
        // meanwhile.
        if (!loop)
            return QString();
        return role == TitleRole ? loop->displayTitle() : loop->counterpartLabel();
    }
    default: return {};
    }
}

QHash<int, QByteArray> CardStackModel::roleNames() const {
    return {{IdRole, "id"},
            {PositionRole, "position"},
            {FocusedRole, "focused"},
            {CardRole, "card"},
            {TitleRole, "title"},
            {CounterpartRole, "counterpart"},
            {SelectedRole, "selected"},
            {OpensRole, "opens"},
            {SpaceAboveRole, "spaceAbove"},
            {SpaceBelowRole, "spaceBelow"},
            {SimpleRole, "simple"},
            {NameRole, "name"},
            {ChosenRole, "chosen"},
            {PreparedRole, "prepared"}};
}

// Id and card are left out because they don't change while a row keeps its id, and PreparedRole
// because follow() tells it by itself.
void CardStackModel::rowChanged(int row) {
    emit dataChanged(index(row), index(row),
                     {PositionRole, FocusedRole, SelectedRole, OpensRole, SpaceAboveRole, SpaceBelowRole, SimpleRole,
                      NameRole, ChosenRole});
}

// ---- The list's parts

namespace {

// Must name the same parts that delegateOf maps to "cards". A part missing here gets no nested
// stack, and its view would be given null for StackRole.
bool isStack(ListPart part) {
    return part == ListPart::prepCards || part == ListPart::promiseGroup || part == ListPart::cards ||
           part == ListPart::waitingCards || part == ListPart::teamInboxCards;
}

// Plain maps, so QML can read each entry by name. The "key" is what comes back to pressButton.
QVariantList buttonMaps(const std::vector<list::PartButton>& buttons) {
    QVariantList out;
    for (const list::PartButton& b : buttons)
        out.push_back(QVariantMap{{QStringLiteral("key"), b.key},
                                  {QStringLiteral("title"), b.title},
                                  {QStringLiteral("symbol"), b.symbol},
                                  {QStringLiteral("help"), b.help},
                                  {QStringLiteral("iconOnly"), b.iconOnly}});
    return out;
}

// How far beyond the scroll view's edges the card runs make rows, once the
// program has started.
constexpr double kRowsAhead = 200;

} // namespace

// The small models are children of this one and are made before the body runs, because rebuild()
// at its end asks them whether they show. The day plan card's callback looks at openSettings_ when
// it is used, so it also works with a function that setOpenSettings brings later.
PanelListSectionsModel::PanelListSectionsModel(AppModel& model, PanelViewState& state, QObject* parent)
    : FollowingRows(parent), model_(model), state_(state), letGoLine_(new LetGoLineModel(model, this)),
      snoozedLine_(new SnoozedLineModel(model, this)), updateNotice_(new UpdateNoticeModel(model, this)),
      updatedNote_(new UpdatedNoteModel(model, this)), policyNotice_(new PolicyNoticeModel(model, this)),
      dayReviewCard_(new day::DayReviewCardModel(model, this)),
      weekReviewCard_(new day::WeekReviewCardModel(model, this)),
      tomorrowFirstThing_(new day::TomorrowFirstThingModel(model, this)),
      finalNotes_(new day::FinalListNotesModel(model, this)),
      checkedLine_(new triage::LeftOutLineModel(model, this)),
      restOfToday_(new day::RestOfTodayStripModel(model, this)),
      bookOffer_(new day::BookOfferModel(model, this)),
      dayPlanCard_(new DayPlanCardView(model, [this] { if (openSettings_) openSettings_(); }, this)),
      planAskBar_(new day::PlanAskBarModel(model, this)) {
    connect(&state_, &PanelViewState::changed, this, &PanelListSectionsModel::rebuildSoon);
    connect(&coreState(model_), &CoreState::dataAccessChanged, this, [this] {
        // listRead is told at most once. The exchange runs only when the data is open, so a change
        // that leaves it closed doesn't use up the one telling. If the data is open already at
        // construction, the flag set below keeps the signal from ever coming.
        if (dataOpen(model_) && !std::exchange(toldRead_, true))
            emit listRead();
    });
    toldRead_ = dataOpen(model_);
    // The lines' own models say when they show; the list places them.
    connect(letGoLine_, &LetGoLineModel::changed, this, &PanelListSectionsModel::rebuildSoon);
    connect(snoozedLine_, &SnoozedLineModel::changed, this, &PanelListSectionsModel::rebuildSoon);
    connect(updateNotice_, &UpdateNoticeModel::changed, this, &PanelListSectionsModel::rebuildSoon);
    // So do the two review cards.
    connect(dayReviewCard_, &day::DayReviewCardModel::changed, this, &PanelListSectionsModel::rebuildSoon);
    connect(weekReviewCard_, &day::WeekReviewCardModel::changed, this, &PanelListSectionsModel::rebuildSoon);
    // And the strip of the rest of today.
    connect(restOfToday_, &day::RestOfTodayStripModel::changed, this, &PanelListSectionsModel::rebuildSoon);
    finalNotes_->setGlassSea(state_.glassSea);
    connect(&state_, &PanelViewState::changed, this, [this] { finalNotes_->setGlassSea(state_.glassSea); });
    // The look is told when it moved, not each time the list reports a
    // height or a scroll.
    connect(&state_, &PanelViewState::changed, this, [this] {
        if (toldLook_.news(*this, &PanelListSectionsModel::lookChanged))
            emit lookChanged();
    });
    // Asked once here with the answer dropped: nobody outside can be connected during
    // construction, and later answers are measured from this look.
    toldLook_.news(*this, &PanelListSectionsModel::lookChanged);
    afterStart(this, [this] {
        // The rows made beyond the edges are held back until after the start, so the first showing
        // makes fewer of them.
        rowsAhead_ = kRowsAhead;
        emit rowsAheadChanged();
    });
    // Comes last, since it uses the small models, the connections and the glass sea setting made
    // above.
    rebuild();
}

PanelListSectionsModel::~PanelListSectionsModel() = default;

QVariantMap PanelListSectionsModel::metrics() {
    return {{QStringLiteral("headSpacing"), 4},   {QStringLiteral("labelInset"), 12},
            {QStringLiteral("menuGlyphSize"), 11}, {QStringLiteral("chevronSize"), 10},
            {QStringLiteral("trailingPadding"), 12}, {QStringLiteral("foldSpacing"), 5},
            {QStringLiteral("foldPadding"), 10},
            // A toggle whose chevron follows its words ("Your day"): 4 apart,
            // the chevron at 9 points whatever the text size.
            {QStringLiteral("trailingSpacing"), 4}, {QStringLiteral("trailingSymbolSize"), 9},
            {QStringLiteral("menuPaddingX"), 4},  {QStringLiteral("menuPaddingY"), 3},
            {QStringLiteral("rowRadius"), 6},     {QStringLiteral("simplePadding"), 6},
            {QStringLiteral("simpleInset"), 10},  {QStringLiteral("simpleSpacing"), 6},
            {QStringLiteral("simpleNameShare"), 0.4},
            // How long a card row the focus may reach next stands before it
            // makes ahead what only a focused card shows.
            {QStringLiteral("prepareAfterMs"), 400},
            // The plan ask bar under the list: its padding at the sides and
            // below, and its widest.
            {QStringLiteral("askBarSide"), 12},   {QStringLiteral("askBarBelow"), 8},
            {QStringLiteral("askBarWidest"), 600},
            // The clear state's pill.
            {QStringLiteral("pill"), day::bookPiecesLayout()}};
}

// Rebuilds straight away, so the rows match the new inputs when this returns. A rebuild already
// queued is called off, because rebuild() clears rebuildQueued_.
void PanelListSectionsModel::setInputs(list::PanelListInputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
}

void PanelListSectionsModel::setOpenSettings(std::function<void()> open) {
    openSettings_ = std::move(open);
    if (openSettings_)
        policyNotice_->openSettings = openSettings_;
    // Unlike the policy notice above, the checked rows are also given an empty function.
    finalNotes_->checkedRows()->setOpenSettings(openSettings_);
    for (int i = 0; i < int(rows_.size()); ++i) {
        // Whether setup's button works depends on openSettings_ and not on anything in the row, so
        // comparing old and new rows wouldn't notice the change. The two roles are told by hand.
        if (rows_[std::size_t(i)].part == list::ListPart::setupState)
            emit dataChanged(index(i), index(i), {ButtonEnabledRole, DisabledBecauseRole});
    }
}

void PanelListSectionsModel::rebuildSoon() {
    if (rebuildQueued_)
        return;
    // Gathers changes: three signals in one turn of the event loop queue one call and rebuild
    // once. The queued call also keeps a signal sent in the middle of rebuild() from starting
    // another inside it. With this object as its context, the call is dropped if the object is
    // destroyed first.
    rebuildQueued_ = true;
    // A rebuild made meanwhile (new inputs) has read the model afresh.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (rebuildQueued_)
                rebuild();
        },
        Qt::QueuedConnection);
}

void PanelListSectionsModel::rebuild() {
    // Cleared before anything is read, so a change that arrives during the rebuild queues a
    // further one instead of being lost.
    rebuildQueued_ = false;
    list::PanelListFacts facts;
    // The compact list without the glass sea draws its cards as simple rows.
    const bool simpleRows = inputs_.menuGlass && !state_.glassSea;
    // Assigning the new tracking replaces the one of the last rebuild. Just the facts are tracked;
    // the small models asked below have changed signals that already lead to rebuildSoon.
    tracking_ = withTracking([&] { facts = list::panelListFacts(model_, simpleRows); }, [this] { rebuildSoon(); });
    facts.updateShown = updateNotice_->shown();
    facts.letGoShown = letGoLine_->shown();
    facts.snoozedShown = snoozedLine_->shown();
    facts.dayReview = dayReviewCard_->hasReview();
    facts.weekReview = weekReviewCard_->hasReview();
    facts.restOfToday = restOfToday_->shown();
    checkedLine_->setLead(facts.checkedText);
    bookOffer_->refresh();
    std::vector<list::ListSection> fresh = list::listSections(facts, state_, inputs_);

    // The strip of the rest of today starts closed each time its part comes.
    const bool restShown = std::ranges::any_of(
        fresh, [](const list::ListSection& s) { return s.part == list::ListPart::restOfToday; });
    // If toggle() tells a change, that only queues another rebuild. By then restWasShown_ is true,
    // so the strip isn't closed a second time, nor when the user opens it later while it stays in
    // the list.
    if (restShown && !restWasShown_ && restOfToday_->expanded())
        restOfToday_->toggle();
    restWasShown_ = restShown;

    // The meeting strip, or in the classic look the meeting card, follows
    // the meeting of the moment: only the one that shows is made, since each
    // reads the meeting's notes and last mail.
    const QString meetingKey = facts.meetingNow ? QStringLiteral("meeting:") + facts.meetingNow->id : QString();
    // The check for a meeting matters: with the classic look on and no meeting there is no card,
    // and without the check every rebuild would take the look for turned. With a meeting,
    // switching to the classic look while the strip shows compares true with false and makes the
    // card.
    const bool lookTurned = facts.meetingNow && facts.classicLook != bool(meetingCard_);
    // Three things need a new view: another meeting or none, another wrapping, another look. All
    // the rest goes through setMeeting below, which keeps the view and what it has open.
    if (meetingKey != meetingKey_ || inputs_.menuGlass != meetingWraps_ || lookTurned) {
        meetingWraps_ = inputs_.menuGlass;
        if (meeting_)
            meeting_->deleteLater();
        if (meetingCard_)
            meetingCard_->deleteLater();
        const bool card = facts.meetingNow && facts.classicLook;
        // At most one of the two is ever set. Old ones go by deleteLater, so a view still bound to
        // one in this turn doesn't lose it midway.
        meeting_ = facts.meetingNow && !card
                       ? new MeetingStripView(model_, *facts.meetingNow, inputs_.menuGlass, this)
                       : nullptr;
        meetingCard_ = card ? new MeetingCardView(model_, *facts.meetingNow, this) : nullptr;
        meetingKey_ = meetingKey;
    } else if (facts.meetingNow) {
        // The same meeting as the calendar now has it: moved, renamed.
        if (meeting_)
            meeting_->setMeeting(*facts.meetingNow);
        if (meetingCard_)
            meetingCard_->setMeeting(*facts.meetingNow);
    }

    // The game plan's feed follows the plan while its part shows; each time
    // the part comes it gets a new feed (nothing shown in full, the waits
    // closed). The last feed stays until then, so a view leaving the list
    // is never left with none.
    const bool feedShown = std::ranges::any_of(
        fresh, [](const list::ListSection& s) { return s.part == list::ListPart::gamePlan; });
    // Over four rebuilds in which the part is shown, shown, away and shown again, the feed is
    // made, given the new plan, left alone, and replaced by a new one.
    if (feedShown && inputs_.plan) {
        if (gamePlanFeed_ && feedWasShown_) {
            gamePlanFeed_->setPlan(*inputs_.plan);
        } else {
            if (gamePlanFeed_)
                gamePlanFeed_->deleteLater();
            gamePlanFeed_ = new day::GamePlanFeedModel(model_, *inputs_.plan, this);
            emit gamePlanFeedChanged();
        }
    }
    feedWasShown_ = feedShown && inputs_.plan;

    // The workstreams page, while it stands for the list; each time it comes
    // it is a new page (nothing opened or unfolded), which brings the map up
    // to date.
    const bool workstreamsShown = std::ranges::any_of(
        fresh, [](const list::ListSection& s) { return s.part == list::ListPart::workstreams; });
    // The page is made only on the step from not shown to shown, and before follow() below adds
    // its row, so the row's view finds it. Without a maker in the wiring nothing is made.
    if (workstreamsShown && !workstreamsWereShown_ && appWiring().workstreamsPage) {
        if (workstreamsPage_)
            workstreamsPage_->deleteLater();
        workstreamsPage_ = appWiring().workstreamsPage(model_, this);
        emit workstreamsPageChanged();
    }
    workstreamsWereShown_ = workstreamsShown;

    // The day plan card follows the model only while its part shows, and is
    // brought up to date before its part comes back.
    dayPlanCard_->setDrawn(std::ranges::any_of(
        fresh, [](const list::ListSection& s) { return s.part == list::ListPart::dayPlan; }));

    // Each run of cards keeps its nested rows by key.
    for (const list::ListSection& s : fresh) {
        if (!isStack(s.part))
            continue;
        // A reference into the map: a new id gets a null entry, which the next lines fill, while a
        // known id keeps its stack and with it the card views of the rows that stay.
        CardStackModel*& stack = stacks_[s.id];
        if (!stack)
            stack = new CardStackModel(model_, this);
        stack->setKind(s.stack);
        stack->follow(s.rows);
    }
    // The stacks are filled before this and removed after it. A new row's view asks for StackRole
    // as soon as the row is there, and a leaving row needs its stack until the row is gone.
    // `fresh` is moved from here on and must not be read again.
    follow(std::move(fresh));
    // A stack that goes takes along the card views still parented to it.
    letGoOfGone(stacks_, rows_);
}

// Null for a part that isn't made of cards, which data() passes on to the view as it is.
CardStackModel* PanelListSectionsModel::stack(const QString& key) const {
    const auto it = stacks_.find(key);
    return it == stacks_.end() ? nullptr : it->second;
}

// Only the row of the present meeting gets the strip. Any other key gets null, and so does the
// present one while the classic look's card stands in its place.
MeetingStripView* PanelListSectionsModel::meetingFor(const QString& key) const {
    return key == meetingKey_ ? meeting_.data() : nullptr;
}

namespace {

// The view that draws a part.
QString delegateOf(ListPart part) {
    // Several parts share one view and differ just in their texts and roles, as the four states of
    // an empty list do. A new part needs a case here: there is no default, and a value that
    // reaches the end breaks the promise made by Q_UNREACHABLE.
    switch (part) {
    case ListPart::meeting: return QStringLiteral("meeting");
    case ListPart::prepCards:
    case ListPart::promiseGroup:
    case ListPart::cards:
    case ListPart::waitingCards:
    case ListPart::teamInboxCards: return QStringLiteral("cards");
    case ListPart::teamInbox: return QStringLiteral("teamInbox");
    case ListPart::updateReady: return QStringLiteral("update");
    case ListPart::updatedNote: return QStringLiteral("updatedNote");
    case ListPart::policyNotice: return QStringLiteral("policyNotice");
    case ListPart::letGoLine: return QStringLiteral("letGo");
    case ListPart::snoozedLine: return QStringLiteral("snoozed");
    case ListPart::dayReview: return QStringLiteral("dayReview");
    case ListPart::weekReview: return QStringLiteral("weekReview");
    case ListPart::finalNotes: return QStringLiteral("finalNotes");
    case ListPart::restOfToday: return QStringLiteral("restOfToday");
    case ListPart::gamePlan: return QStringLiteral("gamePlan");
    case ListPart::dayPlan: return QStringLiteral("dayPlan");
    case ListPart::bookOffer: return QStringLiteral("bookOffer");
    case ListPart::setupState:
    case ListPart::readingState:
    case ListPart::celebration:
    case ListPart::calmState: return QStringLiteral("state");
    case ListPart::listHeader:
    case ListPart::waitingHeader: return QStringLiteral("head");
    case ListPart::moreToggle:
    case ListPart::waitingToggle:
    case ListPart::teamInboxToggle:
    case ListPart::yourDay: return QStringLiteral("toggle");
    case ListPart::checkedLine: return QStringLiteral("checkedLine");
    case ListPart::stillWaiting: return QStringLiteral("line");
    case ListPart::workstreams: return QStringLiteral("workstreams");
    case ListPart::shareClear: return QStringLiteral("shareClear");
    }
    Q_UNREACHABLE();
    return {};
}

// The file of the view that draws a part of the kind `delegate`: the parts
// most lists show are made with the list's view and have none; the others
// come from their files the first time a list has them.
QString partView(const QString& delegate) {
    // The keys must be spelled as delegateOf gives them. A name not found yields an empty string,
    // which reads as "made with the list's view", so a misspelt key would not be noticed here.
    // "cards", "head", "finalNotes" and "shareClear" are absent on purpose of that rule.
    static const std::map<QString, QString> files{
        {QStringLiteral("state"), QStringLiteral("PanelSectionState.qml")},
        {QStringLiteral("teamInbox"), QStringLiteral("PanelSectionTeamInbox.qml")},
        {QStringLiteral("letGo"), QStringLiteral("ListPartLetGo.qml")},
        {QStringLiteral("snoozed"), QStringLiteral("ListPartSnoozed.qml")},
        {QStringLiteral("update"), QStringLiteral("ListPartUpdate.qml")},
        {QStringLiteral("updatedNote"), QStringLiteral("ListPartUpdatedNote.qml")},
        {QStringLiteral("policyNotice"), QStringLiteral("ListPartPolicyNotice.qml")},
        {QStringLiteral("gamePlan"), QStringLiteral("ListPartGamePlan.qml")},
        {QStringLiteral("dayReview"), QStringLiteral("ListPartDayReview.qml")},
        {QStringLiteral("weekReview"), QStringLiteral("ListPartWeekReview.qml")},
        {QStringLiteral("restOfToday"), QStringLiteral("ListPartRestOfToday.qml")},
        {QStringLiteral("toggle"), QStringLiteral("PanelSectionToggle.qml")},
        {QStringLiteral("line"), QStringLiteral("PanelSectionLine.qml")},
        {QStringLiteral("checkedLine"), QStringLiteral("PanelCheckedLine.qml")},
        {QStringLiteral("meeting"), QStringLiteral("PanelSectionMeeting.qml")},
        {QStringLiteral("bookOffer"), QStringLiteral("ListPartBookOffer.qml")},
        {QStringLiteral("dayPlan"), QStringLiteral("ListPartDayPlan.qml")},
        {QStringLiteral("workstreams"), QStringLiteral("ListPartWorkstreams.qml")},
    };
    const auto it = files.find(delegate);
    return it == files.end() ? QString() : it->second;
}

// How a state of the empty list is framed: the room above and below it
// off the glass card, whether it sits on the glass card in the glass look,
// and whether the logo mark heads it.
QVariantMap stateLook(ListPart part) {
    // Given for any part that is asked, but the numbers are meant for the four that draw as
    // "state". Setup differs most: more room, wider spacing and the logo. The calm state has a
    // caption line that turns to body text on glass, while the celebration's is body text in both.
    const bool setup = part == ListPart::setupState;
    const bool celebration = part == ListPart::celebration;
    // The celebration's title is the serif display and its line body text;
    // the calm state's single line in the glass look is body text too. The
    // other titles are 15-point semibold (-1), the other lines captions.
    const int detailFont = int(celebration ? ThemeFont::body : ThemeFont::caption);
    return {{QStringLiteral("titleFont"), celebration ? int(ThemeFont::serifDisplay) : -1},
            {QStringLiteral("detailFont"), detailFont},
            {QStringLiteral("glassDetailFont"), part == ListPart::calmState ? int(ThemeFont::body) : detailFont},
            // Setup's and reading's lines keep 16 points clear at each side.
            {QStringLiteral("detailInset"), setup || part == ListPart::readingState ? 16 : 0},
            {QStringLiteral("faintAbove"), celebration ? 1 : 0},
            {QStringLiteral("top"), setup ? 24 : 16},
            {QStringLiteral("bottom"), setup ? 24 : 12},
            {QStringLiteral("onGlass"), true},
            {QStringLiteral("logo"), setup},
            {QStringLiteral("busy"), part == ListPart::readingState},
            {QStringLiteral("spacing"), setup ? 10 : 6},
            {QStringLiteral("cardPadX"), 12},
            {QStringLiteral("cardPadY"), 14},
            {QStringLiteral("cardAbove"), 4},
            {QStringLiteral("cardRadius"), 14}};
}

QString motionName(PartMotion motion) {
    switch (motion) {
    case PartMotion::none: return QStringLiteral("none");
    case PartMotion::fade: return QStringLiteral("fade");
    case PartMotion::dropIn: return QStringLiteral("dropIn");
    case PartMotion::shrinkTop: return QStringLiteral("shrinkTop");
    case PartMotion::shrinkCentre: return QStringLiteral("shrinkCentre");
    }
    return {};
}

} // namespace

QVariant PanelListSectionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const list::ListSection& s = rows_[std::size_t(index.row())];
    // Setup is the one part whose button opens the settings; for the others ButtonEnabledRole is
    // true.
    const bool needsSettings = s.part == ListPart::setupState;
    switch (role) {
    case KeyRole: return s.id;
    case PartRole: return list::listPartName(s.part);
    case DelegateRole: return delegateOf(s.part);
    case TitleRole: return s.title;
    case DetailRole: return s.detail;
    case FaintRole: return s.faint;
    case ButtonRole: return s.button;
    case HelpRole: return s.help;
    case SymbolRole: return s.symbol;
    // A count of 0 is shown as "0"; only a negative one, the default, gives an empty text.
    case CountRole: return s.count < 0 ? QString() : QString::number(s.count);
    case TopPaddingRole: return s.topPadding;
    case ButtonEnabledRole: return !needsSettings || bool(openSettings_);
    case DisabledBecauseRole:
        return needsSettings && !openSettings_ ? QStringLiteral("Settings can't be opened from here") : QString();
    case MotionRole: return motionName(s.motion);
    case StackRole: return QVariant::fromValue(stack(s.id));
    case MeetingRole: return QVariant::fromValue(meetingFor(s.id));
    case MeetingCardRole:
        // The mirror of meetingFor: for the present meeting one of the two roles is null,
        // depending on the look.
        return QVariant::fromValue(s.id == meetingKey_ ? meetingCard_.data() : static_cast<MeetingCardView*>(nullptr));
    case ButtonsRole: return buttonMaps(s.buttons);
    case MenuRole: return buttonMaps(s.menu);
    case MenuHelpRole: return s.menuHelp;
    case LookRole: return s.look;
    case TurnedRole: return s.turned;
    case AccessibleNameRole: return s.accessibleName;
    case AccessibleHintRole: return s.accessibleHint;
    case PillRole: return s.pill;
    case StateLookRole: return stateLook(s.part);
    // Goes by way of the delegate's name: calmState gives "state", which gives
    // PanelSectionState.qml.
    case ViewRole: return partView(delegateOf(s.part));
    default: return {};
    }
}

// The files the present rows need, each once and in list order. A list with a moreToggle and a
// waitingToggle names PanelSectionToggle.qml a single time, and parts without a file add nothing.
std::vector<QString> PanelListSectionsModel::partViews() const {
    std::vector<QString> views;
    for (const auto& row : rows_)
        if (QString view = partView(delegateOf(row.part)); !view.isEmpty() && std::ranges::find(views, view) == views.end())
            views.push_back(std::move(view));
    return views;
}

QHash<int, QByteArray> PanelListSectionsModel::roleNames() const {
    return {{KeyRole, "key"},
            {PartRole, "part"},
            {DelegateRole, "delegate"},
            {ViewRole, "view"},
            {TitleRole, "title"},
            {DetailRole, "detail"},
            {FaintRole, "faint"},
            {ButtonRole, "button"},
            {HelpRole, "help"},
            {SymbolRole, "symbol"},
            {CountRole, "count"},
            {TopPaddingRole, "topPadding"},
            {ButtonEnabledRole, "buttonEnabled"},
            {DisabledBecauseRole, "disabledBecause"},
            {MotionRole, "motion"},
            {StackRole, "stack"},
            {MeetingRole, "meeting"},
            {MeetingCardRole, "meetingCard"},
            {ButtonsRole, "buttons"},
            {MenuRole, "menu"},
            {MenuHelpRole, "menuHelp"},
            {LookRole, "look"},
            {TurnedRole, "turned"},
            {AccessibleNameRole, "accessibleName"},
            {AccessibleHintRole, "accessibleHint"},
            {PillRole, "pill"},
            {StateLookRole, "stateLook"}};
}

// No roles are named, which tells views to read all of them again.
void PanelListSectionsModel::rowChanged(int row) { emit dataChanged(index(row), index(row)); }

// Looks the part up by id in the rows as they stand, so a press on a row that has just left does
// nothing. The part is read before the action runs and `at` isn't used after it, because the
// action can lead to new rows.
void PanelListSectionsModel::press(const QString& key) {
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.id == key; });
    if (at == rows_.end())
        return;
    switch (at->part) {
    // Both folds of the needs-you cards flip this one flag. The new list doesn't come from here:
    // the state's change signal queues the rebuild.
    case ListPart::moreToggle: state_.set(&PanelViewState::showAll, !state_.showAll); break;
    case ListPart::waitingToggle: state_.set(&PanelViewState::showAllWaiting, !state_.showAllWaiting); break;
    case ListPart::teamInboxToggle: state_.set(&PanelViewState::showAllTeam, !state_.showAllTeam); break;
    case ListPart::teamInbox:
        // Whether the section is open is kept in the app's list state and not in the panel's view
        // state like the folds.
        listState(model_).setTeamInboxOpen(!listState(model_).teamInboxOpen());
        break;
    case ListPart::yourDay: state_.set(&PanelViewState::showsDayReview, true); break;
    case ListPart::setupState: list::openAccountSettings(model_, openSettings_); break;
    case ListPart::dayPlan:
        markPlanStarted(model_);
        break;
    default: break;
    }
}

void PanelListSectionsModel::pressButton(const QString& key, const QString& button) {
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.id == key; });
    if (at == rows_.end())
        return;
    const auto offered = [&](const std::vector<list::PartButton>& buttons) {
        return std::any_of(buttons.begin(), buttons.end(), [&](const list::PartButton& b) { return b.key == button; });
    };
    // Only what the part offers now is run.
    if (!offered(at->buttons) && !offered(at->menu))
        return;
    if (button == QLatin1String("savePicture") || button == QLatin1String("copyPicture")) {
        // The content is read again at the press, so the picture shows the day as it is now. If
        // there is no longer anything to share, the press does nothing. The key goes along to tell
        // saving from copying.
        if (const std::optional<day::ShareCardContent> content = day::shareCardContent(model_))
            day::shareClearPicture(model_, *content, button);
    } else if (button == QLatin1String("trySample"))
        google::setDemoMode(model_, true);
    else if (button == QLatin1String("goThrough"))
        day::startDeck(model_, /*oldOnly=*/false);
    else if (button == QLatin1String("leaveForTomorrow"))
        sending::leaveForTomorrow(model_);
    else if (button == QLatin1String("putAwayAll"))
        sending::dismissEverything(model_);
    else if (button == QLatin1String("stopWaitingOnAll"))
        sending::stopWaitingOnAll(model_);
}

void PanelListSectionsModel::stateShown(const QString& key) {
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.id == key; });
    if (at == rows_.end() || at->part != ListPart::readingState || !listState(model_).notifier) return;
    // The lambda captures nothing and takes what it needs as parameters, which are copied into the
    // coroutine. Captures would live in the lambda object, which is gone at the end of this
    // statement while the coroutine still waits. The shared pointer keeps the notifier alive
    // meanwhile.
    handOff(
        [](QPointer<PanelListSectionsModel> self, std::shared_ptr<Notifier> notifier) -> QCoro::Task<> {
            QCoro::Task<Notifier::Authorization> asking = notifier->notificationSettings();
            const Notifier::Authorization answer = co_await asking;
            // The panel may have been closed while the answer was on its way; the QPointer is null
            // then and no state is touched.
            if (!self)
                co_return;
            // Provisional permission counts as allowed. Any other answer, also one where the user
            // hasn't been asked yet, sets false.
            self->state_.set(&PanelViewState::notificationsAllowed,
                             answer == Notifier::Authorization::authorized ||
                                 answer == Notifier::Authorization::provisional);
        }(QPointer<PanelListSectionsModel>(this), listState(model_).notifier),
        "notification check");
}

void PanelListSectionsModel::openCard(const QString& id) {
    const Loop* loop = findLoop(model_, id);
    // A coding agent's turn isn't opened in the window, nor is an id the model no longer has.
    if (!loop || loop->isCodingAgentTurn())
        return;
    list::openInWindow(model_, id);
}

void PanelListSectionsModel::tapSimpleRow(const QString& id) {
    if (!findLoop(model_, id)) return;
    // The focus moves first and the window opens after it. For a coding agent's turn openCard
    // returns early, so the tap only focuses the row.
    list::focusLoop(model_, id);
    openCard(id);
}

void PanelListSectionsModel::reportRowRect(const QString& id, double x, double y, double width, double height) {
    const QRectF rect(x, y, width, height);
    // Keeps repeated reports of the same place quiet. An unknown id compares with an empty
    // rectangle.
    if (rowRects_.value(id) == rect)
        return;
    // A height of 0 or less means the row is gone. For a known id the entry is removed and the
    // flat rectangle is still told, so listeners learn of it. For an unknown id, such as a report
    // of 0, 40, 300, 0, remove finds nothing and no signal is sent.
    if (rect.height() > 0)
        rowRects_.insert(id, rect);
    else if (!rowRects_.remove(id))
        return;
    emit rowRectReported(id, rect);
}

void PanelListSectionsModel::wantRow(const QString& id) { emit rowWanted(id); }

} // namespace brx
