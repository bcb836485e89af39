// The agreement card's buttons, the agents' logos and the Advanced settings'
// Antigravity switch.

#include "chat/ChatConsent.h"
#include "chat/ChatNotices.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx::chat_consent_test {

using namespace brx::chat;

// Checks three pieces of chat setup. Agent pairs go through snapshotConsentTexts with the list
// setting on and off, and the heading and paragraph must equal what agreementHeading and
// agreementText return. Each agent is mapped to its logo name and flag. The settings section is
// driven first without a model and then with one; it keeps no value of its own that could outlive
// a change to the preferences.
TEST(ChatConsentCard, ButtonsNameTheMakerAndTheOtherAgent) {
    struct Row {
        ChatAgent agent;
        ChatAgent instead;
        const char* agree;
        const char* agreeHelp;
        const char* other;
        const char* otherHelp;
    };
    // Grok appears with two alternatives, so the texts for the other agent are seen to follow the
    // third argument while the agree texts stay the same.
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
    // LogoAsset is compared whole, so a changed asset name fails just as a changed flag does.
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
    // The switch turned on before the model was set is dropped, not held back and applied once a
    // model arrives.
    EXPECT_FALSE(section.offersAntigravity());
    QSignalSpy changed(&section, &ChatAgentsSection::changed);
    // The spy is in place before this write, so the signal counted below comes from the switch
    // itself.
    section.setOffersAntigravity(true);
    EXPECT_TRUE(coreState(model).prefs().chatOffersAntigravity);
    EXPECT_TRUE(section.offersAntigravity());
    // At least one signal is required, not exactly one: a single write may be announced more than
    // once.
    EXPECT_GE(changed.count(), 1);
    // A change made elsewhere shows too.
    coreState(model).mutatePrefs([](Preferences& p) { p.chatOffersAntigravity = false; });
    EXPECT_FALSE(section.offersAntigravity());
    EXPECT_FALSE(ChatAgentsSection::explanation().contains("Mac"));
}

} // namespace brx::chat_consent_test
