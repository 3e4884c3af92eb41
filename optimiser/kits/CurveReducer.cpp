/*
 * Builds a path of quadratic segments from the put edges, costing each pair of neighbours as it
 * goes. rdcSimplify then links the live segments into a list, sharpens corners between straight
 * segments, and merges the cheapest queued pair again and again while the summed areas stay under
 * twice the deviation times the path length. The pair slots, the next/prev list and the queue are
 * kept in step: any change to a segment's ends recosts the pairs on both sides of it. The
 * survivors go into order, which the getters walk by cursor.
 */
#include "CurveReducer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>

#include "CurveFit.h"

namespace {

// Costs the pair (a, b) into a's slot, over the pair a began before.
const _swfPair_t_& storePair(_rdc_t_* rdc, uint32_t a, uint32_t b) {
    _swfPair_t_& pair = rdc->pairs->items[a];
    rdcFillPair(rdc, a, b, &pair);
    return pair;
}

// A segment's slot before its pair is costed, or when it begins none.
void clearPair(_rdc_t_* rdc, uint32_t a) {
    // Key b rdcNone makes rdcFindPair miss, and the infinite cost keeps queuePair from ever
    // queuing the slot.
    rdc->pairs->items[a] = {{a, rdcNone}, std::numeric_limits<double>::infinity(), 0.0, 0.0, 0.0};
}

// Queues the pair in a's slot when it may be merged at all, and takes it
// out of the queue otherwise.
void queuePair(_rdc_t_* rdc, uint32_t a) {
    const _swfPair_t_& pair = rdc->pairs->items[a];
    // Only pairs cheaper than the deviation enter the queue; an infinite cost, or one at or above
    // the deviation, removes any older entry, so recosting leaves no stale one.
    if (pair.cost < rdc->deviation)
        rdc->queue.put(a, pair.cost);
    else
        rdc->queue.remove(a);
}

void unlink(_rdc_t_* rdc, uint32_t s) {
    // Splices s out of the live list, moving head when s was first; s's own links are cleared.
    const uint32_t before = rdc->prev[s];
    const uint32_t after = rdc->next[s];
    if (before != rdcNone)
        rdc->next[before] = after;
    else
        rdc->head = after;
    if (after != rdcNone) rdc->prev[after] = before;
    rdc->next[s] = rdcNone;
    rdc->prev[s] = rdcNone;
    --rdc->liveCount;
}

// The corner where the straight segments a and b would meet when the short
// segment between them is dropped, if that is a small change.
bool findCorner(const _rdc_t_* rdc, const _swfArea_t_& a, const _swfArea_t_& m, const _swfArea_t_& b,
                _geoNode2d_t_* corner) {
    if (!a.straight || !b.straight) return false;
    // Both straight neighbours must be at least cutOffRatio times as long as the middle one; the
    // 1e-8 keeps a zero-length middle from dividing by zero. Example: lengths 10, 1, 10 with ratio
    // 5 pass, as 10/1 is at least 5.
    if (a.length / (m.length + 1e-8) < rdc->cutOffRatio || b.length / (m.length + 1e-8) < rdc->cutOffRatio)
        return false;
    const _geoNode2d_t_* nodes = rdc->nodes->items;
    const _geoNode2d_t_& as = nodes[a.start];
    const _geoNode2d_t_& ae = nodes[a.end];
    const _geoNode2d_t_& bs = nodes[b.start];
    const _geoNode2d_t_& be = nodes[b.end];
    const double d1x = ae.x - as.x, d1y = ae.y - as.y;
    const double d2x = be.x - bs.x, d2y = be.y - bs.y;
    const double wx = bs.x - as.x, wy = bs.y - as.y;
    // Solves as + t·d1 = bs + u·d2 for t by 2D cross products; k near zero means the lines are
    // parallel.
    const double k = d1x * d2y - d1y * d2x;
    if (std::fabs(k) < 1e-8) return false;
    const double t = (wx * d2y - wy * d2x) / k;
    // t below 1 puts the meeting point behind a's end; the negated test also rejects NaN.
    if (!(t >= 1.0)) return false;
    const _geoNode2d_t_ x = {as.x + t * d1x, as.y + t * d1y};
    // The detour through the corner may be at most twice the direct distance from a's end to b's
    // start. Example: ae (0,0), bs (2,0), x (1,1) give about 2.83, which is within 4, so the
    // corner is accepted.
    if (geo2nnrm(&x, &ae) + geo2nnrm(&x, &bs) > 2.0 * geo2nnrm(&ae, &bs)) return false;
    *corner = x;
    return true;
}

const _swfArea_t_* segmentAtCursor(const _rdc_t_* rdc) {
    // cursor is rdcNone before the first rdcSucc, which is past any order size here, so the
    // getters then find no segment.
    if (rdc->cursor >= rdc->order.size()) return nullptr;
    return &rdc->segments->items[rdc->order[rdc->cursor]];
}

template <class T>
void release(std::vector<T>& v) {
    // Swapping with an empty vector frees its storage, which clear would keep.
    std::vector<T>().swap(v);
}

void forgetWork(_rdc_t_* rdc) {
    // Drops the result and the list but keeps their storage for the next path.
    rdc->order.clear();
    rdc->head = rdcNone;
    rdc->liveCount = 0;
    rdc->cursor = rdcNone;
}

void releaseWork(_rdc_t_* rdc) {
    forgetWork(rdc);
    release(rdc->order);
    release(rdc->next);
    release(rdc->prev);
    rdc->queue.release();
}

// Room for `total` elements in all, exactly: a path's size is known.
template <class Array, class PutCap>
int holdAtLeast(Array* arr, uint64_t total, PutCap putCap) {
    // Nothing to do when the capacity already covers total; totals beyond 32 bits fail rather than
    // be truncated by the cast.
    if (total <= arr->capacity) return 1;
    return total <= 0xFFFFFFFFu ? putCap(arr, unsigned(total)) : 0;
}

}  // namespace

