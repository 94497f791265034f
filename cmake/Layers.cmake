# The layers of src/ as libraries, one per layer and variant.
#
# Each source folder's CMakeLists.txt builds its layer with benchmk_layer(),
# its sources listed, linked to the layer directly below it; src/CMakeLists.txt
# adds the folders from the bottom up:
#
#   platform <- console_run <- console_output <- fields <- operations <- driver <- main
#
# so that what a layer's code may call is the build's own dependency graph.
#
# A variant is one way of compiling the layers, declared with
# benchmk_variant() before src/ is added. Its settings sit on an interface
# library, benchmk_variant_NAME, which each of its layers links PUBLIC:
# whatever links a layer of a variant is compiled with the same settings as
# the layer itself. A header's inline code is then the same in the library
# and in its user, its checks on in both or off in both, and there is one
# definition of every inline function that is not always inlined.
#
# The layer LAYER of the variant NAME is the target benchmk_LAYER_NAME, and
# of the variant "program", which the program and the benchmarks link,
# benchmk_LAYER.

# benchmk_variant(NAME [CHECKED] [PORTABLE_INT128] [TOP LAYER] [COMPILE_OPTIONS OPTION...])
#   CHECKED          the precondition checks (assert) compiled in, whatever the
#                    build type: for the tests, the oracle and the fuzz targets;
#   PORTABLE_INT128  the portable 128-bit integers (fields/portable_int128.h),
#                    though the compiler has its own;
#   TOP              the highest layer built in this variant (default: all);
#   COMPILE_OPTIONS  further options for the layers and what links them.
function(benchmk_variant name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "CHECKED;PORTABLE_INT128" "TOP" "COMPILE_OPTIONS")
  set(settings benchmk_variant_${name})
  add_library(${settings} INTERFACE)
  target_include_directories(${settings} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${settings} INTERFACE benchmk_build_flags)
  if(arg_CHECKED)
    # After the build type's -DNDEBUG on every command line of the variant.
    target_compile_options(${settings} INTERFACE -UNDEBUG)
  endif()
  if(arg_PORTABLE_INT128)
    target_compile_definitions(${settings} INTERFACE BENCHMK_PORTABLE_INT128)
  endif()
  if(arg_COMPILE_OPTIONS)
    target_compile_options(${settings} INTERFACE ${arg_COMPILE_OPTIONS})
  endif()
  set_property(GLOBAL APPEND PROPERTY BENCHMK_VARIANTS ${name})
  set_property(GLOBAL PROPERTY BENCHMK_VARIANT_${name}_TOP "${arg_TOP}")
endfunction()

# benchmk_layer(LAYER [BELOW LAYER] SOURCES FILE... [PRIVATE_SETTINGS TARGET...])
#   The static library of the layer in each variant that reaches it, linked
#   PUBLIC to the layer BELOW it of the same variant, and PRIVATE to the
#   interface libraries PRIVATE_SETTINGS that only its own files need.
function(benchmk_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BELOW" "SOURCES;PRIVATE_SETTINGS")
  get_property(variants GLOBAL PROPERTY BENCHMK_VARIANTS)
  foreach(variant IN LISTS variants)
    get_property(complete GLOBAL PROPERTY BENCHMK_VARIANT_${variant}_COMPLETE)
    if(complete)
      continue()
    endif()
    if(variant STREQUAL "program")
      set(suffix "")
    else()
      set(suffix _${variant})
    endif()
    set(target benchmk_${layer}${suffix})
    add_library(${target} STATIC ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC benchmk_variant_${variant})
    if(arg_BELOW)
      target_link_libraries(${target} PUBLIC benchmk_${arg_BELOW}${suffix})
    endif()
    if(arg_PRIVATE_SETTINGS)
      target_link_libraries(${target} PRIVATE ${arg_PRIVATE_SETTINGS})
    endif()
    get_property(top GLOBAL PROPERTY BENCHMK_VARIANT_${variant}_TOP)
    if(layer STREQUAL top)
      set_property(GLOBAL PROPERTY BENCHMK_VARIANT_${variant}_COMPLETE ON)
    endif()
  endforeach()
endfunction()
