/*
 * Checks the editor content's layout at its logical size against a table of expected rectangles.
 * The test class records placements through helpers for single controls, evenly stepped arrays and
 * rows of distinct controls. The main test then compares each placement with the actual bounds and
 * checks that the table covers every child exactly once, the envelope DEPTH caption being the one
 * child left out. Two further tests pin that caption's own rectangle and the shared centres of
 * controls that take turns in one spot.
 */
#include "ContentFixture.h"

#include <set>
#include <vector>

namespace
{
// One expected rectangle, with a name for failure messages and the control it belongs to.
struct Placement
{
    juce::String name;
    const juce::Component* control;
    juce::Rectangle<int> bounds;
};

class ContentLayoutTest : public ContentFixture
{
protected:
    // Only records the expectation; bounds are compared later, in one pass.
    void expect (const juce::String& name, const juce::Component& control, int x, int y, int w, int h)
    {
        placements.push_back ({ name, &control, { x, y, w, h } });
    }

    // Element i is expected at (x + dx·i, y + dy·i) with a fixed size; probe target box 2, for
    // example, at 650, 104 + 50·2 = 204.
    template <typename Array>
    void expectEach (const juce::String& name, const Array& controls, int x, int y, int w, int h, int dx, int dy)
    {
        for (size_t i = 0; i < controls.size(); ++i)
        {
            const auto n = static_cast<int> (i);
            expect (name + "[" + juce::String (n) + "]", controls[i], x + dx * n, y + dy * n, w, h);
        }
    }

    // Distinct controls go left to right at step dx on one y; in the knob row from 623 at step 57,
    // the fourth, mixKnob, sits at 623 + 3·57 = 794.
    void expectRow (const std::vector<std::pair<juce::String, const juce::Component*>>& controls,
                    int x, int y, int w, int h, int dx)
    {
        for (size_t j = 0; j < controls.size(); ++j)
            expect (controls[j].first, *controls[j].second, x + dx * static_cast<int> (j), y, w, h);
    }