_rdc_t_* rdcCreate() {
    // Allocation failure returns null instead of throwing.
    auto* rdc = new (std::nothrow) _rdc_t_();
    if (!rdc) return nullptr;
    if (!rdcEngage(rdc)) {
        delete rdc;
        return nullptr;
    }
    return rdc;
}

int rdcEngage(_rdc_t_* rdc) {
    *rdc = _rdc_t_();
    rdcPutJointAngleThreshold(rdc, 0.0);
    rdc->head = rdcNone;
    rdc->cursor = rdcNone;
    rdc->nodes = snoarCreate(0xFFFFFFFFu, 0xFFFFFFFFu);
    rdc->segments = sararCreate(0xFFFFFFFFu, 0xFFFFFFFFu);
    rdc->pairs = spaarCreate(0xFFFFFFFFu, 0xFFFFFFFFu);
    if (rdc->nodes && rdc->segments && rdc->pairs) return 1;
    // If any container could not be created, the kit is shut down and 0 is returned.
    rdcShutdown(rdc);
    return 0;
}

void rdcShutdown(_rdc_t_* rdc) {
    releaseWork(rdc);
    snoarDemolish(rdc->nodes);
    sararDemolish(rdc->segments);
    spaarDemolish(rdc->pairs);
    rdc->nodes = nullptr;
    rdc->segments = nullptr;
    rdc->pairs = nullptr;
}

void rdcDemolish(_rdc_t_* rdc) {
    if (!rdc) return;
    rdcShutdown(rdc);
    delete rdc;
}

void rdcPutDeviation(_rdc_t_* rdc, double deviation) { rdc->deviation = deviation; }

void rdcPutJointAngleThreshold(_rdc_t_* rdc, double degrees) {
    rdc->jointAngleThreshold = degrees;
    // Converts degrees to the cosine the joints are compared against: 0 gives 1, 90 gives about 0.
    rdc->jointCosineLimit = std::cos(std::numbers::pi * degrees / 180.0);
}

void rdcPutRectifyTolerance(_rdc_t_* rdc, double tolerance) { rdc->rectifyTolerance = tolerance; }

void rdcPutCutOffRatio(_rdc_t_* rdc, double ratio) { rdc->cutOffRatio = ratio; }

