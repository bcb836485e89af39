// The parts under a recap card: when its Slack post shows and what its
// header says, the post editor (the card follows each key, the pill and the
// widget wait until Done), the captions of its promises and the lines of its
// waits.
#include "card/MeetingCardParts.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::meetingCardPartsTest {
namespace {

using test::q;

Loop recap(std::optional<RecapPost> post, Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(q("recap:ev-1"), Loop::Kind::recap);
    l.status = status;
    RecapRef ref;
    ref.meeting = q("Launch sync");
    ref.slack = std::move(post);
    l.recap = ref;
    return l;
}

RecapPost post(const char* text, const char* channel = nullptr, const char* place = nullptr) {
    RecapPost p;
    if (text)
        p.text = q(text);
    if (channel)
        p.channel = q(channel);
    if (place)
        p.place = q(place);
    return p;
}

TEST(MeetingCardParts, WhenTheSlackPostShowsAndWhatItsHeaderSays) {
    struct Case {
        const char* name;
        std::optional<RecapPost> post;
        Loop::Status status;
        bool shows;
        bool placed;
        const char* placeLine;
        bool preview;
    };
    const Case cases[] = {
        {"no post", std::nullopt, Loop::Status::open, false, false, "", false},
        {"no text", post(nullptr, "C1", "#eng"), Loop::Status::open, false, true, "Nothing to post in #eng", false},
        {"no channel", post("Steps"), Loop::Status::open, true, false, "", false},
        {"blank, open", post(" \n ", "C1", "#eng"), Loop::Status::open, true, true, "Nothing to post in #eng", true},
        {"blank, closed", post(" \n ", "C1", "#eng"), Loop::Status::done, false, true, "Nothing to post in #eng",
         true},
        {"ready, closed", post("Steps", "C1", "#eng"), Loop::Status::done, true, true, "Also posts in #eng", true},
        {"channel, no place", post("Steps", "C1"), Loop::Status::open, true, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel model(test::modelEnv());
        model.core().setLoops({recap(c.post, c.status)});
        MeetingCardPartsView parts(model, q("recap:ev-1"));
        EXPECT_EQ(parts.showsSlack(), c.shows);
        EXPECT_EQ(parts.placed(), c.placed);
        EXPECT_EQ(parts.placeLine(), q(c.placeLine));
        EXPECT_EQ(parts.showsPreview(), c.preview);
    }
}

TEST(MeetingCardParts, EditingFollowsEachKeyAndHoldsThePillUntilDone) {
    AppModel model(test::modelEnv());
    model.core().setLoops({recap(post("Next steps from *Launch*:", "C1", "#eng"))});
    MeetingCardPartsView parts(model, q("recap:ev-1"));
    EXPECT_EQ(parts.preview(), q("Next steps from <b>Launch</b>:"));
    ASSERT_FALSE(model.core().pillRefreshHeld);

    parts.toggleEditing();
    EXPECT_TRUE(parts.editing());
    EXPECT_EQ(parts.postText(), q("Next steps from *Launch*:"));
    EXPECT_FALSE(parts.showsPreview());
    EXPECT_EQ(parts.editTitle(), q("Done"));
    EXPECT_TRUE(model.core().pillRefreshHeld);
    parts.editPost(q("Next steps"));
    parts.editPost(q("Next steps!"));
    // The card holds the text at once; the pill and the widget's file wait.
    EXPECT_EQ(model.findLoop(q("recap:ev-1"))->recap->slack->text, q("Next steps!"));
    EXPECT_TRUE(model.core().pillRefreshHeld);

    parts.toggleEditing();
    EXPECT_FALSE(parts.editing());
    EXPECT_FALSE(model.core().pillRefreshHeld);
    EXPECT_EQ(parts.editTitle(), q("Edit"));
}

TEST(MeetingCardParts, LeavingTheScreenWhileEditingLetsThePillGo) {
    AppModel model(test::modelEnv());
    model.core().setLoops({recap(post("Steps", "C1", "#eng"))});
    {
        MeetingCardPartsView parts(model, q("recap:ev-1"));
        parts.toggleEditing();
        parts.editPost(q("Steps, edited"));
    }
    EXPECT_FALSE(model.core().pillRefreshHeld);
    EXPECT_EQ(model.findLoop(q("recap:ev-1"))->recap->slack->text, q("Steps, edited"));
}

TEST(MeetingCardParts, StepCaptions) {
    struct Case {
        std::optional<QString> repeats;
        bool started;
        bool startable;
        const char* caption;
    };
    const Case cases[] = {
        {std::nullopt, false, false, ""},
        {std::nullopt, false, true, "Plan ready for Codex"},
        {q("Every month"), false, true, "Every month · Plan ready for Codex"},
        {q("Every month"), true, false, "Every month · In Claude Code"},
        {std::nullopt, true, false, "In Claude Code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::recapStepCaption(c.repeats, c.started, c.startable, q("Codex"), q("Claude Code")),
                  q(c.caption));
    EXPECT_EQ(list::planAgentName(std::nullopt), q("your coding agent"));
    EXPECT_EQ(list::planAgentName(CodingAgent::grokBot), q("Grok Bot"));
}

TEST(MeetingCardParts, WaitLines) {
    struct Case {
        const char* counterpart;
        const char* email;
        const char* title;
        const char* due;
        const char* line;
    };
    const Case cases[] = {
        {"Dana Whitfield", "dana@acme.com", "Send the deck", "Friday", "Dana: send the deck (by Friday)"},
        // The address names the person when the name is empty; only the
        // title's first letter is lowered.
        {"", "bo@acme.com", "QA plan", nullptr, "Bo: qA plan"},
    };
    for (const Case& c : cases) {
        Loop wait = test::loop(q("owed:x"), Loop::Kind::followUp);
        wait.counterpart = q(c.counterpart);
        if (c.email)
            wait.counterpartEmail = q(c.email);
        wait.title = q(c.title);
        PromiseRef ref;
        if (c.due)
            ref.due = q(c.due);
        wait.promise = ref;
        EXPECT_EQ(list::recapWaitLine(wait), q(c.line)) << c.title;
    }
}

} // namespace
} // namespace brx::meetingCardPartsTest
