// The item's context in the glass look: when the source block shows and what
// the message is given, the notes card's speaker column and quoted lines,
// each row's when word and tooltip, and the sections' make-up and clicks.
#include "itempanel/ItemContextSections.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"

#include "foundation/ZonedDateText.h"
#include "itempanel/PanelMessage.h"
#include "tests/people/ItemContextFixture.h"
#include "model/CoreState.h"
#include "tests/support/Text.h"
#include "itempanel/ItemBody.h"

#include <QDateTime>
#include <QUuid>
#include <QVariantMap>
#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;

// Wednesday, March 6, 2024 at noon, in UTC.
Timestamp march6Noon() {
    // A fixed moment keeps words such as "2h" and "Yesterday" the same on whatever day the tests
    // run. The zone is given outright, so the machine's own does not shift it.
    return Timestamp::fromUnixSeconds(double(QDateTime(QDate(2024, 3, 6), QTime(12, 0), Qt::UTC).toSecsSinceEpoch()));
}

// Adds items from different sources to the shared fixture, whose clock is set to the fixed noon.
// Times are written as distances from `now`, in seconds, so an hour ago is now - 3600.
class ItemContextSections : public list::ItemContextFixture {
  protected:
    ItemContextSections() : ItemContextFixture(march6Noon()) {}

    // A pane's body showing `id` in the glass look, the one look that
    // shows these sections.
    struct GlassBody {
        windows::ItemBody body;
        // The look is set before the item, so the body is already in the glass look when the item
        // arrives.
        GlassBody(AppModel& model, const QString& id) : body(model) {
            body.setGlassSea(true);
            body.setLoopId(id);
        }
    };

    // Ann's item from `source`, with a greeting and a signature.
    Loop fromAnnIn(const QString& id, Loop::Source source, double minutes = 5) {
        Loop l = fromAnn(id, minutes);
        l.source = source;
        // fromAnn() gives a mail item. One from another source must not keep the mail reference,
        // or it would be two things at once.
        if (source != Loop::Source::gmail)
            l.gmail.reset();
        // The line "-- " is the usual mark that starts a mail signature, and the greeting stands
        // in a paragraph of its own, so both can be recognised and cut. The id in the text tells
        // one item's message from another's.
        l.message = q("Hi Sam,\n\nCan you send the deck for ") + id + q("?\n\n-- \nAnn");
        return l;
    }

    // A promise made in the meeting "Planning", from its notes.
    Loop fromNotes(const QString& notes) {
        return meetingPromise(notes, q("Planning"), now - 3600, Loop::Source::granola);
    }
};

// --- The source block ------------------------------------------------------

