// A picture's own one-tag document, for re-encoding the picture on a worker
// thread. A lossless picture that becomes a JPEG picture is swapped for its
// new tag in the document its re-encoding is given (ReplacePicuresTags):
// given a stand-in, it is swapped where no other thread looks, and the movie
// takes the new tag at the picture's turn.
#pragma once

#include "Document.h"

class PictureStandIn {
public:
    // A picture outside its movie's main tag list cannot be swapped there,
    // so it is not swapped here either: `swappable` says whether it is in it.
    PictureStandIn(CTag* picture, bool swappable);
    // Deletes a new tag that was not put back.
    ~PictureStandIn();
    PictureStandIn(const PictureStandIn&) = delete;
    PictureStandIn& operator=(const PictureStandIn&) = delete;

    CSWF* Document() { return &m_Document; }
    // Puts the picture's new tag, when it got one, in its place in `movie`,
    // where the picture is deleted; false when it got none.
    bool PutBack(CSWF* movie, int id);

private:
    CTag* m_pPicture;
    CSWF m_Document{nullptr, NoItemStyle, false};
};
