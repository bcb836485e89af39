/*
 * Tests the texts and behaviour of a card whose message was drafted by a coding agent and waits to
 * be sent by e-mail or Slack. The first group calls free functions on drafts built by small
 * helpers, so it needs no model; most cases sit in tables run by a loop that names the failing
 * row. The fixture tests put one card into a real model and read it back by its id after each
 * action, since menus, buttons and the editor change the stored card and not the test's copy. The
 * last tests bind a card view and a draft view to that model and drive them by pressing buttons.
 */
#include "card/AgentDraftCard.h"
#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "list/CardExtraChoices.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/GoogleAccount.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QGuiApplication>
#include <QtGui/QClipboard>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Leaving out isNew is different from passing false: the flag is then unset, as for a draft that
// says nothing about the address. The fourth member of the recipient stays unset in every test
// here.
AgentDraft::Recipient person(const char* name, const char* email, std::optional<bool> isNew = std::nullopt) {
    return {q(name), q(email), isNew, std::nullopt};
}

// Leaves subject, thread and account unset, so a test adds just the one it is about. With neither
// a subject nor a thread the draft has no subject line at all, which the "neither" row relies on.
AgentDraft email(AgentDraft::RecipientList to = {person("Dana Whitfield", "dana@acme.com")}) {
    AgentDraft d;
    d.via = AgentDraft::Via::email;
    d.agent = LoopSource::claudeCode;
    d.text = q("Hi Dana,\n\nThe fix is live.\n\nSam");
    d.to = std::move(to);
    return d;
}

// Without a place the whole SlackRef stays unset, and the warning must fall back from "#releases"
// to "the channel".
AgentDraft slack(const QString& text, bool withPlace = true) {
    AgentDraft d;
    d.via = AgentDraft::Via::slack;
    d.agent = LoopSource::codex;
    d.text = text;
    if (withPlace) {
        SlackRef ref;
        ref.channel = q("C4");
        ref.place = q("#releases");
        d.slack = ref;
    }
    return d;
}

// The address to write as stays unset here; the signature test fills it in where it matters.
GmailRef thread(const char* subject) {
    GmailRef g;
    g.threadId = q("t1");
    g.messageId = q("m1");
    g.subject = q(subject);
    return g;
}

// Signatures are keyed by the address they belong to, so one account can hold a separate one for
// each alias.
GoogleAccount account(const char* address, TextList aliases = {}, TextMap<QString> signatures = {}) {
    GoogleAccount a;
    a.email = q(address);
    a.aliases = std::move(aliases);
    a.signatures = std::move(signatures);
    return a;
}

// Gives each test its own model with one card in it. Tests call put() first, act on the model or a
// view, then check stored().
class AgentDraftCardTest : public ::testing::Test {
  protected:
    // The model is built from the environment that world hands out, so world has to be declared
    // before it. The model's time is then set from the world's clock, which lets a test compare a
    // saved time exactly.
    AgentDraftCardTest() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    // Replaces the whole list with this one card under a fixed id, so a second call in the same
    // test starts over from an open card. The returned loop is a copy that later changes in the
    // model don't reach.
    Loop put(AgentDraft draft, Loop::Kind kind = Loop::Kind::handoff) {
        Loop l = test::loop(q("agent-draft:claudeCode:1"), kind, LoopSource::claudeCode);
        l.title = q("The fix is live");
        l.agentDraft = std::move(draft);
        coreState(model).setLoops({l});
        return l;
    }
    // Looks the card up anew on each call, so it shows the state after the latest action. It
    // dereferences the result unchecked and therefore needs a put() before it.
    const Loop& stored() const { return *findLoop(model, q("agent-draft:claudeCode:1")); }
    void signatures(bool on) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.addsSignature = on; });
    }

    // Members are constructed in this order: the world, the model made from its environment, then
    // the reference into that model. Moving world below modelOwned would hand the model an
    // environment from an object not yet built.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// Each row gives the expected result of both warnings, so a draft that should raise one is also
