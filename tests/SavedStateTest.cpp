/*
 * Tests how the processor writes its state and reads it back: the block's header and XML layout,
 * round trips into a fresh instance, the text form of scan paths, the base64 form of snapshot
 * grids, and damaged, foreign or duplicated input. The SavedState fixture prepares one processor
 * and offers save, restore, one silent block, and a capture that fills u and v with one value
 * before requesting a snapshot. Snapshots from a restored state are installed by the next
 * processed block, so tests that check snapshot slots play a block after restoring. The final
 * tests exercise capturing while the slots are locked or being saved from another thread.
 */
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

namespace
{
// 128 × 96 = 12288 floats in one field grid, the size of every captured snapshot.
constexpr size_t gridCells = 128 * 96;

// The XML inside a state block.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    // Parses the framework's binary wrapper around XML; yields null when the wrapper or the XML is
    // damaged.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// One silent block, enough for the engine to carry out what it was asked.
void playOneBlock (OndrilAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// A prepared instance restored from the block, with the block played that installs its snapshots.
void restorePlayed (OndrilAudioProcessor& target, const juce::MemoryBlock& block)
{
    // Prepared first so the block that follows can run; that block installs the restored
    // snapshots.
    target.prepareToPlay (48000.0, 64);
    target.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    playOneBlock (target);
}

int childrenNamed (const juce::XmlElement& xml, const char* name)
{
    int count = 0;
    for (const auto* child : xml.getChildIterator())
        count += child->hasTagName (name) ? 1 : 0;
    return count;
}

juce::String base64OfFloats (const std::vector<float>& values)
{
    // Four raw bytes per value, so three floats become 12 bytes and 16 base64 characters.
    juce::MemoryBlock bytes (values.data(), values.size() * sizeof (float)); // the test machine is little-endian
    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

class SavedState : public ::testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 64); }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restore (const juce::MemoryBlock& block) { processor.setStateInformation (block.getData(), static_cast<int> (block.getSize())); }

    void processBlock() { playOneBlock (processor); }

    // Fills a slot with a field of one value by the normal capture request.
    void capture (int slot, float value)
    {
        // Both fields hold one value, so a torn or partial capture would show up as mixed values.
        std::fill (processor.field.u.begin(), processor.field.u.end(), value);
        std::fill (processor.field.v.begin(), processor.field.v.end(), value);
        processor.requestSnapshotCapture (slot);
        // The request only takes effect inside a block, so one is played at once.
        processBlock();
    }

    ScanPath path (int index)
    {
        // The copy is taken while holding the processor's scanPathLock.
        const juce::ScopedLock lock (processor.scanPathLock);
        return processor.rawScanPaths[static_cast<size_t> (index)];
    }

    OndrilAudioProcessor processor;
    ProcessorTestAccess engine { processor };
};

TEST_F (SavedState, FreshStateHoldsEveryParameterThenEmptyPathsThenABareMorph)
{
    const auto block = save();
    // The wrapper adds 9 bytes: 4 of magic, 4 of length and a trailing zero. A 1009-byte block
    // therefore carries 1000 in its length field.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (block.getData(), "VC2!", 4), 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4), block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "OndrilState");
    // 125 = 123 PARAM elements + scanPaths + morph, in that order.
    ASSERT_EQ (xml->getNumChildElements(), 125);

    for (int i = 0; i < 123; ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), "PARAM") << i;

    const auto* paths = xml->getChildElement (123);
    EXPECT_EQ (paths->getTagName(), "scanPaths");
    ASSERT_EQ (paths->getNumAttributes(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (paths->getAttributeName (i), "s" + juce::String (i));
        EXPECT_EQ (paths->getAttributeValue (i), "");
    }

    const auto* morph = xml->getChildElement (124);
    EXPECT_EQ (morph->getTagName(), "morph");
    // No slot has been captured yet, so the element carries no grids.
    EXPECT_EQ (morph->getNumAttributes(), 0);
}

