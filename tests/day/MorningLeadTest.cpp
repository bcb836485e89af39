// The morning lead: which card leads the day, the split of a long list, its
// status line and the title of the button that unfolds the rest. Berlin
// time on a fake clock.

#include "model/records/MorningLead.h"
#include "day/DaySummary.h"
#include "day/DayTexts.h"
#include "day/FoldLabel.h"
#include "day/SimpleListSplit.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace morning_lead_test {
namespace {

// The day on which the cards are judged. LeadWorld stops the clock at 11:00 on it, and yesterday,
// tomorrow and the day after are counted from here.
const QDate kDay(2025, 6, 11);

// Reads the zone that is current at the call, so a LeadWorld, which sets Berlin, has to exist
// before a test builds its cards.
Timestamp at(int h, int mi = 0, QDate day = kDay) {
    return test::local(day, h, mi);
}

// A card of `kind` from Bo (not a priority person) unless `from` is given.
Loop leadCard(const char* id, Loop::Kind kind, const char* from = "bo@example.com") {
    Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, at(8));
    l.kind = kind;
    l.counterpart = QStringLiteral("Someone");
    l.counterpartEmail = QString::fromLatin1(from);
    return l;
}

// A recap card that differs from the others only in when its meeting ended, as that decides
// whether it joins the lead.
Loop recapEndedAt(const char* id, Timestamp end) {
    Loop l = leadCard(id, Loop::Kind::recap);
    RecapRef recap;
    recap.meetingEnd = end;
    l.recap = recap;
    return l;
}

