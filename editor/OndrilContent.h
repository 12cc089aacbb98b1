/*
 * Declares the editor's content component: one fixed logical layout holding a header, a field
 * view, morph and pattern rows, five tabbed routing pages (probes, edges, scan, env, midi) and an
 * effect strip of five sections. Each control that stands for a parameter is paired with an owning
 * attachment pointer filled by one of the three attach overloads. The private setup methods build
 * and bind the controls, and the layout methods place them within the logical bounds. The
 * component is also a juce::Timer, with timerCallback as its periodic hook. A free drawLeaf
 * function for the header icon is declared alongside.
 */
#pragma once

#include "editor/ContentLook.h"
#include "editor/EnvMeter.h"
#include "editor/FieldView.h"
#include "editor/MorphSlotButton.h"
#include "engine/Vocabulary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

// Only a reference to the processor is kept, so a forward declaration is enough here.
class OndrilAudioProcessor;

// Everything the editor shows, laid out once at the logical size 920 × 600; the window scales it.
// Owns every control, binds those that stand for parameters, and wires the rest to the processor.
//
// The controls are public so that the window's tests can reach them by name. Each attachment is
// declared after the control it binds, so that it lets go of the control before the control goes.
class OndrilContent final : public juce::Component,
                            public juce::Timer
{
public:
    static constexpr int logicalWidth = 920;
    static constexpr int logicalHeight = 600;
    // Together with footerHeight this takes 180 of the 600 logical rows, leaving 420 between them.
    static constexpr int headerHeight = 56;
    static constexpr int footerHeight = 124;
    // A 66 ms period gives about 15 ticks per second.
    static constexpr int timerIntervalMs = 66;

    // The values double as indices into tabButtons, whose size is numTabs. They are the numbering
    // that currentTab and selectTab use.
    enum Tab : int
    {
        probesTab,
        edgesTab,
        scanTab,
        envTab,
        midiTab,
        // Keep this entry last so that it equals the count of the tabs before it, which is 5.
        numTabs
    };

    // Stores the reference in `processor`, so the processor must outlive this component.
    explicit OndrilContent (OndrilAudioProcessor& processorToEdit);
    // Members are destroyed in reverse declaration order, which the ordering notes on the
    // attachments and on `look` rely on.
    ~OndrilContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Shows routing page `tab` and hides the other four.
    void selectTab (int tab);

    // Shows each scan's rate knob or division box, and the delay's time knob or division box, as
    // their sync switches say.
    void refreshSyncVisibility();

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    // Fixed-size arrays indexed by tab, lock, probe, edge, scan or source number. The attachment
    // arrays hold one owning pointer per control, and each stays null until it is bound.
    template <size_t n> using Sliders = std::array<juce::Slider, n>;
    template <size_t n> using Labels = std::array<juce::Label, n>;
    template <size_t n> using Boxes = std::array<juce::ComboBox, n>;
    template <size_t n> using Toggles = std::array<juce::ToggleButton, n>;
    template <size_t n> using TextButtons = std::array<juce::TextButton, n>;
    template <size_t n> using SliderAttachments = std::array<std::unique_ptr<SliderAttachment>, n>;
    template <size_t n> using ButtonAttachments = std::array<std::unique_ptr<ButtonAttachment>, n>;
    template <size_t n> using ComboBoxAttachments = std::array<std::unique_ptr<ComboBoxAttachment>, n>;

    // One entry for each of the four letters noted on lockToggles.
    static constexpr size_t numLocks = 4;
    // These are size_t copies of the engine's counts, so they can size the std::array members
    // below.
    static constexpr size_t probeCount = numProbes;
    static constexpr size_t edgeCount = numEdges;
    static constexpr size_t scanCount = numScans;
    static constexpr size_t sourceCount = ModulationSource::count;

    OndrilAudioProcessor& processor;

    // Every control draws with it. Declared before them all so that it outlives them: an open
    // menu keeps a reference to it until its box goes.
    ContentLook look;

    // Top rows and field controls.
    FieldView fieldView;
    juce::Image logoImage;
    juce::ComboBox presetBox;
    juce::TextButton randomButton;
    Toggles<numLocks> lockToggles; // F, R, E, M
    Labels<numLocks> lockLabels;
    juce::Label patternHeader;
    juce::ComboBox patternBox;
    juce::Slider feedKnob, killKnob, flowKnob;
    juce::Slider mixKnob, outputGainKnob;
    juce::Label feedLabel, killLabel, flowLabel, mixLabel, outputGainLabel;
    // One binding for each of the five knobs above, in the same order.
    std::unique_ptr<SliderAttachment> feedAttachment, killAttachment, flowAttachment, mixAttachment, outputGainAttachment;
    juce::TextButton reseedButton { "Reseed" };
    juce::ToggleButton autoGainToggle { "Auto Gain" };
    std::unique_ptr<ButtonAttachment> autoGainAttachment;
    juce::Label morphHeader;
    juce::ToggleButton morphEnableToggle;
    // Each button is tied to one snapshot slot index, which is passed to setupMorphSlot and to
    // refreshSnapshotIndicator.
    MorphSlotButton slotAButton, slotBButton;
    juce::Slider morphSlider;
    std::unique_ptr<ButtonAttachment> morphEnableAttachment;
    std::unique_ptr<SliderAttachment> morphAttachment;
    TextButtons<numTabs> tabButtons;
    // Holds a Tab value and starts on the probes page.
    int currentTab = probesTab;

    // ENV page.
    EnvMeter envMeter;
    juce::Slider envSenseKnob, envAttackKnob, envReleaseKnob, envDepthKnob;
    juce::Label envSenseLabel, envAttackLabel, envReleaseLabel, envDepthLabel;
    juce::ComboBox envTargetBox;
    std::unique_ptr<SliderAttachment> envSenseAttachment, envAttackAttachment, envReleaseAttachment, envDepthAttachment;
    std::unique_ptr<ComboBoxAttachment> envTargetAttachment;
    juce::Label brimHeader;
    juce::Label brimAmountLabel;
    juce::ToggleButton brimEnableToggle;
    juce::Slider brimAmountKnob;
    std::unique_ptr<ButtonAttachment> brimEnableAttachment;
    std::unique_ptr<SliderAttachment> brimAmountAttachment;

    // MIDI page.
    juce::ToggleButton midiOutEnableToggle;
    juce::ToggleButton midiOutHighResToggle;
    juce::Label midiOutLabel, midiOutHighResLabel, midiOutChanLabel;
    juce::Slider midiOutChanSlider;
    std::unique_ptr<ButtonAttachment> midiOutEnableAttachment, midiOutHighResAttachment;
    std::unique_ptr<SliderAttachment> midiOutChanAttachment;
    // One toggle and one label for each modulation source, indexed the same way as
    // ModulationSource::count orders them.
    Toggles<sourceCount> midiSourceToggles;
    Labels<sourceCount> midiSourceLabels;
    ButtonAttachments<sourceCount> midiSourceAttachments;

    // PROBES page.
    Labels<probeCount> probeLabels;
    Boxes<probeCount> probeTargetBoxes;
    Sliders<probeCount> probeDepthKnobs;
    ComboBoxAttachments<probeCount> probeTargetAttachments;
    SliderAttachments<probeCount> probeDepthAttachments;

    // EDGES page.
    Boxes<edgeCount> edgeConnBoxes, edgeReadBoxes, edgeTargetBoxes;
    Sliders<edgeCount> edgeBendKnobs, edgeDepthKnobs;
    ComboBoxAttachments<edgeCount> edgeConnAttachments, edgeReadAttachments, edgeTargetAttachments;
    SliderAttachments<edgeCount> edgeBendAttachments, edgeDepthAttachments;

    // SCAN page.
    Labels<scanCount> scanLabels;
    TextButtons<scanCount> scanDrawButtons, scanClearButtons;
    // The switch at each index decides whether refreshSyncVisibility shows that scan's rate knob
    // or its division box.
    Toggles<scanCount> scanSyncToggles;
    Sliders<scanCount> scanRateKnobs, scanDepthKnobs;
    Boxes<scanCount> scanTargetBoxes;
    SliderAttachments<scanCount> scanRateAttachments, scanDepthAttachments;
    ComboBoxAttachments<scanCount> scanTargetAttachments;
    ButtonAttachments<scanCount> scanSyncAttachments;
    // Each box shares its place with the scanRateKnobs entry of the same index. Only one of the
    // two is shown at a time.
    Boxes<scanCount> scanDivBoxes;
    ComboBoxAttachments<scanCount> scanDivAttachments;
    juce::Label proxLabel;
    juce::ComboBox proxPairBox, proxTargetBox;
    juce::Slider proxRangeKnob, proxDepthKnob;
    std::unique_ptr<ComboBoxAttachment> proxPairAttachment, proxTargetAttachment;
    std::unique_ptr<SliderAttachment> proxRangeAttachment, proxDepthAttachment;

    // Effect strip: FILTER.
    juce::Label filterHeader;
    juce::Slider filtCutoffKnob, filtResoKnob, filtMorphKnob;
    juce::Label filtCutoffLabel, filtResoLabel, filtMorphLabel;
    std::unique_ptr<SliderAttachment> filtCutoffAttachment, filtResoAttachment, filtMorphAttachment;
    juce::ToggleButton filterEnableToggle;
    std::unique_ptr<ButtonAttachment> filterEnableAttachment;

    // GRANULAR.
    juce::Label grainHeader;
    juce::Slider grainSizeKnob, grainDensityKnob, grainSpreadKnob, grainMixKnob;
    juce::Label grainSizeLabel, grainDensityLabel, grainSpreadLabel, grainMixLabel;
    std::unique_ptr<SliderAttachment> grainSizeAttachment, grainDensityAttachment, grainSpreadAttachment, grainMixAttachment;
    juce::ToggleButton grainEnableToggle;
    std::unique_ptr<ButtonAttachment> grainEnableAttachment;

    // SHIFT.
    juce::Label shiftHeader;
    juce::Slider shiftHzKnob, shiftMixKnob;
    juce::Label shiftHzLabel, shiftMixLabel;
    std::unique_ptr<SliderAttachment> shiftHzAttachment, shiftMixAttachment;
    juce::ToggleButton shiftEnableToggle;
    std::unique_ptr<ButtonAttachment> shiftEnableAttachment;

    // SPACE.
    juce::Label spaceHeader;
    juce::Slider delayTimeKnob, delayFeedbackKnob, delayMixKnob, reverbSizeKnob, reverbMixKnob;
    juce::Label delayTimeLabel, delayFeedbackLabel, delayMixLabel, reverbSizeLabel, reverbMixLabel;
    std::unique_ptr<SliderAttachment> delayTimeAttachment, delayFeedbackAttachment, delayMixAttachment,
        reverbSizeAttachment, reverbMixAttachment;
    juce::ToggleButton spaceEnableToggle;
    juce::ToggleButton delaySyncToggle;
    std::unique_ptr<ButtonAttachment> spaceEnableAttachment;
    std::unique_ptr<ButtonAttachment> delaySyncAttachment;
    // This box alternates with delayTimeKnob according to delaySyncToggle.
    juce::ComboBox delayDivBox;
    std::unique_ptr<ComboBoxAttachment> delayDivAttachment;

    // STEREO.
    juce::Label stereoHeader;
    juce::Slider stereoWidthKnob, stereoPanKnob;
    juce::Label stereoWidthLabel, stereoPanLabel;
    std::unique_ptr<SliderAttachment> stereoWidthAttachment, stereoPanAttachment;
    juce::ToggleButton stereoEnableToggle;
    std::unique_ptr<ButtonAttachment> stereoEnableAttachment;

private:
    // A knob with its caption and its binding, as the constructor sets them up.
    struct BoundKnob
    {
        // These are references to members of this component, so a BoundKnob is only fit to live as
        // long as the setupBoundKnobs or setupEffectSection call whose initializer list holds it.
        juce::Slider& knob;
        juce::Label& label;
        const char* caption;
        // Refers to the member that receives the binding, so the setup code can fill it in place.
        std::unique_ptr<SliderAttachment>& attachment;
        const char* parameterID;
        juce::Colour fill;
    };

    // Uses pointers rather than BoundKnob's references, which keeps it copy-assignable for the
    // std::vector that layoutEffectSection takes. It owns nothing.
    struct KnobWithLabel
    {
        juce::Slider* knob;
        juce::Label* label;
    };

    // Construction, in the order the constructor runs it.
    void setupHeaderControls();
    void setupFieldControls();
    void setupMorphRow();
    void setupPatternRow();
    void setupTabButtons();
    void setupEnvPage();
    void setupMidiPage();
    void setupProbesPage();
    void setupEdgesPage();
    void setupScanPage();
    void setupEffectStrip();
    // Sets up one strip section: its header text, its knobs, and an enable toggle bound to
    // enableID through enableAttachment.
    void setupEffectSection (juce::Label& header, const juce::String& title, std::initializer_list<BoundKnob> knobs,
                             juce::ToggleButton& enableToggle, std::unique_ptr<ButtonAttachment>& enableAttachment,
                             const juce::String& enableID);
    void setupBoundKnobs (std::initializer_list<BoundKnob> knobs);

    // Adds a control that explains itself in a tooltip, and binds it.
    template <typename Control>
    auto addBoundControl (Control& control, const juce::String& tooltip, const juce::String& parameterID)
    {
        addAndMakeVisible (control);
        control.setTooltip (tooltip);
        // The auto return type follows whichever attach overload Control selects: a slider gives a
        // SliderAttachment, any button a ButtonAttachment, and a combo box a ComboBoxAttachment.
        return attach (parameterID, control);
    }

    void setupLockToggle (juce::ToggleButton& toggle, const juce::String& tooltip);
    void setupMorphSlot (MorphSlotButton& button, const juce::String& letter, int slot);
    void setupTargetBox (juce::ComboBox& box);
    void setupChoiceBox (juce::ComboBox& box, const juce::StringArray& names);
    void setupDivisionBox (juce::ComboBox& box);

    // The overload is chosen by the control's type. The returned pointer owns the binding and
    // belongs in the attachment member declared after its control.
    std::unique_ptr<SliderAttachment> attach (const juce::String& parameterID, juce::Slider& slider);
    std::unique_ptr<ButtonAttachment> attach (const juce::String& parameterID, juce::Button& button);
    std::unique_ptr<ComboBoxAttachment> attach (const juce::String& parameterID, juce::ComboBox& box);

    // Layout.
    void layoutHeader();
    void layoutRightColumn (juce::Rectangle<int> column);
    void layoutProbesPage (juce::Rectangle<int> page);
    void layoutEdgesPage (juce::Rectangle<int> page);
    void layoutScanPage (juce::Rectangle<int> page);
    void layoutEnvPage (juce::Rectangle<int> page);
    void layoutMidiPage (juce::Rectangle<int> page);
    // Receives the footer's area and divides it among the five effect sections.
    void layoutEffectStrip (juce::Rectangle<int> footer);
    void layoutEffectSection (juce::Rectangle<int> area, juce::Label& header, juce::ToggleButton& enableToggle,
                              std::vector<KnobWithLabel> knobs);

    // Actions.
    void showPage (int tab, bool visible);
    void loadSelectedPreset();
    void applySelectedPattern();
    void randomise();
    void toggleScanDrawing (int scan);
    void disarmScanDrawing();
    void refreshSnapshotIndicator (MorphSlotButton& button, int slot);

    // Deletes copying, which a component holding a reference and owning child controls cannot
    // support, and counts live instances for leak reports in debug builds.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrilContent)
};

// Fills one leaf of the header's sprout icon, from `base` to `tip`, bulging by `width` on each side
// of the line between them. Draws nothing when the two points coincide.
void drawLeaf (juce::Graphics& g, juce::Point<float> base, juce::Point<float> tip, float width, juce::Colour colour);
