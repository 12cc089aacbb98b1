#include "EditorTestSupport.h"

#include "editor/OndrilContent.h"
#include "editor/Palette.h"
#include "engine/OndrilAudioProcessor.h"

#include <array>

namespace
{
using EditorTest::coloursMatch;
using EditorTest::over;

constexpr int width = OndrilContent::logicalWidth;
constexpr int height = OndrilContent::logicalHeight;
constexpr int headerLineY = OndrilContent::headerHeight - 1;
constexpr int footerTop = height - OndrilContent::footerHeight;

const juce::Colour headerLine = over (Palette::panel, Palette::outline.withAlpha (juce::uint8 { 153 }));
const juce::Colour footerBand = over (Palette::background, Palette::panel.withAlpha (juce::uint8 { 128 }));
const juce::Colour footerLine = over (footerBand, Palette::outline.withAlpha (juce::uint8 { 153 }));

// Title letter i is centred in the box (firstTitleBox + 26 i, 0, 28, 56).
constexpr int firstTitleBox = width / 2 - 78;
const std::array<juce::Colour, 6> titleColours { Palette::red, Palette::amber, Palette::sage,
                                                 Palette::ink, Palette::red,   Palette::teal };

// Title box i less the two columns it shares with each neighbour, above the header line.
juce::Rectangle<int> titleLetterArea (size_t i)
{
    return { firstTitleBox + 26 * static_cast<int> (i) + 2, 0, 24, headerLineY };
}

const juce::Rectangle<int> logoBox { 16, 12, 32, 32 };
const juce::Colour logoTestColour { 0xff1030e0 };

juce::Image solidImage (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// The pixel of `area` that stands out most from `ground`.
juce::Colour mostDistinctPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    auto best = ground;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto pixel = image.getPixelAt (x, y);
                EditorTest::colourDistance (pixel, ground) > EditorTest::colourDistance (best, ground))
                best = pixel;

    return best;
}

// The columns of `area` that hold a pixel far from `ground`, as a horizontal range.
juce::Range<int> inkedColumns (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    juce::Range<int> columns;

    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (EditorTest::colourDistance (image.getPixelAt (x, y), ground) > 60)
            {
                columns = columns.isEmpty() ? juce::Range<int> (x, x + 1) : columns.getUnionWith (x);
                break;
            }

    return columns;
}

// The content's own painting, with every child hidden so that nothing covers it.
class HeaderPaintingTest : public ::testing::Test
{
protected:
    HeaderPaintingTest()
    {
        content.setBounds (0, 0, width, height);
    }

    juce::Image paintOnly (float scale = 1.0f)
    {
        for (auto* child : content.getChildren())
            child->setVisible (false);

        return EditorTest::render (content, scale);
    }

    OndrilAudioProcessor processor;
    OndrilContent content { processor };
};

TEST_F (HeaderPaintingTest, HeaderBandIsPanelWhereNothingIsDrawnOnIt)
{
    const auto image = paintOnly();
    // Left of the logo, between the maker text and the sprout, under the buttons, right of the version.
    const juce::Point<int> points[] = { { 4, 4 }, { 8, 50 }, { 300, 8 }, { 560, 48 }, { 630, 28 }, { 760, 6 }, { 914, 52 } };

    for (const auto point : points)
        EXPECT_TRUE (coloursMatch (image.getPixelAt (point.x, point.y), Palette::panel)) << point.toString();
}

// Each band line is one translucent row: the rows next to it keep the band's own colour.
TEST_F (HeaderPaintingTest, BandLinesAreSingleTranslucentRows)
{
    struct Row
    {
        int y;
        juce::Colour expected;
    };

    const auto image = paintOnly();
    const Row rows[] = { { headerLineY - 1, Palette::panel },  { headerLineY, headerLine },
                         { headerLineY + 1, Palette::background }, { footerTop - 1, Palette::background },
                         { footerTop, footerLine },             { footerTop + 1, footerBand } };

    for (const auto& row : rows)
        for (const auto x : { 0, 200, 459, 700, width - 1 })
            EXPECT_TRUE (coloursMatch (image.getPixelAt (x, row.y), row.expected)) << "x " << x << ", y " << row.y;
}

