#include "platform/GraphicsAhead.h"
#include "platform/PluginsAhead.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>
#include <dlfcn.h>

namespace brx {

namespace {
// GLX, by the dispatching library the Qt Quick windows draw through, and the
// few of its values used here (fixed by the GLX protocol).
constexpr const char* kGlx = "libGLX.so.0";
// Qt's xcb platform: the variable that picks its OpenGL integration, the
// GLX one's name and its plugin's file under a plugin folder.
constexpr const char* kIntegrationChosen = "QT_XCB_GL_INTEGRATION";
constexpr const char* kGlxIntegration = "xcb_glx";
constexpr const char* kGlxIntegrationFile = "/xcbglintegrations/libqxcb-glx-integration.so";
constexpr int kGlxVendor = 1;
constexpr int kDrawableType = 0x8010;
constexpr int kRenderType = 0x8011;
constexpr int kPbufferBit = 0x4;
constexpr int kRgbaBit = 0x1;
constexpr int kRgbaType = 0x8014;
constexpr int kPbufferHeight = 0x8040;
constexpr int kPbufferWidth = 0x8041;
constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlVersion = 0x1F02;
// GLX_MESA_query_renderer's names for the current renderer's vendor, name
// and version.
constexpr const char* kQueryRenderer = "GLX_MESA_query_renderer";
constexpr int kRendererVendor = 0x8183;
constexpr int kRendererDevice = 0x8184;
constexpr int kRendererVersion = 0x8185;

using ChooseConfigs = void** (*)(Display*, int, const int*, int*);
using CreatePbuffer = unsigned long (*)(Display*, void*, const int*);
using DestroyPbuffer = void (*)(Display*, unsigned long);
using CreateContext = void* (*)(Display*, void*, int, void*, int);
using DestroyContext = void (*)(Display*, void*);
using MakeCurrent = int (*)(Display*, unsigned long, unsigned long, void*);
using ClientString = const char* (*)(Display*, int);
using ProcAddress = void* (*)(const unsigned char*);
using GetString = const unsigned char* (*)(unsigned);
using QueryExtensions = const char* (*)(Display*, int);
using QueryRendererString = const char* (*)(Display*, int, int, int);
using QueryRendererInteger = int (*)(Display*, int, int, int, unsigned*);

template <typename F> F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

std::string text(const unsigned char* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

// The major version Mesa puts in its GL_VERSION ("4.5 (Compatibility
// Profile) Mesa 22.3.6"), or 0.
int mesaVersion(const std::string& version) {
    for (std::size_t at = version.find("Mesa "); at != std::string::npos; at = version.find("Mesa ", at + 1)) {
        const char* digits = version.c_str() + at + 5;
        if (*digits >= '0' && *digits <= '9')
            return std::atoi(digits);
    }
    return 0;
}

// Whether the space-separated `list` names `name`.
bool listed(const char* list, std::string_view name) {
    if (!list)
        return false;
    const std::string_view all(list);
    for (std::size_t at = all.find(name); at != std::string_view::npos; at = all.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' '))
            return true;
    }
    return false;
}

bool readByQuery(void* library, Display* display, ProcAddress procAddress, GraphicsDriver& driver) {
    // Mesa tells its renderer without a context: the vendor and the name GL
    // gives as GL_VENDOR and GL_RENDERER, and its own version. Making a
    // context to read them costs a tenth of the loading.
    const auto extensions = symbol<QueryExtensions>(library, "glXQueryExtensionsString");
    const int screen = DefaultScreen(display);
    if (!extensions || !listed(extensions(display, screen), kQueryRenderer))
        return false;
    const auto name = [&](const char* fn) { return procAddress(reinterpret_cast<const unsigned char*>(fn)); };
    const auto rendererString = reinterpret_cast<QueryRendererString>(name("glXQueryRendererStringMESA"));
    const auto rendererInteger = reinterpret_cast<QueryRendererInteger>(name("glXQueryRendererIntegerMESA"));
    if (!rendererString || !rendererInteger)
        return false;
    const char* vendor = rendererString(display, screen, 0, kRendererVendor);
    const char* device = rendererString(display, screen, 0, kRendererDevice);
    unsigned version[3] = {0, 0, 0};
    if (!vendor || !device || !*device || !rendererInteger(display, screen, 0, kRendererVersion, version))
        return false;
    driver.vendor = vendor;
    driver.renderer = device;
    // As Mesa ends its GL_VERSION.
    driver.version = "Mesa " + std::to_string(version[0]) + '.' + std::to_string(version[1]) + '.' +
                      std::to_string(version[2]);
    return true;
}

bool readWithContext(void* library, Display* display, void* config, ProcAddress procAddress, GraphicsDriver& driver) {
    const auto createPbuffer = symbol<CreatePbuffer>(library, "glXCreatePbuffer");
    const auto destroyPbuffer = symbol<DestroyPbuffer>(library, "glXDestroyPbuffer");
    const auto createContext = symbol<CreateContext>(library, "glXCreateNewContext");
    const auto destroyContext = symbol<DestroyContext>(library, "glXDestroyContext");
    const auto makeCurrent = symbol<MakeCurrent>(library, "glXMakeContextCurrent");
    if (!createPbuffer || !destroyPbuffer || !createContext || !destroyContext || !makeCurrent)
        return false;
    const int size[] = {kPbufferWidth, 1, kPbufferHeight, 1, 0};
    const unsigned long surface = createPbuffer(display, config, size);
    void* context = surface ? createContext(display, config, kRgbaType, nullptr, True) : nullptr;
    const auto getString = reinterpret_cast<GetString>(procAddress(reinterpret_cast<const unsigned char*>("glGetString")));
    if (context && getString && makeCurrent(display, surface, surface, context)) {
        driver.renderer = text(getString(kGlRenderer));
        driver.vendor = text(getString(kGlVendor));
        driver.version = text(getString(kGlVersion));
        makeCurrent(display, 0, 0, nullptr);
    }
    if (context)
        destroyContext(display, context);
    if (surface)
        destroyPbuffer(display, surface);
    return !driver.renderer.empty();
}

constexpr const char* kNoSanityCheck = "QT_OPENGL_NO_SANITY_CHECK";
constexpr const char* kNoDepthBuffer = "QSG_NO_DEPTH_BUFFER";
constexpr const char* kNoStencilBuffer = "QSG_NO_STENCIL_BUFFER";
constexpr const char* kNoThreadedGl = "QT_XCB_NO_THREADED_OPENGL";
constexpr const char* kTextAntialiasing = "QSG_DISTANCEFIELD_ANTIALIASING";
constexpr const char* kSceneRenderer = "QT_QUICK_BACKEND";
constexpr const char* kSubpixelOrderResource = "Xft.rgba:";

// Sets `name` to `value` unless the user's environment already has it
// (even empty); whether it did.
bool putUnlessSet(const char* name, const char* value) {
    return !qEnvironmentVariableIsSet(name) && qputenv(name, QByteArray(value));
}
} // namespace

