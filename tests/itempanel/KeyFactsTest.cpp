// What the panel knows about a thread: the folded line's parts and labels,
// when the block folds, opens or shows nothing, and that only web and mail
// links of the meeting notes can be clicked.
#include "itempanel/KeyFacts.h"

#include "foundation/Codec.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelMessageText.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/ThreadBrief.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "ui/PaperColors.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;
using test::str;

// Both labels are made from one list of parts, so a part that is missing leaves no separator
// behind: 0 facts, 2 files and no notes read "2 FILES", not "KEY FACTS · 0 · 2 FILES". The drawn
// label joins its parts with a middle dot. The spoken one joins them with commas and keeps the dot
// just before the number of facts.
TEST(KnownParts, CountFactsFilesAndNotes) {
    struct Case {
        qsizetype facts;
        qsizetype files;
        bool notes;
        const char* label;
        const char* spoken;
    };
    const Case cases[] = {
        {3, 1, true, "KEY FACTS \u00B7 3 \u00B7 1 FILE \u00B7 MEETING NOTES", "Key facts \u00B7 3, 1 file, Meeting notes"},
        {0, 2, false, "2 FILES", "2 files"},
        {0, 0, true, "MEETING NOTES", "Meeting notes"},
        {1, 0, false, "KEY FACTS \u00B7 1", "Key facts \u00B7 1"},
    };
    for (const Case& c : cases) {
        const QStringList parts = list::knownParts(c.facts, c.files, c.notes);
        EXPECT_EQ(str(list::knownLabel(parts)), c.label);
        EXPECT_EQ(str(list::knownSpokenLabel(parts)), c.spoken);
    }
}

class KeyFacts : public ::testing::Test {
  protected:
    KeyFacts() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    // Writes the card, its brief and its notes anew on each call, with an empty map where one is
    // absent, so a case can't see what the case before it left in the model. The look is set and
    // the card chosen last, once the model holds what the body is to read.
    void show(const std::optional<ThreadBrief>& brief, const std::optional<QString>& notes, bool glass,
              bool draft) {
        Loop l = test::loop(q("c"));
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@acme.test");
        l.title = q("Budget for the launch");
        // The message id "m" is also the one that brief() puts into the brief and its files, so
        // the card and its brief speak of the same message.
        GmailRef gmail;
        gmail.threadId = q("t");
        gmail.messageId = q("m");
        l.gmail = gmail;
        if (draft)
            l.draft = q("Signed off.");
        coreState(model).setLoops({l});
        ThreadBriefs briefs;
        if (brief)
            briefs.briefs.insert({l.id, *brief});
        sourcesState(model).setThreadBriefs(briefs);
        TextMap<MeetingNotes> all;
        // The notes are stored under the counterpart's address, which has to stay equal to
        // counterpartEmail above.
        if (notes)
            all.insert({q("person:ana@acme.test"), MeetingNotes::found(*notes, world.clock.now())});
        dayState(model).setMeetingNotes(all);
        body.setGlassSea(glass);
        body.setLoopId(l.id);
    }

    // An empty list of facts becomes no list at all (nullopt), which is how a brief with files
    // alone is written here.
    static ThreadBrief brief(TextList facts, int files) {
        ThreadBrief b{q("m"), 5, {}, facts.empty() ? std::nullopt : std::optional(facts)};
        for (int i = 0; i < files; ++i)
            b.files.push_back({q("f%1").arg(i), q("Sheet"), q("application/pdf"), std::nullopt, q("m"), q("Bo"), {}});
        return b;
    }

    // The world comes first because the model is built from its environment, and the body comes
    // last because it holds on to the model.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    windows::ItemBody body{model};
};

// Folding takes three things at once: something known, the glass look and a reply. Without the
// reply or the glass the block is open, and with nothing known it is none even in glass with a
// reply.
TEST_F(KeyFacts, FoldsOnlyInTheGlassLookBesideTheReplyUntilOpened) {
    using F = list::KeyFactsSlot::Form;
    struct Case {
        const char* name;
        bool brief;
        bool notes;
        bool glass;
        bool draft;
        F form;
    };
    const Case cases[] = {
        {"glass with a reply", true, true, true, true, F::folded},
        {"glass, notes only", false, true, true, true, F::folded},
        {"glass without a reply", true, false, true, false, F::open},
        {"paper look", true, true, false, true, F::open},
        {"nothing known", false, false, true, true, F::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.brief ? std::optional(brief({q("Rate rose 12% in March")}, 1)) : std::nullopt,
             c.notes ? std::optional(q("Ana wants it by Friday")) : std::nullopt, c.glass, c.draft);
        EXPECT_EQ(list::keyFactsSlot(body).form, c.form);
    }

    // The last case left nothing known, so the state is shown again before the view is built.
    // Opening then changes the form of this same view, with no change to the model.
    show(brief({q("Rate rose 12% in March")}, 1), std::nullopt, true, true);
    KeyFactsView view(body);
    EXPECT_EQ(str(view.form()), "folded");
    view.open();
    EXPECT_EQ(str(view.form()), "open");
}

TEST_F(KeyFacts, BriefWithoutFactsOrFilesLeftIsNone) {
    // The one fact says the title again and goes; nothing else is known.
    show(brief({q("Budget for the launch")}, 0), std::nullopt, false, true);
    // The card does have a brief here, yet the form is none: what counts is what is left of it to
    // show.
    EXPECT_EQ(list::keyFactsSlot(body).form, list::KeyFactsSlot::Form::none);

    // Files without facts: no "Key facts" part and no header.
    show(brief({}, 2), std::nullopt, true, true);
    KeyFactsView view(body);
    EXPECT_EQ(str(view.label()), "2 FILES");
    EXPECT_TRUE(view.factsHeader().isEmpty());
    // The brief is handed out as a pointer, so the test stops here on null instead of reading its
    // files through it.
    ASSERT_NE(view.brief(), nullptr);
    EXPECT_EQ(view.brief()->files().size(), 2);
}

TEST_F(KeyFacts, NotesLinksAreSeaAndOnlyWebAndMailOnesClick) {
    show(std::nullopt, q("See [the quote](https://example.com/q) or [run](brenvix://start?x=1) now"), false, true);
    KeyFactsView view(body);
    ASSERT_TRUE(view.showsNotes());
    QTextDocument document;
    const QColor sea = PaperColors().sea();
    fillMessageDocument(document, view.notes(), true, sea);
    QStringList anchors;
    QStringList seaRuns;
    // A fragment is a run of text in one character format, so each link comes out as a run of its
    // own. The brenvix link must turn up in neither list, which means it is drawn as ordinary
    // text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor())
                anchors << format.anchorHref();
            if (format.foreground().color() == sea)
                seaRuns << it.fragment().text();
        }
    EXPECT_EQ(anchors, QStringList{q("https://example.com/q")});
    EXPECT_EQ(seaRuns, QStringList{q("the quote")});
    EXPECT_FALSE(KeyFactsView::openLink(q("brenvix://start?x=1")));
    EXPECT_FALSE(KeyFactsView::openLink(q("javascript:alert(1)")));
    EXPECT_EQ(str(KeyFactsView::linkHelp(q("https://example.com/q"))), "https://example.com/q");
}

} // namespace
} // namespace brx
