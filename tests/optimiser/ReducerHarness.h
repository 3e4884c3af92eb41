// Feeds paths to the curve reducer and reads its edges back, for tests.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "CurveReducer.h"

struct PathEdge {
    bool quad;
    int cdx, cdy;  // quadratics only
    int adx, ady;  // the whole delta of a line
    bool operator==(const PathEdge&) const = default;
};

inline PathEdge lineEdge(int dx, int dy) { return {false, 0, 0, dx, dy}; }

inline PathEdge quadEdge(int cdx, int cdy, int adx, int ady) { return {true, cdx, cdy, adx, ady}; }

inline std::ostream& operator<<(std::ostream& out, const PathEdge& e) {
    if (e.quad) return out << "quad(" << e.cdx << "," << e.cdy << "," << e.adx << "," << e.ady << ")";
    return out << "line(" << e.adx << "," << e.ady << ")";
}

struct ReducerParams {
    double deviation = 1.0;
    double jointAngle = 100.0;
    double rectify = 0.01;
    double cutOff = 10.0;
    unsigned mode = 0;
};

class Reducer {
public:
    explicit Reducer(const ReducerParams& params = {}) : m_rdc(rdcCreate(), rdcDemolish) {
        rdcPutDeviation(get(), params.deviation);
        rdcPutJointAngleThreshold(get(), params.jointAngle);
        rdcPutRectifyTolerance(get(), params.rectify);
        rdcPutCutOffRatio(get(), params.cutOff);
        rdcPutApproxMode(get(), params.mode);
    }

    _rdc_t_* get() const { return m_rdc.get(); }

    // Puts the path; false when a Put failed.
    bool put(int x, int y, const std::vector<PathEdge>& path) {
        rdcRestartPutting(get());
        if (!rdcPutAnchor(get(), x, y)) return false;
        for (const PathEdge& e : path) {
            const int ok = e.quad ? rdcPutQuad(get(), e.cdx, e.cdy, e.adx - e.cdx, e.ady - e.cdy)
                                  : rdcPutLine(get(), e.adx, e.ady);
            if (!ok) return false;
        }
        return true;
    }

    // The simplified edges, quadratics with their control delta and their
    // whole delta; an edge whose deltas could not be read ends the list.
    std::vector<PathEdge> read() const {
        std::vector<PathEdge> out;
        rdcRestartGetting(get());
        while (rdcSucc(get())) {
            PathEdge e = {};
            if (rdcGetKind(get())) {
                int adx = 0, ady = 0;
                if (!rdcGetQuad(get(), &e.cdx, &e.cdy, &adx, &ady)) break;
                e = quadEdge(e.cdx, e.cdy, e.cdx + adx, e.cdy + ady);
            } else if (!rdcGetLine(get(), &e.adx, &e.ady)) {
                break;
            }
            out.push_back(e);
        }
        return out;
    }

    std::vector<PathEdge> simplify(int x, int y, const std::vector<PathEdge>& path) {
        if (!put(x, y, path) || !rdcSimplify(get())) return {};
        return read();
    }

private:
    std::unique_ptr<_rdc_t_, void (*)(_rdc_t_*)> m_rdc;
};
