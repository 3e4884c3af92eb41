// Growable arrays of fixed-size records for the geometry kits.
//
// Five families share one behaviour and differ in the element only:
//   sarar: reducer segments, snoar: reducer nodes, spaar: reducer pairs,
//   kear: knife edges,       knar: knife nodes.
// Operations return 1 on success and 0 when memory could not be had (or a
// size would not fit in 32 bits); a failed operation leaves the array as it
// was. Storage comes from malloc/realloc, so elements must be trivially
// copyable records.
#pragma once

#include <cstdint>

#include "CurveReducerRecords.h"
#include "KnifeRecords.h"

template <class Element>
struct GeoArray {
    Element* items;
    uint32_t capacity;  // elements allocated
    uint32_t count;     // elements in use
    uint32_t growth;    // extra room on growth, in 1/256 of the needed size
};

typedef GeoArray<_swfArea_t_> _sarar_t_;
typedef GeoArray<_geoNode2d_t_> _snoar_t_;
typedef GeoArray<_swfPair_t_> _spaar_t_;
typedef GeoArray<_knfEdge_t_> _kear_t_;
typedef GeoArray<_knfNode_t_> _knar_t_;

// Create: a capacity of 0xFFFFFFFF means 64; a growth of 0 or 0xFFFFFFFF
// means 64 (a quarter). Returns null when memory is short.
// PutCap: capacity := n (1 to 7 become 8, 0 frees the storage); refused
// below the count.
// Reserve: room for k more elements, growing to need + need * growth / 256.
// DirtyAppend: a new last element with unset contents, or null.
_sarar_t_* sararCreate(unsigned capacity, unsigned growth);
int sararPutCap(_sarar_t_* arr, unsigned n);
int sararReserve(_sarar_t_* arr, unsigned k);
_swfArea_t_* sararDirtyAppend(_sarar_t_* arr);
void sararEmpty(_sarar_t_* arr);
void sararShutdown(_sarar_t_* arr);
void sararDemolish(_sarar_t_* arr);

_snoar_t_* snoarCreate(unsigned capacity, unsigned growth);
int snoarPutCap(_snoar_t_* arr, unsigned n);
int snoarReserve(_snoar_t_* arr, unsigned k);
_geoNode2d_t_* snoarDirtyAppend(_snoar_t_* arr);
void snoarEmpty(_snoar_t_* arr);
void snoarShutdown(_snoar_t_* arr);
void snoarDemolish(_snoar_t_* arr);

_spaar_t_* spaarCreate(unsigned capacity, unsigned growth);
int spaarPutCap(_spaar_t_* arr, unsigned n);
int spaarReserve(_spaar_t_* arr, unsigned k);
_swfPair_t_* spaarDirtyAppend(_spaar_t_* arr);
void spaarEmpty(_spaar_t_* arr);
void spaarShutdown(_spaar_t_* arr);
void spaarDemolish(_spaar_t_* arr);

_kear_t_* kearCreate(unsigned capacity, unsigned growth);
int kearPutCap(_kear_t_* arr, unsigned n);
int kearReserve(_kear_t_* arr, unsigned k);
_knfEdge_t_* kearDirtyAppend(_kear_t_* arr);
void kearEmpty(_kear_t_* arr);
void kearShutdown(_kear_t_* arr);
void kearDemolish(_kear_t_* arr);
void kearEncloseContent(_knfEdge_t_* dst, const _knfEdge_t_* src);
_knfEdge_t_* kearAppend(_kear_t_* arr, const _knfEdge_t_* edge);

_knar_t_* knarCreate(unsigned capacity, unsigned growth);
int knarPutCap(_knar_t_* arr, unsigned n);
int knarReserve(_knar_t_* arr, unsigned k);
_knfNode_t_* knarDirtyAppend(_knar_t_* arr);
void knarEmpty(_knar_t_* arr);
void knarShutdown(_knar_t_* arr);
void knarDemolish(_knar_t_* arr);
void knarEncloseContent(_knfNode_t_* dst, const _knfNode_t_* src);
_knfNode_t_* knarAppend(_knar_t_* arr, const _knfNode_t_* node);
