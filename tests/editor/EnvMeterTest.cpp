/*
 * Renders the envelope meter at chosen widths and levels and sorts each pixel into panel, bar or
 * outline by its nearest palette colour, so anti-aliased edges still count as one paint. The level
 * is written straight into the processor's envelopeLevel before each render.
 */
#include "EditorTestSupport.h"

#include "editor/EnvMeter.h"
#include "editor/Palette.h"
#include "engine/OndrilAudioProcessor.h"

#include <cmath>

namespace
{
// Which of the meter's three colours a pixel is nearest to.
enum class Paint { panel, bar, outline };

Paint nearestPaint (juce::Colour pixel)
{
    const std::pair<Paint, juce::Colour> paints[] = {
        { Paint::panel, Palette::panel }, { Paint::bar, Palette::red }, { Paint::outline, Palette::outline } };

    // Ties keep the earlier paint, since only a strictly smaller distance replaces the best.
    auto best = paints[0];

    for (const auto& candidate : paints)
        if (EditorTest::colourDistance (pixel, candidate.second) < EditorTest::colourDistance (pixel, best.second))
            best = candidate;

    return best.first;
}

int barPixelsOnMiddleRow (const juce::Image& image)
{
    int count = 0;

    for (int x = 0; x < image.getWidth(); ++x)
        if (nearestPaint (image.getPixelAt (x, image.getHeight() / 2)) == Paint::bar)
            ++count;

    return count;
}

struct MeterCase
{
    int width;
    float level;
    int barPixels;
};

class EnvMeterTest : public ::testing::Test
{
protected:
    juce::Image renderAt (int width, float level)
    {
        processor.envelopeLevel = level;
        // The meter is 16 pixels high, so the middle row counted is row 8.
        meter.setBounds (0, 0, width, 16);
        return EditorTest::render (meter);
    }

    OndrilAudioProcessor processor;
    EnvMeter meter { processor };
};

// The bar runs from the left over the inner width (the meter less one pixel each side).
TEST_F (EnvMeterTest, BarWidthFollowsTheClampedLevel)
{
    // At width 102 the inner width is 100, so level 0.25 gives 25 pixels. Levels above 1 or below
    // 0 clamp to 100 and 0 pixels, and widths 2 and 1 leave no inner width at all.
    const MeterCase cases[] = { { 102, 0.5f, 50 }, { 102, 0.25f, 25 }, { 102, 1.0f, 100 }, { 102, 3.0f, 100 },
                                { 102, 0.0f, 0 }, { 102, -0.4f, 0 }, { 2, 1.0f, 0 }, { 1, 0.7f, 0 } };

    for (const auto& c : cases)
        EXPECT_EQ (barPixelsOnMiddleRow (renderAt (c.width, c.level)), c.barPixels)
            << "width " << c.width << ", level " << c.level;
}

TEST_F (EnvMeterTest, PanelAndOutlineShowAtAnyLevel)
{
    for (const auto level : { 0.0f, 1.0f })
    {
        const auto image = renderAt (102, level);
        // Columns 0 and 101 are the side edges and row 0 is the top edge.
        EXPECT_EQ (nearestPaint (image.getPixelAt (0, 8)), Paint::outline) << "level " << level;
        EXPECT_EQ (nearestPaint (image.getPixelAt (101, 8)), Paint::outline) << "level " << level;
        EXPECT_EQ (nearestPaint (image.getPixelAt (50, 0)), Paint::outline) << "level " << level;
    }

    // At level 0.2 the bar ends near x 20, so x 80 must show the bare panel.
    EXPECT_TRUE (EditorTest::coloursMatch (renderAt (102, 0.2f).getPixelAt (80, 8), Palette::panel));
}

TEST_F (EnvMeterTest, SaveScreenshot)
{
    processor.envelopeLevel = 0.62f;
    meter.setBounds (0, 0, 284, 16);
    EditorTest::saveScreenshot (EditorTest::render (meter, 3.0f), "env-meter");
}
} // namespace
