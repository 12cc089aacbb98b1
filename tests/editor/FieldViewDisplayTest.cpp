/*
 * Tests FieldView's drawing against a processor the fixture owns. It covers the colour ramp for
 * grid values and the RGB field image rebuilt on a timer tick from a grid published through
 * `access`. It also covers the probes, edges, scan paths and heads, proximity line and MIDI-seed
 * ripples drawn over that image. Each test sets parameters with setPlain or writes the processor's
 * output fields directly, and calls timerCallback where the view must pull new data. It then
 * renders the view and samples pixels, comparing colours within a tolerance or checking for
 * background.
 */
#include "FieldViewFixture.h"

#include "engine/Vocabulary.h"

namespace
{
using Point = juce::Point<float>;
using EditorTest::coloursMatch;
using EditorTest::over;

//==============================================================================
// Colour ramp and field image

struct RampCase
{
    float gridValue;
    juce::Colour expected;
};

// Halfway colours are worked out by hand from the palette's channels.
TEST (FieldViewRamp, RunsFromDarkThroughRedAndAmberToCream)
{
    // Grid values are written as 0.45 times a ramp position, so red sits at 0.45, amber at 0.75
    // and cream at 1. Values below 0 clamp to dark, values above 1 to cream, and NaN is expected
    // to give cream.
    const RampCase cases[] = {
        { -1.0f, Palette::fieldDark },
        { 0.0f, Palette::fieldDark },
        { 0.45f * 0.225f, juce::Colour (0x61, 0x32, 0x30) }, // halfway dark to red
        { 0.45f * 0.45f, Palette::red },
        { 0.45f * 0.6f, juce::Colour (0xba, 0x74, 0x49) }, // halfway red to amber
        { 0.45f * 0.75f, Palette::amber },
        { 0.45f * 0.875f, juce::Colour (0xe3, 0xc4, 0x90) }, // halfway amber to cream
        { 0.45f, Palette::cream },
        { 3.0f, Palette::cream },
        { std::nanf (""), Palette::cream },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (coloursMatch (FieldView::rampColour (c.gridValue), c.expected, 1)) << "grid value " << c.gridValue;
}

// The thresholds apply after the division by 0.45: each band ends where the next begins.
TEST (FieldViewRamp, BandsMeetAtTheirThresholds)
{
    for (const auto v : { 0.45f, 0.75f })
    {
        // The colours just below and just above each threshold, 0.002 apart in ramp position, must
        // be within 2 of each other.
        const auto below = FieldView::rampColour (0.45f * (v - 0.001f));
        const auto above = FieldView::rampColour (0.45f * (v + 0.001f));
        EXPECT_TRUE (coloursMatch (below, above, 2)) << "at " << v;
    }
}

class FieldViewImage : public FieldViewFixture
{
protected:
    // A grid whose cell (x, y) holds values[(x + y) % size].
    void publishPattern (int width, int height, const std::vector<float>& values)
    {
        std::vector<float> grid (static_cast<size_t> (width * height));

        // Cells are stored row by row at y * width + x. In a 5-wide grid of four values, cell (4,
        // 2) is index 14 and holds values[6 % 4], that is values[2].
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                grid[static_cast<size_t> (y * width + x)] = values[static_cast<size_t> (x + y) % values.size()];

        access.publishDisplayGrid (std::move (grid), width, height);
    }
};

TEST_F (FieldViewImage, TickMapsEveryCellThroughTheRamp)
{
    const std::vector<float> values { 0.0f, 0.45f * 0.45f, 0.45f * 0.75f, 0.45f };
    publishPattern (5, 3, values);
    view.timerCallback();

    const auto& image = view.getFieldImage();
    ASSERT_TRUE (image.isValid());
    // One pixel per grid cell, so the image has the grid's width and height.
    EXPECT_EQ (image.getFormat(), juce::Image::RGB);
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 5, 3));

