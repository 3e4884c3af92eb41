#include "BodyList.h"

#include <cstdlib>

namespace {

_kblsCell_t_* newCell() { return static_cast<_kblsCell_t_*>(std::malloc(sizeof(_kblsCell_t_))); }

}  // namespace

_kbls_t_* kblsCreate() {
    auto* list = static_cast<_kbls_t_*>(std::malloc(sizeof(_kbls_t_)));
    if (!list) return nullptr;
    list->first = nullptr;
    list->freeCells = nullptr;
    list->tail = &list->first;
    list->count = 0;
    return list;
}

int kblsAppend(_kbls_t_* list, _knfBody_t_ body) {
    _kblsCell_t_* cell = list->freeCells;
    if (cell)
        list->freeCells = cell->next;
    else if (!(cell = newCell()))
        return 0;
    cell->body = body;
    cell->next = nullptr;
    *list->tail = cell;
    list->tail = &cell->next;
    ++list->count;
    return 1;
}

_knfBody_t_* kblsFirst(_kbls_t_* list) { return list->first ? &list->first->body : nullptr; }

_knfBody_t_* kblsSucc(_kbls_t_*, _knfBody_t_* body) {
    _kblsCell_t_* next = reinterpret_cast<_kblsCell_t_*>(body)->next;
    return next ? &next->body : nullptr;
}

int kblsReserve(_kbls_t_* list, unsigned n) {
    unsigned available = 0;
    for (_kblsCell_t_* cell = list->freeCells; cell && available < n; cell = cell->next) ++available;
    for (; available < n; ++available) {
        _kblsCell_t_* cell = newCell();
        if (!cell) return 0;
        cell->next = list->freeCells;
        list->freeCells = cell;
    }
    return 1;
}

void kblsEmpty(_kbls_t_* list) {
    if (list->first) {
        *list->tail = list->freeCells;
        list->freeCells = list->first;
    }
    list->first = nullptr;
    list->tail = &list->first;
    list->count = 0;
}

void kblsShutdown(_kbls_t_* list) {
    kblsEmpty(list);
    while (_kblsCell_t_* cell = list->freeCells) {
        list->freeCells = cell->next;
        std::free(cell);
    }
}

void kblsDemolish(_kbls_t_* list) {
    if (!list) return;
    kblsShutdown(list);
    std::free(list);
}
