// The draft rows of the focused item and the rows of what a typed line
// reads as.

#include "capture/PaletteDraftRows.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/PromiseLens.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::capture::palette_draft_rows_test {
namespace {

using test::q;

// The same moment as the clock of `PaletteWorld`, so times written against it are relative to the
// model's now.
const Timestamp kNow = test::paletteDay(10);

// Splits at plain spaces and drops empty parts, so "  mention the launch date " gives four words.
QStringList wordsOf(const QString& query) {
    return query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList titles(const std::vector<PaletteItem>& rows) {
    QStringList out;
    for (const PaletteItem& row : rows)
        out.append(row.title);
    return out;
}

// A model whose focused item, r1, has a draft to Ann Lee. The arguments take away one condition at
// a time: the kind of item, the means to rewrite, or a plan already started today.
struct DraftWorld : test::PaletteWorld {

    explicit DraftWorld(Loop::Kind kind = Loop::Kind::reply, bool drafter = true, bool planDue = false) {
        Loop focused = test::loop(q("r1"), kind);
        focused.counterpart = q("Ann Lee");
        focused.counterpartEmail = q("ann@example.com");
        focused.draft = q("Sounds good, see you then.");
        focused.receivedAt = kNow - 600;
        coreState(model).setLoops({focused});
        coreState(model).setFocusedLoopID(q("r1"));
        // Marks today's plan as started. Left out, the plan is still due and the focused item
        // gives no draft rows.
        if (!planDue) dayState(model).setPlanStartedDay(Calendar::current().dayNumber(kNow));
        if (drafter) {
            // Consent to data sharing and a stored key are set together; a world without them gets
            // the row that opens the settings instead of the rewrites.
            coreState(model).mutatePrefs([](Preferences& p) {
                p.dataSharingAgreedAt = Timestamp{1};
                p.dataSharingVersion = 7;
            });
            sourcesState(model).setSecrets({{QString(Keychain::anthropicApiKey), q("sk-test")}});
        }
    }
};

// The typed line becomes a rewrite of its own when it matches no ready rewrite. Finding "Edit
// draft" does not stop that: "edit" gives both rows, while "make it" matches three ready rewrites
// and gives no trailing one.
TEST(PaletteDraftRows, ReadyRewritesEditAndTheTrailingRewrite) {
    struct Case {
        const char* query;
        QStringList front;
        std::optional<const char*> trailing;
    };
    const Case cases[] = {
        {"",
         {q("Make it shorter"), q("Make it warmer"), q("Make it more formal"), q("Say no, politely"),
          q("Edit draft")},
         std::nullopt},
        {"shorter", {q("Make it shorter")}, std::nullopt},
        {"draft", {q("Edit draft")}, "draft"},
        {"edit", {q("Edit draft")}, "edit"},
        {"  mention the launch date ", {}, "mention the launch date"},
        {"make it", {q("Make it shorter"), q("Make it warmer"), q("Make it more formal")}, std::nullopt},
    };
    DraftWorld w;
    for (const Case& c : cases) {
        const DraftRows rows = draftRows(w.model, wordsOf(q(c.query)), q(c.query));
        EXPECT_EQ(titles(rows.front), c.front) << c.query;
        ASSERT_EQ(rows.trailing.has_value(), c.trailing.has_value()) << c.query;
        if (c.trailing) {
            // Title and command carry the line without its outer spaces, while the query passed in
            // still has them.
            EXPECT_EQ(rows.trailing->title, q("Rewrite: “") + q(*c.trailing) + q("”"));
            EXPECT_EQ(rows.trailing->command,
                      PaletteItem::Command(palette::Rewrite{q("r1"), q(*c.trailing)}));
            EXPECT_EQ(rows.trailing->subtitle, q("Draft to Ann"));
        }
    }
    const DraftRows shorter = draftRows(w.model, {q("shorter")}, u"shorter");
    ASSERT_EQ(shorter.front.size(), 1u);
    // The instruction sent is longer than the title shown: it also asks to keep facts and
    // questions.
    EXPECT_EQ(shorter.front[0].command, PaletteItem::Command(palette::Rewrite{
                                            q("r1"), q("Make it shorter. Keep every fact and question.")}));
    EXPECT_EQ(shorter.front[0].group, PaletteItem::Group::draft);
    // The row has no key, so its id falls back to the title.
    EXPECT_EQ(shorter.front[0].id(), q("Draft:Make it shorter"));
}

// The settings row answers to the words of the rewrites it stands for, so "shorter" finds it
// although its title lacks the word; "hand" finds "Edit draft" in the same way. "launch" gives
// nothing, not even a trailing rewrite.
TEST(PaletteDraftRows, WithoutADrafterOneRowOpensTheSettings) {
    DraftWorld w(Loop::Kind::reply, false);
    const std::pair<const char*, QStringList> cases[] = {
        {"", {q("Rewrite with AI"), q("Edit draft")}},
        {"rewrite", {q("Rewrite with AI")}},
        {"shorter", {q("Rewrite with AI")}},
        {"hand", {q("Edit draft")}},
        {"launch", {}},
    };
    for (const auto& [query, front] : cases) {
        const DraftRows rows = draftRows(w.model, wordsOf(q(query)), q(query));
        EXPECT_EQ(titles(rows.front), front) << query;
        EXPECT_FALSE(rows.trailing.has_value()) << query;
    }
    const DraftRows rows = draftRows(w.model, {q("rewrite")}, u"rewrite");
    // `at` throws on an empty list, so a missing row fails the test instead of reading past the
    // end.
    EXPECT_EQ(rows.front.at(0).command, PaletteItem::Command(palette::OpenSettings{}));
    EXPECT_EQ(rows.front.at(0).subtitle, q("Add your OpenAI key in Settings → Advanced"));
}

// Replies, follow-ups and recaps give rows; questions and waiting items do not. The last two cases
// keep a reply but make the plan due or move the focus away. A case without a `line` expects no
// rows.
TEST(PaletteDraftRows, OnlyADraftableFocusedItemOutsideThePlanGivesRows) {
    struct Case {
        Loop::Kind kind;
        bool planDue;
        bool focused;
        std::optional<const char*> line;
    };
    const Case cases[] = {
        {Loop::Kind::reply, false, true, "Draft to Ann"}, {Loop::Kind::followUp, false, true, "Draft to Ann"},
        {Loop::Kind::recap, false, true, "Recap of Ann"}, {Loop::Kind::question, false, true, std::nullopt},
        {Loop::Kind::waiting, false, true, std::nullopt}, {Loop::Kind::reply, true, true, std::nullopt},
        {Loop::Kind::reply, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        DraftWorld w(c.kind, true, c.planDue);
        // No loop has this id, so the model has no focused item to draft for.
        if (!c.focused) coreState(w.model).setFocusedLoopID(q("elsewhere"));
        const DraftRows rows = draftRows(w.model, {}, u"");
        if (!c.line) {
            EXPECT_TRUE(rows.front.empty()) << static_cast<int>(c.kind) << c.planDue;
            continue;
        }
        // Four ready rewrites and "Edit draft", which comes last and carries the line checked
        // here.
        ASSERT_EQ(rows.front.size(), 5u);
        EXPECT_EQ(rows.front.back().subtitle, q(*c.line));
        EXPECT_EQ(rows.front.back().command, PaletteItem::Command(palette::EditDraft{q("r1")}));
    }
}

// The ids show which reading won. Teaching, waiting and reminding each give one row and set
// `ends`; a plain thing to do leaves it false, and with a time in it a plan row comes first.
TEST(PaletteDraftRows, TypedLineReadsAsOneThingInOrder) {
    struct Case {
        const char* line;
        std::optional<qsizetype> wordCount; // the builder's words, when not the line's own
        QStringList ids;
        bool ends;
    };
    const Case cases[] = {
        {"never use exclamation marks", std::nullopt, {q("Remember:teach")}, true},
        {"if Ann hasn't replied by Friday", std::nullopt, {q("Remember:wait:ann@example.com")}, true},
        // Three words are too few for a wait, however the line reads.
        {"if Ann hasn't replied by Friday", 3, {}, false},
        {"send Ann the deck tomorrow at 3pm",
         std::nullopt,
         {q("Remember:plan"), q("Remember:ann@example.com")},
         false},
        {"ask Ann about the budget in our next 1:1 with her",
         std::nullopt,
         {q("Remember:remind:ann@example.com")},
         true},
        {"send Ann the deck", std::nullopt, {q("Remember:ann@example.com")}, false},
        {"send Ann the deck", 1, {}, false},
        {"send", std::nullopt, {}, false},
    };
    DraftWorld w;
    for (const Case& c : cases) {
        QStringList words = wordsOf(q(c.line));
        // Only the words are cut, the line stays whole. This separates the least number of words a
        // reading needs from whether the line can be read that way.
        if (c.wordCount) words = words.mid(0, *c.wordCount);
        const TypedLineRows rows = typedLineRows(w.model, q(c.line), words);
        QStringList ids;
        for (const PaletteItem& row : rows.rows)
            ids.append(row.id());
        EXPECT_EQ(ids, c.ids) << c.line;
        EXPECT_EQ(rows.ends, c.ends) << c.line;
    }
    // The clock stands at Monday 8 March, so "by Friday" runs through the 12th and the nudge is
    // ready on Saturday morning, the 13th. The title uses the first name, `person` the full one.
    const TypedLineRows wait = typedLineRows(w.model, u"if Ann hasn't replied by Friday",
                                             wordsOf(q("if Ann hasn't replied by Friday")));
    ASSERT_EQ(wait.rows.size(), 1u);
    EXPECT_EQ(wait.rows[0].title, q("Wait on Ann's answer"));
    EXPECT_EQ(wait.rows[0].subtitle, q("Nudge ready Saturday morning unless Ann writes"));
    EXPECT_EQ(wait.rows[0].person, q("Ann Lee"));
    // The line names a meeting and no date, so the subtitle ties the reminder to the next time the
    // two meet.
    const QString ask = q("ask Ann about the budget in our next 1:1 with her");
    const TypedLineRows remind = typedLineRows(w.model, ask, wordsOf(ask));
    ASSERT_EQ(remind.rows.size(), 1u);
    EXPECT_EQ(remind.rows[0].subtitle, q("When you next meet Ann"));
    EXPECT_EQ(remind.rows[0].symbol, q("bubble.left"));
    // An empty word list still gives the row: teaching is read from the line and needs no minimum
    // of words.
    const TypedLineRows rule = typedLineRows(w.model, u"never use exclamation marks", {});
    ASSERT_EQ(rule.rows.size(), 1u);
    EXPECT_EQ(rule.rows[0].subtitle, q("For every draft from now on"));
    // The command must carry the very text the row shows, so the rule learned is the one the user
    // saw.
    EXPECT_EQ(rule.rows[0].command, PaletteItem::Command(palette::Teach{rule.rows[0].title}));
}

} // namespace
} // namespace brx::capture::palette_draft_rows_test
