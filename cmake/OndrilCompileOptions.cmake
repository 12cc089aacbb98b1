# Compiler settings shared by every target of the project.

# The engine's arithmetic follows written formulas exactly: no fused multiply-adds, no fast-math.
add_library(ondril_numeric_flags INTERFACE)
target_compile_options(ondril_numeric_flags INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-ffp-contract=off -fno-fast-math>)

# Strict warnings apply to the project's own files only; JUCE's module sources, compiled into the
# same targets, keep the framework's own settings.
set(ONDRIL_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(ONDRIL_WARNINGS_AS_ERRORS)
    list(APPEND ONDRIL_WARNING_FLAGS -Werror)
endif()

# Adds the project's own sources to a target with the strict warning set.
function(ondril_target_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${ONDRIL_WARNING_FLAGS}")
endfunction()

# Lets a test or benchmark executable use the plug-in's shared code: the same JUCE configuration
# (include paths and definitions) without compiling the JUCE modules a second time.
function(ondril_link_shared_code target)
    target_link_libraries(${target} PRIVATE Ondril)
    target_include_directories(${target} PRIVATE
        ${PROJECT_SOURCE_DIR}
        $<TARGET_PROPERTY:Ondril,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Ondril,COMPILE_DEFINITIONS>)
endfunction()