TEST_F (SavedState, RoundTripsParametersPathsAndSnapshotsIntoAnotherInstance)
{
    processor.setParameterValue ("feed", 0.03f);
    processor.setParameterValue ("p2target", 7.0f);
    processor.setParameterValue ("filtCutoff", 1269.0f);
    processor.setParameterValue ("bypass", 1.0f);
    processor.setScanPath (1, { { 0.25f, 0.5f }, { 0.3f, 0.75f } });
    capture (1, 0.375f);
    const auto block = save();

    OndrilAudioProcessor other;
    ProcessorTestAccess otherEngine { other };
    other.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    for (const auto* id : { "feed", "p2target", "filtCutoff", "bypass", "mix" })
        EXPECT_EQ (other.parameters.getRawParameterValue (id)->load(), processor.parameters.getRawParameterValue (id)->load()) << id;
    EXPECT_EQ (other.scanPathToText (1), "0.2500,0.5000;0.3000,0.7500");

    other.prepareToPlay (48000.0, 64);
    playOneBlock (other);
    EXPECT_TRUE (other.field.snapshotPresent[1].load());
    EXPECT_EQ (other.field.snapshotV[1], std::vector<float> (gridCells, 0.375f));

    juce::MemoryBlock again;
    other.getStateInformation (again);
    // Saving the restored state reproduces the original block, so writing is deterministic and
    // restoring loses nothing.
    EXPECT_EQ (again, block) << "saved again, the state is byte for byte the same";
}

TEST_F (SavedState, PathTextHasFourDecimalsAndReadsBack)
{
    // Values round to four decimals (0.123456 becomes 0.1235), negative signs are kept, and an
    // empty path writes empty text.
    const struct { ScanPath points; const char* text; } cases[] = {
        { { { 0.25f, 0.5f }, { 0.3f, 0.75f } }, "0.2500,0.5000;0.3000,0.7500" },
        { { { 0.123456f, 1.0f } }, "0.1235,1.0000" },
        { { { -0.1f, 0.0f } }, "-0.1000,0.0000" },
        { {}, "" },
    };

    for (const auto& c : cases)
    {
        processor.setScanPath (2, c.points);
        EXPECT_EQ (processor.scanPathToText (2), c.text);
        EXPECT_EQ (processor.scanPathToText (7), c.text) << "the index is clamped";
    }

    processor.setScanPathFromText (0, "0.2500,0.5000;0.3000,0.7500");
    EXPECT_EQ (path (0), (ScanPath { { 0.25f, 0.5f }, { 0.3f, 0.75f } }));
}

TEST_F (SavedState, PathTextSkipsEveryPieceThatIsNotTwoFiniteNumbers)
{
    const ScanPath twoPoints { { 0.1f, 0.2f }, { 0.3f, 0.4f } };
    // Empty pieces, pieces with one or three numbers, and pieces holding nan or inf are dropped. A
    // non-numeric word is not a failure, though: "abc,0.5" reads as the point (0, 0.5).
    const struct { const char* text; ScanPath points; } cases[] = {
        { "0.1,0.2;;0.3,0.4;", twoPoints },
        { "0.1,0.2;0.5;0.3,0.4,0.9;0.3,0.4", twoPoints },
        { "nan,0.5;0.1,0.2;0.2,inf;-inf,0;0.3,0.4", twoPoints },
        { "abc,0.5", { { 0.0f, 0.5f } } },
        { ";;", {} },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        // Starting each case from two known points shows that even an empty result replaces the
        // old path.
        processor.setScanPath (0, { { 0.9f, 0.9f }, { 0.8f, 0.8f } });
        processor.setScanPathFromText (0, c.text);
        EXPECT_EQ (path (0), c.points) << c.text;
    }
}

