#pragma once

// Tells ThreadSanitizer of an order between threads that it cannot see. Qt, as Debian builds it,
// is not instrumented: a result handed over through a QFuture, a job started by QThreadPool or
// the end of a QThread that QThread::wait() waited for is ordered by Qt's futex-based mutexes and
// atomics, so the sanitizer takes what both threads touch for a race. The thread that hands data
// over calls handOver() once it has written all of it; the thread that receives it calls
// takeOver() after Qt has let it go on, and before it reads. Both are nothing unless the build
// uses ThreadSanitizer.
//
// One order for all handovers: whatever was handed over before comes before what takes over
// afterwards. Data often passes through several of Qt's handovers in a row (the database worker's
// result through the window's event loop into the thread pool), and orders kept apart, one per
// future, lost such chains in places: the sanitizer then reported the pool reading what the
// worker had written. It is coarser than Qt's own order, so a race between two threads that both
// hand over elsewhere may go unseen; every access that no handover covers is still checked.

#if defined(__SANITIZE_THREAD__)
#define KESTROVA_HANDOVER_ANNOTATIONS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTROVA_HANDOVER_ANNOTATIONS 1
#endif
#endif

#if defined(KESTROVA_HANDOVER_ANNOTATIONS)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);

namespace ThreadHandover {
// What stands for the order of every handover.
inline char order;
} // namespace ThreadHandover
#endif

// Everything this thread wrote so far is handed over to the threads that take over afterwards.
inline void handOver()
{
#if defined(KESTROVA_HANDOVER_ANNOTATIONS)
    __tsan_release(&ThreadHandover::order);
#endif
}

// What other threads handed over before is now this thread's to read and change.
inline void takeOver()
{
#if defined(KESTROVA_HANDOVER_ANNOTATIONS)
    __tsan_acquire(&ThreadHandover::order);
#endif
}
