/*
 * Drives sending::undoLast against a model on a fixed clock and checks that the action behind the
 * current toast is taken back. In the table test a case changes the model and leaves a toast
 * saying how to reverse it, then undo() runs the reversal and one pass of posted events. Seen
 * snapshots taken before the action and after the undo are compared, so a case adds checks of its
 * own only for what the snapshot leaves out. The toast has to be up before undo() is called, since
 * without one nothing happens. The remaining tests cover the toast's age, a closed day, newer
 * messages, cards gone from the list, the limit on kept holds and the menu's way in.
 */
#include "day/UndoLast.h"
#include "ai/WritingMemoryActions.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelDefaults.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/FirstThing.h"
#include "model/records/Interaction.h"
#include "model/records/JoinedReport.h"
#include "model/records/MovedHold.h"
#include "model/records/TrackedUsage.h"
#include "platform/UserDefaults.h"
#include "shell/MenuCommands.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "triage/Answers.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Offsets from this are in seconds, so kUndoNow - 3600 is an hour earlier. Code that reads the
// model's clock gets exactly this value, which lets the tests compare stamps for equality.
constexpr Timestamp kUndoNow{800000000};

// A model on a fake clock at kUndoNow with user defaults in a temporary
// folder, and the list every case starts from: two open replies, a fix card
// with one reporter, a card closed earlier, a report card last.
struct UndoWorld {
    // Comes before defaults because the initializer of defaults calls home.filePath(), and members
    // are initialized in the order they are declared.
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    // Linear, which refuses to delete an issue.
    test::FakeHttpServer linear;
    HttpClient http;
    // Declared last so that it is destroyed first: the environment it is made from holds plain
    // pointers to defaults and http, and the address of the fake server.
    ModelHolder model;

    UndoWorld() {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        env.endpoints.linear = linear.url(QStringLiteral("/linear"));
        env.http = &http;
        // The refusal is in the body while the status is 200, so the removal fails only if the
        // success field is read.
        linear.on("POST", QStringLiteral("/linear/graphql"),
                  test::FakeHttpServer::Reply::json(200, R"({"data":{"issueDelete":{"success":false}}})"));
        model = makeModel(env);
        test::setNow(*model, kUndoNow);
        AppModel& m = *model;
        Loop fromTool = reply("b", "Bo Chen", "bo@y.com");
        // Only this card has a connector. The connector's case relies on completed being unset
        // here, since that is the state undo has to return to.
        fromTool.connector = ConnectorRef{q("c1"), q("Tasks"), q("checklist"), q("i1"), {}, {}, {}};
        // The order counts, because Seen compares the loops as a vector. A report card that is
        // removed and then brought back has to end up last again, not just somewhere in the list.
        coreState(m).setLoops(
            {reply("a", "Ana Lima", "ana@x.com"), fromTool, fixCard(), closedCard(), reportCard()});
        listState(m).setInteractions({closedInteraction()});
        // The lists start filled, so an undo that emptied one instead of taking off the added
        // entry would show as a difference. The entry y.com is the one a case moves from
        // broughtInFrom to neverFrom.
        coreState(m).mutatePrefs([](Preferences& p) {
            p.fewerFromPeople = {q("cy@z.com")};
            p.neverFrom = {q("news.com")};
            p.broughtInFrom = {q("y.com")};
            p.notWaitingOn = {q("Invoice")};
        });
    }

    static Loop reply(const char* id, const char* name, const char* email) {
        Loop l = test::loop(q(id));
        l.counterpart = q(name);
        l.counterpartEmail = q(email);
        l.addedAt = Timestamp{kUndoNow - 3600};
        return l;
    }
    // The time is passed as it is, not as an offset from kUndoNow: the cases use 1000 and 2000.
    static FixReporter reporter(const char* name, const char* words, double at) {
        FixReporter r;
        r.name = q(name);
        r.words = q(words);
        r.reportedAt = Timestamp{at};
        return r;
    }
    // The reporter list must hold at least one entry, because the case that joins a report calls
    // front() on it.
    static Loop fixCard() {
        Loop l = test::loop(q("fix"), Loop::Kind::promise);
        PromiseRef promise;
        promise.reporters = FixReporterList{reporter("Dee", "It crashes", 1000)};
        l.promise = promise;
        l.addedAt = Timestamp{kUndoNow - 3600};
        return l;
    }
    static Loop closedCard() {
        Loop l = reply("old", "Eve Park", "eve@x.com");
        l.status = Loop::Status::done;
        l.resolution = q("Marked done");
        l.closedAt = kUndoNow; // an undone bring-back closes it again now
        return l;
    }
    // How the card closed earlier ended with its person.
    static Interaction closedInteraction() {
        // Built from constants, so each call gives an equal value. The seeded record and the copy
        // that the bring-back case puts in its toast therefore match when Seen compares them.
        return Interaction{q("old"),        q("eve@x.com"),       q("Eve Park"),      LoopSource::gmail,
                           LoopKind::reply, Interaction::Outcome::done, Timestamp{kUndoNow - 7200}, kUndoNow - 60, {}};
    }
    static Loop reportCard() {
        Loop l = reply("rep", "Fay Ito", "fay@c.com");
        l.addedAt = Timestamp{kUndoNow - 60};
        return l;
    }

