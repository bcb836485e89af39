// What the page of one history entry shows and does, and the face of a
// history row.
#include "windows/HistoryEntry.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::history_entry_test {
using namespace brx::windows;
namespace {

using test::q;
using Kind = Activity::Kind;

// Checks how one history entry is turned into what its page and its row show. Entries come from
// this builder: a Gmail entry about Ann Smith, an hour before the test time, with the change
// applied last so that it can override every default. The first tests call the plain functions
// historyEntryContent and historyFace, which work out text, quote, bar and face from an entry. The
// last one drives HistoryEntryModel, which holds a current entry, follows the lists and sources of
// the model, and acts on menu picks only after buildMenu has run for that entry.
Activity entryOf(Kind kind, const std::function<void(Activity&)>& change = {}) {
    Activity a;
    a.id = q("4B1D9C3E-0000-4000-8000-000000000002");
    a.kind = kind;
    a.source = LoopSource::gmail;
    a.counterpart = q("Ann Smith");
    a.title = q("Lunch next week");
    a.at = test::t0 - 3600;
    // A default-made std::function holds nothing and would throw if called.
    if (change)
        change(a);
    return a;
}

TEST(HistoryEntry, TheTextTakesTheFormOfItsKind) {
    test::ActingModel acting;
    // Text that trims to nothing counts as no text, so " \\n\\t " gives the form none, the same as
    // a missing value. Otherwise the kind picks the form, and only an answer gets words put around
    // it.
    const struct {
        const char* name;
        Kind kind;
        std::optional<QString> text;
        HistoryTextForm form;
        QString shown;
    } cases[] = {
        {"no text", Kind::sent, std::nullopt, HistoryTextForm::none, {}},
        {"white space only", Kind::markedDone, q(" \n\t "), HistoryTextForm::none, {}},
        {"sent, trimmed", Kind::sent, q("\n\nSee you then.\n"), HistoryTextForm::sent, q("See you then.")},
        {"allowed", Kind::allowed, q("Bash(npm test)"), HistoryTextForm::code, q("Bash(npm test)")},
        {"answered", Kind::answered, q("Yes"), HistoryTextForm::answered, q("You chose \u201CYes\u201D")},
        {"other", Kind::snoozed, q("Till Monday"), HistoryTextForm::plain, q("Till Monday")},
    };
    for (const auto& c : cases) {
        // The zone is passed in as UTC, so the result doesn't hang on the machine's own time zone.
        const HistoryEntryContent content = historyEntryContent(
            *acting.model, entryOf(c.kind, [&](Activity& a) { a.text = c.text; }), QTimeZone::utc());
        EXPECT_EQ(content.form, c.form) << c.name;
        EXPECT_EQ(content.text, c.shown) << c.name;
    }
}

TEST(HistoryEntry, QuoteAndBarShowOnlyWithSomethingToShow) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // Nothing to open, bring back or offer: no bar at all, and no quote
    // without a card.
    const HistoryEntryContent bare = historyEntryContent(model, entryOf(Kind::markedDone), QTimeZone::utc());
    EXPECT_FALSE(bare.showsBar());
    EXPECT_FALSE(bare.quote);
    // Only the start of the line is compared; what follows the dot is left open here.
    EXPECT_TRUE(bare.sentenceLine.startsWith(Activity(entryOf(Kind::markedDone)).sentence() + q(" \u00B7 ")));

    Loop card = test::gmailReply(q("r1"));
    card.message = q("Shall we say Friday?");
    const HistoryEntryContent withCard =
        historyEntryContent(model, entryOf(Kind::markedDone, [&](Activity& a) { a.card = card; }), QTimeZone::utc());
    EXPECT_EQ(withCard.quote, q("Shall we say Friday?"));
    EXPECT_EQ(withCard.quoteName, q("Ann Smith"));
    EXPECT_TRUE(withCard.showsBar()) << "its card can come back";
    // Both the message and the preview are cleared, so the card has neither text to quote.
    Loop silent = card;
    silent.message.reset();
    silent.preview.reset();
    EXPECT_FALSE(historyEntryContent(model, entryOf(Kind::markedDone, [&](Activity& a) { a.card = silent; }),
                                     QTimeZone::utc())
                     .quote);
}

TEST(HistoryEntry, TheFaceIsThePersonWithABadgeOrTheKindsSymbol) {
    const Activity person = entryOf(Kind::replied);
    // For a person the name fills the face and the kind's symbol moves to the last field, as the
    // badge; otherwise the symbol stands in the middle field and the name is empty.
    EXPECT_EQ(historyFace(person), (HistoryFace{q("Ann Smith"), QString(), person.symbol()}));
    // Both entries still carry Ann Smith as counterpart. The source in one and the count of 4 in
    // the other are enough to drop her from the face.
    for (const Activity& other : {entryOf(Kind::allowed, [](Activity& a) { a.source = LoopSource::claudeCode; }),
                                  entryOf(Kind::markedDone, [](Activity& a) { a.count = 4; })})
        EXPECT_EQ(historyFace(other), (HistoryFace{QString(), other.symbol(), QString()}));
}

