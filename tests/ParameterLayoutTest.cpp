/*
 * Checks that the processor exposes its parameters exactly as listed in an expected table: id,
 * name, kind, range, default value, and choice lists, in host order. A fixture constructs a
 * processor for each test. Helpers classify a parameter's kind and pick the expected choice list
 * from its id. Further tests check the table's count of each kind and how indexed ids are formed.
 */
#include "ExpectedParameters.h"

#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
// Casts are tried in order, and anything that is not a float, bool or choice parameter is counted
// as an integer.
expected::Kind kindOf (juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (&parameter) != nullptr)
        return expected::Kind::floating;
    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        return expected::Kind::boolean;
    if (dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr)
        return expected::Kind::choice;
    return expected::Kind::integer;
}

// The expected list is chosen from the id's ending. Any choice id that matches no other rule is
// expected to use the division names.
juce::StringArray choicesOf (const juce::String& id)
{
    if (id.endsWith ("target") || id.endsWith ("Target"))
        return getTargetNames();
    if (id.endsWith ("conn"))
        return getEdgeLinkNames();
    if (id.endsWith ("read"))
        return getEdgeReadNames();
    if (id == "proxPair")
        return getScanPairNames();
    return getDivisionNames();
}

class ParameterLayout : public ::testing::Test
{
protected:
    OndrilAudioProcessor processor;
};

TEST_F (ParameterLayout, MatchesTheTableInHostOrder)
{
    const auto& hostParameters = processor.getParameters();
    // ASSERT stops the test on a size mismatch, so the indexed loop below never reads past either
    // list.
    ASSERT_EQ (hostParameters.size(), static_cast<int> (expected::parameters.size()));

    for (size_t index = 0; index < expected::parameters.size(); ++index)
    {
        const auto& want = expected::parameters[index];
        SCOPED_TRACE (juce::String (static_cast<int> (index)) + " " + want.id);

        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[static_cast<int> (index)]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), want.id);
        // 100 is the maximum name length requested, long enough that names are compared
        // untruncated.
        EXPECT_EQ (parameter->getName (100), want.name);
        EXPECT_EQ (kindOf (*parameter), want.kind);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_TRUE (parameter->getLabel().isEmpty());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, want.start);
        EXPECT_EQ (range.end, want.end);
        EXPECT_EQ (range.interval, want.interval);
        EXPECT_EQ (range.skew, want.skew);
        EXPECT_FALSE (range.symmetricSkew);

        // The host-facing default is normalised to 0..1, while the raw store below holds it in the
        // parameter's own units.
        EXPECT_NEAR (parameter->getDefaultValue(), expected::normalisedDefault (want), 1.0e-6);
        // The store holds the default as the framework snaps it to the interval, within a few ulps.
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (want.id)->load(), want.defaultValue);

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            EXPECT_EQ (choice->choices, choicesOf (want.id));
        }
    }
}

TEST_F (ParameterLayout, HoldsTheDeclaredNumberOfEachKind)
{
    // One slot for each of the four kinds, indexed by the enum value.
    int counts[4] = {};
    for (const auto& p : expected::parameters)
        ++counts[static_cast<int> (p.kind)];

    EXPECT_EQ (counts[static_cast<int> (expected::Kind::floating)], 55);
    EXPECT_EQ (counts[static_cast<int> (expected::Kind::boolean)], 28);
    EXPECT_EQ (counts[static_cast<int> (expected::Kind::choice)], 26);
    EXPECT_EQ (counts[static_cast<int> (expected::Kind::integer)], 14);
    // The four counts add up to 123, which must equal numParameters. This checks the table itself,
    // while the first test ties the table to the processor.
    EXPECT_EQ (static_cast<int> (expected::parameters.size()), numParameters);
}

TEST (ParameterIds, IndexedIdsJoinPrefixIndexAndSuffixWithoutSeparator)
{
    EXPECT_EQ (indexedParameterId ("p", 0, "x"), "p0x");
    EXPECT_EQ (indexedParameterId ("e", 3, "bend"), "e3bend");
    // Multi-digit indexes are written out in full, so "mo" with 10 gives "mo10en".
    EXPECT_EQ (indexedParameterId ("mo", 10, "en"), "mo10en");
    EXPECT_EQ (indexedParameterId ("mo", 12, "cc"), "mo12cc");
}
} // namespace
