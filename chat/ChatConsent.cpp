/*
 * Supplies the wording of the agreement card, the agents' logos, and a settings object that
 * mirrors one preference. The texts are put together from the agent's maker and the other agent's
 * name. ChatAgentsSection keeps no copy of the preference: reads and writes go to the model's core
 * state, and its changes come back as the changed signal, so a model must be set first.
 */
#include "chat/ChatConsent.h"

#include "chat/ChatAgentChoice.h"
#include "chat/ChatNotices.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"

namespace brx::chat {

SnapshotConsentTexts snapshotConsentTexts(ChatAgent agent, bool readsList, ChatAgent instead) {
    const QString maker = chatAgentMaker(agent);
    const QString other = chatAgentName(instead);
    // Filled by position, so the order here has to follow the fields of SnapshotConsentTexts.
    return {agreementHeading(agent, readsList),
            agreementText(agent, readsList),
            QStringLiteral("Send to ") + maker,
            QStringLiteral("Agree once, on this computer, to ") + maker +
                QStringLiteral(" getting what's said above with each question"),
            QStringLiteral("Use ") + other + QStringLiteral(" instead"),
            other + QStringLiteral(" searches your mail, calendar, Slack and notes through Brenvix")};
}

LogoAsset chatAgentLogo(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode: return {QStringLiteral("LogoClaudeCode"), false};
    case ChatAgent::codex: return {QStringLiteral("LogoCodex"), true};
    case ChatAgent::grok: return {QStringLiteral("LogoGrok"), false};
    case ChatAgent::antigravity: return {QStringLiteral("LogoAntigravity"), false};
    }
    return {};
}

ChatAgentsSection::ChatAgentsSection(QObject* parent) : QObject(parent) {}

QObject* ChatAgentsSection::appModel() const {
    return modelObject(model_.data());
}

void ChatAgentsSection::setAppModel(QObject* model) {
    AppModel* app = modelFromObject(model);
    if (app == model_) return;
    // The old model is let go before the new one is watched, or its preferences would go on
    // raising changed here. On the first call watch_ is still empty, and disconnecting it does
    // nothing.
    QObject::disconnect(watch_);
    model_ = app;
    if (app) watch_ = connect(&coreState(*app), &CoreState::prefsChanged, this, &ChatAgentsSection::changed);
    emit changed();
}

bool ChatAgentsSection::offersAntigravity() const {
    return model_ && coreState(*model_).prefs().chatOffersAntigravity;
}

void ChatAgentsSection::setOffersAntigravity(bool on) {
    // Without a model the switch reads as off and a write is dropped.
    if (!model_) return;
    // Emits nothing itself; the views hear of the new value through the watch on prefsChanged.
    coreState(*model_).mutatePrefs([on](Preferences& p) { p.chatOffersAntigravity = on; });
}

QString ChatAgentsSection::explanation() {
    return QStringLiteral("Antigravity answers from a copy of your list and today's meetings, sent to Google. Brenvix "
                          "couldn't verify that it has no tools in a chat: it might read files on this computer or "
                          "open web pages, whatever Brenvix tells it. It keeps its own copy of these chats under "
                          "~/.gemini, which deleting chats in Brenvix doesn't reach. Brenvix never chooses it on "
                          "its own.");
}

} // namespace brx::chat
