/*
 * Lays out the editor content as fixed integer rectangles: a header with the preset box and random
 * button, and the field view filling the left of the body. A right column holds the tabs, the
 * pages and the field's controls, and an effect strip fills the footer. resized cuts the bounds
 * into these regions and passes each to its own layout method. All five tab pages are placed on
 * the same rectangle and told apart only by visibility. placeKnobColumn and layoutEffectSection
 * put captions under knobs for the field knobs, the envelope page and the effect sections.
 */
#include "editor/OndrilContent.h"

#include <algorithm>

// The content is carved once, at its logical size; the window scales it and never lays it out
// again. All arithmetic is on integers, so the pixels a division leaves over stay empty.
namespace
{
using Area = juce::Rectangle<int>;

// Pixel sizes at the logical size. The right column's width is shared out among the tabs, and
// fieldKnobTop is the height of the knob part above each caption.
constexpr int rightColumnWidth = 288;
constexpr int tabRowHeight = 24;
constexpr int pageHeight = 200;
constexpr int fieldKnobSize = 42;
constexpr int fieldKnobTop = 46;
constexpr int effectKnobSize = 44;

Area centredIn (Area cell, int width, int height)
{
    // Integer centring puts any odd leftover pixel on the right or bottom. A 36-wide knob in a
    // 45-wide cell gets 4 pixels on the left and 5 on the right.
    return cell.withSizeKeepingCentre (width, height);
}

// One knob column cut from the left of `row`: the knob centred in its top part, the caption below.
void placeKnobColumn (Area& row, int columnWidth, int labelHeightLimit, juce::Slider& knob, juce::Label& label)
{
    // The min keeps a column from being wider than what is left of the row, so the last column may
    // come out narrower.
    const auto column = row.removeFromLeft (std::min (columnWidth, row.getWidth()));
    // The knob is centred in the top part. With top 46 and a 42 knob it sits 2 pixels down, and in
    // a 57-wide column it sits 7 pixels in.
    const auto top = std::min (column.getHeight(), fieldKnobTop);
    knob.setBounds (column.getX() + (column.getWidth() - fieldKnobSize) / 2,
                    column.getY() + (top - fieldKnobSize) / 2,
                    fieldKnobSize,
                    fieldKnobSize);
    // The caption takes what lies below the knob part, capped at labelHeightLimit. In a 64-high
    // row that is min (18, 15) = 15.
    label.setBounds (column.getX(), column.getY() + top, column.getWidth(),
                     std::min (column.getHeight() - top, labelHeightLimit));
}
} // namespace

void OndrilContent::resized()
{
    // The header controls are placed from the full width, independently of the body carving below.
    layoutHeader();

    auto area = getLocalBounds();
    area.removeFromTop (headerHeight);
    const auto footer = area.removeFromBottom (footerHeight);
    // The body keeps 16 pixels of margin left and right and 12 top and bottom. The right column
    // comes off the right side, then a 16-pixel gap, and the field view gets the rest.
    auto inner = area.reduced (16, 12);
    const auto rightColumn = inner.removeFromRight (rightColumnWidth);
    inner.removeFromRight (16);
    fieldView.setBounds (inner);

    layoutRightColumn (rightColumn);
    layoutEffectStrip (footer);
}

void OndrilContent::layoutHeader()
{
    const auto width = getWidth();
    // Both controls hang from the right edge. The random button spans width - 324 to width - 254
    // and the preset box spans width - 246 to width - 96, leaving 8 pixels between them.
    presetBox.setBounds (width - 246, 16, 150, 24);
    randomButton.setBounds (width - 324, 16, 70, 24);
}

