#pragma once
// --- The game's sounds: the effects by sound id and the music loop.
#include <vector>

#include "Synth.h"

namespace snd {

struct Effect {
    int id;           // sound id 1 … 19; written as "sound_<id>"
    Buffer samples;   // mono, normalised
};

std::vector<Effect> AllEffects();

// The music loop, stereo, already normalised; its length is a whole number of
// bars and its end runs straight into its start.
void Music(Buffer& left, Buffer& right);

}  // namespace snd
