#pragma once

// Asks the C library to keep freed memory for reuse instead of handing it back to the system: every frame
// builds and frees buffers of a few hundred kilobytes, and fetching them afresh from the kernel each time
// costs page faults on every page.
void keep_freed_memory();
