#include "card/CardView.h"
#include "card/CardDetail.h"
#include "card/CardSlotRows.h"
#include "connectors/GranolaNotes.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "list/QuestionHighlight.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "model/records/MeetingNotes.h"
#include "model/records/SendReport.h"
#include "model/records/HoldPreview.h"
#include "model/records/ThreadBrief.h"
#include "model/SourcesState.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/Environment.h"
#include "tests/support/Text.h"
#include "ui/LocalOnlyNetwork.h"
#include "list/CardAction.h"
#include "list/ReplyRow.h"
#include "ui/CardReasons.h"
#include "ui/NamedActions.h"
#include "ui/RowMenus.h"
#include "platform/DesktopAppearance.h"
#include "ui/Appearance.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QPointer>
#include <QAccessibleActionInterface>
#include <QQuickWindow>

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include <QUrl>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
namespace {

using list::DetailSlot;
using test::q;

class CardDetailTest : public ::testing::Test {
  protected:
    CardDetailTest() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    Loop card(Loop::Kind kind, Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(QStringLiteral("c:1"), kind, source);
        l.counterpart = QStringLiteral("Ana Souza");
        l.title = QStringLiteral("Invoice");
        l.receivedAt = world.clock.now() - 3600;
        return l;
    }
    void look(bool classic, bool reasoning = false) {
        Preferences prefs = coreState(model).prefs();
        prefs.classicLook = classic;
        prefs.showReasoning = reasoning;
        coreState(model).setPrefs(prefs);
    }
    std::vector<DetailSlot> slotsOf(const Loop& loop) {
        std::vector<DetailSlot> out;
        for (const list::DetailEntry& entry : list::detailContent(loop, model, CardLayout::card))
            out.push_back(entry.slot);
        return out;
    }
    const list::DetailEntry* entry(const Loop& loop, DetailSlot slot) {
        entries = list::detailContent(loop, model, CardLayout::card);
        for (const list::DetailEntry& e : entries)
            if (e.slot == slot)
                return &e;
        return nullptr;
    }

    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    std::vector<list::DetailEntry> entries;
};

TEST_F(CardDetailTest, TheMessageIsABoxAQuoteOrNothing) {
    Loop slack = card(Loop::Kind::reply, Loop::Source::slack);
    SlackRef ref;
    ref.place = QStringLiteral("#design");
    slack.slack = ref;
    // New look: a Slack card without text still has its box, quoting its title.
    const list::DetailEntry* message = entry(slack, DetailSlot::message);
    ASSERT_TRUE(message && message->box);
    EXPECT_EQ(message->box->quote, "Invoice");
    EXPECT_EQ(message->box->line, q("Ana Souza in #design \u00B7 ") + list::whenShort(slack.receivedAt, world.clock.now()));
    EXPECT_EQ(message->box->openIn, "Slack");
    slack.title.clear();
    message = entry(slack, DetailSlot::message);
    ASSERT_TRUE(message && message->box);
    EXPECT_FALSE(message->box->quote);

    // Mail reads inline Markdown; every other source shows its marks as typed;
    // markup is text either way.
    Loop mail = card(Loop::Kind::reply);
    mail.message = QStringLiteral("**Pay** now <img src=\"http://x/y\">");
    message = entry(mail, DetailSlot::message);
    ASSERT_TRUE(message && message->box && message->box->quote);
    EXPECT_TRUE(message->box->quote->contains(QStringLiteral("<b>Pay</b>")));
    EXPECT_FALSE(message->box->quote->contains(QStringLiteral("<img")));
    slack.message = mail.message;
    message = entry(slack, DetailSlot::message);
    ASSERT_TRUE(message && message->box && message->box->quote);
    EXPECT_TRUE(message->box->quote->contains(QStringLiteral("**Pay**")));
    EXPECT_FALSE(message->box->quote->contains(QStringLiteral("<img")));

    // A coding agent's card has no box: its text is a quote.
    Loop agent = card(Loop::Kind::waiting, Loop::Source::claudeCode);
    agent.message = QStringLiteral("Done with the tests");
    message = entry(agent, DetailSlot::message);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->box);

    // The classic look always quotes, and shows nothing without text.
    look(true);
    Loop followUp = card(Loop::Kind::followUp);
    followUp.message = QStringLiteral("Hi Ana,\n\nDid the invoice arrive?");
    message = entry(followUp, DetailSlot::message);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->box);
    EXPECT_EQ(message->label, "You wrote");
    EXPECT_EQ(message->text, "Did the invoice arrive?");
    EXPECT_EQ(slotsOf(card(Loop::Kind::reply)), std::vector<DetailSlot>{});
    Loop notes = card(Loop::Kind::promise, Loop::Source::granola);
    notes.message = QStringLiteral("Send the deck");
    EXPECT_EQ(entry(notes, DetailSlot::message)->label, "In your notes");
}

// Folded in the new look, a card's quote is one paragraph: its links as
// their titles, its questions marked; unfolded it keeps its paragraphs.
TEST_F(CardDetailTest, TheFoldedQuoteIsOneParagraphWithItsQuestionsMarked) {
    using Span = list::TextSpan;
    const QString message = QStringLiteral("Hi Ana,\n\nThanks for the [final numbers](https://example.com/x).\n\n"
                                           "Can you sign   them off by Friday? Also the deck.\nIs Tuesday still fine?");
    const std::vector<Span> marked{{QStringLiteral("Thanks for the final numbers. "), false},
                                   {QStringLiteral("Can you sign them off by Friday?"), true},
                                   {QStringLiteral(" Also the deck. "), false},
                                   {QStringLiteral("Is Tuesday still fine?"), true}};
    for (const Loop::Source source : {Loop::Source::gmail, Loop::Source::slack}) {
        SCOPED_TRACE(int(source));
        Loop loop = card(Loop::Kind::reply, source);
        loop.message = message;
        const list::DetailEntry* shown = entry(loop, DetailSlot::message);
        ASSERT_TRUE(shown && shown->box && shown->box->folded && shown->box->quote);
        EXPECT_EQ(list::questionHighlightSpans(*shown->box->folded), marked);
        EXPECT_TRUE(shown->box->quote->contains(QStringLiteral("<br>")));
    }
}

