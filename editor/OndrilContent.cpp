/*
 * The plug-in's main content component: it builds every control of the interface, styles it
 * through Palette and binds it to the processor's parameter tree. The constructor runs one setup
 * function per area (header, field, morph row, pattern row, tabs, then the ENV, MIDI, PROBES,
 * EDGES and SCAN pages and the effect strip), then selects the probes tab, starts the timer and
 * finally installs the look-and-feel. Controls tied to a parameter get an attachment from one of
 * the three attach overloads, which all bind against processor.parameters by parameter ID. Actions
 * that are not parameters, such as reseed, snapshot capture and clear, and scan clearing, call
 * request methods on the processor directly from button callbacks. Each choice box numbers its
 * items from 1, so item ID equals choice index + 1.
 */
#include "editor/OndrilContent.h"

#include "editor/Palette.h"
#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"
#include "engine/PatchValues.h"

#include <BinaryData.h>

namespace
{
// Text colour of a Draw button while it is toggled on, set against the teal "on" fill.
const juce::Colour selectedText { 0xffffffff };

// The lock letters and the lock tooltips share an index k in setupHeaderControls, so entry k of
// each array belongs to the same lock; both arrays hold four entries.
const juce::String lockCaptions[] { "F", "R", "E", "M" };
const juce::String lockTooltips[] {
    "Lock the field (Feed/Kill/Flow + pattern) across rerolls.",
    "Lock the routing (probes, edges, scans, proximity, envelope) across rerolls.",
    "Lock the effects across rerolls.",
    "Lock the morph (enable + amount) across rerolls. Snapshots are always kept."
};
// Caption k goes on tab button k, so this order fixes which tab index each caption names.
const juce::String tabCaptions[] { "PROBES", "EDGES", "SCAN", "ENV", "MIDI" };

// The controller number a source sends on unless the host changes it.
constexpr int firstDefaultController = 20;
} // namespace

// The field view and the envelope meter read from the same processor as the rest of the content,
// so both take it at construction.
OndrilContent::OndrilContent (OndrilAudioProcessor& processorToEdit)
    : processor (processorToEdit),
      fieldView (processorToEdit),
      envMeter (processorToEdit)
{
    // Decoded for each editor rather than kept in the framework's image cache: the cache runs a timer
    // for seconds after the editor closes, and a host that unloads the plug-in within that time
    // would stop it from the wrong thread.
    logoImage = juce::ImageFileFormat::loadFrom (BinaryData::logo_png, static_cast<size_t> (BinaryData::logo_pngSize));
    // Added before every other child, so the field view sits beneath all controls added later in
    // the z-order.
    addAndMakeVisible (fieldView);

    setupHeaderControls();
    setupFieldControls();
    setupMorphRow();
    setupPatternRow();
    setupTabButtons();
    setupEnvPage();
    setupMidiPage();
    setupProbesPage();
    setupEdgesPage();
    setupScanPage();
    setupEffectStrip();

    // Runs after every page's controls have been made, so the first tab selection finds all of
    // them in place.
    selectTab (probesTab);
    startTimer (timerIntervalMs);

    // Last, so that every control, already in place, takes it at once.
    setLookAndFeel (&look);
}

OndrilContent::~OndrilContent()
{
    // The look-and-feel object is a member of this component; clearing it here detaches it before
    // the members are destroyed, so no child is left pointing at a destroyed look-and-feel.
    setLookAndFeel (nullptr);
}

//==============================================================================
// The preset box, RANDOM and the section locks.
void OndrilContent::setupHeaderControls()
{
    // The count is asked again before each item, and an empty name gives no item.
    for (int i = 0; i < processor.getNumFactoryPresets(); ++i)
        presetBox.addItem (processor.getFactoryPresetName (i), i + 1);
    // Factory preset i gets item ID i + 1 because a ComboBox reserves ID 0 for "nothing selected";
    // for example, preset 0 is item 1.
    presetBox.setTextWhenNothingSelected ("Preset");
    Palette::styleComboBox (*this, presetBox);
    // Any change of selection, whether by the user or from code that sends a change notification,
    // goes through loadSelectedPreset.
    presetBox.onChange = [this] { loadSelectedPreset(); };

    randomButton.setButtonText ("RANDOM");
    randomButton.setColour (juce::TextButton::buttonColourId, Palette::panel);
    randomButton.setColour (juce::TextButton::textColourOffId, Palette::red);
    randomButton.setTooltip ("Grow a fresh patch: a new field, routing and effects. Use the F / R / E / M locks to "
                             "keep a section across rerolls.");
    // RANDOM is not bound to a parameter; its click goes straight to randomise.
    randomButton.onClick = [this] { randomise(); };
    addAndMakeVisible (randomButton);

    // All toggles are set up first and all letter labels after them, with toggle k and label k
    // describing the same lock.
    for (size_t k = 0; k < numLocks; ++k)
        setupLockToggle (lockToggles[k], lockTooltips[k]);
    for (size_t k = 0; k < numLocks; ++k)
        Palette::setupSmallLabel (*this, lockLabels[k], lockCaptions[k], Palette::brown);
}