TEST(HistoryEntry, ThePageFollowsTheItemAndItsMenuActs) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Loop card = test::gmailReply(q("r1"));
    // A finished item is what makes "Bring back" the first offer; the same card is put in the list
    // and in the entry, so that the page can find its live state.
    card.status = Loop::Status::done;
    coreState(model).setLoops({card});
    const Activity sent = entryOf(Kind::markedDone, [&](Activity& a) { a.card = card; });
    listState(model).setActivity({sent});

    HistoryEntryModel page(model);
    page.setEntry(sent);
    EXPECT_EQ(page.primary(), q("Bring back"));
    // Reopened elsewhere, the item is on the list again: "Open" at once.
    coreState(model).mutateLoops([](std::vector<Loop>& loops) { loops[0].status = Loop::Status::open; });
    EXPECT_EQ(page.primary(), q("Open"));

    // "Everything with Ann" leaves History for her page.
    const QVariantList menu = page.buildMenu();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0].toMap()[q("title")], q("Everything with Ann"));
    // Opened first, so that the pick can be seen to close it.
    listState(model).setHistoryOpen(true);
    // A pick names the entry its menu was built for as well as the place in that menu.
    page.pick(sent.id, 0);
    EXPECT_FALSE(listState(model).historyOpen());
    ASSERT_TRUE(listState(model).personOpen());
    EXPECT_EQ(listState(model).personOpen()->name, q("Ann Smith"));

    // "Copy what was sent" copies the text as it stood, also when empty.
    QStringList copied;
    page.copyText = [&](const QString& text) { copied << text; };
    // The text is present but empty, which is not the same as having none: the copy item is still
    // offered.
    const Activity empty = entryOf(Kind::sent, [](Activity& a) {
        a.id = q("4B1D9C3E-0000-4000-8000-000000000003");
        a.text = QString();
    });
    page.setEntry(empty);
    // The menu built above belonged to the earlier entry; moving to a new entry must not let its
    // places act here.
    page.pick(empty.id, 0);
    EXPECT_TRUE(copied.isEmpty()) << "no menu was built for this entry";
    ASSERT_EQ(page.buildMenu().size(), 1);
    page.pick(empty.id, 0);
    EXPECT_EQ(copied, QStringList{QString()});
    page.pick(empty.id, 5);
    EXPECT_EQ(copied.size(), 1) << "a place past the menu does nothing";
    // A menu built for the earlier entry, picked after the page moved on, does nothing.
    page.pick(sent.id, 0);
    EXPECT_EQ(copied.size(), 1);

    // The entry changing while its menu is open: the item copies the text the
    // menu was built with.
    Activity said = entryOf(Kind::sent, [](Activity& a) {
        a.id = q("4B1D9C3E-0000-4000-8000-000000000004");
        a.text = q("See you Friday.");
    });
    // The entry has to be in the list for the page to pick up a later change to it.
    listState(model).setActivity({said});
    page.setEntry(said);
    ASSERT_EQ(page.buildMenu().size(), 1);
    said.text = q("See you Monday.");
    // Same id, new text: the page takes the new version without another setEntry, while the open
    // menu keeps what it was built with.
    listState(model).setActivity({said});
    ASSERT_EQ(page.entry()->text, q("See you Monday.")) << "the page follows the entry";
    page.pick(said.id, 0);
    EXPECT_EQ(copied.last(), q("See you Friday."));

    // Slack connected while a Slack entry's page shows: it offers to open the
    // message there at once.
    const Activity posted = entryOf(Kind::replied, [](Activity& a) {
        a.id = q("4B1D9C3E-0000-4000-8000-000000000005");
        a.source = LoopSource::slack;
        SlackRef ref;
        ref.channel = q("C1");
        ref.ts = q("1.2");
        a.slack = ref;
    });
    page.setEntry(posted);
    // Without a Slack token there is nothing to offer, although the entry names its channel and
    // message.
    EXPECT_EQ(page.original(), QString());
    // No setEntry follows, so the offer has to come from the page watching the sources.
    sourcesState(model).setSecrets({{QString(Keychain::slackUserToken), q("xoxp-1")}});
    EXPECT_EQ(page.original(), q("Open in Slack"));
}

} // namespace
} // namespace brx::history_entry_test