TEST_F(CardDetailTest, NoticesShowOnlyWhereTheyApply) {
    look(true, false);
    Loop reply = card(Loop::Kind::reply);
    reply.message = QStringLiteral("We changed our bank account details, please update them");
    GmailRef gmail;
    gmail.replyTo = QStringLiteral("  ");
    reply.gmail = gmail;
    Judgment judgment;
    judgment.kind = QStringLiteral("reply");
    reply.judgment = judgment;
    EXPECT_EQ(slotsOf(reply),
              (std::vector<DetailSlot>{DetailSlot::message, DetailSlot::paymentWarning, DetailSlot::replyTargetNote}));
    EXPECT_EQ(entry(reply, DetailSlot::replyTargetNote)->text, "A reply would only go to you, so nothing is sent.");
    look(true, true);
    EXPECT_EQ(slotsOf(reply).back(), DetailSlot::reasoning);

    Loop promise = card(Loop::Kind::promise, Loop::Source::added);
    promise.message = reply.message;
    PromiseRef held;
    held.heldOff = QStringLiteral("ana@acme.com");
    promise.promise = held;
    look(false);
    EXPECT_EQ(slotsOf(promise), (std::vector<DetailSlot>{DetailSlot::message, DetailSlot::heldOff}));
    promise.counterpartEmail = QStringLiteral("ana@acme.com");
    EXPECT_EQ(slotsOf(promise), (std::vector<DetailSlot>{DetailSlot::message}));

    // A time booked, with none offered or proposed, shows the picked-time
    // row, on the item page as on a list card.
    Loop booked = card(Loop::Kind::reply, Loop::Source::added);
    booked.booked = HoldRef{};
    const auto onPage = [&](const Loop& l) {
        std::vector<DetailSlot> out;
        for (const list::DetailEntry& e : list::detailContent(l, model, CardLayout::detail))
            out.push_back(e.slot);
        return out;
    };
    const std::vector<DetailSlot> page = onPage(booked), row = slotsOf(booked);
    EXPECT_EQ(std::count(page.begin(), page.end(), DetailSlot::pickedTimes), 1);
    EXPECT_EQ(std::count(row.begin(), row.end(), DetailSlot::pickedTimes), 1);

    Loop followUp = card(Loop::Kind::followUp, Loop::Source::added);
    followUp.paidHint = QStringLiteral("Paid, see receipt");
    EXPECT_EQ(entry(followUp, DetailSlot::paidHint)->text, q("They may have paid: \u201CPaid, see receipt\u201D"));
    followUp.status = Loop::Status::done;
    EXPECT_FALSE(entry(followUp, DetailSlot::paidHint));

    // Two weeks of waiting asks whether the user still waits.
    followUp.status = Loop::Status::open;
    followUp.receivedAt = world.clock.now() - 20 * 86400;
    EXPECT_EQ(entry(followUp, DetailSlot::stillWaiting)->text, "It's been 2 weeks. Still waiting on Ana?");
    followUp.waitAnyway = true;
    EXPECT_FALSE(entry(followUp, DetailSlot::stillWaiting));

    // A newer copy held back while the card is worked on is announced.
    Loop newer = reply;
    newer.counterpart = QStringLiteral("Bo Lind");
    newer.preview = QStringLiteral("Any news?");
    coreState(model).setDeferredIncoming({{reply.id, newer}});
    EXPECT_EQ(entry(reply, DetailSlot::newerCopy)->text, q("Bo also wrote: \u201CAny news?\u201D"));
}

TEST(CardTextTest, OutsideTextIsMadeSafeForAView) {
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("a") + QString(QChar(0xDC00));
    EXPECT_EQ(list::cardText(lone), q("\uFFFDa\uFFFD"));
    const QString pair = QStringLiteral("ab") + q("\U0001F600");
    EXPECT_EQ(list::cardText(pair, 3), q("ab\u2026"));
    EXPECT_EQ(list::cardText(pair, 4), pair);
    EXPECT_EQ(list::cardText(QString(100000, u'x')).size(), list::kCardTextLimit + 1);
}

class CardViewTest : public ::testing::Test {
  protected:
    CardViewTest() : modelOwned(world.env()) {
        test::setNow(model, world.clock.now());
        Loop mail = test::loop(QStringLiteral("gmail:1"));
        GmailRef gmail;
        gmail.messageId = QStringLiteral("m1");
        mail.gmail = gmail;
        mail.draft = QStringLiteral("Stored draft");
        Loop slack = test::loop(QStringLiteral("slack:1"), Loop::Kind::reply, Loop::Source::slack);
        SlackRef ref;
        ref.place = QStringLiteral("#design");
        slack.slack = ref;
        coreState(model).setLoops({mail, slack});
    }
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// A list card of the mail card, in an engine of its own: none of the card's
// part files is read yet as a case starts. The engine's warnings are kept.
struct CardInOwnEngine {
    CardInOwnEngine(AppModel& model, QList<QQmlError>& warnings, const QString& name) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& w) { warnings += w; });
        view = new LoopCardView(model, QStringLiteral("gmail:1"), &engine);
        component.setData("import QtQuick\nimport Brenvix\n"
                          "LoopCard { width: 420; layout: \"card\"; prepared: false }",
                          QUrl(QStringLiteral("qrc:/test/") + name));
    }
    QQmlEngine engine;
    QQmlComponent component{&engine};
    LoopCardView* view = nullptr;
};

TEST_F(CardViewTest, OpeningFocusesARestingCardOnce) {
    LoopCardView view(model, QStringLiteral("gmail:1"));
    QSignalSpy opened(&view, &LoopCardView::opened);
    view.open();
    EXPECT_EQ(coreState(model).focusedLoopID(), "gmail:1");
    EXPECT_EQ(opened.count(), 1);
    view.setFocused(true);
    coreState(model).setFocusedLoopID(std::nullopt);
    view.open();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(coreState(model).focusedLoopID());
}

// The open part comes and goes in the card's motion also when the focus
// reaches the card from outside it (the list's keys, a meeting strip, a
// timeline row), as the desktop's motion setting is at that moment.
TEST_F(CardViewTest, TheOpenPartMovesInTheCardsMotionWhateverMovedTheFocus) {
    for (const bool reduce : {false, true}) {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.reduceMotion = reduce}));
        LoopCardView view(model, QStringLiteral("gmail:1"));
        EXPECT_EQ(view.motionMs(), 0);
        for (const bool focused : {true, false}) {
            view.setShown(focused, false, false, false, LoopCardView::Card, false);
            const Motion motion{view.motionMs(), QEasingCurve::Type(view.motionEasing())};
            EXPECT_EQ(motion, changeAnimation(reduce)) << reduce << focused;
        }
    }
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
}

