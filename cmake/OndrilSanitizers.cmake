# Sanitizer builds, with clang. Every target of the build is instrumented, JUCE's module sources
# included, so that a fault is reported wherever it happens.
#   address: AddressSanitizer with UndefinedBehaviorSanitizer (the whole test suite)
#   thread:  ThreadSanitizer (the concurrency tests)
#   fuzzer:  AddressSanitizer and UndefinedBehaviorSanitizer with libFuzzer's coverage; the fuzz
#            targets link libFuzzer's driver
set(ONDRIL_SANITIZER "" CACHE STRING "Sanitizer build: empty, address, thread or fuzzer")
set_property(CACHE ONDRIL_SANITIZER PROPERTY STRINGS "" address thread fuzzer)

if(ONDRIL_SANITIZER STREQUAL "")
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ONDRIL_SANITIZER needs clang (for example -DCMAKE_CXX_COMPILER=clang++-14)")
endif()

if(ONDRIL_SANITIZER STREQUAL "address")
    set(ONDRIL_SANITIZER_FLAGS -fsanitize=address,undefined)
elseif(ONDRIL_SANITIZER STREQUAL "thread")
    set(ONDRIL_SANITIZER_FLAGS -fsanitize=thread)
elseif(ONDRIL_SANITIZER STREQUAL "fuzzer")
    set(ONDRIL_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined)
else()
    message(FATAL_ERROR "Unknown ONDRIL_SANITIZER '${ONDRIL_SANITIZER}'")
endif()

add_compile_options(${ONDRIL_SANITIZER_FLAGS} -fno-omit-frame-pointer -g)
add_link_options(${ONDRIL_SANITIZER_FLAGS})
