# Warnings every target of ours links: project_warnings.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall             # the common mistakes
  -Wextra           # and the less common ones
  -Wpedantic        # no compiler extensions in our C++
  -Wshadow          # a local that hides another is a bug waiting
  -Wconversion      # every narrowing is written out (Longint and Single matter here)
  -Wsign-conversion # signed/unsigned mix-ups in byte counts
  -Wold-style-cast  # casts say which kind they are
  -Wnon-virtual-dtor # a polymorphic class must be released as what it is
  -Woverloaded-virtual # a hidden virtual is almost always a mistake
  -Wsuggest-override # an overriding function says so
)
if(VEHICULES_WARNINGS_AS_ERRORS)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()
