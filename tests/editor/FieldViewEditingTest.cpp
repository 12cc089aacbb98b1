/*
 * Tests that mouse input on a FieldView edits the processor. Pressing within reach of a probe
 * grabs it, and dragging writes its normalised x and y parameters, clamped to the view. While a
 * scan is armed, presses draw a path instead, which is thinned by spacing and committed to the
 * processor only on release. Each case drives press, dragTo and release in that order on a 200 ×
 * 150 view. HostLog records what the processor reports to its listeners.
 */
#include "FieldViewFixture.h"

namespace
{
using Point = juce::Point<float>;

// What the host hears from the processor: each parameter change and any gesture around it.
struct HostLog final : public juce::AudioProcessorListener
{
    explicit HostLog (OndrilAudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        // Records the ID of the parameter at the reported index, so tests compare readable names
        // in the order the host heard them.
        changes.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index])->paramID);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Begin and end both count into one total, so zero means no gesture call of either kind.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    OndrilAudioProcessor& processor;
    juce::StringArray changes;
    int gestures = 0;
};

// Probe 1 in the middle of the view (an exact pixel position), the others in the corners.
class FieldViewProbeDragging : public FieldViewFixture
{
protected:
    FieldViewProbeDragging()
    {
        parkProbes();
        placeProbe (0, middle);
    }

    // The exact centre of the 200 × 150 view, so probe 0 placed here reads (0.5, 0.5).
    const Point middle { 100.0f, 75.0f };
};

struct GrabCase
{
    Point offset;
    int grabbed;
};

// Only a probe strictly within 18 px is grabbed, and it jumps to the pointer.
TEST_F (FieldViewProbeDragging, GrabsWithinEighteenPixelsOnly)
{
    // 17.9 px off the probe on either axis still grabs probe 0. Exactly 18 px grabs nothing (-1),
    // so the reach test is strict.
    const GrabCase cases[] = { { { 17.9f, 0.0f }, 0 }, { { 0.0f, -17.9f }, 0 },
                               { { 18.0f, 0.0f }, -1 }, { { 0.0f, 18.0f }, -1 } };

    for (const auto& c : cases)
    {
        placeProbe (0, middle);
        ASSERT_EQ (view.probePosition (0), middle);
        const auto pointer = middle + c.offset;

        EditorTest::press (view, pointer);
        EXPECT_EQ (view.getGrabbedProbe(), c.grabbed) << "offset " << c.offset.toString();

        EditorTest::dragTo (view, pointer, { 50.0f, 37.5f });
        // (50, 37.5) is (0.25, 0.25) of 200 × 150. When nothing was grabbed, probe 0 keeps its
        // centre value.
        const auto expected = c.grabbed == 0 ? Point (0.25f, 0.25f) : Point (0.5f, 0.5f);
        EXPECT_EQ (probeParameters (0), expected) << "offset " << c.offset.toString();
        EditorTest::release (view, pointer, { 50.0f, 37.5f });
    }
}

struct PickCase
{
    const char* name;
    Point probes[numProbes];
    Point pointer;
    int grabbed;
};

TEST_F (FieldViewProbeDragging, NearestProbeWinsAndTiesGoToTheLowerIndex)
{
    // "tie": probes 1 and 2 share a spot 5 px from the pointer, so 1 wins. "equal distance":
    // probes 0 and 3 are each 10 px away, so 0 wins. "nearest": probe 0 is 7 px away and probe 3
    // is 3 px away, so 3 wins.
    const PickCase cases[] = {
        { "tie", { { 12.0f, 12.0f }, { 100.0f, 75.0f }, { 100.0f, 75.0f }, { 188.0f, 138.0f } }, { 105.0f, 75.0f }, 1 },
        { "equal distance", { { 90.0f, 75.0f }, { 12.0f, 12.0f }, { 12.0f, 138.0f }, { 110.0f, 75.0f } }, { 100.0f, 75.0f }, 0 },
        { "nearest", { { 100.0f, 75.0f }, { 12.0f, 12.0f }, { 12.0f, 138.0f }, { 110.0f, 75.0f } }, { 107.0f, 75.0f }, 3 },
    };

    for (const auto& c : cases)
    {
        for (int k = 0; k < numProbes; ++k)
            placeProbe (k, c.probes[k]);

        EditorTest::press (view, c.pointer);
        EXPECT_EQ (view.getGrabbedProbe(), c.grabbed) << c.name;
        EditorTest::release (view, c.pointer, c.pointer);
    }
}

