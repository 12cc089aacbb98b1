/*
 * Handles the editor content's responses to clicks and its periodic refresh. This covers switching
 * tabs and showing each page's controls, and swapping scan rate knobs for division boxes while
 * synced. It also mirrors whether each morph slot holds a snapshot, and forwards preset, pattern,
 * randomise and scan-drawing choices to the processor and the field view. selectTab drives
 * showPage and then refreshSyncVisibility, and timerCallback repeats the sync check, so switches
 * changed without a click here are still followed.
 */
#include "editor/OndrilContent.h"

#include "editor/Palette.h"
#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"
#include "engine/PatchValues.h"

namespace
{
const juce::Colour selectedTabText { 0xffffffff };

// A switch counts as on when its raw value is above 0.5. The ID must name an existing parameter,
// because the returned pointer is dereferenced unchecked.
bool isSwitchOn (OndrilAudioProcessor& processor, const juce::String& parameterID)
{
    return processor.parameters.getRawParameterValue (parameterID)->load() > 0.5f;
}
} // namespace

//==============================================================================
void OndrilContent::selectTab (int tab)
{
    // currentTab is stored first because refreshSyncVisibility, at the end, reads it.
    currentTab = tab;

    for (int k = 0; k < numTabs; ++k)
    {
        auto& button = tabButtons[static_cast<size_t> (k)];
        const auto selected = k == tab;
        // The selected tab is drawn red with white text; every other tab goes back to the panel
        // colour with brown text.
        button.setColour (juce::TextButton::buttonColourId, selected ? Palette::red : Palette::panel);
        button.setColour (juce::TextButton::textColourOffId, selected ? selectedTabText : Palette::brown);
    }

    // Every page is shown or hidden on each call, so the previous page's controls disappear
    // without tracking which tab was open before.
    for (int page = 0; page < numTabs; ++page)
        showPage (page, page == tab);

    // Leaving the scan page clears every draw button, so none stays armed while hidden.
    if (tab != scanTab)
        disarmScanDrawing();

    // Runs after showPage because showPage leaves the scan rate knobs and division boxes
    // untouched.
    refreshSyncVisibility();
}

// The scan rate knobs and division boxes are left to refreshSyncVisibility.
void OndrilContent::showPage (int tab, bool visible)
{
    // The fold expression calls setVisible on every argument; showEach does the same for each
    // element of every array it is given.
    const auto show = [visible] (auto&... controls) { (controls.setVisible (visible), ...); };
    const auto showEach = [visible] (auto&... arrays)
    {
        const auto showArray = [visible] (auto& array)
        {
            for (auto& control : array)
                control.setVisible (visible);
        };
        (showArray (arrays), ...);
    };

    switch (tab)
    {
        case probesTab:
            showEach (probeLabels, probeTargetBoxes, probeDepthKnobs);
            break;
        case edgesTab:
            showEach (edgeConnBoxes, edgeReadBoxes, edgeBendKnobs, edgeTargetBoxes, edgeDepthKnobs);
            break;
        case scanTab:
            showEach (scanLabels, scanDrawButtons, scanClearButtons, scanDepthKnobs, scanTargetBoxes, scanSyncToggles);
            show (proxLabel, proxPairBox, proxTargetBox, proxRangeKnob, proxDepthKnob);
            break;
        case envTab:
            show (envMeter, envSenseKnob, envAttackKnob, envReleaseKnob, envDepthKnob, envSenseLabel, envAttackLabel,
                  envReleaseLabel, envDepthLabel, envTargetBox, brimHeader, brimEnableToggle, brimAmountKnob,
                  brimAmountLabel);
            break;
        case midiTab:
            show (midiOutEnableToggle, midiOutLabel, midiOutHighResToggle, midiOutHighResLabel, midiOutChanLabel,
                  midiOutChanSlider);
            showEach (midiSourceToggles, midiSourceLabels);
            break;
        // Any tab number without a case changes nothing.
        default:
            break;
    }
}

void OndrilContent::refreshSyncVisibility()
{
    const auto scanPageShown = currentTab == scanTab;
    for (size_t i = 0; i < scanCount; ++i)
    {
        // The scan's sync switch picks which control of the shared cell shows; when the scan page
        // is not shown, both are hidden.
        const auto synced = isSwitchOn (processor, indexedParameterId ("s", static_cast<int> (i), "sync"));
        scanRateKnobs[i].setVisible (scanPageShown && ! synced);
        scanDivBoxes[i].setVisible (scanPageShown && synced);
    }

    // The delay pair sits in the effect strip, which every tab shows, so it follows its switch
    // whatever the tab.
    const auto delaySynced = isSwitchOn (processor, "delaySync");
    delayTimeKnob.setVisible (! delaySynced);
    delayDivBox.setVisible (delaySynced);
}

// The field view and the envelope meter run their own timers; the bound controls follow their
// attachments.
void OndrilContent::timerCallback()
{
    // Polling follows sync switches however they are changed, not only through clicks here.
    refreshSyncVisibility();
    refreshSnapshotIndicator (slotAButton, 0);
    refreshSnapshotIndicator (slotBButton, 1);
}

void OndrilContent::refreshSnapshotIndicator (MorphSlotButton& button, int slot)
{
    // The slot flag is read with an atomic load; the repaint happens only when the flag differs
    // from what the button last showed, so unchanged ticks do no drawing.
    const auto present = processor.field.snapshotPresent[static_cast<size_t> (slot)].load();
    if (present == button.hasSnapshot)
        return;

    button.hasSnapshot = present;
    button.repaint();
}

//==============================================================================
// The processor ignores an index outside its presets, nothing selected (-1) included.
void OndrilContent::loadSelectedPreset()
{
    processor.loadFactoryPreset (presetBox.getSelectedItemIndex());
}

// Feed first, then Kill, each one host-notified change.
void OndrilContent::applySelectedPattern()
{
    const auto index = patternBox.getSelectedItemIndex();
    // Nothing selected (-1), or an index past the pattern table, returns with no parameter
    // touched.
    if (index < 0 || index >= static_cast<int> (fieldPatterns.size()))
        return;

    const auto& pattern = fieldPatterns[static_cast<size_t> (index)];
    processor.setParameterValue ("feed", pattern.feedRate);
    processor.setParameterValue ("kill", pattern.killRate);
}

void OndrilContent::randomise()
{
    // The four lock toggles go, in order, as the four flags of randomizePatch.
    processor.randomizePatch (lockToggles[0].getToggleState(),
                              lockToggles[1].getToggleState(),
                              lockToggles[2].getToggleState(),
                              lockToggles[3].getToggleState());
}

// The clicked button has already flipped; at most one scan is armed at a time.
void OndrilContent::toggleScanDrawing (int scan)
{
    // The other buttons are cleared with dontSendNotification so their click handlers do not fire
    // and re-enter this method.
    const auto armed = scanDrawButtons[static_cast<size_t> (scan)].getToggleState();
    for (size_t j = 0; j < scanCount; ++j)
        if (static_cast<int> (j) != scan)
            scanDrawButtons[j].setToggleState (false, juce::dontSendNotification);

    // -1 tells the field view that no scan is armed, which is also what disarmScanDrawing sends.
    fieldView.setArmedScan (armed ? scan : -1);
}

void OndrilContent::disarmScanDrawing()
{
    // Called by selectTab whenever the scan page is left.
    for (auto& button : scanDrawButtons)
        button.setToggleState (false, juce::dontSendNotification);
    fieldView.setArmedScan (-1);
}
