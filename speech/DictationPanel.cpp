/*
 * Gives the process its one dictation panel and implements the windowless one. Each card shown
 * clears the flags and takes the next number, so the first is 1, and later calls name a card by
 * that number to avoid touching its successor.
 */
#include "speech/DictationPanel.h"

namespace brx::speech {

namespace {

std::function<DictationPanel&()>& panelMaker() {
    static std::function<DictationPanel&()> make;
    return make;
}

} // namespace

DictationPanel& sharedDictationPanel() {
    // Chosen once, at the first call; a maker set after that has no effect.
    static DictationPanel& panel = [] () -> DictationPanel& {
        static PlainDictationPanel plain;
        return panelMaker() ? panelMaker()() : plain;
    }();
    return panel;
}

void setSharedDictationPanel(std::function<DictationPanel&()> make) { panelMaker() = std::move(make); }

DictationPanel::~DictationPanel() = default;

void PlainDictationPanel::showFresh(Card card) {
    showsBrief = holdsLiveCard = isExpanded = false;
    up_ = true;
    ++cardID_;
    card_ = card;
}

void PlainDictationPanel::showDictationPill(const QString&) {
    showFresh(Card::pill);
    words_.clear();
    onClipboard_ = false;
}

void PlainDictationPanel::showDictationRescue(const QString&, const QString& words, bool onClipboard) {
    showFresh(Card::rescue);
    words_ = words;
    onClipboard_ = onClipboard;
}

void PlainDictationPanel::showDictationFix(const QString&) {
    showFresh(Card::fix);
    words_.clear();
    onClipboard_ = false;
}

void PlainDictationPanel::hide() {
    up_ = false;
    showsBrief = holdsLiveCard = isExpanded = false;
}

void PlainDictationPanel::dismissCard(int id) {
    if (!up_ || id != cardID_) return;
    hide();
}

std::optional<bool> PlainDictationPanel::cardIsLeaving(int id) const {
    // Never true here: a card of this panel goes at once, with no leaving phase.
    if (!up_ || id != cardID_) return std::nullopt;
    return false;
}

} // namespace brx::speech
