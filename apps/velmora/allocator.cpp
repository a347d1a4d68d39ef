/*
 * Raises two glibc malloc thresholds: trimming to 64 MiB, mmap to 16 MiB.
 */
#include "allocator.h"

#include <malloc.h>

void keep_freed_memory() {
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
}
