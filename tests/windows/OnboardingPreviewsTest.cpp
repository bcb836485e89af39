/*
 * Checks the texts, symbols and row changes behind the onboarding previews, first through plain
 * function and object calls, then with the same pieces loaded as QML items in a real window. The
 * view tests share a fixture that owns the model, the flow, the engine and the window. Each one
 * loads a short QML snippet, sends mouse clicks or changes a list, and reads the outcome from a
 * signal, the stored preferences or the item tree. QML warnings gathered along the way become
 * failures when the fixture is torn down.
 */
#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "ui/Theme.h"
#include "windows/DraftPreview.h"
#include "windows/FirstMorning.h"
#include "windows/OnboardingFlow.h"
#include "windows/PersonChip.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

const QString kPreviewsWhen = QStringLiteral("Tomorrow at 8:45\u202FAM");
const QString kPreviewsGreeting = QStringLiteral("Good morning, Maya");

// The header's second line and the spoken label of the next-morning
// preview, with and without a note, for samples and for the user's items.
TEST(FirstMorningTexts, SubtitleAndSpokenLabel) {
    struct Case {
        bool sample;
        int total;
        // A note takes the place of the count in both texts: in the case with a total of 7, the
        // number 7 appears in neither.
        std::optional<QString> note;
        std::optional<QString> first;
        QString subtitle;
        QString label;
    };
    // Totals 0, 1 and 3 cover the wording around the singular: "0 things need you", "1 thing needs
    // you", "3 things need you".
    const Case cases[] = {
        {false, 0, std::nullopt, std::nullopt, kPreviewsWhen + QStringLiteral(" · 0 things need you"),
         kPreviewsGreeting + QStringLiteral(". ") + kPreviewsWhen + QStringLiteral(", 0 things need you.")},
        {false, 1, std::nullopt, QStringLiteral("Rhona Vale"), kPreviewsWhen + QStringLiteral(" · 1 thing needs you"),
         kPreviewsGreeting + QStringLiteral(". ") + kPreviewsWhen +
             QStringLiteral(", 1 thing needs you, first Rhona Vale.")},
        {false, 7, QStringLiteral("Reading your inbox: 40 of 120"), std::nullopt, kPreviewsWhen,
         kPreviewsGreeting + QStringLiteral(". ") + kPreviewsWhen + QStringLiteral(", Reading your inbox: 40 of 120.")},
        {true, 3, std::nullopt, QStringLiteral("Rhona Vale"), kPreviewsWhen + QStringLiteral(" · 3 things need you"),
         QStringLiteral("Sample: ") + kPreviewsGreeting + QStringLiteral(". ") + kPreviewsWhen +
             QStringLiteral(", 3 things need you, first Rhona Vale.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstMorningSubtitle(kPreviewsWhen, c.total, c.note), c.subtitle);
        EXPECT_EQ(firstMorningSpokenLabel(c.sample, kPreviewsGreeting, kPreviewsWhen, c.total, c.note, c.first),
                  c.label);
    }
    // One object is switched both ways, so the symbol has to follow the current value and not the
    // first one set.
    FirstMorningLook look;
    look.setReading(true);
    EXPECT_EQ(look.noteSymbol(), QStringLiteral("tray.and.arrow.down"));
    look.setReading(false);
    EXPECT_EQ(look.noteSymbol(), QStringLiteral("checkmark.circle"));
}

// An item's face: its source's mark in the glass look (a person glyph or a
// coding agent's symbol without one), its sender's initials in the plain
// look (or the agent's symbol).
TEST(FirstMorningTexts, CardFaces) {
    struct Case {
        Loop::Source source;
        bool glass;
        // Qt compares a null and an empty QString as equal, so "" here matches a face with no logo
        // or symbol, however the card leaves it unset.
        const char* logo;
        const char* symbol;
    };
    const Case cases[] = {
        {Loop::Source::gmail, true, "LogoGmail", ""},
        {Loop::Source::claudeCode, true, "LogoClaudeCode", ""},
        {Loop::Source::added, true, "", "person.fill"},
        {Loop::Source::gmail, false, "", ""},
    };
    for (const Case& c : cases) {
        Loop loop = test::loop(QStringLiteral("c"), Loop::Kind::reply, c.source);
        const FirstMorningCard card = firstMorningCard(loop, c.glass);
        EXPECT_EQ(card.faceLogo, QString::fromLatin1(c.logo)) << c.logo;
        EXPECT_EQ(card.faceSymbol, QString::fromLatin1(c.symbol)) << c.symbol;
    }
    // The expected symbol comes from the item itself, so the check that it is not empty keeps this
    // from passing on two empty strings.
    const Loop agent = test::loop(QStringLiteral("a"), Loop::Kind::approval, Loop::Source::claudeCode);
    EXPECT_EQ(firstMorningCard(agent, false).faceSymbol, agent.kindSymbol());
    EXPECT_FALSE(agent.kindSymbol().isEmpty());
}

// A new list of items reaches the view as row inserts and removals.
TEST(FirstMorningTexts, CardsFollowByRows) {
    auto named = [](const char* id, const char* who) {
        Loop l = test::loop(QString::fromLatin1(id));
        l.counterpart = QString::fromLatin1(who);
        return l;
    };
    FirstMorningCards cards;
    cards.setCards({named("a", "Ana"), named("b", "Bo")});
    EXPECT_EQ(cards.firstCounterpart(), QStringLiteral("Ana"));
    // The spies are attached after the first fill, so they count only what the second list causes.
    QSignalSpy resets(&cards, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&cards, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&cards, &QAbstractItemModel::rowsInserted);
    // Going from a, b to b, c drops one row and adds one, while b stays. A model reset would give
    // the same end state but make a view rebuild its rows, hence the zero count.
    cards.setCards({named("b", "Bo"), named("c", "Cy")});
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(cards.firstCounterpart(), QStringLiteral("Bo"));
    cards.setCards({});
    EXPECT_EQ(cards.count(), 0);
    EXPECT_EQ(cards.firstCounterpart(), QString());
}

TEST(PersonChipWords, ToolTipLabelAndFace) {
    // The tags must come back exactly as typed, neither escaped nor stripped, in both the tooltip
    // and the spoken label.
    const QString name = QStringLiteral("Iben <b>Saar</b>");
    EXPECT_EQ(personChipTexts(name, false),
              (PersonChipTexts{QStringLiteral("Put Iben <b>Saar</b> first"), QStringLiteral("Put Iben <b>Saar</b> first")}));
    // For a selected chip the two texts part ways: the tooltip gives only the action, the label
    // also says the person is already first.
    EXPECT_EQ(personChipTexts(name, true), (PersonChipTexts{QStringLiteral("Take Iben <b>Saar</b> back out"),
                                                             QStringLiteral("Iben <b>Saar</b>, first. Remove")}));
    EXPECT_EQ(personChipFaceSymbol(PersonChipStyle::glass, true), QStringLiteral("star.fill"));
    EXPECT_EQ(personChipFaceSymbol(PersonChipStyle::glass, false), QStringLiteral("person"));
    for (const bool selected : {false, true}) {
        EXPECT_EQ(personChipFaceSymbol(PersonChipStyle::plain, selected), QString());
        EXPECT_EQ(personChipFaceSymbol(PersonChipStyle::simple, selected), QString());
    }
    // The simple look's chip keeps its sizes whatever the desktop's text size.
    PersonChipLook chip;
    chip.setStyleName(QStringLiteral("simple"));
    EXPECT_EQ(chip.nameSize(int(TypeSize::xxxLarge)), chip.nameSize(int(TypeSize::large)));
    chip.setStyleName(QStringLiteral("glass"));
    EXPECT_GT(chip.nameSize(int(TypeSize::xxxLarge)), chip.nameSize(int(TypeSize::large)));
}

TEST(DraftPreviewTexts, SenderAndSpokenLabel) {
    EXPECT_EQ(sampleSender().name, QStringLiteral("Rhona Vale"));
    // Only the first name is spoken: the sender "Rhona Vale" becomes "Rhona".
    EXPECT_EQ(draftPreviewSpokenLabel(QStringLiteral("Hi Rhona,")), QStringLiteral("Sample draft to Rhona: Hi Rhona,"));
    DraftPreviewLook look;
    look.setGlass(true);
    EXPECT_EQ(look.faceLogo(), QStringLiteral("LogoGmail"));
    EXPECT_FALSE(look.serifDraft());
    look.setGlass(false);
    EXPECT_EQ(look.faceLogo(), QString());
    EXPECT_TRUE(look.serifDraft());
}

// The views in a window: made without a QML warning, a click on a chip asks
// for the toggle, a click on a day button edits the work days, and the
// preview shows one row per item.
class OnboardingPreviewViews : public ::testing::Test {
  protected:
    OnboardingPreviewViews() : modelOwned(test::modelEnv()), flow(model) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Warnings can arrive at any point while the engine works, so they are collected here and
        // reported once at the end.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& w) { warnings += w; });
    }
    // The body runs before any member is destroyed, so the list and the engine are still alive
    // here.
    ~OnboardingPreviewViews() override {
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << w.toString().toStdString();
    }
    // Puts the imports before the snippet, creates it with its properties already set, and shows
    // it in the window. A snippet that does not compile or is not an item gives a failure with the
    // component's errors and a null return, so callers assert on the result.
    QQuickItem* show(const char* body, const QVariantMap& properties = {}) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Brenvix\n") + body, QUrl(QStringLiteral("qrc:/test/View.qml")));
        made.reset(component.createWithInitialProperties(properties));
        auto* item = qobject_cast<QQuickItem*>(made.get());
        if (!item) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // This sets only the visual parent, without which the item is neither drawn nor clickable;
        // `made` keeps the ownership.
        item->setParentItem(window.contentItem());
        window.resize(600, 400);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return item;
    }
    // The click needs window coordinates: an untransformed 40 by 20 item at (10, 30) is hit at
    // (30, 40), its centre.
    void click(QQuickItem* item) {
        QTest::mouseClick(&window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Walks depth first, a parent before its children. `inherits` follows the whole class chain,
    // so QML types built on the named C++ class match too.
    static void collect(QQuickItem* root, const char* className, std::vector<QQuickItem*>& out) {
        if (root->inherits(className))
            out.push_back(root);
        for (QQuickItem* child : root->childItems())
            collect(child, className, out);
    }

    // Declared first so that the locale is in force before the model, the flow and any view are
    // built.
    test::ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    OnboardingFlow flow;
    QQmlEngine engine;
    QList<QQmlError> warnings;
    QQuickWindow window;
    // Declared last and so destroyed first, before the window, engine and flow that the QML object
    // uses.
    std::unique_ptr<QObject> made;
};

TEST_F(OnboardingPreviewViews, ChipClickAsksForTheToggle) {
    QQuickItem* chip = show("PersonChip { name: \"Ana\"; look: \"plain\" }");
    ASSERT_TRUE(chip);
    // The string form finds the signal by name at run time, since the chip is known here only as a
    // QQuickItem.
    QSignalSpy toggled(chip, SIGNAL(toggled()));
    click(chip);
    EXPECT_EQ(toggled.count(), 1);
}

TEST_F(OnboardingPreviewViews, DayButtonEditsTheWorkDays) {
    QQuickItem* row = show("WorkDays { }", {{QStringLiteral("flow"), QVariant::fromValue(&flow)}});
    ASSERT_TRUE(row);
    std::vector<QQuickItem*> buttons;
    collect(row, "QQuickAbstractButton", buttons);
    ASSERT_EQ(buttons.size(), 7u);
    // Sunday comes first in the United States.
    click(buttons[0]);
    // Days count from Sunday as 1. The first click puts 1 in front of 2 to 6, keeping the list in
    // order, and the second takes it out again.
    EXPECT_EQ(coreState(model).prefs().workDays, (std::vector<qint64>{1, 2, 3, 4, 5, 6}));
    click(buttons[0]);
    EXPECT_EQ(coreState(model).prefs().workDays, (std::vector<qint64>{2, 3, 4, 5, 6}));
}

TEST_F(OnboardingPreviewViews, FirstMorningShowsEveryCard) {
    FirstMorningCards cards;
    std::vector<Loop> loops;
    for (const char* id : {"a", "b", "c"})
        loops.push_back(test::loop(QString::fromLatin1(id)));
    cards.setCards(loops);
    // The total of 5 is separate from the three cards, so the row count below can only come from
    // the list.
    QQuickItem* preview = show("FirstMorning { width: 420; greeting: \"Good morning\"; when: \"Tomorrow\"; total: 5 }",
                               {{QStringLiteral("cards"), QVariant::fromValue(&cards)}});
    ASSERT_TRUE(preview);
    std::vector<QQuickItem*> repeaters;
    collect(preview, "QQuickRepeater", repeaters);
    ASSERT_EQ(repeaters.size(), 1u);
    EXPECT_EQ(repeaters[0]->property("count").toInt(), 3);
    // The list shrinks while the view is bound to it, and the repeater must follow without the
    // property being set again.
    cards.setCards({loops[0]});
    EXPECT_EQ(repeaters[0]->property("count").toInt(), 1);
    // Ends the preview while `cards`, a local it is bound to, still exists.
    made.reset();
    QQuickItem* draft = show("DraftPreview { width: 420; text: \"Hi Rhona,\" }");
    EXPECT_TRUE(draft);
}

} // namespace
} // namespace brx::windows
