#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

// The saved state is the parameter store's tree in the framework's binary XML form, with two
// children of its own last: the raw scan paths as text and the filled morph snapshots as base64.

namespace
{
const juce::Identifier scanPathsTag ("scanPaths");
const juce::Identifier morphTag ("morph");
const juce::Identifier parameterIdTag ("id");
const juce::Identifier parameterValueTag ("value");
constexpr int coordinateDecimals = 4;

juce::Identifier indexedAttribute (const char* prefix, int index)
{
    return juce::String (prefix) + juce::String (index);
}

// The floats' little-endian bytes as base64.
juce::String encodeFloatArray (const std::vector<float>& values)
{
    juce::MemoryBlock bytes (values.size() * sizeof (float));

    for (size_t i = 0; i < values.size(); ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &values[i], sizeof (bits));
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        bytes.copyFrom (&bits, static_cast<int> (i * sizeof (bits)), sizeof (bits));
    }

    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

// Every child of the type goes, not only the first: a state from elsewhere may hold several, and
// the reader takes the first, which must be the one written here.
void replaceChild (juce::ValueTree& tree, const juce::ValueTree& child)
{
    for (auto old = tree.getChildWithName (child.getType()); old.isValid(); old = tree.getChildWithName (child.getType()))
        tree.removeChild (old, nullptr);

    tree.appendChild (child, nullptr);
}

bool isFinitePoint (juce::Point<float> point)
{
    return std::isfinite (point.x) && std::isfinite (point.y);
}

// The framework's string functions misread bytes that are not UTF-8: a stray continuation byte
// can end a token before it starts (a negative length), and a cut sequence can step past the end
// of its string. So no such byte may reach a string.

// The number of bytes of the sequence a lead byte starts, or 0 for a byte that starts none.
int utf8SequenceLength (char lead)
{
    const auto byte = static_cast<unsigned char> (lead);

    if (byte < 0x80)
        return 1;

    if (byte < 0xc0)
        return 0;

    if (byte < 0xe0)
        return 2;

    if (byte < 0xf0)
        return 3;

    return byte < 0xf8 ? 4 : 0;
}

// The text up to its first zero byte, where every reader of it stops, with each byte that starts
// no valid sequence replaced by U+FFFD.
std::string asValidUtf8 (const char* text, int size)
{
    static constexpr char replacement[] = "\xef\xbf\xbd";
    std::string valid;
    valid.reserve (static_cast<size_t> (size));

    for (int i = 0; i < size && text[i] != 0;)
    {
        const int length = utf8SequenceLength (text[i]);

        if (length > 0 && length <= size - i && juce::CharPointer_UTF8::isValidString (text + i, length))
        {
            valid.append (text + i, static_cast<size_t> (length));
            i += length;
        }
        else
        {
            valid.append (replacement);
            ++i;
        }
    }

    return valid;
}

struct StateXml
{
    std::unique_ptr<juce::XmlElement> xml;
    bool textWasRepaired = false;
};

// The block's XML as the framework's reader takes it. A text that is not UTF-8 is read from a copy
// of the block in which it is made valid, with the length field to match.
StateXml readStateXml (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
    const auto textBytes = std::min (sizeInBytes - 8, length);

    if (textBytes <= 0 || juce::CharPointer_UTF8::isValidString (bytes + 8, textBytes))
        return { juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes), false };

    const auto text = asValidUtf8 (bytes + 8, textBytes);
    juce::MemoryBlock repaired (bytes, 4);
    const auto repairedLength = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (text.size()));
    repaired.append (&repairedLength, sizeof (repairedLength));
    repaired.append (text.data(), text.size());
    repaired.append ("", 1);
    return { juce::AudioProcessor::getXmlFromBinary (repaired.getData(), static_cast<int> (repaired.getSize())), true };
}

// A text that held bytes that are not UTF-8 cannot be read: like a snapshot that cannot be
// decoded, it leaves what it would have replaced as it was.
bool isReadableText (const juce::String& text, bool textWasRepaired)
{
    return ! (textWasRepaired && text.containsChar (juce::juce_wchar (0xfffd)));
}

// The store takes a parameter's value from any child of the root whose id names it, and a damaged
// value would read as a number cut short, or as 0, the bottom of the range. Such a value becomes
// the parameter's current one, so that the parameter stays as it was. (Without its child at all,
// the store would reset the parameter to its default.)
void keepParametersWithUnreadableValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& store,
                                         bool textWasRepaired)
{
    for (auto child : state)
        if (! isReadableText (child.getProperty (parameterValueTag).toString(), textWasRepaired))
            if (const auto* current = store.getRawParameterValue (child.getProperty (parameterIdTag).toString()))
                child.setProperty (parameterValueTag, current->load(), nullptr);
}
} // namespace

void OndrilAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    juce::ValueTree paths (scanPathsTag);
    for (int i = 0; i < numScans; ++i)
        paths.setProperty (indexedAttribute ("s", i), scanPathToText (i), nullptr);
    replaceChild (state, paths);

    replaceChild (state, snapshotsAsTree());

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

// The filled slots as they are now. The slots are copied under snapshotLock, which the audio
// thread only tries before it writes them, so each slot is read whole; encoding happens after.
juce::ValueTree OndrilAudioProcessor::snapshotsAsTree()
{
    std::array<std::vector<float>, FieldSim::numSnapshotSlots> u, v;
    std::array<bool, FieldSim::numSnapshotSlots> filled {};

    {
        const juce::SpinLock::ScopedLockType lock (snapshotLock);

        for (size_t slot = 0; slot < filled.size(); ++slot)
        {
            filled[slot] = field.snapshotPresent[slot].load();

            if (filled[slot])
            {
                u[slot] = field.snapshotU[slot];
                v[slot] = field.snapshotV[slot];
            }
        }
    }

    juce::ValueTree morph (morphTag);

    for (size_t slot = 0; slot < filled.size(); ++slot)
    {
        if (! filled[slot])
            continue;

        const auto index = static_cast<int> (slot);
        morph.setProperty (indexedAttribute ("u", index), encodeFloatArray (u[slot]), nullptr);
        morph.setProperty (indexedAttribute ("v", index), encodeFloatArray (v[slot]), nullptr);
    }

    return morph;
}

void OndrilAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto [xml, textWasRepaired] = readStateXml (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    const auto paths = state.getChildWithName (scanPathsTag);
    keepParametersWithUnreadableValues (state, parameters, textWasRepaired);
    parameters.replaceState (state);

    if (paths.isValid())
        for (int i = 0; i < numScans; ++i)
            if (const auto text = paths.getProperty (indexedAttribute ("s", i)).toString(); isReadableText (text, textWasRepaired))
                setScanPathFromText (i, text);

    if (const auto morph = state.getChildWithName (morphTag); morph.isValid())
    {
        std::array<std::vector<float>, FieldSim::numSnapshotSlots> u, v;

        for (size_t slot = 0; slot < u.size(); ++slot)
        {
            const auto index = static_cast<int> (slot);
            u[slot] = decodeFloatArray (morph.getProperty (indexedAttribute ("u", index)).toString());
            v[slot] = decodeFloatArray (morph.getProperty (indexedAttribute ("v", index)).toString());
        }

        handOverLoadedSnapshots (u, v);
    }
}

// "x,y;x,y;…" with four decimals, whatever the system's locale.
juce::String OndrilAudioProcessor::scanPathToText (int index)
{
    const auto path = static_cast<size_t> (clamp (index, 0, numScans - 1));
    const juce::ScopedLock lock (scanPathLock);
    juce::String text;

    for (const auto& point : rawScanPaths[path])
    {
        if (text.isNotEmpty())
            text << ";";

        text << juce::String (static_cast<double> (point.x), coordinateDecimals) << ","
             << juce::String (static_cast<double> (point.y), coordinateDecimals);
    }

    return text;
}

// Pieces that are not exactly two fields, or whose coordinates are not finite, are skipped.
void OndrilAudioProcessor::setScanPathFromText (int index, const juce::String& text)
{
    ScanPath points;

    for (const auto& piece : juce::StringArray::fromTokens (text, ";", {}))
    {
        const auto fields = juce::StringArray::fromTokens (piece, ",", {});

        if (fields.size() != 2)
            continue;

        const juce::Point<float> point { fields[0].getFloatValue(), fields[1].getFloatValue() };

        if (isFinitePoint (point))
            points.push_back (point);
    }

    setScanPath (index, points);
}

// Base64 of little-endian floats; anything that does not decode, or decodes to a value that is
// not finite, gives an empty array. Trailing bytes short of a float are dropped.
std::vector<float> OndrilAudioProcessor::decodeFloatArray (const juce::String& text)
{
    juce::MemoryOutputStream bytes;

    if (text.isEmpty() || ! juce::Base64::convertFromBase64 (bytes, text))
        return {};

    std::vector<float> values (bytes.getDataSize() / sizeof (float));
    const auto* source = static_cast<const char*> (bytes.getData());

    for (size_t i = 0; i < values.size(); ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, source + i * sizeof (bits), sizeof (bits));
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (&values[i], &bits, sizeof (bits));

        if (! std::isfinite (values[i]))
            return {};
    }

    return values;
}