    // An exact match: each pixel must hold the ramp colour itself, not a blend.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (image.getPixelAt (x, y), FieldView::rampColour (values[static_cast<size_t> (x + y) % values.size()]))
                << "cell " << x << ", " << y;
}

TEST_F (FieldViewImage, ImageIsReplacedOnlyWhenTheGridSizeChanges)
{
    // With no grid published by the test, the first tick gives an image of the simulation's
    // default size.
    view.timerCallback();
    const auto first = view.getFieldImage();
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, FieldSim::defaultWidth, FieldSim::defaultHeight));

    view.timerCallback();
    // Image == compares the shared pixel data, so equality means the same image was kept and
    // redrawn rather than replaced by an equal copy.
    EXPECT_TRUE (view.getFieldImage() == first) << "same size, new image";

    publishPattern (64, 48, { 0.2f });
    view.timerCallback();
    EXPECT_EQ (view.getFieldImage().getBounds(), juce::Rectangle<int> (0, 0, 64, 48));
}

struct BadGridCase
{
    const char* name;
    int width;
    int height;
    size_t values;
};

TEST_F (FieldViewImage, UnusableGridLeavesTheImageAsItWas)
{
    publishPattern (4, 4, { 0.45f });
    view.timerCallback();
    const auto before = view.getFieldImage();

    // Zero width, zero height, and a 4 × 4 grid given only 15 values are each expected to be
    // ignored.
    const BadGridCase cases[] = { { "zero width", 0, 4, 16 }, { "zero height", 4, 0, 16 }, { "too few values", 4, 4, 15 } };

    for (const auto& c : cases)
    {
        access.publishDisplayGrid (std::vector<float> (c.values, 0.0f), c.width, c.height);
        view.timerCallback();
        EXPECT_TRUE (view.getFieldImage() == before) << c.name;
        // Pixel (1, 1) still cream shows that the earlier all-0.45 grid, not the zeros, is still
        // in the image.
        EXPECT_EQ (view.getFieldImage().getPixelAt (1, 1), Palette::cream) << c.name;
    }
}

// The image fills the view but stays inside its rounded corners.
TEST_F (FieldViewImage, FieldIsClippedToTheRoundedPanel)
{
    parkProbes();
    publishPattern (4, 4, { 0.45f });
    view.timerCallback();
    const auto image = EditorTest::render (view);

    // (100, 75), and (60, 2) near the top edge but away from a corner, show the field; the corner
    // pixels (0, 0) and (199, 149) stay transparent.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (100, 75), Palette::cream));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (60, 2), Palette::cream));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (199, 149).getAlpha(), 0);
}

//==============================================================================
// Probes

class FieldViewProbes : public FieldViewFixture
{
};

// Probe centres on pixel centres, so that the ring covers whole pixels at its four extremes.
TEST_F (FieldViewProbes, RingIsDrawnAtTheParameterPositionInTheProbesColour)
{
    const Point centres[] = { { 40.5f, 30.5f }, { 150.5f, 40.5f }, { 60.5f, 110.5f }, { 140.5f, 100.5f } };

    for (int k = 0; k < numProbes; ++k)
        placeProbe (k, centres[k]);

    const auto image = EditorTest::render (view);

    for (int k = 0; k < numProbes; ++k)
    {
        // The ring is the probe's colour at 0.9 alpha over the dark field, sampled 11 pixels out
        // in four directions; 16 pixels below the centre must be background.
        const auto ring = over (Palette::fieldDark, probeColour (k).withAlpha (0.9f));
        const auto centre = view.probePosition (k);

        for (const auto offset : { Point (11.0f, 0.0f), Point (-11.0f, 0.0f), Point (0.0f, 11.0f), Point (0.0f, -11.0f) })
            EXPECT_TRUE (coloursMatch (pixelAt (image, centre + offset), ring, 4)) << "probe " << k << " at offset " << offset.toString();

        EXPECT_TRUE (isBackground (pixelAt (image, centre + Point (0.0f, 16.0f)))) << "probe " << k;
    }
}

