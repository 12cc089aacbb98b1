#include "DesktopRobot.h"
#include "PluginHost.h"
#include "editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The editor as a user meets it: opened by the host in a real top-level window on the desktop,
// seen through the window system's own pixels and driven by mouse events that enter through the
// window system, at the editor's own size and after the host has resized the window.
namespace
{
// Where the content puts what these tests look at and touch, in its logical 920 × 600 pixels.
constexpr int logicalWidth = 920;
const juce::Rectangle<float> fieldView { 16.0f, 68.0f, 584.0f, 396.0f };
constexpr int probesTab = 0;
constexpr int edgesTab = 1;
constexpr int scanTab = 2;
constexpr int envTab = 3;
constexpr int midiTab = 4;
const char* const tabNames[] { "probes", "edges", "scan", "env", "midi" };

juce::Rectangle<int> tabButton (int tab)
{
    return { 617 + 57 * tab, 69, 55, 22 };
}

// Inside a tab button, left of its centred caption, where only the button's fill shows.
juce::Point<int> tabFill (int tab)
{
    return tabButton (tab).getPosition() + juce::Point<int> (3, 11);
}

// Spots of the header band with nothing drawn over them (above the maker's name; beside the title,
// below the RANDOM button), and the footer band right of the effect strip, above the corner resizer.
const juce::Point<int> headerSpots[] { { 320, 6 }, { 570, 48 } };
const juce::Point<int> footerCorner { 912, 560 };

const juce::Colour panel { 0xffe1d4be };
const juce::Colour background { 0xffbeb095 };
const juce::Colour selectedTab { 0xffa14848 };
const juce::Colour footerBand = EditorTest::over (background, panel.withAlpha (static_cast<juce::uint8> (128)));

// The framework's look shades a button's fill by the button's state (saturation × 0.9, or × 1.3
// while it has the keyboard focus), so a tab's fill is matched with room; the selected and the
// plain fill still lie more than 100 apart in green.
constexpr int tabTolerance = 40;
constexpr int bandTolerance = 3;

// Snapshot slot A in the morph row, and a spot of its body with nothing drawn over it.
const juce::Rectangle<int> slotA { 697, 397, 28, 26 };
const juce::Point<int> slotABody = slotA.getPosition() + juce::Point<int> (5, 20);
// The slot's body under the pointer: the panel brightened by 0.12; by 0.25 it would show pressed.
const juce::Colour hoveredSlot { 228, 216, 196 };

// Probe 1's default position, as fractions of the field view, and where the drag takes it.
const juce::Point<float> probeStart { 0.3f, 0.34f };
const juce::Point<float> probeEnd { 0.62f, 0.22f };
constexpr int dragSteps = 12;
// A pixel of the field view is 1/584 of its width; the pointer lands on whole screen pixels.
constexpr float positionTolerance = 0.005f;

constexpr int timeoutMs = 10000;
constexpr int settleMs = 25;
// Enough blocks, with the messages between them, for the engine to carry out any request raised.
constexpr int blocksAfterGesture = 8;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using MouseButton = DesktopRobot::MouseButton;

// A press that should clear a snapshot slot, and what surrounds it: a right or an Alt + left
// press, released where it was pressed or after a one-pixel move, on a slot that has the keyboard
// focus from a click just before or on one that lost it to another control.
struct ClearGesture
{
    bool withAlt;
    bool nudged;
    bool slotFocused;

    MouseButton button() const { return withAlt ? MouseButton::left : MouseButton::right; }

