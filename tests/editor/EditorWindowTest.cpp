/*
 * Tests the plugin window that the processor creates. It covers the default size, the resize
 * limits and fixed ratio, the scale applied to the content as the width changes, the background
 * below the content in a taller window, and editor-only state not carrying over to a new window.
 * Two further tests set parameters, draw each routing tab and save screenshots for a person to
 * inspect. content() reaches the content through a cast to the concrete editor.
 */
#include "EditorTestSupport.h"

#include "editor/OndrilAudioProcessorEditor.h"
#include "editor/Palette.h"
#include "engine/OndrilAudioProcessor.h"
#include "engine/ParameterLayout.h"
#include "engine/Vocabulary.h"

#include <memory>

namespace
{
class EditorWindowTest : public ::testing::Test
{
protected:
    // What the corner resizer makes of a drag of the bottom-right corner to `proposed`.
    juce::Rectangle<int> dragCornerTo (juce::Rectangle<int> proposed)
    {
        auto* constrainer = editor->getConstrainer();
        // Adjusts the proposed bounds in place against the editor's current bounds, as if only the
        // bottom and right edges were being dragged.
        constrainer->checkBounds (proposed, editor->getBounds(), {}, false, false, true, true);
        return proposed;
    }

    OndrilAudioProcessor processor;
    // Declared after the processor, so it is built after it and destroyed before it.
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };
    // The reference cast throws if the editor is of another type, which is why the first test
    // checks the pointer cast before using this.
    OndrilContent& content() { return dynamic_cast<OndrilAudioProcessorEditor&> (*editor).getContent(); }
};

TEST_F (EditorWindowTest, ANewWindowIsResizableAndShowsTheContentUnscaled)
{
    ASSERT_NE (dynamic_cast<OndrilAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 920, 600));
    EXPECT_TRUE (editor->isResizable());
    EXPECT_TRUE (content().getTransform().isIdentity());
    EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 0, 920, 600));
    EXPECT_EQ (editor->getNumChildComponents(), 2) << "the content and the corner resizer";

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are 0.75 and 1.5 times the default 920 × 600, and the ratio is about 1.533.
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 920.0 / 600.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 690);
    EXPECT_EQ (constrainer->getMinimumHeight(), 450);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1380);
    EXPECT_EQ (constrainer->getMaximumHeight(), 900);
}

TEST_F (EditorWindowTest, DraggingTheCornerKeepsTheRatioWithinTheLimits)
{
    // Too large is cut to the maximum and too small raised to the minimum. A free size such as
    // 1150 × 700 is brought back to the ratio within 0.01.
    EXPECT_EQ (dragCornerTo ({ 0, 0, 2000, 1400 }), juce::Rectangle<int> (0, 0, 1380, 900));
    EXPECT_EQ (dragCornerTo ({ 0, 0, 400, 300 }), juce::Rectangle<int> (0, 0, 690, 450));

    const auto dragged = dragCornerTo ({ 0, 0, 1150, 700 });
    EXPECT_NEAR (static_cast<double> (dragged.getWidth()) / dragged.getHeight(), 920.0 / 600.0, 0.01);
}

// The scale follows the width alone; the content keeps its logical bounds and layout throughout.
TEST_F (EditorWindowTest, TheContentScalesWithTheWindowWidth)
{
    struct SizeCase
    {
        int width, height;
        float scale;
    };
    // The scale is width / 920: 690 gives 0.75, 1380 gives 1.5 and 1000 about 1.087. 920 × 700
    // stays at 1.0 because only the width counts.
    const SizeCase cases[] = { { 690, 450, 0.75f }, { 920, 600, 1.0f }, { 1380, 900, 1.5f },
                               { 1000, 600, 1000.0f / 920.0f }, { 920, 700, 1.0f } };

    const auto knobBefore = content().feedKnob.getBounds();
    for (const auto& c : cases)
    {
        editor->setSize (c.width, c.height);
        const auto transform = content().getTransform();
        EXPECT_FLOAT_EQ (transform.mat00, c.scale) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (transform.mat11, c.scale) << c.width << " x " << c.height;
        // Zero off-diagonal and translation terms mean a pure scale from the top-left corner.
        EXPECT_EQ (transform.mat01, 0.0f);
        EXPECT_EQ (transform.mat02, 0.0f);
        EXPECT_EQ (transform.mat12, 0.0f);
        EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 0, 920, 600));
        EXPECT_EQ (content().feedKnob.getBounds(), knobBefore);
    }
}

// A taller window than the ratio shows the background under the unscaled content.
TEST_F (EditorWindowTest, AWindowTallerThanTheContentShowsBackgroundBelowIt)
{
    editor->setSize (920, 700);
    const auto image = EditorTest::render (*editor);
    // (400, 650) lies below the content's 600 logical pixels, so only background shows there,
    // matched exactly.
    EXPECT_TRUE (EditorTest::coloursMatch (image.getPixelAt (400, 650), Palette::background, 0));
    EditorTest::saveScreenshot (image, "editor-920x700");

    editor->setSize (1380, 900);
    EditorTest::saveScreenshot (EditorTest::render (*editor), "editor-1380x900");
}

