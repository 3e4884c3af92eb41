// Open-addressing hash table of segment pairs, keyed by the two segment
// indices, with double hashing over a prime number of slots.
// Operations return 1 on success and 0 on failure (memory, or a size that
// would not fit in 32 bits); a failed operation leaves the table as it was.
#pragma once

#include <cstdint>

#include "CurveReducerRecords.h"

struct _spahaItm_t_ {
    uint32_t hash;
    uint8_t state;  // 0 empty, 1 used
    _swfPair_t_ pair;
};

struct _spaha_t_ {
    _spahaItm_t_* slots;
    uint32_t capacity;  // number of slots: 0, or a prime of at least 7
    uint32_t count;     // used slots
    uint32_t growth;    // 128/256: the table grows by half
    uint32_t maxLoad;   // 192/256: at most three quarters used
};

// Hash of a key, mixing both indices into all 32 bits.
uint32_t spahaKeyHash(const _swfPairKey_t_* key);
// Slot of probe i for hash h.
uint32_t spahaHash(const _spaha_t_* table, uint32_t h, uint32_t i);
// The used slot holding the key, or null.
_spahaItm_t_* spahaDirtyFind(_spaha_t_* table, const _swfPairKey_t_* key);
// The first free slot of the key's probes, or null when the key is stored
// already or no free slot was met.
_spahaItm_t_* spahaFindPlace(_spaha_t_* table, const _swfPairKey_t_* key);
// Stores a copy of the pair; 0 when its key is already stored (the stored
// record stays) or no room could be made.
int spahaInsert(_spaha_t_* table, const _swfPair_t_* pair);
int spahaReserve(_spaha_t_* table, unsigned k);
// Capacity := 7 for n from 1 to 7, else the smallest prime >= n; 0 frees
// every slot and forgets the records.
int spahaPutCap(_spaha_t_* table, unsigned n);
// A capacity of 0xFFFFFFFF means 19 slots.
_spaha_t_* spahaCreate(unsigned capacity);
void spahaEmpty(_spaha_t_* table);
void spahaDemolish(_spaha_t_* table);