    std::string describe() const
    {
        return std::string (withAlt ? "Alt + left" : "right") + (nudged ? ", moved one pixel" : ", held still")
               + (slotFocused ? ", focused slot" : ", unfocused slot");
    }
};

#if JUCE_WINDOWS
// Under Wine an Alt key sent through SendInput is not reliably still down when the click that
// follows it is read: in about one run in four the plug-in took an Alt + click as a plain click,
// even after the system had reported the key down, most often after the focus had moved. So on
// Windows the clear is driven by the right button; the Alt gestures run on X.
constexpr bool altClicksArriveWhole = false;
#else
constexpr bool altClicksArriveWhole = true;
#endif

std::vector<ClearGesture> everyClearGesture()
{
    std::vector<ClearGesture> gestures;
    for (const auto withAlt : { false, true })
        if (! withAlt || altClicksArriveWhole)
            for (const auto nudged : { false, true })
                for (const auto slotFocused : { true, false })
                    gestures.push_back ({ withAlt, nudged, slotFocused });
    return gestures;
}

enum class Slot
{
    empty,
    filled
};

// The longest texts each routing box shows, chosen through the host as automation would.
const std::pair<const char*, const char*> longValues[] {
    { "p0target", "Filter Cutoff" }, { "p1target", "Filter Morph" }, { "p2target", "Reverb Size" },
    { "e0conn", "P1-P4" },           { "e0read", "Contrast" },      { "e0target", "Filter Cutoff" },
    { "e1conn", "P2-P3" },           { "e1read", "Average" },       { "e1target", "Filter Morph" },
    { "s0sync", "On" },              { "s0div", "1/16T" },          { "s0target", "Filter Cutoff" },
    { "s1sync", "On" },              { "s1div", "1/4." },           { "s1target", "Filter Morph" },
    { "proxPair", "S1-S3" },         { "proxTarget", "Filter Morph" }, { "envTarget", "Filter Cutoff" },
    { "delaySync", "On" },           { "delayDiv", "1/16T" },
};

// A toggle without a caption: where it lies, and the routing page that shows it (or none, for a
// toggle outside the pages).
struct CaptionlessToggle
{
    std::string name;
    int tab;
    juce::Rectangle<int> bounds;
};

constexpr int noTab = -1;

std::string indexed (const char* name, int index)
{
    return std::string (name) + "[" + std::to_string (index) + "]";
}

std::vector<CaptionlessToggle> everyCaptionlessToggle()
{
    std::vector<CaptionlessToggle> toggles {
        { "morphEnableToggle", noTab, { 618, 397, 22, 26 } },  { "filterEnableToggle", noTab, { 16, 484, 26, 22 } },
        { "grainEnableToggle", noTab, { 182, 484, 26, 22 } },  { "shiftEnableToggle", noTab, { 404, 484, 26, 22 } },
        { "spaceEnableToggle", noTab, { 515, 484, 26, 22 } },  { "delaySyncToggle", noTab, { 541, 484, 22, 22 } },
        { "stereoEnableToggle", noTab, { 792, 484, 26, 22 } }, { "brimEnableToggle", envTab, { 723, 260, 22, 22 } },
        { "midiOutEnableToggle", midiTab, { 618, 95, 22, 20 } }, { "midiOutHighResToggle", midiTab, { 700, 95, 22, 20 } },
    };
    for (int k = 0; k < 4; ++k)
        toggles.push_back ({ indexed ("lockToggles", k), noTab, { 700 + 24 * k, 426, 24, 18 } });
    for (int i = 0; i < 3; ++i)
        toggles.push_back ({ indexed ("scanSyncToggles", i), scanTab, { 685, 104 + 46 * i, 20, 22 } });
    for (int k = 0; k < 13; ++k)
        toggles.push_back ({ indexed ("midiSourceToggles", k), midiTab, { k < 7 ? 618 : 762, 123 + 24 * (k % 7), 22, 22 } });
    return toggles;
}

// How far the box's sides may lie from where a centred box's would, in logical pixels.
constexpr float tickBoxCentring = 2.0f;
// A pixel further than this from the toggle's background in some channel belongs to the box: the
// box's half-white outline lies 30 or more from the background where it covers a pixel whole, so
// only the pixels it barely touches go unseen.
constexpr int tickBoxContrast = 16;

// The colour that most pixels of an area have.
juce::Colour commonestColour (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    const auto commonest = std::max_element (counts.begin(), counts.end(),
                                             [] (const auto& a, const auto& b) { return a.second < b.second; });
    return juce::Colour (commonest->first);
}

// The smallest rectangle that holds every pixel of the area that stands out from its background.
juce::Rectangle<int> drawnBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto surround = commonestColour (image, area);
    juce::Rectangle<int> drawn;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (EditorTest::colourDistance (image.getPixelAt (x, y), surround) > tickBoxContrast)
                drawn = drawn.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : drawn.getUnion ({ x, y, 1, 1 });
    return drawn;
}

