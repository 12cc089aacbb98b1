#pragma once

#include "engine/ScanPaths.h"
#include "engine/Vocabulary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

class OndrilAudioProcessor;

// Where a MIDI note seeded the field (normalised position) and how many ticks ago.
struct SeedRipple
{
    float x;
    float y;
    float age;
};

// The living field with everything that reads it: edges, scan paths and heads, the proximity
// line, MIDI-seed ripples and the probes. Probes are dragged with the mouse; while a scan is armed,
// dragging draws that scan's path instead. Message thread only.
class FieldView final : public juce::Component,
                        public juce::Timer
{
public:
    static constexpr int tickIntervalMs = 33;
    static constexpr size_t maxRipples = 16;
    static constexpr float rippleLifetimeTicks = 16.0f;
    static constexpr float grabRadius = 18.0f;
    // Drawn points closer than 0.02 (normalised) to the last kept one are dropped.
    static constexpr float minPointSpacingSquared = 0.0004f;

    explicit FieldView (OndrilAudioProcessor& processorToShow);
    ~FieldView() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Arms scan `scan` for drawing, or disarms with -1 (which also forgets the path being drawn).
    void setArmedScan (int scan);

    // Pixel position of probe k, read from its position parameters.
    juce::Point<float> probePosition (int probe) const noexcept;

    int getArmedScan() const noexcept { return armedScan; }
    int getGrabbedProbe() const noexcept { return grabbedProbe; }
    const ScanPath& getDrawnPath() const noexcept { return drawnPath; }
    const std::vector<SeedRipple>& getRipples() const noexcept { return ripples; }
    const juce::Image& getFieldImage() const noexcept { return fieldImage; }

    // The colour of one display-grid value: dark, through red and amber, to cream at 0.45 and up.
    static juce::Colour rampColour (float gridValue) noexcept;

private:
    // Tick.
    void ageRipples();
    void rebuildFieldImage();

    // Paint, in drawing order.
    void paintField (juce::Graphics& g) const;
    void paintEdges (juce::Graphics& g) const;
    void paintScanPaths (juce::Graphics& g) const;
    void paintProximityLine (juce::Graphics& g) const;
    void paintRipples (juce::Graphics& g) const;
    void paintProbes (juce::Graphics& g) const;
    void strokeScanPath (juce::Graphics& g, const ScanPath& points, juce::Colour colour, float alpha) const;
    juce::Point<float> scanHeadPosition (int scan) const noexcept;

    // Editing.
    int probeUnder (juce::Point<float> position) const noexcept;
    void addPathPoint (juce::Point<float> position);
    void moveProbe (int probe, juce::Point<float> position);
    juce::Point<float> normalised (juce::Point<float> position) const noexcept;

    OndrilAudioProcessor& processor;
    juce::Image fieldImage;
    std::vector<float> gridCopy;
    int grabbedProbe = -1;
    int armedScan = -1;
    ScanPath drawnPath;
    std::vector<SeedRipple> ripples;
    int lastSeedCount = 0;

    // Parameters read by every paint, looked up once.
    std::array<std::atomic<float>*, numProbes> probeXValues {};
    std::array<std::atomic<float>*, numProbes> probeYValues {};
    std::array<juce::RangedAudioParameter*, numProbes> probeXParameters {};
    std::array<juce::RangedAudioParameter*, numProbes> probeYParameters {};
    std::array<std::atomic<float>*, numEdges> edgeLinkValues {};
    std::array<std::atomic<float>*, numEdges> edgeBendValues {};
    std::atomic<float>* proxPairValue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldView)
};