// checked for not raising the other. An address counts as new when its flag is true; false and
// unset both stay silent.
TEST(AgentDraftCardTexts, Warnings) {
    const struct {
        const char* name;
        AgentDraft draft;
        std::optional<QString> newAddresses;
        std::optional<QString> channel;
    } cases[] = {
        {"known addresses", email({person("Ann", "ann@x.com", false), person("Bo", "bo@y.com")}), std::nullopt,
         std::nullopt},
        {"one new address", email({person("Ann", "ann@x.com", true), person("Bo", "bo@y.com", false)}),
         q("Brenvix hasn't seen ann@x.com before. Check it before sending."), std::nullopt},
        {"two new addresses", email({person("Ann", "ann@x.com", true), person("", "bo@y.com", true)}),
         q("Brenvix hasn't seen ann@x.com and bo@y.com before. Check them before sending."), std::nullopt},
        {"an e-mail never notifies a channel", [] {
             // The same "@here" that warns in a Slack draft must do nothing in an e-mail, so this
             // row differs from the Slack rows by the channel of sending and not by the words.
             AgentDraft d = email();
             d.text = q("@here the build is green");
             return d;
         }(), std::nullopt, std::nullopt},
        {"Slack's bracket mention", slack(q("Heads up <!channel>: deploy at 5")), std::nullopt,
         q("Notifies everyone in #releases.")},
        {"a bracket mention with attributes, any case", slack(q("<!HERE|here> look")), std::nullopt,
         q("Notifies everyone in #releases.")},
        {"everyone in brackets", slack(q("<!everyone>")), std::nullopt, q("Notifies everyone in #releases.")},
        {"@here at the start", slack(q("@Here the deploy is paused")), std::nullopt,
         q("Notifies everyone in #releases.")},
        {"@channel after a line break", slack(q("Done.\n@channel please check")), std::nullopt,
         q("Notifies everyone in #releases.")},
        {"@everyone before punctuation", slack(q("thanks @everyone!")), std::nullopt,
         q("Notifies everyone in #releases.")},
        {"no Slack place", slack(q("@here"), false), std::nullopt, q("Notifies everyone in the channel.")},
        {"a word going on after the mention", slack(q("@channels and @heres")), std::nullopt, std::nullopt},
        {"a digit after the mention", slack(q("@here2 is a bot")), std::nullopt, std::nullopt},
        {"inside an address", slack(q("mail ops@here.com or x@channel")), std::nullopt, std::nullopt},
        {"a plain post", slack(q("Release 4.2 is out")), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list::agentDraftNewAddressWarning(c.draft), c.newAddresses) << c.name;
        EXPECT_EQ(list::agentDraftChannelWarning(c.draft), c.channel) << c.name;
    }
}

