/*
 * Keeps pair keys in an open-addressed table with double hashing over a prime capacity.
 * spahaKeyHash mixes a key into a 32-bit hash, and probe i looks at slot (h mod cap + i * (h mod
 * (cap - 1) + 1)) mod cap. Because the capacity is prime, each step is coprime to it, so cap
 * probes reach every slot once. Each slot keeps its full hash, so growth rehashes without hashing
 * keys again, and lookups compare keys only on equal hashes. Load and growth are held in 256ths of
 * the capacity.
 */
#include "PairHash.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr uint8_t kEmpty = 0;
constexpr uint8_t kUsed = 1;
constexpr uint32_t kDefaultCapacity = 19;
constexpr uint32_t kSmallestCapacity = 7;
constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

bool sameKey(const _swfPairKey_t_& a, const _swfPairKey_t_& b) { return a.a == b.a && a.b == b.b; }

// The smallest prime at or above n (n >= 8); 0 when it does not fit in
// 32 bits.
uint32_t primeAtOrAbove(uint64_t n) {
    // Only odd candidates and odd divisors are tried, which needs n of 8 or more; for n = 20 the
    // search tries 21, then returns 23.
    if (n % 2 == 0) ++n;
    for (; n <= kMax32; n += 2) {
        bool prime = true;
        for (uint64_t d = 3; d * d <= n; d += 2) {
            if (n % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime) return uint32_t(n);
    }
    return 0;
}

// The slots of the probes 0, 1, ... of a hash, in the order spahaHash gives
// them, without a division per probe.
class Probe {
public:
    Probe(const _spaha_t_* table, uint32_t h)
        : m_capacity(table->capacity), m_slot(h % m_capacity), m_step(h % (m_capacity - 1) + 1) {}
    uint32_t slot() const { return m_slot; }
    void next() {
        m_slot += m_step;  // both below the capacity, so no wrap in 64 bits
        // One subtraction is enough because the sum stays below twice the capacity. With capacity
        // 7 and h = 20, the slots run 6, 2, 5, 1, 4, 0, 3.
        if (m_slot >= m_capacity) m_slot -= m_capacity;
    }

private:
    uint64_t m_capacity;
    uint64_t m_slot;
    uint64_t m_step;
};

// Probes slots for h; returns the first free one, or null when the key is
// met or every slot is in use.
_spahaItm_t_* findPlaceIn(_spaha_t_* table, uint32_t h, const _swfPairKey_t_& key) {
    if (table->capacity == 0) return nullptr;
    Probe probe(table, h);
    for (uint32_t i = 0; i < table->capacity; ++i, probe.next()) {
        _spahaItm_t_* slot = &table->slots[probe.slot()];
        if (slot->state != kUsed) return slot;
        // Meeting the key returns null, which makes spahaInsert refuse a duplicate.
        if (slot->hash == h && sameKey(slot->pair.key, key)) return nullptr;
    }
    return nullptr;
}

}  // namespace

uint32_t spahaKeyHash(const _swfPairKey_t_* key) {
    // A 64-bit finaliser spreads both indices over every bit, so that keys
    // differing only in high bits still land in different slots.
    uint64_t v = (uint64_t(key->a) << 32) | key->b;
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ULL;
    v ^= v >> 33;
    return uint32_t(v);
}

uint32_t spahaHash(const _spaha_t_* table, uint32_t h, uint32_t i) {
    const uint64_t cap = table->capacity;
    if (cap < 2) return 0;
    const uint64_t start = h % cap;
    const uint64_t step = h % (cap - 1) + 1;
    return uint32_t((start + step * i) % cap);
}

_spahaItm_t_* spahaDirtyFind(_spaha_t_* table, const _swfPairKey_t_* key) {
    if (table->capacity == 0) return nullptr;
    const uint32_t h = spahaKeyHash(key);
    Probe probe(table, h);
    for (uint32_t i = 0; i < table->capacity; ++i, probe.next()) {
        _spahaItm_t_* slot = &table->slots[probe.slot()];
        // An unused slot ends the probe chain, so the key is absent.
        if (slot->state != kUsed) return nullptr;
        if (slot->hash == h && sameKey(slot->pair.key, *key)) return slot;
    }
    return nullptr;
}

