/*
 * Sets glibc's mmap and trim thresholds, and trims the heap on request.
 */
#include "app/heap_tuning.h"
#include <malloc.h>

void KeepFrameBlocksOnHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

void ReturnFreeHeapPages() {
    malloc_trim(0);
}