// A resting list card makes its head only: what a focused card shows comes
// ahead once the list asks it of a card (out of sight), or at once with the
// focus, even when the focus comes while it is being made ahead.
TEST_F(CardViewTest, ARestingCardMakesWhatFocusShowsOnlyWhenAskedOrFocused) {
    enum class Then { nothing, prepare, focus, prepareThenFocus };
    struct Case {
        Then then;
        bool made;  // the focused part exists in the end
        bool shown; // and shows
    };
    const Case cases[] = {
        {Then::nothing, false, false},
        {Then::prepare, true, false},
        {Then::focus, true, true},
        {Then::prepareThenFocus, true, true},
    };
    QList<QQmlError> warnings;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.then));
        CardInOwnEngine own(model, warnings, QStringLiteral("RestingCard.qml"));
        LoopCardView* view = own.view;
        QQmlComponent& component = own.component;
        const std::unique_ptr<QObject> card(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
        ASSERT_TRUE(card) << test::str(component.errorString());
        const auto parts = [&] {
            std::vector<QQuickItem*> found;
            for (auto* item : card->findChildren<QQuickItem*>())
                if (QByteArray(item->metaObject()->className()).startsWith("LoopCardFocusedPart_QMLTYPE_"))
                    found.push_back(item);
            return found;
        };
        QCoreApplication::processEvents();
        EXPECT_TRUE(parts().empty());
        if (c.then == Then::prepare || c.then == Then::prepareThenFocus)
            card->setProperty("prepared", true);
        if (c.then == Then::focus || c.then == Then::prepareThenFocus) {
            card->setProperty("isFocused", true);
            EXPECT_EQ(parts().size(), 1u) << "made at once for the focus";
        }
        if (c.made)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !parts().empty(); }, 2000));
        else
            QTest::qWait(100);
        const std::vector<QQuickItem*> made = parts();
        ASSERT_EQ(made.size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_EQ(made.front()->property("card").value<QObject*>(), view);
            // Made for the focus, it comes in over the card's motion.
            if (c.shown)
                EXPECT_TRUE(QTest::qWaitFor([&] { return made.front()->isVisible(); }, 2000));
            else
                EXPECT_FALSE(made.front()->isVisible());
            // Made ahead or for the focus, it follows the card's focus: it
            // comes in, or goes out to the end of its fade before it hides.
            view->chooseMotion();
            card->setProperty("isFocused", !c.shown);
            if (c.shown) {
                EXPECT_TRUE(made.front()->isVisible()) << "still fading out";
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return made.front()->isVisible() == !c.shown; }, 2000));
        }
    }
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

// A resting list card makes only what it shows: one text for its title or
// its ask, in the look of the one shown, and nothing that waits for a part
// it has not made.
TEST_F(CardViewTest, AListCardMakesOnlyTheTextItShowsAndNothingForPartsNotMade) {
    const struct {
        const char* name;
        bool selected;
        bool finalList;
        bool title; // the title shows, not the ask
    } cases[] = {
        {"resting: the ask", false, false, false},
        {"selected: the title", true, false, true},
        {"final list: the ask", false, true, false},
    };
    QList<QQmlError> warnings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardInOwnEngine own(model, warnings, QStringLiteral("HeadCard.qml"));
        const std::unique_ptr<QObject> card(own.component.createWithInitialProperties(
            {{QStringLiteral("card"), QVariant::fromValue(own.view)},
             {QStringLiteral("isSelected"), c.selected},
             {QStringLiteral("finalList"), c.finalList}}));
        ASSERT_TRUE(card) << test::str(own.component.errorString());
        QCoreApplication::processEvents();
        const QString shown = own.view->property(c.title ? "title" : "askLine").toString();
        const QString other = own.view->property(c.title ? "askLine" : "title").toString();
        ASSERT_FALSE(shown.isEmpty());
        int showing = 0;
        for (auto* item : card->findChildren<QQuickItem*>()) {
            if (!item->inherits("QQuickText"))
                continue;
            const QString text = item->property("text").toString();
            if (text == other && text != shown)
                ADD_FAILURE() << "a text made for what the head does not show: " << test::str(text);
            if (text != shown)
                continue;
            ++showing;
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->property("font").value<QFont>().weight(), c.title ? QFont::DemiBold : QFont::Normal);
            EXPECT_EQ(item->property("maximumLineCount").toInt(),
                      c.title ? 3 : own.view->property("askLines").toInt());
        }
        EXPECT_EQ(showing, 1);
        for (QObject* object : card->findChildren<QObject*>())
            if (QByteArray(object->metaObject()->className()) == "QQmlBind") {
                EXPECT_NE(object->property("target").value<QObject*>(), nullptr)
                    << "a binding waits for a part that is not made";
            }
    }
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

// A list card's head makes only what it shows: of the trailing part (the
// resting buttons, the steps ring or the date) and of where the item came
// from (its tag or its line) only the one shown, nothing for a part it
// leaves out, and the name's button parts (hover, tap, tooltip) only once
// the card first makes its name a button (focused, about a person); they
// stay after.
TEST_F(CardViewTest, AListCardsHeadMakesOnlyWhatItShows) {
    const Loop mail = coreState(model).loops().front();
    Loop handoff = test::loop(QStringLiteral("handoff:1"), Loop::Kind::handoff);
    handoff.steps = HandoffStepList{HandoffStep{}, HandoffStep{}};
    const Loop reply = coreState(model).loops().back();
    coreState(model).setLoops({mail, handoff, reply});
    const struct {
        const char* name;
        QString id;
        bool hovering;
        LoopCardView::Trailing trailing;
    } cases[] = {
        {"the date", mail.id, false, LoopCardView::DateArea},
        {"the steps ring", handoff.id, false, LoopCardView::StepsRing},
        {"the resting buttons", reply.id, true, LoopCardView::RestingButtons},
    };
    QList<QQmlError> warnings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& id = c.id;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& w) { warnings += w; });
        auto* view = new LoopCardView(model, id, &engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brenvix\n"
                          "LoopCard { width: 420; layout: \"card\"; prepared: false }",
                          QUrl(QStringLiteral("qrc:/test/HeadParts.qml")));
        const std::unique_ptr<QObject> card(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
        ASSERT_TRUE(card) << test::str(component.errorString());
        // Hovered once made: the date it showed first goes.
        view->setHovering(c.hovering);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(view->property("trailing").toInt(), int(c.trailing));
        QQuickItem* head = nullptr;
        for (auto* item : card->findChildren<QQuickItem*>())
            if (QByteArray(item->metaObject()->className()).startsWith("LoopCardHead_QMLTYPE_"))
                head = item;
        ASSERT_NE(head, nullptr);
        // Every item the head holds shows, but a loader that holds nothing,
        // a text left empty and the tag's measured copies.
        for (auto* item : head->findChildren<QQuickItem*>()) {
            const QByteArray type = item->metaObject()->className();
            const bool empty = (item->inherits("QQuickLoader") && !item->property("item").value<QObject*>()) ||
                               (item->inherits("QQuickText") && item->property("text").toString().isEmpty()) ||
                               type.startsWith("SourceTag_QMLTYPE_");
            EXPECT_TRUE(item->isVisible() || empty) << "a hidden " << type.constData() << " in a resting head";
        }
        // Where the item came from shows in the room the name leaves.
        const QString whereFrom = view->property("whereFrom").toString();
        int whereShown = 0;
        for (auto* item : head->findChildren<QQuickItem*>())
            if (!whereFrom.isEmpty() && item->inherits("QQuickText") && item->property("text").toString() == whereFrom) {
                ++whereShown;
                EXPECT_GT(item->width(), 0);
                EXPECT_LE(item->width(), item->implicitWidth());
            }
        EXPECT_EQ(whereShown, whereFrom.isEmpty() ? 0 : 1);
        const auto nameParts = [&] {
            int parts = 0;
            for (auto* item : head->findChildren<QQuickItem*>())
                if (item->inherits("QQuickText") && item->property("text").toString() == view->name())
                    for (QObject* part : item->findChildren<QObject*>())
                        parts += part->inherits("QQuickPointerHandler") ? 1 : 0;
            return parts;
        };
        EXPECT_EQ(nameParts(), 0) << "the name's button parts made on a resting card";
        card->setProperty("isFocused", true);
        ASSERT_TRUE(view->property("nameIsButton").toBool());
        EXPECT_EQ(nameParts(), 2);
        card->setProperty("isFocused", false);
        EXPECT_EQ(nameParts(), 2) << "kept once made";
    }
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