// How far a rectangle's sides lie from those of the same rectangle centred in the area, along x
// and along y.
juce::Point<float> offCentre (juce::Rectangle<int> drawn, juce::Rectangle<int> area)
{
    const auto off = [] (int before, int after) { return static_cast<float> (std::abs (before - after)) / 2.0f; };
    return { off (drawn.getX() - area.getX(), area.getRight() - drawn.getRight()),
             off (drawn.getY() - area.getY(), area.getBottom() - drawn.getBottom()) };
}

// Whether the state the plug-in saves has slot A as expected: it saves the filled slots only.
::testing::AssertionResult savedSlotAIs (juce::AudioPluginInstance& instance, Slot expected)
{
    const auto state = PluginHost::pluginXmlOf (PluginHost::stateOf (instance));
    const auto* morph = state != nullptr ? state->getChildByName ("morph") : nullptr;
    if (morph == nullptr)
        return ::testing::AssertionFailure() << "the saved state has no morph snapshots to look at";

    const auto filled = morph->hasAttribute ("u0");
    if (filled != (expected == Slot::filled))
        return ::testing::AssertionFailure() << (filled ? "slot A holds a snapshot" : "slot A is empty");
    return ::testing::AssertionSuccess();
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until `condition` holds, or for at most `milliseconds`.
bool waitUntil (const std::function<bool()>& condition, int milliseconds = timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        pumpMessages (20);
    }
    return true;
}

// The first failure of two checks, or success.
::testing::AssertionResult both (const ::testing::AssertionResult& first, const ::testing::AssertionResult& second)
{
    return first ? second : first;
}

// The host's window for plug-in editors: it takes the size of the editor it shows.
class HostWindow final : public juce::DocumentWindow
{
public:
    HostWindow() : DocumentWindow ("Ondril", juce::Colours::darkgrey, 0)
    {
        setUsingNativeTitleBar (false); // drawn inside the window, so its pictures show it too
        setTopLeftPosition (40, 40);
    }

    void show (juce::AudioProcessorEditor& editor)
    {
        setContentNonOwned (&editor, true);
        setVisible (true);
    }
};

// The sizes the host gives its window: the editor's own, and the largest it allows.
struct WindowSize
{
    const char* name;
    int width;
    int height;
};

const WindowSize windowSizes[] { { "Logical", 920, 600 }, { "OneAndAHalf", 1380, 900 } };

#if JUCE_WINDOWS
// Under Wine the screen, read through GDI, keeps showing the plug-in's window as it was first
// painted: after a drag the host sees the probe's new position while the picture still shows the
// old one, and after a resize only the newly uncovered parts change. So on Windows the pictures
// are checked once, at the editor's own size, and a drag through the host's parameters alone.
constexpr bool screenFollowsRepaints = false;
#else
constexpr bool screenFollowsRepaints = true;
#endif

std::vector<WindowSize> windowSizesToTest()
{
    if (screenFollowsRepaints)
        return { std::begin (windowSizes), std::end (windowSizes) };
    return { windowSizes[0] };
}

void PrintTo (const WindowSize& size, std::ostream* stream)
{
    *stream << size.width << " x " << size.height;
}

class HostedEditor : public ::testing::TestWithParam<WindowSize>
{
protected:
    void SetUp() override
    {
        if (! robot.isAvailable())
            GTEST_SKIP() << "needs a desktop to read and drive: run it under xvfb-run";

        // The robot's pixels are the desktop's: one screen pixel per logical pixel.
        ASSERT_EQ (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale, 1.0);
        robot.moveTo (parkingSpot);

        instance = PluginHost::createInstance (sampleRate, blockSize);
        ASSERT_NE (instance, nullptr);
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        if (window == nullptr)
            window = std::make_unique<HostWindow>();
        window->show (*editor);
    }

    // As a host closes an editor: the plug-in's view leaves the window, then goes.
    void TearDown() override
    {
        if (window != nullptr)
            window->clearContentComponent();
        editor.reset();
        instance.reset();
    }

