// The recipient choices under a reply: the chips of who it goes to and what
// their buttons say and do, and the whole-reply switches.

#include "sending/RecipientChoices.h"
#include "sending/RecipientLines.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/AgentDraft.h"
#include "model/records/GoogleAccount.h"
#include "model/SourcesState.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using sending::RecipientChip;
using sending::RecipientChipRow;

constexpr char kChoiceCard[] = "gmail:7";

// A reply from Dana Whitfield to the user, Ana on To, the list's address on
// Cc and the user's own address on both.
Loop choiceCard() {
    Loop l;
    l.id = QString::fromLatin1(kChoiceCard);
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.draft = QStringLiteral("Sounds good.");
    GmailRef g;
    g.threadId = QStringLiteral("t1");
    g.messageId = QStringLiteral("m1");
    g.replyTo = QStringLiteral("Dana@acme.com");
    g.alsoTo = std::vector<EmailAddress>{{QStringLiteral("Ana Souza"), QStringLiteral("Ana@Acme.com")},
                                         {QStringLiteral("Me"), QStringLiteral("me@acme.com")}};
    g.cc = std::vector<EmailAddress>{{QStringLiteral("Launch team"), QStringLiteral("launch@acme.com")}};
    g.mailingLists = TextList{QStringLiteral("launch@acme.com")};
    l.gmail = g;
    return l;
}

// Row label, then for each chip its text, and "~" before a struck one.
std::vector<QString> chipTexts(const sending::RecipientChipRows& rows) {
    std::vector<QString> out;
    for (const RecipientChipRow& row : rows.rows) {
        QString line = row.label + u':';
        for (const RecipientChip& chip : row.chips)
            line += u' ' + (chip.takenOff ? QStringLiteral("~") : QString()) + chip.text;
        out.push_back(line);
    }
    return out;
}

class RecipientChoices : public ::testing::Test {
protected:
  void SetUp() override { connectedAddresses(model) = {QStringLiteral("me@acme.com")}; }
  const Loop& stored() const { return *findLoop(model, QString::fromLatin1(kChoiceCard)); }
  void put(const Loop& l) { coreState(model).setLoops({l}); }
  // The card that offers to move its sender to Bcc, not yet moved.
  void putWithBccChoice() {
      Loop l = choiceCard();
      l.bccSender = false;
      put(l);
  }
  OwnedModel modelOwned{test::modelEnv()};
  AppModel& model = *modelOwned;
};

