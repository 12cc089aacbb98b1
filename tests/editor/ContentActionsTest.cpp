/*
 * Drives the editor content through clicks, combo selections and timer ticks, then checks what
 * reaches the processor and what the controls show: tab pages, sync alternates, presets and
 * patterns, locked rerolls, snapshot slots, scan drawing, attachments, MIDI labels and tooltips.
 * The test class groups each tab's controls so visibility can be checked page by page, and a
 * processor listener records, in order, which parameter changes the host is told of. Snapshot
 * flags reach the indicators only after a processed block and then a timer tick, so those tests
 * call processOneBlock before timerCallback.
 */
#include "ContentFixture.h"
#include "../ProcessorTestAccess.h"

#include "editor/Palette.h"
#include "engine/ParameterLayout.h"
#include "engine/PatchValues.h"

#include <vector>

namespace
{
using Controls = std::vector<const juce::Component*>;

// Appends the address of every element of each array, in argument order, through a comma fold that
// invokes one lambda per array.
template <typename... Arrays>
void addEach (Controls& controls, const Arrays&... arrays)
{
    (..., [&controls] (const auto& array) { for (const auto& control : array) controls.push_back (&control); } (arrays));
}

// Records, in order, the parameters whose changes reach the host.
class HostNotifications final : public juce::AudioProcessorListener
{
public:
    // Registers on construction and unregisters on destruction, so an instance must not outlive
    // the processor it holds by reference.
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotifications() override { processor.removeListener (this); }

    // Only RangedAudioParameter changes are recorded, by ID; the value is ignored, so tests check
    // which parameters changed and in what order.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
            changedIds.add (parameter->getParameterID());
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Public so tests can read it and clear it between actions.
    juce::StringArray changedIds;

private:
    juce::AudioProcessor& processor;
};

class ContentActionsTest : public ContentFixture
{
protected:
    // Each routing page's controls, the rate knobs and division boxes of the scans aside.
    Controls pageControls (int tab) const
    {
        const auto& c = content;
        Controls controls;
        switch (tab)
        {
            case OndrilContent::probesTab:
                addEach (controls, c.probeLabels, c.probeTargetBoxes, c.probeDepthKnobs);
                break;
            case OndrilContent::edgesTab:
                addEach (controls, c.edgeConnBoxes, c.edgeReadBoxes, c.edgeTargetBoxes, c.edgeBendKnobs, c.edgeDepthKnobs);
                break;
            case OndrilContent::scanTab:
                addEach (controls, c.scanLabels, c.scanDrawButtons, c.scanClearButtons, c.scanSyncToggles,
                         c.scanDepthKnobs, c.scanTargetBoxes);
                // The proximity row shares the SCAN page with the three scan rows.
                controls.insert (controls.end(), { &c.proxLabel, &c.proxPairBox, &c.proxTargetBox, &c.proxRangeKnob,
                                                   &c.proxDepthKnob });
                break;
            case OndrilContent::envTab:
                // These pages are listed control by control, so the list is assigned outright; the
                // MIDI page then appends its two source arrays.
                controls = { &c.envMeter, &c.envSenseKnob, &c.envAttackKnob, &c.envReleaseKnob, &c.envDepthKnob,
                             &c.envSenseLabel, &c.envAttackLabel, &c.envReleaseLabel, &c.envDepthLabel,
                             &c.envTargetBox, &c.brimHeader, &c.brimEnableToggle, &c.brimAmountKnob, &c.brimAmountLabel };
                break;
            case OndrilContent::midiTab:
                controls = { &c.midiOutEnableToggle, &c.midiOutLabel, &c.midiOutHighResToggle, &c.midiOutHighResLabel,
                             &c.midiOutChanLabel, &c.midiOutChanSlider };
                addEach (controls, c.midiSourceToggles, c.midiSourceLabels);
                break;
            // Any other tab number yields an empty list.
            default:
                break;
        }
        return controls;
    }

    // Gathers the controls whose visibility follows a sync switch as well as the page: each scan's
    // rate knob and division box, and the delay's time knob and division box.
    Controls syncedControls() const
    {
        Controls controls;
        addEach (controls, content.scanRateKnobs, content.scanDivBoxes);
        controls.insert (controls.end(), { &content.delayTimeKnob, &content.delayDivBox });
        return controls;
    }

    // Searches every page list; a control found on none counts as off the pages.
    bool onSomePage (const juce::Component* control) const
    {
        for (int tab = 0; tab < OndrilContent::numTabs; ++tab)
            for (auto* member : pageControls (tab))
                if (member == control)
                    return true;
        return false;
    }