TEST_F (HeaderPaintingTest, FooterBandLiesMidwayBetweenBackgroundAndPanel)
{
    const auto image = paintOnly();
    const auto midway = Palette::background.interpolatedWith (Palette::panel, 0.5f);

    for (const auto y : { footerTop + 1, 530, height - 1 })
        for (const auto x : { 0, 460, width - 1 })
        {
            const auto pixel = image.getPixelAt (x, y);
            EXPECT_TRUE (coloursMatch (pixel, footerBand)) << "x " << x << ", y " << y;
            EXPECT_TRUE (coloursMatch (pixel, midway, 2)) << "x " << x << ", y " << y;
        }

    EXPECT_TRUE (coloursMatch (image.getPixelAt (460, 300), Palette::background)) << "the body between the bands";
}

// The fully covered pixels of each letter carry its colour; antialiased edges only lie between it
// and the panel, so the pixel that stands out most from the panel is a covered one.
TEST_F (HeaderPaintingTest, TitleLettersTakeTheirOwnColours)
{
    const auto image = paintOnly();

    for (size_t i = 0; i < titleColours.size(); ++i)
        EXPECT_TRUE (coloursMatch (mostDistinctPixel (image, titleLetterArea (i), Palette::panel), titleColours[i]))
            << "letter " << i;
}

// The letters stand 26 pixels apart, centre to centre, whatever the widths of their glyphs.
TEST_F (HeaderPaintingTest, TitleLettersAreCentredInTheirBoxes)
{
    const auto image = paintOnly();

    for (size_t i = 0; i < titleColours.size(); ++i)
    {
        const auto area = titleLetterArea (i);
        const auto inked = inkedColumns (image, area, Palette::panel);
        ASSERT_FALSE (inked.isEmpty()) << "letter " << i;
        EXPECT_NEAR (0.5 * (inked.getStart() + inked.getEnd()), area.getCentreX(), 2.0) << "letter " << i;
    }
}

TEST_F (HeaderPaintingTest, EmbeddedLogoIsLoadedAndDrawn)
{
    ASSERT_TRUE (content.logoImage.isValid());
    EXPECT_EQ (content.logoImage.getBounds(), juce::Rectangle<int> (0, 0, 100, 100));

    const auto image = paintOnly();
    EXPECT_GT (EditorTest::colourDistance (mostDistinctPixel (image, logoBox, Palette::panel), Palette::panel), 60);
}

// A stand-in logo of one colour shows where the painting puts the image and that it is drawn
// opaque, whatever the drawing before it left in the context.
TEST_F (HeaderPaintingTest, LogoFitsCentredInItsSquare)
{
    struct LogoCase
    {
        int imageWidth, imageHeight;
        juce::Rectangle<int> drawn;
    };

    const LogoCase cases[] = { { 100, 100, logoBox }, { 200, 100, { 16, 20, 32, 16 } }, { 50, 100, { 24, 12, 16, 32 } } };

    for (const auto& c : cases)
    {
        content.logoImage = solidImage (c.imageWidth, c.imageHeight, logoTestColour);
        const auto image = paintOnly();
        const auto inside = c.drawn.reduced (1);
        const auto around = c.drawn.expanded (1);

        for (const auto point : { inside.getTopLeft(), inside.getBottomRight() - juce::Point<int> (1, 1), inside.getCentre() })
            EXPECT_TRUE (coloursMatch (image.getPixelAt (point.x, point.y), logoTestColour))
                << c.imageWidth << " x " << c.imageHeight << " at " << point.toString();

        for (const auto point : { around.getTopLeft(), around.getBottomRight() - juce::Point<int> (1, 1) })
            EXPECT_TRUE (coloursMatch (image.getPixelAt (point.x, point.y), Palette::panel))
                << c.imageWidth << " x " << c.imageHeight << " at " << point.toString();
    }
}

TEST_F (HeaderPaintingTest, WithoutLogoTheSquareStaysPanel)
{
    content.logoImage = {};
    const auto image = paintOnly();
    EXPECT_TRUE (coloursMatch (mostDistinctPixel (image, logoBox, Palette::panel), Palette::panel));
}