// A card takes all of how it is shown at once: it tells of the change once,
// applies every value, says nothing when nothing differs, and a focus among
// the values starts reading the meeting notes about its person.
TEST_F(CardViewTest, ACardTakesHowItIsShownAtOnceAndTellsOnce) {
    LoopCardView view(model, QStringLiteral("gmail:1"));
    QSignalSpy told(&view, &LoopCardView::changed);
    QSignalSpy notes(&view, &LoopCardView::meetingNotesDue);
    const struct {
        const char* name;
        bool focused, selected, finalList, glassSea;
        LoopCardView::Layout layout;
        bool hovering;
        int tells;
        int notesDue;
    } steps[] = {
        {"the list's look", false, true, true, true, LoopCardView::Card, false, 1, 0},
        {"the same again", false, true, true, true, LoopCardView::Card, false, 0, 0},
        {"focused and hovered", true, true, true, true, LoopCardView::Card, true, 1, 1},
        {"the detail layout", true, false, false, false, LoopCardView::Detail, false, 1, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        told.clear();
        notes.clear();
        view.setShown(s.focused, s.selected, s.finalList, s.glassSea, s.layout, s.hovering);
        EXPECT_EQ(told.count(), s.tells);
        EXPECT_EQ(notes.count(), s.notesDue);
        EXPECT_EQ(view.isFocused(), s.focused);
        EXPECT_EQ(view.isSelected(), s.selected);
        EXPECT_EQ(view.finalList(), s.finalList);
        EXPECT_EQ(view.glassSea(), s.glassSea);
        EXPECT_EQ(view.layout(), s.layout);
        EXPECT_EQ(view.hovering(), s.hovering);
    }
}

// The detail content and the draft's editor read only the card's layout and
// focus: a card told the list's look, its selection or the glass keeps what
// it worked out as it was made, and works it out again for a new layout or
// focus alone.
TEST_F(CardViewTest, ACardWorksOutItsDetailOnlyForANewLayoutOrFocus) {
    LoopCardView view(model, QStringLiteral("gmail:1"));
    QSignalSpy draftRead(view.draft(), &CardDraftView::changed);
    QSignalSpy told(&view, &LoopCardView::changed);
    const struct {
        const char* name;
        bool focused, selected, finalList, glassSea;
        LoopCardView::Layout layout;
        int readings;
    } steps[] = {
        {"the list's look", false, false, true, true, LoopCardView::Card, 0},
        {"selected", false, true, true, true, LoopCardView::Card, 0},
        {"focused", true, true, true, true, LoopCardView::Card, 1},
        {"the detail layout", true, true, true, true, LoopCardView::Detail, 1},
        {"out of the glass", true, true, false, false, LoopCardView::Detail, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        draftRead.clear();
        told.clear();
        view.setShown(s.focused, s.selected, s.finalList, s.glassSea, s.layout, false);
        EXPECT_EQ(draftRead.count(), s.readings);
        EXPECT_EQ(told.count(), 1); // each step changes a property the card tells of
    }
    EXPECT_DOUBLE_EQ(view.draft()->editorMinHeight(), 240);
}

// A list card's row is made from the card as the list shows it: the list's
// values (glass look, card layout, final list) reach the card before its row
// is made, so that the row is not made from the card's defaults and then
// worked out again; the row, once there, draws the card in those values.
TEST_F(CardViewTest, AListCardsRowIsMadeOnceTheListsValuesHaveReachedTheCard) {
    const struct {
        const char* name;
        bool glassSea;
        bool finalList;
    } cases[] = {{"paper", false, false}, {"glass sea", true, false}, {"glass sea, final list", true, true}};
    QList<QQmlError> warnings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardInOwnEngine own(model, warnings, QStringLiteral("ListCard.qml"));
        LoopCardView* view = own.view;
        QQmlComponent& component = own.component;
        // Each change the card tells of, and whether a row stood then.
        std::unique_ptr<QObject> card;
        const auto rowMade = [&] {
            if (!card)
                return false;
            for (auto* item : card->findChildren<QQuickItem*>())
                if (QByteArray(item->metaObject()->className()).startsWith("LoopCardHead_QMLTYPE_"))
                    return true;
            return false;
        };
        int changesSeenByARow = 0;
        int changesTold = 0;
        QObject::connect(view, &LoopCardView::changed, [&] {
            changesSeenByARow += rowMade() ? 1 : 0;
            ++changesTold;
        });
        QObject* made = component.beginCreate(own.engine.rootContext());
        ASSERT_TRUE(made) << test::str(component.errorString());
        card.reset(made);
        // The look the list lies in, as the list's host gives it.
        qobject_cast<EnvironmentAttached*>(qmlAttachedPropertiesObject<Environment>(made))->setGlassSea(c.glassSea);
        component.setInitialProperties(made, {{QStringLiteral("card"), QVariant::fromValue(view)},
                                              {QStringLiteral("finalList"), c.finalList}});
        component.completeCreate();
        EXPECT_TRUE(rowMade());
        EXPECT_EQ(changesSeenByARow, 0) << "the row was made before the card had the list's values";
        EXPECT_LE(changesTold, 1) << "the card told of the list's values one by one";
        EXPECT_EQ(view->property("layout").toInt(), int(LoopCardView::Card));
        EXPECT_EQ(view->glassSea(), c.glassSea);
        EXPECT_EQ(view->property("finalList").toBool(), c.finalList);
        EXPECT_GT(card->property("implicitHeight").toDouble(), 0);
    }
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

// A right click's menu is the item's own: its Open opens the card, and a
// finishing entry closes the item.
TEST_F(CardViewTest, TheContextMenuOpensAndFinishesTheCardsItem) {
    LoopCardView view(model, QStringLiteral("gmail:1"));
    QSignalSpy opened(&view, &LoopCardView::opened);
    auto* menu = qobject_cast<ItemContextMenu*>(view.contextMenu());
    ASSERT_TRUE(menu);
    menu->choose(ItemMenuActions::open);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(coreState(model).focusedLoopID(), "gmail:1");

    menu = qobject_cast<ItemContextMenu*>(view.contextMenu());
    ASSERT_TRUE(menu);
    const QVariantList entries = menu->entries();
    const auto done = std::find_if(entries.begin(), entries.end(), [](const QVariant& e) {
        return e.toMap().value(QStringLiteral("title")).toString() == QStringLiteral("Done");
    });
    ASSERT_NE(done, entries.end());
    menu->choose(done->toMap().value(QStringLiteral("action")).toInt());
    EXPECT_NE(findLoop(model, QStringLiteral("gmail:1"))->status, Loop::Status::open);

    LoopCardView gone(model, QStringLiteral("gmail:none"));
    EXPECT_FALSE(gone.contextMenu());
}

// A resting row is one element for a screen reader: its default action
// opens it and each button of its resting row is a named action that does
// what the button does. A focused card or the item page offers none.
TEST_F(CardViewTest, ARestingRowOffersItsButtonsByNameToScreenReaders) {
    const std::vector<Loop> loops = coreState(model).loops();
    const Loop& mail = loops.front();
    ASSERT_EQ(mail.id, "gmail:1");
    const QString later = QStringLiteral("Later, back in an hour");
    const QString dismiss = list::dismissTitle(mail);
    const QString press = QAccessibleActionInterface::pressAction();
    const struct {
        QString name;
        std::function<bool(const Loop&)> did;
    } cases[] = {
        {later, [](const Loop& l) { return l.snoozedUntil.has_value(); }},
        {QStringLiteral("Done"), [](const Loop& l) { return l.status == Loop::Status::done; }},
        {dismiss, [](const Loop& l) { return l.status != Loop::Status::open; }},
    };
    QList<QQmlError> warnings;
    for (const auto& c : cases) {
        SCOPED_TRACE(test::str(c.name));
        coreState(model).setLoops(loops);
        CardInOwnEngine own(model, warnings, QStringLiteral("RestingRow.qml"));
        const std::unique_ptr<QObject> card(
            own.component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(own.view)}}));
        ASSERT_TRUE(card) << test::str(own.component.errorString());
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(card.get());
        ASSERT_TRUE(row && row->actionInterface());
        EXPECT_EQ(row->actionInterface()->actionNames(), (QStringList{press, later, QStringLiteral("Done"), dismiss}));
        EXPECT_EQ(row->childCount(), 0) << "one element, its children hidden";
        row->actionInterface()->doAction(c.name);
        const Loop* after = findLoop(model, QStringLiteral("gmail:1"));
        ASSERT_TRUE(after);
        EXPECT_TRUE(c.did(*after));
        EXPECT_FALSE(coreState(model).focusedLoopID()) << "the card was not opened";
    }

    // The default action opens the card; open, it offers no names.
    coreState(model).setLoops(loops);
    CardInOwnEngine own(model, warnings, QStringLiteral("OpenedRow.qml"));
    const std::unique_ptr<QObject> card(
        own.component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(own.view)}}));
    ASSERT_TRUE(card);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(card.get());
    row->actionInterface()->doAction(press);
    EXPECT_EQ(coreState(model).focusedLoopID(), "gmail:1");
    card->setProperty("isFocused", true);
    EXPECT_TRUE(row->actionInterface()->actionNames().isEmpty());
    own.view->runRestingAction(QStringLiteral("Done"));
    EXPECT_EQ(findLoop(model, QStringLiteral("gmail:1"))->status, Loop::Status::open);
    QQmlComponent page(&own.engine);
    page.setData("import QtQuick\nimport Brenvix\nLoopCard { width: 420; height: 600; layout: \"detail\" }",
                 QUrl(QStringLiteral("qrc:/test/PageCard.qml")));
    const std::unique_ptr<QObject> pageCard(page.createWithInitialProperties(
        {{QStringLiteral("card"), QVariant::fromValue(new LoopCardView(model, QStringLiteral("gmail:1"), &own.engine))}}));
    ASSERT_TRUE(pageCard) << test::str(page.errorString());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(pageCard.get())->actionInterface()->actionNames().isEmpty());
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