struct ClampCase
{
    Point dragTo;
    Point expected;
};

TEST_F (FieldViewProbeDragging, DragBeyondTheViewClampsToItsEdges)
{
    // Each axis clamps on its own. (230, 37.5) gives x 1 but keeps y at 37.5 / 150 = 0.25, and
    // (50, -5) gives x 0.25 with y 0.
    const ClampCase cases[] = { { { -30.0f, -40.0f }, { 0.0f, 0.0f } },
                                { { 260.0f, 200.0f }, { 1.0f, 1.0f } },
                                { { 230.0f, 37.5f }, { 1.0f, 0.25f } },
                                { { 50.0f, -5.0f }, { 0.25f, 0.0f } } };

    for (const auto& c : cases)
    {
        placeProbe (0, middle);
        EditorTest::press (view, middle);
        EditorTest::dragTo (view, middle, c.dragTo);
        EXPECT_EQ (probeParameters (0), c.expected) << "drag to " << c.dragTo.toString();
        EditorTest::release (view, middle, c.dragTo);
    }
}

// Hosts hear x before y on every press and drag, even when only x changed, and no gesture.
TEST_F (FieldViewProbeDragging, HostHearsXThenYOnEveryMoveWithoutAGesture)
{
    HostLog host (processor);

    EditorTest::press (view, middle);
    EditorTest::dragTo (view, middle, middle + Point (20.0f, 0.0f));
    EditorTest::release (view, middle, middle + Point (20.0f, 0.0f));

    // The press writes both parameters even though the probe is already under the pointer. A drag
    // of 20 px in x alone reports y again.
    EXPECT_EQ (host.changes, juce::StringArray ({ "p0x", "p0y", "p0x", "p0y" }));
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (FieldViewProbeDragging, ReleaseLetsGoOfTheProbe)
{
    EditorTest::press (view, middle);
    EditorTest::release (view, middle, middle);
    EXPECT_EQ (view.getGrabbedProbe(), -1);

    // The log is attached only after the release, so it can hear only the stray drag.
    HostLog host (processor);
    EditorTest::dragTo (view, middle, { 20.0f, 20.0f });
    EXPECT_TRUE (host.changes.isEmpty());
}

//==============================================================================
// Drawing scan paths

class FieldViewPathDrawing : public FieldViewFixture
{
protected:
    FieldViewPathDrawing()
    {
        parkProbes();
        // The armed scan starts with a two-point path, so a stroke that commits nothing can be
        // told apart from one that commits.
        processor.setScanPath (armed, previousPath);
        view.setArmedScan (armed);
    }

    ScanPath committedPath()
    {
        // Reads the raw path under the processor's scanPathLock.
        const juce::ScopedLock lock (processor.scanPathLock);
        return processor.rawScanPaths[armed];
    }

    static constexpr int armed = 1;
    const ScanPath previousPath { { 0.1f, 0.1f }, { 0.9f, 0.1f } };
};

struct StrokeCase
{
    const char* name;
    std::vector<Point> pixels;
    size_t kept;
};

// Spacing is measured in normalised units (x over the width of 200, y over the height of 150),
// as a distance from the last point kept. A path is committed on release with two points or more.
TEST_F (FieldViewPathDrawing, KeepsPointsAtLeastTwoHundredthsApartAndCommitsTwoOrMore)
{
    // The threshold is 0.02. 3.8 px / 200 = 0.019 is dropped and 4.2 / 200 = 0.021 is kept.
    // Diagonally, 2.8 / 200 and 2.1 / 150 are each 0.014, giving a length of about 0.0198. In 3 px
    // steps, 26 is kept (0.03 from 20), 29 is dropped (0.015 from 26) and 32 is kept, so 3 points
    // remain.
    const StrokeCase cases[] = {
        { "click without drag", { { 20.0f, 30.0f } }, 1 },
        { "0.019 across", { { 20.0f, 30.0f }, { 23.8f, 30.0f } }, 1 },
        { "0.021 across", { { 20.0f, 30.0f }, { 24.2f, 30.0f } }, 2 },
        { "0.019 down", { { 20.0f, 30.0f }, { 20.0f, 32.85f } }, 1 },
        { "0.021 down", { { 20.0f, 30.0f }, { 20.0f, 33.15f } }, 2 },
        { "0.0198 diagonally", { { 20.0f, 30.0f }, { 22.8f, 32.1f } }, 1 },
        { "0.0212 diagonally", { { 20.0f, 30.0f }, { 23.0f, 32.25f } }, 2 },
        { "0.015 steps", { { 20.0f, 30.0f }, { 23.0f, 30.0f }, { 26.0f, 30.0f }, { 29.0f, 30.0f }, { 32.0f, 30.0f } }, 3 },
        { "never leaving the first point", { { 20.0f, 30.0f }, { 22.0f, 31.0f }, { 19.0f, 29.0f }, { 21.0f, 30.0f } }, 1 },
    };

    for (const auto& c : cases)
    {
        processor.setScanPath (armed, previousPath);
        EditorTest::stroke (view, c.pixels);

        const auto& drawn = view.getDrawnPath();
        EXPECT_EQ (drawn.size(), c.kept) << c.name;
        // The first pixel (20, 30) normalises to (0.1, 0.2) and is always kept.
        EXPECT_EQ (drawn.front(), Point (0.1f, 0.2f)) << c.name;
        // A one-point stroke leaves previousPath committed.
        EXPECT_EQ (committedPath(), c.kept >= 2 ? drawn : previousPath) << c.name;
        EXPECT_EQ (view.getArmedScan(), armed) << c.name;
    }
}

TEST_F (FieldViewPathDrawing, PointsOutsideTheViewAreClampedToItsEdges)
{
    // (-20, 75) becomes (0, 0.5), (100, -10) becomes (0.5, 0), and (300, 400) becomes (1, 1).
    EditorTest::stroke (view, { { -20.0f, 75.0f }, { 100.0f, -10.0f }, { 300.0f, 400.0f } });
    EXPECT_EQ (view.getDrawnPath(), ScanPath ({ { 0.0f, 0.5f }, { 0.5f, 0.0f }, { 1.0f, 1.0f } }));
}

// While armed, a press on a probe starts a path instead of grabbing the probe.
TEST_F (FieldViewPathDrawing, ArmedPressesNeverPickProbes)
{
    // Where parkProbes put probe 0.
    const Point onProbe (12.0f, 12.0f);
    HostLog host (processor);

    EditorTest::stroke (view, { onProbe, { 60.0f, 60.0f } });
    EXPECT_EQ (view.getGrabbedProbe(), -1);
    EXPECT_TRUE (host.changes.isEmpty());
    EXPECT_EQ (view.getDrawnPath().size(), 2u);
}

TEST_F (FieldViewPathDrawing, NextPressStartsANewPathThatReplacesTheCommittedOneOnlyOnRelease)
{
    EditorTest::stroke (view, { { 20.0f, 30.0f }, { 100.0f, 30.0f } });
    const auto first = committedPath();
    ASSERT_EQ (first.size(), 2u);

    EditorTest::press (view, { 40.0f, 120.0f });
    // The press discards the earlier drawing and starts over with only (0.2, 0.8).
    EXPECT_EQ (view.getDrawnPath(), ScanPath ({ { 0.2f, 0.8f } }));
    EditorTest::dragTo (view, { 40.0f, 120.0f }, { 140.0f, 120.0f });
    EXPECT_EQ (committedPath(), first) << "replaced before the release";

    EditorTest::release (view, { 40.0f, 120.0f }, { 140.0f, 120.0f });
    // (140, 120) normalises to (0.7, 0.8).
    EXPECT_EQ (committedPath(), ScanPath ({ { 0.2f, 0.8f }, { 0.7f, 0.8f } }));
}

TEST_F (FieldViewPathDrawing, DisarmingForgetsThePathAndRearmingKeepsIt)
{
    EditorTest::stroke (view, { { 20.0f, 30.0f }, { 100.0f, 30.0f } });
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor::CrosshairCursor);

    // Arming another scan keeps the drawn path. Only -1 disarms, which clears it and restores the
    // normal cursor.
    view.setArmedScan (2);
    EXPECT_EQ (view.getDrawnPath().size(), 2u) << "arming another scan keeps the path shown";

    view.setArmedScan (-1);
    EXPECT_EQ (view.getArmedScan(), -1);
    EXPECT_TRUE (view.getDrawnPath().empty());
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor::NormalCursor);
}
} // namespace
