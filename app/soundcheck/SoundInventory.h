// The sounds of a movie as a player meets them: every DefineSound of the
// main timeline, named by its id, and the streaming sound of each timeline
// (the main one and every sprite's), named by its timeline. Each comes with
// its format and its data records in order; the records stay the movie's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSoundParametersItem;
class CSWF;
class CSWFStream;

struct ListedSound {
    // "sound 12", "stream of the main timeline", "stream of sprite 5".
    std::string name;
    bool stream = false;
    // The sprite whose timeline holds a stream; -1 for the main timeline's
    // stream and for definitions.
    int32_t sprite = -1;
    // The definition's format, or that of the timeline's last stream head;
    // null for blocks without a head.
    const CSoundParametersItem* parameters = nullptr;
    // The definition's sample bytes, or the stream's blocks in timeline order.
    std::vector<CSWFStream*> records;
};

// The sounds of `movie`: definitions in tag order, then the streams of the
// main timeline and of the sprites in tag order.
std::vector<ListedSound> ListSounds(CSWF& movie);

// Whether two sounds have the same format fields and the same bytes: a sound
// the optimisation left as it was.
bool SameSound(const ListedSound& a, const ListedSound& b);