    // Returns a copy, which a case can put in a toast before it changes the card. An unknown id
    // gives a default Loop rather than a failure, so a test that cares whether the card exists
    // should use findLoop.
    Loop card(const char* id) const {
        const Loop* found = findLoop(*model, q(id));
        return found ? *found : Loop{};
    }
    void change(const char* id, const std::function<void(Loop&)>& f) { changeLoop(*model, q(id), f); }
    // An id that isn't in the list erases nothing and reports nothing.
    void remove(const char* id) {
        coreState(*model).mutateLoops([&](std::vector<Loop>& list) {
            std::erase_if(list, [&](const Loop& l) { return l.id == q(id); });
        });
    }
    // A toast of an action, as the action would show it.
    Toast toast() const { return Toast::plain(q("Done"), kUndoNow - 3); }
    void show(Toast t) { coreState(*model).setToast(std::move(t)); }
    // Gives the id of the new activity entry, which a case puts in the toast's logged list so that
    // undo can find the entry again. The id is an empty string if nothing was recorded.
    QString log(Activity::Kind kind, const char* id) {
        return data::recordActivity(*model, kind, card(id)).value_or(QString());
    }
    // A single pass runs what is already posted. Work that waits for an answer from the fake
    // server can take longer, so its case spins until the result shows.
    void undo() {
        sending::undoLast(*model);
        QCoreApplication::processEvents(); // the follow-up tasks
    }
};

// What undo must leave as it was before the action. `reopenedAt` is left
// out: undoing a close stamps it.
struct Seen {
    std::vector<Loop> loops;
    TextList fewer, never, broughtIn, notWaitingOn, taught;
    TextList activity;
    std::vector<Interaction> interactions;
    std::vector<QString> deferred;