TEST_F (FieldViewProbes, CentreGrowsAndBrightensWithTheProbesOutput)
{
    parkProbes();
    // The probes are 80 pixels apart, so probe 0's larger dot can't reach probe 1's samples.
    placeProbe (0, { 60.5f, 75.5f });
    placeProbe (1, { 140.5f, 75.5f });
    processor.probeOutputs[0] = 1.0f;
    processor.probeOutputs[1] = 0.0f;
    const auto image = EditorTest::render (view);

    // Output 1: an opaque cream dot of radius 6. Output 0: a faint one of radius 2.
    EXPECT_TRUE (coloursMatch (pixelAt (image, view.probePosition (0)), Palette::cream));
    // 4 pixels out lies inside a radius-6 dot but outside a radius-2 one.
    EXPECT_TRUE (coloursMatch (pixelAt (image, view.probePosition (0) + Point (4.0f, 0.0f)), Palette::cream));
    EXPECT_TRUE (coloursMatch (pixelAt (image, view.probePosition (1)), over (Palette::fieldDark, Palette::cream.withAlpha (0.4f)), 3));
    EXPECT_TRUE (isBackground (pixelAt (image, view.probePosition (1) + Point (4.0f, 0.0f))));
}

TEST_F (FieldViewProbes, LabelSitsAboveRightOfEachProbe)
{
    parkProbes();
    placeProbe (2, { 100.0f, 75.0f });
    const auto image = EditorTest::render (view);

    int bright = 0;

    // The box searched spans 9 to 30 pixels right of the probe at x 100 and 4 to 18 pixels above
    // it at y 75. More than 8 pixels brighter than 0.6 count as label text.
    for (int y = 57; y < 71; ++y)
        for (int x = 109; x < 131; ++x)
            if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.6f)
                ++bright;

    EXPECT_GT (bright, 8) << "no label text beside probe 3";
}

//==============================================================================
// Edges

class FieldViewEdges : public FieldViewFixture
{
protected:
    FieldViewEdges()
    {
        // The probes sit at the corners of a 120 × 60 rectangle, so each side pair's midpoint lies
        // at x 100.
        placeProbe (0, { 40.0f, 75.0f });
        placeProbe (1, { 160.0f, 75.0f });
        placeProbe (2, { 40.0f, 135.0f });
        placeProbe (3, { 160.0f, 135.0f });
    }
};

struct EdgeCase
{
    int edge;
    int link;
    float bend;
    float activity;
    Point drawnAt;
    Point clearAt;
};

// P1-P2 runs along y = 75 and P3-P4 along y = 135; a bend of b moves the middle of the curve by
// b / 4 of the view across the edge's direction (towards +y for an edge running to +x).
TEST_F (FieldViewEdges, LinkedEdgeIsABentCurveBetweenItsProbes)
{
    // Link 1 draws P1-P2 and link 6 draws P3-P4, as the drawn points show. Bend 0.4 moves the
    // middle from y 75 to 90 and bend -0.4 to 60. Only the link matters, not the edge slot, so
    // edges 3 and 1 can draw P1-P2.
    const EdgeCase cases[] = {
        { 0, 1, 0.0f, 1.0f, { 100.0f, 75.0f }, { 100.0f, 135.0f } },
        { 2, 6, 0.0f, 1.0f, { 100.0f, 135.0f }, { 100.0f, 75.0f } },
        { 3, 1, 0.4f, 1.0f, { 100.0f, 90.0f }, { 100.0f, 75.0f } },
        { 1, 1, -0.4f, 1.0f, { 100.0f, 60.0f }, { 100.0f, 75.0f } },
    };

    for (const auto& c : cases)
    {
        for (int i = 0; i < numEdges; ++i)
        {
            // Every edge is reset in each case, so a curve set by the previous case can't linger.
            setPlain (indexedParameterId ("e", i, "conn"), i == c.edge ? static_cast<float> (c.link) : 0.0f);
            setPlain (indexedParameterId ("e", i, "bend"), c.bend);
            processor.edgeOutputs[static_cast<size_t> (i)] = i == c.edge ? c.activity : 0.0f;
        }

        const auto image = EditorTest::render (view);
        // Full activity is expected to draw cream at 0.8 alpha over the dark field.
        EXPECT_TRUE (coloursMatch (pixelAt (image, c.drawnAt), over (Palette::fieldDark, Palette::cream.withAlpha (0.8f)), 3))
            << "edge " << c.edge << " link " << c.link << " bend " << c.bend;
        EXPECT_TRUE (isBackground (pixelAt (image, c.clearAt))) << "edge " << c.edge << " link " << c.link << " bend " << c.bend;
    }
}

