// The items of a pass over a movie on the worker threads, with the movie's
// log kept in item order.
#pragma once

#include <cstddef>
#include <functional>

#include "WorkerPool.h"

class CSWF;

// RunInOrder over the items of a pass on `doc`. What an item reports to the
// document's sink while it is in work, on whatever thread, is held and
// handed to the sink, in the order it came, just before the item's finish:
// the log reads as if one thread had done the items one by one, and the
// sink, which is made for one thread, is only called from the calling one.
// Held reports reach the sink as finished texts ("%s").
void RunItemsInOrder(CSWF* doc, WorkerPool* pool, size_t count, const std::function<void(size_t)>& work,
                     const std::function<void(size_t)>& finish = {});