// The painting reads nothing of the processor: changing its state and ticking the content leaves
// every painted pixel as it was.
TEST_F (HeaderPaintingTest, PaintingDoesNotFollowTheProcessor)
{
    const auto before = paintOnly();

    processor.setParameterValue ("feed", 0.05f);
    processor.setParameterValue ("mix", 0.1f);
    content.selectTab (OndrilContent::midiTab);
    content.timerCallback();
    const auto after = paintOnly();

    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3)
            ASSERT_EQ (before.getPixelAt (x, y), after.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (HeaderPaintingTest, SaveScreenshots)
{
    EditorTest::saveScreenshot (EditorTest::render (content), "content");
    EditorTest::saveScreenshot (EditorTest::render (content, 1.5f), "content-1.5x");

    const auto zoomedHeader = EditorTest::render (content, 3.0f);
    EditorTest::saveScreenshot (zoomedHeader.getClippedImage ({ 0, 0, 3 * 600, 3 * OndrilContent::headerHeight }),
                                "header-3x");
    EditorTest::saveScreenshot (paintOnly(), "content-painting-only");
}

//==============================================================================
class HeaderPaintingLeafTest : public ::testing::Test
{
protected:
    static constexpr int imageSide = 48;

    juce::Image leaf (juce::Point<float> base, juce::Point<float> tip, float leafWidth)
    {
        juce::Image image (juce::Image::ARGB, imageSide, imageSide, true);
        juce::Graphics g (image);
        drawLeaf (g, base, tip, leafWidth, leafColour);
        return image;
    }

    static bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    static juce::Colour pixelAt (const juce::Image& image, juce::Point<float> point)
    {
        return image.getPixelAt (juce::roundToInt (point.x - 0.5f), juce::roundToInt (point.y - 0.5f));
    }

    const juce::Colour leafColour { Palette::sage };
};

TEST_F (HeaderPaintingLeafTest, LeafWithoutLengthDrawsNothing)
{
    const juce::Point<float> base { 24.0f, 24.0f };

    for (const auto tip : { base, base + juce::Point<float> (0.0005f, 0.0f), base + juce::Point<float> (0.0f, -0.0009f) })
        EXPECT_TRUE (isBlank (leaf (base, tip, 6.0f))) << "tip " << tip.toString();
}

// At its middle the leaf reaches half its bulge to each side of the line from base to tip, and it
// ends at the two points.
TEST_F (HeaderPaintingLeafTest, LeafFillsAroundItsMidpointOnBothSides)
{
    struct LeafCase
    {
        juce::Point<float> base, tip;
    };

    constexpr float bulge = 10.0f;
    const LeafCase cases[] = { { { 24.0f, 42.0f }, { 24.0f, 6.0f } },
                               { { 6.0f, 24.0f }, { 42.0f, 24.0f } },
                               { { 38.0f, 38.0f }, { 10.0f, 10.0f } } };

    for (const auto& c : cases)
    {
        const auto image = leaf (c.base, c.tip, bulge);
        const auto middle = (c.base + c.tip) * 0.5f;
        const auto along = (c.tip - c.base) / c.base.getDistanceFrom (c.tip);
        const juce::Point<float> across { -along.y, along.x };
        const auto where = c.base.toString() + " to " + c.tip.toString();

        EXPECT_TRUE (coloursMatch (pixelAt (image, middle), leafColour)) << where;

        for (const auto side : { -1.0f, 1.0f })
        {
            EXPECT_TRUE (coloursMatch (pixelAt (image, middle + across * (side * 3.5f)), leafColour)) << where;
            EXPECT_EQ (pixelAt (image, middle + across * (side * 6.5f)).getAlpha(), 0) << where;
        }

        EXPECT_EQ (pixelAt (image, c.tip + along * 2.0f).getAlpha(), 0) << where;
        EXPECT_EQ (pixelAt (image, c.base - along * 2.0f).getAlpha(), 0) << where;
    }
}
} // namespace