    static Seen of(const AppModel& m) {
        Seen s;
        s.loops = coreState(m).loops();
        // Works on the copy in s, so the stamp stays on the model's own card. That is why a case
        // can still check that reopenedAt equals kUndoNow after the snapshots compared equal.
        for (Loop& l : s.loops)
            l.reopenedAt.reset();
        const Preferences& p = coreState(m).prefs();
        s.fewer = p.fewerFromPeople;
        s.never = p.neverFrom;
        s.broughtIn = p.broughtInFrom;
        s.notWaitingOn = p.notWaitingOn;
        // No list and an empty list count as the same, so undoing the first taught rule may leave
        // either one behind.
        s.taught = listState(m).writing().taught.value_or(TextList{});
        // Entries are compared by id and order only; a change inside an entry would not show here.
        for (const Activity& a : listState(m).activity())
            s.activity.push_back(a.id);
        s.interactions = listState(m).interactions();
        // Only the ids are kept. The test of newer versions compares the waiting loop itself.
        for (const auto& [id, loop] : coreState(m).deferredIncoming())
            s.deferred.push_back(id);
        return s;
    }
    // Compares member by member, and the vectors element by element, so a different order counts
    // as a difference.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Names what differs, for the failure message.
QString differences(const Seen& a, const Seen& b) {
    QStringList out;
    if (a.loops != b.loops) {
        out << q("loops");
        // Goes only as far as the shorter list, so it can't read past either end; a difference in
        // length is added as (count). If undo left an extra card at the end, the message would
        // read "loops, (count)". An extra card further up would also name the cards that moved
        // down.
        for (std::size_t i = 0; i < std::min(a.loops.size(), b.loops.size()); ++i)
            if (!(a.loops[i] == b.loops[i]))
                out << a.loops[i].id;
        if (a.loops.size() != b.loops.size())
            out << q("(count)");
    }
    if (a.fewer != b.fewer) out << q("fewerFromPeople");
    if (a.never != b.never) out << q("neverFrom");
    if (a.broughtIn != b.broughtIn) out << q("broughtInFrom");
    if (a.notWaitingOn != b.notWaitingOn) out << q("notWaitingOn");
    if (a.taught != b.taught) out << q("taught");
    if (a.activity != b.activity) out << q("activity");
    if (a.interactions != b.interactions) out << q("interactions");
    if (a.deferred != b.deferred) out << q("deferredIncoming");
    return out.join(q(", "));
}

// The name is shown with a failure. An empty after means the common checks are enough.
struct UndoCase {
    const char* name;
    // Does the action and leaves its toast up.
    std::function<void(UndoWorld&)> act;
    // Further checks after the undo.
    std::function<void(UndoWorld&)> after;
};

const std::vector<UndoCase>& undoCases() {
    // Built on first use and then shared. The lambdas capture nothing from outside, so a case
    // carries no state from one run to another.
    static const std::vector<UndoCase> cases{
        {"mark done", [](UndoWorld& w) { list::markDone(*w.model, q("a")); },
         [](UndoWorld& w) {
             // Has to be checked here because Seen clears this stamp.
             EXPECT_EQ(w.card("a").reopenedAt, kUndoNow);
             EXPECT_EQ(coreState(*w.model).focusedLoopID(), q("a"));
             // Guards back(), which must not be called on an empty vector. Inside this lambda a
             // failed ASSERT leaves only the lambda, and the test goes on.
             ASSERT_FALSE(usageTracked(*w.model).empty());
             EXPECT_EQ(std::get<QString>(usageTracked(*w.model).back().properties.at(q("what"))),
                       q("markedDone"));
         }},
        {"mark done of a connector's item",
         [](UndoWorld& w) {
             // The item is checked off after markDone has put its toast up. Undo must therefore
             // bring completed back to unset rather than keep the value the card has by then.
             list::markDone(*w.model, q("b"));
             w.change("b", [](Loop& l) { l.connector->completed = true; }); // the item checked off here
         },
         [](UndoWorld& w) {
             ASSERT_TRUE(w.card("b").connector);
             EXPECT_EQ(w.card("b").connector->completed, std::nullopt);
         }},
        {"dismiss", [](UndoWorld& w) { list::dismissLoop(*w.model, q("b"), 0); },
         [](UndoWorld& w) { EXPECT_EQ(w.card("b").status, Loop::Status::open); }},
        {"later (open before and after)",
         [](UndoWorld& w) {
             Toast t = w.toast();
             // A toast made by hand has to copy the card before the change below, since this copy
             // is what the card goes back to.
             t.undo = w.card("a");
             // The status stays open throughout, so undoing this is not a reopening and must leave
             // reopenedAt unset.
             w.change("a", [](Loop& l) { l.snoozedUntil = kUndoNow + 3600; });
             w.show(t);
         },
         [](UndoWorld& w) { EXPECT_EQ(w.card("a").reopenedAt, std::nullopt); }},
        {"close with the next repeat added",
         [](UndoWorld& w) {
             Toast t = w.toast();
             t.undo = w.card("a");
             // Undo has two parts here: card a is restored from its copy, and the added card is
             // removed by this id, which must match the one passed to addLoop.
             t.undoNext = q("a-next");
             w.change("a", [](Loop& l) { l.status = Loop::Status::done; });
             addLoop(*w.model, UndoWorld::reply("a-next", "Ana Lima", "ana@x.com"));
             w.show(t);
         },
         {}},
        {"teach a writing rule",
         [](UndoWorld& w) { ASSERT_TRUE(ai::teachWritingRule(*w.model, q("Be brief."))); },
         {}},
        {"fewer from a person",
         [](UndoWorld& w) {
             Toast t = w.toast();
             t.undoFewer = q("ana@x.com");
             // The entry is logged before the snapshot comparison, so undo has to take it off the
             // activity list again. The usage event is then expected to say dismissed, the kind
             // logged here.
             t.logged = {w.log(Activity::Kind::dismissed, "a")};
             coreState(*w.model).mutatePrefs(
                 [](Preferences& p) { p.fewerFromPeople.push_back(q("ana@x.com")); });
             w.show(t);
         },
         [](UndoWorld& w) {
             EXPECT_EQ(std::get<QString>(usageTracked(*w.model).back().properties.at(q("what"))),
                       q("dismissed"));
         }},
        {"never from a sender, taken off brought in",
         [](UndoWorld& w) {
             Toast t = w.toast();
             t.undoNeverFrom = q("y.com");
             t.undoBroughtIn = q("y.com");
             coreState(*w.model).mutatePrefs([](Preferences& p) {
                 p.neverFrom.push_back(q("y.com"));
                 // Clearing is enough to take y.com off, because it is the only entry the list
                 // starts with. Undo must put it back here as well as remove it from neverFrom.
                 p.broughtInFrom.clear();
             });
             w.show(t);
         },
         {}},
        {"stop waiting on cards like these",
         [](UndoWorld& w) {
             Toast t = w.toast();
             // Both copies are taken while the cards are open. Undo has to reopen every card in
             // this list, which is why the check afterwards looks at the second one.
             t.undoAlso = {w.card("a"), w.card("b")};
             t.undoRule = q("Lunch");
             t.logged = {w.log(Activity::Kind::stoppedWaiting, "a")};
             for (const char* id : {"a", "b"})
                 w.change(id, [](Loop& l) {
                     l.status = Loop::Status::done;
                     l.closedAt = kUndoNow;
                 });
             // Added behind the seeded Invoice, which must still be there once Lunch is taken off.
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.notWaitingOn.push_back(q("Lunch")); });
             w.show(t);
         },
         [](UndoWorld& w) { EXPECT_EQ(w.card("b").reopenedAt, kUndoNow); }},
        {"a card added",
         [](UndoWorld& w) {
             Toast t = w.toast();
             // An id is enough, since taking back an added card means removing it and no earlier
             // state has to be restored.
             t.undoAdded = q("new");
             addLoop(*w.model, UndoWorld::reply("new", "Gus", "gus@x.com"));
             w.show(t);
         },
         {}},
        {"a report joined into a fix",
         [](UndoWorld& w) {
             // Copied whole before remove("rep") below, because afterwards the toast holds the
             // only copy from which the card can be rebuilt.
             const Loop report = w.card("rep");
             FixReporter joined = UndoWorld::reporter("Fay Ito", "Same here", 2000);
             const QString dee = LoopChanges::reporterKey(w.card("fix").promise->reporters->front());
             Toast t = w.toast();
             // Carries the fix's id, the key of the reporter who was added, the earlier words by
             // reporter key, and the report card. Undo has to drop Fay Ito, turn Dee's "It crashes
             // on start" back into "It crashes", and put the report card back at the end of the
             // list.
             t.undoJoin = JoinedReport{q("fix"), LoopChanges::reporterKey(joined), TextToText{{dee, q("It crashes")}},
                                       report};
             w.change("fix", [&](Loop& l) {
                 l.promise->reporters->front().words = q("It crashes on start");
                 l.promise->reporters->push_back(joined);
             });
             w.remove("rep");
             w.show(t);
         },
         [](UndoWorld& w) { EXPECT_EQ(coreState(*w.model).focusedLoopID(), q("rep")); }},
        {"an item brought back",
         [](UndoWorld& w) {
             Toast t = w.toast();
             // Saves the closed card and its interactions before both are changed below: the card
             // is opened and loses closedAt, and the interactions are emptied.
             t.undoBroughtBack = BroughtBack{q("old"), w.card("old"), {UndoWorld::closedInteraction()}};
             w.change("old", [](Loop& l) {
                 l.status = Loop::Status::open;
                 l.closedAt.reset();
             });
             listState(*w.model).setInteractions({});
             w.show(t);
         },
         {}},
        {"a calendar hold placed for a card",
         [](UndoWorld& w) {
             Toast t = w.toast();
             // Only the card's id is needed, as the card had no hold before and undo just has to
             // clear it.
             t.undoHold = q("a");
             w.change("a", [](Loop& l) { l.hold = HoldRef{q("ev1"), q("me@x.com"), kUndoNow + 600, kUndoNow + 2400}; });
             w.show(t);
         },
         {}},
        {"calendar holds moved",
         [](UndoWorld& w) {
             Toast t = w.toast();
             // Nothing that Seen compares changes in this case. It gets past the check that the
             // action did something because undoMoves isn't empty.
             t.undoMoves = {MovedHold{q("ev1"), q("me@x.com"), {kUndoNow, 1800}, {kUndoNow + 3600, 1800}},
                            MovedHold{q("ev2"), q("me@x.com"), {kUndoNow, 1800}, {kUndoNow + 7200, 1800}}};
             w.show(t);
         },
         [](UndoWorld& w) {
             EXPECT_TRUE(dayState(*w.model).holdsKept.contains(q("ev1")) &&
                         dayState(*w.model).holdsKept.contains(q("ev2")));
             // The ids must reach the user defaults as well as the day's state, and the stored
             // list keeps the order of undoMoves.
             EXPECT_EQ(ModelDefaults::textList(w.defaults, q("holdsKeptInPlace")), (TextList{q("ev1"), q("ev2")}));
         }},
        {"calendar holds placed",
         [](UndoWorld& w) {
             Toast t = w.toast();
             // As with moved holds, the model's snapshot stays the same, and the filled
             // undoCalendar is what lets the case through.
             t.undoCalendar = {HoldRef{q("ev3"), q("me@x.com"), kUndoNow + 600, kUndoNow + 2400}};
             w.show(t);
         },
         {}},
        {"a Linear issue created",
         [](UndoWorld& w) {
             sourcesState(*w.model).setSecrets({{QString(Keychain::linearApiKey), q("lin_api_1")}});
             Toast t = w.toast();
             t.undo = w.card("a");
             // Undo has a local part, reopening the card, and a remote one, deleting the issue.
             // The card must be back even though the server refuses the deletion.
             t.undoLinear = LinearIssueRef{q("i1"), q("ENG-7"), Url(q("https://linear.app/x/issue/ENG-7"))};
             w.change("a", [](Loop& l) { l.status = Loop::Status::done; });
             w.show(t);
         },
         [](UndoWorld& w) {
             // The removal runs after the undo: its failure is the new toast.
             ASSERT_TRUE(test::spinUntil([&] { return coreState(*w.model).toast().has_value(); }))
                 << "the failed removal never showed a toast";
             // Only the start is compared, so the wording of the reason after the colon is left
             // open.
             EXPECT_TRUE(coreState(*w.model).toast()->text.startsWith(q("ENG-7 is still in Linear: ")));
         }},
    };
    return cases;
}