    // Passes the centre as both the press point and the release point, with the given buttons and
    // modifiers.
    static void click (juce::Component& control, juce::ModifierKeys mods = EditorTest::leftButton)
    {
        const auto centre = control.getLocalBounds().getCentre().toFloat();
        EditorTest::press (control, centre, mods);
        EditorTest::release (control, centre, centre, mods);
    }

    // Prepares at 48 kHz with 64-sample blocks and runs one cleared stereo block with an empty
    // MIDI buffer, the step that lets the engine act on the editor's snapshot requests.
    void processOneBlock()
    {
        processor.prepareToPlay (48000.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // One toggle state per Draw button, in scan order, for comparison with a literal vector.
    std::vector<bool> drawStates() const
    {
        std::vector<bool> states;
        for (const auto& button : content.scanDrawButtons)
            states.push_back (button.getToggleState());
        return states;
    }
};

TEST_F (ContentActionsTest, ANewContentShowsTheProbesPageWithEverythingOff)
{
    EXPECT_EQ (content.currentTab, OndrilContent::probesTab);
    for (const auto& lock : content.lockToggles)
        EXPECT_FALSE (lock.getToggleState());
    EXPECT_EQ (drawStates(), std::vector<bool> (3, false));
    // An armed scan of -1 means no scan is set for drawing.
    EXPECT_EQ (content.fieldView.getArmedScan(), -1);
    // Id 0 means nothing is selected, so each box shows its placeholder text.
    EXPECT_EQ (content.presetBox.getSelectedId(), 0);
    EXPECT_EQ (content.presetBox.getTextWhenNothingSelected(), "Preset");
    EXPECT_EQ (content.patternBox.getSelectedId(), 0);
    EXPECT_EQ (content.patternBox.getTextWhenNothingSelected(), "Pattern");
    EXPECT_TRUE (content.isTimerRunning());
    EXPECT_EQ (content.getTimerInterval(), OndrilContent::timerIntervalMs);
}

// Each tab shows its own page and hides the other four; everything off the pages stays visible.
TEST_F (ContentActionsTest, EachTabShowsExactlyItsPage)
{
    for (int tab = 0; tab < OndrilContent::numTabs; ++tab)
    {
        // Clicking the tab button rather than calling selectTab also exercises the button's
        // handler.
        click (content.tabButtons[static_cast<size_t> (tab)]);
        ASSERT_EQ (content.currentTab, tab);

        for (int page = 0; page < OndrilContent::numTabs; ++page)
            for (auto* control : pageControls (page))
                EXPECT_EQ (control->isVisible(), page == tab) << "tab " << tab << ", control of page " << page;

        const auto synced = syncedControls();
        for (auto* child : content.getChildren())
        {
            // A child on no page and not tied to a sync switch must be visible on every tab; the
            // sync-tied controls are checked by the next test.
            const auto alwaysShown = ! onSomePage (child) && std::find (synced.begin(), synced.end(), child) == synced.end();
            EXPECT_TRUE (! alwaysShown || child->isVisible()) << "tab " << tab;
        }

        for (size_t k = 0; k < content.tabButtons.size(); ++k)
        {
            const auto selected = static_cast<int> (k) == tab;
            const auto& button = content.tabButtons[k];
            // The selected tab is red with white text; every other tab uses the panel colour with
            // brown text.
            EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), selected ? Palette::red : Palette::panel);
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId),
                       selected ? juce::Colour (0xffffffff) : Palette::brown);
        }
    }
}

