/*
 * Tests the reaction–diffusion field: reseeding writes square blobs into the U and V grids, and
 * step advances both grids on a grid that wraps at every edge. sample reads V between cell
 * centres, wrapping across the edges and clamping coordinates to 0..1. Two snapshot slots are
 * captured, set or cleared, and applyMorph blends the live field between them. The step fixture
 * builds fields by hand, the sample fixture fills V with a known ramp, and the morph fixture
 * captures two seeds before moving the live field to a third. Grids are stored row by row.
 */
#include "engine/field/FieldSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int W = FieldSim::defaultWidth;
constexpr int H = FieldSim::defaultHeight;

// Row-major index: cell (x, y) is at y × W + x.
size_t cell (int x, int y)
{
    return static_cast<size_t> (y * W + x);
}

struct Blob
{
    // A blob covers the square from cx - r to cx + r and cy - r to cy + r, wrapped round the grid.
    int cx, cy, r;
};

// Blob placements worked out apart from the engine, from the standard MT19937 output sequence and
// the multiply-and-reject draw.
struct ReseedCase
{
    std::uint32_t seed;
    std::vector<Blob> blobs;
};

const ReseedCase reseedCases[] = {
    { 1,
      { { 53, 95, 4 }, { 119, 0, 2 }, { 38, 95, 2 }, { 30, 8, 3 }, { 23, 37, 3 }, { 85, 38, 5 }, { 68, 81, 3 },
        { 40, 65, 4 }, { 26, 42, 5 }, { 29, 2, 4 }, { 85, 87, 3 }, { 58, 53, 3 }, { 17, 90, 2 }, { 99, 76, 4 },
        { 123, 77, 3 }, { 11, 66, 4 } } },
    { 4,
      { { 123, 86, 4 }, { 22, 93, 5 }, { 91, 58, 4 }, { 76, 20, 2 }, { 124, 21, 2 }, { 89, 24, 5 }, { 55, 60, 5 },
        { 0, 18, 4 }, { 110, 34, 5 }, { 77, 15, 3 }, { 76, 77, 2 }, { 78, 37, 3 }, { 5, 61, 5 }, { 103, 41, 2 },
        { 121, 3, 5 }, { 120, 83, 3 } } },
};

bool covered (const std::vector<Blob>& blobs, int x, int y)
{
    // Distance along one axis of a wrapping grid: with n = 128, a = 124 and b = 0, d is 124 and
    // the result is min(124, 4) = 4.
    const auto torusDistance = [] (int a, int b, int n)
    {
        const int d = std::abs (a - b) % n;
        return std::min (d, n - d);
    };

    return std::any_of (blobs.begin(), blobs.end(), [&] (const Blob& b)
                        { return torusDistance (x, b.cx, W) <= b.r && torusDistance (y, b.cy, H) <= b.r; });
}

TEST (FieldSimReseed, PlacesSixteenWrappedSquareBlobsPerSeed)
{
    FieldSim field;

    for (const auto& reseedCase : reseedCases)
    {
        SCOPED_TRACE (reseedCase.seed);
        field.reseed (reseedCase.seed);

        for (int y = 0; y < H; ++y)
        {
            for (int x = 0; x < W; ++x)
            {
                const bool inBlob = covered (reseedCase.blobs, x, y);
                // Blob cells hold V = 0.5 and U = 0.25, the rest V = 0 and U = 1; ASSERT ends the
                // case at the first wrong cell.
                ASSERT_EQ (field.v[cell (x, y)], inBlob ? 0.5f : 0.0f) << x << "," << y;
                ASSERT_EQ (field.u[cell (x, y)], inBlob ? 0.25f : 1.0f) << x << "," << y;
            }
        }
    }
}

TEST (FieldSimReseed, BlobAtColumnZeroWrapsToTheRightEdge)
{
    FieldSim field;
    // With W = 128, half-width 4 around column 0 covers columns 124 to 127 and 0 to 4, leaving 123
    // and 5 empty.
    field.reseed (4); // its eighth blob sits at (0, 18) with half-width 4

    for (int x : { 124, 125, 126, 127, 0, 1, 2, 3, 4 })
        EXPECT_EQ (field.v[cell (x, 18)], 0.5f) << x;
    EXPECT_EQ (field.v[cell (123, 18)], 0.0f);
    EXPECT_EQ (field.v[cell (5, 18)], 0.0f);
}

TEST (FieldSimReseed, ConstructionStartsFromSeedOneAndReseedIsRepeatable)
{
    FieldSim fresh;
    FieldSim stepped;
    // Stepping first shows that reseed(1) replaces the whole field and that a new field starts
    // from the same state.
    stepped.step (5);
    stepped.reseed (1);

    EXPECT_EQ (fresh.u, stepped.u);
    EXPECT_EQ (fresh.v, stepped.v);

    stepped.reseed (2);
    EXPECT_NE (fresh.v, stepped.v);
}

