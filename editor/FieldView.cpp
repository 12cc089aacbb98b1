/*
 * Shows and edits the processor's field. Each timer tick ages the seed ripples, copies the display
 * grid into a colour image and repaints. Paint then layers the image, the linked edges, the scan
 * paths with their heads, the path being drawn, the proximity line, the ripples and the probes,
 * reading atomics and parameters looked up once in the constructor. Mouse input either moves the
 * grabbed probe through its x and y parameters or, while a scan is armed, collects a path that
 * goes to the processor on release. Positions are kept in 0..1 field units and scaled by the
 * component's current size at each use.
 */
#include "editor/FieldView.h"

#include "editor/Palette.h"
#include "engine/EdgeCurve.h"
#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float cornerSize = 12.0f;
constexpr float probeRingRadius = 11.0f;

float plainValue (const std::atomic<float>* value) noexcept
{
    // A parameter the store could not supply reads as 0, so a probe missing its parameters sits at
    // the field's top-left corner.
    return value != nullptr ? value->load() : 0.0f;
}

// Choice parameters hold their index as a plain value.
int choiceIndex (const std::atomic<float>* value) noexcept
{
    // The cast truncates toward zero, so a stored 2.0 selects index 2.
    return static_cast<int> (plainValue (value));
}

juce::Rectangle<float> circle (juce::Point<float> centre, float radius) noexcept
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

// Clips the image to the same rounded shape as the background fill and the border.
juce::Path roundedBounds (float w, float h)
{
    juce::Path path;
    path.addRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);
    return path;
}
} // namespace

FieldView::FieldView (OndrilAudioProcessor& processorToShow)
    : processor (processorToShow)
{
    // Paint polls the raw values, and moveProbe writes through the parameter objects so the host
    // is told of each change.
    auto& store = processor.parameters;

    for (int k = 0; k < numProbes; ++k)
    {
        const auto index = static_cast<size_t> (k);
        probeXValues[index] = store.getRawParameterValue (indexedParameterId ("p", k, "x"));
        probeYValues[index] = store.getRawParameterValue (indexedParameterId ("p", k, "y"));
        probeXParameters[index] = store.getParameter (indexedParameterId ("p", k, "x"));
        probeYParameters[index] = store.getParameter (indexedParameterId ("p", k, "y"));
    }

    for (int i = 0; i < numEdges; ++i)
    {
        const auto index = static_cast<size_t> (i);
        edgeLinkValues[index] = store.getRawParameterValue (indexedParameterId ("e", i, "conn"));
        edgeBendValues[index] = store.getRawParameterValue (indexedParameterId ("e", i, "bend"));
    }

    proxPairValue = store.getRawParameterValue ("proxPair");

    // Until the first tick the field image is invalid, and paintField draws only the background
    // and the border.
    startTimer (tickIntervalMs);
}

FieldView::~FieldView() = default;

//==============================================================================
// Tick

void FieldView::timerCallback()
{
    // Ripples and image are both updated before the repaint, so a single paint shows them
    // together.
    ageRipples();
    rebuildFieldImage();
    repaint();
}

// However many seeds happened since the last tick, one ripple marks the last of them.
void FieldView::ageRipples()
{
    // Only inequality is tested, so any change of the counter counts. Because lastSeedCount starts
    // at 0, a counter that is already nonzero at construction yields a ripple on the first tick.
    const int seeds = processor.seedCounter.load();

    if (seeds != lastSeedCount)
    {
        lastSeedCount = seeds;
        ripples.push_back ({ processor.lastSeedX.load(), processor.lastSeedY.load(), 0.0f });

        // The newest ripple is pushed at the back, so the cap drops the oldest.
        if (ripples.size() > maxRipples)
            ripples.erase (ripples.begin());
    }

    // A new ripple reaches age 1 in the tick that adds it and is removed once it passes 16. It is
    // therefore painted at ages 1 to 16, about 16 × 33 ≈ 528 ms.
    for (auto& ripple : ripples)
        ripple.age += 1.0f;

    ripples.erase (std::remove_if (ripples.begin(), ripples.end(),
                                   [] (const SeedRipple& r) { return r.age > rippleLifetimeTicks; }),
                   ripples.end());
}