void rdcPutApproxMode(_rdc_t_* rdc, unsigned mode) { rdc->approxMode = uint8_t(mode); }

void rdcRestartPutting(_rdc_t_* rdc) {
    forgetWork(rdc);
    snoarEmpty(rdc->nodes);
    sararEmpty(rdc->segments);
    spaarEmpty(rdc->pairs);
}

int rdcReserveEdges(_rdc_t_* rdc, size_t edges) {
    // The node total is computed in 64 bits, so 1 + 2·edges cannot overflow.
    if (edges > 0xFFFFFFFFu) return 0;
    // An anchor, then a control and an end node per edge.
    const uint64_t count = edges;
    return holdAtLeast(rdc->nodes, rdc->nodes->count + 1 + 2 * count, snoarPutCap) &&
                   holdAtLeast(rdc->segments, rdc->segments->count + count, sararPutCap) &&
                   holdAtLeast(rdc->pairs, rdc->pairs->count + count, spaarPutCap)
               ? 1
               : 0;
}

int rdcPutAnchor(_rdc_t_* rdc, int x, int y) {
    _geoNode2d_t_* node = snoarDirtyAppend(rdc->nodes);
    if (!node) return 0;
    *node = {double(x), double(y)};
    return 1;
}

int rdcPutLine(_rdc_t_* rdc, int dx, int dy) {
    // A zero-length line adds nothing and still succeeds.
    if (dx == 0 && dy == 0) return 1;
    // The control sits at the midpoint, and the second half is dx - hx, so the end lands exactly
    // on dx. Example: dx 5 gives halves of 2.5 and 2.5.
    const double hx = dx / 2.0;
    const double hy = dy / 2.0;
    return rdcPutArea(rdc, hx, hy, dx - hx, dy - hy);
}

int rdcPutQuad(_rdc_t_* rdc, int cdx, int cdy, int adx, int ady) {
    if (cdx == 0 && cdy == 0 && adx == 0 && ady == 0) return 1;
    return rdcPutArea(rdc, cdx, cdy, adx, ady);
}

int rdcPutArea(_rdc_t_* rdc, double cdx, double cdy, double adx, double ady) {
    if (rdc->nodes->count == 0) return 0;
    // Reserving all three first means a failure leaves the path unchanged, and the appends below
    // need no checks.
    if (!snoarReserve(rdc->nodes, 2) || !sararReserve(rdc->segments, 1) || !spaarReserve(rdc->pairs, 1)) return 0;
    // The new segment starts at the last node: the previous segment's end, or the anchor.
    const uint32_t start = rdc->nodes->count - 1;
    const _geoNode2d_t_ p = rdc->nodes->items[start];
    const _geoNode2d_t_ k = {p.x + cdx, p.y + cdy};
    *snoarDirtyAppend(rdc->nodes) = k;
    *snoarDirtyAppend(rdc->nodes) = {k.x + adx, k.y + ady};
    _swfArea_t_* segment = sararDirtyAppend(rdc->segments);
    *segment = {.length = 0.0, .start = start, .control = start + 1, .end = start + 2, .straight = 0};
    rdcFillQuad(rdc, segment);
    spaarDirtyAppend(rdc->pairs);
    const uint32_t count = rdc->segments->count;
    // The new last segment begins no pair yet, and its predecessor's pair is costed now with it,
    // so every pair is current when rdcSimplify queues them.
    clearPair(rdc, count - 1);
    if (count >= 2) storePair(rdc, count - 2, count - 1);
    return 1;
}

