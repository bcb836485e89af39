/*
 * Checks what is worked out from a loop's stored fields: labels and symbols, yes-or-no questions,
 * titles and snippets, links found in text, where a reply would go, payment wording, and the sort
 * order. Most tests take a small loop from a shared builder, change one or a few fields and
 * compare the answer; the text functions are called directly with rows of input and expected
 * output. No state is shared between tests, so they can run in any order. Where a rule has several
 * conditions, the tests switch them one at a time, so a failure points at the condition that
 * broke.
 */
#include "model/LoopProperties.h"

#include "model/CodeRefs.h"
#include "model/Loop.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brx {
namespace {

using test::q;
// Turns Qt strings into standard ones, which compare directly with the literals in the tables and
// print readably when a check fails.
std::string s(const QString& t) {
    return t.toStdString();
}
// Present text is put in quotes, so that an empty string and an absent one differ both in the
// comparison and in the failure message.
std::string s(const std::optional<QString>& t) {
    return t ? "\"" + t->toStdString() + "\"" : "(none)";
}

// An open Gmail reply by default, with no connector, mail, Slack, promise or reminder details set.
// Tests rely on the title "Budget" and on "Jane Doe", whose first name turns up in a reworded
// title, so changing either breaks checks further down.
Loop budgetLoop(LoopSource source = LoopSource::gmail, LoopKind kind = LoopKind::reply,
                const char* id = "gmail:1") {
    Loop loop;
    loop.id = q(id);
    loop.source = source;
    loop.kind = kind;
    loop.status = LoopStatus::open;
    loop.title = q("Budget");
    loop.counterpart = q("Jane Doe");
    return loop;
}

// Name and symbol differ from those of the built-in sources, so a label taken from the connector
// cannot be mistaken for the source's own.
ConnectorRef connector() {
    ConnectorRef c;
    c.id = q("things");
    c.name = q("Things");
    c.symbol = q("star");
    c.item = q("42");
    return c;
}

// The text goes in as it stands, blank or holding several entries, because the tests depend on how
// the raw field is read.
GmailRef gmailReplyingTo(const char* replyTo) {
    GmailRef g;
    g.threadId = q("t");
    g.messageId = q("m");
    g.replyTo = q(replyTo);
    return g;
}

// ----- Source names and symbols

struct SourceRow {
    LoopSource source;
    const char* displayName;
    // Matches displayName except for the added source, whose label speaks to the user.
    const char* label;
    const char* symbol;
    // The symbol expected when the loop is a reply. It differs from the source's own for calendar,
    // added and cursor.
    const char* kindSymbolOfReply;
};

TEST(LoopProperties, SourceNamesLabelsAndSymbols) {
    const SourceRow rows[] = {
        {LoopSource::gmail, "Gmail", "Gmail", "envelope", "envelope"},
        {LoopSource::slack, "Slack", "Slack", "number", "number"},
        {LoopSource::github, "GitHub", "GitHub", "arrow.triangle.pull", "arrow.triangle.pull"},
        {LoopSource::claudeCode, "Claude Code", "Claude Code", "terminal", "terminal"},
        {LoopSource::codex, "Codex", "Codex", "terminal", "terminal"},
        {LoopSource::granola, "Granola", "Granola", "text.badge.checkmark", "text.badge.checkmark"},
        {LoopSource::linear, "Linear", "Linear", "checklist", "checklist"},
        {LoopSource::calendar, "Calendar", "Calendar", "calendar", "calendar.badge.clock"},
        {LoopSource::added, "Brenvix", "You added", "plus.circle", "checkmark.circle"},
        {LoopSource::cursor, "Cursor", "Cursor", "cursorarrow.rays", "terminal"},
    };
    for (const SourceRow& row : rows) {
        SCOPED_TRACE(row.displayName);
        const Loop loop = budgetLoop(row.source, LoopKind::reply);
        EXPECT_EQ(s(sourceDisplayName(row.source)), row.displayName);
        EXPECT_EQ(s(loop.sourceLabel()), row.label);
        EXPECT_EQ(s(loop.sourceSymbol()), row.symbol);
        EXPECT_EQ(s(loop.kindSymbol()), row.kindSymbolOfReply);
    }
}

// For added loops and coding agents the kind picks the symbol, with the source's usual one as the
// fallback: a codex review still shows the terminal. Gmail ignores the kind, so an approval there
// stays an envelope.
TEST(LoopProperties, KindSymbolFollowsKindForAddedAndCodingAgents) {
    struct Row {
        LoopSource source;
        LoopKind kind;
        const char* symbol;
    } rows[] = {
        {LoopSource::added, LoopKind::reminder, "bubble.left"},
        {LoopSource::added, LoopKind::promise, "checkmark.circle"},
        {LoopSource::codex, LoopKind::question, "questionmark.bubble"},
        {LoopSource::codex, LoopKind::approval, "lock.shield"},
        {LoopSource::codex, LoopKind::review, "terminal"},
        {LoopSource::claudeCode, LoopKind::approval, "lock.shield"},
        {LoopSource::cursor, LoopKind::question, "questionmark.bubble"},
        {LoopSource::gmail, LoopKind::approval, "envelope"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(s(budgetLoop(row.source, row.kind).kindSymbol()), row.symbol)
            << int(row.source) << "/" << int(row.kind);

    // The reminder's source symbol stays the source's own.
    EXPECT_EQ(s(budgetLoop(LoopSource::added, LoopKind::reminder).sourceSymbol()), "plus.circle");
}

// A connector replaces the label and symbol of the source, but the kind symbol still comes from
// the underlying source, here the checklist of Linear.
TEST(LoopProperties, ConnectorNamesTheSourceButNotTheKind) {
    Loop loop = budgetLoop(LoopSource::linear, LoopKind::reply);
    loop.connector = connector();
    EXPECT_EQ(s(loop.sourceLabel()), "Things");
    EXPECT_EQ(s(loop.sourceSymbol()), "star");
    EXPECT_EQ(s(loop.kindSymbol()), "checklist");
}

// "For you" needs three things together: the kind is promise, promise details exist, and forMe is
// true. An absent forMe counts as false.
TEST(LoopProperties, CounterpartLabelSaysForYouOnlyForOwnPromises) {
    Loop promise = budgetLoop(LoopSource::added, LoopKind::promise, "added:1");
    EXPECT_EQ(s(promise.counterpartLabel()), "Jane Doe"); // no PromiseRef

    promise.promise = PromiseRef{};
    EXPECT_EQ(s(promise.counterpartLabel()), "Jane Doe"); // forMe absent
    promise.promise->forMe = false;
    EXPECT_EQ(s(promise.counterpartLabel()), "Jane Doe");
    promise.promise->forMe = true;
    EXPECT_EQ(s(promise.counterpartLabel()), "For you");
    EXPECT_TRUE(promise.promiseForMe());

    // The copy still has forMe set to true, so the change of kind alone brings the name back.
    Loop reply = promise;
    reply.kind = LoopKind::reply;
    EXPECT_EQ(s(reply.counterpartLabel()), "Jane Doe");
    EXPECT_FALSE(reply.promiseForMe());
}

// ----- Predicates

TEST(LoopProperties, CodingAgentPredicates) {
    for (LoopSource source : {LoopSource::claudeCode, LoopSource::codex, LoopSource::cursor}) {
        EXPECT_TRUE(isCodingAgent(source));
        EXPECT_TRUE(budgetLoop(source, LoopKind::approval).isCodingAgentTurn());
        // A handoff from a coding agent still counts as from the agent, but not as the agent's
        // turn.
        EXPECT_FALSE(budgetLoop(source, LoopKind::handoff).isCodingAgentTurn());
        EXPECT_TRUE(budgetLoop(source, LoopKind::handoff).isFromCodingAgent());
    }
    // Together with the three above, these seven make up the ten sources in the first table. A new
    // source belongs in one of the two lists.
    for (LoopSource source : {LoopSource::gmail, LoopSource::slack, LoopSource::github, LoopSource::granola,
                              LoopSource::linear, LoopSource::calendar, LoopSource::added}) {
        EXPECT_FALSE(isCodingAgent(source));
        EXPECT_FALSE(budgetLoop(source, LoopKind::approval).isCodingAgentTurn());
    }
}

TEST(LoopProperties, DraftCountsOnlyWhenItHasText) {
    EXPECT_FALSE(hasNonBlankText(std::nullopt));
    EXPECT_FALSE(hasNonBlankText(q("")));
    // A no-break space and a Unicode line separator are blank too, so a test for ASCII spaces
    // alone would fail here.
    EXPECT_FALSE(hasNonBlankText(q(" \n\t\u00a0\u2028")));
    EXPECT_TRUE(hasNonBlankText(q(" ok ")));

    Loop loop = budgetLoop();
    EXPECT_FALSE(loop.hasDraft());
    // The draft is present but blank, which shows that hasDraft looks at the text and not just at
    // whether the field is set.
    loop.draft = q("\n");
    EXPECT_FALSE(loop.hasDraft());
    loop.draft = q("Thanks!");
    EXPECT_TRUE(loop.hasDraft());
}

// A reminder is pending until cameAt is set, so missing details and details without a time both
// count as pending. Other kinds are not pending at all.
TEST(LoopProperties, ReminderPendingUntilItCame) {
    Loop reminder = budgetLoop(LoopSource::added, LoopKind::reminder, "added:r");
    EXPECT_TRUE(reminder.reminderPending());
    reminder.reminder = ReminderRef{};
    EXPECT_TRUE(reminder.reminderPending());
    reminder.reminder->cameAt = Timestamp{100};
    EXPECT_FALSE(reminder.reminderPending());

    Loop other = budgetLoop(LoopSource::added, LoopKind::promise, "added:p");
    EXPECT_FALSE(other.reminderPending());
}

// A bare follow-up has promise details and neither a mail nor a Slack message behind it. Each part
// is switched in turn, and the last step restores the bare state before it changes only the kind.
TEST(LoopProperties, BareFollowUpRestsOnAPromiseAlone) {
    Loop followUp = budgetLoop(LoopSource::gmail, LoopKind::followUp, "owed:email:1");
    followUp.gmail = std::nullopt;
    EXPECT_FALSE(followUp.isBareFollowUp()); // no PromiseRef
    followUp.promise = PromiseRef{};
    EXPECT_TRUE(followUp.isBareFollowUp());
    followUp.slack = SlackRef{};
    EXPECT_FALSE(followUp.isBareFollowUp());
    followUp.slack = std::nullopt;
    followUp.gmail = gmailReplyingTo("a@x.com");
    EXPECT_FALSE(followUp.isBareFollowUp());
    followUp.gmail = std::nullopt;
    followUp.kind = LoopKind::reply;
    EXPECT_FALSE(followUp.isBareFollowUp());
}

TEST(LoopProperties, IdPrefixTests) {
    EXPECT_TRUE(budgetLoop(LoopSource::gmail, LoopKind::reply, "update:x").isUpdate());
    EXPECT_TRUE(budgetLoop(LoopSource::gmail, LoopKind::reply, "circleback:x").isCircleBack());
    EXPECT_TRUE(budgetLoop(LoopSource::gmail, LoopKind::reply, "quiet:x").isQuiet());
    EXPECT_TRUE(budgetLoop(LoopSource::gmail, LoopKind::reply, "nonotes:recap:x").isNoNotes());
    // Here "update:" stands in the middle of the id, so a search anywhere in the text would
    // wrongly match; the prefix must be at the very start.
    const Loop plain = budgetLoop(LoopSource::gmail, LoopKind::reply, "gmail:update:x");
    EXPECT_FALSE(plain.isUpdate());
    EXPECT_FALSE(plain.isQuiet());
}

// ----- Title and snippet

TEST(LoopProperties, StripReplyPrefixes) {
    // Reply and forward markers and closed bracket tags are taken off the front, in any letter
    // case and any mix, until something else comes up, and the rest is trimmed. For example "  fw
    // : SV:aw:Wg: [a] [b]  Plan " loses four markers, one with a space before its colon, then two
    // tags, and leaves "Plan". Without a colon, as in "Re Budget", or without a closing bracket,
    // nothing is removed.
    const std::pair<const char*, const char*> rows[] = {
        {"RE: Fwd: [External] Budget", "Budget"},
        {"fWd: [ÄUSSERE] sV: Plan", "Plan"},
        {"\u017Fv: Plan", "Plan"}, // a long s folds to an s
        {"Re:", ""},
        {"Reply: Budget", "Reply: Budget"},
        {"Budget re: numbers", "Budget re: numbers"},
        {"  fw : SV:aw:Wg: [a] [b]  Plan ", "Plan"},
        {"[EXT][Team] Re: Re: Notes", "Notes"},
        {"Re Budget", "Re Budget"},
        {"Fwdx: Budget", "Fwdx: Budget"},
        {"\n\tRe:\u00a0Budget\n", "Budget"},
        {"[unclosed Budget", "[unclosed Budget"},
        {"\u00a0Sv: Budget", "Budget"},       // a space outside ASCII before the prefix
        {" \t2026 Budget \n", "2026 Budget"}, // no prefix can start with a digit
        {"", ""},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(s(stripReplyPrefixes(q(in))), out) << in;
}

TEST(LoopProperties, DisplayTitleKeepsATitleThatIsOnlyAPrefix) {
    Loop loop = budgetLoop();
    // Stripping leaves nothing here, so the stored title is shown instead of an empty line.
    loop.title = q("Re:");
    EXPECT_EQ(s(loop.displayTitle()), "Re:");
    loop.title = q("Re: Fwd: Budget ");
    EXPECT_EQ(s(loop.displayTitle()), "Budget");
}

TEST(LoopProperties, DisplayTitleIsRewordedInTheEntrysVoice) {
    Loop loop = budgetLoop(LoopSource::gmail, LoopKind::promise, "promise:wrote:abc");
    loop.promise = PromiseRef{};
    loop.title = q("Re: I'll send you the deck");
    EXPECT_EQ(s(loop.displayTitle()), "You'll send Jane the deck");

    // This flag turns the rewording off, while the reply prefix is still removed.
    loop.promise->reworded = true;
    EXPECT_EQ(s(loop.displayTitle()), "I'll send you the deck");
}

// A message that is not empty is used, else the preview; the choice is made before trimming. What
// was chosen is trimmed and dropped if it is blank or equals the title. There is no second try: a
// message equal to the title gives no snippet even when the preview says something else.
TEST(LoopProperties, SnippetNeverRepeatsTheTitle) {
    struct Row {
        std::optional<const char*> message;
        std::optional<const char*> preview;
        std::optional<const char*> snippet;
    } rows[] = {
        {" ", "Hello", std::nullopt}, // a single space is taken, and trims to nothing
        {"", " Hello \n", "Hello"},   // the empty message falls back to the preview
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "  Budget\n", std::nullopt}, // equals the title once trimmed
        {"Budget", "Other", std::nullopt},
        {"\tCan we talk?\n", "Other", "Can we talk?"},
    };
    for (const Row& row : rows) {
        Loop loop = budgetLoop();
        // Spaces around the title check that it is trimmed as well before the comparison.
        loop.title = q(" Budget ");
        if (row.message) loop.message = q(*row.message);
        if (row.preview) loop.preview = q(*row.preview);
        const std::optional<QString> expected =
            row.snippet ? std::optional<QString>(q(*row.snippet)) : std::nullopt;
        // Going through the text form keeps an absent snippet apart from an empty one.
        EXPECT_EQ(s(loop.snippet()), s(expected))
            << row.message.value_or("(none)") << " / " << row.preview.value_or("(none)");
    }

    // Canonically equal text counts as the title.
    Loop loop = budgetLoop();
    // The title has é as one character and the message has e followed by a combining accent. They
    // differ code by code, so the comparison has to treat equivalent forms as equal.
    loop.title = q("Caf\u00e9");
    loop.message = q("Cafe\u0301");
    EXPECT_FALSE(loop.snippet());
}

// The answer is the index of the first step without doneAt. No list, an empty list and a list with
// every step done all give no index.
TEST(LoopProperties, NextStepIsTheFirstOpenOne) {
    auto step = [](bool done) {
        HandoffStep st;
        st.title = q("Step");
        // Whether doneAt is present is what marks a step as done; its value plays no part in the
        // expected results.
        if (done) st.doneAt = Timestamp{1};
        return st;
    };
    Loop loop = budgetLoop(LoopSource::claudeCode, LoopKind::handoff, "handoff:1");
    EXPECT_FALSE(loop.nextStepIndex());
    loop.steps = HandoffStepList{};
    EXPECT_FALSE(loop.nextStepIndex());
    loop.steps = HandoffStepList{step(true), step(false), step(false)};
    EXPECT_EQ(loop.nextStepIndex(), std::optional<qsizetype>(1));
    // A done step after an open one does not push the answer forward, so this is not a count of
    // the finished steps.
    loop.steps = HandoffStepList{step(false), step(true)};
    EXPECT_EQ(loop.nextStepIndex(), std::optional<qsizetype>(0));
    loop.steps = HandoffStepList{step(true), step(true), step(true)};
    EXPECT_FALSE(loop.nextStepIndex());
}

// ----- Code links

TEST(LoopProperties, PullRequestFromURL) {
    // A link counts when its host is exactly github.com and its path is owner, repository, "pull"
    // and a number that fits in 64 bits. The canonical link is built anew, which drops user, port,
    // query, fragment and further path parts, and turns http into https: "pull/0042/files" becomes
    // "pull/42".
    struct Row {
        const char* url;
        // None means that the link must be refused; number and canonical are not looked at then.
        std::optional<const char*> repo;
        // The largest signed 64-bit value is accepted and the next one up is refused, so an
        // overflow must not wrap round to another number.
        qint64 number;
        const char* canonical;
    } rows[] = {
        {"https://github.com/owner/repo/pull/0042/files", "owner/repo", 42,
         "https://github.com/owner/repo/pull/42"},
        {"https://github.com/owner/repo/pull/7", "owner/repo", 7, "https://github.com/owner/repo/pull/7"},
        {"https://user@github.com:443/o/r/pull/5?tab=files#top", "o/r", 5, "https://github.com/o/r/pull/5"},
        {"http://github.com/o/r/pull/+9", "o/r", 9, "https://github.com/o/r/pull/9"},
        {"https://github.com/o/r/pull/9223372036854775807", "o/r", 9223372036854775807LL,
         "https://github.com/o/r/pull/9223372036854775807"},
        {"https://github.com/o/r/pull/9223372036854775808", std::nullopt, 0, ""},
        {"https://github.com/owner/repo/issues/42", std::nullopt, 0, ""},
        {"https://api.github.com/owner/repo/pull/42", std::nullopt, 0, ""},
        {"https://github.com.evil.example/owner/repo/pull/42", std::nullopt, 0, ""},
        {"https://GitHub.com/owner/repo/pull/42", std::nullopt, 0, ""}, // the host is compared as stored
        {"https://evil.example/github.com/repo/pull/42", std::nullopt, 0, ""},
        {"https://github.com/owner/repo/pull", std::nullopt, 0, ""},
        {"https://github.com/owner/repo/pull/42x", std::nullopt, 0, ""},
        {"https://github.com/owner/repo/pull/4 2", std::nullopt, 0, ""},
        {"https://github.com/owner/repo/pull/", std::nullopt, 0, ""},
        {"https://github.com/owner/repo/pull/-", std::nullopt, 0, ""},
        {"mailto:github.com/owner/repo/pull/42", std::nullopt, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        const auto ref = PullRequestRef::fromURL(Url(q(row.url)));
        // Compares presence first, so that a wrongly accepted or refused link stops here and the
        // empty result is not read.
        ASSERT_EQ(ref.has_value(), row.repo.has_value());
        if (!ref) continue;
        EXPECT_EQ(s(ref->repo), *row.repo);
        EXPECT_EQ(ref->number, row.number);
        EXPECT_EQ(s(ref->url.text), row.canonical);
    }
}

TEST(LoopProperties, PullRequestKeepsTheGivenLinkWhenTheCanonicalOneIsNoURL) {
    // The owner is decoded to "own er". A canonical link with that space in it is not a valid
    // address, so the link as given is kept, with its %20.
    const Url given(q("https://github.com/own%20er/repo/pull/3"));
    const auto ref = PullRequestRef::fromURL(given);
    ASSERT_TRUE(ref);
    EXPECT_EQ(s(ref->repo), "own er/repo");
    EXPECT_EQ(ref->number, 3);
    EXPECT_EQ(s(ref->url.text), s(given.text));
}

// The first match in the text wins, and the branch is everything up to the next white space. It
// may therefore contain slashes, as in "feat/x", and it keeps trailing punctuation, as in
// "feature).". The host is matched in lower case with a real dot, and owner, repository and branch
// must each be there.
TEST(LoopProperties, PushedBranchFromText) {
    struct Row {
        const char* text;
        std::optional<const char*> repo;
        const char* branch;
    } rows[] = {
        {"remote: Create a pull request for 'feat/x' on GitHub by visiting:\n"
         "remote:      https://github.com/acme/web-app/pull/new/feat/x\nremote:\n",
         "acme/web-app", "feat/x"},
        {"see github.com/a.b_c/d-e/pull/new/fix-1 and github.com/x/y/pull/new/z", "a.b_c/d-e", "fix-1"},
        {"(github.com/o/r/pull/new/feature).", "o/r", "feature)."},
        {"github.com/ü/ß/pull/new/zweig", "ü/ß", "zweig"},
        {"githubXcom/o/r/pull/new/x", std::nullopt, ""},
        {"GitHub.com/o/r/pull/new/x", std::nullopt, ""},
        {"github.com/o/r/pull/new/ x", std::nullopt, ""},
        {"github.com/o/pull/new/x", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto branch = PushedBranch::fromText(q(row.text));
        ASSERT_EQ(branch.has_value(), row.repo.has_value());
        if (!branch) continue;
        EXPECT_EQ(s(branch->repo), *row.repo);
        EXPECT_EQ(s(branch->branch), row.branch);
        // The text says nothing about when the push happened, so the time stays unset.
        EXPECT_FALSE(branch->pushedAt);
    }
}

// ----- Where a reply goes

TEST(LoopProperties, RepliesToNoReply) {
    struct Row {
        LoopKind kind;
        std::optional<const char*> replyTo; // none: no GmailRef
        bool expected;
    } rows[] = {
        {LoopKind::reply, std::nullopt, false},
        {LoopKind::reply, "  \t ", true}, // nobody to answer
        {LoopKind::reply, "", true},
        {LoopKind::reply, "jane@acme.com", false},
        {LoopKind::reply, "noreply@acme.com", true},
        {LoopKind::reply, " , noreply@acme.com ,", true},
        {LoopKind::reply, "jane@acme.com, no-reply@acme.com", true}, // any one of them
        {LoopKind::followUp, "", false},
        {LoopKind::followUp, "noreply@acme.com", true},
        {LoopKind::followUp, "jane@acme.com, noreply@acme.com", false}, // every one of them
        {LoopKind::review, "noreply@acme.com", false},
    };
    for (const Row& row : rows) {
        Loop loop = budgetLoop(LoopSource::gmail, row.kind);
        // Without mail details the answer is false, whereas details with an empty reply address
        // make a reply true, so the two must not be treated alike.
        if (row.replyTo) loop.gmail = gmailReplyingTo(*row.replyTo);
        EXPECT_EQ(loop.repliesToNoReply(), row.expected)
            << int(row.kind) << " " << row.replyTo.value_or("(none)");
    }
}

// Tells whether the answer would go to a domain other than the counterpart's. Letter case does not
// matter. For a reply, one entry outside the domain is enough, and an entry with a display name
// counts as outside even if the address in it is the right one.
TEST(LoopProperties, ReplyGoesElsewhere) {
    struct Row {
        LoopKind kind;
        const char* replyTo;
        // With none there is no domain to compare with, so a plain address gives false for a reply
        // and a follow-up alike.
        std::optional<const char*> counterpartEmail;
        bool expected;
    } rows[] = {
        {LoopKind::reply, "jane@acme.com", "jane@acme.com", false},
        {LoopKind::reply, "jane@acme.com, bob@other.com", "jane@acme.com", true},
        {LoopKind::reply, "Jane@ACME.com", "jane@acme.com", false},
        {LoopKind::reply, "jane@acme.com", std::nullopt, false},
        {LoopKind::reply, "Jane Doe <jane@acme.com>", "jane@acme.com", true},
        {LoopKind::reply, "Jane Doe <jane@acme.com>", std::nullopt, true},
        {LoopKind::reply, "jane@other.com", "jane@acme.com", true},
        {LoopKind::reply, "noreply@other.com", "jane@acme.com", false}, // a no-reply is told apart
        {LoopKind::followUp, "a@other.com", "a@acme.com", true},
        {LoopKind::followUp, "a@ACME.COM", "a@acme.com", false},
        {LoopKind::followUp, "a@acme.com, b@other.com", "a@acme.com", false}, // several people
        {LoopKind::followUp, "a@acme.com, not an address", "a@acme.com", true},
        {LoopKind::followUp, "a@other.com", std::nullopt, false},
        {LoopKind::followUp, "", "a@acme.com", false},
        {LoopKind::review, "a@other.com", "a@acme.com", false},
    };
    for (const Row& row : rows) {
        Loop loop = budgetLoop(LoopSource::gmail, row.kind);
        loop.gmail = gmailReplyingTo(row.replyTo);
        if (row.counterpartEmail) loop.counterpartEmail = q(*row.counterpartEmail);
        EXPECT_EQ(loop.replyGoesElsewhere(), row.expected)
            << int(row.kind) << " " << row.replyTo << " / " << row.counterpartEmail.value_or("(none)");
    }
    // The counterpart is known but there are no mail details, so there is no reply address to
    // compare and the answer is false.
    Loop noMail = budgetLoop(LoopSource::gmail, LoopKind::reply);
    noMail.counterpartEmail = q("a@acme.com");
    EXPECT_FALSE(noMail.replyGoesElsewhere());
}

TEST(LoopProperties, ReplyToAndRecipientVariantsDiffer) {
    const std::optional<QString> jane = q("jane@acme.com");
    // Header space around an entry is trimmed by the reply variant only.
    EXPECT_FALSE(replyToLeavesDomain(q("\r\njane@acme.com\r\n"), jane));
    // Empty entries between commas are skipped, so a field of commas alone has nobody outside the
    // domain.
    EXPECT_FALSE(replyToLeavesDomain(q(",,"), jane));
    EXPECT_FALSE(replyToLeavesDomain(q(""), std::nullopt));
    // An entry that is not an address counts as leaving even with no counterpart to compare with.
    EXPECT_TRUE(replyToLeavesDomain(q("x"), std::nullopt));
    // The follow-up variant compares the text after the last "@" as stored.
    EXPECT_TRUE(recipientLeavesDomain(q("a@acme.com "), jane));
    // As stored refers to spaces, not to letter case: the trailing space above makes a difference,
    // the capitals here do not.
    EXPECT_FALSE(recipientLeavesDomain(q("a@Acme.Com"), jane));
    EXPECT_FALSE(recipientLeavesDomain(q("a@acme.com,"), jane)); // a comma anywhere stops the test
}

// ----- Payment details

TEST(LoopProperties, PaymentChangeWording) {
    // A match needs a word of change and a payment term within one sentence, in either order:
    // "details have been updated" and "new payment account" both count. One without the other, as
    // in "new account" or "The bank details are correct", does not.
    const std::pair<const char*, bool> rows[] = {
        {"Please note our bank details have been updated", true},
        {"we switched to a new payment account", true},
        {"Our banking information has changed.", true},
        {"UPDATED REMITTANCE INSTRUCTIONS attached", true},
        {"Kindly use the new account number from today", true},
        {"Please send to our different IBAN address", true},
        {"our bank is closed", false},
        {"We changed the plan. Bank details attached", false}, // a full stop between the words
        {"new\nbank details", false},                          // and so does a line break
        {"The bank details are correct", false},
        {"new account", false},
        {"", false},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(mentionsPaymentChange(q(text)), expected) << text;
}

TEST(LoopProperties, AsksAboutPaymentReadsTitleThenMessage) {
    Loop loop = budgetLoop();
    loop.title = q("Invoice 12");
    EXPECT_FALSE(loop.asksAboutPayment());
    loop.message = q("Our bank details have been updated");
    EXPECT_TRUE(loop.asksAboutPayment());
    // Title and message are separate lines: no match across them.
    loop.title = q("New");
    loop.message = q("bank details enclosed");
    EXPECT_FALSE(loop.asksAboutPayment());
    loop.title = q("New bank details enclosed");
    loop.message = std::nullopt;
    EXPECT_TRUE(loop.asksAboutPayment());
    // Each answer follows the card's text as it changes back and forth,
    // however long the text.
    loop.title = q("Invoice 12");
    EXPECT_FALSE(loop.asksAboutPayment());
    loop.message = q("Our bank details have been updated");
    EXPECT_TRUE(loop.asksAboutPayment());
    // The wording comes after 5000 other characters, so the whole message has to be searched. The
    // full stop keeps the long run out of the sentence that matches.
    loop.message = QString(5000, u'x') + q(". Our bank details have been updated");
    EXPECT_TRUE(loop.asksAboutPayment());
    // Same long run without the wording: the answer must go back to false and not stick from the
    // check before.
    loop.message = QString(5000, u'x');
    EXPECT_FALSE(loop.asksAboutPayment());
}

// ----- Summary line and order

TEST(LoopSummary, SummaryLine) {
    Loop loop = budgetLoop();
    loop.title = q("Re: Budget");
    // A gist of white space counts as missing, so the title is used with its reply prefix removed.
    loop.gist = q(" \n ");
    EXPECT_EQ(s(loop.summaryLine()), "Budget");
    loop.gist = q(" Ship the deck\n");
    // A gist with text is returned as stored, spaces and line break included; the blank test does
    // not trim it.
    EXPECT_EQ(s(loop.summaryLine()), " Ship the deck\n");

    loop.gist = std::nullopt;
    loop.title = q(" \t");
    EXPECT_EQ(s(loop.summaryLine()), "A message in Gmail");
    // The connector's name takes the place of the Gmail label, in line with sourceLabel.
    loop.connector = connector();
    EXPECT_EQ(s(loop.summaryLine()), "A message in Things");

    Loop slack = budgetLoop(LoopSource::slack, LoopKind::reply, "slack:1");
    slack.title = QString();
    slack.slack = SlackRef{};
    // The place is more exact than the label "Slack", so it is preferred.
    slack.slack->place = q("#general");
    EXPECT_EQ(s(slack.summaryLine()), "A message in #general");

    Loop added = budgetLoop(LoopSource::added, LoopKind::promise, "added:1");
    added.title = QString();
    EXPECT_EQ(s(added.summaryLine()), "A message in You added");
}

// Waiting loops form a second group after all the others, and within each group the latest
// received comes first. Hours 9 and 11 waiting, 8 and 10 not, give r10, r8, w11, w9.
TEST(LoopSummary, WaitingLastThenNewestFirst) {
    auto at = [](const char* id, LoopKind kind, double hour) {
        Loop loop = budgetLoop(LoopSource::gmail, kind, id);
        // Hours become seconds, so the number in each id matches its place in time.
        loop.receivedAt = Timestamp{hour * 3600};
        return loop;
    };
    std::vector<Loop> loops = {at("w9", LoopKind::waiting, 9), at("r8", LoopKind::reply, 8),
                               at("r10", LoopKind::reply, 10), at("w11", LoopKind::waiting, 11)};
    std::sort(loops.begin(), loops.end(), Loop::waitingLastOrder);
    std::vector<std::string> ids;
    for (const Loop& l : loops)
        ids.push_back(s(l.id));
    EXPECT_EQ(ids, (std::vector<std::string>{"r10", "r8", "w11", "w9"}));

    // Equal loops must give false both ways round. std::sort requires a strict ordering, and a
    // comparison that said true for both would be undefined behaviour.
    const Loop a = at("a", LoopKind::reply, 5), b = at("b", LoopKind::reply, 5);
    EXPECT_FALSE(Loop::waitingLastOrder(a, b));
    EXPECT_FALSE(Loop::waitingLastOrder(b, a));
    // A waiting item goes last even when it is newer.
    EXPECT_FALSE(Loop::waitingLastOrder(at("w", LoopKind::waiting, 20), at("r", LoopKind::reply, 1)));
    // The same pair the other way round gives true, so the group decides before the time does:
    // hour 1 comes ahead of hour 20.
    EXPECT_TRUE(Loop::waitingLastOrder(at("r", LoopKind::reply, 1), at("w", LoopKind::waiting, 20)));
}

} // namespace
} // namespace brx