// The display lock is held only inside copyDisplayGrid; the colour mapping runs on the copy.
void FieldView::rebuildFieldImage()
{
    int width = 0;
    int height = 0;
    processor.copyDisplayGrid (gridCopy, width, height);

    // An empty or short copy leaves the previous image in place rather than reading past the copy.
    if (width <= 0 || height <= 0 || gridCopy.size() < static_cast<size_t> (width) * static_cast<size_t> (height))
        return;

    // The image is reallocated only when the grid size changes. It is left uncleared because the
    // loop below writes every pixel.
    if (! fieldImage.isValid() || fieldImage.getWidth() != width || fieldImage.getHeight() != height)
        fieldImage = juce::Image (juce::Image::RGB, width, height, false);

    const juce::Image::BitmapData pixels (fieldImage, juce::Image::BitmapData::writeOnly);
    // The copy is walked in row-major order: cell y × width + x.
    auto cell = gridCopy.cbegin();

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixelColour (x, y, rampColour (*cell++));
}

juce::Colour FieldView::rampColour (float gridValue) noexcept
{
    // For example, a grid value of 0.18 gives v 0.4, which is 0.4 / 0.45 ≈ 0.89 of the way from
    // dark to red. A value of 0.27 gives v 0.6, halfway from red to amber. From v 0.75, (v − 0.75)
    // × 4 runs from 0 to 1 toward cream.
    const auto v = clamp (gridValue / 0.45f, 0.0f, 1.0f);

    if (v < 0.45f)
        return Palette::fieldDark.interpolatedWith (Palette::red, v / 0.45f);

    if (v < 0.75f)
        return Palette::red.interpolatedWith (Palette::amber, (v - 0.45f) / 0.3f);

    return Palette::amber.interpolatedWith (Palette::cream, (v - 0.75f) * 4.0f);
}

//==============================================================================
// Paint

void FieldView::paint (juce::Graphics& g)
{
    // Each layer is drawn over the ones before it, so the probes, drawn last, are never hidden.
    paintField (g);
    paintEdges (g);
    paintScanPaths (g);

    // The path being drawn is fainter (0.5) than the committed paths (0.7).
    if (armedScan >= 0 && drawnPath.size() >= 2)
        strokeScanPath (g, drawnPath, scanColour (armedScan), 0.5f);

    paintProximityLine (g);
    paintRipples (g);
    paintProbes (g);
}

// Background, the field image clipped to the rounded panel, and the border.
void FieldView::paintField (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (Palette::fieldDark);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    if (fieldImage.isValid())
    {
        // Restoring the saved state lifts the rounded clip again, so it applies only to the image.
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (roundedBounds (w, h));
        // Each grid cell is stretched to the panel. For example, a 64-cell-wide grid in 320 pixels
        // gives 5 pixels per cell.
        g.drawImage (fieldImage, { 0.0f, 0.0f, w, h }, juce::RectanglePlacement::stretchToFit);
    }

    g.setColour (Palette::outline.withAlpha (0.5f));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), cornerSize, 1.0f);
}

// Each linked edge is a curve between its two probes, bent sideways by its bend parameter, and
// brighter and wider the more active it is.
void FieldView::paintEdges (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    for (int i = 0; i < numEdges; ++i)
    {
        const auto index = static_cast<size_t> (i);
        // Only a link index that choosesPair accepts is drawn; it then selects the probe pair.
        const int link = choiceIndex (edgeLinkValues[index]);

        if (! choosesPair (edgeProbePairs, link))
            continue;

        const auto pair = edgeProbePairs[static_cast<size_t> (link)];
        const auto pa = probePosition (pair.first);
        const auto pb = probePosition (pair.second);
        // With activity 0 the curve has alpha 0.2 and width 1; with activity 1 it has alpha 0.8
        // and width 3.5.
        const auto activity = clamp (processor.edgeOutputs[index].load(), 0.0f, 1.0f);
        // The curve is bent in field units, as the engine reads it, then drawn in pixels.
        const auto curve = makeEdgeCurve ({ pa.x / w, pa.y / h }, { pb.x / w, pb.y / h }, plainValue (edgeBendValues[index]));

        juce::Path stroke;
        stroke.startNewSubPath (pa);
        // The control point comes back in field units and is scaled to pixels, while the ends are
        // the probes' pixel positions.
        stroke.quadraticTo (curve.control.x * w, curve.control.y * h, pb.x, pb.y);

        g.setColour (Palette::cream.withAlpha (0.2f + 0.6f * activity));
        g.strokePath (stroke, juce::PathStrokeType (1.0f + 2.5f * activity));
    }
}