int rdcSharpen(_rdc_t_* rdc) {
    // A corner needs a middle segment between two others.
    if (rdc->liveCount < 3) return 1;
    for (uint32_t a = rdc->head; a != rdcNone;) {
        const uint32_t m = rdc->next[a];
        const uint32_t b = m == rdcNone ? rdcNone : rdc->next[m];
        if (b == rdcNone) break;
        _geoNode2d_t_ corner;
        const _swfArea_t_* segments = rdc->segments->items;
        if (!findCorner(rdc, segments[a], segments[m], segments[b], &corner)) {
            a = m;
            continue;
        }
        if (!snoarReserve(rdc->nodes, 1)) return 0;
        // m leaves the list but keeps its slot; in rdcSimplify its old pair is never queued, since
        // the queue is filled only after sharpening.
        unlink(rdc, m);
        // The corner becomes a new node shared by a's end and b's start; the old end nodes are no
        // longer used.
        const uint32_t cornerNode = rdc->nodes->count;
        *snoarDirtyAppend(rdc->nodes) = corner;
        _geoNode2d_t_* nodes = rdc->nodes->items;
        _swfArea_t_& sa = rdc->segments->items[a];
        _swfArea_t_& sb = rdc->segments->items[b];
        // Each control moves to the midpoint of its segment's new ends, so the segment stays a
        // straight quadratic.
        nodes[sa.control] = {(nodes[sa.start].x + corner.x) / 2.0, (nodes[sa.start].y + corner.y) / 2.0};
        sa.end = cornerNode;
        nodes[sb.control] = {(corner.x + nodes[sb.end].x) / 2.0, (corner.y + nodes[sb.end].y) / 2.0};
        sb.start = cornerNode;
        storePair(rdc, a, b);
        // Moving the ends of a and b changes their other pairs as well.
        if (rdc->prev[a] != rdcNone) storePair(rdc, rdc->prev[a], a);
        if (rdc->next[b] != rdcNone) storePair(rdc, b, rdc->next[b]);
        // Going on from b lets b begin the next corner without dropping the segment just kept.
        a = b;
    }
    return 1;
}

const _swfPair_t_* rdcFindPair(const _rdc_t_* rdc, uint32_t a, uint32_t b) {
    // Slots past the put segments hold no pair; a different b means a's slot was recosted with
    // another neighbour.
    if (a >= rdc->pairs->count) return nullptr;
    const _swfPair_t_& pair = rdc->pairs->items[a];
    return pair.key.b == b ? &pair : nullptr;
}

int rdcFindMinimalSubstitution(_rdc_t_* rdc) {
    // An empty queue means no pair is cheaper than the deviation.
    if (rdc->liveCount < 2 || rdc->queue.empty()) return 0;
    const _swfPair_t_& pair = rdc->pairs->items[rdc->queue.top()];
    // The key and area let rdcPerformSubstitution merge the pair and let rdcSimplify charge its
    // area to the budget.
    rdc->chosen = pair.key;
    rdc->chosenArea = pair.area;
    return 1;
}

int rdcPerformSubstitution(_rdc_t_* rdc) {
    // Copied, since storePair below overwrites a's slot.
    const _swfPair_t_ pair = rdc->pairs->items[rdc->chosen.a];
    const uint32_t a = pair.key.a;
    const uint32_t b = pair.key.b;
    // The merged segment takes a's place and runs from a's start through
    // the pair's control point, which a's own control node takes, to b's
    // end; b leaves the order, and its pair the queue.
    _swfArea_t_& merged = rdc->segments->items[a];
    rdc->nodes->items[merged.control] = {pair.controlX, pair.controlY};
    merged.end = rdc->segments->items[b].end;
    // Recomputes the merged segment's length and straight flag.
    rdcFillQuad(rdc, &merged);
    const uint32_t before = rdc->prev[a];
    const uint32_t after = rdc->next[b];
    unlink(rdc, b);
    // b's slot is cleared so that rdcFindPair no longer finds b's old pair.
    clearPair(rdc, b);
    rdc->queue.remove(b);
    if (before != rdcNone) {
        storePair(rdc, before, a);
        queuePair(rdc, before);
    }
    if (after != rdcNone) {
        storePair(rdc, a, after);
        queuePair(rdc, a);
    } else {
        clearPair(rdc, a);
        rdc->queue.remove(a);
    }
    return 1;
}