// A right click on a card in a list or in the deck (focused) opens the
// item's own menu, every entry of it drawn.
TEST_F(CardViewTest, ARightClickOnACardOpensTheItemsMenu) {
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused, as in the deck" : "resting");
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QList<QQmlError> warnings;
        QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& w) { warnings += w; });
        auto* view = new LoopCardView(model, QStringLiteral("gmail:1"), &engine);
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import Brenvix
Window {
    id: window
    required property LoopCardView view
    property bool focused
    property alias card: card
    width: 460; height: 600; visible: true
    LoopCard { id: card; x: 20; y: 20; width: 420; layout: "card"; isFocused: window.focused; card: window.view }
})",
                          QUrl(QStringLiteral("qrc:/test/MenuCard.qml")));
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{QStringLiteral("view"), QVariant::fromValue(view)}, {QStringLiteral("focused"), focused}}));
        auto* window = qobject_cast<QQuickWindow*>(made.get());
        ASSERT_TRUE(window) << test::str(component.errorString());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(window, Qt::RightButton, {}, QPoint(60, 40));
        QObject* shown = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QObject* o : window->findChildren<QObject*>())
                    if (QByteArray(o->metaObject()->className()).startsWith("RowMenu_QMLTYPE_") &&
                        o->property("opened").toBool())
                        shown = o;
                return shown != nullptr;
            },
            2000));
        ASSERT_TRUE(shown);
        auto* menu = qobject_cast<ItemContextMenu*>(shown->property("menu").value<QObject*>());
        ASSERT_TRUE(menu) << "the item's own menu";
        QStringList titles;
        for (const QVariant& entry : menu->entries())
            titles << entry.toMap().value(QStringLiteral("title")).toString();
        EXPECT_TRUE(titles.contains(QStringLiteral("Done"))) << test::str(titles.join(u'|'));
        EXPECT_EQ(shown->property("count").toInt(), int(menu->entries().size())) << "every entry drawn";
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << test::str(w.toString());
    }
}

