#include "engine/field/FieldSim.h"
#include "engine/field/FieldStep.h"
#include "engine/field/ScalarFieldStep.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace
{
using StepForm = bool (*) (const FieldStepGrids&);

struct VectorForm
{
    const char* name;
    StepForm step;
    bool runsHere;
};

bool fieldSimChoice (const FieldStepGrids& grids)
{
    stepField (grids);
    return true;
}

// Every form this CPU runs, and the one the field itself picks.
std::vector<VectorForm> formsThatRunHere()
{
    const VectorForm all[] = { { "SSE2", stepFieldSse2, true },
                               { "AVX2", stepFieldAvx2, cpuRunsAvx2() },
                               { "AVX-512", stepFieldAvx512, cpuRunsAvx512() },
                               { "stepField", fieldSimChoice, true } };
    std::vector<VectorForm> forms;

    for (const auto& form : all)
        if (form.runsHere)
            forms.push_back (form);

    return forms;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

float unitNoise (std::mt19937& generator)
{
    return static_cast<float> (generator() >> 8) / 16777216.0f;
}

// The four grids of a field of any shape, stepped as FieldSim::step does: into nextU and nextV,
// then exchanged. The scratch grids start at 2, a value no step writes.
struct Grids
{
    Grids (int w, int h, float feed, float kill)
        : width (w), height (h), feedRate (feed), killRate (kill), u (cells(), 1.0f), v (cells(), 0.0f),
          nextU (cells(), 2.0f), nextV (cells(), 2.0f)
    {
    }

    size_t cells() const { return static_cast<size_t> (width * height); }

    FieldStepGrids stepGrids()
    {
        return { u.data(), v.data(), nextU.data(), nextV.data(), width, height, feedRate, killRate, 0.16f, 0.08f };
    }

    void exchange()
    {
        std::swap (u, nextU);
        std::swap (v, nextV);
    }

    // Uniform noise in 0..1 with exact zeros, ones, negative zeros and values at and below the
    // smallest normal float sprinkled into V.
    void fillWithNoise (std::uint32_t seed)
    {
        std::mt19937 generator (seed);
        const float specials[] = { 0.0f, 1.0f, -0.0f, 1.0e-39f, 2.0e-38f };

        for (size_t i = 0; i < cells(); ++i)
        {
            u[i] = unitNoise (generator);
            v[i] = i % 97 == 0 ? specials[i % std::size (specials)] : unitNoise (generator);
        }
    }

    int width, height;
    float feedRate, killRate;
    std::vector<float> u, v, nextU, nextV;
};

// A start: a reseeded field or noise, under a pair of rates.
struct Start
{
    const char* name;
    std::uint32_t seed;
    bool noise;
    float feedRate, killRate;
};

const Start starts[] = {
    { "seed 1, default rates", 1, false, 0.0545f, 0.062f },
    { "seed 4, blob across the wrap", 4, false, 0.037f, 0.06f },
    { "seed 3, saturating rates", 3, false, 0.09f, 0.045f },
    { "noise", 5, true, 0.01f, 0.07f },
};

Grids startingGrids (const Start& start)
{
    Grids grids (FieldSim::defaultWidth, FieldSim::defaultHeight, start.feedRate, start.killRate);

    if (start.noise)
    {
        grids.fillWithNoise (start.seed);
        return grids;
    }

    FieldSim field;
    field.reseed (start.seed);
    grids.u = field.u;
    grids.v = field.v;
    return grids;
}

// Each vector form steps beside the scalar reference, from each start, and must give the same bits
// in u and v after every step.
void expectEveryFormToMatchTheReference (int steps)
{
    const auto forms = formsThatRunHere();

    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.name);
        Grids reference = startingGrids (start);
        std::vector<Grids> stepped (forms.size(), reference);

        for (int s = 1; s <= steps; ++s)
        {
            ScalarFieldStep::step (reference.stepGrids());
            reference.exchange();

            for (size_t f = 0; f < forms.size(); ++f)
            {
                ASSERT_TRUE (forms[f].step (stepped[f].stepGrids())) << forms[f].name;
                stepped[f].exchange();
                ASSERT_TRUE (sameBits (stepped[f].u, reference.u)) << forms[f].name << ", u after step " << s;
                ASSERT_TRUE (sameBits (stepped[f].v, reference.v)) << forms[f].name << ", v after step " << s;
            }
        }
    }
}

TEST (FieldStepExactness, EveryFormMatchesTheScalarReferenceBitForBitForHundredsOfSteps)
{
    expectEveryFormToMatchTheReference (200);
}

// The processor steps the field with denormals flushed to zero, which changes results near the
// smallest floats; every form must change them alike.
TEST (FieldStepExactness, EveryFormMatchesTheScalarReferenceWithDenormalsFlushedAsTheProcessorRunsIt)
{
    const juce::ScopedNoDenormals noDenormals;
    expectEveryFormToMatchTheReference (200);
}

// Grids of other shapes: the widest forms refuse a width that is not whole vectors, at least two,
// leaving the output alone, and stepField still matches the reference by falling back.
TEST (FieldStepExactness, GridsOfOtherShapesMatchTheReferenceOrAreRefused)
{
    struct Shape
    {
        int width, height;
    };

    const Shape shapes[] = { { 8, 3 }, { 12, 5 }, { 16, 1 }, { 48, 7 }, { 5, 2 } };

    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (::testing::Message() << shape.width << " x " << shape.height);
        Grids expected (shape.width, shape.height, 0.0545f, 0.062f);
        expected.fillWithNoise (static_cast<std::uint32_t> (expected.cells()));
        const Grids start = expected;
        ScalarFieldStep::step (expected.stepGrids());

        for (const auto& form : formsThatRunHere())
        {
            Grids grids = start;

            if (form.step (grids.stepGrids()))
                EXPECT_TRUE (sameBits (grids.nextU, expected.nextU) && sameBits (grids.nextV, expected.nextV)) << form.name;
            else
                EXPECT_TRUE (sameBits (grids.nextU, start.nextU) && sameBits (grids.nextV, start.nextV)) << form.name;
        }
    }
}
} // namespace