int rdcSimplify(_rdc_t_* rdc) {
    try {
        // A second call goes on from the live segments of the first.
        const bool again = !rdc->order.empty();
        // A first call takes all put segments in index order; a later one rebuilds the list from
        // order, whose segments keep their indices.
        const size_t live = again ? rdc->order.size() : rdc->segments->count;
        auto segmentAt = [&](size_t i) { return again ? rdc->order[i] : uint32_t(i); };
        const size_t slots = rdc->segments->count;
        // Sized by all slots, dead ones included, since segment indices serve as list positions.
        rdc->next.assign(slots, rdcNone);
        rdc->prev.assign(slots, rdcNone);
        rdc->queue.reset(slots);
        double length = 0.0;
        uint32_t previous = rdcNone;
        for (size_t i = 0; i < live; ++i) {
            const uint32_t s = segmentAt(i);
            rdc->prev[s] = previous;
            if (previous != rdcNone) rdc->next[previous] = s;
            previous = s;
            length += rdc->segments->items[s].length;
        }
        rdc->head = live > 0 ? segmentAt(0) : rdcNone;
        rdc->liveCount = uint32_t(live);
        rdc->order.clear();
        rdc->cursor = rdcNone;
        // Example: deviation 20 over a path of length 1000 allows merged areas totalling 40000.
        const double budget = 2.0 * rdc->deviation * length;

        rdcSharpen(rdc);  // a corner that could not be made is no failure

        // Every segment's pair was costed with the neighbour it has now:
        // when it was put, and again whenever that neighbour changed.
        for (uint32_t s = rdc->head; s != rdcNone && rdc->next[s] != rdcNone; s = rdc->next[s]) queuePair(rdc, s);

        double sum = 0.0;
        // The queue is ordered by cost but the budget is charged by area, so the first pair whose
        // area would exceed it ends the merging.
        while (rdcFindMinimalSubstitution(rdc) && sum + rdc->chosenArea < budget) {
            if (!rdcPerformSubstitution(rdc)) return 0;
            sum += rdc->chosenArea;
        }

        // order holds the survivors for the getters and for a later rdcSimplify.
        rdc->order.reserve(rdc->liveCount);
        for (uint32_t s = rdc->head; s != rdcNone; s = rdc->next[s]) rdc->order.push_back(s);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void rdcRestartGetting(_rdc_t_* rdc) { rdc->cursor = rdcNone; }

bool rdcSucc(_rdc_t_* rdc) {
    const uint32_t next = rdc->cursor + 1;  // wraps from "before the first" to 0
    // Past the last segment the cursor stays put, so each later call also returns false.
    if (next >= rdc->order.size()) return false;
    rdc->cursor = next;
    return true;
}

int rdcGetKind(const _rdc_t_* rdc) {
    const _swfArea_t_* segment = segmentAtCursor(rdc);
    // With no current segment, 0 is returned, the same as for a straight one.
    return segment && !segment->straight ? 1 : 0;
}

int rdcGetQuad(const _rdc_t_* rdc, int* cdx, int* cdy, int* adx, int* ady) {
    const _swfArea_t_* segment = segmentAtCursor(rdc);
    if (!segment) return 0;
    const _geoNode2d_t_* nodes = rdc->nodes->items;
    const _geoNode2d_t_& s = nodes[segment->start];
    const _geoNode2d_t_& k = nodes[segment->control];
    const _geoNode2d_t_& e = nodes[segment->end];
    // Deltas run from start to control and from control to end, as rdcPutQuad takes them; a delta
    // that does not fit an int fails the whole call.
    return geo2nRoundedDelta(s.x, k.x, cdx) && geo2nRoundedDelta(s.y, k.y, cdy) && geo2nRoundedDelta(k.x, e.x, adx) &&
                   geo2nRoundedDelta(k.y, e.y, ady)
               ? 1
               : 0;
}

int rdcGetLine(const _rdc_t_* rdc, int* dx, int* dy) {
    const _swfArea_t_* segment = segmentAtCursor(rdc);
    if (!segment) return 0;
    const _geoNode2d_t_& s = rdc->nodes->items[segment->start];
    const _geoNode2d_t_& e = rdc->nodes->items[segment->end];
    // A straight segment is given as start to end, its control node left out.
    return geo2nRoundedDelta(s.x, e.x, dx) && geo2nRoundedDelta(s.y, e.y, dy) ? 1 : 0;
}
