/*
 * Reads and rewrites the matrices of the referrers that the character table links to a character
 * id. PlacementMatrix alone maps a referrer's class to its matrix for measuring, bounding and
 * costing. CompensatePlacements switches on the class itself so that it can reach a button record
 * through GetMatrix. LimitPlacements and PlacementGrowth only read, so they can weigh a factor
 * pair before CompensatePlacements applies it. A matrix that SetRatio cannot store stays as it
 * was.
 */
#include "PlacementScaling.h"

#include <algorithm>
#include <cmath>

#include "Buttons.h"
#include "DisplayList.h"
#include "SWFStream.h"
#include "SWFTable.h"
#include "Scaling.h"

namespace {

// The matrix a referrer shows the character with, if it has one.
const CMatrixItem* PlacementMatrix(const CSWFObject* referrer) {
    // A null referrer, a class not listed here, or a tag whose matrix pointer is null all give
    // null.
    if (referrer == nullptr) return nullptr;
    switch (referrer->GetClassID()) {
        case ClassId::CPlaceObjectTag: return static_cast<const CPlaceObjectTag*>(referrer)->m_pMatrix;
        case ClassId::CPlaceObject2Tag:
        // PlaceObject3 is read through the PlaceObject2 type, as CompensatePlacements does below.
        case ClassId::CPlaceObject3Tag: return static_cast<const CPlaceObject2Tag*>(referrer)->m_pMatrix;
        case ClassId::CButtonRecord: return static_cast<const CButtonRecord*>(referrer)->m_pMatrix;
        default: return nullptr;
    }
}

// The bytes a matrix is written in; matrices are byte aligned in
// placements and button records.
int64_t MatrixBytes(CMatrixItem& m) {
    // A matrix that fails to write counts as zero bytes.
    CSWFStream out;
    return m.WriteSWF(&out) ? out.GetSize() : 0;
}

}  // namespace

void GetMxMyForShape(CSWFTable* t, int id, double& mx, double& my, double ax, double ay) {
    double sx = 0.0, sy = 0.0;
    const auto character = static_cast<uint16_t>(id);
    // A null table or an id outside 0..0xFFFF gives no placements, so both factors come out as 1
    // times the adjustment.
    const uint32_t count = t != nullptr && id >= 0 && id <= 0xFFFF ? t->GetLinksCount(character) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CSWFObject* referrer = t->GetLink(character, static_cast<int>(i));
        // PlaceObject3 placements are not measured.
        if (referrer == nullptr || referrer->GetClassID() == ClassId::CPlaceObject3Tag) continue;
        // The scale along each axis is the length of the image of its unit
        // vector, whatever rotation or mirroring the matrix adds.
        if (const CMatrixItem* m = PlacementMatrix(referrer)) {
            // A placement turned 90 degrees and doubled has m_ScaleX 0 and m_RotateSkew0 2, so the
            // x column still measures 2.
            sx = std::max(sx, std::hypot(double{m->m_ScaleX}, double{m->m_RotateSkew0}));
            sy = std::max(sy, std::hypot(double{m->m_RotateSkew1}, double{m->m_ScaleY}));
        }
    }
    // sx stays 0 when no matrix was measured or every measured column has zero length; 1.0 is used
    // then.
    mx = (sx == 0 ? 1.0 : sx) * ax;
    my = (sy == 0 ? 1.0 : sy) * ay;
}

void LimitPlacements(const CSWFTable& t, uint16_t id, FactorLimits& limits) {
    const uint32_t count = t.GetLinksCount(id);
    for (uint32_t i = 0; i < count; ++i) {
        const CMatrixItem* m = PlacementMatrix(t.GetLink(id, static_cast<int>(i)));
        if (m == nullptr) continue;
        // These mirror SetRatio, which divides m_ScaleX and m_RotateSkew0 by the x factor and the
        // other two terms by the y factor; the translation is not touched, so it needs no bound.
        limits.x.Divided(m->m_ScaleX, FieldLimit::MatrixTerm);
        limits.x.Divided(m->m_RotateSkew0, FieldLimit::MatrixTerm);
        limits.y.Divided(m->m_RotateSkew1, FieldLimit::MatrixTerm);
        limits.y.Divided(m->m_ScaleY, FieldLimit::MatrixTerm);
    }
}

int64_t PlacementGrowth(const CSWFTable& t, uint16_t id, double fx, double fy) {
    int64_t growth = 0;
    const uint32_t count = t.GetLinksCount(id);
    for (uint32_t i = 0; i < count; ++i) {
        const CSWFObject* referrer = t.GetLink(id, static_cast<int>(i));
        CMatrixItem matrix;  // identity, as a button record without one is written
        if (const CMatrixItem* m = PlacementMatrix(referrer)) {
            matrix.m_ScaleX = m->m_ScaleX;
            matrix.m_ScaleY = m->m_ScaleY;
            matrix.m_RotateSkew0 = m->m_RotateSkew0;
            matrix.m_RotateSkew1 = m->m_RotateSkew1;
            matrix.m_TranslateX = m->m_TranslateX;
            matrix.m_TranslateY = m->m_TranslateY;
        } else if (referrer == nullptr || referrer->GetClassID() != ClassId::CButtonRecord) {
            continue;  // a placement without a matrix is not compensated
        }
        // The size is measured on a copy, so the document stays unchanged; if SetRatio cannot
        // store the copy, it stays as it was and the placement adds 0.
        growth -= MatrixBytes(matrix);
        SetRatio(&matrix, fx, fy, false);
        growth += MatrixBytes(matrix);
    }
    return growth;
}

void CompensatePlacements(CSWFTable& t, uint16_t id, double fx, double fy) {
    // Factors of exactly 1 would leave every matrix as it is, so the walk is skipped.
    if (fx == 1.0 && fy == 1.0) return;
    const uint32_t count = t.GetLinksCount(id);
    for (uint32_t i = 0; i < count; ++i) {
        CSWFObject* referrer = t.GetLink(id, static_cast<int>(i));
        if (referrer == nullptr) continue;
        switch (referrer->GetClassID()) {
            case ClassId::CPlaceObjectTag:
                // A tag with a null matrix passes null, which SetRatio leaves alone and reports as
                // success.
                SetRatio(static_cast<CPlaceObjectTag*>(referrer)->m_pMatrix, fx, fy, false);
                break;
            case ClassId::CPlaceObject2Tag:
            case ClassId::CPlaceObject3Tag:
                SetRatio(static_cast<CPlaceObject2Tag*>(referrer)->m_pMatrix, fx, fy, false);
                break;
            case ClassId::CButtonRecord:
                // GetMatrix rather than m_pMatrix, so that a record without a matrix is given one
                // to compensate.
                SetRatio(static_cast<CButtonRecord*>(referrer)->GetMatrix(), fx, fy, false);
                break;
            default: break;
        }
    }
}
