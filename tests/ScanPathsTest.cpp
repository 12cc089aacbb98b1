/*
 * Tests how a scan path is resampled into a fixed-size array of points spaced evenly along its
 * length, and how each processor path index publishes that form through two buffers that a reader
 * picks between by an atomic index. The free helpers build the expected forms: `resample` wraps
 * `resamplePath`, `sameForm` compares only the valid points, and `alongLine` and `arcPosition`
 * give reference positions in double. The `ScanPathPublication` fixture pairs a fresh processor
 * with `ProcessorTestAccess`, which exposes the buffers, their counts and the reader's protocol.
 * The last test runs a writer thread against this thread's reads to check that no read ever mixes
 * two publications.
 */
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

namespace
{
using Point = juce::Point<float>;

// Index of the last resampled point, so `k / lastPoint` runs from 0 at the first point to 1 at the
// last.
constexpr int lastPoint = resampledPathPoints - 1;
// Absolute bound, used both for coordinates and for arc positions along a path.
constexpr float tolerance = 2.0e-6f;

std::string describe (Point p)
{
    std::ostringstream text;
    // Nine significant digits are enough to tell any two distinct floats apart in a failure
    // message.
    text << std::setprecision (9) << "(" << p.x << ", " << p.y << ")";
    return text.str();
}

// The count returned by `resamplePath` together with the fixed-size buffer it fills; only the
// first `count` entries carry meaning.
struct Resampled
{
    int count = 0;
    ResampledPath points {};
};

Resampled resample (const ScanPath& path)
{
    Resampled r;
    // Yields `resampledPathPoints` for a path with length and 0 otherwise, as the inactive-path
    // test requires.
    r.count = resamplePath (path, r.points);
    return r;
}

// Two resampled forms are the same when their counts and their valid points are.
::testing::AssertionResult sameForm (const Resampled& actual, const Resampled& expected)
{
    // Counts are compared first, so the loop below reads only entries that are valid in both
    // forms.
    if (actual.count != expected.count)
        return ::testing::AssertionFailure() << "count " << actual.count << " instead of " << expected.count;

    // Points are compared exactly, not within `tolerance`, so forms must agree bit for bit.
    for (size_t k = 0; k < static_cast<size_t> (actual.count); ++k)
        if (actual.points[k] != expected.points[k])
            return ::testing::AssertionFailure()
                   << "point " << k << " is " << describe (actual.points[k]) << " instead of " << describe (expected.points[k]);

    return ::testing::AssertionSuccess();
}

// Point k of 96 spaced evenly along the straight line from a to b, worked out in double.
Point alongLine (Point a, Point b, int k)
{
    // Interpolating in double keeps the reference free of float rounding, so the only error
    // measured is the resampler's own.
    const double f = static_cast<double> (k) / lastPoint;
    return { static_cast<float> (a.x + (static_cast<double> (b.x) - a.x) * f),
             static_cast<float> (a.y + (static_cast<double> (b.y) - a.y) * f) };
}

void expectNear (Point actual, Point expected, float within, const std::string& context)
{
    EXPECT_NEAR (actual.x, expected.x, within) << context << ": " << describe (actual) << " vs " << describe (expected);
    EXPECT_NEAR (actual.y, expected.y, within) << context << ": " << describe (actual) << " vs " << describe (expected);
}

// The arc length from the start of a polyline to a point lying on it, or -1 when the point lies
// on none of its segments. Paths here never run back over themselves, so the first segment that
// holds the point is the one.
double arcPosition (const ScanPath& path, Point p)
{
    double start = 0.0;

    // `along` is the projection of `p` onto the segment's direction and `across` its perpendicular
    // distance, from the cross product. For the L path, (0.5, 0.3) is 0.2 across the first segment
    // and is rejected; `start` becomes 0.4, the second segment gives along 0.2 and across 0, and
    // the result is 0.6.
    for (size_t i = 1; i < path.size(); ++i)
    {
        const double ax = path[i - 1].x, ay = path[i - 1].y;
        const double dx = path[i].x - ax, dy = path[i].y - ay;
        const double length = std::hypot (dx, dy);
        const double along = ((p.x - ax) * dx + (p.y - ay) * dy) / length;
        const double across = std::abs ((p.x - ax) * dy - (p.y - ay) * dx) / length;

        // The 1e-6 slack lets a point that lies on a corner or an end match, despite float
        // rounding.
        if (across < 1.0e-6 && along > -1.0e-6 && along < length + 1.0e-6)
            return start + along;

        start += length;
    }

    return -1.0;
}

TEST (ScanPathResample, TwoDistinctPointsGiveEvenlySpacedPointsOnTheLine)
{
    const std::pair<Point, Point> lines[] = {
        { { 0.1f, 0.2f }, { 0.9f, 0.6f } },
        { { 1.0f, 1.0f }, { 0.0f, 0.0f } },
        { { 0.5f, 0.0f }, { 0.5f, 1.0f } },
        { { -0.5f, 0.25f }, { 1.5f, 0.25f } }, // coordinates are taken as given, not clamped
    };

    for (const auto& [a, b] : lines)
    {
        const auto r = resample ({ a, b });
        const auto context = describe (a) + " to " + describe (b);
        ASSERT_EQ (r.count, resampledPathPoints) << context;
        // Only the start must match exactly; the last point is held to `tolerance` like the rest.
        EXPECT_TRUE (r.points[0] == a) << context << ": starts at " << describe (r.points[0]);

        for (int k = 0; k < resampledPathPoints; ++k)
            expectNear (r.points[static_cast<size_t> (k)], alongLine (a, b, k), tolerance, context + " point " + std::to_string (k));
    }
}

TEST (ScanPathResample, PolylinePointsLieOnItEquallySpacedAlongItsLength)
{
    struct Polyline
    {
        const char* name;
        ScanPath path;
        double length;
    };

    // Each length is the sum of the segments: 0.4 + 0.4 = 0.8, then 0.1 + 0.6 + 0.5 + 0.05 = 1.25,
    // then 0.5 + 0.6 = 1.1.
    const Polyline polylines[] = {
        { "L", { { 0.1f, 0.1f }, { 0.5f, 0.1f }, { 0.5f, 0.5f } }, 0.8 },
        { "uneven staircase", { { 0.1f, 0.9f }, { 0.2f, 0.9f }, { 0.2f, 0.3f }, { 0.7f, 0.3f }, { 0.7f, 0.25f } }, 1.25 },
        { "diagonal then across", { { 0.0f, 0.0f }, { 0.3f, 0.4f }, { 0.9f, 0.4f } }, 1.1 },
    };

    for (const auto& polyline : polylines)
    {
        SCOPED_TRACE (polyline.name);
        const auto r = resample (polyline.path);
        ASSERT_EQ (r.count, resampledPathPoints);
        EXPECT_TRUE (r.points[0] == polyline.path.front()) << "starts at " << describe (r.points[0]);
        expectNear (r.points[lastPoint], polyline.path.back(), tolerance, "last point");

        for (int k = 0; k < resampledPathPoints; ++k)
        {
            const auto p = r.points[static_cast<size_t> (k)];
            // Point k must sit at the fraction k / lastPoint of the total length; an off-path
            // point gets -1 from `arcPosition` and fails.
            EXPECT_NEAR (arcPosition (polyline.path, p), polyline.length * k / lastPoint, tolerance)
                << "point " << k << " " << describe (p);
        }
    }
}

// A repeated point adds a segment of zero length, and the result must still match the plain path
// exactly, point for point.
TEST (ScanPathResample, RepeatedConsecutivePointsChangeNothing)
{
    const Point a { 0.1f, 0.1f }, b { 0.5f, 0.1f }, c { 0.5f, 0.5f }, d { 0.9f, 0.7f };
    const auto plain = resample ({ a, b, c, d });
    ASSERT_EQ (plain.count, resampledPathPoints);

    const std::pair<const char*, ScanPath> repeated[] = {
        { "first point twice", { a, a, b, c, d } },
        { "corner three times", { a, b, b, b, c, d } },
        { "last point twice", { a, b, c, d, d } },
        { "every point twice", { a, a, b, b, c, c, d, d } },
    };

    for (const auto& [name, path] : repeated)
    {
        EXPECT_TRUE (sameForm (resample (path), plain)) << name;
    }
}

// Each test gets a new processor, so every path starts empty with buffer 0 active.
class ScanPathPublication : public ::testing::Test
{
protected:
    // The path's published form, read the way the audio thread reads it.
    Resampled published (int index)
    {
        Resampled r;
        // Returns how many points are valid, as `resamplePath` does.
        r.count = engine.readPublishedPath (index, r.points);
        return r;
    }