    // One window serves every test, as a host keeps its window while editors come and go. (Wine,
    // on a desktop without a window manager, takes ten seconds to hide a window.)
    static void TearDownTestSuite()
    {
        window.reset();
    }

    // Resizes the host's window to the test's scale, when that is not 1, and waits until the
    // plug-in has drawn its whole content at that scale, the PROBES tab selected.
    void showContent()
    {
        const auto width = GetParam().width;
        const auto height = GetParam().height;
        if (width != logicalWidth)
            window->setContentComponentSize (width, height);

        ASSERT_TRUE (waitUntil ([&] { return editor->getWidth() == width && editor->getHeight() == height; }))
            << "the editor is " << editor->getWidth() << " x " << editor->getHeight();
        const auto shown = waitUntilShown ([&] { return both (contentShown(), tabShown (probesTab, selectedTab)); });
        save ("opened");
        ASSERT_TRUE (shown);
    }

    // Where a point of the content is on the desktop.
    juce::Point<int> onScreen (juce::Point<float> logical) const
    {
        return editor->getScreenPosition() + (logical * scale()).roundToInt();
    }

    juce::Point<int> onScreen (juce::Point<int> logical) const
    {
        return onScreen (logical.toFloat());
    }

    juce::Point<int> inField (juce::Point<float> fraction) const
    {
        return onScreen (fieldView.getRelativePoint (fraction.x, fraction.y));
    }

    // Takes a new picture of the host's window: the frame and the plug-in's embedded window in it.
    void capture()
    {
        shot = robot.capture (window->getScreenBounds());
    }

    // Where a point of the content is in the picture of the window.
    juce::Point<int> inShot (juce::Point<int> logical) const
    {
        return onScreen (logical) - window->getScreenPosition();
    }

    juce::Colour pixelAt (juce::Point<int> logical) const
    {
        const auto pixel = inShot (logical);
        return shot.getPixelAt (pixel.x, pixel.y);
    }

    // Takes pictures of the window until `check` passes on one or the time is up; the last result.
    ::testing::AssertionResult waitUntilShown (const std::function<::testing::AssertionResult()>& check)
    {
        auto result = ::testing::AssertionFailure();
        waitUntil ([&] {
            capture();
            result = check();
            return static_cast<bool> (result);
        });
        return result;
    }

    ::testing::AssertionResult shows (juce::Point<int> spot, juce::Colour colour, int tolerance) const
    {
        return EditorTest::coloursMatch (pixelAt (spot), colour, tolerance) << " at " << spot.toString();
    }

    // The header and the footer band, at the corners of the content: the whole content is there.
    ::testing::AssertionResult contentShown() const
    {
        for (const auto spot : headerSpots)
            if (auto header = shows (spot, panel, bandTolerance); ! header)
                return header;
        return shows (footerCorner, footerBand, bandTolerance);
    }

    // The toggle's tick box lies whole inside the toggle, clear of its edges, where a box cut off by
    // the edge would reach it, and no further than the tolerance from its centre.
    ::testing::AssertionResult showsWholeCentredBox (const CaptionlessToggle& toggle) const
    {
        const juce::Rectangle<int> area (inShot (toggle.bounds.getTopLeft()), inShot (toggle.bounds.getBottomRight()));
        const auto box = drawnBounds (shot, area);

        if (box.isEmpty())
            return ::testing::AssertionFailure() << toggle.name << " shows no box";
        if (! area.reduced (1).contains (box))
            return ::testing::AssertionFailure() << toggle.name << "'s box " << box.toString() << " reaches the edge of "
                                                 << area.toString() << ", where it is cut off";

        const auto off = offCentre (box, area);
        const auto tolerance = tickBoxCentring * scale();
        if (off.x > tolerance || off.y > tolerance)
            return ::testing::AssertionFailure() << toggle.name << "'s box " << box.toString() << " lies " << off.x << ", "
                                                 << off.y << " pixels off the centre of " << area.toString();
        return ::testing::AssertionSuccess();
    }

    float scale() const
    {
        return static_cast<float> (GetParam().width) / static_cast<float> (logicalWidth);
    }