TEST_F (SavedState, FloatArraysDecodeFromBase64OrNotAtAll)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Any non-finite value rejects the whole array rather than only that value.
    const struct { juce::String text; std::vector<float> values; } cases[] = {
        { base64OfFloats ({ 0.25f, -1.5f, 3.0e-7f }), { 0.25f, -1.5f, 3.0e-7f } },
        { "AACAPwAA", { 1.0f } }, // six bytes: the last two are dropped
        { "AAC", {} },            // not a multiple of four characters
        { "AAC*AAAA", {} },       // outside the alphabet
        { "", {} },
        { base64OfFloats ({ 0.5f, nan }), {} },
        { base64OfFloats ({ infinity }), {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OndrilAudioProcessor::decodeFloatArray (c.text), c.values) << c.text;
}

TEST_F (SavedState, FilledSlotAIsWrittenAsTwoGridsAndRestoredAtTheNextBlock)
{
    capture (0, 0.25f);
    const auto block = save();
    const auto xml = xmlOf (block);
    const auto* morph = xml->getChildByName ("morph");
    ASSERT_NE (morph, nullptr);
    ASSERT_EQ (morph->getNumAttributes(), 2);
    EXPECT_EQ (morph->getAttributeName (0), "u0");
    EXPECT_EQ (morph->getAttributeName (1), "v0");
    // 12288 floats × 4 bytes = 49152 bytes, and 49152 / 3 × 4 = 65536 base64 characters.
    EXPECT_EQ (morph->getAttributeValue (0).length(), 65536);
    EXPECT_EQ (morph->getAttributeValue (1).length(), 65536);

    // Changing both slots after saving shows which parts the restore brings back and which it
    // leaves alone.
    processor.requestSnapshotClear (0);
    capture (1, 0.75f);
    restore (block);
    EXPECT_FALSE (processor.field.snapshotPresent[0].load()) << "installed by the next block, not at once";

    processBlock();
    EXPECT_TRUE (processor.field.snapshotPresent[0].load());
    EXPECT_EQ (processor.field.snapshotU[0], std::vector<float> (gridCells, 0.25f));
    EXPECT_TRUE (processor.field.snapshotPresent[1].load()) << "slot B is not in the state and stays as it was";
    EXPECT_EQ (processor.field.snapshotV[1], std::vector<float> (gridCells, 0.75f));
}

TEST_F (SavedState, OnlyTheGivenPathsAreReplacedAndAMissingElementKeepsThemAll)
{
    const ScanPath drawn { { 0.1f, 0.1f }, { 0.9f, 0.9f } };
    for (int i = 0; i < 3; ++i)
        processor.setScanPath (i, drawn);

    auto xml = xmlOf (save());
    auto* paths = xml->getChildByName ("scanPaths");
    // Only s1 is left in the element; the expectations below have paths 0 and 2 come back empty.
    paths->removeAllAttributes();
    paths->setAttribute ("s1", "0.5000,0.5000;0.6000,0.6000");
    restore (blockOf (*xml));
    EXPECT_EQ (path (0), ScanPath {});
    EXPECT_EQ (path (1), (ScanPath { { 0.5f, 0.5f }, { 0.6f, 0.6f } }));
    EXPECT_EQ (path (2), ScanPath {});

    processor.setScanPath (0, drawn);
    // Without the element at all, every path keeps its current value, including path 0 redrawn
    // after the first restore.
    xml->removeChildElement (paths, true);
    restore (blockOf (*xml));
    EXPECT_EQ (path (0), drawn);
    EXPECT_EQ (path (1), (ScanPath { { 0.5f, 0.5f }, { 0.6f, 0.6f } }));
}

TEST_F (SavedState, DamagedBlocksChangeNothing)
{
    processor.setParameterValue ("feed", 0.03f);
    processor.setScanPath (0, { { 0.1f, 0.1f }, { 0.9f, 0.9f } });
    const auto before = save();

    auto negativeLength = before;
    // Byte 7 is the high byte of the little-endian length, so 0x80 makes the length negative when
    // read as a signed int.
    static_cast<char*> (negativeLength.getData())[7] = static_cast<char> (0x80);
    auto zeroLength = before;
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    auto wrongMagic = before;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    const juce::MemoryBlock headerOnly (before.getData(), 8);
    juce::MemoryBlock notXml;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("x"), notXml);
    // The first four bytes after the 8-byte header are overwritten, so the wrapper is intact but
    // its XML is not.
    std::memcpy (static_cast<char*> (notXml.getData()) + 8, "<<<<", 4);
    const juce::MemoryBlock truncated (before.getData(), before.getSize() / 2);
    // One flipped bit turns a comma of the path text into a byte that is not UTF-8 (0xAC), which
    // the framework's tokeniser takes for a comma that ends before it starts.
    auto notUtf8 = before;
    auto* bytes = static_cast<char*> (notUtf8.getData());
    const juce::String pathText ("0.1000,0.1000");
    // The comma sits at index 6 of "0.1000,0.1000".
    auto* comma = std::search (bytes, bytes + notUtf8.getSize(), pathText.toRawUTF8(), pathText.toRawUTF8() + pathText.length()) + 6;
    ASSERT_EQ (*comma, ',');
    *comma = static_cast<char> (0xac);

    for (const auto& block : { negativeLength, zeroLength, wrongMagic, headerOnly, notXml, truncated, notUtf8 })
    {
        restore (block);
        // Each damaged block must leave the state exactly as it was before.
        EXPECT_EQ (save(), before);
    }

    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (save(), before);
}

