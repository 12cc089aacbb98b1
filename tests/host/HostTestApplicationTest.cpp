#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The application that runs the hosted tests quits by itself once they are done, however they
// left its message loop. This one runs the loop until nothing is left to deliver; CTest's timeout
// catches an application that then waits for ever.
TEST (HostTestApplication, QuitsAfterATestRanTheMessageLoopDry)
{
    EXPECT_TRUE (juce::MessageManager::getInstance()->runDispatchLoopUntil (50));
}