// Editor-only state starts afresh with every window.
TEST_F (EditorWindowTest, AReopenedWindowStartsFresh)
{
    content().selectTab (OndrilContent::midiTab);
    content().lockToggles[1].setToggleState (true, juce::dontSendNotification);
    content().patternBox.setSelectedItemIndex (2, juce::dontSendNotification);

    // The new editor is built before reset destroys the old one; content() reads the new one from
    // here on.
    editor.reset (processor.createEditor());

    // Each check is a default: the probes tab, lock 1 off, no pattern selected and the default
    // size.
    EXPECT_EQ (content().currentTab, OndrilContent::probesTab);
    EXPECT_FALSE (content().lockToggles[1].getToggleState());
    EXPECT_EQ (content().patternBox.getSelectedId(), 0);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 920, 600));
}
} // namespace

namespace
{
// Every routing page as drawn, for a person to look at; the selected tab is drawn red.
TEST (EditorPages, EachPageDrawsItsTabSelected)
{
    OndrilAudioProcessor processor;
    processor.setParameterValue ("s1sync", 1.0f);
    OndrilAudioProcessorEditor editor (processor);
    auto& content = editor.getContent();
    const char* names[] = { "probes", "edges", "scan", "env", "midi" };

    for (int tab = 0; tab < OndrilContent::numTabs; ++tab)
    {
        content.selectTab (tab);
        const auto image = EditorTest::render (editor);
        // The sample is taken 6 right and 4 down from the tab button's corner, inside its fill. At
        // the default size, content coordinates and editor coordinates coincide.
        const auto tabCorner = content.tabButtons[static_cast<size_t> (tab)].getBounds().getTopLeft() + juce::Point<int> (6, 4);
        EXPECT_TRUE (EditorTest::coloursMatch (image.getPixelAt (tabCorner.x, tabCorner.y), Palette::red, 12)) << names[tab];
        EditorTest::saveScreenshot (image, juce::String ("editor-page-") + names[tab]);
    }
}
} // namespace

namespace
{
void choose (OndrilAudioProcessor& processor, const juce::String& id, const juce::StringArray& names, const juce::String& name)
{
    // A name missing from the list fails the test, but the ASSERT leaves only this helper, so the
    // parameter is then left unset.
    ASSERT_TRUE (names.contains (name)) << name;
    // The parameter takes the name's index as its value, so the third name sets 2.0.
    processor.setParameterValue (id, static_cast<float> (names.indexOf (name)));
}

// Every routing page with long values in its boxes, for a person to look at; the routing column
// twice as large too.
TEST (EditorPages, EachPageShowsLongValuesInFull)
{
    OndrilAudioProcessor processor;
    const char* targets[] = { "Filter Cutoff", "Filter Morph", "Filter Reso", "Reverb Size" };
    const char* links[] = { "P1-P4", "P2-P3", "P3-P4", "Off" };
    const char* reads[] = { "Contrast", "Average", "Flow", "Contrast" };
    const char* divisions[] = { "1/16T", "1/4.", "1/8." };

    for (int i = 0; i < 4; ++i)
    {
        choose (processor, indexedParameterId ("p", i, "target"), getTargetNames(), targets[i]);
        choose (processor, indexedParameterId ("e", i, "conn"), getEdgeLinkNames(), links[i]);
        choose (processor, indexedParameterId ("e", i, "read"), getEdgeReadNames(), reads[i]);
        // Edge targets are shifted one along the list and scan targets two, so edge i never shares
        // probe i's target; edge 3 gets "Filter Cutoff".
        choose (processor, indexedParameterId ("e", i, "target"), getTargetNames(), targets[(i + 1) % 4]);
    }
    for (int i = 0; i < 3; ++i)
    {
        processor.setParameterValue (indexedParameterId ("s", i, "sync"), 1.0f);
        choose (processor, indexedParameterId ("s", i, "div"), getDivisionNames(), divisions[i]);
        choose (processor, indexedParameterId ("s", i, "target"), getTargetNames(), targets[(i + 2) % 4]);
    }
    choose (processor, "proxPair", getScanPairNames(), "S1-S3");
    choose (processor, "proxTarget", getTargetNames(), "Filter Morph");
    choose (processor, "envTarget", getTargetNames(), "Filter Cutoff");
    processor.setParameterValue ("delaySync", 1.0f);
    choose (processor, "delayDiv", getDivisionNames(), "1/16T");

    OndrilAudioProcessorEditor editor (processor);
    auto& content = editor.getContent();
    content.presetBox.setText ("Proximity Pulse", juce::dontSendNotification);
    content.patternBox.setText ("Stripes", juce::dontSendNotification);
    const char* names[] = { "probes", "edges", "scan", "env", "midi" };

    for (int tab = 0; tab < OndrilContent::numTabs; ++tab)
    {
        content.selectTab (tab);
        const auto image = EditorTest::render (editor);
        const auto zoomed = EditorTest::render (editor, 2.0f);
        EditorTest::saveScreenshot (image, juce::String ("editor-page-long-values-") + names[tab]);
        // At twice the size, x from 1000 and 840 wide covers logical x 500 to 920 over the full
        // 600-pixel height, the right-hand column.
        EditorTest::saveScreenshot (zoomed.getClippedImage ({ 2 * 500, 0, 2 * 420, 2 * 600 }),
                                    juce::String ("editor-column-long-values-") + names[tab]);
    }
}
} // namespace