TEST_F(CardViewTest, AMailCardAsksForItsBriefAfterASecondOfFocus) {
    LoopCardView mail(model, QStringLiteral("gmail:1"));
    LoopCardView slack(model, QStringLiteral("slack:1"));
    QSignalSpy mailBrief(&mail, &LoopCardView::threadBriefDue);
    QSignalSpy slackBrief(&slack, &LoopCardView::threadBriefDue);
    QSignalSpy notes(&mail, &LoopCardView::meetingNotesDue);

    mail.setFocused(true);
    slack.setFocused(true);
    world.clock.advance(0.9);
    mail.setFocused(false);
    world.clock.advance(5);
    EXPECT_EQ(mailBrief.count(), 0);

    mail.setFocused(true);
    world.clock.advance(1.0);
    EXPECT_EQ(mailBrief.count(), 1);
    world.clock.advance(5);
    EXPECT_EQ(mailBrief.count(), 1);
    EXPECT_EQ(slackBrief.count(), 0);
    EXPECT_EQ(notes.count(), 2);

    // Shown in the panel, the card asks without focus.
    LoopCardView page(model, QStringLiteral("gmail:1"));
    QSignalSpy pageBrief(&page, &LoopCardView::threadBriefDue);
    page.setLayout(LoopCardView::Detail);
    world.clock.advance(1.0);
    EXPECT_EQ(pageBrief.count(), 1);
}

TEST_F(CardViewTest, FocusingStartsReadingTheMeetingNotesAboutItsPerson) {
    test::FakeSecretStore secrets;
    secrets.install();
    HttpClient http{world.clock};
    dayState(model).granola = test::granolaNotesAt(QStringLiteral("http://127.0.0.1:9/mcp"), http, world.clock);
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
    dayState(model).setGranolaConnected(true);
    changeLoop(model, QStringLiteral("gmail:1"), [](Loop& l) {
        l.counterpart = QStringLiteral("Ana Lima");
        l.counterpartEmail = QStringLiteral("ana@x.com");
    });
    const QString key = QStringLiteral("person:ana@x.com");
    LoopCardView mail(model, QStringLiteral("gmail:1"));
    EXPECT_FALSE(dayState(model).meetingNotes().contains(key)) << "shown unfocused, nothing is read";

    // The service is asked at once; signed out, the read fails there.
    mail.setFocused(true);
    ASSERT_TRUE(dayState(model).meetingNotes().contains(key));
    EXPECT_EQ(dayState(model).meetingNotes().at(key).kind, MeetingNotes::Kind::failed);
}

TEST_F(CardViewTest, TheTypedDraftOutlivesTheRowAndANewerCopy) {
    AgentDraft agent;
    agent.text = QStringLiteral("Agent's draft");
    changeLoop(model, QStringLiteral("gmail:1"), [&](Loop& l) { l.agentDraft = agent; });
    {
        LoopCardView row(model, QStringLiteral("gmail:1"));
        coreState(model).setEditingLoopID(QStringLiteral("gmail:1"));
        EXPECT_EQ(row.editText(), "Agent's draft");
        row.setEditText(QStringLiteral("Typed by hand"));
    }
    // The row scrolled away and came back; the edit moved to another card
    // and back; a newer copy of the item came in.
    LoopCardView again(model, QStringLiteral("gmail:1"));
    EXPECT_EQ(again.editText(), "Typed by hand");
    coreState(model).setEditingLoopID(QStringLiteral("slack:1"));
    coreState(model).setEditingLoopID(QStringLiteral("gmail:1"));
    changeLoop(model, QStringLiteral("gmail:1"), [](Loop& l) { l.title = QStringLiteral("Newer"); });
    EXPECT_EQ(again.editText(), "Typed by hand");
}

// Where the item came from, by how the head is shown: a resting head with no
// where-from words still tells a screen reader the source; a focused head
// shows the source tag; a head selected on the final list shows neither.
TEST_F(CardViewTest, TheHeadSaysWhereItCameFromAsItIsShown) {
    LoopCardView view(model, QStringLiteral("gmail:1"));
    ASSERT_EQ(view.whereFrom(), "");
    EXPECT_EQ(view.unseenSource(), "From Gmail");
    view.setFocused(true);
    EXPECT_EQ(view.unseenSource(), "");
    EXPECT_TRUE(view.showsSourceTag());

    // A card selected on the final list shows neither the tag nor the words.
    SlackRef slack;
    slack.place = QStringLiteral("#design");
    changeLoop(model, QStringLiteral("gmail:1"), [&](Loop& l) { l.slack = slack; });
    view.setShown(false, true, true, false, LoopCardView::Card, false);
    ASSERT_EQ(view.whereFrom(), "in #design");
    EXPECT_FALSE(view.showsSourceTag());
    EXPECT_FALSE(view.showsWhereFrom());
    view.setShown(false, false, true, false, LoopCardView::Card, false);
    EXPECT_TRUE(view.showsWhereFrom());
}