// A state with bytes that are not UTF-8 where the readers of scan-path text never look: stray
// continuation bytes, a sequence cut short, a byte no sequence starts with, a Latin-1 letter.
const unsigned char strayBytes[] = { 0xac, 0x80, 0xf0, 0xe2, 0xff, 0xe9 };

// The block with the byte at an offset into the first occurrence of a marker replaced.
juce::MemoryBlock withStrayByte (juce::MemoryBlock block, const char* marker, size_t offset, unsigned char stray)
{
    // The block is a copy taken by value, so the caller's block stays intact for the next case.
    auto* bytes = static_cast<char*> (block.getData());
    auto* found = std::search (bytes, bytes + block.getSize(), marker, marker + std::strlen (marker));
    EXPECT_NE (found, bytes + block.getSize()) << marker;
    found[offset] = static_cast<char> (stray);
    return block;
}

TEST_F (SavedState, AStrayByteInAnUnrelatedAttributeRestoresEverything)
{
    processor.setParameterValue ("feed", 0.03f);
    processor.setParameterValue ("p2target", 7.0f);
    processor.setParameterValue ("mo12cc", 99.0f);
    processor.setScanPath (2, { { 0.25f, 0.5f }, { 0.3f, 0.75f } });
    capture (0, 0.375f);
    auto xml = xmlOf (save());
    // The stray byte replaces the '#' of "caf#", after three letters, and of "#end", at the start
    // of the value, so it lands mid-text and at the start.
    xml->setAttribute ("note", "caf#");
    xml->createNewChildElement ("extra")->setAttribute ("label", "#end");
    const auto block = blockOf (*xml);

    for (const auto stray : strayBytes)
    {
        for (const auto& [marker, offset] : { std::pair { "caf#", 3 }, std::pair { "#end", 0 } })
        {
            SCOPED_TRACE (testing::Message() << "byte " << static_cast<int> (stray) << " in " << marker);
            OndrilAudioProcessor other;
            restorePlayed (other, withStrayByte (block, marker, static_cast<size_t> (offset), stray));

            EXPECT_EQ (parameterValues (other), parameterValues (processor));
            EXPECT_EQ (other.scanPathToText (2), "0.2500,0.5000;0.3000,0.7500");
            EXPECT_EQ (other.field.snapshotV[0], std::vector<float> (gridCells, 0.375f));
        }
    }
}

// A path text that is not UTF-8 cannot be read: that path stays as it was, the others and every
// parameter are restored.
TEST_F (SavedState, APathTextThatIsNotUtf8LeavesOnlyThatPath)
{
    processor.setParameterValue ("feed", 0.03f);
    processor.setScanPath (0, { { 0.1f, 0.1f }, { 0.9f, 0.9f } });
    processor.setScanPath (1, { { 0.2f, 0.4f }, { 0.6f, 0.8f } });
    const auto block = save();

    for (const auto stray : strayBytes)
    {
        SCOPED_TRACE (testing::Message() << "byte " << static_cast<int> (stray));
        OndrilAudioProcessor other;
        const ScanPath kept { { 0.5f, 0.5f }, { 0.5f, 0.7f } };
        other.setScanPath (0, kept);
        const auto damaged = withStrayByte (block, "0.1000,0.1000", 6, stray);
        // No block is played here, because only parameters and paths are checked.
        other.setStateInformation (damaged.getData(), static_cast<int> (damaged.getSize()));

        EXPECT_EQ (other.parameters.getRawParameterValue ("feed")->load(), processor.parameters.getRawParameterValue ("feed")->load());
        EXPECT_EQ (other.scanPathToText (0), "0.5000,0.5000;0.5000,0.7000");
        EXPECT_EQ (other.scanPathToText (1), "0.2000,0.4000;0.6000,0.8000");
    }
}

