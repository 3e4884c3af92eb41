// The line a re-encoder writes into the movie's log for a sound or a video
// stream it leaves as it was, so that a user who finds it unchanged learns
// why.
#pragma once

#include <string>

class CSWF;

// "<what> left as it was: <reason>", through the movie's message sink when it
// has one. Returns false, the result of the item's re-encoding.
bool NoteLeftAsItWas(const CSWF* movie, const std::string& what, const std::string& reason);