// Per scan and for the delay, the sync switch picks the rate knob or the division box; the scans'
// controls show only on the SCAN page, the delay's on every page.
TEST_F (ContentActionsTest, SyncSwitchesPickTheRateKnobOrTheDivisionBox)
{
    // Sync goes on for scan 1 and for the delay; the timer tick then applies both switches to
    // visibility.
    setPlain ("s1sync", 1.0f);
    setPlain ("delaySync", 1.0f);
    content.timerCallback();

    for (int tab = 0; tab < OndrilContent::numTabs; ++tab)
    {
        content.selectTab (tab);
        const auto scanPage = tab == OndrilContent::scanTab;
        for (size_t i = 0; i < OndrilContent::scanCount; ++i)
        {
            // Scan 1 shows its division box in place of its rate knob, and no scan control shows
            // off the SCAN page.
            EXPECT_EQ (content.scanRateKnobs[i].isVisible(), scanPage && i != 1) << "tab " << tab << " scan " << i;
            EXPECT_EQ (content.scanDivBoxes[i].isVisible(), scanPage && i == 1) << "tab " << tab << " scan " << i;
        }
        // The delay's pair is on no page, so its choice holds on every tab.
        EXPECT_FALSE (content.delayTimeKnob.isVisible());
        EXPECT_TRUE (content.delayDivBox.isVisible());
    }

    // Switched back by automation, the next tick shows the knobs again.
    setPlain ("s1sync", 0.0f);
    setPlain ("delaySync", 0.0f);
    // The SCAN page is selected so the scan controls can show; the tick then rereads the sync
    // parameters.
    content.selectTab (OndrilContent::scanTab);
    content.timerCallback();
    EXPECT_TRUE (content.scanRateKnobs[1].isVisible());
    EXPECT_FALSE (content.scanDivBoxes[1].isVisible());
    EXPECT_TRUE (content.delayTimeKnob.isVisible());
    EXPECT_FALSE (content.delayDivBox.isVisible());
}

TEST_F (ContentActionsTest, ThePresetBoxLoadsTheChosenPresetAndNothingWhenEmpty)
{
    // A separate processor loaded with preset 2 gives the expected value of every parameter.
    OndrilAudioProcessor reference;
    reference.loadFactoryPreset (2);

    content.presetBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    for (auto* parameter : reference.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        EXPECT_FLOAT_EQ (plainValue (id), reference.parameters.getRawParameterValue (id)->load()) << id;
    }

    // The listener is attached only after the load, so it sees just the effect of deselecting: id
    // 0 must change no parameter.
    HostNotifications notifications (processor);
    content.presetBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_TRUE (notifications.changedIds.isEmpty());
}

TEST_F (ContentActionsTest, APatternSetsFeedThenKillAndNothingWhenEmpty)
{
    HostNotifications notifications (processor);
    // Item index 3 must apply fieldPatterns[3], telling the host of feed before kill and of
    // nothing else.
    content.patternBox.setSelectedItemIndex (3, juce::sendNotificationSync);

    EXPECT_EQ (notifications.changedIds, juce::StringArray ({ "feed", "kill" }));
    EXPECT_NEAR (plainValue ("feed"), fieldPatterns[3].feedRate, 1.0e-6f);
    EXPECT_NEAR (plainValue ("kill"), fieldPatterns[3].killRate, 1.0e-6f);

    notifications.changedIds.clear();
    content.patternBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_TRUE (notifications.changedIds.isEmpty());
}

// Each lock, alone, keeps its own section across rerolls while the others change (the morph
// returns to its default): the toggles reach the randomiser in the order F, R, E, M. A reroll may
// repeat a section's values by chance, so an unlocked section needs to change in one of ten.
TEST_F (ContentActionsTest, RandomPassesTheLocksInOrder)
{
    // One section per lock toggle, in toggle order: the field rates, a sample of routing
    // parameters, a sample of effect parameters, and the morph.
    const juce::StringArray sections[] = { { "feed", "kill" },
                                           { "p0depth", "e1bend", "s2rate" },
                                           { "filtCutoff", "grainSize", "reverbMix" },
                                           { "morph" } };
    const auto valuesOf = [this] (const juce::StringArray& section)
    {
        std::vector<float> values;
        for (const auto& id : section)
            values.push_back (plainValue (id));
        return values;
    };

    for (size_t locked = 0; locked < content.lockToggles.size(); ++locked)
    {
        // Exactly one lock is on per pass; dontSendNotification sets each state without running
        // its handler.
        for (size_t k = 0; k < content.lockToggles.size(); ++k)
            content.lockToggles[k].setToggleState (k == locked, juce::dontSendNotification);
        // The morph is moved off its default first, so a reroll that resets it counts as a change.
        setPlain ("morph", 0.6f);

        std::vector<std::vector<float>> before;
        for (const auto& section : sections)
            before.push_back (valuesOf (section));

        std::vector<bool> changed (std::size (sections), false);
        for (int reroll = 0; reroll < 10; ++reroll)
        {
            click (content.randomButton);
            // The flags latch: a section counts as changed once any reroll leaves it different
            // from its values before the first reroll.
            for (size_t s = 0; s < std::size (sections); ++s)
                changed[s] = changed[s] || valuesOf (sections[s]) != before[s];
        }

        // The locked section must never change, and every other section must change at least once.
        for (size_t s = 0; s < std::size (sections); ++s)
            EXPECT_EQ (changed[s], s != locked) << "lock " << locked << ", section " << s;
    }
}

