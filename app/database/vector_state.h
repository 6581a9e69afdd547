#pragma once

// Some libraries leave the upper halves of the processor's AVX registers in use (AVX code
// without its closing VZEROUPPER; Qt's start-up does here). Until that is cleared, every SSE
// instruction of the thread, and of each thread started from it, runs slower: SQLite's LIKE over
// a register's names took 1.6 times as long, 2.3 times in a thread started meanwhile. The
// library's entry point and the threads that read, decode and hash clear it as they begin.
// Safe at any point: no code keeps values in those upper halves across a call.
inline void clearUpperVectorState()
{
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    if (__builtin_cpu_supports("avx"))
        __asm__ volatile("vzeroupper");
#endif
}