// Heads show only for raw paths of two or more points, whatever the engine could resample.
void FieldView::paintScanPaths (juce::Graphics& g) const
{
    // The lock is held through the whole loop, so the raw paths cannot change while they are
    // stroked. The heads come from atomics.
    const juce::ScopedLock lock (processor.scanPathLock);

    for (int j = 0; j < numScans; ++j)
    {
        const auto& path = processor.rawScanPaths[static_cast<size_t> (j)];
        strokeScanPath (g, path, scanColour (j), 0.7f);

        if (path.size() >= 2)
        {
            // The head's radius grows from 3 pixels at output 0 to 7 at output 1.
            const auto radius = 3.0f + 4.0f * clamp (processor.scanOutputs[static_cast<size_t> (j)].load(), 0.0f, 1.0f);
            g.setColour (Palette::cream);
            g.fillEllipse (circle (scanHeadPosition (j), radius));
        }
    }
}

void FieldView::paintProximityLine (juce::Graphics& g) const
{
    const int pairIndex = choiceIndex (proxPairValue);

    if (! choosesPair (proxScanPairs, pairIndex))
        return;

    const auto pair = proxScanPairs[static_cast<size_t> (pairIndex)];

    {
        // The scope ends the lock after the size check, so the line is drawn without holding it.
        const juce::ScopedLock lock (processor.scanPathLock);

        if (processor.rawScanPaths[static_cast<size_t> (pair.first)].size() < 2
            || processor.rawScanPaths[static_cast<size_t> (pair.second)].size() < 2)
            return;
    }

    // Below 0.01 nothing is drawn. At 0.5 the line has alpha 0.47 and width 2.5.
    const auto proximity = clamp (processor.proximityOutput.load(), 0.0f, 1.0f);

    if (proximity <= 0.01f)
        return;

    g.setColour (Palette::cream.withAlpha (0.12f + 0.7f * proximity));
    g.drawLine ({ scanHeadPosition (pair.first), scanHeadPosition (pair.second) }, 1.0f + 3.0f * proximity);
}

// A ripple widens and fades over its lifetime; its bright core is gone a little past half-way.
void FieldView::paintRipples (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    for (const auto& ripple : ripples)
    {
        // 0.0625 is 1/16, so t runs from 1/16 to 1 over the ripple's life. At age 8, t is 0.5: the
        // ring has radius 26 and alpha 0.275, and the core is 0.1. From age 9 the core clamps to
        // 0.
        const auto t = ripple.age * 0.0625f;
        const juce::Point<float> centre (ripple.x * w, ripple.y * h);

        g.setColour (Palette::amber.withAlpha (0.55f * (1.0f - t)));
        g.drawEllipse (circle (centre, 6.0f + 40.0f * t), 1.0f + 1.5f * (1.0f - t));

        const auto core = clamp (1.0f - 1.8f * t, 0.0f, 1.0f);

        if (core > 0.0f)
        {
            g.setColour (Palette::cream.withAlpha (0.9f * core));
            g.fillEllipse (circle (centre, 4.0f + 2.0f * core));
        }
    }
}

void FieldView::paintProbes (juce::Graphics& g) const
{
    g.setFont (Palette::boldFont (11.0f));

    for (int k = 0; k < numProbes; ++k)
    {
        const auto position = probePosition (k);
        const auto output = processor.probeOutputs[static_cast<size_t> (k)].load();

        g.setColour (probeColour (k).withAlpha (0.9f));
        g.drawEllipse (circle (position, probeRingRadius), 1.8f);

        // The dot's radius grows from 2 to 6 pixels as the clamped output goes from 0 to 1.
        g.setColour (Palette::translucent (Palette::cream, 0.4f + 0.6f * output));
        g.fillEllipse (circle (position, 2.0f + 4.0f * clamp (output, 0.0f, 1.0f)));

        g.setColour (Palette::cream.withAlpha (0.85f));
        // The label sits up and to the right of the ring and numbers the probes from 1.
        g.drawText ("P" + juce::String (k + 1), juce::Rectangle<float> (position.x + 9.0f, position.y - 18.0f, 22.0f, 14.0f),
                    juce::Justification::centredLeft, true);
    }
}

