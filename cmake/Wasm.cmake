# The WebAssembly edition (Emscripten): how the programs are compiled and
# linked, and what is done to each module after its link.
#
# Code is compiled at -O2 with DWARF; the link runs at -O1 and must leave the
# module as the linker wrote it (no optimiser pass after link), so that the
# source map made from its DWARF matches the code byte for byte. What ships is
# the module without its DWARF, the name section kept for the report's names
# and the source map carried inside it for the report's lines.

# The wasm32 heap is fixed: no growth, and a failed allocation returns null so
# that the program's own out-of-memory road runs. 384 MiB holds a fleet of a
# million vehicles (about 290 bytes each with the allocator's overhead, plus
# the growing list of references).
set(VEHICULES_WASM_MEMORY 402653184 CACHE STRING "Fixed memory size of the WebAssembly programs, in bytes")

target_link_options(project_options INTERFACE
  -O1
  -g
  -sERROR_ON_WASM_CHANGES_AFTER_LINK
  # Names of the functions in the name section, as the linker has them:
  # mangled, which is what the report's routine-name rule reads.
  --profiling-funcs
  -Wl,--no-demangle
  # 64-bit integers cross to JavaScript as BigInt: no legalising pass.
  -sWASM_BIGINT
  -sABORTING_MALLOC=0
  -sALLOW_MEMORY_GROWTH=0
  -sINITIAL_MEMORY=${VEHICULES_WASM_MEMORY}
  # Destructors of static objects run at the end, as on the other platforms.
  -sEXIT_RUNTIME=1
  # The same program runs under node (the tests) and in a browser's worker.
  -sENVIRONMENT=node,worker
  -sFILESYSTEM=0
)

# The LLVM tools that come with the toolchain (Debian: llvm-14, versioned).
foreach(tool objcopy dwarfdump symbolizer)
  string(TOUPPER ${tool} name)
  find_program(LLVM_${name} NAMES llvm-${tool} llvm-${tool}-14 REQUIRED)
endforeach()
find_program(NODE_EXECUTABLE node REQUIRED)

# After the link of `target`: the source map from the module's DWARF, of the
# system's own routines only and with the digest of the module's code, then
# the DWARF stripped from the module, and the map written into it as its
# custom section vehicules.lines, the line table that the failure report
# reads from the module that runs (failure/symbols_wasm.js). Both changes
# leave the code where the linker put it, byte for byte: the debug sections
# and the new one come after it.
debug_path("${PROJECT_SOURCE_DIR}" wasm_source_root)
function(finish_wasm_program target)
  set(module "$<TARGET_FILE_DIR:${target}>/${target}.wasm")
  set(own_directories "$<JOIN:$<TARGET_PROPERTY:own_routines,OWN_SOURCE_DIRECTORIES>,$<COMMA>>")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/wasmsourcemap.mjs ${module} ${module}.map
            ${LLVM_DWARFDUMP} ${LLVM_SYMBOLIZER} ${wasm_source_root} ${own_directories}
    COMMAND ${LLVM_OBJCOPY} --strip-debug ${module}
    COMMAND ${LLVM_OBJCOPY} --add-section=vehicules.lines=${module}.map ${module}
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES "${module};${module}.map")
endfunction()
