/*
 * Lends a picture a document of its own whose list never owns the picture. Only a tag added in the
 * picture's place is ever deleted, either by the movie after PutBack or by the destructor.
 */
#include "PictureStandIn.h"

#include "PictureTools.h"

PictureStandIn::PictureStandIn(CTag* picture, bool swappable) : m_pPicture(picture) {
    CObjectList& tags = *m_Document.m_pTags->m_pItems;
    // The picture stays its movie's; only a new tag becomes the stand-in's.
    tags.m_Owns = false;
    if (swappable) tags.AddObject(picture);
}

PictureStandIn::~PictureStandIn() {
    for (CSWFObject* tag : m_Document.m_pTags->m_pItems->m_Items)
        if (tag != m_pPicture) delete tag;
}

bool PictureStandIn::PutBack(CSWF* movie, int id) {
    CObjectList& tags = *m_Document.m_pTags->m_pItems;
    CSWFObject* current = tags.GetItem(0);
    if (current == nullptr || current == m_pPicture) return false;
    if (!ReplacePicuresTags(movie, m_pPicture, static_cast<CTag*>(current), id)) return false;
    // Emptied so the destructor leaves alone the tag the movie now owns.
    tags.m_Items.clear();
    return true;
}