// Each case gets a fresh UndoWorld, so nothing carries over. A failed EXPECT lets the next case
// run, while a failed ASSERT in this body ends the test with the later cases not run.
TEST(UndoLast, EachKindOfActionIsTakenBackExactly) {
    for (const UndoCase& c : undoCases()) {
        SCOPED_TRACE(c.name);
        UndoWorld w;
        const Seen before = Seen::of(*w.model);
        c.act(w);
        ASSERT_TRUE(coreState(*w.model).toast());
        // Without this, a case whose action did nothing would pass, because the snapshots would be
        // equal anyway. Moves and placed holds are let through, as their effect lies in the
        // calendar and not in what Seen compares.
        ASSERT_FALSE(Seen::of(*w.model) == before && coreState(*w.model).toast()->undoMoves.empty() &&
                     coreState(*w.model).toast()->undoCalendar.empty())
            << "the action changed nothing";
        // A card the undo brings back reports its arrival; only the other
        // events are counted here.
        const auto others = [&] {
            std::vector<TrackedUsage> kept;
            for (const TrackedUsage& e : usageTracked(*w.model))
                if (e.name != q("card_arrived"))
                    kept.push_back(e);
            return kept;
        };
        // Counted after the action, so events that the action itself reports are not charged to
        // the undo, which must add exactly one.
        const std::size_t events = others().size();
        w.undo();
        const Seen after = Seen::of(*w.model);
        EXPECT_TRUE(after == before) << differences(after, before).toStdString();
        // The failed Linear removal may already have put its own toast up. In the other cases undo
        // must leave no toast at all.
        if (!coreState(*w.model).toast() || !coreState(*w.model).toast()->text.contains(q("Linear"))) {
            EXPECT_EQ(coreState(*w.model).toast(), std::nullopt);
        }
        ASSERT_EQ(others().size(), events + 1);
        EXPECT_EQ(others().back().name, q("undone"));
        // Calling an empty std::function throws, so the cases without further checks are skipped.
        if (c.after)
            c.after(w);
    }
}

