#include "panel/ToastLook.h"

#include "ui/PaperColors.h"

#include <gtest/gtest.h>

namespace brx {
namespace toastlooktest {

using list::ToastLookInput;

// Which buttons a toast shows, in which order, with which key and help, in
// each of its two frames.
TEST(ToastLookTest, ButtonsKeyAndHelpFollowTheToastAndItsFrame) {
    const struct {
        const char* what;
        bool inBar, canUndo, hasOffer;
        bool offer, undo;
        const char* key;
        const char* undoHelp;
    } cases[] = {
        {"neither, floating", false, false, false, false, false, "", "Take back what you just did"},
        {"offer only, floating", false, false, true, true, false, "", "Take back what you just did"},
        {"undo only, floating: no key", false, true, false, false, true, "", "Take back what you just did"},
        {"both, floating", false, true, true, true, true, "", "Take back what you just did"},
        {"neither, in the bar", true, false, false, false, false, "Ctrl+Z", "Take back what you just did   Ctrl+Z"},
        {"both, in the bar: the key beside Undo", true, true, true, true, true, "Ctrl+Z",
         "Take back what you just did   Ctrl+Z"},
    };
    for (const auto& c : cases) {
        const list::ToastAppearance a =
            list::toastLook({.inBar = c.inBar, .canUndo = c.canUndo, .hasOffer = c.hasOffer, .text = "Done"});
        EXPECT_EQ(a.showsOffer, c.offer) << c.what;
        EXPECT_EQ(a.showsUndo, c.undo) << c.what;
        EXPECT_EQ(a.undoTitle, "Undo") << c.what;
        EXPECT_EQ(a.undoKey, QString::fromUtf8(c.key)) << c.what;
        EXPECT_EQ(a.undoHelp, QString::fromUtf8(c.undoHelp)) << c.what;
    }
}

// The bar keeps to one line and its tooltip holds the whole text; floating
// the text wraps to two lines with no tooltip, on an outlined capsule with
// its shadow.
TEST(ToastLookTest, TheBarIsOneCutLineAndFloatingIsATwoLineCapsule) {
    const QString text = QStringLiteral("Moved “Design review with the whole platform team” to Tomorrow, 3:00 PM");
    const list::ToastAppearance bar = list::toastLook({.inBar = true, .text = text});
    EXPECT_EQ(bar.textLines, 1);
    EXPECT_EQ(bar.textHelp, text);
    EXPECT_FALSE(bar.capsule);
    EXPECT_EQ(bar.spacing, 7);
    EXPECT_EQ(bar.textType, GlassType::row);
    EXPECT_EQ(bar.symbolType, GlassType::body);

    const list::ToastAppearance floating = list::toastLook({.text = text});
    EXPECT_EQ(floating.textLines, 2);
    EXPECT_TRUE(floating.textHelp.isEmpty());
    EXPECT_TRUE(floating.capsule);
    EXPECT_EQ(floating.spacing, 8);
    EXPECT_EQ(floating.paddingX, 14);
    EXPECT_EQ(floating.paddingY, 8);
    EXPECT_EQ(floating.outline, 0.5);
    EXPECT_EQ(floating.shadowOpacity, 0.14);
    EXPECT_EQ(floating.shadowRadius, 12);
    EXPECT_EQ(floating.shadowY, 4);
    EXPECT_EQ(floating.textType, GlassType::footnote);
    EXPECT_EQ(floating.symbolType, GlassType::fill);
    EXPECT_EQ(glassSize(floating.symbolType, TypeSize::large), 14);
    EXPECT_EQ(glassSize(bar.textType, TypeSize::large), 12.5);
}

// The symbol says whether the toast needs the user: the exclamation mark in
// Dusk, else the check mark in Seaglass (each its palette partner where the
// named colour would not read).
TEST(ToastLookTest, NeedingAttentionTurnsTheCheckMarkIntoADuskExclamationMark) {
    for (const bool inBar : {false, true}) {
        const list::ToastAppearance done = list::toastLook({.inBar = inBar, .text = {}});
        EXPECT_EQ(done.symbol, "checkmark.circle.fill");
        EXPECT_EQ(done.tone, list::ToastTone::seaglass);
        const list::ToastAppearance attention = list::toastLook({.inBar = inBar, .needsAttention = true, .text = {}});
        EXPECT_EQ(attention.symbol, "exclamationmark.circle.fill");
        EXPECT_EQ(attention.tone, list::ToastTone::dusk);
    }
    EXPECT_EQ(list::toastToneColor(list::ToastTone::dusk, {}), toQColor(Paper::duskColor));
    EXPECT_NE(list::toastToneColor(list::ToastTone::dusk, {.dark = true}), toQColor(Paper::duskColor));
    EXPECT_EQ(list::toastToneColor(list::ToastTone::seaglass, {.dark = true}), toQColor(Paper::seaglassColor));
    EXPECT_NE(list::toastToneColor(list::ToastTone::seaglass, {}), toQColor(Paper::seaglassColor));
}

} // namespace toastlooktest
} // namespace brx