TEST(AgentDraftCardTexts, Subjects) {
    // Sets a thread but no subject of the draft's own, so the result has to be derived from the
    // thread: "Exports time out" becomes "Re: Exports time out", while "re:Exports" already has
    // its prefix and stays as it is.
    const auto withThread = [](const char* subject) {
        AgentDraft d = email();
        d.thread = thread(subject);
        return d;
    };
    // Has both subjects at once. The expected "re: My own words" shows that the draft's own one
    // wins and that its small "re:" isn't tidied up.
    AgentDraft own = withThread("Exports time out");
    own.subject = q("re: My own words");
    const struct {
        const char* name;
        AgentDraft draft;
        std::optional<QString> subject;
    } cases[] = {
        {"the draft's own subject, unchanged, before the thread's", own, q("re: My own words")},
        {"a thread subject gets Re:", withThread("Exports time out"), q("Re: Exports time out")},
        {"a thread subject that has it in any case", withThread("RE: Exports"), q("RE: Exports")},
        {"re: without a space", withThread("re:Exports"), q("re:Exports")},
        {"neither", email(), std::nullopt},
        {"a Slack post", slack(q("hi")), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::agentDraftSubject(c.draft), c.subject) << c.name;

    // The boxed look leaves out a subject that is the card's title; the new
    // look shows it.
    Loop card = test::loop(q("c"));
    // The comparison is with the finished subject, prefix included: the title equals "Re: Exports
    // time out" though the thread itself says "Exports time out". The last argument picks the
    // look, false for the boxed one.
    card.title = q("Re: Exports time out");
    const AgentDraft reply = withThread("Exports time out");
    EXPECT_EQ(list::shownAgentDraftSubject(card, reply, false), std::nullopt);
    EXPECT_EQ(list::shownAgentDraftSubject(card, reply, true), q("Re: Exports time out"));
    // With a title that differs from the subject the boxed look shows the subject too, so it is
    // the match that hides it and not the look alone.
    card.title = q("Exports");
    EXPECT_EQ(list::shownAgentDraftSubject(card, reply, false), q("Re: Exports time out"));
}

// The short labels are for a card at rest, the long ones for the same card when the last argument
// is true. The label uses the first name, "Dana", where the help has the full one; with three
// recipients the label counts all of them and the help names the first "and 2 others".
TEST(AgentDraftCardTexts, SendLabelsAndHelp) {
    const struct {
        const char* name;
        AgentDraft draft;
        const char* shortLabel;
        const char* longLabel;
        const char* help;
    } cases[] = {
        {"e-mail to one", email(), "Send", "Send to Dana", "Send this email to Dana Whitfield, with 8 seconds to undo"},
        {"e-mail to three", email({person("Ann", "a@x.com"), person("Bo", "b@x.com"), person("Cy", "c@x.com")}),
         "Send", "Send to 3 people", "Send this email to Ann and 2 others, with 8 seconds to undo"},
        {"a channel", slack(q("hi")), "Post", "Post in #releases",
         "Send this Slack message to #releases, with 8 seconds to undo"},
    };
    for (const auto& c : cases) {
        // The second argument says whether the draft is being edited, the third asks for the long
        // label. The size is asserted before the indexing, since a shorter list would make
        // resting[1] read past its end.
        const std::vector<list::RowButton> resting = list::agentDraftButtons(c.draft, false, false);
        ASSERT_EQ(resting.size(), 2u) << c.name;
        EXPECT_EQ(resting[0].title, c.shortLabel) << c.name;
        EXPECT_TRUE(resting[0].primary) << c.name;
        EXPECT_EQ(resting[0].help, c.help) << c.name;
        EXPECT_EQ(resting[1].title, "Edit") << c.name;
        EXPECT_EQ(resting[1].help, "Read and change it before sending (Return)") << c.name;
        EXPECT_EQ(list::agentDraftButtons(c.draft, false, true)[0].title, c.longLabel) << c.name;
    }
    // While editing, the two buttons change meaning as a pair, even with the long label asked for:
    // sending isn't offered until the edit is saved or cancelled.
    const std::vector<list::RowButton> editing = list::agentDraftButtons(email(), true, true);
    ASSERT_EQ(editing.size(), 2u);
    EXPECT_EQ(editing[0].title, "Save");
    EXPECT_EQ(editing[0].help, "Keep your changes to the message");
    EXPECT_EQ(editing[1].title, "Cancel");
    EXPECT_EQ(editing[1].help, "Leave the message as it was (esc)");
}

TEST_F(AgentDraftCardTest, TheSenderLineNamesTheAccountOnlyAmongSeveral) {
    AgentDraft named = email({person("Dana Whitfield", "dana@acme.com"), person("BO@Y.COM", "bo@y.com")});
    named.account = q("sam@acme.com");
    // Copies the named draft and drops its account, so the two differ in nothing else and the
    // missing "From" can't come from the recipients.
    AgentDraft unnamed = named;
    unnamed.account.reset();
    const struct {
        const char* name;
        AgentDraft draft;
        std::size_t accounts;
        const char* line;
    } cases[] = {
        {"one account", named, 1, "To Dana Whitfield <dana@acme.com>, bo@y.com"},
        {"two accounts", named, 2, "From sam@acme.com to Dana Whitfield <dana@acme.com>, bo@y.com"},
        {"two accounts, none named", unnamed, 2, "To Dana Whitfield <dana@acme.com>, bo@y.com"},
        {"a Slack post", slack(q("hi")), 2, "Posts in #releases"},
    };
    for (const auto& c : cases) {
        std::vector<GoogleAccount> accounts{account("sam@acme.com"), account("sam@reyes.dev")};
        accounts.resize(c.accounts);
        sourcesState(model).setGoogleAccounts(accounts);
        EXPECT_EQ(list::agentDraftSenderLine(model, c.draft), c.line) << c.name;
    }
}

TEST_F(AgentDraftCardTest, TheSignatureOfTheAddressTheDraftGoesFrom) {
    sourcesState(model).setGoogleAccounts(
        {account("first@x.com", {}, {{q("first@x.com"), q("First")}}), account("nobody-signs@x.com"),
         account("sam@acme.com", {q("help@acme.com")},
                 {{q("sam@acme.com"), q("Sam\nAcme")}, {q("help@acme.com"), q("The help desk")}})});
    // Builds a draft from an optional account and an optional address to write as. A null account
    // leaves the field unset, which is a case of its own in the table.
    const auto from = [](const char* account, std::optional<const char*> writeAs = std::nullopt) {
        AgentDraft d = email();
        if (account)
            d.account = q(account);
        if (writeAs) {
            d.thread = thread("Exports");
            d.thread->writeAs = q(*writeAs);
        }
        return d;
    };
    AgentDraft signedAlready = from("sam@acme.com");
    // Ends with a line break and two spaces after the signature. These must be ignored in the
    // comparison, or the signature would be added a second time.
    signedAlready.text = q("Thanks!\n\nSam\nAcme\n  ");
    AgentDraft signedInside = from("sam@acme.com");
    // Starts with the signature's words but doesn't end with them, so the signature is still due.
    signedInside.text = q("Sam\nAcme wrote this, then more.");
    const struct {
        const char* name;
        AgentDraft draft;
        std::optional<QString> signature;
    } cases[] = {
        {"the named account's own address", from("sam@acme.com"), q("Sam\nAcme")},
        {"an alias of that account", from("sam@acme.com", "help@acme.com"), q("The help desk")},
        {"writing as an address that is no alias", from("sam@acme.com", "other@acme.com"), q("Sam\nAcme")},
        {"no account named: the first with an address", from(nullptr), q("First")},
        {"an account no longer connected: the first", from("gone@x.com"), q("First")},
        {"an account without a signature", from("nobody-signs@x.com"), std::nullopt},
        {"a text already ending with it", signedAlready, std::nullopt},
        {"a text holding it elsewhere", signedInside, q("Sam\nAcme")},
        {"a Slack post", slack(q("hi")), std::nullopt},
    };
    signatures(true);
    for (const auto& c : cases)
        EXPECT_EQ(list::agentDraftSignature(model, c.draft), c.signature) << c.name;
    // The same draft gave "Sam\nAcme" in the loop above, so the preference alone is what turns the
    // signature off here.
    signatures(false);
    EXPECT_EQ(list::agentDraftSignature(model, from("sam@acme.com")), std::nullopt);
}

TEST_F(AgentDraftCardTest, TheMenuByKindAndWhatItsEntriesDo) {
    // A handoff or reply card exists for its draft, and one Discard is enough. A promise outlives
    // its draft, so it has separate entries for dropping the draft and for closing the promise.
    const struct {
        Loop::Kind kind;
        QStringList titles;
    } cases[] = {
        {Loop::Kind::handoff, {q("Copy message"), q("Discard")}},
        {Loop::Kind::reply, {q("Copy message"), q("Discard")}},
        {Loop::Kind::promise, {q("Done"), q("Copy message"), q("Discard draft"), q("Dismiss")}},
    };
    for (const auto& c : cases) {
        const Loop l = put(email(), c.kind);
        QStringList titles;
        for (const CardExtra& e : list::agentDraftExtras(model, l))
            titles << e.title;
        EXPECT_EQ(titles, c.titles) << titles.join(u',').toStdString();
    }

    // Copy puts the text as it now stands on the clipboard and changes nothing.
    QGuiApplication::clipboard()->setText(q("something else"));
    Loop l = put(email());
    const std::vector<CardExtra> extras = list::agentDraftExtras(model, l);
    // Edits the stored card after the menu was built. An action that had captured the text at
    // building time would put the old words on the clipboard.
    changeLoop(model, l.id, [](Loop& s) { s.agentDraft->text = q("Edited since the menu was built"); });
    // Takes a snapshot after the edit. Comparing the whole loop with it afterwards shows that
    // copying altered no field, not just that the text survived.
    l = stored();
    ASSERT_TRUE(list::runExtra(extras, q("Copy message"), {}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Edited since the menu was built");
    EXPECT_EQ(stored(), l);

    // Discard closes a draft card of its own as not sent.
    ASSERT_TRUE(list::runExtra(extras, q("Discard"), {}));
    // Reuses the entries built before the edit and the copy; they work on the card by its id, so
    // they need not be rebuilt. The resolution tells a discarded message from one that was sent.
    EXPECT_EQ(stored().status, Loop::Status::done);
    EXPECT_EQ(stored().resolution, q("Not sent"));

    // On a promise only the draft goes, and Undo brings it back.
    const Loop promise = put(email(), Loop::Kind::promise);
    // The put() above replaced the card just closed with an open promise under the same id, so the
    // open status checked next is not left over from the earlier steps.
    ASSERT_TRUE(list::runExtra(list::agentDraftExtras(model, promise), q("Discard draft"), {}));
    EXPECT_EQ(stored().status, Loop::Status::open);
    EXPECT_FALSE(stored().agentDraft.has_value());
    ASSERT_TRUE(coreState(model).toast().has_value());
    EXPECT_EQ(coreState(model).toast()->text, "Draft discarded");
}

TEST_F(AgentDraftCardTest, EditingThroughTheCard) {
    put(email());
    // The card view finds its loop by id, so put() comes first. The draft view gets everything
    // through the card view, which is declared before it and so is destroyed after it.
    LoopCardView card(model, q("agent-draft:claudeCode:1"));
    AgentDraftCardView view;
    view.setCard(&card);
    ASSERT_TRUE(view.present());
    EXPECT_FALSE(view.editing());
    EXPECT_TRUE(view.editable());
    EXPECT_EQ(view.clickHelp(), "Click to edit");
    EXPECT_EQ(view.editorMinHeight(), 150);

    // Edit opens the editor on the draft's text, held by the card.
    view.press(q("edit"));
    EXPECT_EQ(coreState(model).editingLoopID(), q("agent-draft:claudeCode:1"));
    EXPECT_TRUE(view.editing());
    // The text being typed is held by the card view and not by the draft view, which is why the
    // steps below type through card and press buttons on view.
    EXPECT_EQ(card.editText(), stored().agentDraft->text);
    ASSERT_EQ(view.buttons().size(), 2);
    EXPECT_EQ(view.buttons()[0].toMap()[q("title")], q("Save"));

    // Save keeps the trimmed text and the agent's own words, and ends editing.
    const QString agents = stored().agentDraft->text;
    // The blanks around the text are there to be trimmed. The text before the edit was copied
    // first, because the save overwrites it and the test then compares the copy with the stored
    // original.
    card.setEditText(q("  Hi Dana, it's live now.\n\n"));
    view.press(q("save"));
    EXPECT_EQ(stored().agentDraft->text, "Hi Dana, it's live now.");
    EXPECT_EQ(stored().agentDraft->original, agents);
    EXPECT_EQ(stored().agentDraft->editedAt, coreState(model).exactNow);
    EXPECT_EQ(coreState(model).editingLoopID(), std::nullopt);
    EXPECT_FALSE(view.editing());

    // A blank text is not kept, and still ends editing; the next edit starts
    // from the draft, not from the blank.
    view.startEditing();
    // Consists of blanks and a line break, so trimming leaves nothing. Saving must then keep the
    // last good text, or the user would be left with an empty message ready to send.
    card.setEditText(q(" \n "));
    view.press(q("save"));
    EXPECT_EQ(stored().agentDraft->text, "Hi Dana, it's live now.");
    EXPECT_EQ(coreState(model).editingLoopID(), std::nullopt);
    view.startEditing();
    EXPECT_EQ(card.editText(), "Hi Dana, it's live now.");

    // Cancel drops what was typed.
    card.setEditText(q("Never mind"));
    // Cancelling must also clear the text held by the card. Opening the editor again is what shows
    // this, as the stored draft alone would look right even if "Never mind" had stayed behind.
    view.press(q("cancel"));
    EXPECT_EQ(stored().agentDraft->text, "Hi Dana, it's live now.");
    EXPECT_EQ(coreState(model).editingLoopID(), std::nullopt);
    view.startEditing();
    EXPECT_EQ(card.editText(), "Hi Dana, it's live now.");
    view.press(q("cancel"));

    // Send starts the undo window; a card being sent takes no click to edit.
    view.press(q("send"));
    // Sending doesn't close the card at once: it stays in a state of its own while the send can be
    // undone. Editing is refused in that state, even when startEditing() is called directly.
    EXPECT_EQ(stored().status, Loop::Status::sending);
    EXPECT_FALSE(view.editable());
    EXPECT_EQ(view.clickHelp(), "");
    view.startEditing();
    EXPECT_EQ(coreState(model).editingLoopID(), std::nullopt);
}

TEST_F(AgentDraftCardTest, ThePageGivesATallerEditorAndAPromiseNamesItsAgent) {
    put(email(), Loop::Kind::promise);
    LoopCardView card(model, q("agent-draft:claudeCode:1"));
    AgentDraftCardView view;
    view.setCard(&card);
    EXPECT_EQ(view.authorLine(), "Claude Code wrote this for you to send");
    // The editor's least height follows the layout of the card: 150 in the list, as the test above
    // finds, and 240 on the page.
    card.setLayout(LoopCardView::Detail);
    EXPECT_EQ(view.editorMinHeight(), 240);

    // Swaps the loop under the same id while the views stay bound. The author line is read from
    // the new loop without binding the card again, and is empty because just the promise needs to
    // say who wrote the draft.
    put(email(), Loop::Kind::handoff);
    EXPECT_EQ(view.authorLine(), "");
}

} // namespace
} // namespace brx
