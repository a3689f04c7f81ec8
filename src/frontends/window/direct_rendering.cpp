/*
 * Decides in two stages whether the window's renderer should be the graphics card's. The X
 * server's extension list is asked first, which is cheap; only if that finds direct rendering does
 * a forked child load OpenGL and name its renderer. The child's answer comes back as its exit
 * status, and the parent waits for it for a limited time.
 */
#include "frontends/window/direct_rendering.h"

// SDL's window-system information brings Xlib with it, and Xlib's macros
// (None, Bool, Status, ...), which stay in this file.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <thread>

namespace vel3::frontends {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// GLX's attribute names and the renderer's name (GL_RENDERER), as the GLX
// and OpenGL specifications number them.
constexpr int kGlxRgba = 4;
constexpr int kGlxEnd = 0;
constexpr unsigned kGlRenderer = 0x1F01;

// These answers travel as the child's exit status, so they must stay within 0 to 255.
constexpr int kDrawsOnACard = 0;
constexpr int kDrawsInSoftware = 1;
constexpr int kCannotTell = 2;

// How long the child may take to load OpenGL and ask it.
constexpr auto kProbeTime = std::chrono::seconds(5);

bool HasDirectRendering(Display* display) {
  int opcode = 0;
  int first_event = 0;
  int first_error = 0;
  // Either extension is enough; the opcode and the event and error numbers are required by the
  // call but not used.
  for (const char* extension : {"DRI3", "DRI2"}) {
    if (XQueryExtension(display, extension, &opcode, &first_event, &first_error))
      return true;
  }
  return false;
}

// In the child: a context on a window of its own, over a connection of its
// own, and the name of what draws.
int AskOpenGl() {
  void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
  // A forked child shares the parent's connection socket, and requests from both would mix in one
  // stream, so it opens its own.
  Display* display = XOpenDisplay(nullptr);
  if (gl == nullptr || display == nullptr)
    return kCannotTell;
  using ChooseVisual = XVisualInfo* (*)(Display*, int, int*);
  using CreateContext = void* (*)(Display*, XVisualInfo*, void*, int);
  using MakeCurrent = int (*)(Display*, unsigned long, void*);
  using GetString = const unsigned char* (*)(unsigned);
  // The functions are looked up at run time, so a system without this library or one of its
  // functions gives kCannotTell instead of failing to start.
  const auto choose_visual = reinterpret_cast<ChooseVisual>(dlsym(gl, "glXChooseVisual"));
  const auto create_context = reinterpret_cast<CreateContext>(dlsym(gl, "glXCreateContext"));
  const auto make_current = reinterpret_cast<MakeCurrent>(dlsym(gl, "glXMakeCurrent"));
  const auto get_string = reinterpret_cast<GetString>(dlsym(gl, "glGetString"));
  if (choose_visual == nullptr || create_context == nullptr || make_current == nullptr ||
      get_string == nullptr) {
    return kCannotTell;
  }
  // GLX_RGBA is a flag that takes no value, so the terminator follows it directly.
  int attributes[] = {kGlxRgba, kGlxEnd};
  XVisualInfo* visual = choose_visual(display, DefaultScreen(display), attributes);
  if (visual == nullptr)
    return kCannotTell;
  const Window root = RootWindow(display, visual->screen);
  XSetWindowAttributes window_attributes{};
  // The chosen visual may differ from the root window's, and X refuses a window whose colormap
  // does not match its visual.
  window_attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  const Window window = XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput,
                                      visual->visual, CWColormap, &window_attributes);
  void* context = create_context(display, visual, nullptr, True);
  if (context == nullptr || !make_current(display, window, context))
    return kCannotTell;
  // glGetString answers only while a context is current, which is why the window and context come
  // first. The window is never mapped, so nothing appears on the screen.
  const unsigned char* name = get_string(kGlRenderer);
  if (name == nullptr)
    return kCannotTell;
  const char* renderer = reinterpret_cast<const char*>(name);
  // The name is searched, not compared whole, because drivers add details such as versions around
  // it.
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(renderer, software) != nullptr)
      return kDrawsInSoftware;
  }
  return kDrawsOnACard;
}

int AskOpenGlInAChild() {
  const pid_t child = fork();
  if (child < 0)
    return kCannotTell;
  // _exit skips the exit handlers and stream buffers copied from the parent, which would otherwise
  // run or be written twice.
  if (child == 0)
    _exit(AskOpenGl());
  const auto give_up = std::chrono::steady_clock::now() + kProbeTime;
  int status = 0;
  // waitpid with WNOHANG gives 0 while the child still runs, so the caller is held up in steps of
  // 5 ms until it ends or kProbeTime has passed.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(child, SIGKILL);
      // The killed child is still waited for, so that it does not remain as a zombie.
      waitpid(child, &status, 0);
      return kCannotTell;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal, such as a crash in a driver, has no exit status to read and counts
  // as kCannotTell.
  return WIFEXITED(status) ? WEXITSTATUS(status) : kCannotTell;
}
#endif

}  // namespace

bool RendersOnAGraphicsCard(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  if (!HasDirectRendering(info.info.x11.display))
    return false;
  // Only a definite answer of software drawing rules the card out; kCannotTell leaves the choice
  // to SDL.
  return AskOpenGlInAChild() != kDrawsInSoftware;
#else
  (void)window;
  return true;
#endif
}

}  // namespace vel3::frontends
