#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The processor's parameter store and the editor components need JUCE's message manager.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
