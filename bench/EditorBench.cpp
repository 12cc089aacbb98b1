#include "editor/OndrilAudioProcessorEditor.h"
#include "engine/OndrilAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void paintInto (juce::Image& target, juce::Component& component)
{
    juce::Graphics g (target);
    component.paintEntireComponent (g, true);
    benchmark::ClobberMemory();
}

// The editor built for a processor and painted once at its logical size, as a host opening the
// window. Fonts and the logo are cached after the first round, as they are when a window reopens.
void editorOpen (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    OndrilAudioProcessor processor;
    juce::Image target (juce::Image::ARGB, OndrilContent::logicalWidth, OndrilContent::logicalHeight, true);

    for (auto _ : state)
    {
        OndrilAudioProcessorEditor editor (processor);
        paintInto (target, editor);
    }
}

// A full repaint of the window at its largest, 1380 × 900: the content scaled by 1.5, with the
// field view showing its field image.
void editorRepaintScaled (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    OndrilAudioProcessor processor;
    OndrilAudioProcessorEditor editor (processor);
    editor.setSize (OndrilAudioProcessorEditor::maximumWidth, OndrilAudioProcessorEditor::maximumHeight);
    editor.getContent().fieldView.timerCallback();
    juce::Image target (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    for (auto _ : state)
        paintInto (target, editor);
}
} // namespace

BENCHMARK (editorOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (editorRepaintScaled)->Unit (benchmark::kMillisecond);