TEST(UndoLast, WithoutAToastNothingHappensAndTheAgeGoesInBuckets) {
    UndoWorld w;
    // Without a toast not even the undone event is reported.
    w.undo();
    EXPECT_TRUE(usageTracked(*w.model).empty());

    // The pairs sit near the edges of the buckets: 599 seconds is still under_10m, while exactly
    // 600 is 10m_plus. The clock stands still, so a toast made at kUndoNow - 30 is exactly 30
    // seconds old and lands in under_1m.
    const std::pair<double, const char*> ages[] = {
        {0, "under_10s"}, {9.9, "under_10s"}, {30, "under_1m"}, {599, "under_10m"}, {600, "10m_plus"}};
    for (const auto& [age, bucket] : ages) {
        SCOPED_TRACE(age);
        w.show(Toast::plain(q("Saved"), kUndoNow - age));
        w.undo();
        ASSERT_FALSE(usageTracked(*w.model).empty());
        const UsageProperties& p = usageTracked(*w.model).back().properties;
        EXPECT_EQ(std::get<QString>(p.at(q("after"))), q(bucket));
        // A plain toast names no action to take back, so the event says change. The undo is still
        // counted and the toast still goes away.
        EXPECT_EQ(std::get<QString>(p.at(q("what"))), q("change"));
        EXPECT_EQ(std::get<QString>(p.at(q("via"))), q("toast"));
        EXPECT_EQ(coreState(*w.model).toast(), std::nullopt);
    }
}

