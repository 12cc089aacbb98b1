#include "engine/Numeric.h"
#include "engine/OndrilAudioProcessor.h"

// Each stage's block step: the parameters it reads, modulated in the normalised domain, become
// plain settings once per block; then the stage runs over the block in place.

// The parameter's normalised value plus its target's smoothed modulation, held to 0..1.
float OndrilAudioProcessor::modulatedValue (const juce::RangedAudioParameter& parameter, int target) const noexcept
{
    return clamp (parameter.getValue() + smoothedModulation[static_cast<size_t> (target)], 0.0f, 1.0f);
}

// The same, mapped back through the parameter's range, unrounded: modulation moves a setting
// smoothly, not in the steps a host or a knob sets it in.
float OndrilAudioProcessor::modulatedPlainValue (const juce::RangedAudioParameter& parameter, int target) const noexcept
{
    return parameter.getNormalisableRange().convertFrom0to1 (modulatedValue (parameter, target));
}

void OndrilAudioProcessor::processFilterStage (juce::AudioBuffer<float>& buffer)
{
    if (! allPresent (filtCutoffParam, filtResoParam, filtMorphParam))
        return;

    const float cutoffHz = modulatedPlainValue (*filtCutoffParam, ModulationTarget::filterCutoff);
    const float q = 0.5f + 9.5f * modulatedValue (*filtResoParam, ModulationTarget::filterReso);
    const float morph = modulatedValue (*filtMorphParam, ModulationTarget::filterMorph);

    filter.setCoefficients (cutoffHz, q, morph, currentSampleRate);
    filter.process (buffer);
}

void OndrilAudioProcessor::processGrainStage (juce::AudioBuffer<float>& buffer)
{
    if (! allPresent (grainSizeParam, grainMixParam))
        return;

    grains.setSettings (modulatedPlainValue (*grainSizeParam, ModulationTarget::grainSize),
                        valueOf (params.grainDensity),
                        valueOf (params.grainSpread),
                        modulatedValue (*grainMixParam, ModulationTarget::grainMix));
    grains.process (buffer);
}

void OndrilAudioProcessor::processShiftStage (juce::AudioBuffer<float>& buffer)
{
    if (! allPresent (shiftHzParam))
        return;

    shifter.setSettings (modulatedPlainValue (*shiftHzParam, ModulationTarget::freqShift), valueOf (params.shiftMix));
    shifter.process (buffer);
}

void OndrilAudioProcessor::processSpaceStage (juce::AudioBuffer<float>& buffer)
{
    if (! allPresent (delayFeedbackParam, reverbSizeParam, reverbMixParam))
        return;

    const float delayMs = isOn (params.delaySync) ? DelayLine::syncedDelayMs (choiceOf (params.delayDivision), hostBpm)
                                                  : valueOf (params.delayTime);

    delayLine.setSettings (delayMs,
                           modulatedPlainValue (*delayFeedbackParam, ModulationTarget::delayFeedback),
                           valueOf (params.delayMix));
    delayLine.setReverbSettings (modulatedPlainValue (*reverbSizeParam, ModulationTarget::reverbSize),
                                 modulatedValue (*reverbMixParam, ModulationTarget::reverbMix));
    delayLine.process (buffer);
}

void OndrilAudioProcessor::processStereoStage (juce::AudioBuffer<float>& buffer)
{
    if (! allPresent (stereoWidthParam, stereoPanParam))
        return;

    stereo.setSettings (modulatedPlainValue (*stereoWidthParam, ModulationTarget::width),
                        modulatedPlainValue (*stereoPanParam, ModulationTarget::pan),
                        1.0f + smoothedModulation[ModulationTarget::volume]);
    stereo.process (buffer);
}
