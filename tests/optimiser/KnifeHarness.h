// Feeds layers to the knife and reads back what it keeps, for tests.
#pragma once

#include <memory>
#include <vector>

#include "Knife.h"
#include "ReducerHarness.h"

struct Subpath {
    int x, y;  // anchor
    std::vector<PathEdge> edges;
};

struct Layer {
    unsigned fill0 = 1;
    unsigned fill1 = 0;
    std::vector<Subpath> paths;
};

inline Subpath rectangle(int x, int y, int w, int h) {
    return {x, y, {lineEdge(w, 0), lineEdge(0, h), lineEdge(-w, 0), lineEdge(0, -h)}};
}

class KnifeRun {
public:
    KnifeRun() : m_knf(knfCreate(), knfDemolish) { knfRestartPutting(get()); }

    _knf_t_* get() const { return m_knf.get(); }

    // Feeds one layer; returns the edges read back per subpath (nothing for
    // the topmost layer) and closes the layer as a body.
    std::vector<std::vector<PathEdge>> layer(const Layer& layer) {
        std::vector<std::vector<PathEdge>> out;
        const bool top = get()->flushed == 0;
        if (top) knfRestartGetting(get());
        for (const Subpath& path : layer.paths) {
            knfPutFillStyle0(get(), layer.fill0);
            knfPutFillStyle1(get(), layer.fill1);
            ok &= knfPutAnchor(get(), path.x, path.y) == 1;
            for (const PathEdge& e : path.edges) {
                ok &= (e.quad ? knfPutQuad(get(), e.cdx, e.cdy, e.adx - e.cdx, e.ady - e.cdy)
                              : knfPutLine(get(), e.adx, e.ady)) == 1;
            }
            ok &= knfFlush(get()) == 1;
            if (!top) {
                const uint32_t first = get()->cursor;
                out.push_back(read());
                kinds.push_back(kindsSince(first));
            }
        }
        ok &= knfFlushBody(get()) == 1;
        if (top) knfRestartGetting(get());
        return out;
    }

    // The edges fed since the last read.
    std::vector<PathEdge> read() {
        std::vector<PathEdge> out;
        while (knfSucc(get())) {
            PathEdge e = {};
            if (knfGetKind(get())) {
                int adx = 0, ady = 0;
                ok &= knfGetQuad(get(), &e.cdx, &e.cdy, &adx, &ady) == 1;
                e = quadEdge(e.cdx, e.cdy, e.cdx + adx, e.cdy + ady);
            } else {
                ok &= knfGetLine(get(), &e.adx, &e.ady) == 1;
            }
            out.push_back(e);
        }
        return out;
    }

    // The kinds of the edges from `first` on.
    std::vector<uint8_t> kindsSince(uint32_t first) const {
        std::vector<uint8_t> kinds;
        for (uint32_t e = first; e < get()->edges->count; ++e) kinds.push_back(get()->edges->items[e].kind);
        return kinds;
    }

    bool ok = true;                           // every call succeeded
    std::vector<std::vector<uint8_t>> kinds;  // per subpath read back

private:
    std::unique_ptr<_knf_t_, void (*)(_knf_t_*)> m_knf;
};