TEST(UndoLast, ReopensTheDayItClosedAndRestoresTheFirstThing) {
    const FirstThing earlier{1, q("b"), q("Call Bo first"), true};
    const struct {
        const char* name;
        // The second case passes an empty optional, which records that there was no first thing.
        // Undo must then clear the one set below rather than leave it.
        Toast::FirstThingBefore before;
        std::optional<FirstThing> expected;
    } cases[] = {
        {"a first thing before", std::optional<FirstThing>(earlier), earlier},
        {"none before", std::optional<FirstThing>(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UndoWorld w;
        dayState(*w.model).setFirstThing(FirstThing{1, q("a"), {}, {}});
        Toast t = w.toast();
        t.undoAlso = {w.card("a")};
        t.firstThingBefore = c.before;
        w.change("a", [](Loop& l) { l.status = Loop::Status::done; });
        // The day keeps a copy of the toast, so t has to be complete by now: the day is reopened
        // only when the toast being undone is the one from its close.
        dayState(*w.model).setDayClosed(DayClosed{kUndoNow, kUndoNow + 3600, kUndoNow + 7200, t});
        w.show(t);
        w.undo();
        EXPECT_EQ(dayState(*w.model).dayClosed(), std::nullopt);
        EXPECT_EQ(w.card("a").status, Loop::Status::open);
        EXPECT_EQ(dayState(*w.model).firstThing(), c.expected);
        const DefaultsRead<QByteArray> stored = w.defaults.dataValue(q("firstThing"));
        // The stored value must follow the model: present when a first thing is restored, gone
        // when there was none. Its content is not compared.
        EXPECT_EQ(stored.has_value(), c.expected.has_value());
    }
    // Another toast than the close's leaves the day closed.
    UndoWorld w;
    const DayClosed closed{kUndoNow, kUndoNow + 3600, kUndoNow + 7200, Toast::plain(q("Done for today"), kUndoNow)};
    dayState(*w.model).setDayClosed(closed);
    // Made separately from the toast inside closed, so the two don't match even though their times
    // are equal.
    w.show(Toast::plain(q("Saved"), kUndoNow));
    w.undo();
    EXPECT_EQ(dayState(*w.model).dayClosed(), closed);
}

TEST(UndoLast, ANewerVersionInHandIsLeftAloneAndOneNotInHandWaits) {
    for (const bool inHand : {true, false}) {
        SCOPED_TRACE(inHand);
        UndoWorld w;
        Toast t = w.toast();
        // Copied before the newer message changes the card, so this is the older version that undo
        // would bring back.
        t.undo = w.card("a");
        t.newerTookOver = true;
        w.change("a", [&](Loop& l) {
            l.title = q("Newer message");
            l.receivedAt = kUndoNow - 1;
            // An edited draft is what makes the newer version count as in hand. This field is the
            // only difference between the two runs.
            if (inHand)
                l.draftEditedAt = kUndoNow - 1;
        });
        // Taken after the change, as both branches compare against it: in one it is still the
        // card, in the other it waits in deferredIncoming.
        const Loop newer = w.card("a");
        w.show(t);
        w.undo();
        if (inHand) {
            EXPECT_EQ(w.card("a"), newer);
            ASSERT_TRUE(coreState(*w.model).toast());
            EXPECT_EQ(coreState(*w.model).toast()->text,
                      q("Left as is: you're replying to the newer message"));
            EXPECT_FALSE(coreState(*w.model).toast()->canUndo());
            // The message is a toast of its own with nothing to undo, so a second undo can't act
            // on the old one again.
            EXPECT_NE(coreState(*w.model).toast()->id, t.id);
        } else {
            EXPECT_EQ(w.card("a").title, t.undo->title);
            ASSERT_TRUE(coreState(*w.model).deferredIncoming().contains(q("a")));
            // The older version is back in the list, and the newer one is kept whole under the
            // same id instead of being lost.
            EXPECT_EQ(coreState(*w.model).deferredIncoming().at(q("a")), newer);
            EXPECT_EQ(coreState(*w.model).toast(), std::nullopt);
        }
    }
}

TEST(UndoLast, ACardThatLeftTheListKeepsTheRecordOfWhatWasDone) {
    UndoWorld w;
    list::markDone(*w.model, q("a"));
    ASSERT_TRUE(coreState(*w.model).toast() && coreState(*w.model).toast()->undo);
    // Taken after the action, unlike in the table test, because here the record of the action has
    // to survive the undo.
    const Seen done = Seen::of(*w.model);
    // If nothing had been logged, the comparison of activity after the undo would prove nothing.
    ASSERT_FALSE(done.activity.empty());
    ASSERT_FALSE(done.interactions.empty());
    w.remove("a");
    w.undo();
    EXPECT_EQ(findLoop(*w.model, q("a")), nullptr);
    // The focus still goes to the card's id, although no card with that id is in the list.
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), q("a"));
    EXPECT_EQ(Seen::of(*w.model).activity, done.activity);
    EXPECT_EQ(Seen::of(*w.model).interactions, done.interactions);
    EXPECT_EQ(coreState(*w.model).toast(), std::nullopt);
}

