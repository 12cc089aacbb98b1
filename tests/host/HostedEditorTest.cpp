#include "DesktopRobot.h"
#include "PluginHost.h"
#include "editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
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

// Probe 1's default position, as fractions of the field view, and where the drag takes it.
const juce::Point<float> probeStart { 0.3f, 0.34f };
const juce::Point<float> probeEnd { 0.62f, 0.22f };
constexpr int dragSteps = 12;
// A pixel of the field view is 1/584 of its width; the pointer lands on whole screen pixels.
constexpr float positionTolerance = 0.005f;

constexpr int timeoutMs = 10000;
constexpr int settleMs = 25;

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

        instance = PluginHost::createInstance();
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
        const auto scale = static_cast<float> (GetParam().width) / static_cast<float> (logicalWidth);
        return editor->getScreenPosition() + (logical * scale).roundToInt();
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

    juce::Colour pixelAt (juce::Point<int> logical) const
    {
        const auto inShot = onScreen (logical) - window->getScreenPosition();
        return shot.getPixelAt (inShot.x, inShot.y);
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

    void press() const
    {
        robot.pressLeftButton();
        pumpMessages (settleMs);
    }

    void release() const
    {
        robot.releaseLeftButton();
        pumpMessages (settleMs);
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

INSTANTIATE_TEST_SUITE_P (WindowSizes, HostedEditor, ::testing::ValuesIn (windowSizesToTest()),
                          [] (const auto& sizeCase) { return std::string (sizeCase.param.name); });
} // namespace
