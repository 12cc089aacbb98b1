/*
 * Checks that the editor content's combo boxes read well when rendered headless. Every item and
 * placeholder must fit its box's text label at a legible size. The preset and pattern placeholders
 * must look fainter than a chosen value, and the morph slider and channel buttons must wear
 * palette colours. A hand-kept table of named boxes is first checked against a recursive count of
 * the combo boxes in the content tree. Each box's internal label is then measured with the
 * framework's own glyph layout.
 */
#include "ContentFixture.h"

#include "editor/Palette.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
// Legible at the logical size: a font no smaller than the section headers' 12 pixels (plain text
// reads smaller than the bold captions' 11), squeezed sideways to no less than 0.8 of its width.
constexpr float smallestLegibleFont = 12.0f;
constexpr float tightestLegibleSqueeze = 0.8f;

// Pairs a box with a printable name for failure messages; the pointer borrows a box the content
// owns.
struct NamedBox
{
    juce::String name;
    juce::ComboBox* box;
};

// Appends one entry per element of an indexable container, named with its index: the third of
// edgeConnBoxes becomes "edgeConnBoxes[2]". The pointers point into the container itself.
template <typename Boxes>
void addEach (std::vector<NamedBox>& boxes, const juce::String& name, Boxes& array)
{
    for (size_t i = 0; i < array.size(); ++i)
        boxes.push_back ({ name + "[" + juce::String (static_cast<int> (i)) + "]", &array[i] });
}

// The test compares this list's length with countComboBoxes, so a combo box added to the content
// must be added here too.
std::vector<NamedBox> everyComboBox (OndrilContent& c)
{
    std::vector<NamedBox> boxes { { "presetBox", &c.presetBox }, { "patternBox", &c.patternBox },
                                  { "proxPairBox", &c.proxPairBox }, { "proxTargetBox", &c.proxTargetBox },
                                  { "envTargetBox", &c.envTargetBox }, { "delayDivBox", &c.delayDivBox } };
    addEach (boxes, "probeTargetBoxes", c.probeTargetBoxes);
    addEach (boxes, "edgeConnBoxes", c.edgeConnBoxes);
    addEach (boxes, "edgeReadBoxes", c.edgeReadBoxes);
    addEach (boxes, "edgeTargetBoxes", c.edgeTargetBoxes);
    addEach (boxes, "scanTargetBoxes", c.scanTargetBoxes);
    addEach (boxes, "scanDivBoxes", c.scanDivBoxes);
    return boxes;
}

class ContentLookTest : public ContentFixture
{
};

// Stops at each combo box instead of searching its children, so the label inside a box adds
// nothing to the count.
int countComboBoxes (const juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += dynamic_cast<juce::ComboBox*> (child) != nullptr ? 1 : countComboBoxes (*child);
    return count;
}

// A box without a Label child throws, and the test framework reports that as a failure of the
// running test.
juce::Label& textLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    throw std::logic_error ("a combo box without its text label");
}

// The width of the line the framework fits into the label's text area.
float lineWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    // The text is trimmed, so leading and trailing spaces don't widen the measure; the bounding
    // box of all glyphs, whitespace included, gives the width.
    glyphs.addLineOfText (font, text.trim(), 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

// Whether `text`, drawn by the box's label, shows whole and readable: the framework squeezes a
// line that is too wide down to the label's limit and then cuts it with an ellipsis.
::testing::AssertionResult showsInFull (juce::Label& label, const juce::String& text)
{
    const auto font = label.getFont();
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    const auto width = lineWidth (font, text);
    // The larger of the legible limit and the label's own minimum scale is the least squeeze
    // accepted. A label that allows 0.5 is still held to 0.8, and one that stops at 0.9 is held to
    // 0.9.
    const auto squeeze = std::max (tightestLegibleSqueeze, label.getMinimumHorizontalScale());

    if (font.getHeight() < smallestLegibleFont || font.getHeight() > area.getHeight())
        return ::testing::AssertionFailure() << "a font of " << font.getHeight() << " px in " << area.getHeight() << " px";
    // Squeezed as far as accepted, the line must still be narrower than the area. 100 px of text
    // at 0.8 needs more than 80 px, so an 80 px area fails and an 81 px area passes.
    if (width * squeeze >= area.getWidth())
        return ::testing::AssertionFailure() << width << " px of text in " << area.getWidth() << " px";

    return ::testing::AssertionSuccess();
}

TEST_F (ContentLookTest, EveryItemOfEveryComboBoxShowsInFull)
{
    const auto boxes = everyComboBox (content);
    // ASSERT ends the test here when the table and the tree disagree, since the loop would
    // otherwise check an incomplete set.
    ASSERT_EQ (static_cast<int> (boxes.size()), countComboBoxes (content)) << "a combo box missing from the table";

    for (const auto& [name, box] : boxes)
    {
        auto& label = textLabelOf (*box);

        for (int i = 0; i < box->getNumItems(); ++i)
        {
            box->setSelectedItemIndex (i, juce::dontSendNotification);
            EXPECT_TRUE (showsInFull (label, label.getText())) << name << " showing \"" << box->getItemText (i) << "\"";
        }

        if (box->getTextWhenNothingSelected().isNotEmpty())
        {
            EXPECT_TRUE (showsInFull (label, box->getTextWhenNothingSelected())) << name << " placeholder";
        }
    }
}
} // namespace