void FieldView::strokeScanPath (juce::Graphics& g, const ScanPath& points, juce::Colour colour, float alpha) const
{
    // An empty or one-point path is not drawn. Points are in field units.
    if (points.size() < 2)
        return;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    juce::Path polyline;
    polyline.startNewSubPath (points.front().x * w, points.front().y * h);

    for (auto point = std::next (points.begin()); point != points.end(); ++point)
        polyline.lineTo (point->x * w, point->y * h);

    g.setColour (colour.withAlpha (alpha));
    g.strokePath (polyline, juce::PathStrokeType (2.0f));
}

juce::Point<float> FieldView::scanHeadPosition (int scan) const noexcept
{
    const auto index = static_cast<size_t> (scan);
    return { processor.scanHeadX[index].load() * static_cast<float> (getWidth()),
             processor.scanHeadY[index].load() * static_cast<float> (getHeight()) };
}

juce::Point<float> FieldView::probePosition (int probe) const noexcept
{
    const auto index = static_cast<size_t> (probe);
    return { static_cast<float> (getWidth()) * plainValue (probeXValues[index]),
             static_cast<float> (getHeight()) * plainValue (probeYValues[index]) };
}

//==============================================================================
// Editing

void FieldView::setArmedScan (int scan)
{
    // Arming a scan keeps any path already drawn, so it stays visible until the next press.
    armedScan = scan;

    if (scan < 0)
        drawnPath.clear();

    setMouseCursor (scan >= 0 ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void FieldView::mouseDown (const juce::MouseEvent& e)
{
    // While a scan is armed, a press starts a new path and never grabs a probe.
    if (armedScan >= 0)
    {
        drawnPath.clear();
        addPathPoint (e.position);
        repaint();
        return;
    }

    // With no probe near the press, grabbedProbe is -1 and the following drags do nothing.
    grabbedProbe = probeUnder (e.position);

    // The press itself moves the probe, so its centre snaps to the pointer.
    if (grabbedProbe >= 0)
        moveProbe (grabbedProbe, e.position);
}

void FieldView::mouseDrag (const juce::MouseEvent& e)
{
    if (armedScan >= 0)
    {
        addPathPoint (e.position);
        repaint();
    }
    else if (grabbedProbe >= 0)
    {
        moveProbe (grabbedProbe, e.position);
    }
}

// The drawn path stays on screen after a commit, until the next press or disarm.
void FieldView::mouseUp (const juce::MouseEvent&)
{
    if (armedScan >= 0)
    {
        // A path of fewer than two points is not sent. The scan stays armed and keeps the path.
        if (drawnPath.size() >= 2)
            processor.setScanPath (armedScan, drawnPath);
    }
    else
    {
        grabbedProbe = -1;
    }
}

// The nearest probe strictly within the grab radius; of two at the same distance, the lower index.
int FieldView::probeUnder (juce::Point<float> position) const noexcept
{
    int nearest = -1;
    // The comparison is strict, so a probe exactly 18 pixels away (324 squared) is not grabbed.
    float best = grabRadius * grabRadius;

    for (int k = 0; k < numProbes; ++k)
    {
        const auto offset = probePosition (k) - position;
        const auto distanceSquared = offset.x * offset.x + offset.y * offset.y;

        if (distanceSquared < best)
        {
            best = distanceSquared;
            nearest = k;
        }
    }

    return nearest;
}

void FieldView::addPathPoint (juce::Point<float> position)
{
    // Spacing is tested in field units, so in a 500-pixel-wide view the 0.02 limit is 10 pixels
    // horizontally.
    const auto point = normalised (position);

    if (! drawnPath.empty())
    {
        const auto step = point - drawnPath.back();

        if (step.x * step.x + step.y * step.y < minPointSpacingSquared)
            return;
    }

    drawnPath.push_back (point);
}

// The position parameters run 0..1, so the normalised value is also the plain one. Hosts see x
// before y on every move, even when only one of them changed.
void FieldView::moveProbe (int probe, juce::Point<float> position)
{
    const auto index = static_cast<size_t> (probe);
    const auto point = normalised (position);

    // A parameter that was not found is skipped, and the other axis still moves.
    if (auto* x = probeXParameters[index])
        x->setValueNotifyingHost (point.x);

    if (auto* y = probeYParameters[index])
        y->setValueNotifyingHost (point.y);
}

juce::Point<float> FieldView::normalised (juce::Point<float> position) const noexcept
{
    // Positions outside the component clamp to its edge, so dragging out of the view holds a probe
    // on the border.
    return { clamp (position.x / static_cast<float> (getWidth()), 0.0f, 1.0f),
             clamp (position.y / static_cast<float> (getHeight()), 0.0f, 1.0f) };
}
