#pragma once

// Counts what the calling thread does that an audio thread must not: heap allocations and frees
// (every malloc-family call, so the framework's own buffers count as well as operator new) and
// blocking mutex locks. Counting covers the watch's lifetime and only the thread that created it.
class RealTimeWatch
{
public:
    RealTimeWatch() noexcept;
    ~RealTimeWatch();

    RealTimeWatch (const RealTimeWatch&) = delete;
    RealTimeWatch& operator= (const RealTimeWatch&) = delete;

    int allocations() const noexcept;
    int locks() const noexcept;

    // Whether this build can watch at all (it needs the C library's own allocator entry points,
    // and the sanitizers bring allocators of their own).
    static bool isSupported() noexcept;
};