TEST_F (FieldViewEdges, IdleEdgeIsFaintAndAnUnlinkedOneIsAbsent)
{
    setPlain ("e0conn", 1.0f);
    processor.edgeOutputs[0] = 0.0f;
    const auto faint = pixelAt (EditorTest::render (view), { 100.0f, 75.0f });
    // Linked but idle, the edge must differ from the dark field by more than 10 but less than 40
    // in its largest channel.
    EXPECT_GT (EditorTest::colourDistance (faint, Palette::fieldDark), 10);
    EXPECT_LT (EditorTest::colourDistance (faint, Palette::fieldDark), 40);

    setPlain ("e0conn", 0.0f);
    processor.edgeOutputs[0] = 1.0f;
    EXPECT_TRUE (isBackground (pixelAt (EditorTest::render (view), { 100.0f, 75.0f })));
}

//==============================================================================
// Scan paths, heads and the proximity line

class FieldViewScans : public FieldViewFixture
{
protected:
    FieldViewScans() { parkProbes(); }

    void setPaths (std::initializer_list<ScanPath> paths)
    {
        // Paths go to scans in list order; scans beyond the list keep the paths they had.
        int index = 0;

        for (const auto& path : paths)
            processor.setScanPath (index++, path);
    }

    void setHead (int scan, Point normalised)
    {
        // Head positions are fractions of the view, written straight into the processor.
        processor.scanHeadX[static_cast<size_t> (scan)] = normalised.x;
        processor.scanHeadY[static_cast<size_t> (scan)] = normalised.y;
    }

    // A short path tucked in a corner, away from everything sampled.
    const ScanPath cornerPath { { 0.1f, 0.95f }, { 0.2f, 0.95f } };
};

TEST_F (FieldViewScans, PathIsStrokedInItsScansColour)
{
    // Rows on pixel boundaries, so that a 2-pixel stroke covers the two rows either side whole.
    const float rows[] = { 40.0f / viewHeight, 60.0f / viewHeight, 80.0f / viewHeight };
    setPaths ({ { { 0.3f, rows[0] }, { 0.7f, rows[0] } },
                { { 0.3f, rows[1] }, { 0.7f, rows[1] } },
                { { 0.3f, rows[2] }, { 0.7f, rows[2] } } });

    // The heads sit at x 0.9, away from the samples taken at x 0.5.
    for (int j = 0; j < numScans; ++j)
        setHead (j, { 0.9f, rows[j] });

    const auto image = EditorTest::render (view);

    for (int j = 0; j < numScans; ++j)
        EXPECT_TRUE (coloursMatch (pixelAt (image, toPixels ({ 0.5f, rows[j] })), over (Palette::fieldDark, scanColour (j).withAlpha (0.7f)), 3))
            << "scan " << j;
}

struct HeadCase
{
    const char* name;
    ScanPath path;
    float output;
    bool dotAtCentre;
    bool dotAtFivePixels;
};