TEST_F(RecipientChoices, ChipRowsOfEachKindOfReply) {
    Loop intro = choiceCard();
    intro.bccSender = true;
    Loop introToOff = intro;
    introToOff.droppedRecipients = TextList{QStringLiteral("ana@acme.com")};
    Loop listOff = choiceCard();
    listOff.droppedRecipients = TextList{QStringLiteral("LAUNCH@acme.com")};
    Loop noMail = choiceCard();
    noMail.gmail.reset();
    Loop twoSenders = choiceCard();
    twoSenders.gmail->replyTo = QStringLiteral("dana@acme.com, ops@acme.com");
    const struct {
        const char* what;
        Loop card;
        double labelWidth;
        std::vector<QString> rows;
    } cases[] = {
        {"reply all", choiceCard(), 18, {"To: Dana Whitfield Ana Souza", "Cc: launch@acme.com"}},
        {"list taken off", listOff, 18, {"To: Dana Whitfield Ana Souza", "Cc: ~launch@acme.com"}},
        {"two senders", twoSenders, 18, {"To: Dana Whitfield ops@acme.com Ana Souza", "Cc: launch@acme.com"}},
        {"introduction", intro, 26, {"To: Ana Souza", "Cc: launch@acme.com", "Bcc: Dana Whitfield"}},
        {"introduction, To taken off", introToOff, 26, {"To: ~Ana Souza launch@acme.com", "Bcc: Dana Whitfield"}},
        {"no mail", noMail, 18, {"To:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.card);
        const auto rows = sending::recipientChipRows(c.card, model);
        EXPECT_EQ(rows.labelWidth, c.labelWidth);
        EXPECT_EQ(chipTexts(rows), c.rows);
    }

    // What the chips say about themselves.
    const auto rows = sending::recipientChipRows(listOff, model);
    const RecipientChip& sender = rows.rows[0].chips[0];
    EXPECT_FALSE(sender.removable);
    EXPECT_EQ(sender.help, "Dana@acme.com");
    const RecipientChip& ana = rows.rows[0].chips[1];
    EXPECT_TRUE(ana.removable);
    EXPECT_EQ(ana.email, "Ana@Acme.com");
    EXPECT_EQ(ana.help, "Ana@Acme.com");
    EXPECT_EQ(ana.symbol, "xmark");
    EXPECT_EQ(ana.buttonHelp, "Take Ana off this reply");
    EXPECT_EQ(ana.buttonName, "Take Ana off");
    const RecipientChip& list = rows.rows[1].chips[0];
    EXPECT_EQ(list.symbol, "arrow.uturn.backward");
    EXPECT_EQ(list.buttonHelp, "Put launch@acme.com back on this reply");
    EXPECT_EQ(list.buttonName, "Put launch@acme.com back");
}

TEST_F(RecipientChoices, SwitchesOfferWhatTheReplyDoesNot) {
    Loop everyone = choiceCard();
    everyone.bccSender = false;
    Loop intro = choiceCard();
    intro.bccSender = true;
    Loop senderOnly = everyone;
    senderOnly.droppedRecipients = TextList{QStringLiteral("ana@acme.com"), QStringLiteral("launch@acme.com")};
    Loop done = choiceCard();
    done.status = Loop::Status::done;
    Loop agentDraft = choiceCard();
    agentDraft.agentDraft = AgentDraft{};
    Loop nobody = choiceCard();
    nobody.gmail->alsoTo.reset();
    nobody.gmail->cc.reset();
    Loop noName = choiceCard();
    noName.counterpart = QString();
    const struct {
        const char* what;
        Loop card;
        std::optional<QString> bcc, replyAll;
    } cases[] = {
        {"everyone, introducer on it", everyone, QStringLiteral("Move Dana to Bcc"), QStringLiteral("Reply to Dana only")},
        {"introduction", intro, QStringLiteral("Keep Dana on it"), QStringLiteral("Reply to Dana only")},
        {"sender only", senderOnly, std::nullopt, QStringLiteral("Reply all")},
        {"no introduction choice", choiceCard(), std::nullopt, QStringLiteral("Reply to Dana only")},
        {"name from the address", noName, std::nullopt, QStringLiteral("Reply to Dana only")},
        {"done", done, std::nullopt, std::nullopt},
        {"agent draft", agentDraft, std::nullopt, std::nullopt},
        {"nobody besides the sender", nobody, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.card);
        const auto switches = sending::replySwitches(c.card, model);
        ASSERT_EQ(switches.has_value(), c.replyAll.has_value());
        if (!switches)
            continue;
        EXPECT_EQ(switches->replyAll.title, *c.replyAll);
        EXPECT_EQ(switches->bcc ? std::optional(switches->bcc->title) : std::nullopt, c.bcc);
    }
    const auto help = sending::replySwitches(everyone, model);
    EXPECT_EQ(help->replyAll.help, "Send this reply to Dana alone, without the others on the email (A)");
    EXPECT_EQ(help->bcc->help, "Thank Dana and move them to Bcc, so they're spared the back-and-forth");
    EXPECT_EQ(sending::replySwitches(intro, model)->bcc->help, "Dana introduced you: send it to them too, not on Bcc");
    EXPECT_EQ(sending::replySwitches(senderOnly, model)->replyAll.help,
              "Send this reply to everyone on the email again (A)");
}

TEST_F(RecipientChoices, PressesChangeTheReplyAndTheViewsFollow) {
    putWithBccChoice();
    ReplyRecipientsView chips(model, QString::fromLatin1(kChoiceCard));
    ReplyAllSwitchView switches(model, QString::fromLatin1(kChoiceCard));
    // The line under the reply, as the card's draft shows it.
    const auto line = [&] { return sending::replyRecipientsLine(stored(), model); };
    int redrawn = 0;
    QObject::connect(&chips, &ReplyRecipientsView::changed, [&] { ++redrawn; });
    const std::optional<QString> lineBefore = line();

    // Take Ana off, then put her back: the address goes in lowercased and
    // comes out whatever its case.
    chips.press(0, 1);
    EXPECT_EQ(stored().droppedRecipients, TextList{QStringLiteral("ana@acme.com")});
    EXPECT_TRUE(stored().draftEditedAt);
    EXPECT_EQ(stored().originalDraft, QStringLiteral("Sounds good."));
    EXPECT_GT(redrawn, 0);
    const QVariantMap ana = chips.rows()[0].toMap()[QStringLiteral("chips")].toList()[1].toMap();
    EXPECT_TRUE(ana[QStringLiteral("takenOff")].toBool());
    EXPECT_EQ(ana[QStringLiteral("buttonName")].toString(), "Put Ana back");
    EXPECT_NE(line(), lineBefore);
    chips.press(0, 1);
    EXPECT_EQ(stored().droppedRecipients, TextList{});
    EXPECT_EQ(line(), lineBefore);
    chips.press(0, 0); // the sender can't be taken off
    chips.press(5, 0);
    EXPECT_EQ(stored().droppedRecipients, TextList{});

    // The sender only, then everyone again.
    EXPECT_EQ(switches.replyAllTitle(), "Reply to Dana only");
    switches.pressReplyAll();
    EXPECT_EQ(stored().droppedRecipients, (TextList{QStringLiteral("ana@acme.com"), QStringLiteral("launch@acme.com")}));
    EXPECT_EQ(switches.replyAllTitle(), "Reply all");
    EXPECT_FALSE(switches.offersBcc());
    switches.pressReplyAll();
    EXPECT_EQ(stored().droppedRecipients, TextList{});

    // The introducer to Bcc and back.
    ASSERT_TRUE(switches.offersBcc());
    switches.pressBcc();
    EXPECT_EQ(stored().bccSender, true);
    EXPECT_EQ(switches.bccTitle(), "Keep Dana on it");
    EXPECT_EQ(chips.labelWidth(), 26);
    switches.pressBcc();
    EXPECT_EQ(stored().bccSender, false);

    // An address that becomes the user's own leaves the chips at once.
    GoogleAccount mine;
    mine.email = QStringLiteral("me@acme.com");
    mine.aliases = TextList{QStringLiteral("ana@acme.com")};
    sourcesState(model).setGoogleAccounts({mine});
    EXPECT_EQ(chips.rows()[0].toMap()[QStringLiteral("chips")].toList().size(), 1);
}

// The view `type` in a window of its own, its property `property` bound to
// `object`, laid out.
std::unique_ptr<test::QmlWindow> shownView(const char* type, const char* property, QObject* object) {
    const QByteArray qml = QByteArray("import QtQuick\nimport Brenvix\nWindow {\n    id: win\n"
                                      "    width: 400; height: 160; visible: true\n"
                                      "    required property QtObject view\n    ") +
                           type + " { width: 380; " + property + ": win.view }\n}\n";
    auto w = std::make_unique<test::QmlWindow>(qml.constData(),
                                               QVariantMap{{QStringLiteral("view"), QVariant::fromValue(object)}});
    if (w->window)
        w->layOut();
    return w;
}

// The item under `item` that shows the text `text` (a text, or a button
// with that title); none when nothing shows it.
QQuickItem* chipText(QQuickItem* item, const QString& text) {
    if (item->property("text").toString() == text && item->property("font").isValid())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = chipText(child, text))
            return found;
    return nullptr;
}

TEST_F(RecipientChoices, TakingSomeoneOffKeepsTheirChipAndFadesItsCapsule) {
    put(choiceCard());
    ReplyRecipientsView chips(model, QString::fromLatin1(kChoiceCard));
    const std::unique_ptr<test::QmlWindow> shown = shownView("ReplyRecipients", "recipients", &chips);
    test::QmlWindow& w = *shown;
    ASSERT_TRUE(w.window) << w.error;
    const QPointer<QQuickItem> text = chipText(w.window->contentItem(), QStringLiteral("Ana Souza"));
    ASSERT_TRUE(text && text->parentItem());
    // The capsule behind the chip's text and button.
    const QPointer<QQuickItem> capsule = text->parentItem()->parentItem();
    ASSERT_TRUE(capsule);
    const auto fill = [&] { return capsule->property("color").value<QColor>(); };
    const QColor on = fill();

    chips.press(0, 1);
    // The same chip, struck at once, its capsule fading from where it was.
    ASSERT_TRUE(capsule && text);
    EXPECT_TRUE(text->property("font").value<QFont>().strikeOut());
    EXPECT_GT(fill().alphaF(), on.alphaF() * 0.75);
    ASSERT_TRUE(QTest::qWaitFor([&] { return capsule && fill().alphaF() < on.alphaF() * 0.55; }));
    chips.press(0, 1);
    ASSERT_TRUE(capsule && text);
    EXPECT_FALSE(text->property("font").value<QFont>().strikeOut());
    EXPECT_TRUE(QTest::qWaitFor([&] { return capsule && fill() == on; }));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// The sender moving to Bcc and back: the rows before fade out, as they
// were drawn, over the new rows fading in, and the picture goes once its
// fade ended; a press that keeps the sender where it is moves nothing.
TEST_F(RecipientChoices, TheSenderMovingBetweenToAndBccFadesTheRowsAcross) {
    putWithBccChoice();
    ReplyRecipientsView chips(model, QString::fromLatin1(kChoiceCard));
    ReplyAllSwitchView choices(model, QString::fromLatin1(kChoiceCard));
    const std::unique_ptr<test::QmlWindow> shown = shownView("ReplyRecipients", "recipients", &chips);
    test::QmlWindow& w = *shown;
    ASSERT_TRUE(w.window) << w.error;
    QQuickItem* before = nullptr;
    QQuickItem* rows = nullptr;
    const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
        const QLatin1String type(item->metaObject()->className());
        if (type.startsWith(QLatin1String("PaneChange")))
            before = item;
        else if (type == QLatin1String("QQuickColumn") && !rows)
            rows = item;
        for (QQuickItem* child : item->childItems())
            look(child);
    };
    look(w.window->contentItem());
    ASSERT_TRUE(before && rows);
    EXPECT_FALSE(before->isVisible());

    for (const bool toBcc : {true, false}) {
        SCOPED_TRACE(toBcc ? "to Bcc" : "back to To");
        choices.pressBcc();
        ASSERT_EQ(stored().bccSender, toBcc);
        EXPECT_TRUE(before->isVisible()) << "the rows before went at once";
        EXPECT_LT(rows->opacity(), 0.5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !before->isVisible() && rows->opacity() == 1; }));
    }
    chips.press(0, 1); // a person taken off: the sender stays
    EXPECT_FALSE(before->isVisible());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