    // Filled by the expect helpers while a test builds its table.
    std::vector<Placement> placements;
};

// Every rectangle of the content at 920 × 600, as the layout's reference table gives it.
TEST_F (ContentLayoutTest, EveryControlGetsItsRectangleAtTheLogicalSize)
{
    auto& c = content;
    expect ("randomButton", c.randomButton, 596, 16, 70, 24);
    expect ("presetBox", c.presetBox, 674, 16, 150, 24);
    expect ("fieldView", c.fieldView, 16, 68, 584, 396);
    // The first four tab buttons step by 57 from 617, so the fourth lands at 788 and ends at 843;
    // the fifth is listed apart because it starts at 845 and is 58 wide.
    for (size_t k = 0; k < 4; ++k)
        expect ("tabButtons[" + juce::String (k) + "]", c.tabButtons[k], 617 + 57 * static_cast<int> (k), 69, 55, 22);
    expect ("tabButtons[4]", c.tabButtons[4], 845, 69, 58, 22);

    expectEach ("probeLabels", c.probeLabels, 616, 92, 30, 50, 0, 50);
    expectEach ("probeTargetBoxes", c.probeTargetBoxes, 650, 104, 200, 26, 0, 50);
    expectEach ("probeDepthKnobs", c.probeDepthKnobs, 857, 95, 44, 44, 0, 50);

    expectEach ("edgeConnBoxes", c.edgeConnBoxes, 618, 105, 52, 24, 0, 50);
    expectEach ("edgeReadBoxes", c.edgeReadBoxes, 674, 105, 56, 24, 0, 50);
    expectEach ("edgeTargetBoxes", c.edgeTargetBoxes, 734, 105, 88, 24, 0, 50);
    expectEach ("edgeBendKnobs", c.edgeBendKnobs, 824, 97, 40, 40, 0, 50);
    expectEach ("edgeDepthKnobs", c.edgeDepthKnobs, 864, 97, 40, 40, 0, 50);

    // The scan rows step by 46 rather than the 50 of the probe and edge rows.
    expectEach ("scanLabels", c.scanLabels, 616, 92, 22, 46, 0, 46);
    expectEach ("scanRateKnobs", c.scanRateKnobs, 643, 97, 36, 36, 0, 46);
    // The division box and rate knob of a scan share one slot; the centre test below checks that
    // they line up.
    expectEach ("scanDivBoxes", c.scanDivBoxes, 639, 104, 44, 22, 0, 46);
    expectEach ("scanSyncToggles", c.scanSyncToggles, 685, 104, 20, 22, 0, 46);
    expectEach ("scanTargetBoxes", c.scanTargetBoxes, 709, 103, 78, 24, 0, 46);
    expectEach ("scanDepthKnobs", c.scanDepthKnobs, 792, 97, 36, 36, 0, 46);
    expectEach ("scanDrawButtons", c.scanDrawButtons, 831, 104, 42, 22, 0, 46);
    expectEach ("scanClearButtons", c.scanClearButtons, 875, 104, 28, 22, 0, 46);
    expect ("proxLabel", c.proxLabel, 616, 234, 34, 46);
    expect ("proxPairBox", c.proxPairBox, 652, 245, 52, 24);
    expect ("proxTargetBox", c.proxTargetBox, 709, 245, 108, 24);
    expect ("proxRangeKnob", c.proxRangeKnob, 822, 238, 38, 38);
    expect ("proxDepthKnob", c.proxDepthKnob, 864, 238, 38, 38);

    expect ("envMeter", c.envMeter, 618, 92, 284, 16);
    expectRow ({ { "envSenseKnob", &c.envSenseKnob }, { "envAttackKnob", &c.envAttackKnob },
                 { "envReleaseKnob", &c.envReleaseKnob } }, 643, 118, 42, 42, 96);
    expectRow ({ { "envSenseLabel", &c.envSenseLabel }, { "envAttackLabel", &c.envAttackLabel },
                 { "envReleaseLabel", &c.envReleaseLabel } }, 616, 162, 96, 16, 96);
    expect ("envDepthKnob", c.envDepthKnob, 860, 194, 42, 42);
    expect ("envTargetBox", c.envTargetBox, 619, 203, 236, 24);
    expect ("brimHeader", c.brimHeader, 616, 250, 104, 42);
    expect ("brimEnableToggle", c.brimEnableToggle, 723, 260, 22, 22);
    expect ("brimAmountKnob", c.brimAmountKnob, 861, 250, 34, 34);
    expect ("brimAmountLabel", c.brimAmountLabel, 852, 284, 52, 8);

    expect ("midiOutEnableToggle", c.midiOutEnableToggle, 618, 95, 22, 20);
    expect ("midiOutLabel", c.midiOutLabel, 640, 95, 60, 20);
    expect ("midiOutHighResToggle", c.midiOutHighResToggle, 700, 95, 22, 20);
    expect ("midiOutHighResLabel", c.midiOutHighResLabel, 722, 95, 42, 20);
    expect ("midiOutChanLabel", c.midiOutChanLabel, 764, 95, 20, 20);
    expect ("midiOutChanSlider", c.midiOutChanSlider, 784, 95, 66, 20);
    // Sources 0 to 6 fill the left column and the rest restart at row 0 on the right, so source 9
    // sits at x 762, y 123 + 24·2 = 171.
    for (size_t k = 0; k < OndrilContent::sourceCount; ++k)
    {
        const auto left = k < 7;
        const auto row = static_cast<int> (left ? k : k - 7);
        const auto name = juce::String (k);
        expect ("midiSourceToggles[" + name + "]", c.midiSourceToggles[k], left ? 618 : 762, 123 + 24 * row, 22, 22);
        expect ("midiSourceLabels[" + name + "]", c.midiSourceLabels[k], left ? 640 : 784, 123 + 24 * row, 118, 22);
    }

    expect ("patternHeader", c.patternHeader, 616, 302, 62, 28);
    expect ("patternBox", c.patternBox, 678, 305, 226, 22);
    expectRow ({ { "feedKnob", &c.feedKnob }, { "killKnob", &c.killKnob }, { "flowKnob", &c.flowKnob },
                 { "mixKnob", &c.mixKnob }, { "outputGainKnob", &c.outputGainKnob } }, 623, 332, 42, 42, 57);
    expectRow ({ { "feedLabel", &c.feedLabel }, { "killLabel", &c.killLabel }, { "flowLabel", &c.flowLabel },
                 { "mixLabel", &c.mixLabel }, { "outputGainLabel", &c.outputGainLabel } }, 616, 376, 57, 15, 57);
    expect ("morphEnableToggle", c.morphEnableToggle, 618, 397, 22, 26);
    expect ("morphHeader", c.morphHeader, 640, 397, 56, 26);
    expect ("slotAButton", c.slotAButton, 697, 397, 28, 26);
    expect ("slotBButton", c.slotBButton, 727, 397, 28, 26);
    expect ("morphSlider", c.morphSlider, 764, 397, 138, 26);
    expect ("reseedButton", c.reseedButton, 618, 430, 74, 26);
    expectEach ("lockToggles", c.lockToggles, 700, 426, 24, 18, 24, 0);
    expectEach ("lockLabels", c.lockLabels, 700, 444, 24, 16, 24, 0);
    expect ("autoGainToggle", c.autoGainToggle, 806, 433, 94, 20);

    expect ("filterEnableToggle", c.filterEnableToggle, 16, 484, 26, 22);
    expect ("filterHeader", c.filterHeader, 42, 484, 140, 22);
    expectRow ({ { "filtCutoffKnob", &c.filtCutoffKnob }, { "filtResoKnob", &c.filtResoKnob },
                 { "filtMorphKnob", &c.filtMorphKnob } }, 21, 509, 44, 44, 55);
    expectRow ({ { "filtCutoffLabel", &c.filtCutoffLabel }, { "filtResoLabel", &c.filtResoLabel },
                 { "filtMorphLabel", &c.filtMorphLabel } }, 16, 556, 55, 16, 55);
    expect ("grainEnableToggle", c.grainEnableToggle, 182, 484, 26, 22);
    expect ("grainHeader", c.grainHeader, 208, 484, 196, 22);
    expectRow ({ { "grainSizeKnob", &c.grainSizeKnob }, { "grainDensityKnob", &c.grainDensityKnob },
                 { "grainSpreadKnob", &c.grainSpreadKnob }, { "grainMixKnob", &c.grainMixKnob } }, 187, 509, 44, 44, 55);
    expectRow ({ { "grainSizeLabel", &c.grainSizeLabel }, { "grainDensityLabel", &c.grainDensityLabel },
                 { "grainSpreadLabel", &c.grainSpreadLabel }, { "grainMixLabel", &c.grainMixLabel } }, 182, 556, 55, 16, 55);
    expect ("shiftEnableToggle", c.shiftEnableToggle, 404, 484, 26, 22);
    expect ("shiftHeader", c.shiftHeader, 430, 484, 85, 22);
    expectRow ({ { "shiftHzKnob", &c.shiftHzKnob }, { "shiftMixKnob", &c.shiftMixKnob } }, 409, 509, 44, 44, 55);
    expectRow ({ { "shiftHzLabel", &c.shiftHzLabel }, { "shiftMixLabel", &c.shiftMixLabel } }, 404, 556, 55, 16, 55);
    expect ("spaceEnableToggle", c.spaceEnableToggle, 515, 484, 26, 22);
    expect ("delaySyncToggle", c.delaySyncToggle, 541, 484, 22, 22);
    expect ("spaceHeader", c.spaceHeader, 567, 484, 221, 22);
    expectRow ({ { "delayTimeKnob", &c.delayTimeKnob }, { "delayFeedbackKnob", &c.delayFeedbackKnob },
                 { "delayMixKnob", &c.delayMixKnob }, { "reverbSizeKnob", &c.reverbSizeKnob },
                 { "reverbMixKnob", &c.reverbMixKnob } }, 520, 509, 44, 44, 55);
    expectRow ({ { "delayTimeLabel", &c.delayTimeLabel }, { "delayFeedbackLabel", &c.delayFeedbackLabel },
                 { "delayMixLabel", &c.delayMixLabel }, { "reverbSizeLabel", &c.reverbSizeLabel },
                 { "reverbMixLabel", &c.reverbMixLabel } }, 515, 556, 55, 16, 55);
    // The delay division box sits in the delay time knob's place, as the two take turns by the
    // sync switch.
    expect ("delayDivBox", c.delayDivBox, 512, 520, 60, 22);
    expect ("stereoEnableToggle", c.stereoEnableToggle, 792, 484, 26, 22);
    expect ("stereoHeader", c.stereoHeader, 818, 484, 86, 22);
    expectRow ({ { "stereoWidthKnob", &c.stereoWidthKnob }, { "stereoPanKnob", &c.stereoPanKnob } }, 798, 509, 44, 44, 56);
    expectRow ({ { "stereoWidthLabel", &c.stereoWidthLabel }, { "stereoPanLabel", &c.stereoPanLabel } }, 792, 556, 56, 16, 56);

    // The whole table is built first, then compared against the actual bounds.
    for (const auto& p : placements)
        EXPECT_EQ (p.control->getBounds(), p.bounds) << p.name;

    // Every child but the DEPTH caption is in the table, and no child is in it twice.
    std::set<const juce::Component*> placed;
    // insert fails on a second entry for the same control, which flags a duplicate.
    for (const auto& p : placements)
        EXPECT_TRUE (placed.insert (p.control).second) << p.name << " listed twice";
    for (auto* child : content.getChildren())
        EXPECT_TRUE (child == &content.envDepthLabel || placed.count (child) == 1) << "unplaced child";
    // The caption is the single child left out, so the child count is one more than the
    // placements; a placed control that is not a child makes the counts differ.
    EXPECT_EQ (placed.size() + 1, static_cast<size_t> (content.getNumChildComponents()));
}

// The DEPTH caption sits under its knob, down to the top of the row below, overlapping nothing.
TEST_F (ContentLayoutTest, TheEnvelopeDepthCaptionSitsUnderItsKnob)
{
    // The caption spans y 236 to 250: its knob, at 194 with height 42, ends at 236, and the brim
    // row starts at 250.
    const auto label = content.envDepthLabel.getBounds();
    EXPECT_EQ (label, juce::Rectangle<int> (858, 236, 46, 14));
    for (auto* other : { static_cast<juce::Component*> (&content.envDepthKnob), static_cast<juce::Component*> (&content.envTargetBox),
                         static_cast<juce::Component*> (&content.brimAmountKnob), static_cast<juce::Component*> (&content.brimHeader) })
        EXPECT_FALSE (label.intersects (other->getBounds()));
}

// Controls that take turns in one place share its centre.
TEST_F (ContentLayoutTest, AlternativeControlsShareTheirCentre)
{
    for (size_t i = 0; i < OndrilContent::scanCount; ++i)
    {
        // Rate knob i at (643, 97 + 46i), 36 square, and division box at (639, 104 + 46i), 44 ×
        // 22, both centre on (661, 115 + 46i).
        const juce::Point<int> centre { 661, 115 + 46 * static_cast<int> (i) };
        EXPECT_EQ (content.scanRateKnobs[i].getBounds().getCentre(), centre);
        EXPECT_EQ (content.scanDivBoxes[i].getBounds().getCentre(), centre);
    }
    // The time knob at (520, 509), 44 square, and the division box at (512, 520), 60 × 22, both
    // centre on (542, 531).
    EXPECT_EQ (content.delayTimeKnob.getBounds().getCentre(), juce::Point<int> (542, 531));
    EXPECT_EQ (content.delayDivBox.getBounds().getCentre(), juce::Point<int> (542, 531));
}
} // namespace
