#pragma once

#include "EditorTestSupport.h"

#include "editor/OndrilContent.h"
#include "engine/OndrilAudioProcessor.h"

// A fresh processor and its editor content at the logical size, laid out as the window lays it out.
class ContentFixture : public ::testing::Test
{
protected:
    ContentFixture() { content.setBounds (0, 0, OndrilContent::logicalWidth, OndrilContent::logicalHeight); }

    float plainValue (const juce::String& id) const { return processor.parameters.getRawParameterValue (id)->load(); }
    void setPlain (const juce::String& id, float value) { processor.setParameterValue (id, value); }

    OndrilAudioProcessor processor;
    OndrilContent content { processor };
};
