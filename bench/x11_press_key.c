/* Presses one key in the X11 window whose name begins with the one given
 * (vel3 for "vel3 — issue"), by sending it the
 * key press and release events: a stand-in for a person at the keyboard
 * while frontend_cpu.sh measures the window front end under Xvfb.
 *
 *   x11_press_key WINDOW-NAME KEYSYM      (KEYSYM as X names it: Return, Escape)
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static Window find_window(Display* display, Window window, const char* name) {
  char* window_name = NULL;
  if (XFetchName(display, window, &window_name) && window_name != NULL) {
    const int found = strncmp(window_name, name, strlen(name)) == 0;
    XFree(window_name);
    if (found) return window;
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  Window result = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && result == 0; ++i) {
      result = find_window(display, children[i], name);
    }
    if (children != NULL) XFree(children);
  }
  return result;
}

static void send_key(Display* display, Window window, unsigned int keycode, int type) {
  XKeyEvent event;
  memset(&event, 0, sizeof event);
  event.type = type;
  event.display = display;
  event.window = window;
  event.root = DefaultRootWindow(display);
  event.subwindow = None;
  event.time = CurrentTime;
  event.same_screen = True;
  event.keycode = keycode;
  XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
             (XEvent*)&event);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s WINDOW-NAME KEYSYM\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  const Window window = find_window(display, DefaultRootWindow(display), argv[1]);
  const KeySym keysym = XStringToKeysym(argv[2]);
  if (window == 0 || keysym == NoSymbol) {
    fprintf(stderr, "%s: no window %s or no key %s\n", argv[0], argv[1], argv[2]);
    return 1;
  }
  const unsigned int keycode = XKeysymToKeycode(display, keysym);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  send_key(display, window, keycode, KeyPress);
  send_key(display, window, keycode, KeyRelease);
  XCloseDisplay(display);
  return 0;
}