// The dot depends on the raw path, even one the engine cannot resample (two identical points).
TEST_F (FieldViewScans, HeadDotShowsForRawPathsOfTwoPointsAndGrowsWithTheOutput)
{
    const Point head (0.5f, 0.5f);
    const HeadCase cases[] = {
        { "two identical points", { { 0.8f, 0.2f }, { 0.8f, 0.2f } }, 0.0f, true, false },
        { "output 1", { { 0.8f, 0.2f }, { 0.8f, 0.2f } }, 1.0f, true, true },
        { "one point", { { 0.8f, 0.2f } }, 1.0f, false, false },
        { "no points", {}, 1.0f, false, false },
    };

    for (const auto& c : cases)
    {
        // Only scan 1 changes between cases, and its head is put at the view's centre, where the
        // dot is looked for.
        processor.setScanPath (1, c.path);
        processor.scanOutputs[1] = c.output;
        setHead (1, head);
        const auto image = EditorTest::render (view);
        const auto centre = toPixels (head);

        EXPECT_EQ (coloursMatch (pixelAt (image, centre), Palette::cream), c.dotAtCentre) << c.name;
        // Five pixels out, a looser tolerance of 8 allows for the dot's anti-aliased rim; only
        // output 1 grows the dot that far.
        EXPECT_EQ (coloursMatch (pixelAt (image, centre + Point (5.0f, 0.0f)), Palette::cream, 8), c.dotAtFivePixels) << c.name;
    }
}

struct ProximityCase
{
    const char* name;
    int pair;
    float proximity;
    bool bothPaths;
    bool drawn;
};

// Heads at S1 (0.1, 0.3), S2 (0.9, 0.3), S3 (0.5, 0.9); the line is looked for halfway between
// the pair's heads.
TEST_F (FieldViewScans, ProximityLineOnlyForAValidPairWithPathsAndAboveOnePercent)
{
    const Point heads[] = { { 0.1f, 0.3f }, { 0.9f, 0.3f }, { 0.5f, 0.9f } };
    const ProximityCase cases[] = {
        { "S1-S2", 1, 0.5f, true, true },
        { "S1-S3", 2, 0.5f, true, true },
        { "S2-S3", 3, 0.5f, true, true },
        { "just above 0.01", 1, 0.02f, true, true },
        { "exactly 0.01", 1, 0.01f, true, false },
        { "pair Off", 0, 0.5f, true, false },
        { "second path missing", 1, 0.5f, false, false },
    };

    for (const auto& c : cases)
    {
        // Only the missing-path case empties the second path; the other scans get the corner path,
        // which keeps away from the sampled middle.
        setPaths ({ cornerPath, c.bothPaths ? cornerPath : ScanPath {}, cornerPath });

        for (int j = 0; j < numScans; ++j)
            setHead (j, heads[j]);

        setPlain ("proxPair", static_cast<float> (c.pair));
        processor.proximityOutput = c.proximity;

        // Pair 0 is Off, and std::max turns it into pair 1, so that case is looked for where the
        // S1-S2 line would be. For S1-S2 the middle is (0.5, 0.3).
        const auto pair = proxScanPairs[static_cast<size_t> (std::max (1, c.pair))];
        const auto middle = toPixels ((heads[pair.first] + heads[pair.second]) / 2.0f);
        const auto pixel = pixelAt (EditorTest::render (view), middle);
        // Drawn means anything but background at the middle; a proximity of exactly 0.01 must draw
        // nothing, so the limit is strict.
        EXPECT_EQ (! isBackground (pixel), c.drawn) << c.name << ": " << pixel.toDisplayString (false);
    }
}

TEST_F (FieldViewScans, PathBeingDrawnShowsInTheArmedScansColour)
{
    view.setArmedScan (1);
    EditorTest::stroke (view, { { 40.0f, 100.0f }, { 100.0f, 100.0f }, { 160.0f, 100.0f } });
    view.setArmedScan (2); // arming another scan recolours the path still shown

    // Committed to scan 1 (amber), and drawn over that at half strength in scan 2's sage.
    const auto committed = over (Palette::fieldDark, Palette::amber.withAlpha (0.7f));
    // (130, 100) lies on the stroke between its second and third points.
    const auto pixel = pixelAt (EditorTest::render (view), { 130.0f, 100.0f });
    EXPECT_TRUE (coloursMatch (pixel, over (committed, Palette::sage.withAlpha (0.5f)), 3));
}

