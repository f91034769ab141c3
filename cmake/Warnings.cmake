# Every target of ours gets the same warnings; CI turns them into errors.
add_library(plimora_warnings INTERFACE)
target_compile_options(plimora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
# GCC 12 reports -Wrestrict false positives inside libstdc++'s string code at -O3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(plimora_warnings INTERFACE -Wno-restrict)
endif()
if(PLIMORA_WERROR)
  target_compile_options(plimora_warnings INTERFACE -Werror)
endif()

if(PLIMORA_SANITIZE)
  # ASan's instrumentation makes GCC report maybe-uninitialized inside libstdc++ (std::regex, std::function).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(plimora_warnings INTERFACE -Wno-maybe-uninitialized)
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds the sources of a folder (not recursive) to a target; new files are picked up on the next build.
function(plimora_glob_sources out)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB here CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND found ${here})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(PLIMORA_FUZZ)
  # Coverage instrumentation for the libraries the fuzz targets link.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
