#include "DesktopRobot.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
 #include <X11/extensions/XTest.h>
 #include <X11/keysym.h>
#elif JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

#if JUCE_LINUX || JUCE_BSD
// A connection of its own to the X server, apart from the framework's: the test's input then
// reaches the server as a user's does, and the server sends it on to the windows.
struct DesktopRobot::Native
{
    Native()
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        hasTestExtension = display != nullptr
                           && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) == True;
        if (display != nullptr)
            internWindowManagerAtoms();
    }

    ~Native()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    void button (MouseButton which, bool pressed) const
    {
        XTestFakeButtonEvent (display, which == MouseButton::right ? Button3 : Button1, pressed ? True : False, CurrentTime);
        XSync (display, False);
    }

    void altKey (bool pressed) const
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Alt_L), pressed ? True : False, CurrentTime);
        XSync (display, False);
    }

    // A bare server without a window manager lacks the atoms of the window manager's protocols,
    // and the framework's windows, looking them up only if they exist, then query properties with
    // no atom at all: every such query fails with an X error. Creating the atoms first gives the
    // framework the desktop it expects; their properties stay unset, as before any window manager
    // has set them.
    void internWindowManagerAtoms() const
    {
        for (const auto* name : { "WM_PROTOCOLS", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_WINDOW_TYPE", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
            XInternAtom (display, name, False);
    }

    Display* display = XOpenDisplay (nullptr);
    bool hasTestExtension = false;
};

namespace
{
// One colour channel of an X pixel, scaled to 0..255 whatever the depth of the visual.
juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;

    return static_cast<juce::uint8> (((pixel & mask) >> shift) * 255u / (mask >> shift));
}
} // namespace

DesktopRobot::DesktopRobot() : native (std::make_unique<Native>()) {}
DesktopRobot::~DesktopRobot() = default;

bool DesktopRobot::isAvailable() const noexcept
{
    return native->hasTestExtension;
}

// The root window's pixels: on a server without a compositor they are what the screen shows, the
// children of every window included.
juce::Image DesktopRobot::capture (juce::Rectangle<int> area) const
{
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    XSync (native->display, False);
    auto* shot = XGetImage (native->display, DefaultRootWindow (native->display), area.getX(), area.getY(),
                            static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()),
                            AllPlanes, ZPixmap);
    if (shot == nullptr)
        return image;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (shot, x, y);
            image.setPixelAt (x, y, juce::Colour (channelOf (pixel, shot->red_mask), channelOf (pixel, shot->green_mask),
                                                  channelOf (pixel, shot->blue_mask)));
        }

    XDestroyImage (shot);
    return image;
}

void DesktopRobot::moveTo (juce::Point<int> position) const
{
    XTestFakeMotionEvent (native->display, -1, position.x, position.y, CurrentTime);
    XSync (native->display, False);
}

void DesktopRobot::pressButton (MouseButton button) const
{
    native->button (button, true);
}

void DesktopRobot::releaseButton (MouseButton button) const
{
    native->button (button, false);
}

void DesktopRobot::pressAltKey() const
{
    native->altKey (true);
}

void DesktopRobot::releaseAltKey() const
{
    native->altKey (false);
}

#elif JUCE_WINDOWS
// Input goes in through SendInput, as a mouse driver's would; the screen is read through the
// desktop's device context, where every window, child windows of other modules included, has been
// composed.
struct DesktopRobot::Native
{
    static void send (DWORD flags, LONG dx = 0, LONG dy = 0)
    {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dx = dx;
        input.mi.dy = dy;
        input.mi.dwFlags = flags;
        SendInput (1, &input, sizeof (INPUT));
    }

    static void button (MouseButton which, bool pressed)
    {
        if (which == MouseButton::right)
            send (pressed ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP);
        else
            send (pressed ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    }

    static void altKey (bool pressed)
    {
        INPUT input {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_LMENU;
        input.ki.wScan = static_cast<WORD> (MapVirtualKeyW (VK_LMENU, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = pressed ? 0 : KEYEVENTF_KEYUP;
        SendInput (1, &input, sizeof (INPUT));
    }

    // SendInput's absolute coordinates run 0..65535 across the primary screen; rounding up makes
    // the system's conversion back land on the pixel asked for.
    static LONG absolute (int pixel, int screenSize)
    {
        return static_cast<LONG> ((static_cast<juce::int64> (pixel) * 65536 + screenSize - 1) / screenSize);
    }
};

DesktopRobot::DesktopRobot() : native (std::make_unique<Native>()) {}
DesktopRobot::~DesktopRobot() = default;

bool DesktopRobot::isAvailable() const noexcept
{
    return GetSystemMetrics (SM_CXSCREEN) > 0;
}

juce::Image DesktopRobot::capture (juce::Rectangle<int> area) const
{
    const auto width = area.getWidth();
    const auto height = area.getHeight();
    juce::Image image (juce::Image::RGB, width, height, true);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    auto* screen = GetDC (nullptr);
    auto* memory = CreateCompatibleDC (screen);
    void* bits = nullptr;
    auto* bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);

    if (bitmap != nullptr)
    {
        auto* previous = SelectObject (memory, bitmap);
        BitBlt (memory, 0, 0, width, height, screen, area.getX(), area.getY(), SRCCOPY | CAPTUREBLT);
        GdiFlush();

        const auto* bgrx = static_cast<const juce::uint8*> (bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, bgrx += 4)
                image.setPixelAt (x, y, juce::Colour (bgrx[2], bgrx[1], bgrx[0]));

        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return image;
}

void DesktopRobot::moveTo (juce::Point<int> position) const
{
    Native::send (MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                  Native::absolute (position.x, GetSystemMetrics (SM_CXSCREEN)),
                  Native::absolute (position.y, GetSystemMetrics (SM_CYSCREEN)));
}

void DesktopRobot::pressButton (MouseButton button) const
{
    Native::button (button, true);
}

void DesktopRobot::releaseButton (MouseButton button) const
{
    Native::button (button, false);
}

void DesktopRobot::pressAltKey() const
{
    Native::altKey (true);
}

void DesktopRobot::releaseAltKey() const
{
    Native::altKey (false);
}

#else
struct DesktopRobot::Native
{
};

DesktopRobot::DesktopRobot() : native (std::make_unique<Native>()) {}
DesktopRobot::~DesktopRobot() = default;

bool DesktopRobot::isAvailable() const noexcept { return false; }
juce::Image DesktopRobot::capture (juce::Rectangle<int>) const { return {}; }
void DesktopRobot::moveTo (juce::Point<int>) const {}
void DesktopRobot::pressButton (MouseButton) const {}
void DesktopRobot::releaseButton (MouseButton) const {}
void DesktopRobot::pressAltKey() const {}
void DesktopRobot::releaseAltKey() const {}
#endif