_spahaItm_t_* spahaFindPlace(_spaha_t_* table, const _swfPairKey_t_* key) {
    return findPlaceIn(table, spahaKeyHash(key), *key);
}

int spahaInsert(_spaha_t_* table, const _swfPair_t_* pair) {
    const _swfPair_t_ copy = *pair;  // the source may live in the slots that move
    if (!spahaReserve(table, 1)) return 0;
    const uint32_t h = spahaKeyHash(&copy.key);
    _spahaItm_t_* slot = findPlaceIn(table, h, copy.key);
    if (!slot) return 0;
    slot->pair = copy;
    slot->hash = h;
    slot->state = kUsed;
    ++table->count;
    return 1;
}

int spahaReserve(_spaha_t_* table, unsigned k) {
    const uint64_t need = uint64_t(table->count) + k;
    // maxLoad 192 allows 75% fill: at capacity 19, 14 keys plus 1 gives 3840 > 3648, so the table
    // grows to 19 + 9 = 28, rounded up to the prime 29.
    if (need * 256 <= uint64_t(table->capacity) * table->maxLoad) return 1;
    const uint64_t n = need > table->capacity ? need : table->capacity;
    const uint64_t grown = n + ((n * table->growth) >> 8);
    if (grown <= kMax32 && spahaPutCap(table, unsigned(grown))) return 1;
    // If growing fails, the call still succeeds while a free slot remains.
    return need < table->capacity ? 1 : 0;
}

int spahaPutCap(_spaha_t_* table, unsigned n) {
    if (n == 0) {
        std::free(table->slots);
        table->slots = nullptr;
        table->capacity = 0;
        table->count = 0;
        return 1;
    }
    const uint32_t capacity = n <= kSmallestCapacity ? kSmallestCapacity : primeAtOrAbove(n);
    // Below 8 the capacity is 7; a capacity that would not hold every key, or the lack of a prime
    // within 32 bits, is refused with the table unchanged.
    if (capacity == 0 || capacity < table->count) return 0;
    // calloc zeroes every state to kEmpty.
    auto* slots = static_cast<_spahaItm_t_*>(std::calloc(capacity, sizeof(_spahaItm_t_)));
    if (!slots) return 0;
    // The new array is filled through a copy of the table, so a failure leaves the table as it
    // was.
    _spaha_t_ grown = *table;
    grown.slots = slots;
    grown.capacity = capacity;
    for (uint32_t i = 0; i < table->capacity; ++i) {
        const _spahaItm_t_& old = table->slots[i];
        if (old.state != kUsed) continue;
        _spahaItm_t_* slot = findPlaceIn(&grown, old.hash, old.pair.key);
        if (!slot) {
            std::free(slots);
            return 0;
        }
        *slot = old;
    }
    std::free(table->slots);
    *table = grown;
    return 1;
}

_spaha_t_* spahaCreate(unsigned capacity) {
    auto* table = static_cast<_spaha_t_*>(std::malloc(sizeof(_spaha_t_)));
    if (!table) return nullptr;
    table->slots = nullptr;
    table->capacity = 0;
    table->count = 0;
    table->growth = 128;
    table->maxLoad = 192;
    // 0xFFFFFFFF asks for the default; a capacity of 0 gives an empty table with no slots, which
    // the first insert grows to 7.
    if (!spahaPutCap(table, capacity == 0xFFFFFFFFu ? kDefaultCapacity : capacity)) {
        std::free(table);
        return nullptr;
    }
    return table;
}

void spahaEmpty(_spaha_t_* table) {
    // The slots stay allocated; only their states are cleared.
    for (uint32_t i = 0; i < table->capacity; ++i) table->slots[i].state = kEmpty;
    table->count = 0;
}

void spahaDemolish(_spaha_t_* table) {
    if (!table) return;
    spahaPutCap(table, 0);
    std::free(table);
}
