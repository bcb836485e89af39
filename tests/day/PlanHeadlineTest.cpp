// The plan's headline as the AI words it: the check a reply must pass, the
// summary the AI reads, and the one request a run per headline.

#include "day/PlanHeadline.h"

#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SyncState.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/RecordingTextModel.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::plan_headline_test {
namespace {

// The numbers in these facts are 10:00 and 13. The cases below lean on that: "10:00" may be used,
// "10:30" and "4" may not, and a lone "3" gets through because it is found inside "13". Changing a
// number here changes what the cases prove.
const QString kFacts = QStringLiteral("Plan in short: Reply to Dana, then the 10:00 sync\n\nNext:\n- 13 replies waiting");

// Kept replies also show the tidying: quotes around the line go, and a period is added unless the
// line already ends in a period or "!". A "?" gets one too, hence "Dana?.". Numbers written as
// words are not held against the facts, so "Three meetings" passes. Fourteen words are kept and
// fifteen refused, and quotes with only a space between them count as an empty reply.
TEST(PlanHeadline, AReplyIsKeptOnlyWhenItIsOneShortPlainLineOfKnownNumbers) {
    struct Case {
        const char* reply;
        const char* kept; // none: refused
    } cases[] = {
        {"\u201CReply to Dana, then the sync.\u201D", "Reply to Dana, then the sync."},
        {"\"Reply to Dana first\"", "Reply to Dana first."},
        {"Ready for the 10:00 sync!", "Ready for the 10:00 sync!"},
        {"Ready for the 10:30 sync", nullptr},
        {"Three meetings, 3 replies", "Three meetings, 3 replies."},  // "3" stands inside "13"
        {"Clear 4 replies first", nullptr},
        {"Can you reply to Dana?", "Can you reply to Dana?."},
        {"Write to dana@acme.example first", nullptr},
        {"Reply to Dana\nthen the sync", nullptr},
        {"Reply to Dana\rthen the sync", nullptr},
        {"Reply to Dana\u2028then the sync", nullptr},
        {"Reply to Dana\u2029then the sync", nullptr},
        {"Reply to Dana\u0007 then the sync", nullptr},
        {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen",
         "one two three four five six seven eight nine ten eleven twelve thirteen fourteen."},
        {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen", nullptr},
        {"  \u201C \u201D ", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> kept = cleanPlanHeadline(QString::fromUtf8(c.reply), kFacts);
        // The null is turned into nullopt before any conversion. QString::fromUtf8 on a null
        // pointer gives an empty string, which as a filled optional would not equal a refusal.
        const std::optional<QString> expected = c.kept ? std::optional(QString::fromUtf8(c.kept)) : std::nullopt;
        EXPECT_EQ(kept, expected) << c.reply;
    }
    // The length limit from both sides: 80 letters and a period make 81 and are refused, 79
    // letters and a period make 80 and are kept unchanged.
    const QString eighty(80, u'a');
    EXPECT_EQ(cleanPlanHeadline(eighty + u'.', kFacts), std::nullopt);  // 81 characters
    EXPECT_EQ(cleanPlanHeadline(QString(79, u'a') + u'.', kFacts), QString(79, u'a') + u'.');
    // A character the user sees as one counts once: 79 letters and an "e"
    // with its accent apart are 80.
    const QString accented = QString(79, u'a') + QStringLiteral("e\u0301");
    // The limit applies before the closing period is added: the reply counts as 80 and passes,
    // though the kept line counts 81 with its period.
    EXPECT_EQ(cleanPlanHeadline(accented, kFacts), accented + u'.');
}

// Builds a section with the given number of items. The title is part of each item's id, as in
// "Now-0", so items of different sections never share an id as long as the titles differ.
GamePlan::Section section(const char* title, std::optional<QString> note, int items) {
    GamePlan::Section s;
    s.title = QString::fromUtf8(title);
    s.note = std::move(note);
    for (int i = 0; i < items; ++i) {
        Loop l = test::loop(QStringLiteral("%1-%2").arg(s.title).arg(i));
        l.counterpart = QStringLiteral("Dana Reyes");
        l.gist = QStringLiteral("Dana Reyes needs item %1").arg(i);
        s.loops.push_back(l);
    }
    return s;
}

// "Now" has six items to go over the limit of four, "Later" has none, and "Fifth" is one section
// too many. The line numbers follow from that: the headline, a blank line, the "Now" title at 2,
// its items at 3 to 6, the remainder at 7 and the next title at 8.
TEST(PlanHeadline, TheSummaryTellsFourSectionsOfFourItemsEach) {
    const std::vector<GamePlan::Section> sections{section("Now", QStringLiteral("20 min"), 6), section("Due", {}, 1),
                                                  section("Later", {}, 0), section("Waiting", {}, 1),
                                                  section("Fifth", {}, 1)};
    const QStringList lines = day::planSummaryText(sections, QStringLiteral("Reply first")).split(u'\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("Plan in short: Reply first"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("Now (20 min):"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("- ")));
    // Six items less the four told leave 2.
    EXPECT_EQ(lines[7], QStringLiteral("- and 2 more"));
    EXPECT_EQ(lines[8], QStringLiteral("Due:"));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Fifth")));
    // A section without items still gets its title line, and so still uses up one of the four
    // places.
    EXPECT_EQ(lines.filter(QStringLiteral("Later:")).size(), 1);
}

// A model with every gate to the AI open: demo mode off, sharing agreed, a drafter with a text
// model, and one section. Tests then close a gate or change the answer. The drafter shares the
// text model with the test, so a new answer or failure set later reaches the next request.
struct HeadlineWorld {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::shared_ptr<test::RecordingTextModel> textModel =
        std::make_shared<test::RecordingTextModel>(QStringLiteral("Reply to Dana first"));
    Drafter drafter;
    std::vector<GamePlan::Section> sections{section("Now", {}, 1)};
    const QString headline = QStringLiteral("Reply to Dana Reyes, then the sync");

    HeadlineWorld() {
        drafter.model = textModel;
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            // The agreement counts as given once the optional holds a time, whatever that time is;
            // the "no consent" case below empties it again.
            p.dataSharingAgreedAt = Timestamp{0};
        });
    }
    void ask() { day::askPlanHeadlineWith(model, sections, headline, drafter); }
    std::size_t asked() const { return textModel->asked->size(); }
    // Gives the plan's own headline back until a reply to it has been accepted, so comparing with
    // `headline` tells whether the AI's line is in use.
    QString shown() const { return day::planHeadline(model, headline); }
};

TEST(PlanHeadline, AnAcceptedLineIsShownAndAskedOnlyOnce) {
    HeadlineWorld w;
    EXPECT_EQ(w.shown(), w.headline);
    w.ask();
    // The reply arrives through the event loop, so the test waits for the shown line to change
    // before it reads the recorded request.
    ASSERT_TRUE(test::spinUntil([&] { return w.shown() != w.headline; }));
    EXPECT_EQ(w.shown(), QStringLiteral("Reply to Dana first."));
    ASSERT_EQ(w.asked(), 1u);
    EXPECT_EQ(w.textModel->asked->front().instructions, day::planHeadlineInstructions());
    EXPECT_EQ(w.textModel->asked->front().input, day::planSummaryText(w.sections, w.headline));
    EXPECT_EQ(w.textModel->asked->front().feature, AIFeature::planHeadline);
    w.ask();
    EXPECT_EQ(w.asked(), 1u);
    // Pins the length of the instructions, so an edit that makes them longer or shorter has to
    // update this number too.
    EXPECT_EQ(day::planHeadlineInstructions().size(), 473);
}

// The first round gets a reply that names 9:30, a time the summary does not contain; the second
// gets a request error. Both must end alike: the plan's own headline stays, and the headline
// counts as asked.
TEST(PlanHeadline, ARefusedReplyOrAFailureKeepsThePlansOwnAndAsksNothingAgain) {
    for (const bool fails : {false, true}) {
        HeadlineWorld w;
        w.textModel->answer = QStringLiteral("Start at 9:30 with Dana");
        if (fails)
            w.textModel->failure = RequestError{APIError::http(QStringLiteral("OpenAI"), 500, QString())};
        w.ask();
        ASSERT_TRUE(test::spinUntil([&] { return w.asked() == 1; }));
        // The wait above ends as soon as the request is recorded, so pending events are run to let
        // its outcome be handled before the headline is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.shown(), w.headline) << fails;
        // From here a request would bring an acceptable line. The count staying at 1 therefore
        // comes from the headline having been asked already, not from another refusal.
        w.textModel->answer = QStringLiteral("Reply to Dana first");
        w.textModel->failure.reset();
        w.ask();
        EXPECT_EQ(w.asked(), 1u) << fails;
        EXPECT_EQ(w.shown(), w.headline) << fails;
    }
}

// Each case closes one gate of a world that is otherwise ready to ask, so a missing request is
// down to that gate alone. The headline must also stay out of planHeadlinesAsked: a headline is
// asked about once a run, and a mark made behind a closed gate could use up that one request.
TEST(PlanHeadline, NothingIsAskedOrMarkedBehindAClosedGate) {
    struct Case {
        const char* name;
        std::function<void(HeadlineWorld&)> close;
    } cases[] = {
        {"demo mode",
         [](HeadlineWorld& w) { coreState(w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }},
        {"no consent",
         [](HeadlineWorld& w) {
             coreState(w.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
         }},
        {"the AI paused", [](HeadlineWorld& w) { syncState(w.model).draftsPausedUntil = Timestamp{1e12}; }},
        {"no drafter", [](HeadlineWorld& w) { w.drafter.model.reset(); }},
        {"no sections", [](HeadlineWorld& w) { w.sections.clear(); }},
    };
    for (const Case& c : cases) {
        HeadlineWorld w;
        c.close(w);
        w.ask();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.asked(), 0u) << c.name;
        EXPECT_FALSE(dayState(w.model).planHeadlinesAsked.contains(w.headline)) << c.name;
    }
}

} // namespace
} // namespace brx::plan_headline_test
