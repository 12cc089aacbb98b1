#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Runs the hosted tests on the message thread of a real JUCE application, as a host would, then
// quits with GoogleTest's result.
//
// The tests run the message loop themselves while they wait for windows and events, so they run
// from initialise(), before the application's own loop starts, never inside a message that loop
// delivers: the framework's Linux loop keeps the callbacks of a delivery where a nested delivery
// overwrites them, so a test that leaves nothing pending would make it take the delivery that
// ran the tests, and the quit message drained with it, for no event at all, and sleep for ever.
class HostTestApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "OndrilHostTests"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        setApplicationReturnValue (runTests());
        quit();
    }

    void shutdown() override {}

private:
    int runTests()
    {
        auto arguments = getCommandLineParameterArray();
        arguments.insert (0, "OndrilHostTests");

        std::vector<std::string> storage;
        for (const auto& argument : arguments)
            storage.push_back (argument.toStdString());

        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back (s.data());

        // GoogleTest moves the arguments it takes out of argv, up to its closing null.
        int argc = static_cast<int> (argv.size());
        argv.push_back (nullptr);
        ::testing::InitGoogleTest (&argc, argv.data());
        return RUN_ALL_TESTS();
    }
};

START_JUCE_APPLICATION (HostTestApplication)