// A parameter's value that is not UTF-8 cannot be read either: that parameter stays as it was
// (read as a number, the damaged cutoff would fall to the bottom of its range and all but mute
// the plug-in), and so does the damaged path, while everything else in the block is restored.
TEST_F (SavedState, AValueAndAPathTextThatAreNotUtf8LeaveOnlyThatParameterAndThatPath)
{
    processor.setParameterValue ("filtCutoff", 5000.0f);
    processor.setParameterValue ("feed", 0.03f);
    processor.setParameterValue ("p2target", 7.0f);
    processor.setScanPath (0, { { 0.1f, 0.1f }, { 0.9f, 0.9f } });
    processor.setScanPath (1, { { 0.2f, 0.4f }, { 0.6f, 0.8f } });
    processor.setScanPath (2, { { 0.25f, 0.5f }, { 0.3f, 0.75f } });
    capture (0, 0.375f);
    capture (1, 0.625f);
    const auto block = save();
    const char* const cutoffValue = "\"filtCutoff\" value=\"5000";
    // The marker is 24 characters long, so firstDigit = 20, the index of the 5 in 5000.
    const auto firstDigit = std::strlen (cutoffValue) - 4;

    for (const auto stray : strayBytes)
    {
        SCOPED_TRACE (testing::Message() << "byte " << static_cast<int> (stray));
        OndrilAudioProcessor other;
        // Set to 800 so that the kept value differs from the saved 5000 and a wrongly applied
        // restore would show.
        other.setParameterValue ("filtCutoff", 800.0f);
        const auto keptCutoff = other.parameters.getRawParameterValue ("filtCutoff")->load();
        other.setScanPath (0, { { 0.5f, 0.5f }, { 0.5f, 0.7f } });
        // Both damages go into one block, so each must be isolated from the other.
        const auto damaged = withStrayByte (withStrayByte (block, cutoffValue, firstDigit, stray), "0.1000,0.1000", 6, stray);
        restorePlayed (other, damaged);

        for (const auto& [id, value] : parameterValues (processor))
            EXPECT_EQ (other.parameters.getRawParameterValue (id)->load(), id == "filtCutoff" ? keptCutoff : value) << id;
        EXPECT_EQ (other.scanPathToText (0), "0.5000,0.5000;0.5000,0.7000");
        EXPECT_EQ (other.scanPathToText (1), "0.2000,0.4000;0.6000,0.8000");
        EXPECT_EQ (other.scanPathToText (2), "0.2500,0.5000;0.3000,0.7500");
        EXPECT_EQ (other.field.snapshotV[0], std::vector<float> (gridCells, 0.375f));
        EXPECT_EQ (other.field.snapshotV[1], std::vector<float> (gridCells, 0.625f));
    }
}

// A length field that promises more than the block holds: the text is what is there.
TEST_F (SavedState, ALengthBeyondTheBlockReadsTheBytesPresent)
{
    processor.setParameterValue ("feed", 0.03f);
    processor.setScanPath (1, { { 0.25f, 0.5f }, { 0.3f, 0.75f } });
    auto block = save();
    const auto saved = block;
    // Twice the real size; the reader must settle for the bytes that are actually present.
    const auto promised = static_cast<juce::uint32> (block.getSize() * 2);
    std::memcpy (static_cast<char*> (block.getData()) + 4, &promised, sizeof (promised)); // little-endian machine

    OndrilAudioProcessor other;
    other.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    juce::MemoryBlock again;
    other.getStateInformation (again);
    EXPECT_EQ (again, saved);
}

TEST_F (SavedState, ARestoredTreeKeepsItsOwnRootAndChildrenAndGetsOneOfEachElementLast)
{
    auto xml = xmlOf (save());
    xml->setTagName ("SomethingElse");
    xml->createNewChildElement ("extra")->setAttribute ("kept", "yes");
    // After restore, the foreign root name and extra child stay, and scanPaths and morph move to
    // the end, one of each.
    xml->getChildByName ("scanPaths")->setAttribute ("s2", "0.1000,0.2000;0.3000,0.4000");
    restore (blockOf (*xml));

    const auto saved = xmlOf (save());
    EXPECT_EQ (saved->getTagName(), "SomethingElse");
    const int children = saved->getNumChildElements();
    EXPECT_EQ (saved->getChildElement (children - 3)->getTagName(), "extra");
    EXPECT_EQ (saved->getChildElement (children - 2)->getTagName(), "scanPaths");
    EXPECT_EQ (saved->getChildElement (children - 1)->getTagName(), "morph");

    EXPECT_EQ (childrenNamed (*saved, "scanPaths"), 1);
    EXPECT_EQ (childrenNamed (*saved, "morph"), 1);
    EXPECT_EQ (saved->getChildByName ("scanPaths")->getStringAttribute ("s2"), "0.1000,0.2000;0.3000,0.4000");
}

