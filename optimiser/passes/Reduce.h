// Curve reduction: every run of edges between two style change records of a
// shape or a glyph is handed to the curve reducer as one path and replaced
// by the fewer straight and curved edges it returns. Style change records,
// with their moves, style switches and new style arrays, stay as they are;
// a run the reducer cannot process stays exactly as it was.
//
// deviation (twips) is the largest cost, area per length, of one merge and
// the per-length budget of a path; rectifyTolerance the relative difference
// between a curve's length and its chord under which it becomes a straight
// edge; jointAngle (degrees) the angle at a joint above which two segments
// may merge; cutOffRatio the length ratio at which a short bevel between long
// straight edges is sharpened into a corner; mode the fit of the merged
// curve (0 area, 1 points, other strips).
//
// Each run is reduced on its own, on the threads of `workers` (all on the
// calling thread without), with the same result.
#pragma once

class CSWF;
class WorkerPool;

// Every shape of the document's dictionary; the shape bounds grow where a
// reduced outline reaches past them.
void OptimizeReduce(CSWF* doc, double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                    int mode, WorkerPool* workers = nullptr);

// The glyphs of every DefineFont and DefineFont2 of the dictionary
// (DefineFont3 glyphs are left alone).
void OptimizeReduceFont(CSWF* doc, double deviation, double rectifyTolerance, double jointAngle, double cutOffRatio,
                        int mode, WorkerPool* workers = nullptr);