    // Loads the atomic index of the buffer that readers currently take for this path, 0 or 1.
    int activeBuffer (int index) { return engine.activePathBuffer()[static_cast<size_t> (index)].load(); }

    void expectPublished (int index, const ScanPath& path, const std::string& context)
    {
        const auto expected = resample (path);
        EXPECT_TRUE (sameForm (published (index), expected)) << context;
        // `expected.count` is either 0 or the full count, so activity here means a published form
        // of at least two points.
        EXPECT_EQ (processor.hasScanPath (index), expected.count >= 2) << context;
    }

    OndrilAudioProcessor processor;
    ProcessorTestAccess engine { processor };
};

TEST_F (ScanPathPublication, PathsWithoutLengthAreInactive)
{
    struct Case
    {
        const char* name;
        ScanPath path;
        bool active;
    };

    const Case cases[] = {
        { "empty", {}, false },
        { "one point", { { 0.4f, 0.6f } }, false },
        { "two identical points", { { 0.3f, 0.3f }, { 0.3f, 0.3f } }, false },
        { "four identical points", { { 0.7f, 0.2f }, { 0.7f, 0.2f }, { 0.7f, 0.2f }, { 0.7f, 0.2f } }, false },
        { "shorter than a millionth", { { 0.5f, 0.5f }, { 0.5000005f, 0.5f } }, false },
        { "a few millionths long", { { 0.5f, 0.5f }, { 0.500004f, 0.5f } }, true },
    };

    for (const auto& c : cases)
    {
        // Start from an active path, so that an inactive result is the new publication's doing.
        processor.setScanPath (1, { { 0.0f, 0.0f }, { 1.0f, 1.0f } });
        ASSERT_TRUE (processor.hasScanPath (1));

        processor.setScanPath (1, c.path);
        // The raw path is stored as given even when it yields no published form.
        EXPECT_EQ (processor.rawScanPaths[1], c.path) << c.name;
        EXPECT_EQ (processor.hasScanPath (1), c.active) << c.name;
        EXPECT_EQ (published (1).count, c.active ? resampledPathPoints : 0) << c.name;
        // `resample` on its own returns 0 for these paths, not just the publication.
        EXPECT_EQ (resample (c.path).count, c.active ? resampledPathPoints : 0) << c.name;
    }
}

// Every edit with an out-of-range index clamps it: -5 and -1 act on path 0, while 3 and 7 act on
// the last path.
TEST_F (ScanPathPublication, IndexOutsideTheRangeMeansTheNearestPath)
{
    enum class Edit
    {
        set,
        clear,
        resample
    };

    struct Case
    {
        Edit edit;
        int requested;
        int edited;
    };

    const Case cases[] = {
        { Edit::set, -5, 0 },      { Edit::set, -1, 0 },      { Edit::set, 1, 1 },   { Edit::set, 3, 2 },
        { Edit::set, 7, 2 },       { Edit::clear, -5, 0 },    { Edit::clear, 7, 2 }, { Edit::resample, -5, 0 },
        { Edit::resample, 7, 2 },
    };

    // Each index starts with a different first point, so a form published under the wrong index
    // shows up as a mismatch.
    const auto startingPath = [] (int i) -> ScanPath
    { return { { 0.1f * static_cast<float> (i + 1), 0.2f }, { 0.8f, 0.9f } }; };
    const ScanPath edited { { 0.9f, 0.1f }, { 0.1f, 0.6f }, { 0.3f, 0.3f } };

    for (const auto& c : cases)
    {
        const char* const editNames[] = { "set", "clear", "resample" };
        const auto context = std::string (editNames[static_cast<int> (c.edit)]) + " of path " + std::to_string (c.requested);

        // The active buffer of each path is recorded after setup, so the edit's buffer switch can
        // be checked against it.
        std::array<int, numScans> buffers {};
        for (int i = 0; i < numScans; ++i)
        {
            processor.setScanPath (i, startingPath (i));
            buffers[static_cast<size_t> (i)] = activeBuffer (i);
        }

        switch (c.edit)
        {
            case Edit::set: processor.setScanPath (c.requested, edited); break;
            case Edit::clear: processor.clearScanPath (c.requested); break;
            case Edit::resample:
            {
                // Every raw path changes behind the processor's back; only the one republished shows it.
                const juce::ScopedLock lock (processor.scanPathLock);
                for (auto& path : processor.rawScanPaths)
                    path = edited;
                processor.resampleScanPath (c.requested);
                break;
            }
        }

        for (int i = 0; i < numScans; ++i)
        {
            const bool isEdited = i == c.edited;
            const auto pathContext = context + ", path " + std::to_string (i);
            // Only the edited path's buffer index flips (0 to 1 or 1 to 0); every other path keeps
            // the buffer it had.
            EXPECT_EQ (activeBuffer (i), isEdited ? 1 - buffers[static_cast<size_t> (i)] : buffers[static_cast<size_t> (i)])
                << pathContext;

            if (! isEdited)
                expectPublished (i, startingPath (i), pathContext);
            else if (c.edit == Edit::clear)
                expectPublished (i, {}, pathContext);
            else
                expectPublished (i, edited, pathContext);
        }

        const auto& raw = processor.rawScanPaths[static_cast<size_t> (c.edited)];
        EXPECT_EQ (raw, c.edit == Edit::clear ? ScanPath {} : edited) << context;
    }
}

// The query follows the edits' rule: an index outside 0..2 asks about the nearest path. Each case is
// asked with that path active and the others empty, then the other way round.
TEST_F (ScanPathPublication, AnIndexOutsideTheRangeAsksAboutTheNearestPath)
{
    struct Case
    {
        int requested;
        int nearest;
    };

    // The extremes of `int` check that clamping doesn't overflow on the way to the nearest path.
    const Case cases[] = {
        { std::numeric_limits<int>::min(), 0 }, { -5, 0 }, { -1, 0 }, { 3, 2 }, { 7, 2 }, { std::numeric_limits<int>::max(), 2 },
    };

    const ScanPath line { { 0.2f, 0.2f }, { 0.8f, 0.6f } };

    for (const auto& c : cases)
    {
        // Asking with the nearest path both active and empty means a query that always answers the
        // same way fails.
        for (const bool nearestActive : { true, false })
        {
            for (int i = 0; i < numScans; ++i)
                processor.setScanPath (i, (i == c.nearest) == nearestActive ? line : ScanPath {});

            EXPECT_EQ (processor.hasScanPath (c.requested), nearestActive)
                << "index " << c.requested << " with path " << c.nearest << (nearestActive ? " active" : " empty");
        }
    }
}

TEST_F (ScanPathPublication, EachRepublicationWritesTheOtherBufferAndSwitchesToIt)
{
    const ScanPath first { { 0.1f, 0.1f }, { 0.9f, 0.2f } };
    const ScanPath second { { 0.2f, 0.8f }, { 0.6f, 0.3f } };
    const auto firstForm = resample (first);
    const auto secondForm = resample (second);
    // Per path, each of these holds one entry per buffer, indexed by buffer number.
    auto& counts = engine.resampledCounts()[0];
    auto& buffers = engine.resampledPaths()[0];

    ASSERT_EQ (activeBuffer (0), 0);
    EXPECT_FALSE (processor.hasScanPath (0));

    // A publication writes the inactive buffer and then switches to it, so the first one lands in
    // buffer 1.
    processor.setScanPath (0, first);
    EXPECT_EQ (activeBuffer (0), 1);
    EXPECT_EQ (counts[0], 0) << "the buffer that was active stays untouched";
    expectPublished (0, first, "first");

    processor.setScanPath (0, second);
    EXPECT_EQ (activeBuffer (0), 0);
    // The second publication went into buffer 0, while buffer 1 still holds the first form.
    EXPECT_TRUE (sameForm ({ counts[0], buffers[0] }, secondForm));
    EXPECT_TRUE (sameForm ({ counts[1], buffers[1] }, firstForm)) << "the buffer that was active stays untouched";

    processor.resampleScanPath (0);
    EXPECT_EQ (activeBuffer (0), 1);
    expectPublished (0, second, "second, republished");

    // Handing the processor its own raw path republishes it unchanged.
    processor.setScanPath (0, processor.rawScanPaths[0]);
    EXPECT_EQ (activeBuffer (0), 0);
    EXPECT_EQ (processor.rawScanPaths[0], second);
    expectPublished (0, second, "own raw path");
}

// Clearing switches buffers even when the path is already empty: 0 to 1, then back to 0.
TEST_F (ScanPathPublication, ClearingRepublishesEvenAnEmptyPath)
{
    processor.clearScanPath (2);
    EXPECT_EQ (activeBuffer (2), 1);
    EXPECT_FALSE (processor.hasScanPath (2));

    processor.clearScanPath (2);
    EXPECT_EQ (activeBuffer (2), 0);
    EXPECT_FALSE (processor.hasScanPath (2));

    processor.setScanPath (2, { { 0.2f, 0.2f }, { 0.4f, 0.4f } });
    ASSERT_TRUE (processor.hasScanPath (2));
    processor.clearScanPath (2);
    EXPECT_TRUE (processor.rawScanPaths[2].empty());
    EXPECT_FALSE (processor.hasScanPath (2));
    EXPECT_EQ (published (2).count, 0);
}

// A writer republishes straight lines that differ at every point, as fast as it can, while this
// thread reads the published form through the audio thread's protocol: half of the reads straight
// through, half stalling midway as a pre-empted reader would. A read that mixes two forms, or
// catches a buffer half written, matches none. The writer cycles through three lines, so that
// each buffer receives a different line from one write to the next: with two, each buffer would
// only ever be rewritten with the line it already holds.
TEST_F (ScanPathPublication, ReaderSeesOnlyCompleteFormsWhileAWriterRepublishes)
{
    const std::array<ScanPath, 3> lines { { { { 0.0f, 0.0f }, { 1.0f, 1.0f } },
                                            { { 1.0f, 0.0f }, { 0.0f, 1.0f } },
                                            { { 0.2f, 0.9f }, { 0.7f, 0.1f } } } };
    std::array<Resampled, 3> forms;
    for (size_t i = 0; i < lines.size(); ++i)
        forms[i] = resample (lines[i]);
    processor.setScanPath (0, lines[0]);

    // Shared with the writer thread, so both are atomic.
    std::atomic<bool> stop { false };
    std::atomic<int> publications { 0 };
    std::thread writer ([&]
                        {
                            // Starts at 1 because `lines[0]` is already published before the
                            // writer begins.
                            for (size_t i = 1; ! stop.load(); ++i)
                            {
                                processor.setScanPath (0, lines[i % lines.size()]);
                                ++publications;
                            }
                        });

    // Passed to `readPublishedPathStalling`, which waits 20 µs partway through its read.
    const auto stall = [] { std::this_thread::sleep_for (std::chrono::microseconds (20)); };
    std::array<int, 3> seen {};
    int reads = 0, torn = 0;
    std::string firstTorn;
    // 0.3 s, stretched to at most 0.9 s on a machine so busy that the writer lags behind.
    const auto start = std::chrono::steady_clock::now();
    const auto keepReading = [&]
    {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // The extension past 0.3 s lasts only until at least 200 publications have happened and
        // each of the three lines has been read at least once.
        const bool enough = publications.load() >= 200 && std::count (seen.begin(), seen.end(), 0) == 0;
        return elapsed < std::chrono::milliseconds (300) || (! enough && elapsed < std::chrono::milliseconds (900));
    };

    while (keepReading())
    {
        Resampled r;
        // Even-numbered reads go straight through, and odd ones stall.
        r.count = reads++ % 2 == 0 ? engine.readPublishedPath (0, r.points)
                                   : engine.readPublishedPathStalling (0, r.points, stall);
        // A read counts only if it exactly matches one whole form; anything else is torn.
        const auto match = std::find_if (forms.begin(), forms.end(), [&r] (const Resampled& form) { return sameForm (r, form); });

        if (match != forms.end())
            ++seen[static_cast<size_t> (match - forms.begin())];
        else if (torn++ == 0)
            firstTorn = "count " + std::to_string (r.count) + ", first point " + describe (r.points[0])
                        + ", last point " + describe (r.points[lastPoint]);
    }

    stop = true;
    // The writer is joined before any assertion, and before the fixture's processor goes away,
    // because it calls `setScanPath` on that processor.
    writer.join();

    EXPECT_EQ (torn, 0) << "of " << reads << " reads; the first mixed one: " << firstTorn;
    EXPECT_GT (reads, 100) << "the reader must not be held up by the writer";
    EXPECT_GT (publications.load(), 20) << "the writer must get past the reader";
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_GT (seen[i], 0) << "line " << i << " was never read";
}
} // namespace
