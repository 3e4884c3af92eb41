// Deletes from the main tag list the definitions of shapes, morph shapes,
// bitmaps, fonts and sprites that nothing can reach. Reachable are the ids
// the dictionary links to a referrer, the ids that ExportAssets, SymbolClass,
// DoInitAction, DefineFontName and DefineScalingGrid name, and every font of
// a movie with a script or an HTML text field (text can name a font). When
// the movie holds as bytes a tag of a kind that can name characters, its
// references are unknown and nothing is deleted. One walk: a definition
// whose only referrers go in the same call stays. The dictionary is not
// updated, so this runs after every pass that reads it.
#pragma once

class CSWF;

// Returns the number of tags deleted.
int RemoveNotUsedObjects(CSWF* doc);