// A state from elsewhere with a second, stale copy of each element: edits made after restoring it
// must be what the next restore brings back, however often the state goes round.
TEST_F (SavedState, EditsAfterRestoringTwoOfEachElementSurviveTheNextRestores)
{
    processor.setScanPath (0, { { 0.1f, 0.1f }, { 0.2f, 0.2f } });
    capture (0, 0.25f);
    auto xml = xmlOf (save());
    // Copies of each element are appended, so the restored tree holds a stale second scanPaths and
    // morph.
    xml->addChildElement (new juce::XmlElement (*xml->getChildByName ("scanPaths")));
    xml->addChildElement (new juce::XmlElement (*xml->getChildByName ("morph")));
    restore (blockOf (*xml));
    // Installs the restored snapshot before the edits overwrite slot 0.
    processBlock();

    const ScanPath edited { { 0.7f, 0.3f }, { 0.4f, 0.9f } };
    processor.setScanPath (0, edited);
    capture (0, 0.75f);
    auto block = save();

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (testing::Message() << "round " << round);
        OndrilAudioProcessor other;
        restorePlayed (other, block);

        EXPECT_EQ (other.scanPathToText (0), "0.7000,0.3000;0.4000,0.9000");
        EXPECT_EQ (other.field.snapshotV[0], std::vector<float> (gridCells, 0.75f));

        // The block just restored already holds one of each element, so the duplicates were
        // dropped when it was saved.
        const auto saved = xmlOf (block);
        EXPECT_EQ (childrenNamed (*saved, "scanPaths"), 1);
        EXPECT_EQ (childrenNamed (*saved, "morph"), 1);

        // Emptied before the restored instance writes its state into it for the next round.
        block.reset();
        other.getStateInformation (block);
    }
}

TEST_F (SavedState, CapturesWaitWhileTheSlotsAreBeingCopied)
{
    {
        // Held here as a state-saving writer would hold it; while it is held, the block cannot
        // take the requested capture.
        const juce::SpinLock::ScopedLockType writerCopying (engine.snapshotLock());
        std::fill (processor.field.v.begin(), processor.field.v.end(), 0.5f);
        processor.requestSnapshotCapture (0);
        processBlock();
        EXPECT_FALSE (processor.field.snapshotPresent[0].load());
    }

    processBlock();
    EXPECT_TRUE (processor.field.snapshotPresent[0].load()) << "taken by the next block";
}

// A host thread saves again and again while blocks capture fields of one value each: every slot
// written holds one capture whole.
TEST_F (SavedState, SavingWhileBlocksCaptureNeverTearsASlot)
{
    std::atomic<bool> done { false };
    std::atomic<int> checkedSlots { 0 };

    std::thread host ([this, &done, &checkedSlots]
    {
        while (! done.load())
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            const auto xml = xmlOf (block);
            const auto* morph = xml->getChildByName ("morph");

            for (const auto* name : { "u0", "v0", "u1", "v1" })
            {
                if (! morph->hasAttribute (name))
                    continue;

                const auto values = OndrilAudioProcessor::decodeFloatArray (morph->getStringAttribute (name));
                // Whole means the slot is grid-sized and every cell equals the first one.
                const bool whole = values.size() == gridCells
                                   && std::all_of (values.begin(), values.end(), [&] (float x) { return x == values.front(); });
                EXPECT_TRUE (whole) << name;
                ++checkedSlots;
            }
        }
    });

    // Runs at least 300 blocks and goes on until 20 slots have been checked or 100000 blocks have
    // passed. Captures into one slot come two blocks apart, and block % 11 always differs from
    // (block + 2) % 11, so a torn slot would mix two values.
    for (int block = 0; block < 300 || (checkedSlots.load() < 20 && block < 100000); ++block)
        capture (block % 2, static_cast<float> (block % 11) / 16.0f);

    // Stops the saving loop; join waits for its last save to be checked.
    done = true;
    host.join();
}
} // namespace