TEST(UndoLast, KeptHoldsKeepTheNewestTwoHundredIds) {
    UndoWorld w;
    TextList stored;
    for (int i = 0; i < 200; ++i)
        stored.push_back(q("old") + QString::number(i));
    // The ids go straight into the defaults after the model was made, so the result below needs
    // them read from there and not from anything loaded at the start.
    ModelDefaults::setTextList(w.defaults, q("holdsKeptInPlace"), stored);
    Toast t = w.toast();
    // One id is new and one is already stored. Adding new1 to the 200 makes 201, old5 moves to the
    // end without being counted twice, and dropping old0 brings the list back to 200 with old1 in
    // front.
    t.undoMoves = {MovedHold{q("new1"), q("me@x.com"), {kUndoNow, 60}, {kUndoNow + 60, 60}},
                   MovedHold{q("old5"), q("me@x.com"), {kUndoNow, 60}, {kUndoNow + 60, 60}}};
    w.show(t);
    w.undo();
    const TextList kept = ModelDefaults::textList(w.defaults, q("holdsKeptInPlace")).value_or(TextList{});
    ASSERT_EQ(kept.size(), 200u);
    EXPECT_EQ(kept.end()[-2], q("new1"));
    EXPECT_EQ(kept.back(), q("old5"));
    EXPECT_EQ(kept.front(), q("old1")); // the oldest went
}

TEST(UndoLast, TheMenusUndoTakesBackTheToastsAction) {
    UndoWorld w;
    list::markDone(*w.model, q("a"));
    // The menu first asks what it would undo and then passes that answer on, so the kind is
    // checked before it is used.
    const std::optional<EditUndo> what = shell::editUndo(*w.model);
    ASSERT_TRUE(what && what->kind == EditUndo::Kind::toast);
    // No events are processed after this, so the card must be open and the toast gone by the time
    // the call returns.
    shell::undoEdit(*w.model, *what);
    EXPECT_EQ(w.card("a").status, Loop::Status::open);
    EXPECT_EQ(coreState(*w.model).toast(), std::nullopt);
}

} // namespace
} // namespace brx
