#pragma once
// --- The rules version
// A seed and a touch log replay a run only under the rules they were played
// by. Whatever changes how a recorded run plays out (a track, a timing, a
// draw from the gameplay random source) raises this number; art alone never
// does, because decoration draws from a stream of its own. Recorded runs and
// the harbour's submissions carry it.
//   1: before decoration had its own random stream
//   2: decoration draws from its own stream
namespace Rules {
inline constexpr int kVersion = 2;
}  // namespace Rules