//==============================================================================
// MIDI-seed ripples

class FieldViewRipples : public FieldViewFixture
{
protected:
    FieldViewRipples() { parkProbes(); }

    void seedAt (Point normalised, int seeds = 1)
    {
        // The view notices a seed through a change in seedCounter; the position it reads is the
        // last one written before the tick.
        processor.lastSeedX = normalised.x;
        processor.lastSeedY = normalised.y;
        processor.seedCounter += seeds;
    }

    void ticks (int count)
    {
        for (int t = 0; t < count; ++t)
            view.timerCallback();
    }
};

TEST_F (FieldViewRipples, RippleAgesOneEachTickAndGoesAfterSixteen)
{
    seedAt ({ 0.25f, 0.75f });
    ticks (1);
    ASSERT_EQ (view.getRipples().size(), 1u);
    EXPECT_EQ (view.getRipples()[0].x, 0.25f);
    EXPECT_EQ (view.getRipples()[0].y, 0.75f);
    // A ripple is aged 1 on the tick that finds it, so after 16 ticks it is 16, and the 17th tick
    // removes it.
    EXPECT_EQ (view.getRipples()[0].age, 1.0f);

    ticks (15);
    ASSERT_EQ (view.getRipples().size(), 1u);
    EXPECT_EQ (view.getRipples()[0].age, 16.0f);

    ticks (1);
    EXPECT_TRUE (view.getRipples().empty());
}

TEST_F (FieldViewRipples, SeveralSeedsBetweenTicksMakeOneRippleAtTheLast)
{
    seedAt ({ 0.1f, 0.1f });
    seedAt ({ 0.6f, 0.4f }, 4);
    ticks (1);
    ASSERT_EQ (view.getRipples().size(), 1u);
    EXPECT_EQ (view.getRipples()[0].x, 0.6f);
    EXPECT_EQ (view.getRipples()[0].y, 0.4f);

    ticks (1);
    // The counter hasn't changed since the last tick, so no ripple is added.
    EXPECT_EQ (view.getRipples().size(), 1u) << "no new seed, no new ripple";
}

TEST_F (FieldViewRipples, SeventeenSeedsOnConsecutiveTicksLeaveTheNewestSixteen)
{
    for (int s = 0; s < 17; ++s)
    {
        seedAt ({ static_cast<float> (s) / 20.0f, 0.5f });
        ticks (1);
    }

    const auto& ripples = view.getRipples();
    ASSERT_EQ (ripples.size(), FieldView::maxRipples);
    // After 17 ticks the first seed's ripple would be 17 and is gone. The front is seed 1 at age
    // 16 and the back is seed 16 at age 1.
    EXPECT_EQ (ripples.front().x, 1.0f / 20.0f);
    EXPECT_EQ (ripples.front().age, 16.0f);
    EXPECT_EQ (ripples.back().x, 16.0f / 20.0f);
    EXPECT_EQ (ripples.back().age, 1.0f);
}

TEST_F (FieldViewRipples, AViewOpenedAfterSeedingShowsTheLastSeedOnce)
{
    processor.seedCounter = 0;
    seedAt ({ 0.3f, 0.3f }, 7);
    // The counter already stands at 7 when this view is built; two ticks must yield one ripple,
    // not seven and not one per tick.
    FieldView lateView (processor);
    lateView.timerCallback();
    lateView.timerCallback();
    EXPECT_EQ (lateView.getRipples().size(), 1u);
}

struct RippleLookCase
{
    int ticks;
    bool coreVisible;
};

