// Sounds made in the tests that are neither silent nor periodic, so that a
// shift in time shows: a voice speaking syllables and a melody over a bass
// with a beat. Deterministic; channels interleaved, about -12 dBFS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SoundFixtures.h"

// Voiced syllables with gliding pitch and moving formants, and hissed ones.
Samples SpeechLike(int32_t rate, size_t frames);
// Plucked notes of a tune, a bass line and a ticking beat; in stereo the
// notes move between the channels.
Samples MusicLike(int32_t rate, int channels, size_t frames);
