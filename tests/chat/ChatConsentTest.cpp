// The agreement card's buttons, the agents' logos and the Advanced settings'
// Antigravity switch.

#include "chat/ChatConsent.h"
#include "chat/ChatNotices.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "tests/support/QmlWindow.h"
#include "ui/Theme.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx::chat_consent_test {

using namespace brx::chat;

TEST(ChatConsentCard, ButtonsNameTheMakerAndTheOtherAgent) {
    struct Row {
        ChatAgent agent;
        ChatAgent instead;
        const char* agree;
        const char* agreeHelp;
        const char* other;
        const char* otherHelp;
    };
    for (const Row& row : {
             Row{ChatAgent::grok, ChatAgent::claudeCode, "Send to xAI",
                 "Agree once, on this computer, to xAI getting what's said above with each question",
                 "Use Claude Code instead", "Claude Code searches your mail, calendar, Slack and notes through Brenvix"},
             Row{ChatAgent::grok, ChatAgent::codex, "Send to xAI",
                 "Agree once, on this computer, to xAI getting what's said above with each question",
                 "Use Codex instead", "Codex searches your mail, calendar, Slack and notes through Brenvix"},
             Row{ChatAgent::antigravity, ChatAgent::codex, "Send to Google",
                 "Agree once, on this computer, to Google getting what's said above with each question",
                 "Use Codex instead", "Codex searches your mail, calendar, Slack and notes through Brenvix"},
         }) {
        for (const bool readsList : {true, false}) {
            const SnapshotConsentTexts texts = snapshotConsentTexts(row.agent, readsList, row.instead);
            EXPECT_EQ(texts.heading, agreementHeading(row.agent, readsList));
            EXPECT_EQ(texts.paragraph, agreementText(row.agent, readsList));
            // The list setting leaves the buttons alone.
            EXPECT_EQ(texts.agreeTitle, row.agree);
            EXPECT_EQ(texts.agreeHelp, row.agreeHelp);
            EXPECT_EQ(texts.insteadTitle, row.other);
            EXPECT_EQ(texts.insteadHelp, row.otherHelp);
        }
    }
}

TEST(ChatAgentLogo, OnlyCodexTakesTheInk) {
    EXPECT_EQ(chatAgentLogo(ChatAgent::claudeCode), (LogoAsset{"LogoClaudeCode", false}));
    EXPECT_EQ(chatAgentLogo(ChatAgent::codex), (LogoAsset{"LogoCodex", true}));
    EXPECT_EQ(chatAgentLogo(ChatAgent::grok), (LogoAsset{"LogoGrok", false}));
    EXPECT_EQ(chatAgentLogo(ChatAgent::antigravity), (LogoAsset{"LogoAntigravity", false}));
}

TEST(ChatAgentsSection, SwitchStartsOffAndWritesThePreference) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    ChatAgentsSection section;
    EXPECT_FALSE(section.offersAntigravity());
    section.setOffersAntigravity(true); // no model yet: nothing to write
    section.setAppModel(&model);
    EXPECT_FALSE(section.offersAntigravity());
    QSignalSpy changed(&section, &ChatAgentsSection::changed);
    section.setOffersAntigravity(true);
    EXPECT_TRUE(coreState(model).prefs().chatOffersAntigravity);
    EXPECT_TRUE(section.offersAntigravity());
    EXPECT_GE(changed.count(), 1);
    // A change made elsewhere shows too.
    coreState(model).mutatePrefs([](Preferences& p) { p.chatOffersAntigravity = false; });
    EXPECT_FALSE(section.offersAntigravity());
    EXPECT_FALSE(ChatAgentsSection::explanation().contains("Mac"));
}

// The point sizes of the texts drawn under `item`, in the order drawn.
std::vector<double> textSizes(const QQuickItem* item) {
    std::vector<double> sizes;
    for (QQuickItem* child : item->childItems()) {
        if (child->inherits("QQuickText")) sizes.push_back(qvariant_cast<QFont>(child->property("font")).pointSizeF());
        for (double size : textSizes(child)) sizes.push_back(size);
    }
    return sizes;
}

// The card's heading is a step above its paragraph, and a suggestion chip's
// label is the paragraph's size: each the glass step of its size at the
// run's text size, never the floor of 11 applied to the points.
TEST(ChatConsentCard, HeadingParagraphAndChipsTakeTheirOwnTextSteps) {
    test::QmlWindow w(R"(
        import QtQuick
        import Brenvix
        Window {
            width: 360; height: 400; visible: true
            property Item card: SnapshotConsent { width: 360 }
            property Item chip: SuggestionChip { text: "What do I owe today?" }
        })");
    ASSERT_TRUE(w.window) << w.error;
    w.item("card")->setParentItem(w.window->contentItem());
    w.item("chip")->setParentItem(w.window->contentItem());
    const Theme theme;
    const double heading = theme.textSize(int(GlassType::callout)) * theme.pointScale();
    const double paragraph = theme.textSize(int(GlassType::footnote)) * theme.pointScale();
    ASSERT_LT(paragraph, heading);
    const std::vector<double> card = textSizes(w.item("card")); // then the buttons' own
    ASSERT_GE(card.size(), 2u);
    EXPECT_EQ(card[0], heading);
    EXPECT_EQ(card[1], paragraph);
    EXPECT_EQ(textSizes(w.item("chip")), std::vector<double>{paragraph});
}

} // namespace brx::chat_consent_test
