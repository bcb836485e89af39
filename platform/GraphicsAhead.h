#pragma once

// The X display's OpenGL driver, loaded on a thread of its own as the
// program starts. The first window's OpenGL surface loads it otherwise, on
// the main thread while that window is made: Mesa's drivers are large (the
// processor's rasterizer brings LLVM along), and linking them in costs tens
// of milliseconds before anything shows. A connection of its own to the
// display asks for the display's OpenGL configurations, which loads the
// driver into the program; the window's own connection then finds it
// loaded. Does nothing off X11, or where the display has no OpenGL.

#include <thread>

namespace brx {

class GraphicsAhead {
  public:
    // Starts loading; the display is the one DISPLAY names.
    GraphicsAhead();
    // Waits for the loading to end and closes the connection.
    ~GraphicsAhead();
    GraphicsAhead(const GraphicsAhead&) = delete;
    GraphicsAhead& operator=(const GraphicsAhead&) = delete;

    // Whether the driver was loaded (once the loading has ended).
    bool loaded() const { return loaded_; }
    void wait();

  private:
    std::thread loading_;
    void* display_ = nullptr;
    void* library_ = nullptr;
    bool loaded_ = false;
};

} // namespace brx