// The five field knobs, Reseed and Auto Gain.
void OndrilContent::setupFieldControls()
{
    // Each entry names the knob, its caption label and text, the member that receives its
    // attachment, the parameter ID and the knob's fill colour; setupBoundKnobs handles them in
    // three passes.
    setupBoundKnobs ({ { feedKnob, feedLabel, "FEED", feedAttachment, "feed", Palette::sage },
                       { killKnob, killLabel, "KILL", killAttachment, "kill", Palette::sage },
                       { flowKnob, flowLabel, "FLOW", flowAttachment, "flow", Palette::sage },
                       { outputGainKnob, outputGainLabel, "GAIN", outputGainAttachment, "outputGain", Palette::red },
                       { mixKnob, mixLabel, "MIX", mixAttachment, "mix", Palette::red } });

    reseedButton.setColour (juce::TextButton::buttonColourId, Palette::panelLight);
    reseedButton.setColour (juce::TextButton::textColourOffId, Palette::ink);
    // Reseed is an action rather than a parameter, so it has no attachment and only asks the
    // processor for a reseed.
    reseedButton.onClick = [this] { processor.requestReseed(); };
    addAndMakeVisible (reseedButton);

    autoGainToggle.setColour (juce::ToggleButton::textColourId, Palette::brown);
    // addBoundControl takes the tooltip and parameter ID and returns the attachment, which is
    // stored so the toggle stays tied to "autoGain" for as long as the member lives.
    autoGainAttachment = addBoundControl (autoGainToggle, "Level-match the wet output to the dry input for fair A/B", "autoGain");
}

// MORPH: the enable switch, the two snapshot slots and the morph amount.
void OndrilContent::setupMorphRow()
{
    Palette::setupSectionHeader (*this, morphHeader, "MORPH");
    morphEnableAttachment = addBoundControl (morphEnableToggle,
                                             "Freeze the field and crossfade between snapshots A and B. Turn off "
                                             "to resume evolving from the morphed state.",
                                             "morphEnable");

    // Slot indexes 0 and 1 are what the processor receives for A and B in requestSnapshotCapture
    // and requestSnapshotClear.
    setupMorphSlot (slotAButton, "A", 0);
    setupMorphSlot (slotBButton, "B", 1);

    // A bare horizontal bar with no text box; the tooltip names the two ends A and B.
    morphSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    morphSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    morphSlider.setColour (juce::Slider::trackColourId, Palette::teal.withAlpha (0.7f));
    morphSlider.setColour (juce::Slider::backgroundColourId, Palette::sand);
    morphSlider.setColour (juce::Slider::thumbColourId, Palette::knobThumb);
    morphAttachment = addBoundControl (morphSlider, "Morph from snapshot A (left) to B (right).", "morph");
}

void OndrilContent::setupPatternRow()
{
    Palette::setupSectionHeader (*this, patternHeader, "PATTERN");
    // Pattern i in fieldPatterns gets item ID i + 1; for example, the third pattern is item 3.
    for (size_t i = 0; i < fieldPatterns.size(); ++i)
        patternBox.addItem (fieldPatterns[i].name, static_cast<int> (i) + 1);
    patternBox.setTextWhenNothingSelected ("Pattern");
    Palette::styleComboBox (*this, patternBox);
    // The pattern box has no attachment; a choice takes effect only through applySelectedPattern.
    patternBox.onChange = [this] { applySelectedPattern(); };
}

void OndrilContent::setupTabButtons()
{
    // All captions are set in a first loop and the click handlers in a second.
    for (int k = 0; k < numTabs; ++k)
        Palette::setupTabButton (*this, tabButtons[static_cast<size_t> (k)], tabCaptions[k]);
    // k is captured by value, so each button selects its own tab; a reference capture would leave
    // every lambda reading the loop variable after the loop has ended.
    for (int k = 0; k < numTabs; ++k)
        tabButtons[static_cast<size_t> (k)].onClick = [this, k] { selectTab (k); };
}