// The bright core fades out a little past half the ripple's life (ages 1 to 8).
TEST_F (FieldViewRipples, CoreShowsForTheFirstEightTicks)
{
    const RippleLookCase cases[] = { { 1, true }, { 8, true }, { 9, false }, { 16, false } };
    const Point centre (100.5f, 75.5f);

    for (const auto& c : cases)
    {
        // A fresh view in each case keeps earlier ripples out of the sample; the seed added below
        // shows on the view's first tick.
        FieldView freshView (processor);
        freshView.setBounds (view.getBounds());
        // The seed sits at the pixel centre (100.5, 75.5), the point sampled.
        seedAt ({ centre.x / viewWidth, centre.y / viewHeight });

        for (int t = 0; t < c.ticks; ++t)
            freshView.timerCallback();

        const auto pixel = pixelAt (EditorTest::render (freshView), centre);
        EXPECT_EQ (! isBackground (pixel), c.coreVisible) << "after " << c.ticks << " ticks";
    }
}

//==============================================================================
// A full scene at the editor's size, scaled by 1.5, for looking at.

class FieldViewScreenshots : public FieldViewFixture
{
};

TEST_F (FieldViewScreenshots, FullSceneAtOneAndAHalfTimes)
{
    view.setBounds (0, 0, 584, 396);
    // Rendered once before any tick or setting, to show the view's initial state.
    EditorTest::saveScreenshot (EditorTest::render (view, 1.5f), "field-view-before-first-tick");

    // After 500 simulation steps, the simulation's own grid is published as the display grid for
    // the next tick.
    processor.field.step (500);
    access.publishDisplayGrid (processor.field.v, processor.field.width, processor.field.height);

    const Point probes[] = { { 0.22f, 0.3f }, { 0.7f, 0.25f }, { 0.35f, 0.72f }, { 0.8f, 0.7f } };
    const float outputs[] = { 0.9f, 0.4f, 0.1f, 0.6f };

    for (int k = 0; k < numProbes; ++k)
    {
        setPlain (indexedParameterId ("p", k, "x"), probes[k].x);
        setPlain (indexedParameterId ("p", k, "y"), probes[k].y);
        processor.probeOutputs[static_cast<size_t> (k)] = outputs[k];
    }

    setPlain ("e0conn", 1.0f);
    setPlain ("e0bend", 0.5f);
    processor.edgeOutputs[0] = 0.8f;
    setPlain ("e1conn", 6.0f);
    setPlain ("e1bend", -0.3f);
    processor.edgeOutputs[1] = 0.2f;

    processor.setScanPath (0, { { 0.1f, 0.1f }, { 0.3f, 0.15f }, { 0.45f, 0.4f }, { 0.4f, 0.6f } });
    processor.setScanPath (1, { { 0.6f, 0.85f }, { 0.75f, 0.55f }, { 0.9f, 0.85f } });
    processor.scanHeadX[0] = 0.3f;
    processor.scanHeadY[0] = 0.15f;
    processor.scanHeadX[1] = 0.75f;
    processor.scanHeadY[1] = 0.55f;
    processor.scanOutputs[0] = 0.7f;
    processor.scanOutputs[1] = 0.2f;
    setPlain ("proxPair", 1.0f);
    processor.proximityOutput = 0.6f;

    // Two seeds a tick apart: after the five ticks below, their ripples are aged 6 and 5.
    processor.lastSeedX = 0.55f;
    processor.lastSeedY = 0.35f;
    processor.seedCounter += 1;
    view.timerCallback();
    processor.lastSeedX = 0.15f;
    processor.lastSeedY = 0.8f;
    processor.seedCounter += 1;

    for (int t = 0; t < 5; ++t)
        view.timerCallback();

    view.setArmedScan (2);
    EditorTest::stroke (view, { { 60.0f, 330.0f }, { 150.0f, 300.0f }, { 250.0f, 340.0f }, { 330.0f, 310.0f } });

    const auto image = EditorTest::render (view, 1.5f);
    // 584 × 396 rendered at 1.5 gives 876 × 594.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 876, 594));
    EditorTest::saveScreenshot (image, "field-view");
}
} // namespace