// A focused card's reasons line (new look) joins up to four reasons; the
// line under a resting card's ask keeps to two, with the stance of its reply.
TEST_F(CardViewTest, TheFocusedReasonsLineHoldsFourReasonsTheHeadTwo) {
    changeLoop(model, QStringLiteral("gmail:1"), [](Loop& l) {
        l.newToYou = true;
        l.starred = true;
        l.why = QStringLiteral("Direct question \u00B7 Mentions a deadline \u00B7 Came from a client \u00B7 Long thread");
        l.draft = QStringLiteral("Yes, Thursday works.");
        Stance stance;
        stance.text = QStringLiteral("Says yes to Thursday");
        stance.commits = true;
        stance.draft = *l.draft;
        l.stance = stance;
    });
    LoopCardView view(model, QStringLiteral("gmail:1"));
    const Loop& loop = coreState(model).loops().front();
    const std::vector<list::ReasonChip> four = list::reasonChips(loop, model, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(view.reasonsLine(), list::reasonsLineText(four).value_or(QString()));
    EXPECT_EQ(view.reasonsLine().count(q(" \u00B7 ")), 3);
    EXPECT_EQ(view.reasonLine().count(q(" \u00B7 ")), 1);
    EXPECT_EQ(view.headStance(), "Says yes to Thursday");
    EXPECT_TRUE(view.headStanceCommits());
    // A focused card shows its title there instead.
    view.setFocused(true);
    EXPECT_EQ(view.reasonLine(), "");
    EXPECT_EQ(view.headStance(), "");
}

// A card's view is told of a change only when what it shows changed: its
// own item, or the name other cards teach for its person's address. After
// each change it shows what a view made afresh shows.
TEST_F(CardViewTest, AChangeOfAnotherCardTellsTheCardOnlyWhenItsNameChanges) {
    const QString address = QStringLiteral("ana@example.com");
    Loop bare = test::loop(QStringLiteral("gmail:bare"));
    bare.counterpart = address;
    bare.counterpartEmail = address;
    Loop named = test::loop(QStringLiteral("gmail:named"));
    named.counterpart = QStringLiteral("Ana Souza");
    named.counterpartEmail = address;
    coreState(model).setLoops({named, bare});
    LoopCardView view(model, bare.id);
    QSignalSpy told(&view, &LoopCardView::changed);
    const QString taught = view.name();

    struct Step {
        const char* what;
        QString id;
        std::function<void(Loop&)> change;
        bool tells;
    };
    const Step steps[] = {
        {"another card's title", named.id, [](Loop& l) { l.title = QStringLiteral("Other"); }, false},
        {"another card's rank", named.id, [](Loop& l) { l.rank = 0.9; }, false},
        {"the card's own title", bare.id, [](Loop& l) { l.title = QStringLiteral("Own"); }, true},
        {"the teaching card done", named.id, [](Loop& l) { l.status = Loop::Status::done; }, false},
        {"the teaching card's name", named.id, [](Loop& l) { l.counterpart = QStringLiteral("Ana Lima"); }, true},
    };
    for (const Step& step : steps) {
        told.clear();
        changeLoop(model, step.id, step.change);
        LoopCardView fresh(model, bare.id);
        EXPECT_EQ(told.count() > 0, step.tells) << step.what;
        EXPECT_EQ(view.name(), fresh.name()) << step.what;
        EXPECT_EQ(view.title(), fresh.title()) << step.what;
    }
    // The last step did change the name the card shows.
    EXPECT_NE(view.name(), taught);
}

// A focused card of `id` in `layout`, 420 wide, made in `engine`; null (and
// the component's error in `error`) when it could not be made.
std::unique_ptr<QObject> focusedCard(QQmlEngine& engine, AppModel& model, const QString& id, const char* layout,
                                     int height, QString& error) {
    auto* view = new LoopCardView(model, id, &engine);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nimport Brenvix\nLoopCard { width: 420; height: %1; "
                                     "isFocused: true; layout: \"%2\" }")
                          .arg(height)
                          .arg(QLatin1String(layout))
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/test/Card.qml")));
    std::unique_ptr<QObject> card(
        component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
    error = component.errorString();
    return card;
}

// A slot that stays keeps its view while another slot comes: a quote the
// user unfolded stays unfolded when the still-waiting box arrives above it.
TEST_F(CardViewTest, ASlotKeepsItsViewWhileAnotherComes) {
    coreState(model).mutatePrefs([](Preferences& p) { p.classicLook = true; });
    const Timestamp now = world.clock.now();
    Loop waiting = test::loop(QStringLiteral("gmail:w"), Loop::Kind::followUp);
    waiting.counterpart = QStringLiteral("Ana Souza");
    waiting.message = QStringLiteral("Did the contract reach you?");
    waiting.receivedAt = now - 13 * 86400;
    coreState(model).setLoops({waiting});

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    QString error;
    const std::unique_ptr<QObject> card = focusedCard(engine, model, waiting.id, "card", 900, error);
    ASSERT_TRUE(card) << test::str(error);
    const auto shown = [&](const char* type) {
        QQuickItem* found = nullptr;
        const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (found || !item)
                return;
            if (QByteArray(item->metaObject()->className()).startsWith(QByteArray(type) + "_QMLTYPE_"))
                found = item;
            for (QQuickItem* child : item->childItems())
                look(child);
        };
        look(qobject_cast<QQuickItem*>(card.get()));
        return found;
    };
    QPointer<QQuickItem> quote;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (quote = shown("MessageQuote")); }));
    quote->setProperty("expanded", true);
    EXPECT_FALSE(shown("LoopCardStillWaiting"));

    test::setNow(model, now + 2 * 86400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("LoopCardStillWaiting") != nullptr; }));
    ASSERT_EQ(shown("MessageQuote"), quote.data()) << "the quote's view was made again";
    EXPECT_TRUE(quote->property("expanded").toBool());
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

// A row that leaves with a fade stays in its place, marked leaving, until
// its view's fade ends (or it comes back); the others go at once.
TEST(CardSlotRowsTest, ARowThatFadesOutStaysWhereItStoodUntilItsFadeEnds) {
    const auto slot = [](const char* kind, bool exits = false) {
        return QVariant(QVariantMap{{QStringLiteral("kind"), QLatin1String(kind)}, {QStringLiteral("exits"), exits}});
    };
    const auto shown = [](const CardSlotRows& rows) {
        QStringList out;
        for (const CardSlotRow& row : rows.rows())
            out << row.id + (row.entry.value(QStringLiteral("leaving")).toBool() ? QStringLiteral(" leaving") : QString());
        return out;
    };
    CardSlotRows rows;
    rows.followEntries({slot("message"), slot("threadBrief", true), slot("meetingNotes"), slot("reasoning")});
    rows.followEntries({slot("message"), slot("reasoning"), slot("paidHint")});
    EXPECT_EQ(shown(rows), (QStringList{"message#0", "threadBrief#0 leaving", "reasoning#0", "paidHint#0"}));
    // Another change keeps it where it was, still leaving.
    rows.followEntries({slot("stillWaiting"), slot("message"), slot("reasoning")});
    EXPECT_EQ(shown(rows), (QStringList{"stillWaiting#0", "message#0", "threadBrief#0 leaving", "reasoning#0"}));
    rows.exitEnded(QStringLiteral("reasoning#0")); // not leaving: stays
    rows.exitEnded(QStringLiteral("threadBrief#0"));
    EXPECT_EQ(shown(rows), (QStringList{"stillWaiting#0", "message#0", "reasoning#0"}));

    // Back before its fade ended, it is shown again and stays.
    rows.followEntries({slot("message"), slot("threadBrief", true)});
    rows.followEntries({slot("message")});
    rows.followEntries({slot("message"), slot("threadBrief", true)});
    EXPECT_EQ(shown(rows), (QStringList{"message#0", "threadBrief#0"}));
    rows.exitEnded(QStringLiteral("threadBrief#0"));
    EXPECT_EQ(shown(rows), (QStringList{"message#0", "threadBrief#0"}));
}