// Members are built in the order they stand and torn down in reverse. The locale and zone are
// therefore in place before the model is made and outlast it, and `model` can bind to `modelOwned`
// because it comes after it.
struct LeadWorld {
    LeadWorld() {
        // The two priority people cover both forms of entry: a bare address, and a name behind
        // "name:".
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.priorityPeople = {QStringLiteral("ann@example.com"), QStringLiteral("name:Cy Diaz")};
        });
        // Lies between the recap that ended at 9:30 and the one ending at 12:00, so one is over
        // and the other still to come.
        test::setNow(model, at(11));
    }
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"Europe/Berlin"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST(MorningLead, WhichCardLeadsTheMorning) {
    LeadWorld w;
    // Takes the card by value and returns the changed copy, so a row of the table can adjust one
    // field inside a single expression.
    const auto with = [](Loop l, auto change) {
        change(l);
        return l;
    };
    // Without a due date the card still gets a promise, only an undated one. The row with the
    // agent's draft uses that, so the draft alone makes it lead.
    const auto promiseDue = [&](const char* id, std::optional<Timestamp> due,
                                const char* from = "bo@example.com") {
        return with(leadCard(id, Loop::Kind::promise, from), [&](Loop& l) {
            PromiseRef promise;
            promise.dueDate = due;
            l.promise = promise;
        });
    };
    // Sets nothing but the urgency, so the rows at 1.5 and 1.49 show that the limit itself counts
    // as urgent.
    const auto urgency = [](double u) {
        Judgment j;
        j.urgency = u;
        return j;
    };
    struct Case {
        const char* name;
        Loop card;
        bool leads;
    };
    // Each row changes one thing against a card that does not lead, or pairs the two sides of a
    // limit. Asked by 23:59 today leads, 9:00 tomorrow does not, and a date already past still
    // does. A priority person lifts even a follow-up or a promise due in two days. The address is
    // compared without regard to case, but it counts for nothing once the card has no counterpart
    // name.
    const Case cases[] = {
        {"an approval", leadCard("a", Loop::Kind::approval), true},
        {"a question", leadCard("q", Loop::Kind::question), true},
        {"a plain reply", leadCard("r", Loop::Kind::reply), false},
        {"a reply asked by tomorrow",
         with(leadCard("r", Loop::Kind::reply), [](Loop& l) { l.askedBy = at(9, 0, kDay.addDays(1)); }),
         false},
        {"a reply asked by tonight",
         with(leadCard("r", Loop::Kind::reply), [](Loop& l) { l.askedBy = at(23, 59); }), true},
        {"a reply asked by yesterday",
         with(leadCard("r", Loop::Kind::reply), [](Loop& l) { l.askedBy = at(9, 0, kDay.addDays(-1)); }),
         true},
        {"a reply asked twice", with(leadCard("r", Loop::Kind::reply), [](Loop& l) { l.timesAsked = 2; }),
         true},
        {"a reply asked once", with(leadCard("r", Loop::Kind::reply), [](Loop& l) { l.timesAsked = 1; }),
         false},
        {"urgency 1.5", with(leadCard("r", Loop::Kind::reply), [&](Loop& l) { l.judgment = urgency(1.5); }),
         true},
        {"urgency 1.49", with(leadCard("r", Loop::Kind::reply), [&](Loop& l) { l.judgment = urgency(1.49); }),
         false},
        {"a reply to a priority person", leadCard("r", Loop::Kind::reply, "Ann@Example.com"), true},
        {"a promise due today", promiseDue("p", at(17)), true},
        {"a promise due the day after tomorrow", promiseDue("p", at(9, 0, kDay.addDays(2))), false},
        {"the same for a priority person", promiseDue("p", at(9, 0, kDay.addDays(2)), "ann@example.com"),
         true},
        {"a promise with an agent's draft",
         with(promiseDue("p", std::nullopt), [](Loop& l) { l.agentDraft = AgentDraft{}; }), true},
        {"a follow-up", leadCard("f", Loop::Kind::followUp), false},
        {"a follow-up with a priority person", leadCard("f", Loop::Kind::followUp, "ann@example.com"), true},
        {"a hand-off with a priority person", leadCard("h", Loop::Kind::handoff, "ann@example.com"), true},
        {"a reminder", leadCard("m", Loop::Kind::reminder), false},
        {"a priority person named in the list",
         with(leadCard("f", Loop::Kind::followUp),
              [](Loop& l) { l.counterpart = QStringLiteral("Cy Diaz"); }),
         true},
        {"a priority address on a card without a person",
         with(leadCard("f", Loop::Kind::followUp, "ann@example.com"),
              [](Loop& l) { l.counterpart = QString(); }),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day::leadsTheMorning(w.model, c.card), c.leads) << c.name;
}

TEST(MorningLead, OnlyALongListIsSplitAndTodaysRecapsJoinTheLead) {
    LeadWorld w;
    std::vector<Loop> list;
    // Seven plain replies, none of which leads. With the three recaps below they make ten cards,
    // the longest list that stays whole.
    for (int i = 0; i < 7; ++i)
        list.push_back(leadCard(qPrintable(QStringLiteral("r%1").arg(i)), Loop::Kind::reply));
    // Of the three recaps only this one ended today before the clock's 11:00. Yesterday's and the
    // one ending at 12:00 are counted among the cards that can wait.
    list.push_back(recapEndedAt("recap:this-morning", at(9, 30)));
    list.push_back(recapEndedAt("recap:yesterday", at(16, 0, kDay.addDays(-1))));
    list.push_back(recapEndedAt("recap:later", at(12, 0)));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_FALSE(day::morningLeadSplit(w.model, list)) << "ten cards are not split";

    // The eleventh card tips the list over the limit. The approval and this morning's recap lead,
    // which leaves seven replies and two recaps, the 9 expected below. The lead keeps the order of
    // the list, so the recap stands before the approval.
    list.push_back(leadCard("a", Loop::Kind::approval));
    const auto split = day::morningLeadSplit(w.model, list);
    ASSERT_TRUE(split);
    EXPECT_EQ(test::ids(split->first),
              (std::vector<QString>{QStringLiteral("recap:this-morning"), QStringLiteral("a")}));
    EXPECT_EQ(split->second, 9);
    // A recap's two minutes and an approval's half: 2.5 rounds up.
    EXPECT_EQ(day::morningLeadLine(w.model, split->first, split->second),
              QStringLiteral("2 matter today \u00B7 about 3 min \u00B7 9 can wait"));
    // The approval's half minute alone reads as one.
    EXPECT_EQ(day::morningLeadLine(w.model, {leadCard("a", Loop::Kind::approval)}, 10),
              QStringLiteral("1 matters today \u00B7 about 1 min \u00B7 10 can wait"));
    // With no card in the lead the line drops both the minutes and "can wait", and gives only the
    // number of the rest.
    EXPECT_EQ(day::morningLeadLine(w.model, {}, 12),
              QStringLiteral("Nothing pressing \u00B7 12 when you have time"));
}

TEST(MorningLead, TheSimpleLookLeadsWithWhatCanWait) {
    LeadWorld w;
    // The simple look goes through canWaitSummary and statusLine, which read the model's own
    // loops, so these cases set the loops instead of passing a list.
    coreState(w.model).mutatePrefs([](Preferences& p) { p.simpleWindow = true; });
    // `n` replies of which the first `leading` were asked twice: those lead
    // the morning, and rank first.
    const auto cards = [](int n, int leading) {
        std::vector<Loop> list;
        for (int i = 0; i < n; ++i) {
            Loop card = leadCard(qPrintable(QStringLiteral("r%1").arg(i)), Loop::Kind::reply);
            if (i < leading)
                card.timesAsked = 2;
            list.push_back(card);
        }
        return list;
    };
    // An empty summary means the list is shown uncut. That happens with ten cards or fewer, and
    // also when too few would be left: eleven with ten leading leaves one, which is not worth
    // folding away. Twelve with one leading leaves eleven and is cut.
    const struct {
        const char* name;
        int count;
        int leading;
        std::optional<std::pair<int, int>> summary; // shown, waiting
    } cases[] = {
        {"twelve, none leading: all can wait", 12, 0, std::pair{0, 12}},
        {"twelve, one leading: it shows, eleven wait", 12, 1, std::pair{1, 11}},
        {"eleven, ten leading: one after the last is too few to wait", 11, 10, std::nullopt},
        {"eleven, all leading: nothing waits", 11, 11, std::nullopt},
        {"ten, none leading: too short to cut", 10, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        coreState(w.model).setLoops(cards(c.count, c.leading));
        const auto summary = day::canWaitSummary(w.model);
        // Stops the test on a mismatch, so inside the `if` below the expected pair is sure to
        // exist as well.
        ASSERT_EQ(summary.has_value(), c.summary.has_value()) << c.name;
        if (summary) {
            // The cast makes the size signed, like the expected int.
            EXPECT_EQ(qsizetype(summary->first.size()), c.summary->first) << c.name;
            EXPECT_EQ(summary->second, c.summary->second) << c.name;
        }
    }

    coreState(w.model).setLoops(cards(12, 0));
    EXPECT_EQ(day::statusLine(w.model), QStringLiteral("Nothing pressing \u00B7 12 when you have time"));
    // The one leading reply brings in the minutes, about 2 for a reply without a judgment, and the
    // other eleven are the ones that wait.
    coreState(w.model).setLoops(cards(12, 1));
    EXPECT_EQ(day::statusLine(w.model), QStringLiteral("1 matters today \u00B7 about 2 min \u00B7 11 can wait"));
}

TEST(MorningLead, TheUnfoldButtonSaysWhenTheFoldedCardsCanWait) {
    LeadWorld w;
    std::vector<Loop> needs;
    for (int i = 0; i < 12; ++i)
        needs.push_back(test::rankedReply(QStringLiteral("g:%1").arg(i)));
    coreState(w.model).setLoops(needs);
    // All twelve have to count as needing the user, since the length of that list decides whether
    // there is a lead at all. The folded cards are passed in separately and supply only the number
    // and the wording.
    ASSERT_EQ(needsYou(w.model).size(), 12u);
    const std::vector<Loop> folded = {leadCard("r1", Loop::Kind::reply), leadCard("r2", Loop::Kind::reply),
                                      leadCard("r3", Loop::Kind::reply)};
    EXPECT_EQ(day::showMoreTitle(w.model, folded), QStringLiteral("Show 3 that can wait"));
    std::vector<Loop> oneLeads = folded;
    // One leading card among the three is enough to lose "can wait", wherever it stands; the
    // number stays 3.
    oneLeads[1] = leadCard("a", Loop::Kind::approval);
    EXPECT_EQ(day::showMoreTitle(w.model, oneLeads), QStringLiteral("Show 3 more"));
    // A recap from this morning joins the lead too, so it has the same effect as the approval.
    oneLeads[1] = recapEndedAt("recap:this-morning", at(9, 30));
    EXPECT_EQ(day::showMoreTitle(w.model, oneLeads), QStringLiteral("Show 3 more"));
    // With nothing folded there is no number to give, so the title leaves it out.
    EXPECT_EQ(day::showMoreTitle(w.model, {}), QStringLiteral("Show more"));

    // Nine cards are below the limit for a split. The same folded replies that could wait above
    // are now simply "more".
    needs.resize(9);
    coreState(w.model).setLoops(needs);
    EXPECT_EQ(day::showMoreTitle(w.model, folded), QStringLiteral("Show 3 more"))
        << "a short list has no lead";
}

} // namespace
} // namespace morning_lead_test
} // namespace brx
