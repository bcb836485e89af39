/*
 * Pins the frame values of the list pane, bottom card and page card, first from the free functions
 * and then through PanelSurfaceLook, which works out the same look from a surface and its flags
 * and signals changes. The function tests compare whole SurfaceFrame values, so a field left out
 * of an expectation must hold its default. The last test drives one look object through a chain of
 * setters, so its expectations depend on the calls before them.
 */
#include "panel/PanelSurfaces.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brx {
namespace {

using list::SurfaceFrame;

TEST(PanelSurfaces, PlainFormsLeaveThePartAsItIs) {
    const SurfaceFrame unchanged{};
    EXPECT_EQ(list::listPaneFrame(false), unchanged);
    EXPECT_EQ(list::bottomCardFrame(/*inPane=*/false, /*glassSea=*/false), unchanged);
    EXPECT_EQ(list::pageCardFrame(false), unchanged);
}

TEST(PanelSurfaces, GlassFormsAndTheCardInsideThePane) {
    struct Case {
        const char* what;
        SurfaceFrame frame;
        SurfaceFrame expected;
    };
    // Inside the pane `drawn` stays at its default: the card adds a line and a bottom inset but no
    // glass of its own.
    const SurfaceFrame paneCard{.bottom = 2, .topLine = true, .lineInset = 10, .lineHeight = 1};
    const std::vector<Case> cases{
        {"list pane", list::listPaneFrame(true),
         {.drawn = true, .kind = GlassKind::pane, .radius = 22, .shadowOpacity = 0.18, .shadowRadius = 24,
          .shadowY = 12, .top = 10, .leading = 8, .bottom = 10, .trailing = 4}},
        // Inside a pane the glass look plays no part.
        {"bottom card in a pane, plain", list::bottomCardFrame(true, false), paneCard},
        {"bottom card in a pane, glass", list::bottomCardFrame(true, true), paneCard},
        {"bottom card alone, glass", list::bottomCardFrame(false, true),
         {.drawn = true, .kind = GlassKind::card, .radius = 16, .leading = 8, .bottom = 10, .trailing = 8}},
        {"page card, glass", list::pageCardFrame(true),
         {.drawn = true, .kind = GlassKind::pane, .radius = 16, .top = 8, .leading = 8, .bottom = 8, .trailing = 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.what;
}

TEST(PanelSurfaces, TheLookFollowsItsSurfaceAndFlags) {
    PanelSurfaceLook look;
    QSignalSpy changed(&look, &PanelSurfaceLook::changed);
    // The list pane reads only `on`.
    look.setGlassSea(true);
    EXPECT_FALSE(look.drawn());
    look.setOn(true);
    EXPECT_TRUE(look.drawn());
    EXPECT_EQ(look.glassKind(), int(GlassSurface::Pane));
    // QColor keeps its channels as integers, so 0.18 comes back slightly rounded.
    EXPECT_NEAR(look.shadow().alphaF(), 0.18, 1e-3);
    look.setSurface(PanelSurfaceLook::BottomCard);
    EXPECT_EQ(look.glassKind(), int(GlassSurface::Card));
    look.setInPane(true);
    EXPECT_FALSE(look.drawn());
    EXPECT_TRUE(look.topLine());
    EXPECT_EQ(look.shadow().alpha(), 0);
    // One signal for each setter that changed a value: glassSea, on, surface, inPane. The first
    // counts although it left `drawn` false.
    EXPECT_EQ(changed.count(), 4);
    look.setInPane(true);
    EXPECT_EQ(changed.count(), 4) << "an equal value announces nothing";
    // A page over the list is on its card only while `on` says so.
    look.setSurface(PanelSurfaceLook::PageCard);
    // `inPane` is still true from above; it hid the bottom card but does not hide the page card.
    EXPECT_TRUE(look.drawn());
    look.setOn(false);
    EXPECT_FALSE(look.drawn());
}

} // namespace
} // namespace brx
