// Singly linked list of the knife's closed bodies, with a free list of
// cells so that emptying and refilling it allocates nothing.
#pragma once

#include <cstdint>

#include "KnifeRecords.h"

struct _kblsCell_t_ {
    _knfBody_t_ body;  // first member: a body pointer is a cell pointer
    _kblsCell_t_* next;
};

struct _kbls_t_ {
    _kblsCell_t_* first;
    _kblsCell_t_* freeCells;
    _kblsCell_t_** tail;  // link word the next appended cell goes into
    uint32_t count;       // cells in use
};

_kbls_t_* kblsCreate();
// 1, or 0 when no cell could be allocated (the list unchanged).
int kblsAppend(_kbls_t_* list, _knfBody_t_ body);
_knfBody_t_* kblsFirst(_kbls_t_* list);
_knfBody_t_* kblsSucc(_kbls_t_* list, _knfBody_t_* body);
// Makes sure at least n free cells exist; 0 when memory is short.
int kblsReserve(_kbls_t_* list, unsigned n);
void kblsEmpty(_kbls_t_* list);
void kblsShutdown(_kbls_t_* list);
void kblsDemolish(_kbls_t_* list);
