#pragma once

// Gives the memory that has been freed, and that the allocator still holds for reuse, back to
// the system. For a page that keeps a large result after work whose scratch space was much
// larger: without it, the process keeps the scratch space's size for as long as it runs.
void returnFreedMemory();