namespace
{
// WCAG's contrast ratio between two opaque colours.
double relativeLuminance (juce::Colour colour)
{
    const auto linear = [] (juce::uint8 channel)
    {
        const auto c = channel / 255.0;
        // Each channel is scaled to 0–1 and linearised with the sRGB curve; the weights then give
        // a luminance from 0 for black to 1 for white.
        return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen()) + 0.0722 * linear (colour.getBlue());
}

double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    // The ratio runs from 1 for equal colours to 21 for white on black: (1 + 0.05) / (0 + 0.05).
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

constexpr float zoom = 3.0f;

// The strongest contrast against the box's fill of any pixel of the text drawn in the box,
// rendered large enough for the letters' stems to cover whole pixels.
double strongestTextContrast (juce::ComboBox& box)
{
    const auto image = EditorTest::render (box, zoom);
    const auto area = textLabelOf (box).getBounds().toFloat() * zoom;
    double strongest = 1.0;

    // Every pixel in the rounded label area is compared with the panel, so the strongest ink pixel
    // decides, not an average.
    for (auto y = juce::roundToInt (area.getY()); y < juce::roundToInt (area.getBottom()); ++y)
        for (auto x = juce::roundToInt (area.getX()); x < juce::roundToInt (area.getRight()); ++x)
            strongest = std::max (strongest, contrastRatio (image.getPixelAt (x, y), Palette::panel));

    return strongest;
}

TEST_F (ContentLookTest, PlaceholdersReadAsPlaceholders)
{
    for (auto* box : { &content.presetBox, &content.patternBox })
    {
        // Id 0 clears the selection so the box shows its placeholder; index 0 then shows the first
        // item as a sample value.
        box->setSelectedId (0, juce::dontSendNotification);
        const auto placeholder = strongestTextContrast (*box);
        box->setSelectedItemIndex (0, juce::dontSendNotification);
        const auto value = strongestTextContrast (*box);

        // The placeholder must still reach 3:1 against the panel but stay more than 2 below the
        // value: a value at 9 allows a placeholder below 7.
        EXPECT_GE (placeholder, 3.0) << box->getTextWhenNothingSelected().toStdString();
        EXPECT_LT (placeholder, value - 2.0) << box->getTextWhenNothingSelected().toStdString() << " looks like a value";
    }
}
} // namespace

namespace
{
juce::Colour mostDistantColour (const juce::Image& image, juce::Colour from)
{
    // The search starts from `from`, so an image all of that colour returns it; among equally
    // distant pixels the first in row order wins.
    auto distant = from;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (EditorTest::colourDistance (image.getPixelAt (x, y), from) > EditorTest::colourDistance (distant, from))
                distant = image.getPixelAt (x, y);
    return distant;
}

// The controls the palette leaves to the framework's colours get the editor's own.
TEST_F (ContentLookTest, TheMorphThumbAndTheChannelButtonsWearThePalette)
{
    auto& morph = content.morphSlider;
    const auto thumb = EditorTest::render (morph).getPixelAt (juce::roundToInt (morph.getPositionOfValue (morph.getValue())),
                                                              morph.getHeight() / 2);
    EXPECT_TRUE (EditorTest::coloursMatch (thumb, Palette::knobThumb, 2)) << "morph thumb";

    auto& channel = content.midiOutChanSlider;
    const auto image = EditorTest::render (channel, zoom);
    int buttons = 0;

    for (auto* child : channel.getChildren())
    {
        if (dynamic_cast<juce::TextButton*> (child) == nullptr)
            continue;

        ++buttons;
        // The button's bounds are scaled, then shrunk by two logical pixels (6 image pixels) each
        // side so the samples keep off the button's border.
        const auto face = (child->getBounds().toFloat() * zoom).toNearestInt().reduced (juce::roundToInt (2 * zoom));
        // The top-centre of the shrunken face stands for the face colour; the sign is the pixel
        // inside the face furthest from it.
        const auto faceColour = image.getPixelAt (face.getCentreX(), face.getY());
        EXPECT_TRUE (EditorTest::coloursMatch (faceColour, Palette::panel, 6)) << "button face";
        EXPECT_TRUE (EditorTest::coloursMatch (mostDistantColour (image.getClippedImage (face), faceColour), Palette::brown, 10))
            << "button sign";
    }
    EXPECT_EQ (buttons, 2) << "the − and + buttons";
}
} // namespace
