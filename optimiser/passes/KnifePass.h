// Hidden-outline removal. A shape's record list is drawn as stacked layers:
// a layer starts at the list's start and at every style change record that
// brings new style arrays, and each layer is drawn over the ones before it.
// Where an opaque upper layer hides a stretch of a lower layer's outline,
// the stretch is replaced by one straight shortcut; edges that carry a line
// style are never replaced, and edges are never cut in two.
//
// A shape is left alone when anything may let a lower layer show through an
// upper one: a fill of any of its style arrays that is not known to be
// opaque, a placement that draws it see-through (Transparency.h), or the
// non-zero winding rule of a DefineShape4 (the layers' bodies are taken
// even-odd). The shape bounds may grow to hold a shortcut, never shrink; a
// run the knife cannot process stays exactly as it was.
#pragma once

class CSWF;

// Every shape of the document's dictionary.
void OptimizeKnife(CSWF* doc);
