#pragma once

// Tells ThreadSanitizer of an order between threads that it cannot see. Qt, as Debian builds it,
// is not instrumented: a result handed over through a QFuture, a job started by QThreadPool or
// the end of a QThread that QThread::wait() waited for is ordered by Qt's futex-based mutexes and
// atomics, so the sanitizer takes what both threads touch for a race. The thread that hands data
// over calls handOver(token) once it has written all of it; the thread that receives it calls
// takeOver(token) with the same token after Qt has let it go on, and before it reads. Both are
// nothing unless the build uses ThreadSanitizer.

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
#endif

// Everything this thread wrote so far is handed over to the thread that takes over token.
inline void handOver([[maybe_unused]] const void *token)
{
#if defined(KESTROVA_HANDOVER_ANNOTATIONS)
    __tsan_release(const_cast<void *>(token));
#endif
}

// What was handed over with token before is now this thread's to read and change.
inline void takeOver([[maybe_unused]] const void *token)
{
#if defined(KESTROVA_HANDOVER_ANNOTATIONS)
    __tsan_acquire(const_cast<void *>(token));
#endif
}
