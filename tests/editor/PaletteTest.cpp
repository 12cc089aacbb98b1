/*
 * Checks the palette's colour lookups and its control set-up helpers. probeColour and scanColour
 * are tested index by index, and translucent is tested for how it clamps alpha. Each set-up helper
 * must leave its control as the owner's topmost visible child. Two behaviour tests drive a knob
 * with drags and render a low caption to find where its text lands, and a panel using every helper
 * is saved as a screenshot at three times scale.
 */
#include "EditorTestSupport.h"

#include "editor/Palette.h"

#include <functional>

namespace
{
// An index and the colour a lookup must return for it, shared by the probe and scan tables.
struct IndexedColour
{
    int index;
    juce::Colour expected;
};

TEST (PaletteTest, ProbeColoursEndInTealForEveryIndexPastTheThird)
{
    // Indices -1, 3 and 4 all expect teal, so teal covers both sides of the three named colours at
    // 0, 1 and 2.
    const IndexedColour cases[] = { { -1, Palette::teal }, { 0, Palette::red }, { 1, Palette::amber },
                                    { 2, Palette::sage }, { 3, Palette::teal }, { 4, Palette::teal } };

    for (const auto& c : cases)
        EXPECT_EQ (probeColour (c.index), c.expected) << "probe " << c.index;
}

TEST (PaletteTest, ScanColoursAreTealAmberSage)
{
    const IndexedColour cases[] = { { 0, Palette::teal }, { 1, Palette::amber }, { 2, Palette::sage } };

    for (const auto& c : cases)
        EXPECT_EQ (scanColour (c.index), c.expected) << "scan " << c.index;
}

TEST (PaletteTest, TranslucentClampsTheAlphaIntoRange)
{
    // 1.6 must clamp to 255 and -0.2 to 0. 0.5 of 255 is 127.5, expected as 128, and NaN is
    // expected to give full alpha.
    EXPECT_EQ (Palette::translucent (Palette::cream, 1.6f).getAlpha(), 255);
    EXPECT_EQ (Palette::translucent (Palette::cream, -0.2f).getAlpha(), 0);
    EXPECT_EQ (Palette::translucent (Palette::cream, 0.5f).getAlpha(), 128);
    EXPECT_EQ (Palette::translucent (Palette::cream, std::nanf ("")).getAlpha(), 255);
}

// Each set-up ends with its control shown, on top of the owner's earlier children.
TEST (ControlStylingTest, EverySetUpAddsItsControlOnTopAndVisible)
{
    // The earlier label gives the owner a child before any set-up, so a helper that placed its
    // control below existing children would fail the last-child check.
    juce::Component owner;
    juce::Label earlier;
    owner.addAndMakeVisible (earlier);

    juce::TextButton tab;
    juce::ComboBox box;
    juce::Slider knob;
    juce::Label caption, header;

    // Each control is paired with the call that sets it up. They run in order, so each check sees
    // the control just added at the end of the child list.
    const std::pair<juce::Component*, std::function<void()>> setUps[] = {
        { &tab, [&] { Palette::setupTabButton (owner, tab, "SCAN"); } },
        { &box, [&] { Palette::styleComboBox (owner, box); } },
        { &knob, [&] { Palette::setupKnob (owner, knob, Palette::teal); } },
        { &caption, [&] { Palette::setupSmallLabel (owner, caption, "RATE", Palette::brown); } },
        { &header, [&] { Palette::setupSectionHeader (owner, header, "FILTER"); } },
    };

    for (const auto& [control, setUp] : setUps)
    {
        setUp();
        // The last child must be this control; as the set-ups run one after another, each new
        // control becomes the top one.
        EXPECT_EQ (owner.getChildComponent (owner.getNumChildComponents() - 1), control);
        EXPECT_TRUE (control->isVisible());
    }
}

TEST (ControlStylingTest, AKnobTurnsWithVerticalDragsOnly)
{
    juce::Component owner;
    juce::Slider knob;
    Palette::setupKnob (owner, knob, Palette::sage);
    // The bounds give the drags room, and the range with value 0.5 gives a midpoint to compare
    // against exactly.
    knob.setBounds (0, 0, 40, 40);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5);

    const juce::Point<float> centre (20.0f, 20.0f);
    EditorTest::press (knob, centre);
    // A 120 px sideways drag must leave the value exactly at 0.5.
    EditorTest::dragTo (knob, centre, centre + juce::Point<float> (120.0f, 0.0f));
    EXPECT_EQ (knob.getValue(), 0.5) << "a sideways drag turned the knob";

    // A 40 px upward drag from the same start must raise the value above 0.5.
    EditorTest::dragTo (knob, centre, centre + juce::Point<float> (0.0f, -40.0f));
    EXPECT_GT (knob.getValue(), 0.5) << "an upward drag did not turn the knob up";
    EditorTest::release (knob, centre, centre + juce::Point<float> (0.0f, -40.0f));
}

// Some captions get rectangles lower than their font.
TEST (ControlStylingTest, ASmallLabelKeepsItsTextCentredInALowRectangle)
{
    juce::Component owner;
    juce::Label caption;
    Palette::setupSmallLabel (owner, caption, "RATE", Palette::red);
    owner.setBounds (0, 0, 60, 8);
    caption.setBounds (owner.getLocalBounds());

    const auto image = EditorTest::render (owner);
    // left starts at the image width and right at -1, so any drawn pixel moves both; if none is
    // drawn, right stays below left and the assertion stops the test.
    int left = image.getWidth(), right = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                left = std::min (left, x);
                right = std::max (right, x);
            }

    ASSERT_GE (right, left) << "no text drawn";
    // The text's horizontal middle is (left + right + 1) / 2 and must lie within 1.5 px of 30, the
    // centre of the 60 px width. For example, text spanning 20 to 39 gives 30.
    EXPECT_NEAR ((left + right + 1) / 2.0, 30.0, 1.5);
}
} // namespace

namespace
{
// A small panel that uses each set-up helper once, with fixed bounds, a knob value and a selected
// item, so the screenshot shows every styled control.
struct StyledPanel final : public juce::Component
{
    StyledPanel()
    {
        Palette::setupSectionHeader (*this, header, "FILTER");
        Palette::setupKnob (*this, knob, Palette::red);
        Palette::setupSmallLabel (*this, caption, "CUTOFF", Palette::brown);
        Palette::styleComboBox (*this, box);
        Palette::setupTabButton (*this, tab, "PROBES");

        knob.setRange (0.0, 1.0);
        knob.setValue (0.65);
        box.addItemList ({ "Cutoff", "Reso" }, 1);
        box.setSelectedItemIndex (0);

        header.setBounds (8, 4, 100, 16);
        knob.setBounds (8, 22, 44, 44);
        caption.setBounds (8, 66, 44, 8);
        box.setBounds (60, 30, 90, 22);
        tab.setBounds (60, 58, 70, 20);
        setSize (160, 82);
    }

    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }

    juce::Label header, caption;
    juce::Slider knob;
    juce::ComboBox box;
    juce::TextButton tab;
};

TEST (ControlStylingTest, SaveScreenshot)
{
    StyledPanel panel;
    EditorTest::saveScreenshot (EditorTest::render (panel, 3.0f), "styled-controls");
}
} // namespace