//==============================================================================
void OndrilContent::setupEnvPage()
{
    // The envelope meter belongs to the ENV page and is added along with its knobs.
    addAndMakeVisible (envMeter);

    setupBoundKnobs ({ { envSenseKnob, envSenseLabel, "SENSE", envSenseAttachment, "envSense", Palette::red },
                       { envAttackKnob, envAttackLabel, "ATTACK", envAttackAttachment, "envAttack", Palette::red },
                       { envReleaseKnob, envReleaseLabel, "RELEASE", envReleaseAttachment, "envRelease", Palette::red },
                       { envDepthKnob, envDepthLabel, "DEPTH", envDepthAttachment, "envDepth", Palette::red } });
    setupTargetBox (envTargetBox);
    // The target box is filled by setupTargetBox before it is attached, so the attachment finds an
    // item for every choice index.
    envTargetAttachment = attach ("envTarget", envTargetBox);

    Palette::setupSectionHeader (*this, brimHeader, "BRIMLOW FIELD");
    brimEnableAttachment = addBoundControl (brimEnableToggle,
                                            "When on, incoming MIDI notes inject seeds into the field: pitch maps "
                                            "across X, velocity across Y. Route a MIDI track to Ondril and the "
                                            "field blooms where you play.",
                                            "brimEnable");
    // A list with a single entry, so the amount knob gets the same three-pass setup as the other
    // knobs.
    setupBoundKnobs ({ { brimAmountKnob, brimAmountLabel, "AMOUNT", brimAmountAttachment, "brimAmount", Palette::amber } });
}

void OndrilContent::setupMidiPage()
{
    midiOutEnableAttachment = addBoundControl (midiOutEnableToggle,
                                               "Send the modulation sources out as MIDI CC, so the field can drive "
                                               "other plugins, Max patches or hardware.",
                                               "midiOutEnable");
    Palette::setupSmallLabel (*this, midiOutLabel, "MIDI OUT", Palette::brown);

    midiOutHighResAttachment = addBoundControl (midiOutHighResToggle,
                                                "14-bit high-resolution CC (sends an MSB/LSB pair) for smoother "
                                                "modulation.",
                                                "midiOutHighRes");
    Palette::setupSmallLabel (*this, midiOutHighResLabel, "14-BIT", Palette::brown);

    Palette::setupSmallLabel (*this, midiOutChanLabel, "CH", Palette::brown);

    midiOutChanSlider.setSliderStyle (juce::Slider::IncDecButtons);
    midiOutChanSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 30, 18);
    midiOutChanSlider.setColour (juce::Slider::textBoxTextColourId, Palette::ink);
    midiOutChanSlider.setColour (juce::Slider::textBoxOutlineColourId, Palette::outline);
    midiOutChanSlider.setColour (juce::TextButton::buttonColourId, Palette::panel);
    midiOutChanSlider.setColour (juce::TextButton::textColourOffId, Palette::brown);
    // The channel uses increment and decrement buttons beside a small text box, bound to
    // "midiOutChan".
    midiOutChanAttachment = addBoundControl (midiOutChanSlider, "MIDI output channel.", "midiOutChan");

    // The label shows the source's default controller; no control here binds "mo<k>cc".
    const auto sourceNames = getSourceNames();
    // One toggle and one label per modulation source; each toggle is bound to that source's enable
    // parameter.
    for (size_t k = 0; k < sourceCount; ++k)
    {
        const auto index = static_cast<int> (k);
        addAndMakeVisible (midiSourceToggles[k]);
        midiSourceAttachments[k] = attach (indexedParameterId ("mo", index, "en"), midiSourceToggles[k]);

        // The caption joins the source's name with its default controller, firstDefaultController
        // + index; for example, source 0 reads "CC 20" and source 3 reads "CC 23".
        const auto caption = sourceNames[index] + "  CC " + juce::String (firstDefaultController + index);
        Palette::setupSmallLabel (*this, midiSourceLabels[k], caption, Palette::brown);
        // Left-justified, unlike the other small labels, so that captions of different lengths
        // line up at their starts.
        midiSourceLabels[k].setJustificationType (juce::Justification::centredLeft);
    }
}