void OndrilContent::layoutRightColumn (Area column)
{
    auto tabRow = column.removeFromTop (tabRowHeight);
    // 288 pixels over five tabs gives a tabWidth of 57. The first four tabs take 228 pixels, and
    // the last tab gets the remaining 60.
    const auto tabWidth = column.getWidth() / numTabs;
    for (size_t k = 0; k + 1 < tabButtons.size(); ++k)
        tabButtons[k].setBounds (tabRow.removeFromLeft (tabWidth).reduced (1));
    // The last tab takes whatever the row still holds, so the tab row leaves no empty pixels.
    tabButtons.back().setBounds (tabRow.reduced (1));

    // The five pages share one area; each carves its own copy.
    const auto page = column.removeFromTop (pageHeight);
    layoutProbesPage (page);
    layoutEdgesPage (page);
    layoutScanPage (page);
    layoutEnvPage (page);
    layoutMidiPage (page);
    column.removeFromTop (10);

    // The pattern row is 28 high: a 62-wide header, then the box inset 3 pixels top and bottom.
    auto patternRow = column.removeFromTop (28);
    patternHeader.setBounds (patternRow.removeFromLeft (62));
    patternBox.setBounds (patternRow.reduced (0, 3));

    // The knob columns are as wide as the tabs; the last does not take the row's remainder.
    auto knobRow = column.removeFromTop (64);
    // Five columns of 57 cover 285 of the 288 pixels, leaving 3 empty at the right.
    placeKnobColumn (knobRow, tabWidth, 15, feedKnob, feedLabel);
    placeKnobColumn (knobRow, tabWidth, 15, killKnob, killLabel);
    placeKnobColumn (knobRow, tabWidth, 15, flowKnob, flowLabel);
    placeKnobColumn (knobRow, tabWidth, 15, mixKnob, mixLabel);
    placeKnobColumn (knobRow, tabWidth, 15, outputGainKnob, outputGainLabel);

    // The morph row is reduced to 284 x 26. After the 22 toggle, the 56 header, two 30-wide slots
    // and an 8 gap, the slider gets the remaining 138.
    auto morphRow = column.removeFromTop (32).reduced (2, 3);
    morphEnableToggle.setBounds (morphRow.removeFromLeft (22));
    morphHeader.setBounds (morphRow.removeFromLeft (56));
    slotAButton.setBounds (morphRow.removeFromLeft (30).reduced (1, 0));
    slotBButton.setBounds (morphRow.removeFromLeft (30).reduced (1, 0));
    morphRow.removeFromLeft (8);
    morphSlider.setBounds (morphRow);

    auto bottomRow = column.removeFromTop (34);
    // A 74 x 26 button centred in a 78 x 34 cell has 2 pixels at each side and 4 above.
    reseedButton.setBounds (centredIn (bottomRow.removeFromLeft (78), 74, 26));
    bottomRow.removeFromLeft (6);
    for (size_t k = 0; k < numLocks; ++k)
    {
        // Each lock gets a 24-wide cell, with the toggle in its top 18 pixels and the label in the
        // 16 below.
        auto cell = bottomRow.removeFromLeft (24);
        lockToggles[k].setBounds (cell.removeFromTop (18));
        lockLabels[k].setBounds (cell);
    }
    bottomRow.removeFromLeft (6);
    // The auto-gain toggle takes what remains of the row, inset 4 and 7, so it is 20 high in the
    // 34-high row.
    autoGainToggle.setBounds (bottomRow.reduced (4, 7));
}

void OndrilContent::layoutProbesPage (Area page)
{
    for (size_t i = 0; i < probeCount; ++i)
    {
        // Each probe takes a 50-pixel row off the top of its own copy of the 200-pixel page.
        auto row = page.removeFromTop (50);
        probeLabels[i].setBounds (row.removeFromLeft (30));
        probeDepthKnobs[i].setBounds (centredIn (row.removeFromRight (50), 44, 44));
        // The target box fills the space between the label and the knob, inset 12 at top and
        // bottom, so it is 26 of the row's 50 pixels high.
        probeTargetBoxes[i].setBounds (row.reduced (4, 12));
    }
}

void OndrilContent::layoutEdgesPage (Area page)
{
    for (size_t i = 0; i < edgeCount; ++i)
    {
        auto row = page.removeFromTop (50);
        // Boxes inset 13 vertically are 24 high. The depth knob comes off the right first, so it
        // sits right of the bend knob.
        edgeConnBoxes[i].setBounds (row.removeFromLeft (56).reduced (2, 13));
        edgeReadBoxes[i].setBounds (row.removeFromLeft (60).reduced (2, 13));
        edgeDepthKnobs[i].setBounds (centredIn (row.removeFromRight (40), 40, 40));
        edgeBendKnobs[i].setBounds (centredIn (row.removeFromRight (40), 40, 40));
        edgeTargetBoxes[i].setBounds (row.reduced (2, 13));
    }
}

void OndrilContent::layoutScanPage (Area page)
{
    for (size_t i = 0; i < scanCount; ++i)
    {
        // Each scan row is 46 high, and the proximity row follows 4 pixels below the last scan.
        auto row = page.removeFromTop (46);
        scanLabels[i].setBounds (row.removeFromLeft (22));

        // The rate knob and the division box share a cell; only one of them shows.
        const auto rateCell = row.removeFromLeft (46);
        scanRateKnobs[i].setBounds (centredIn (rateCell, 36, 36));
        scanDivBoxes[i].setBounds (centredIn (rateCell, 44, 22));

        scanSyncToggles[i].setBounds (centredIn (row.removeFromLeft (22), 20, 22));
        // Cells taken from the right in this order put the clear button outermost, then the draw
        // button, then the depth knob; the target box gets what lies between.
        scanClearButtons[i].setBounds (centredIn (row.removeFromRight (30), 28, 22));
        scanDrawButtons[i].setBounds (centredIn (row.removeFromRight (44), 42, 22));
        scanDepthKnobs[i].setBounds (centredIn (row.removeFromRight (40), 36, 36));
        scanTargetBoxes[i].setBounds (row.reduced (3, 11));
    }

    page.removeFromTop (4);
    auto row = page.removeFromTop (46);
    proxLabel.setBounds (row.removeFromLeft (34));
    proxPairBox.setBounds (row.removeFromLeft (56).reduced (2, 11));
    proxDepthKnob.setBounds (centredIn (row.removeFromRight (42), 38, 38));
    proxRangeKnob.setBounds (centredIn (row.removeFromRight (42), 38, 38));
    proxTargetBox.setBounds (row.reduced (3, 11));
}

