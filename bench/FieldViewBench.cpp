#include "editor/FieldView.h"
#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"

#include <benchmark/benchmark.h>

namespace
{
// The view at the editor's size over a processor showing everything the view can draw: a grown
// field, four linked edges, three scan paths with heads, the proximity line and sixteen ripples.
struct BusyFieldView
{
    BusyFieldView()
    {
        growField();

        for (int i = 0; i < numEdges; ++i)
        {
            processor.setParameterValue (indexedParameterId ("e", i, "conn"), static_cast<float> (i + 1));
            processor.setParameterValue (indexedParameterId ("e", i, "bend"), 0.3f * static_cast<float> (i - 1));
            processor.edgeOutputs[static_cast<size_t> (i)] = 0.25f * static_cast<float> (i + 1);
        }

        for (int j = 0; j < numScans; ++j)
        {
            const auto offset = 0.25f * static_cast<float> (j);
            processor.setScanPath (j, { { 0.1f, 0.1f + offset }, { 0.5f, 0.2f + offset }, { 0.9f, 0.1f + offset } });
            processor.scanHeadX[static_cast<size_t> (j)] = 0.5f;
            processor.scanHeadY[static_cast<size_t> (j)] = 0.2f + offset;
            processor.scanOutputs[static_cast<size_t> (j)] = 0.5f;
        }

        processor.setParameterValue ("proxPair", 1.0f);
        processor.proximityOutput = 0.5f;
        view.setBounds (0, 0, 584, 396);

        for (int t = 0; t < 16; ++t)
        {
            processor.lastSeedX = 0.05f * static_cast<float> (t + 1);
            processor.seedCounter += 1;
            view.timerCallback();
        }
    }

    // A second of silence through the processor publishes a display grid of a grown field.
    void growField()
    {
        constexpr int blockSize = 480;
        processor.prepareToPlay (48000.0, blockSize);
        processor.field.step (600);
        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        juce::MidiBuffer midi;

        for (int block = 0; block < 100; ++block)
            processor.processBlock (silence, midi);
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    OndrilAudioProcessor processor;
    FieldView view { processor };
};

// One 33 ms tick: ripples, the copy of the display grid and the ramp into the field image.
void fieldViewTick (benchmark::State& state)
{
    BusyFieldView busy;

    for (auto _ : state)
    {
        busy.view.timerCallback();
        benchmark::ClobberMemory();
    }
}

// One full paint of the view at 584 × 396 on a display scaled by 1.5 (876 × 594 pixels).
void fieldViewPaint (benchmark::State& state)
{
    BusyFieldView busy;
    juce::Image target (juce::Image::ARGB, 876, 594, true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (1.5f));
        busy.view.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (fieldViewTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (fieldViewPaint)->Unit (benchmark::kMicrosecond);
