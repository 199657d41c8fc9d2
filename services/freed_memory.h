#pragma once

namespace kavon {

// Hands the memory that long work freed back to the system. The allocator
// keeps freed memory for later use, so that after a run over a year's rows
// the station would go on holding its peak; the long-work piece calls this
// once the work has ended. Costs a few milliseconds; nothing where the
// allocator cannot give memory back.
void return_freed_memory();

} // namespace kavon
