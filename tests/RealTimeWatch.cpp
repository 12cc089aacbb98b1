/*
 * Counts, per thread, heap calls and mutex locks by defining the C allocator functions and
 * pthread_mutex_lock itself, so each call in the process passes through here before reaching the C
 * library. A RealTimeWatch zeroes and arms the calling thread's counters on construction and
 * disarms them on destruction. The replacement functions bump a counter only while armed, so other
 * threads and unwatched code pay only a thread-local check. The replacements are compiled only for
 * glibc builds without sanitizers; elsewhere isSupported reports false and nothing increments the
 * counters.
 */
#include "RealTimeWatch.h"

#include <cstdlib> // brings in the C library's feature macros

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ONDRIL_SANITIZED_BUILD 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define ONDRIL_SANITIZED_BUILD 1
 #endif
#endif

#if defined(__GLIBC__) && ! defined(ONDRIL_SANITIZED_BUILD)
 #define ONDRIL_CAN_WATCH 1
#else
 #define ONDRIL_CAN_WATCH 0
#endif

namespace
{
// Counts belong to one thread. armed gates every increment; a new watch resets both counts, and
// any watch ending disarms them.
struct ThreadCounts
{
    bool armed;
    int allocations;
    int locks;
};

// Plain data with constant initialisation: reading it never allocates, even inside malloc.
thread_local ThreadCounts counts { false, 0, 0 };

// Marked maybe_unused because its only callers, the allocator replacements, are compiled only when
// watching is possible.
[[maybe_unused]] void countAllocation() noexcept
{
    if (counts.armed)
        ++counts.allocations;
}
} // namespace

RealTimeWatch::RealTimeWatch() noexcept
{
    // Constructing a watch discards counts left over from any earlier watch on this thread.
    counts = { true, 0, 0 };
}

RealTimeWatch::~RealTimeWatch()
{
    counts.armed = false;
}

int RealTimeWatch::allocations() const noexcept
{
    return counts.allocations;
}

int RealTimeWatch::locks() const noexcept
{
    return counts.locks;
}

bool RealTimeWatch::isSupported() noexcept
{
    return ONDRIL_CAN_WATCH != 0;
}

#if ONDRIL_CAN_WATCH
 #include <cstdlib>
 #include <atomic>
 #include <dlfcn.h>
 #include <pthread.h>

namespace
{
using MutexLock = int (*) (pthread_mutex_t*);
std::atomic<MutexLock> nextMutexLock { nullptr };
} // namespace

// The C library's allocator under its internal names; the definitions below stand in front of it
// for the whole process, the C++ runtime's operator new included.
extern "C"
{
void* __libc_malloc (size_t) noexcept;
void* __libc_calloc (size_t, size_t) noexcept;
void* __libc_realloc (void*, size_t) noexcept;
void* __libc_memalign (size_t, size_t) noexcept;
void __libc_free (void*) noexcept;

// Every replacement counts first and then forwards to the glibc entry point, so behaviour and
// results are unchanged.
void* malloc (size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

// A realloc counts once, whatever the pointer or size, even if it only resizes in place.
void* realloc (void* pointer, size_t size) noexcept
{
    countAllocation();
    return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

// aligned_alloc is served by the glibc memalign entry point.
void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    // On failure, returns the error code that the trailing comment names, as posix_memalign
    // reports errors through its result rather than errno.
    return *result != nullptr ? 0 : 12; // ENOMEM
}

void free (void* pointer) noexcept
{
    // free(nullptr) does no work, so it is not counted. Each real free counts once, as in the 4
    // expected by the first safety test.
    if (pointer != nullptr)
        countAllocation();

    __libc_free (pointer);
}

int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    auto next = nextMutexLock.load (std::memory_order_relaxed);

    if (next == nullptr)
    {
        // The real function is looked up lazily with RTLD_NEXT on first use. Two threads racing
        // here both store the same address.
        next = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        nextMutexLock.store (next, std::memory_order_relaxed);
    }

    // Counted before locking, so a lock that is taken without waiting still counts.
    if (counts.armed)
        ++counts.locks;

    return next (mutex);
}
}
#endif