    ::testing::AssertionResult tabShown (int tab, juce::Colour fill) const
    {
        return shows (tabFill (tab), fill, tabTolerance) << " (tab " << tab << ")";
    }

    void save (const juce::String& stage) const
    {
        EditorTest::saveScreenshot (shot, "hosted-editor-" + juce::String (editor->getWidth()) + "x"
                                              + juce::String (editor->getHeight()) + "-" + stage);
    }

    // Moves the pointer, then lets both the host's and the plug-in's windows take the event in.
    void moveTo (juce::Point<int> position) const
    {
        robot.moveTo (position);
        pumpMessages (settleMs);
    }

    void press (MouseButton button = MouseButton::left) const
    {
        robot.pressButton (button);
        pumpMessages (settleMs);
    }

    void release (MouseButton button = MouseButton::left) const
    {
        robot.releaseButton (button);
        pumpMessages (settleMs);
    }

    void holdAlt (bool held) const
    {
        if (held)
            robot.pressAltKey();
        else
            robot.releaseAltKey();
        pumpMessages (settleMs);
    }

    // One block of silence through the plug-in, as the host's audio callback would send it.
    void playBlock()
    {
        audio.clear();
        juce::MidiBuffer midi;
        instance->processBlock (audio, midi);
    }

    // Fills slot A with a plain click and waits until the engine has stored the snapshot.
    void captureSnapshotA()
    {
        click (onScreen (slotA.getCentre()));
        ASSERT_TRUE (waitUntil ([&] {
            playBlock();
            return static_cast<bool> (savedSlotAIs (*instance, Slot::filled));
        }));
    }

    // The gesture on slot A with audio running throughout, so that the engine carries out each
    // request as it comes: the clear while the button is held, anything the release asks for after.
    void clearSnapshotA (const ClearGesture& gesture)
    {
        const auto centre = onScreen (slotA.getCentre());
        moveTo (centre);
        if (gesture.withAlt)
            holdAlt (true);
        press (gesture.button());
        if (gesture.nudged)
            moveTo (centre + juce::Point<int> (1, 0));
        playBlock();

        if (screenFollowsRepaints)
        {
            pumpMessages (4 * settleMs);
            capture();
            EXPECT_TRUE (shows (slotABody, hoveredSlot, 2)) << "slot A shows pressed";
        }

        release (gesture.button());
        if (gesture.withAlt)
            holdAlt (false);
        moveTo (parkingSpot);

        for (int block = 0; block < blocksAfterGesture; ++block)
        {
            playBlock();
            pumpMessages (settleMs);
        }
    }

    void click (juce::Point<int> position) const
    {
        moveTo (position);
        press();
        release();
    }

    void drag (juce::Point<int> from, juce::Point<int> to) const
    {
        moveTo (from);
        press();
        for (int step = 1; step <= dragSteps; ++step)
            moveTo (from + (to - from) * step / dragSteps);
        release();
    }

    // Off every window, so that no control is drawn hovered in a picture.
    static constexpr juce::Point<int> parkingSpot { 2, 2 };

    DesktopRobot robot;
    juce::AudioBuffer<float> audio { 2, blockSize };
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    static inline std::unique_ptr<HostWindow> window;
    juce::Image shot;
};

TEST_P (HostedEditor, ShowsTheWholeContentAtTheWindowsScale)
{
    ASSERT_NO_FATAL_FAILURE (showContent());
    EXPECT_TRUE (tabShown (edgesTab, panel));
}

TEST_P (HostedEditor, ClickingATabSelectsItAndDeselectsTheOther)
{
    if (! screenFollowsRepaints)
        GTEST_SKIP() << "the screen does not show the plug-in's repaints here";
    ASSERT_NO_FATAL_FAILURE (showContent());

    click (onScreen (tabButton (edgesTab).getCentre()));
    moveTo (parkingSpot);

    EXPECT_TRUE (waitUntilShown ([&] { return both (tabShown (edgesTab, selectedTab), tabShown (probesTab, panel)); }));
    EXPECT_TRUE (contentShown());
    save ("edges-tab");
}