bool qtDrawsOnThreadWith(const GraphicsDriver& driver) {
    const auto has = [](const std::string& s, const char* part) { return s.find(part) != std::string::npos; };
    if (has(driver.renderer, "Chromium"))
        return false;
    if (has(driver.vendor, "llvmpipe") || has(driver.vendor, "nouveau"))
        return false;
    if (has(driver.glxVendor, "Mesa Project"))
        return mesaVersion(driver.version) >= 17;
    return true;
}

GraphicsAhead::GraphicsAhead(void* display, Asking asking) : display_(display), asking_(asking) {
    // Qt's own GLX integration, which the first window loads as Qt asks
    // whether it may draw on a thread: loaded before, on this thread, so that
    // it does not wait for the driver's load.
    const QByteArray integration = qgetenv(kIntegrationChosen);
    if (integration.isEmpty() || integration == kGlxIntegration)
        for (const QString& path : QCoreApplication::libraryPaths()) {
            const QString file = path + QLatin1String(kGlxIntegrationFile);
            if (QFileInfo::exists(file)) {
                loadPluginsAhead({file});
                break;
            }
        }
    loading_ = std::thread([this] { load(); });
}

void GraphicsAhead::load() {
    void* library = dlopen(kGlx, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    library_ = library;
    const auto choose = symbol<ChooseConfigs>(library, "glXChooseFBConfig");
    if (!choose)
        return;
    if (!display_) {
        display_ = XOpenDisplay(nullptr);
        ownDisplay_ = display_ != nullptr;
    }
    auto* display = static_cast<Display*>(display_);
    if (!display)
        return;

    // A configuration that draws off screen: finding it readies GLX for the
    // connection and loads the driver.
    const int attributes[] = {kDrawableType, kPbufferBit, kRenderType, kRgbaBit, 0};
    int count = 0;
    void** configs = choose(display, DefaultScreen(display), attributes, &count);
    if (!configs)
        return;
    loaded_ = count > 0;
    void* config = count > 0 ? configs[0] : nullptr;

    const auto clientString = symbol<ClientString>(library, "glXGetClientString");
    const auto procAddress = symbol<ProcAddress>(library, "glXGetProcAddressARB");
    const char* glxVendor = clientString ? clientString(display, kGlxVendor) : nullptr;
    driver_.glxVendor = glxVendor ? glxVendor : "";
    if (const char* resources = XResourceManagerString(display))
        subpixelOrder_ = std::string(subpixelOrderOf(resources));
    if (config && procAddress)
        read_ = (asking_ == Asking::queryFirst && readByQuery(library, display, procAddress, driver_)) ||
                readWithContext(library, display, config, procAddress, driver_);
    XFree(configs);
    XSync(display, False);
}

void GraphicsAhead::wait() {
    if (loading_.joinable())
        loading_.join();
}

GraphicsAhead::~GraphicsAhead() {
    wait();
    // The driver stays loaded as long as a window's connection holds it.
    if (ownDisplay_)
        XCloseDisplay(static_cast<Display*>(display_));
    if (library_)
        dlclose(library_);
}

TakeDriverAnswer::TakeDriverAnswer(const GraphicsAhead* ahead) {
    if (!ahead || !ahead->read() || !qtDrawsOnThreadWith(ahead->driver()))
        return;
    if (qEnvironmentVariableIsSet(kNoSanityCheck) || qEnvironmentVariableIsSet(kNoThreadedGl))
        return;
    // Qt skips its own context once it finds this set, and then lets its
    // windows draw on a thread, as it would have found.
    taken_ = qputenv(kNoSanityCheck, QByteArrayLiteral("1"));
}

TakeDriverAnswer::~TakeDriverAnswer() {
    // Qt reads it once; the programs this one starts never see it.
    if (taken_)
        qunsetenv(kNoSanityCheck);
}

bool drawsWithProcessor(const GraphicsDriver& driver) {
    for (const char* rasterizer : {"llvmpipe", "softpipe", "swrast"})
        if (driver.renderer.find(rasterizer) != std::string::npos)
            return true;
    return false;
}

DrawWithoutDepthBuffers::DrawWithoutDepthBuffers(const GraphicsDriver* driver) {
    if (!driver || !drawsWithProcessor(*driver))
        return;
    depth_ = putUnlessSet(kNoDepthBuffer, "1");
    stencil_ = putUnlessSet(kNoStencilBuffer, "1");
}

DrawWithoutDepthBuffers::~DrawWithoutDepthBuffers() {
    // Read by then; the programs this one starts never see them.
    if (depth_)
        qunsetenv(kNoDepthBuffer);
    if (stencil_)
        qunsetenv(kNoStencilBuffer);
}

std::string_view subpixelOrderOf(std::string_view resources) {
    // The last line that gives it holds, as in X's own resource database.
    std::string_view order;
    const std::string_view name(kSubpixelOrderResource);
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        if (line.substr(0, name.size()) != name)
            continue;
        line.remove_prefix(name.size());
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t last = line.find_last_not_of(" \t\r");
        order = first == std::string_view::npos ? std::string_view() : line.substr(first, last - first + 1);
    }
    return order;
}