TEST_F (ContentActionsTest, ReseedAndTheSnapshotSlotsRaiseTheirRequests)
{
    // The access object exposes the processor's request flags, read here with load.
    ProcessorTestAccess access (processor);

    click (content.reseedButton);
    EXPECT_TRUE (access.reseedRequested().load());

    // A left click on slot B raises only B's capture request; index 0 is slot A and 1 is slot B.
    click (content.slotBButton);
    EXPECT_FALSE (access.captureRequested()[0].load());
    EXPECT_TRUE (access.captureRequested()[1].load());

    // A right click on slot A raises only A's clear request.
    click (content.slotAButton, EditorTest::rightButton);
    EXPECT_TRUE (access.clearRequested()[0].load());
    EXPECT_FALSE (access.clearRequested()[1].load());
}

// The indicators follow the engine's snapshot flags at the next tick after the block that acted.
TEST_F (ContentActionsTest, TheTimerShowsWhichSlotsHoldASnapshot)
{
    // The click only raises a capture request, so a tick before any block still shows no snapshot.
    click (content.slotAButton);
    content.timerCallback();
    EXPECT_FALSE (content.slotAButton.hasSnapshot);

    processOneBlock();
    content.timerCallback();
    EXPECT_TRUE (content.slotAButton.hasSnapshot);
    EXPECT_FALSE (content.slotBButton.hasSnapshot);

    // Alt-click clears like a right click; the indicator drops only after the next block and tick.
    click (content.slotAButton, EditorTest::altLeftButton);
    processOneBlock();
    content.timerCallback();
    EXPECT_FALSE (content.slotAButton.hasSnapshot);
}

// At most one Draw button is on; it names the scan the field view draws, until it is clicked
// again, another is clicked or the SCAN page is left.
TEST_F (ContentActionsTest, DrawButtonsArmOneScanAtATime)
{
    content.selectTab (OndrilContent::scanTab);

    click (content.scanDrawButtons[0]);
    EXPECT_EQ (drawStates(), (std::vector<bool> { true, false, false }));
    EXPECT_EQ (content.fieldView.getArmedScan(), 0);

    click (content.scanDrawButtons[1]);
    EXPECT_EQ (drawStates(), (std::vector<bool> { false, true, false }));
    EXPECT_EQ (content.fieldView.getArmedScan(), 1);

    // Clicking the armed button a second time disarms it.
    click (content.scanDrawButtons[1]);
    EXPECT_EQ (drawStates(), (std::vector<bool> { false, false, false }));
    EXPECT_EQ (content.fieldView.getArmedScan(), -1);

    // For each other tab: arm scan 2, leave the page by its tab button, then check that leaving
    // disarmed it and that returning leaves it disarmed.
    for (int tab : { OndrilContent::envTab, OndrilContent::midiTab, OndrilContent::probesTab, OndrilContent::edgesTab })
    {
        content.selectTab (OndrilContent::scanTab);
        click (content.scanDrawButtons[2]);
        ASSERT_EQ (content.fieldView.getArmedScan(), 2);

        click (content.tabButtons[static_cast<size_t> (tab)]);
        EXPECT_EQ (drawStates(), (std::vector<bool> { false, false, false })) << "tab " << tab;
        EXPECT_EQ (content.fieldView.getArmedScan(), -1) << "tab " << tab;

        click (content.tabButtons[OndrilContent::scanTab]);
        EXPECT_EQ (drawStates(), (std::vector<bool> { false, false, false }));
    }
}

TEST_F (ContentActionsTest, ClearRemovesOnlyThePathAndLeavesDrawingArmed)
{
    content.selectTab (OndrilContent::scanTab);
    // Paths on two scans let the test see that clearing scan 2 leaves scan 0's path in place.
    processor.setScanPath (2, { { 0.1f, 0.1f }, { 0.9f, 0.5f }, { 0.2f, 0.8f } });
    processor.setScanPath (0, { { 0.1f, 0.1f }, { 0.9f, 0.5f } });
    click (content.scanDrawButtons[2]);

    click (content.scanClearButtons[2]);

    EXPECT_FALSE (processor.hasScanPath (2));
    EXPECT_TRUE (processor.hasScanPath (0));
    // The Clear button does not stay on after its click.
    EXPECT_FALSE (content.scanClearButtons[2].getToggleState());
    EXPECT_EQ (drawStates(), (std::vector<bool> { false, false, true }));
    EXPECT_EQ (content.fieldView.getArmedScan(), 2);
}

