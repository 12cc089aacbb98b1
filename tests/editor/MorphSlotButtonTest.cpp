/*
 * Tests a slot button that reports a plain left click through onCapture and a right or Alt click
 * through onClear, and draws a filled or an empty slot differently. A fixture builds one 28 by 26
 * button whose callbacks only count their calls. Each test drives it with the press and release
 * helpers, then checks the counters, the button's down state or pixels of a rendered image. The
 * last test saves both looks as screenshots at four times scale.
 */
#include "EditorTestSupport.h"

#include "editor/MorphSlotButton.h"
#include "editor/Palette.h"

namespace
{
class MorphSlotButtonTest : public ::testing::Test
{
protected:
    // The bounds give the button a real size, so presses at centre land inside it and a render has
    // pixels to read. Counting callbacks let each test see which of the two fired and how often.
    MorphSlotButtonTest()
    {
        button.setButtonText ("A");
        button.setBounds (0, 0, 28, 26);
        button.setVisible (true);
        button.onCapture = [this] { ++captures; };
        button.onClear = [this] { ++clears; };
    }

    // One whole click is a press and a release at the same point with the same modifiers.
    void click (juce::ModifierKeys mods)
    {
        EditorTest::press (button, centre, mods);
        EditorTest::release (button, centre, centre, mods);
    }

