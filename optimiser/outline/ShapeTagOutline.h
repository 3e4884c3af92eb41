// A shape tag as the outline passes see it: the record list to rewrite and
// the bounds that must go on holding it.
#pragma once

#include "OutlineBox.h"

class CShapeItem;
class CShapeTag;
class CSWFObject;

// The shape tag an entry of the dictionary's shape list holds; null for a
// null entry or any other class.
CShapeTag* AsShapeTag(CSWFObject* object);

// The tag's shape record list; null when the tag has none.
CShapeItem* ShapeRecordsOf(CShapeTag& tag);

// Grows the shape bounds, and the edge bounds of a DefineShape4, to hold
// `box` (which RectCanHold); they never shrink.
void GrowShapeBounds(CShapeTag& tag, const OutlineBox& box);