//==============================================================================
void OndrilContent::setupProbesPage()
{
    for (size_t i = 0; i < probeCount; ++i)
    {
        const auto index = static_cast<int> (i);
        // Probe captions count from 1: index 0 reads "P1", and both the caption and the depth knob
        // take the probe's own colour.
        Palette::setupSmallLabel (*this, probeLabels[i], "P" + juce::String (index + 1), probeColour (index));
        setupTargetBox (probeTargetBoxes[i]);
        Palette::setupKnob (*this, probeDepthKnobs[i], probeColour (index));
        probeTargetAttachments[i] = attach (indexedParameterId ("p", index, "target"), probeTargetBoxes[i]);
        probeDepthAttachments[i] = attach (indexedParameterId ("p", index, "depth"), probeDepthKnobs[i]);
    }
}

void OndrilContent::setupEdgesPage()
{
    for (size_t i = 0; i < edgeCount; ++i)
    {
        const auto index = static_cast<int> (i);
        // Each edge has a connection box and a read box, each filled from its own list of names,
        // and a target box; these are attached below in the same order.
        setupChoiceBox (edgeConnBoxes[i], getEdgeLinkNames());
        setupChoiceBox (edgeReadBoxes[i], getEdgeReadNames());
        setupTargetBox (edgeTargetBoxes[i]);
        Palette::setupKnob (*this, edgeBendKnobs[i], Palette::cream);
        Palette::setupKnob (*this, edgeDepthKnobs[i], Palette::cream);
        edgeBendKnobs[i].setTooltip ("Bend - curve the edge's path through the field");
        edgeDepthKnobs[i].setTooltip ("Depth - how much this edge modulates its target");

        edgeConnAttachments[i] = attach (indexedParameterId ("e", index, "conn"), edgeConnBoxes[i]);
        edgeReadAttachments[i] = attach (indexedParameterId ("e", index, "read"), edgeReadBoxes[i]);
        edgeTargetAttachments[i] = attach (indexedParameterId ("e", index, "target"), edgeTargetBoxes[i]);
        edgeBendAttachments[i] = attach (indexedParameterId ("e", index, "bend"), edgeBendKnobs[i]);
        edgeDepthAttachments[i] = attach (indexedParameterId ("e", index, "depth"), edgeDepthKnobs[i]);
    }
}

void OndrilContent::setupScanPage()
{
    for (size_t i = 0; i < scanCount; ++i)
    {
        const auto index = static_cast<int> (i);
        const auto colour = scanColour (index);
        Palette::setupSmallLabel (*this, scanLabels[i], "S" + juce::String (index + 1), colour);

        auto& draw = scanDrawButtons[i];
        draw.setButtonText ("Draw");
        // The Draw button toggles its own state on each click, so its colour shows whether drawing
        // is armed; toggleScanDrawing then gets the scan index.
        draw.setClickingTogglesState (true);
        draw.setColour (juce::TextButton::buttonColourId, Palette::panel);
        draw.setColour (juce::TextButton::buttonOnColourId, Palette::teal);
        draw.setColour (juce::TextButton::textColourOffId, Palette::brown);
        draw.setColour (juce::TextButton::textColourOnId, selectedText);
        draw.setTooltip ("Arm, then drag on the field to draw this scan's path");
        draw.onClick = [this, index] { toggleScanDrawing (index); };
        addAndMakeVisible (draw);

        auto& clear = scanClearButtons[i];
        clear.setButtonText ("Clr");
        clear.setColour (juce::TextButton::buttonColourId, Palette::panel);
        clear.setColour (juce::TextButton::textColourOffId, Palette::brown);
        // Clearing a drawn path is an action on the processor, not a parameter, so this button has
        // no attachment.
        clear.onClick = [this, index] { processor.clearScanPath (index); };
        addAndMakeVisible (clear);

        scanSyncToggles[i].setColour (juce::ToggleButton::tickColourId, colour);
        // Tick colour is set before binding, so the sync toggle takes its scan's colour as soon as
        // it is shown.
        scanSyncAttachments[i] = addBoundControl (scanSyncToggles[i],
                                                  "Sync rate to host tempo (the Rate knob then picks the note division)",
                                                  indexedParameterId ("s", index, "sync"));

        Palette::setupKnob (*this, scanRateKnobs[i], Palette::teal);
        Palette::setupKnob (*this, scanDepthKnobs[i], Palette::teal);
        scanRateKnobs[i].setTooltip ("Scan rate (how fast the dot travels the path)");
        scanDepthKnobs[i].setTooltip ("Scan depth (how much it modulates its target)");
        setupTargetBox (scanTargetBoxes[i]);
        scanRateAttachments[i] = attach (indexedParameterId ("s", index, "rate"), scanRateKnobs[i]);
        scanDepthAttachments[i] = attach (indexedParameterId ("s", index, "depth"), scanDepthKnobs[i]);
        scanTargetAttachments[i] = attach (indexedParameterId ("s", index, "target"), scanTargetBoxes[i]);

        // The division box is attached after the rate knob; the sync tooltip says the Rate knob
        // picks the note division when sync is on.
        setupDivisionBox (scanDivBoxes[i]);
        scanDivAttachments[i] = attach (indexedParameterId ("s", index, "div"), scanDivBoxes[i]);
    }

    Palette::setupSmallLabel (*this, proxLabel, "PROX", Palette::brown);
    // The proximity source is one pair of scans, chosen from the names of the scan pairs.
    setupChoiceBox (proxPairBox, getScanPairNames());
    setupTargetBox (proxTargetBox);
    Palette::setupKnob (*this, proxRangeKnob, Palette::cream);
    Palette::setupKnob (*this, proxDepthKnob, Palette::cream);
    proxRangeKnob.setTooltip ("Proximity range (how close the dots must be to count as near)");
    proxDepthKnob.setTooltip ("Proximity depth (how much it modulates its target)");
    proxPairAttachment = attach ("proxPair", proxPairBox);
    proxTargetAttachment = attach ("proxTarget", proxTargetBox);
    proxRangeAttachment = attach ("proxRange", proxRangeKnob);
    proxDepthAttachment = attach ("proxDepth", proxDepthKnob);
}

