// Which cards a coding agent can take, and the agent run a card shows.
#include "agents/AgentLaunch.h"
#include "model/Loop.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// The first Gmail promise is the baseline. The Claude Code and Cursor rows change only its source,
// and the quiet: and update: rows only its id, so a wrong answer there points at that one field.
// The two GitHub reviews differ only in the link's path, /pull/7 against /issues/7.
TEST(AgentCards, WhatACodingAgentCanTake) {
    const auto make = [](Loop::Kind kind, Loop::Source source, const char* id = "c", const char* link = nullptr) {
        Loop l = test::loop(q(id), kind, source);
        // Without this guard a null pointer would reach q. Rows that pass no link, such as the
        // calendar review, keep the link as the fixture left it.
        if (link)
            l.link = Url(q(link));
        return l;
    };
    const struct {
        const char* what;
        Loop card;
        bool takes;
    } cases[] = {
        {"a promise", make(Loop::Kind::promise, Loop::Source::gmail), true},
        {"a Linear issue", make(Loop::Kind::followUp, Loop::Source::linear), true},
        {"a Claude Code card", make(Loop::Kind::promise, Loop::Source::claudeCode), false},
        {"a Cursor card", make(Loop::Kind::promise, Loop::Source::cursor), false},
        {"a quiet-thread promise", make(Loop::Kind::promise, Loop::Source::gmail, "quiet:1"), false},
        {"an investor update", make(Loop::Kind::promise, Loop::Source::gmail, "update:1"), false},
        {"a pull request review", make(Loop::Kind::review, Loop::Source::github, "c", "https://github.com/o/r/pull/7"),
         true},
        {"an issue review", make(Loop::Kind::review, Loop::Source::github, "c", "https://github.com/o/r/issues/7"),
         false},
        {"a calendar review", make(Loop::Kind::review, Loop::Source::calendar), false},
        {"a plain reply", make(Loop::Kind::reply, Loop::Source::gmail), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(agents::agentCanTake(c.card), c.takes) << c.what;
}

// One card is built up step by step, and each check relies on the state left by the lines before
// it, so the order of the steps matters.
TEST(AgentCards, ARunIsShownFromTheServiceOrWithALinkAndItsLinkOnlyWhenSecure) {
    Loop l = test::loop(q("c"), Loop::Kind::promise);
    EXPECT_FALSE(agents::shownRun(l));
    l.work = CardWork{};
    l.work->run = CardWork::Run{};
    l.work->run->agent = q("claudeCode");
    EXPECT_FALSE(agents::shownRun(l)) << "neither from the service nor linked";
    // The flag alone is enough for the run to be shown. The run still has no link at this point,
    // which is why runLinkURL is empty below.
    l.workFromServer = true;
    ASSERT_TRUE(agents::shownRun(l));
    EXPECT_FALSE(agents::runLinkURL(*agents::shownRun(l)));
    const struct {
        const char* link;
        bool secure;
    } links[] = {{"https://github.com/o/r/pull/3", true}, {"HTTPS://github.com/o/r", true},
                 {"http://github.com/o/r", false},       {"javascript:alert(1)", false},
                 {"https:///nohost", false},             {"cursor://anysphere/x", false}};
    for (const auto& c : links) {
        // The link is written straight into the card's run and read back without shownRun, so
        // these rows test the link rule alone.
        l.work->run->link = q(c.link);
        EXPECT_EQ(agents::runLinkURL(*l.work->run).has_value(), c.secure) << c.link;
    }
}

} // namespace
} // namespace brx
