/*
 * Pins the exact sentences shown after hooks were set up for a coding agent, or could not be.
 * Outcomes and problems are built by hand and passed straight to the two text functions, so no
 * settings file is read or written. Both tests compare whole strings from a table, which means
 * that a change of wording has to be made here too.
 */
#include "model/HookSetupText.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

using namespace brx;

namespace {

using brx::test::q;

} // namespace

// The sentences come in a fixed order: the result, the saved file, the trust step, when Connected
// appears, and last that hooks are turned off.
TEST(HookSetupText, SuccessSentences) {
    using O = HookInstaller::Outcome;
    struct Case {
        const char* name;
        LoopSource agent;
        O outcome;
        bool turnedOff;
        bool needsTrust;
        const char* text;
    };
    // The saved file is named by the last part of its path, whether given as a path or as a file
    // URL. Where trust is needed, the note about Connected joins that sentence after a semicolon;
    // agents already set up get no such note.
    const Case cases[] = {
        {"codex already set up, not trusted", LoopSource::codex, O::alreadySetUp(), false, true,
         "Codex already has Brenvix's hooks. Open Codex and run /hooks once to trust Brenvix's hooks."},
        {"claude code already set up", LoopSource::claudeCode, O::alreadySetUp(), false, false,
         "Claude Code already has Brenvix's hooks."},
        {"claude code added over a file, hooks off", LoopSource::claudeCode,
         O::added(q("/opt/example/.claude/settings.json.brenvix-backup")), true, false,
         "Added to Claude Code. The previous file is saved beside it as settings.json.brenvix-backup. It "
         "shows "
         "Connected after your next prompt. Your Claude Code settings turn all hooks off (disableAllHooks), "
         "so none "
         "will run until that's removed."},
        {"cursor added, no previous file", LoopSource::cursor, O::added(std::nullopt), false, false,
         "Added to Cursor. It shows Connected after your next prompt."},
        {"codex added, not trusted, hooks off", LoopSource::codex,
         O::added(q("file:///opt/example/.codex/hooks.json.bak")), true, true,
         "Added to Codex. The previous file is saved beside it as hooks.json.bak. Open Codex and run /hooks "
         "once to "
         "trust Brenvix's hooks; it shows Connected after your next prompt. Your Codex settings turn hooks "
         "off "
         "(hooks = false under [features] in ~/.codex/config.toml), so none will run until that's removed."},
        {"codex already set up, hooks off", LoopSource::codex, O::alreadySetUp(), true, false,
         "Codex already has Brenvix's hooks. Your Codex settings turn hooks off (hooks = false under "
         "[features] in "
         "~/.codex/config.toml), so none will run until that's removed."},
    };
    for (const Case& c : cases) {
        // All rows fail at the same line, so the name is what tells them apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hookSetupSuccessText(c.agent, c.outcome, c.turnedOff, c.needsTrust).toStdString(), c.text);
    }
}

TEST(HookSetupText, ProblemSentences) {
    using P = HookInstaller::Problem;
    // Given with the tilde and expected back unchanged in each sentence.
    const QString file = q("~/.claude/settings.json");
    // The reason for a failed write is appended as it is, so an empty one leaves nothing after the
    // colon and space.
    const std::pair<P, const char*> cases[] = {
        {P::unexpectedShape(q("hooks that is a list")),
         "~/.claude/settings.json has a \"hooks that is a list\" Brenvix doesn't recognise, so it left the "
         "file "
         "alone. Use Copy and paste the setup yourself."},
        {P::couldNotWrite(q("Permission denied")),
         "Couldn't save ~/.claude/settings.json: Permission denied"},
        {P::couldNotWrite(QString()), "Couldn't save ~/.claude/settings.json: "},
        {P::notJSON(), "Brenvix couldn't read ~/.claude/settings.json as plain JSON, so it left the file "
                       "alone. Use Copy and "
                       "paste the setup yourself."},
    };
    for (const auto& [problem, text] : cases)
        EXPECT_EQ(hookSetupProblemText(problem, file).toStdString(), text);
}
