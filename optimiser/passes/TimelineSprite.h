// Moves the whole root timeline into one new sprite whose placements are
// scaled down by the factor of a ratio, and places that sprite scaled up
// again, so that the timeline's placements need fewer bits. The root keeps
// its definitions and other tags in their order and gets one frame that
// shows the sprite.
#pragma once

class CSWF;
class CSWFObject;

// Scales a PlaceObject, PlaceObject2 or PlaceObject3 that has a matrix: the
// translation by (kx, ky) with the shared rounding, and with scaleMatrix the
// whole matrix, as if its parent were scaled by (kx, ky). Any other object,
// and a matrix that could not be written so, is left as it is.
void SetPlaceObject(CSWFObject* tag, double kx, double ky, bool scaleMatrix);

// Every frame-bound tag of the main list (frames, placements, removals,
// frame scripts, sounds, labels, video frames, tab indices), parsed or held
// as bytes, moves by its code into a new sprite with a free id, scaled by
// Preobr(ratio); the sprite is placed at depth 1 with the inverse scale and
// shown in one frame. Scaling rounds translations, so it is kept only when
// the placements then take fewer bytes than the sprite adds; with ratio 0
// nothing is scaled and the timeline moves as it is. The movie is left alone
// when it holds or plays under ActionScript 3 (a timeline moved so was seen
// to show nothing there), when a script or a text variable names the root
// timeline (it would then address a one-frame timeline), when no id is free,
// when a placement held as bytes would have to be scaled, or when scaling
// would not pay.
void AllToSprite(CSWF* doc, double ratio);
