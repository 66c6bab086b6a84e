# Code generation options every target of ours links: project_options.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  # The car's tax is computed in binary32 step by step: no fused multiply-add
  # may merge a product with the following sum.
  -ffp-contract=off
  # The failure report names the routine that performed a console step and its
  # callers: every call must leave its own return address, so no call may be
  # turned into a jump (tail call) that would hide the routine's frame.
  -fno-optimize-sibling-calls
  # The unwinder walks the stack through the tables; frame pointers keep the
  # walk sound under the sanitizers too.
  -fno-omit-frame-pointer
)
if(NOT VEHICULES_SANITIZE)
  # Programs start fast and stand alone: the C++ runtime is linked in. (The
  # sanitizers bring their own allocator and need the shared runtime.)
  target_link_options(project_options INTERFACE -static-libstdc++ -static-libgcc)
else()
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
