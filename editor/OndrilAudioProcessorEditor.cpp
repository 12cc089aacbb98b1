#include "editor/OndrilAudioProcessorEditor.h"

#include "editor/Palette.h"
#include "engine/OndrilAudioProcessor.h"

OndrilAudioProcessorEditor::OndrilAudioProcessorEditor (OndrilAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit),
      content (processorToEdit)
{
    addAndMakeVisible (content);

    // The limits and the aspect ratio are in force before the window takes its first size.
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio (static_cast<double> (OndrilContent::logicalWidth)
                                          / static_cast<double> (OndrilContent::logicalHeight));
    setSize (OndrilContent::logicalWidth, OndrilContent::logicalHeight);
}

OndrilAudioProcessorEditor::~OndrilAudioProcessorEditor() = default;

void OndrilAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

// The content keeps its logical bounds; only its transform follows the window. The height does not
// enter: a window of another shape cuts the content off or shows background below it.
void OndrilAudioProcessorEditor::resized()
{
    const auto scale = static_cast<float> (getWidth()) / static_cast<float> (OndrilContent::logicalWidth);
    content.setTransform (juce::AffineTransform::scale (scale));
    content.setBounds (0, 0, OndrilContent::logicalWidth, OndrilContent::logicalHeight);
}
