#pragma once

namespace kavon {

// Hands the memory that long work freed back to the system. The allocator
// keeps freed memory for later use, so that after a run over a year's rows
// the station would go on holding its peak; the long-work piece calls this
// once the work has ended. It goes over the heap of every thread in turn,
// holding each while it returns that one's freed memory: a thread that
// allocates meanwhile waits, up to half a second after a million freed
// rows. Nothing where the allocator cannot give memory back.
void return_freed_memory();

} // namespace kavon