// A field of U = 1 and V = 0 with a single seeded cell, small enough to work out by hand.
class FieldSimStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // U = 1 and V = 0 everywhere is a fixed point: the reaction term U·V², the feed F(1 - U),
        // the decay (F + k)V and both Laplacians are all zero.
        std::fill (field.u.begin(), field.u.end(), 1.0f);
        std::fill (field.v.begin(), field.v.end(), 0.0f);
    }

    void seedCell (int x, int y)
    {
        field.u[cell (x, y)] = 0.25f;
        field.v[cell (x, y)] = 0.5f;
    }

    FieldSim field;
};

TEST_F (FieldSimStep, UniformFieldStaysUnchanged)
{
    const auto u = field.u;
    const auto v = field.v;
    field.step (10);
    EXPECT_EQ (field.u, u);
    EXPECT_EQ (field.v, v);
}

// One seeded cell, values worked out by hand from the Gray–Scott update with F = 0.0545,
// k = 0.062, Du = 0.16, Dv = 0.08 and the nine-point Laplacian. Seeds at the grid's corners
// reach their neighbours across the wrap.
TEST_F (FieldSimStep, OneStepSpreadsASeededCellToItsNeighbours)
{
    struct Neighbour
    {
        int dx, dy;
        float u, v;
    };

    // Worked for the centre, with U = 0.25 and V = 0.5 among neighbours at U = 1: the Laplacian of
    // U is 0.8 + 0.2 - 0.25 = 0.75. U becomes 0.25 + 0.16 × 0.75 - 0.0625 + 0.0545 × 0.75 =
    // 0.348375, and V becomes 0.5 - 0.08 × 0.5 + 0.0625 - 0.1165 × 0.5 = 0.46425. A side cell gets
    // U = 1 + 0.16 × 0.2 × (0.25 - 1) = 0.976 and V = 0.08 × 0.2 × 0.5 = 0.008.
    const Neighbour expectations[] = {
        { 0, 0, 0.348375f, 0.46425f },         // centre: reaction and decay
        { 1, 0, 0.976f, 0.008f },              // side: weight 0.2
        { 0, -1, 0.976f, 0.008f },
        { -1, 1, 0.994f, 0.002f },             // diagonal: weight 0.05
        { 2, 0, 1.0f, 0.0f },                  // out of reach
    };

    for (const auto& [sx, sy] : { std::pair { 5, 5 }, std::pair { 0, 0 }, std::pair { W - 1, H - 1 } })
    {
        // SetUp is called again so each seed position starts from the uniform field.
        SetUp();
        seedCell (sx, sy);
        field.step (1);

        for (const auto& n : expectations)
        {
            // Adding W and H before taking the remainder keeps the index non-negative when a seed
            // at column or row 0 looks at its -1 neighbour.
            const auto at = cell ((sx + n.dx + W) % W, (sy + n.dy + H) % H);
            EXPECT_NEAR (field.u[at], n.u, 1.0e-6f) << sx << "," << sy << " +" << n.dx << "," << n.dy;
            EXPECT_NEAR (field.v[at], n.v, 1.0e-6f) << sx << "," << sy << " +" << n.dx << "," << n.dy;
        }
    }
}

TEST_F (FieldSimStep, ThreeStepsEqualThreeSingleStepsAndNonPositiveCountsDoNothing)
{
    field.reseed (7);
    FieldSim single;
    single.reseed (7);

    field.step (0);
    // Zero and negative step counts must leave V as it was.
    field.step (-1);
    EXPECT_EQ (field.v, single.v);

    field.step (3);
    for (int i = 0; i < 3; ++i)
        single.step (1);

    EXPECT_EQ (field.u, single.u);
    EXPECT_EQ (field.v, single.v);
}

TEST_F (FieldSimStep, ConcentrationsStayWithinZeroAndOne)
{
    field.reseed (3);
    // These high feed and low kill rates are used to push concentrations towards their limits;
    // every step must keep U and V within 0..1.
    field.feedRate = 0.09f;
    field.killRate = 0.045f;

    for (int i = 0; i < 200; ++i)
    {
        field.step (1);
        const auto [uMin, uMax] = std::minmax_element (field.u.begin(), field.u.end());
        const auto [vMin, vMax] = std::minmax_element (field.v.begin(), field.v.end());
        ASSERT_GE (*uMin, 0.0f);
        ASSERT_LE (*uMax, 1.0f);
        ASSERT_GE (*vMin, 0.0f);
        ASSERT_LE (*vMax, 1.0f);
    }

    EXPECT_EQ (field.u.size(), static_cast<size_t> (W * H));
}

class FieldSimSample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < field.v.size(); ++i)
            field.v[i] = static_cast<float> (i % 101) / 100.0f;
    }

    FieldSim field;
};

TEST_F (FieldSimSample, CellCentresReadTheirCell)
{
    for (const auto& [i, j] : { std::pair { 0, 0 }, std::pair { 17, 40 }, std::pair { 127, 95 }, std::pair { 64, 1 } })
    {
        // The centre of cell (i, j) in 0..1 coordinates is ((i + 0.5) / W, (j + 0.5) / H), where
        // sampling weighs only that cell.
        const float x = (static_cast<float> (i) + 0.5f) / W;
        const float y = (static_cast<float> (j) + 0.5f) / H;
        EXPECT_NEAR (field.sample (x, y), field.v[cell (i, j)], 1.0e-5f) << i << "," << j;
    }
}