//==============================================================================
void OndrilContent::setupEffectStrip()
{
    // Each call builds one section in the same order (header, knobs, then enable switch), with the
    // knobs coloured by section.
    setupEffectSection (filterHeader, "FILTER",
                        { { filtCutoffKnob, filtCutoffLabel, "CUTOFF", filtCutoffAttachment, "filtCutoff", Palette::red },
                          { filtResoKnob, filtResoLabel, "RESO", filtResoAttachment, "filtReso", Palette::red },
                          { filtMorphKnob, filtMorphLabel, "MORPH", filtMorphAttachment, "filtMorph", Palette::red } },
                        filterEnableToggle, filterEnableAttachment, "filterEnable");

    setupEffectSection (grainHeader, "GRANULAR",
                        { { grainSizeKnob, grainSizeLabel, "SIZE", grainSizeAttachment, "grainSize", Palette::teal },
                          { grainDensityKnob, grainDensityLabel, "DENSITY", grainDensityAttachment, "grainDensity", Palette::teal },
                          { grainSpreadKnob, grainSpreadLabel, "SPREAD", grainSpreadAttachment, "grainSpread", Palette::teal },
                          { grainMixKnob, grainMixLabel, "MIX", grainMixAttachment, "grainMix", Palette::teal } },
                        grainEnableToggle, grainEnableAttachment, "grainEnable");

    setupEffectSection (shiftHeader, "SHIFT",
                        { { shiftHzKnob, shiftHzLabel, "SHIFT", shiftHzAttachment, "shiftHz", Palette::red },
                          { shiftMixKnob, shiftMixLabel, "MIX", shiftMixAttachment, "shiftMix", Palette::red } },
                        shiftEnableToggle, shiftEnableAttachment, "shiftEnable");

    setupEffectSection (spaceHeader, "SPACE",
                        { { delayTimeKnob, delayTimeLabel, "TIME", delayTimeAttachment, "delayTime", Palette::amber },
                          { delayFeedbackKnob, delayFeedbackLabel, "FBK", delayFeedbackAttachment, "delayFeedback", Palette::amber },
                          { delayMixKnob, delayMixLabel, "DLY MIX", delayMixAttachment, "delayMix", Palette::amber },
                          { reverbSizeKnob, reverbSizeLabel, "VERB", reverbSizeAttachment, "reverbSize", Palette::amber },
                          { reverbMixKnob, reverbMixLabel, "VRB MIX", reverbMixAttachment, "reverbMix", Palette::amber } },
                        spaceEnableToggle, spaceEnableAttachment, "spaceEnable");
    // Delay sync and its division box belong to SPACE but fall outside setupEffectSection, so they
    // are set up here after that section.
    delaySyncToggle.setColour (juce::ToggleButton::tickColourId, Palette::amber);
    delaySyncAttachment = addBoundControl (delaySyncToggle, "Sync delay time to host tempo", "delaySync");
    setupDivisionBox (delayDivBox);
    delayDivAttachment = attach ("delayDiv", delayDivBox);

    setupEffectSection (stereoHeader, "STEREO",
                        { { stereoWidthKnob, stereoWidthLabel, "WIDTH", stereoWidthAttachment, "stereoWidth", Palette::sage },
                          { stereoPanKnob, stereoPanLabel, "PAN", stereoPanAttachment, "stereoPan", Palette::sage } },
                        stereoEnableToggle, stereoEnableAttachment, "stereoEnable");
}

