/*
 * Turns a toast's few inputs into everything its view draws. ToastLook stores the inputs and the
 * look made from them; a setter that changes an input runs toastLook again for the whole look and
 * emits changed. The symbol's colour and the key's opacity are not stored: they are worked out
 * from the current appearance on each read.
 */
#include "panel/ToastLook.h"

#include "itempanel/ItemPanelButtons.h"
#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/Symbols.h"

namespace brx {

namespace list {

ToastAppearance toastLook(const ToastLookInput& input) {
    ToastAppearance a;
    a.symbol = input.needsAttention ? QStringLiteral("exclamationmark.circle.fill")
                                    : QStringLiteral("checkmark.circle.fill");
    a.tone = input.needsAttention ? ToastTone::dusk : ToastTone::seaglass;
    // Glass sizes of 13 and 14, 12.5 and 12.
    a.symbolType = input.inBar ? GlassType::body : GlassType::fill;
    a.textType = input.inBar ? GlassType::row : GlassType::footnote;
    a.textLines = input.inBar ? 1 : 2;
    // The bar's one line may be cut: its tooltip holds the whole text.
    if (input.inBar)
        a.textHelp = input.text;
    a.showsOffer = input.hasOffer;
    // The undo texts below are filled even when undo is not possible, so a view must go by
    // showsUndo and not by an empty title.
    a.showsUndo = input.canUndo;
    a.undoTitle = QStringLiteral("Undo");
    const QString help = QStringLiteral("Take back what you just did");
    // Only the bar names the key, both beside the button and at the end of the help.
    if (input.inBar) {
        a.undoKey = kUndoKeyText.toString();
        a.undoHelp = help + kKeyGap.toString() + a.undoKey;
    } else {
        a.undoHelp = help;
    }
    a.buttonType = GlassType::footnote;
    a.keyType = GlassType::caption;
    a.spacing = input.inBar ? 7 : 8;
    a.capsule = !input.inBar;
    // The struct's defaults are the floating toast's frame, so only the bar has to clear them.
    if (input.inBar) {
        a.paddingX = 0;
        a.paddingY = 0;
        a.outline = 0;
        a.shadowOpacity = 0;
        a.shadowRadius = 0;
        a.shadowY = 0;
    }
    return a;
}

QColor toastToneColor(ToastTone tone, const Paper::Look& look) {
    if (tone == ToastTone::dusk)
        return look.dark ? toQColor(Paper::resolve(Paper::paperAliasColorB, look)) : toQColor(Paper::duskColor);
    return look.dark ? toQColor(Paper::seaglassColor) : toQColor(Paper::resolve(Paper::paperAliasColorC, look));
}

double toastKeyOpacity(const Paper::Look& look) { return look.dark ? 0.7 : 1; }

} // namespace list

// look_ is computed from input_, which therefore must stay declared before it in the class.
ToastLook::ToastLook(QObject* parent) : QObject(parent), look_(list::toastLook(input_)) {
    // toastLook doesn't read the appearance, so look_ stays valid here and the signal alone makes
    // bindings read the colours again.
    connect(&Appearance::shared(), &Appearance::changed, this, &ToastLook::changed);
}

QString ToastLook::glyph() const { return symbolGlyph(look_.symbol); }

double ToastLook::keyOpacity() const { return list::toastKeyOpacity(appearanceLook()); }

QColor ToastLook::symbolColor() const { return list::toastToneColor(look_.tone, appearanceLook()); }

} // namespace brx