TEST_F (FieldSimSample, OriginBlendsTheFourCornerCellsAcrossTheWrap)
{
    // The origin lies midway between columns 127 and 0 and between rows 95 and 0, so each of the
    // four corner cells takes a quarter.
    const float expected = 0.25f * (field.v[cell (127, 95)] + field.v[cell (0, 95)] + field.v[cell (127, 0)]
                                    + field.v[cell (0, 0)]);
    EXPECT_NEAR (field.sample (0.0f, 0.0f), expected, 1.0e-6f);
    // Negative coordinates read as 0 rather than wrapping, since -0.1 wrapped would read near 0.9
    // instead.
    EXPECT_EQ (field.sample (-3.0f, -0.1f), field.sample (0.0f, 0.0f));
}

TEST_F (FieldSimSample, CoordinatesAtOrBeyondOneReadAsJustBelowOne)
{
    EXPECT_EQ (field.sample (1.0f, 1.0f), field.sample (0.99999f, 0.99999f));
    EXPECT_EQ (field.sample (5.0f, 2.0f), field.sample (0.99999f, 0.99999f));
}

TEST_F (FieldSimSample, GridWithoutCellsReadsZero)
{
    // With no columns the sample reads 0.
    field.width = 0;
    EXPECT_EQ (field.sample (0.5f, 0.5f), 0.0f);
}

// Snapshot A is the field of seed 11, snapshot B that of seed 12.
class FieldSimMorph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The live field ends on seed 13, unlike either snapshot, so a morph that does nothing
        // leaves a field that matches neither.
        field.reseed (11);
        field.captureSnapshot (0);
        a = gridsOf (field);
        field.reseed (12);
        field.captureSnapshot (1);
        b = gridsOf (field);
        field.reseed (13);
    }

    struct Grids
    {
        std::vector<float> u, v;
    };

    static Grids gridsOf (const FieldSim& f) { return { f.u, f.v }; }

    void expectField (const Grids& g)
    {
        EXPECT_EQ (field.u, g.u);
        EXPECT_EQ (field.v, g.v);
    }

    FieldSim field;
    Grids a, b;
};

TEST_F (FieldSimMorph, AmountIsClampedToTheTwoSnapshots)
{
    // Amounts below 0 give snapshot A exactly and amounts above 1 give B exactly.
    field.applyMorph (-0.5f);
    expectField (a);
    field.applyMorph (2.0f);
    expectField (b);
    field.applyMorph (0.0f);
    expectField (a);
}

TEST_F (FieldSimMorph, HalfwayBlendsEachCell)
{
    field.applyMorph (0.5f);
    for (size_t i = 0; i < field.v.size(); ++i)
        ASSERT_EQ (field.v[i], a.v[i] + (b.v[i] - a.v[i]) * 0.5f);
}

TEST_F (FieldSimMorph, DoesNothingWithASlotEmptyEvenThoughItsArraysKeepTheirData)
{
    const auto live = gridsOf (field);

    // Clearing only drops the present flag; the stored V data stays, yet the morph must then leave
    // the live field alone.
    field.clearSnapshot (1);
    EXPECT_FALSE (field.snapshotPresent[1].load());
    EXPECT_EQ (field.snapshotV[1], b.v);

    field.applyMorph (0.5f);
    expectField (live);
}

TEST_F (FieldSimMorph, RestoredSnapshotOfAnotherLengthIsPresentButNotUsed)
{
    const auto live = gridsOf (field);

    // Arrays of 100 cells do not match the grid's W × H cells, so the slot counts as present but
    // the morph skips it.
    field.setSnapshot (1, std::vector<float> (100, 0.3f), std::vector<float> (100, 0.7f));
    EXPECT_TRUE (field.snapshotPresent[1].load());
    EXPECT_EQ (field.snapshotU[1].size(), 100u);

    field.applyMorph (0.5f);
    expectField (live);
}

TEST_F (FieldSimMorph, RestoreRefusesEmptyOrMismatchedArrays)
{
    field.clearSnapshot (0);

    // An empty pair and a pair of unequal lengths are both refused: the flag stays false and the
    // earlier arrays of A are kept.
    field.setSnapshot (0, {}, {});
    field.setSnapshot (0, std::vector<float> (10, 0.1f), std::vector<float> (11, 0.1f));

    EXPECT_FALSE (field.snapshotPresent[0].load());
    EXPECT_EQ (field.snapshotU[0], a.u);
    EXPECT_EQ (field.snapshotV[0], a.v);
}

TEST_F (FieldSimMorph, CaptureCopiesTheLiveFieldWithoutAllocating)
{
    // The same data pointer after capture shows the snapshot was written into its existing
    // storage.
    const auto* storage = field.snapshotU[0].data();
    field.captureSnapshot (0);
    EXPECT_EQ (field.snapshotU[0].data(), storage);
    EXPECT_EQ (field.snapshotU[0], field.u);
    EXPECT_EQ (field.snapshotV[0], field.v);
}
} // namespace
