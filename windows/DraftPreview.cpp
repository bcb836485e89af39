#include "windows/DraftPreview.h"

namespace brx::windows {

SampleSender sampleSender() {
    return {QStringLiteral("Ines Halvorsen"), QStringLiteral("Can you confirm the pilot start date?"),
            QStringLiteral("LogoGmail")};
}

QString draftPreviewSpokenLabel(const QString& text) { return QStringLiteral("Sample draft to Ines: ") + text; }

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