// The thread brief, the hold preview and the hand-off picker leave with a
// fade: each stays, showing what it showed, until the fade ends, and only
// then goes; the slots that have no exit go at once.
TEST_F(CardViewTest, ASlotThatFadesOutShowsWhatItShowedUntilItGoes) {
    struct Case {
        const char* name;
        const char* type;
        const char* words;
        std::function<void(AppModel&)> show;
        std::function<void(AppModel&)> end;
    } cases[] = {
        {"thread brief", "ThreadBriefView", "Kickoff on the 14th.",
         [](AppModel& m) {
             sourcesState(m).mutateThreadBriefs([](ThreadBriefs& b) {
                 b.briefs[QStringLiteral("gmail:1")] =
                     ThreadBrief{QStringLiteral("m1"), 4, {}, TextList{QStringLiteral("Kickoff on the 14th.")}};
             });
         },
         [](AppModel& m) { sourcesState(m).mutateThreadBriefs([](ThreadBriefs& b) { b.briefs.clear(); }); }},
        {"hold preview", "HoldPreviewView", "No free 15 minutes in your working hours this week.",
         [](AppModel& m) { dayState(m).setHoldPreview(HoldPreview{QStringLiteral("gmail:1"), HoldPreview::State::noTime()}); },
         [](AppModel& m) { dayState(m).setHoldPreview(std::nullopt); }},
        {"hand-off picker", "HandOffPicker", "Hand it to",
         [](AppModel& m) { dayState(m).setHandingOff(QStringLiteral("gmail:1")); },
         [](AppModel& m) { dayState(m).setHandingOff(std::nullopt); }},
    };
    for (const Case& c : cases) {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QList<QQmlError> warnings;
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
        QString error;
        const std::unique_ptr<QObject> card = focusedCard(engine, model, QStringLiteral("gmail:1"), "card", 900, error);
        ASSERT_TRUE(card) << test::str(error);
        const auto find = [&](const std::function<bool(QQuickItem*)>& wanted) {
            QQuickItem* found = nullptr;
            const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
                if (found || !item)
                    return;
                if (wanted(item))
                    found = item;
                for (QQuickItem* child : item->childItems())
                    look(child);
            };
            look(qobject_cast<QQuickItem*>(card.get()));
            return found;
        };
        const auto slotView = [&] {
            return find([&](QQuickItem* item) {
                return QByteArray(item->metaObject()->className()).startsWith(QByteArray(c.type) + "_QMLTYPE_");
            });
        };
        const auto showsWords = [&] {
            return find([&](QQuickItem* item) {
                return item->isVisible() && item->property("text").toString() == QLatin1String(c.words);
            }) != nullptr;
        };
        // As it is drawn: its own opacity and that of what holds it.
        const auto opacity = [&](QQuickItem* item) {
            double seen = 1;
            for (; item; item = item->parentItem())
                seen *= item->opacity();
            return seen;
        };
        c.show(model);
        QPointer<QQuickItem> view;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (view = slotView()) && opacity(view) == 1; })) << c.name;
        ASSERT_TRUE(showsWords()) << c.name;

        c.end(model);
        ASSERT_TRUE(view) << c.name << ": gone at once";
        EXPECT_TRUE(view->isVisible()) << c.name;
        EXPECT_TRUE(showsWords()) << c.name << ": its words went before its fade";
        EXPECT_TRUE(QTest::qWaitFor([&] { return view && opacity(view) < 1; })) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view && !slotView(); })) << c.name << ": never went";
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << c.name << ": " << test::str(w.toString());
    }
}

// The card's box shows its folded quote through the question highlight:
// one paragraph, the link's title alone, the question on the sea's wash, at
// most the lines of the layout.
TEST_F(CardViewTest, TheFoldedQuoteMarksItsQuestionsWithinItsLines) {
    Loop mail = test::loop(QStringLiteral("gmail:q"));
    GmailRef gmail;
    gmail.messageId = QStringLiteral("m2");
    mail.gmail = gmail;
    QString message = QStringLiteral("Hi,\n\nThe [final numbers](https://example.com/x) are in.\n\n"
                                     "Can you sign them off by Friday?");
    for (int i = 0; i < 40; ++i)
        message += QStringLiteral(" The launch plan has one more line to read.");
    mail.message = message;
    coreState(model).setLoops({mail});

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    for (const auto& [layout, lines] : {std::pair{"card", 4}, std::pair{"detail", 8}}) {
        SCOPED_TRACE(layout);
        QString error;
        const std::unique_ptr<QObject> card = focusedCard(engine, model, mail.id, layout, 900, error);
        ASSERT_TRUE(card) << test::str(error);
        // The items drawn, the card's own and those its slots' loaders made.
        const std::function<QQuickItem*(QQuickItem*)> shownHighlight = [&](QQuickItem* item) -> QQuickItem* {
            if (!item || !item->isVisible())
                return nullptr;
            if (QByteArray(item->metaObject()->className()).startsWith("QuestionHighlight_QMLTYPE_"))
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = shownHighlight(child))
                    return found;
            return nullptr;
        };
        QQuickItem* folded = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (folded = shownHighlight(qobject_cast<QQuickItem*>(card.get()))); }));
        const QString text = folded->property("text").toString();
        EXPECT_TRUE(text.contains(QStringLiteral("\">Can you sign them off by Friday?</span>"))) << test::str(text);
        EXPECT_TRUE(text.contains(QStringLiteral("The final numbers are in.")));
        EXPECT_FALSE(text.contains(QStringLiteral("example.com")));
        EXPECT_FALSE(text.contains(QStringLiteral("<br")));
        // The lines below the fold are cut off; those shown are whole.
        EXPECT_TRUE(folded->property("cut").toBool());
        const qreal oneLine = folded->property("height").toReal() / lines;
        folded->setProperty("lines", 1);
        EXPECT_NEAR(folded->height(), oneLine, 0.5);
        folded->setProperty("lines", 0);
        EXPECT_GT(folded->height(), 10 * oneLine);
    }
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

TEST_F(CardViewTest, HostileTextLoadsNothingAndBreaksNothing) {
    test::FakeHttpServer server;
    const QString image = QStringLiteral("<img src=\"%1\">").arg(server.url(QStringLiteral("/x")).toString());
    const QString markdownImage = QStringLiteral("![x](%1)").arg(server.url(QStringLiteral("/y")).toString());
    Loop hostile = test::loop(QStringLiteral("agent:1"), Loop::Kind::approval, Loop::Source::claudeCode);
    hostile.title = image + markdownImage;
    hostile.counterpart = image;
    hostile.preview = image + QString(QChar(0xD800)) + QString(200000, u'*');
    hostile.message = markdownImage + QStringLiteral(" **b** ") + image;
    hostile.why = image;
    AgentRef agent;
    agent.cwd = image;
    agent.detail = image;
    hostile.agent = agent;
    Loop mail = hostile;
    mail.id = QStringLiteral("gmail:hostile");
    mail.source = Loop::Source::gmail;
    mail.kind = Loop::Kind::reply;
    GmailRef gmail;
    gmail.subject = image;
    gmail.messageId = QStringLiteral("m");
    mail.gmail = gmail;
    coreState(model).setLoops({hostile, mail});

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    for (const QString& id : {hostile.id, mail.id})
        for (const char* layout : {"card", "detail"}) {
            QString error;
            const std::unique_ptr<QObject> card = focusedCard(engine, model, id, layout, 600, error);
            ASSERT_TRUE(card) << test::str(error);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    EXPECT_TRUE(server.requests().empty());
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

} // namespace
} // namespace brx