TEST_F(ItemContextSections, SourceBlockLeavesOutOnlyAMessageThatAlreadyShowsAbove) {
    const Loop mail = fromAnnIn(q("mail"), Loop::Source::gmail);
    struct Case {
        const char* name;
        Loop card;
        bool messageAbove;
        bool block;
        bool message;
        const char* more;
        bool markdown;
    };
    // The message above takes the block away from a mail but not from meeting notes, which are a
    // separate thing from the message. An item added by hand has no source to show at all.
    const Case cases[] = {
        {"mail", mail, false, true, true, "Show the whole email", true},
        {"mail already above", mail, true, false, false, "", false},
        {"slack", fromAnnIn(q("slack"), Loop::Source::slack), false, true, true, "Show the whole message", false},
        {"linear", fromAnnIn(q("linear"), Loop::Source::linear), false, true, true, "Show the whole email", false},
        {"notes stay under a message above", fromNotes(q("Ann: I'll send the deck")), true, true, false, "", false},
        {"added by hand has none", fromAnnIn(q("added"), Loop::Source::added), false, false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<list::ContextSource> block = list::contextSource(model, c.card, c.messageAbove);
        // Checked before the block is opened: a missing one ends the row here when it was expected
        // and stops the test when it was not.
        ASSERT_EQ(block.has_value(), c.block);
        if (!block)
            continue;
        ASSERT_EQ(block->message.has_value(), c.message);
        EXPECT_FALSE(block->subject);
        // A block holds either a message or note lines, not both. Whichever is absent is checked
        // as well, so that the same words can't appear twice.
        if (!block->message) {
            EXPECT_FALSE(block->lines.empty());
            continue;
        }
        EXPECT_EQ(str(block->message->more), c.more);
        EXPECT_EQ(block->message->markdown, c.markdown);
        EXPECT_TRUE(block->lines.empty());
    }

    // A mail is given without its greeting, and its own words without the
    // signature; the link to the original says where it goes.
    const std::optional<list::ContextSource> block = list::contextSource(model, mail, false);
    ASSERT_TRUE(block && block->message);
    // The whole text loses just the greeting and still ends in the signature; the cleaned text
    // loses both. cleaned is optional, and a missing one reads as empty here and fails.
    EXPECT_EQ(str(block->message->whole), "Can you send the deck for mail?\n\n-- \nAnn");
    EXPECT_EQ(str(block->message->cleaned.value_or(QString())), "Can you send the deck for mail?");
    EXPECT_EQ(str(block->title), "Ann Lee");
    EXPECT_EQ(str(block->open.value_or(QString())), "Open in Gmail");
    EXPECT_EQ(str(block->openHelp), "Open it in Gmail");
    // Meeting notes have no link to an original.
    const std::optional<list::ContextSource> notes =
        list::contextSource(model, fromNotes(q("Ann: I'll send the deck")), false);
    ASSERT_TRUE(notes);
    EXPECT_FALSE(notes->open);
    EXPECT_TRUE(notes->openHelp.isEmpty());
}

TEST_F(ItemContextSections, ViewShowsTheMailUnderItsHeadingUntilTheReplyShows) {
    Loop mail = fromAnnIn(q("mail"), Loop::Source::gmail);
    coreState(model).setLoops({mail});
    windows::ItemBody body(model);
    body.setGlassSea(true);
    body.setLoopId(mail.id);
    // Built on the body and not on the item, so later changes to the model reach it through the
    // body with no further call.
    ItemContextSectionsView view(body);
    EXPECT_TRUE(view.shown());
    EXPECT_TRUE(view.hasMessage());
    EXPECT_EQ(str(view.heading()), "Where it came from");
    // The panel's own message slot gives the message up meanwhile: only the
    // gist card is left there.
    EXPECT_EQ(list::messageSlot(body).kind, list::MessageSlot::Kind::gist);

    // With the reply shown the message moves above; with nothing else about
    // Ann the view leaves no trace.
    mail.draft = q("Sure, here it is.");
    // The same id with a draft added, so the body now shows a reply. The message must move over in
    // one step: gone from the view and back in the slot, never in both or in neither.
    coreState(model).setLoops({mail});
    EXPECT_FALSE(view.shown());
    EXPECT_FALSE(view.hasSource());
    EXPECT_TRUE(view.sections().isEmpty());
    EXPECT_EQ(list::messageSlot(body).kind, list::MessageSlot::Kind::text);
}

// --- The notes card --------------------------------------------------------

TEST_F(ItemContextSections, NotesCardHasASpeakerColumnOnlyWhenSomeoneIsNamed) {
    // The user's own first name decides which speaker becomes "You", so it is set before the notes
    // are read.
    setFirstName(q("Kit"));
    using Line = list::NotesLine;
    struct Case {
        const char* name;
        const char* notes;
        bool column;
        std::vector<Line> lines;
    };
    // "Note:" looks like a speaker but is a label, so that line has no speaker and is quoted
    // whole. "Kit:" is the user and gets the flag. In the second row one line arrives with its
    // quotation marks and must not be given a second pair.
    const Case cases[] = {
        {"speakers, a label and the user",
         "Ann: I'll send the deck\nNote: check budget\nKit: Thanks",
         true,
         {{q("Ann"), q("I'll send the deck"), false},
          {QString(), q("\u201CNote: check budget\u201D"), false},
          {q("You"), q("Thanks"), true}}},
        {"no one named",
         "check the budget\n\u201Csend the deck\u201D",
         false,
         {{QString(), q("\u201Ccheck the budget\u201D"), false}, {QString(), q("\u201Csend the deck\u201D"), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<list::ContextSource> block = list::contextSource(model, fromNotes(q(c.notes)), false);
        ASSERT_TRUE(block);
        EXPECT_FALSE(block->message);
        EXPECT_EQ(block->speakerColumn, c.column);
        EXPECT_EQ(block->lines, c.lines);
        // Compares the last 13 characters, the length of "Granola notes", and leaves what stands
        // before them open. A shorter detail would make substr throw, not just fail the
        // comparison.
        EXPECT_EQ(str(block->detail).substr(str(block->detail).size() - 13), "Granola notes");
    }
}

// --- Rows ------------------------------------------------------------------

TEST_F(ItemContextSections, RowsTellWhenAndWhatAClickDoesOrTheFullDate) {
    const Loop shown = fromAnn(q("shown"));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    // Less than 21 hours before the fixed noon, yet on the day before: "Yesterday" goes by the
    // calendar and not by 24 hours passed.
    const Timestamp yesterday =
        Timestamp::fromUnixSeconds(double(QDateTime(QDate(2024, 3, 5), QTime(15, 4), Qt::UTC).toSecsSinceEpoch()));
    struct Case {
        const char* name;
        Timestamp at;
        std::optional<QString> openWhen;
        std::optional<PanelTouch> opens;
        const char* when;
        const char* tooltip;
    };
    const Case cases[] = {
        {"open item", now - 7200, q("2h"), PanelTouch::openItem(q("other")), "2h", "Open it: it's still on your list"},
        {"reply today", now - 3 * 3600, std::nullopt, PanelTouch::openThread(QUuid::createUuid()), "9:00\u202FAM",
         "Open the conversation in Gmail"},
        {"reply yesterday, not clickable", yesterday, std::nullopt, std::nullopt, "Yesterday",
         "Tuesday, March 5, 2024 at 3:04\u202FPM"},
        {"reply weeks ago", now - 20 * 86400, std::nullopt, std::nullopt, "Feb 15",
         "Thursday, February 15, 2024 at 12:00\u202FPM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list::EarlierExchange exchange;
        exchange.id = q("x");
        exchange.at = c.at;
        exchange.title = q("Budget");
        exchange.snippet = q("You: Here it is");
        exchange.opens = c.opens;
        exchange.openWhen = c.openWhen;
        const list::ContextRow row = list::contextRow(model, shown, exchange, us, utc);
        EXPECT_EQ(str(row.when), c.when);
        EXPECT_EQ(str(row.tooltip), c.tooltip);
        EXPECT_EQ(row.opens, c.opens);
        EXPECT_EQ(str(row.snippet), "You: Here it is");
    }

    // A long message is one line of a row: it is cut, never laid out whole.
    list::EarlierExchange longOne;
    longOne.at = now - 7200;
    // 20,005 characters with the prefix, far more than one line could show.
    longOne.snippet = q("You: ") + QString(20000, u'x');
    const list::ContextRow row = list::contextRow(model, shown, longOne, us, utc);
    EXPECT_TRUE(row.snippet.startsWith(q("You: xxx")));
    // Leaves room for 300 characters and the ellipsis that marks the cut.
    EXPECT_LE(row.snippet.size(), 301);
    EXPECT_TRUE(row.snippet.endsWith(u'\u2026'));
}

// --- Sections --------------------------------------------------------------

TEST_F(ItemContextSections, SectionsNameThePersonAndLinkToEverythingWhenMoreAreOpen) {
    struct Case {
        int others;
        std::vector<QString> rows;
        const char* more;
    };
    // Three others fit as rows. With four, the link takes the place of the third row, so two are
    // shown and 4 - 2 = 2 are counted in "+2 more".
    const Case cases[] = {
        {3, {q("o1"), q("o2"), q("o3")}, ""},
        {4, {q("o1"), q("o2")}, "+2 more with Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.others);
        const Loop shown = fromAnn(q("shown"), 1);
        std::vector<Loop> loops{shown};
        // o1 is given 10 minutes, o2 20 and so on, which settles the order the rows are expected
        // in.
        for (int i = 1; i <= c.others; ++i)
            loops.push_back(fromAnn(q("o") + QString::number(i), 10.0 * i));
        coreState(model).setLoops(loops);
        const list::ItemContextShown context = list::itemContextShown(model, shown, true);
        EXPECT_FALSE(context.source) << "the message is above";
        ASSERT_EQ(context.sections.size(), 1u);
        const list::ContextSection& section = context.sections[0];
        EXPECT_EQ(str(section.title), "Also open with Ann");
        std::vector<QString> ids;
        for (const list::ContextRow& row : section.rows)
            ids.push_back(row.id);
        EXPECT_EQ(ids, c.rows);
        EXPECT_EQ(str(section.more.value_or(QString())), c.more);
        // The help text goes with the link: there is one exactly when the other is there.
        EXPECT_EQ(section.moreHelp.isEmpty(), !section.more);
    }

    // Open items first, then past exchanges, each under its own heading.
    const Loop shown = fromAnn(q("shown"), 1);
    // What tells the two apart is openWhen: an exchange that has it is listed as open, one without
    // it as past.
    list::EarlierExchange open;
    open.id = q("o1");
    open.openWhen = q("1d");
    list::EarlierExchange past;
    past.id = q("activity:1");
    // The count passed in matches the one open row, so there are no further items to link to and
    // the first section has no link.
    const std::vector<list::ContextSection> both = list::contextSections(model, shown, {open, past}, q("Ann"), 1);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(str(both[0].title), "Also open with Ann");
    EXPECT_EQ(str(both[1].title), "Earlier with Ann");
    EXPECT_EQ(both[1].rows.at(0).id, q("activity:1"));
    EXPECT_FALSE(both[0].more);
}

TEST_F(ItemContextSections, SectionsCallThePersonByFirstName) {
    struct Case {
        const char* counterpart;
        const char* email;
        const char* name;
    };
    // A name is taken as written, turned round at the comma, or made from the part of an address
    // before the dot, with a capital letter. All three have to come out alike, since the headings
    // are built from this.
    const Case cases[] = {
        {"Ann Lee", "ann@acme.com", "Ann"},
        {"Lee, Ann", "ann@acme.com", "Ann"},
        {"ann.lee@acme.com", "ann.lee@acme.com", "Ann"},
    };
    for (const Case& c : cases) {
        Loop l = fromAnn(q("shown"));
        l.counterpart = q(c.counterpart);
        l.counterpartEmail = q(c.email);
        EXPECT_EQ(str(list::contextName(l)), c.name) << c.counterpart;
    }
    // A recap gives no name even though Ann is still its counterpart. Callers have to allow for an
    // empty one.
    Loop recap = fromAnn(q("recap"));
    recap.kind = Loop::Kind::recap;
    EXPECT_TRUE(list::contextName(recap).isEmpty());
}

TEST_F(ItemContextSections, ClickingARowOpensTheOtherItem) {
    const Loop shown = fromAnn(q("shown"), 1);
    coreState(model).setLoops({shown, fromAnn(q("o1"), 10)});
    GlassBody glass(model, shown.id);
    ItemContextSectionsView view(glass.body);
    const QVariantList sections = view.sections();
    ASSERT_EQ(sections.size(), 1);
    // Sections and rows are handed over as maps looked up by string. Renaming a key still compiles
    // and shows up only at run time, here as an empty list.
    const QVariantList rows = sections[0].toMap()[q("rows")].toList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].toMap()[q("clickable")].toBool());

    // The arguments are the section, then the row. Row 5 is past the end of the first section, and
    // section 1 does not exist, so both indexes need a bounds check before they are used.
    view.openRow(0, 5); // no such row: nothing happens
    view.openRow(1, 0);
    EXPECT_FALSE(coreState(model).focusedLoopID());
    view.openRow(0, 0);
    EXPECT_EQ(coreState(model).focusedLoopID(), q("o1"));
}

TEST_F(ItemContextSections, SectionsAreRightWhenShownAgainAfterThePersonsItemsChanged) {
    const Loop shown = fromAnn(q("shown"), 1);
    coreState(model).setLoops({shown, fromAnn(q("o1"), 10)});
    GlassBody glass(model, shown.id);
    ItemContextSectionsView view(glass.body);
    // Asks the view afresh every time, so the lists compared below are not copies of an earlier
    // state.
    const auto rowTitles = [&] {
        QStringList titles;
        for (const QVariant& section : view.sections())
            for (const QVariant& row : section.toMap()[q("rows")].toList())
                titles << row.toMap()[q("title")].toString();
        return titles;
    };
    const QStringList before = rowTitles();
    ASSERT_EQ(before.size(), 1);

    // Out of the glass look the panel shows no context, and the view has none.
    glass.body.setGlassSea(false);
    EXPECT_FALSE(view.shown());
    // Ann's items change meanwhile; shown again, the view has them.
    coreState(model).setLoops({shown, fromAnn(q("o1"), 10), fromAnn(q("o2"), 3)});
    EXPECT_FALSE(view.shown());
    glass.body.setGlassSea(true);
    const QStringList after = rowTitles();
    ASSERT_EQ(after.size(), 2);
    EXPECT_TRUE(after.contains(q("Deck for o2"))) << after.join(u',').toStdString();

    // Another item and back: the sections follow the item shown.
    glass.body.setLoopId(q("o1"));
    // before[0] is o1's title. Now that o1 is the item shown, it can't be listed as another open
    // item beside itself.
    EXPECT_FALSE(rowTitles().contains(before[0])) << rowTitles().join(u',').toStdString();
    glass.body.setLoopId(shown.id);
    // Compares the titles in order, so coming back has to give the same rows in the same places.
    EXPECT_EQ(rowTitles(), after);
}

TEST(FullDateShortTime, WritesTheCompleteDateAndTheShortTime) {
    const Timestamp at =
        Timestamp::fromUnixSeconds(double(QDateTime(QDate(2024, 3, 5), QTime(15, 4), Qt::UTC).toSecsSinceEpoch()));
    EXPECT_EQ(str(fullDateShortTimeText(at, QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc())),
              "Tuesday, March 5, 2024 at 3:04\u202FPM");
    // The C locale has to give the same words and the same narrow space as US English, so the text
    // does not fall back to a different layout there.
    EXPECT_EQ(str(fullDateShortTimeText(at, QLocale::c(), QTimeZone::utc())),
              "Tuesday, March 5, 2024 at 3:04\u202FPM");
    // A time this large does not fit the 64-bit milliseconds QDateTime counts in. The result has
    // to be an empty text, which a caller can leave out, and not some made-up date.
    EXPECT_TRUE(fullDateShortTimeText(Timestamp::fromUnixSeconds(1e300), QLocale::c(), QTimeZone::utc()).isEmpty());
}

} // namespace
} // namespace brx
