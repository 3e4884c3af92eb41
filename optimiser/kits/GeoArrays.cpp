/*
 * Implements the five array families with one set of templates over GeoArray, instantiated per
 * prefix by a macro. Create and reserve both set capacity through putCap, the only place element
 * storage is reallocated or freed. DirtyAppend reserves one slot and bumps the count; shutdown
 * frees the storage, and demolish frees the header as well.
 */
#include "GeoArrays.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>

namespace {

constexpr uint32_t kDefaultCapacity = 64;
constexpr uint32_t kDefaultGrowth = 64;
constexpr uint32_t kSmallestCapacity = 8;

template <class Element>
int putCap(GeoArray<Element>* arr, unsigned n) {
    static_assert(std::is_trivially_copyable_v<Element>, "stored with realloc");
    // Shrinking below the count would cut off live elements.
    if (n < arr->count) return 0;
    // Passes the check above only on an empty array; frees the storage and leaves a null items
    // pointer.
    if (n == 0) {
        std::free(arr->items);
        arr->items = nullptr;
        arr->capacity = 0;
        return 1;
    }
    // Small requests round up, so n = 3 allocates room for 8 elements.
    if (n < kSmallestCapacity) n = kSmallestCapacity;
    void* storage = std::realloc(arr->items, size_t(n) * sizeof(Element));
    // A failed realloc keeps the old block, so items and capacity stay as they were.
    if (!storage) return 0;
    arr->items = static_cast<Element*>(storage);
    arr->capacity = n;
    return 1;
}

template <class Element>
GeoArray<Element>* create(unsigned capacity, unsigned growth) {
    auto* arr = static_cast<GeoArray<Element>*>(std::malloc(sizeof(GeoArray<Element>)));
    if (!arr) return nullptr;
    arr->items = nullptr;
    arr->capacity = 0;
    arr->count = 0;
    arr->growth = (growth == 0 || growth == 0xFFFFFFFFu) ? kDefaultGrowth : growth;
    // A failed first allocation frees the header again, so no half-built array is returned.
    if (!putCap(arr, capacity == 0xFFFFFFFFu ? kDefaultCapacity : capacity)) {
        std::free(arr);
        return nullptr;
    }
    return arr;
}

template <class Element>
int reserve(GeoArray<Element>* arr, unsigned k) {
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    // Summed in 64 bits, so count + k cannot wrap around before the check.
    const uint64_t need = uint64_t(arr->count) + k;
    if (need <= arr->capacity) return 1;
    if (need > kMax) return 0;
    // With growth 64 and need 100: 100 + (6400 >> 8) = 125 elements; the product fits in 64 bits
    // as both factors are below 2^32.
    uint64_t grown = need + ((need * arr->growth) >> 8);
    if (grown > kMax) grown = kMax;
    return putCap(arr, unsigned(grown));
}

template <class Element>
Element* dirtyAppend(GeoArray<Element>* arr) {
    if (!reserve(arr, 1)) return nullptr;
    // The count rises before the caller writes the slot, whose contents stay unset until then.
    return &arr->items[arr->count++];
}

template <class Element>
void shutdown(GeoArray<Element>* arr) {
    arr->count = 0;
    putCap(arr, 0);
}

template <class Element>
void demolish(GeoArray<Element>* arr) {
    if (!arr) return;
    shutdown(arr);
    std::free(arr);
}

}  // namespace

// Stamps out the declared per-family functions; Empty only resets the count and keeps the storage.
#define GEO_ARRAY_FAMILY(prefix, Array, Element)                                                            \
    Array* prefix##Create(unsigned capacity, unsigned growth) { return create<Element>(capacity, growth); } \
    int prefix##PutCap(Array* arr, unsigned n) { return putCap(arr, n); }                                   \
    int prefix##Reserve(Array* arr, unsigned k) { return reserve(arr, k); }                                 \
    Element* prefix##DirtyAppend(Array* arr) { return dirtyAppend(arr); }                                   \
    void prefix##Empty(Array* arr) { arr->count = 0; }                                                      \
    void prefix##Shutdown(Array* arr) { shutdown(arr); }                                                    \
    void prefix##Demolish(Array* arr) { demolish(arr); }

GEO_ARRAY_FAMILY(sarar, _sarar_t_, _swfArea_t_)
GEO_ARRAY_FAMILY(snoar, _snoar_t_, _geoNode2d_t_)
GEO_ARRAY_FAMILY(spaar, _spaar_t_, _swfPair_t_)
GEO_ARRAY_FAMILY(kear, _kear_t_, _knfEdge_t_)
GEO_ARRAY_FAMILY(knar, _knar_t_, _knfNode_t_)

#undef GEO_ARRAY_FAMILY

void kearEncloseContent(_knfEdge_t_* dst, const _knfEdge_t_* src) { *dst = *src; }

_knfEdge_t_* kearAppend(_kear_t_* arr, const _knfEdge_t_* edge) {
    const _knfEdge_t_ copy = *edge;  // the source may live in the storage that moves
    _knfEdge_t_* stored = kearDirtyAppend(arr);
    if (stored) kearEncloseContent(stored, &copy);
    return stored;
}

void knarEncloseContent(_knfNode_t_* dst, const _knfNode_t_* src) { *dst = *src; }

_knfNode_t_* knarAppend(_knar_t_* arr, const _knfNode_t_* node) {
    const _knfNode_t_ copy = *node;  // the source may live in the storage that moves
    _knfNode_t_* stored = knarDirtyAppend(arr);
    if (stored) knarEncloseContent(stored, &copy);
    return stored;
}