void OndrilContent::layoutEnvPage (Area page)
{
    // A 16-high meter strip, inset 2 at each side, then an 8-pixel gap.
    envMeter.setBounds (page.removeFromTop (16).reduced (2, 0));
    page.removeFromTop (8);

    auto knobRow = page.removeFromTop (66);
    // The column width comes from the page width, which is also the knob row's width: 288 / 3 =
    // 96. A 66-high row leaves each caption min (20, 16) = 16.
    const auto columnWidth = page.getWidth() / 3;
    placeKnobColumn (knobRow, columnWidth, 16, envSenseKnob, envSenseLabel);
    placeKnobColumn (knobRow, columnWidth, 16, envAttackKnob, envAttackLabel);
    placeKnobColumn (knobRow, columnWidth, 16, envReleaseKnob, envReleaseLabel);
    page.removeFromTop (8);

    auto depthRow = page.removeFromTop (50);
    const auto depthCell = depthRow.removeFromRight (46);
    envDepthKnob.setBounds (centredIn (depthCell, 42, 42));
    envTargetBox.setBounds (depthRow.reduced (3, 13));

    // The DEPTH caption sits under its knob, like the other knobs' captions, in the knob's column
    // down to the top of the BRIMLOW FIELD row.
    const auto gapBelow = page.removeFromTop (10);
    // The depth knob, 42 centred in the 50-high cell, sits 4 pixels down. Its caption runs from
    // the knob's bottom to the end of the 10-pixel gap, 4 + 10 = 14 pixels.
    envDepthLabel.setBounds (depthCell.withTop (envDepthKnob.getBottom()).withBottom (gapBelow.getBottom()));

    // The row asks for 50 pixels and gets the 42 that are left.
    auto brimRow = page.removeFromTop (50);
    brimHeader.setBounds (brimRow.removeFromLeft (104));
    brimEnableToggle.setBounds (centredIn (brimRow.removeFromLeft (28), 22, 22));
    auto amountCell = brimRow.removeFromRight (52);
    // In the 42 pixels left, the amount knob takes the top 34 and its label the 8 below.
    brimAmountKnob.setBounds (centredIn (amountCell.removeFromTop (34), 34, 34));
    brimAmountLabel.setBounds (amountCell);
}

void OndrilContent::layoutMidiPage (Area page)
{
    // The top row of 26, reduced by 3 top and bottom, gives 20-high toggles and labels laid left
    // to right.
    auto topRow = page.removeFromTop (26).reduced (2, 3);
    midiOutEnableToggle.setBounds (topRow.removeFromLeft (22));
    midiOutLabel.setBounds (topRow.removeFromLeft (60));
    midiOutHighResToggle.setBounds (topRow.removeFromLeft (22));
    midiOutHighResLabel.setBounds (topRow.removeFromLeft (42));
    midiOutChanLabel.setBounds (topRow.removeFromLeft (20));
    midiOutChanSlider.setBounds (topRow.removeFromLeft (66));
    page.removeFromTop (4);

    // Sources 0..6 in the left column, 7..12 in the right.
    constexpr int rowsPerColumn = 7;
    // After the 26-pixel top row and the 4-pixel gap, the page has 170 pixels. 170 / 7 = 24 per
    // row, leaving 2 empty at the bottom.
    const auto rowHeight = page.getHeight() / rowsPerColumn;
    auto leftColumn = page.removeFromLeft (page.getWidth() / 2);
    auto rightColumn = page;

    for (size_t k = 0; k < sourceCount; ++k)
    {
        auto& column = k < rowsPerColumn ? leftColumn : rightColumn;
        auto cell = column.removeFromTop (rowHeight).reduced (2, 1);
        midiSourceToggles[k].setBounds (cell.removeFromLeft (22));
        midiSourceLabels[k].setBounds (cell);
    }
}

