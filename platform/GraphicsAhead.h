#pragma once

// The X display's OpenGL driver, loaded on a thread of its own as the
// program starts. The first window's OpenGL surface loads it otherwise, on
// the main thread while that window is made: Mesa's drivers are large (the
// processor's rasterizer brings LLVM along), and linking them in costs tens
// of milliseconds before anything shows. Asking the display for its OpenGL
// configurations loads the driver into the program and readies GLX for that
// connection; the driver then tells what it is (Mesa by a query, others
// to a context made for it). Does nothing off X11, or where the display has no OpenGL.

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace brx {

// What the driver says of itself.
struct GraphicsDriver {
    std::string renderer;  // GL_RENDERER
    std::string vendor;    // GL_VENDOR
    std::string version;   // GL_VERSION
    std::string glxVendor; // GLX's client vendor
};

// Whether Qt's OpenGL over GLX lets Qt Quick draw on a thread of its own
// with this driver: Qt 6 learns it by making a context on the main thread
// as the first window is made, and turns threads off for the renderers and
// vendors that draw wrongly from one, and for Mesa before 17.
bool qtDrawsOnThreadWith(const GraphicsDriver& driver);

class GraphicsAhead {
  public:
    // How the driver is asked what it is: by Mesa's renderer query where the
    // display has it, else with a context; or always with a context.
    enum class Asking { queryFirst, withContext };

    // Starts loading over `display` (an Xlib Display*): the windows' own
    // connection, so that it is ready for them; a connection of its own to
    // the display DISPLAY names when null.
    explicit GraphicsAhead(void* display = nullptr, Asking asking = Asking::queryFirst);
    // Waits for the loading to end and closes a connection of its own.
    ~GraphicsAhead();
    GraphicsAhead(const GraphicsAhead&) = delete;
    GraphicsAhead& operator=(const GraphicsAhead&) = delete;

    void wait();
    // Once the loading has ended: whether the driver was loaded, and
    // whether it said what it is.
    bool loaded() const { return loaded_; }
    bool read() const { return read_; }
    const GraphicsDriver& driver() const { return driver_; }
    // The desktop's font setting for the screen's subpixel order ("Xft.rgba"
    // among the display's resources: "rgb", "none"...), empty when unset.
    const std::string& subpixelOrder() const { return subpixelOrder_; }

  private:
    void load();

    std::thread loading_;
    void* display_ = nullptr;
    Asking asking_ = Asking::queryFirst;
    bool ownDisplay_ = false;
    void* library_ = nullptr;
    bool loaded_ = false;
    bool read_ = false;
    GraphicsDriver driver_;
    std::string subpixelOrder_;
};

// The value `resources` (the display's resource database, as X keeps it in
// RESOURCE_MANAGER: lines of "name:\tvalue") gives "Xft.rgba", empty when
// it gives none; and whether it names an order of a screen's subpixels.
std::string_view subpixelOrderOf(std::string_view resources);
bool namesSubpixelOrder(std::string_view order);

// While it lives, the first window's Qt Quick takes the driver's answer
// from `ahead` instead of making a context of its own on the main thread
// (Qt asks once, with the first window). It leaves Qt to ask itself when
// the driver was not read, when threads are off with it, or when the user's
// environment already says what to do.
class TakeDriverAnswer {
  public:
    explicit TakeDriverAnswer(const GraphicsAhead* ahead);
    ~TakeDriverAnswer();
    TakeDriverAnswer(const TakeDriverAnswer&) = delete;
    TakeDriverAnswer& operator=(const TakeDriverAnswer&) = delete;

    bool taken() const { return taken_; }

  private:
    bool taken_ = false;
};

// Whether the driver draws with the processor: Mesa's rasterizers.
bool drawsWithProcessor(const GraphicsDriver& driver);

// Whether every OpenGL driver draws with the processor on an X server that
// offers the extensions `extensions`: Mesa reaches a graphics processor only
// through the server's DRI3 or DRI2, NVIDIA's driver through its own GLX
// (NV-GLX); without them Mesa draws with its rasterizer (Xvfb, a VNC or
// remote desktop's server, a machine whose X has no acceleration).
bool extensionsDrawWithProcessor(const std::vector<std::string>& extensions);
// The same of `display` (an Xlib Display*), asked of its server in one round
// trip, without loading any driver; false for a null display.
bool displayDrawsWithProcessor(void* display);

// Whether the user's environment names Qt Quick's renderer, or the graphics
// interface its default renderer draws with; and whether the renderer it
// names is Qt Quick's software renderer, which needs no OpenGL driver.
bool rendererChosenByUser();
bool softwareRendererChosenByUser();

// While it lives, the Qt Quick windows made draw with neither a depth nor a
// stencil buffer, where `driver` draws with the processor. Such a rasterizer
// clears both buffers and tests every pixel drawn against them, about a
// third of a frame of these windows; their 2D scenes use neither: Qt Quick
// then draws what is opaque in order with the rest, which looks the same,
// and its clips stay rectangles while no clipping item turns. Qt reads the
// choice once, as its first window is made, for every window of the run.
// Leaves each buffer the user's environment already decides on, and does
// nothing for a null driver.
class DrawWithoutDepthBuffers {
  public:
    explicit DrawWithoutDepthBuffers(const GraphicsDriver* driver);
    ~DrawWithoutDepthBuffers();
    DrawWithoutDepthBuffers(const DrawWithoutDepthBuffers&) = delete;
    DrawWithoutDepthBuffers& operator=(const DrawWithoutDepthBuffers&) = delete;
    bool taken() const { return depth_ || stencil_; }

  private:
    bool depth_ = false;
    bool stencil_ = false;
};

// While it lives, the Qt Quick windows made draw their text with grey
// antialiasing where `driver` draws with the processor and the desktop names
// no subpixel order (`subpixelOrder`, as GraphicsAhead reads it). Qt Quick
// otherwise draws every text with colour-fringed subpixel antialiasing
// whatever the screen, where Qt's own painting of text follows the desktop;
// under the processor's rasterizer its text program also samples each glyph
// five times and needs a triangle set-up program of its own. Qt reads the
// choice once, as its first window is made, for every window of the run.
// Leaves the choice to the user's environment where it makes one.
class DrawTextInGrey {
  public:
    DrawTextInGrey(const GraphicsDriver* driver, std::string_view subpixelOrder);
    ~DrawTextInGrey();
    DrawTextInGrey(const DrawTextInGrey&) = delete;
    DrawTextInGrey& operator=(const DrawTextInGrey&) = delete;
    bool taken() const { return taken_; }

  private:
    bool taken_ = false;
};

// While it lives, the Qt Quick windows made draw with Qt Quick's own
// software renderer, where the display draws with the processor. OpenGL over the
// processor's rasterizer has each window's first frame load the driver's
// compiler, compile programs for its kinds of draw and make every glyph's
// distance field, and it fills the whole window at every frame; Qt's own
// painting draws what changed, with Qt's text and pictures, as the view
// gallery draws the windows. What needs shaders (the "Done for today?"
// sheet's frost, a pane's rounded cut, a leaving row's blur, the masks of a
// list's edge fades) is then drawn as the gallery draws it. Qt reads the
// choice once, as its first window is made, for every window of the run.
// Leaves the choice to the user's environment where it names a renderer or a
// graphics interface, and does nothing where `withProcessor` is false.
class DrawScenesInSoftware {
  public:
    explicit DrawScenesInSoftware(bool withProcessor);
    ~DrawScenesInSoftware();
    DrawScenesInSoftware(const DrawScenesInSoftware&) = delete;
    DrawScenesInSoftware& operator=(const DrawScenesInSoftware&) = delete;
    bool taken() const { return taken_; }

  private:
    bool taken_ = false;
};

} // namespace brx
