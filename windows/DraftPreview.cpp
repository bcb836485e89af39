/*
 * Builds the sample card's words from the demo day's lead sender, looked up afresh on each call.
 * The look's setters ignore an unchanged value, so QML bindings aren't re-evaluated for nothing.
 */
#include "windows/DraftPreview.h"

#include "model/records/DemoDay.h"

namespace brx::windows {

SampleSender sampleSender() {
    DemoSender lead = demoLeadSender();
    return {std::move(lead.name), std::move(lead.firstName), std::move(lead.subject), QStringLiteral("LogoGmail")};
}

QString draftPreviewSpokenLabel(const QString& text) {
    return QStringLiteral("Sample draft to ") + sampleSender().firstName + QStringLiteral(": ") + text;
}

void DraftPreviewLook::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    emit changed();
}

void DraftPreviewLook::setGlass(bool glass) {
    if (glass == glass_)
        return;
    glass_ = glass;
    emit changed();
}

} // namespace brx::windows