bool namesSubpixelOrder(std::string_view order) {
    return order == "rgb" || order == "bgr" || order == "vrgb" || order == "vbgr";
}

DrawTextInGrey::DrawTextInGrey(const GraphicsDriver* driver, std::string_view subpixelOrder) {
    if (!driver || !drawsWithProcessor(*driver) || namesSubpixelOrder(subpixelOrder))
        return;
    taken_ = putUnlessSet(kTextAntialiasing, "gray");
}

DrawTextInGrey::~DrawTextInGrey() {
    // Read by then; the programs this one starts never see it.
    if (taken_)
        qunsetenv(kTextAntialiasing);
}

bool extensionsDrawWithProcessor(const std::vector<std::string>& extensions) {
    for (const std::string& name : extensions)
        if (name == "DRI3" || name == "DRI2" || name == "NV-GLX")
            return false;
    return true;
}

bool displayDrawsWithProcessor(void* display) {
    if (!display)
        return false;
    int count = 0;
    char** names = XListExtensions(static_cast<Display*>(display), &count);
    if (!names)
        return false;
    std::vector<std::string> extensions(names, names + count);
    XFreeExtensionList(names);
    return extensionsDrawWithProcessor(extensions);
}

bool rendererChosenByUser() {
    // The renderer, by its name and its older one, and the graphics
    // interface Qt Quick's default renderer draws with.
    return qEnvironmentVariableIsSet(kSceneRenderer) || qEnvironmentVariableIsSet("QMLSCENE_DEVICE") ||
           qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}

bool softwareRendererChosenByUser() {
    // The older name comes first, as Qt reads them.
    QByteArray renderer = qgetenv("QMLSCENE_DEVICE");
    if (renderer.isEmpty())
        renderer = qgetenv(kSceneRenderer);
    return renderer == "software" || renderer == "softwarecontext";
}

DrawScenesInSoftware::DrawScenesInSoftware(bool withProcessor) {
    if (!withProcessor || rendererChosenByUser())
        return;
    taken_ = qputenv(kSceneRenderer, QByteArrayLiteral("software"));
}

DrawScenesInSoftware::~DrawScenesInSoftware() {
    // Read by then; the programs this one starts never see it.
    if (taken_)
        qunsetenv(kSceneRenderer);
}

} // namespace brx