// Host-side changes show in the controls, and the controls move the parameters.
TEST_F (ContentActionsTest, AttachmentsKeepControlsAndParametersInStep)
{
    EXPECT_EQ (content.probeTargetBoxes[0].getText(), "Filter Cutoff");

    // Values are set through the processor; the controls follow without a timer tick.
    setPlain ("p0target", 5.0f);
    setPlain ("feed", 0.05f);
    setPlain ("grainEnable", 1.0f);
    setPlain ("s2div", 7.0f);
    setPlain ("midiOutChan", 9.0f);

    // Choice index 5 shows as combo id 6, since combo ids start at 1 for index 0.
    EXPECT_EQ (content.probeTargetBoxes[0].getSelectedId(), 6);
    EXPECT_NEAR (content.feedKnob.getValue(), 0.05, 1.0e-6);
    EXPECT_TRUE (content.grainEnableToggle.getToggleState());
    // Division index 7 is the last entry, 1/16T.
    EXPECT_EQ (content.scanDivBoxes[2].getText(), "1/16T");
    EXPECT_EQ (content.midiOutChanSlider.getValue(), 9.0);

    // In the other direction, combo id 3 on edge 3's read box stores choice index 2.
    content.edgeReadBoxes[3].setSelectedId (3, juce::sendNotificationSync);
    content.mixKnob.setValue (0.25, juce::sendNotificationSync);
    content.stereoEnableToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (plainValue ("e3read"), 2.0f);
    EXPECT_NEAR (plainValue ("mix"), 0.25f, 1.0e-6f);
    EXPECT_EQ (plainValue ("stereoEnable"), 1.0f);
}

// The MIDI rows name the source and its default controller, whatever the controller is now.
TEST_F (ContentActionsTest, MidiRowsNameTheSourceAndItsDefaultController)
{
    // Changing source 0's controller to 77 must leave its label unchanged.
    setPlain ("mo0cc", 77.0f);
    const auto names = getSourceNames();
    // Each label is the source name, two spaces, then CC 20 plus the source index; source 12,
    // Envelope, gives CC 32.
    for (size_t k = 0; k < OndrilContent::sourceCount; ++k)
        EXPECT_EQ (content.midiSourceLabels[k].getText(), names[static_cast<int> (k)] + "  CC " + juce::String (20 + k));
    EXPECT_EQ (content.midiSourceLabels[0].getText(), "Probe 1  CC 20");
    EXPECT_EQ (content.midiSourceLabels[12].getText(), "Envelope  CC 32");
}

// Tooltips are on exactly the controls that explain themselves through one.
TEST_F (ContentActionsTest, TooltipsAreOnTheirControlsOnly)
{
    auto& c = content;
    Controls withTooltip { &c.randomButton, &c.autoGainToggle, &c.morphEnableToggle, &c.slotAButton, &c.slotBButton,
                           &c.morphSlider, &c.brimEnableToggle, &c.midiOutEnableToggle, &c.midiOutHighResToggle,
                           &c.midiOutChanSlider, &c.proxRangeKnob, &c.proxDepthKnob, &c.delaySyncToggle };
    addEach (withTooltip, c.lockToggles, c.edgeBendKnobs, c.edgeDepthKnobs, c.scanDrawButtons, c.scanSyncToggles,
             c.scanRateKnobs, c.scanDepthKnobs);

    // Every child is checked both ways: listed controls need a non-empty tooltip, all others none,
    // and a child that is not a SettableTooltipClient counts as having none.
    for (auto* child : content.getChildren())
    {
        auto* client = dynamic_cast<juce::SettableTooltipClient*> (child);
        const auto hasTooltip = client != nullptr && client->getTooltip().isNotEmpty();
        const auto expected = std::find (withTooltip.begin(), withTooltip.end(), child) != withTooltip.end();
        EXPECT_EQ (hasTooltip, expected) << child->getName() << " " << (client != nullptr ? client->getTooltip() : "");
    }

    EXPECT_EQ (c.slotBButton.getTooltip(), "Click: capture the current field into snapshot B (overwrites). "
                                           "Right-click or Alt-click: clear it.");
    EXPECT_EQ (c.lockToggles[3].getTooltip(), "Lock the morph (enable + amount) across rerolls. Snapshots are always kept.");
}
} // namespace