// A section of the strip: its header, its knobs, their captions and bindings, then its switch.
void OndrilContent::setupEffectSection (juce::Label& header, const juce::String& title, std::initializer_list<BoundKnob> knobs,
                                        juce::ToggleButton& enableToggle, std::unique_ptr<ButtonAttachment>& enableAttachment,
                                        const juce::String& enableID)
{
    // The header is made first, so the section's controls follow it in the component's child
    // order.
    Palette::setupSectionHeader (*this, header, title);
    setupBoundKnobs (knobs);
    addAndMakeVisible (enableToggle);
    // The enable switch is attached only after it is added, and the attachment goes into the
    // member the caller passed by reference.
    enableAttachment = attach (enableID, enableToggle);
}

// The knobs, then their captions, then their bindings.
void OndrilContent::setupBoundKnobs (std::initializer_list<BoundKnob> knobs)
{
    // k is a const reference, yet its fields refer to the content's members, so setting
    // k.attachment fills the real attachment member; the attachments are made last, once each knob
    // is styled and its label is in place.
    for (const auto& k : knobs)
        Palette::setupKnob (*this, k.knob, k.fill);
    for (const auto& k : knobs)
        Palette::setupSmallLabel (*this, k.label, k.caption, Palette::brown);
    for (const auto& k : knobs)
        k.attachment = attach (k.parameterID, k.knob);
}

//==============================================================================
void OndrilContent::setupLockToggle (juce::ToggleButton& toggle, const juce::String& tooltip)
{
    // Lock toggles show no text of their own; the letter comes from the matching lock label.
    toggle.setButtonText ({});
    toggle.setTooltip (tooltip);
    addAndMakeVisible (toggle);
}

void OndrilContent::setupMorphSlot (MorphSlotButton& button, const juce::String& letter, int slot)
{
    button.setButtonText (letter);
    button.setTooltip ("Click: capture the current field into snapshot " + letter
                       + " (overwrites). Right-click or Alt-click: clear it.");
    // Both callbacks capture the slot index by value; MorphSlotButton calls onCapture on a plain
    // click and onClear on a right-click or Alt-click.
    button.onCapture = [this, slot] { processor.requestSnapshotCapture (slot); };
    button.onClear = [this, slot] { processor.requestSnapshotClear (slot); };
    addAndMakeVisible (button);
}

// Item ID = choice index + 1, as the choice parameters' attachments expect.
void OndrilContent::setupChoiceBox (juce::ComboBox& box, const juce::StringArray& names)
{
    // Starting IDs at 1 maps names {a, b, c} to items 1, 2 and 3, which the choice attachments
    // read as choice indices 0, 1 and 2.
    box.addItemList (names, 1);
    Palette::styleComboBox (*this, box);
}

void OndrilContent::setupTargetBox (juce::ComboBox& box)
{
    setupChoiceBox (box, getTargetNames());
}

void OndrilContent::setupDivisionBox (juce::ComboBox& box)
{
    setupChoiceBox (box, getDivisionNames());
    // Division names are centred in the box, unlike the other choice boxes.
    box.setJustificationType (juce::Justification::centred);
}

std::unique_ptr<OndrilContent::SliderAttachment> OndrilContent::attach (const juce::String& parameterID, juce::Slider& slider)
{
    // The returned pointer owns the attachment; the binding lasts until the caller's member
    // releases it.
    return std::make_unique<SliderAttachment> (processor.parameters, parameterID, slider);
}

std::unique_ptr<OndrilContent::ButtonAttachment> OndrilContent::attach (const juce::String& parameterID, juce::Button& button)
{
    return std::make_unique<ButtonAttachment> (processor.parameters, parameterID, button);
}

std::unique_ptr<OndrilContent::ComboBoxAttachment> OndrilContent::attach (const juce::String& parameterID, juce::ComboBox& box)
{
    return std::make_unique<ComboBoxAttachment> (processor.parameters, parameterID, box);
}
