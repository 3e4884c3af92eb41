/*
 * Recognizes the shape tag classes, reaches a tag's record list, and widens its bounds after an
 * outline rewrite.
 */
#include "ShapeTagOutline.h"

#include "ShapeTags.h"

CShapeTag* AsShapeTag(CSWFObject* object) {
    if (object == nullptr) return nullptr;
    switch (object->GetClassID()) {
        case ClassId::CShapeTag:
        case ClassId::CDefineShapeTag:
        case ClassId::CDefineShape2Tag:
        case ClassId::CDefineShape3Tag:
        // Each of these classes is cast to the common shape tag base.
        case ClassId::CDefineShape4Tag: return static_cast<CShapeTag*>(object);
        default: return nullptr;
    }
}

CShapeItem* ShapeRecordsOf(CShapeTag& tag) {
    return tag.m_pShapeWithStyle != nullptr ? tag.m_pShapeWithStyle->m_pShapeRecords : nullptr;
}

void GrowShapeBounds(CShapeTag& tag, const OutlineBox& box) {
    if (tag.m_pShapeBounds != nullptr) GrowRect(*tag.m_pShapeBounds, box);
    // Only the fourth version carries edge bounds, and they grow with the same box as the shape
    // bounds.
    if (tag.GetClassID() == ClassId::CDefineShape4Tag) {
        auto& shape4 = static_cast<CDefineShape4Tag&>(tag);
        if (shape4.m_pEdgeBounds != nullptr) GrowRect(*shape4.m_pEdgeBounds, box);
    }
}