void OndrilContent::layoutEffectStrip (Area footer)
{
    auto strip = footer.reduced (16, 8);
    const auto stripWidth = strip.getWidth();
    // Every width is a share of the strip width captured before any cut. The sections take 3, 4, 2
    // and 5 sixteenths, and STEREO gets the remaining 2 plus the pixels the divisions drop.
    const auto sixteenths = [&strip, stripWidth] (int n) { return strip.removeFromLeft (n * stripWidth / 16); };

    layoutEffectSection (sixteenths (3), filterHeader, filterEnableToggle,
                         { { &filtCutoffKnob, &filtCutoffLabel }, { &filtResoKnob, &filtResoLabel },
                           { &filtMorphKnob, &filtMorphLabel } });
    layoutEffectSection (sixteenths (4), grainHeader, grainEnableToggle,
                         { { &grainSizeKnob, &grainSizeLabel }, { &grainDensityKnob, &grainDensityLabel },
                           { &grainSpreadKnob, &grainSpreadLabel }, { &grainMixKnob, &grainMixLabel } });
    layoutEffectSection (sixteenths (2), shiftHeader, shiftEnableToggle,
                         { { &shiftHzKnob, &shiftHzLabel }, { &shiftMixKnob, &shiftMixLabel } });

    const auto space = sixteenths (5);
    layoutEffectSection (space, spaceHeader, spaceEnableToggle,
                         { { &delayTimeKnob, &delayTimeLabel }, { &delayFeedbackKnob, &delayFeedbackLabel },
                           { &delayMixKnob, &delayMixLabel }, { &reverbSizeKnob, &reverbSizeLabel },
                           { &reverbMixKnob, &reverbMixLabel } });

    // SPACE's sync switch follows its enable switch and pushes the header right; the division box
    // takes the TIME knob's place, centred on it.
    const auto enable = spaceEnableToggle.getBounds();
    // The sync toggle is 22 wide and starts where the enable toggle ends, at the same height.
    delaySyncToggle.setBounds (enable.getRight(), enable.getY(), 22, enable.getHeight());
    const auto headerX = delaySyncToggle.getRight() + 4;
    // The header starts 4 pixels after the sync toggle and ends 4 short of the section's right
    // edge. It is never narrower than 10.
    spaceHeader.setBounds (headerX, enable.getY(), std::max (10, space.getRight() - 4 - headerX), enable.getHeight());
    const auto time = delayTimeKnob.getBounds();
    // The 60 x 22 box is offset by half its size from the TIME knob's centre, so both share a
    // centre.
    delayDivBox.setBounds (time.getX() + time.getWidth() / 2 - 30, time.getY() + time.getHeight() / 2 - 11, 60, 22);

    layoutEffectSection (strip, stereoHeader, stereoEnableToggle,
                         { { &stereoWidthKnob, &stereoWidthLabel }, { &stereoPanKnob, &stereoPanLabel } });
}

void OndrilContent::layoutEffectSection (Area area, juce::Label& header, juce::ToggleButton& enableToggle,
                                         std::vector<KnobWithLabel> knobs)
{
    // Capping the header height by the area height and the toggle width by the area width keeps a
    // small area from producing sizes past its edges.
    const auto top = std::min (area.getHeight(), 22);
    const auto toggleWidth = std::min (area.getWidth(), 26);
    enableToggle.setBounds (area.getX(), area.getY(), toggleWidth, top);
    header.setBounds (area.getX() + toggleWidth, area.getY(), area.getWidth() - toggleWidth, top);

    if (knobs.empty())
        return;

    // An empty knob list returned above, so this never divides by zero. The columns share the
    // width equally, and any remainder is left empty.
    const auto columnWidth = area.getWidth() / static_cast<int> (knobs.size());
    const auto rest = area.getHeight() - top;
    // The knob part is at most 50 high. At full height the 44 knob sits (50 - 44) / 2 = 3 pixels
    // down.
    const auto knobHeight = std::min (rest, 50);
    const auto knobY = area.getY() + top + (knobHeight - effectKnobSize) / 2;
    const auto labelY = area.getY() + top + knobHeight;
    // The caption gets what lies below the knob part, at most 16, and zero when the area is no
    // taller than top + knobHeight.
    const auto labelHeight = std::min (rest - knobHeight, 16);

    auto x = area.getX();
    auto remaining = area.getWidth();
    for (const auto& [knob, label] : knobs)
    {
        // The min clamps each column to the width still unused, so no knob column runs past the
        // area's right edge.
        const auto width = std::min (remaining, columnWidth);
        knob->setBounds (x + (width - effectKnobSize) / 2, knobY, effectKnobSize, effectKnobSize);
        label->setBounds (x, labelY, width, labelHeight);
        x += width;
        remaining -= width;
    }
}
