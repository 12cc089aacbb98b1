#include "editor/OndrilContent.h"

#include "editor/Palette.h"

#include <array>
#include <cmath>

namespace
{
const juce::String typefaceName { "Avenir Next" };
const juce::String makerText { "Brimlow Audio" };
const juce::String titleText { "ONDRIL" };
const juce::String versionText { "v1.3" };

const std::array<juce::Colour, 6> titleColours { Palette::red, Palette::amber, Palette::sage,
                                                 Palette::ink, Palette::red,   Palette::teal };

// Each title letter is centred in its own box; the boxes overlap so that the letters stand closer
// than the box width.
constexpr int titleLetterStep = 26;
constexpr int titleBoxWidth = 28;
constexpr int titleHalfWidth = 78;

constexpr float lineAlpha = 0.6f;
constexpr float footerAlpha = 0.5f;

// The one place a font is made, so that moving to font options changes a single line.
juce::Font headerFont (float height, int styleFlags)
{
    return juce::Font (typefaceName, height, styleFlags);
}

int titleLeft (int width)
{
    return width / 2 - titleHalfWidth;
}

// A vertical position of the sprout icon, given as a fraction of the header's height.
float iconY (float fractionOfHeader)
{
    return static_cast<float> (OndrilContent::headerHeight) * fractionOfHeader;
}

void paintBandLine (juce::Graphics& g, int y, int width)
{
    g.setColour (Palette::translucent (Palette::outline, lineAlpha));
    g.fillRect (0, y, width, 1);
}

void paintHeaderBand (juce::Graphics& g, int width, int height)
{
    const auto bandHeight = juce::jmin (height, OndrilContent::headerHeight);
    g.setColour (Palette::panel);
    g.fillRect (0, 0, width, bandHeight);
    paintBandLine (g, bandHeight - 1, width);
}

void paintFooterBand (juce::Graphics& g, int width, int height)
{
    const auto bandHeight = juce::jmin (height, OndrilContent::footerHeight);
    const auto top = height - bandHeight;
    g.setColour (Palette::translucent (Palette::panel, footerAlpha));
    g.fillRect (0, top, width, bandHeight);
    paintBandLine (g, top, width);
}

void paintLogo (juce::Graphics& g, const juce::Image& logo)
{
    if (! logo.isValid())
        return;

    // Images take the context's opacity, which the translucent line before may have left below one.
    g.setOpacity (1.0f);
    g.drawImage (logo, juce::Rectangle<float> (16.0f, 12.0f, 32.0f, 32.0f), juce::RectanglePlacement::centred);
}

void paintText (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Colour colour,
                juce::Rectangle<int> area, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, area, justification, true);
}

// A pot with a rim, a curved stem and two leaves, standing left of the title; `left` is the x of
// the icon's left edge.
void paintSprout (juce::Graphics& g, float left)
{
    const auto stemX = left + 10.0f;

    juce::Path pot;
    pot.startNewSubPath (stemX - 6.0f, iconY (0.52f));
    pot.lineTo (stemX + 6.0f, iconY (0.52f));
    pot.lineTo (stemX + 4.0f, iconY (0.73f));
    pot.lineTo (stemX - 4.0f, iconY (0.73f));
    pot.closeSubPath();
    g.setColour (Palette::red);
    g.fillPath (pot);

    g.setColour (Palette::red.brighter (0.12f));
    g.fillRoundedRectangle (stemX - 7.4f, iconY (0.47f), 14.8f, iconY (0.065f), 2.0f);

    juce::Path stem;
    stem.startNewSubPath (stemX, iconY (0.49f));
    stem.quadraticTo (stemX - 2.0f, iconY (0.42f), stemX, iconY (0.35f));
    g.setColour (Palette::sage.darker (0.25f));
    g.strokePath (stem, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    drawLeaf (g, { stemX, iconY (0.45f) }, { left + 2.0f, iconY (0.29f) }, 3.2f, Palette::sage);
    drawLeaf (g, { stemX, iconY (0.42f) }, { left + 18.0f, iconY (0.26f) }, 3.2f, Palette::sage.brighter (0.1f));
}

void paintTitle (juce::Graphics& g, int left)
{
    const auto font = headerFont (26.0f, juce::Font::bold);

    for (int i = 0; i < titleText.length(); ++i)
    {
        const juce::Rectangle<int> box (left + titleLetterStep * i, 0, titleBoxWidth, OndrilContent::headerHeight);
        paintText (g, juce::String::charToString (titleText[i]), font, titleColours[static_cast<size_t> (i)], box,
                   juce::Justification::centred);
    }
}
} // namespace

void OndrilContent::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto title = titleLeft (width);

    g.fillAll (Palette::background);
    paintHeaderBand (g, width, height);
    paintLogo (g, logoImage);
    paintText (g, makerText, headerFont (15.0f, juce::Font::bold), Palette::ink, { 56, 0, 220, headerHeight },
               juce::Justification::centredLeft);
    paintSprout (g, static_cast<float> (title) - 20.0f - 8.0f);
    paintTitle (g, title);
    paintText (g, versionText, headerFont (12.0f, juce::Font::plain), Palette::brown, { width - 74, 0, 58, headerHeight },
               juce::Justification::centredRight);
    paintFooterBand (g, width, height);
}

void drawLeaf (juce::Graphics& g, juce::Point<float> base, juce::Point<float> tip, float width, juce::Colour colour)
{
    const auto direction = tip - base;
    const auto length = std::sqrt (direction.x * direction.x + direction.y * direction.y);
    const juce::Point<float> middle ((base.x + tip.x) * 0.5f, (base.y + tip.y) * 0.5f);

    // The bulge, square to the line from base to tip; a leaf without length gets none.
    juce::Point<float> bulge;
    if (length > 0.001f)
        bulge = { -direction.y / length * width, direction.x / length * width };

    juce::Path leaf;
    leaf.startNewSubPath (base);
    leaf.quadraticTo (middle + bulge, tip);
    leaf.quadraticTo (middle - bulge, base);
    leaf.closeSubPath();

    g.setColour (colour);
    g.fillPath (leaf);
}