TEST_P (HostedEditor, DraggingProbeOneMovesItsPositionAsTheHostSeesIt)
{
    auto* x = PluginHost::parameterWithId (*instance, "p0x");
    auto* y = PluginHost::parameterWithId (*instance, "p0y");
    ASSERT_NE (x, nullptr);
    ASSERT_NE (y, nullptr);
    ASSERT_NEAR (x->getValue(), probeStart.x, 1.0e-4f);
    ASSERT_NEAR (y->getValue(), probeStart.y, 1.0e-4f);
    ASSERT_NO_FATAL_FAILURE (showContent());

    drag (inField (probeStart), inField (probeEnd));
    moveTo (parkingSpot);

    EXPECT_TRUE (waitUntil ([&] {
        return std::abs (x->getValue() - probeEnd.x) < positionTolerance
               && std::abs (y->getValue() - probeEnd.y) < positionTolerance;
    })) << "probe 1 at " << x->getValue() << ", " << y->getValue();

    EXPECT_TRUE (waitUntilShown ([&] { return contentShown(); }));
    save ("probe-dragged");
}

// Every page in the real window, with the longest values in its boxes, for a person to look at.
TEST_P (HostedEditor, EveryPageShowsLongValuesOnTheScreen)
{
    if (! screenFollowsRepaints)
        GTEST_SKIP() << "the screen does not show the plug-in's repaints here";

    for (const auto& [id, text] : longValues)
    {
        auto* parameter = PluginHost::parameterWithId (*instance, id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
        ASSERT_EQ (parameter->getCurrentValueAsText(), text) << id;
    }
    ASSERT_NO_FATAL_FAILURE (showContent());

    for (int tab = 0; tab < static_cast<int> (std::size (tabNames)); ++tab)
    {
        click (onScreen (tabButton (tab).getCentre()));
        moveTo (parkingSpot);
        EXPECT_TRUE (waitUntilShown ([&] { return both (tabShown (tab, selectedTab), contentShown()); }));
        save (juce::String ("long-values-") + tabNames[tab]);
    }
}

// A toggle without a caption is its tick box alone, which it shows whole and in its middle, the
// narrow sync toggles of the SCAN page among them.
TEST_P (HostedEditor, EveryToggleWithoutACaptionShowsItsWholeBoxInItsMiddle)
{
    if (! screenFollowsRepaints)
        GTEST_SKIP() << "the screen does not show the plug-in's repaints here";
    ASSERT_NO_FATAL_FAILURE (showContent());

    const auto toggles = everyCaptionlessToggle();
    for (const auto tab : { probesTab, scanTab, envTab, midiTab })
    {
        click (onScreen (tabButton (tab).getCentre()));
        moveTo (parkingSpot);
        ASSERT_TRUE (waitUntilShown ([&] { return both (tabShown (tab, selectedTab), contentShown()); }));

        // The toggles outside the pages are looked at once, with the first page.
        for (const auto& toggle : toggles)
        {
            if ((toggle.tab == noTab ? probesTab : toggle.tab) == tab)
            {
                EXPECT_TRUE (showsWholeCentredBox (toggle));
            }
        }
    }
}

// The whole right- or Alt-click is the clear: neither the keyboard focus a click gives nor a
// pointer that slips by a pixel may turn its release into a capture.
TEST_P (HostedEditor, ARightOrAltClickClearsASnapshotSlotAndNeverCapturesIt)
{
    ASSERT_NO_FATAL_FAILURE (showContent());
    instance->prepareToPlay (sampleRate, blockSize);

    for (const auto& gesture : everyClearGesture())
    {
        SCOPED_TRACE (gesture.describe());
        ASSERT_NO_FATAL_FAILURE (captureSnapshotA());
        if (! gesture.slotFocused)
            click (onScreen (tabFill (probesTab))); // the tab shown already: only the focus moves

        clearSnapshotA (gesture);

        EXPECT_TRUE (savedSlotAIs (*instance, Slot::empty));
    }

    capture();
    save ("slot-cleared");
}

INSTANTIATE_TEST_SUITE_P (WindowSizes, HostedEditor, ::testing::ValuesIn (windowSizesToTest()),
                          [] (const auto& sizeCase) { return std::string (sizeCase.param.name); });
} // namespace