    // Half of the 28 by 26 bounds, the middle of the button.
    const juce::Point<float> centre { 14.0f, 13.0f };
    MorphSlotButton button;
    int captures = 0;
    int clears = 0;
};

// One row of the click table: the modifiers and how many captures and clears one click must give;
// name tags a failing row.
struct ClickCase
{
    const char* name;
    juce::ModifierKeys mods;
    int captures;
    int clears;
};

TEST_F (MorphSlotButtonTest, PlainClickCapturesAndRightOrAltClickClears)
{
    const ClickCase cases[] = { { "plain", EditorTest::leftButton, 1, 0 },
                                { "right", EditorTest::rightButton, 0, 1 },
                                { "alt", EditorTest::altLeftButton, 0, 1 } };

    for (const auto& c : cases)
    {
        // The counters are reset on each row, so each row's expectations count only its own click.
        captures = clears = 0;
        click (c.mods);
        EXPECT_EQ (captures, c.captures) << c.name;
        EXPECT_EQ (clears, c.clears) << c.name;
    }
}

TEST_F (MorphSlotButtonTest, AClearingPressDoesNotShowThePressedButton)
{
    // Right after a right press the button must not report itself as down, while a plain press
    // must.
    EditorTest::press (button, centre, EditorTest::rightButton);
    EXPECT_FALSE (button.isDown());
    EditorTest::release (button, centre, centre, EditorTest::rightButton);

    EditorTest::press (button, centre);
    EXPECT_TRUE (button.isDown());
    EditorTest::release (button, centre, centre);
}

// Under a real pointer the framework shows a button pressed by itself while a mouse button is held
// over it (when the button gains keyboard focus, or on a drag): forced here, as events alone
// cannot put the pointer over the button.
TEST_F (MorphSlotButtonTest, AClearingClickShownPressedMeanwhileStillOnlyClears)
{
    for (const auto mods : { EditorTest::rightButton, EditorTest::altLeftButton })
    {
        captures = clears = 0;
        EditorTest::press (button, centre, mods);
        button.setState (juce::Button::buttonDown);
        EditorTest::release (button, centre, centre, mods);

        // Both counts are checked, so a clearing release that also captured would fail, and so
        // would one that lost its clear.
        EXPECT_EQ (clears, 1) << mods.getRawFlags();
        EXPECT_EQ (captures, 0) << mods.getRawFlags();
        EXPECT_FALSE (button.isDown()) << mods.getRawFlags();
    }
}

TEST_F (MorphSlotButtonTest, WithoutCallbacksClicksDoNothing)
{
    // With both callbacks null, the test passes as long as clicks with either button do not crash;
    // there is nothing to count.
    button.onCapture = nullptr;
    button.onClear = nullptr;
    click (EditorTest::leftButton);
    click (EditorTest::rightButton);
}

// A point of the body clear of the letter, the outline and the status dot.
const juce::Point<int> bodyPixel { 5, 20 };
// The centre of the status dot, 4.5 px in from the body's top right.
const juce::Point<int> dotCentrePixel { 22, 5 };

TEST_F (MorphSlotButtonTest, BodyBrightensOnlyWhilePressedForCapture)
{
    // The unpressed body matches the panel colour with tolerance 0. A capturing press changes it,
    // and a right press leaves it as the panel colour.
    EXPECT_TRUE (EditorTest::coloursMatch (EditorTest::render (button).getPixelAt (bodyPixel.x, bodyPixel.y), Palette::panel, 0));

    EditorTest::press (button, centre);
    EXPECT_TRUE (EditorTest::coloursMatch (EditorTest::render (button).getPixelAt (bodyPixel.x, bodyPixel.y),
                                           juce::Colour (231, 220, 203), 0));
    EditorTest::release (button, centre, centre);

    EditorTest::press (button, centre, EditorTest::rightButton);
    EXPECT_TRUE (EditorTest::coloursMatch (EditorTest::render (button).getPixelAt (bodyPixel.x, bodyPixel.y), Palette::panel, 0));
}

// The darkest pixel of the letter is the text colour.
juce::Colour letterColour (const juce::Image& image)
{
    auto darkest = juce::Colours::white;

    // Only x 8 to 19 and y 8 to 21 are scanned, the middle of the 28 by 26 button. Because the
    // search starts from white, any darker pixel in that area replaces it.
    for (int y = 8; y < 22; ++y)
        for (int x = 8; x < 20; ++x)
            if (image.getPixelAt (x, y).getPerceivedBrightness() < darkest.getPerceivedBrightness())
                darkest = image.getPixelAt (x, y);

    return darkest;
}

// One look: whether the slot holds a snapshot, and the letter colour, dot-centre colour and
// outline tint expected for it.
struct LookCase
{
    bool hasSnapshot;
    juce::Colour letter;
    juce::Colour dotCentre;
    bool greenOutline;
};

TEST_F (MorphSlotButtonTest, FilledAndEmptySlotsLookDifferent)
{
    const LookCase cases[] = { { true, Palette::ink, Palette::sage, true },
                               { false, Palette::brown, Palette::panel, false } };

    for (const auto& c : cases)
    {
        button.hasSnapshot = c.hasSnapshot;
        const auto image = EditorTest::render (button);
        // Pixel (1, 13) lies on the left edge at mid-height. The outline check only asks whether
        // its green exceeds its red.
        const auto outline = image.getPixelAt (1, 13);

        // The letter is matched with a tolerance of 12, while the dot uses coloursMatch without a
        // tolerance argument.
        EXPECT_TRUE (EditorTest::coloursMatch (letterColour (image), c.letter, 12)) << "snapshot " << c.hasSnapshot;
        EXPECT_TRUE (EditorTest::coloursMatch (image.getPixelAt (dotCentrePixel.x, dotCentrePixel.y), c.dotCentre))
            << "snapshot " << c.hasSnapshot;
        EXPECT_EQ (outline.getGreen() > outline.getRed(), c.greenOutline) << "snapshot " << c.hasSnapshot;
    }
}

TEST_F (MorphSlotButtonTest, SaveScreenshots)
{
    // The empty look is rendered first, then the filled one, each saved under its own name;
    // nothing is asserted.
    for (const auto filled : { false, true })
    {
        button.hasSnapshot = filled;
        EditorTest::saveScreenshot (EditorTest::render (button, 4.0f), filled ? "slot-filled" : "slot-empty");
    }
}
} // namespace