TEST_F(RecipientChoices, TheBccChoiceFadesOutWithItsWords) {
    putWithBccChoice();
    ReplyAllSwitchView choices(model, QString::fromLatin1(kChoiceCard));
    const std::unique_ptr<test::QmlWindow> shown = shownView("ReplyAllSwitch", "choices", &choices);
    test::QmlWindow& w = *shown;
    ASSERT_TRUE(w.window) << w.error;
    // The button itself carries its title as its text.
    const QPointer<QQuickItem> button = chipText(w.window->contentItem(), QStringLiteral("Move Dana to Bcc"));
    ASSERT_TRUE(button);

    // The reply goes to the sender alone: no Bcc choice, but the button
    // leaves with its words rather than vanishing.
    choices.pressReplyAll();
    ASSERT_FALSE(choices.offersBcc());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), "Move Dana to Bcc");
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return button && !button->isVisible(); }));
    // The other choice's new words come in rather than replace the old.
    const QPointer<QQuickItem> replyAll = chipText(w.window->contentItem(), QStringLiteral("Reply all"));
    ASSERT_TRUE(replyAll);
    choices.pressReplyAll();
    ASSERT_TRUE(replyAll);
    const auto words = [&] { return qvariant_cast<QQuickItem*>(replyAll->property("contentItem")); };
    ASSERT_TRUE(words());
    EXPECT_EQ(replyAll->property("text").toString(), "Reply to Dana only");
    EXPECT_LT(words()->opacity(), 0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return replyAll && words()->opacity() == 1; }));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx
