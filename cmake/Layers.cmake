# The layers of src/ as libraries, one per layer and variant.
#
# BENCHMK_LAYERS, below, is the one list of the layers, from the bottom up,
# each a folder of src/; a layer is named after its folder, "_" for "/"
# (console/run is the layer console_run). src/CMakeLists.txt adds the
# folders in its order (benchmk_add_layers()), a variant's TOP names one of
# them, and the layout test include_graph takes the layers and what each
# uses from the build (benchmk_layer_uses()). The program, from the files
# directly in src/ (benchmk_program()), stands on them as the top, main.
#
# Each folder's CMakeLists.txt builds its layer with benchmk_layer(), its
# sources listed, and names in DEPS each layer whose headers its own files
# include, directly (the layout test holds the two to each other). A layer
# may name only layers before it in the list, so the layers form no loop.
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
# benchmk_LAYER. The program's variant is built whole; the layers of any
# other variant are built when a program of the tests or a fuzz target links
# them.
set(BENCHMK_LAYERS
  platform
  console/run
  console/output
  fields
  operations
  driver)

# The name of the layer in FOLDER (below src/).
function(benchmk_layer_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# benchmk_variant(NAME [CHECKED] [PORTABLE_INT128] [TOP LAYER] [COMPILE_OPTIONS OPTION...])
#   CHECKED          the precondition checks (assert) compiled in, whatever the
#                    build type: for the tests, the oracle and the fuzz targets;
#   PORTABLE_INT128  the portable 128-bit integers (fields/portable_int128.h),
#                    though the compiler has its own;
#   TOP              the last layer of BENCHMK_LAYERS the variant has (default:
#                    all); of those, it builds the ones something links;
#   COMPILE_OPTIONS  further options for the layers and what links them.
function(benchmk_variant name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "CHECKED;PORTABLE_INT128" "TOP" "COMPILE_OPTIONS")
  if(arg_TOP)
    set(names "")
    foreach(folder IN LISTS BENCHMK_LAYERS)
      benchmk_layer_name(${folder} layer)
      list(APPEND names ${layer})
    endforeach()
    if(NOT arg_TOP IN_LIST names)
      message(FATAL_ERROR "benchmk_variant(${name}): TOP ${arg_TOP} is none of the layers "
        "(${names})")
    endif()
  endif()
  set(settings benchmk_variant_${name})
  add_library(${settings} INTERFACE)
  target_include_directories(${settings} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${settings} INTERFACE benchmk_build_flags)
  # The variant's name on every command line compiled in it, read by the
  # layout test checked_compiles from compile_commands.json whatever the
  # generator; no code tests it.
  target_compile_definitions(${settings} INTERFACE BENCHMK_VARIANT=${name})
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

# benchmk_add_layers()
#   Adds the folder of each layer, from the bottom up.
function(benchmk_add_layers)
  foreach(folder IN LISTS BENCHMK_LAYERS)
    add_subdirectory(${folder})
    benchmk_layer_name(${folder} layer)
    get_property(added GLOBAL PROPERTY BENCHMK_LAYER_${layer}_FOLDER SET)
    if(NOT added)
      message(FATAL_ERROR "src/${folder}/CMakeLists.txt builds no layer "
        "(benchmk_layer(${layer} ...))")
    endif()
  endforeach()
endfunction()

# The program's variant of each layer in DEPS, for the target of the layer
# or program NAME, as targets; an error where DEPS names a layer not added
# before NAME.
function(benchmk_used_layers name out)
  set(targets "")
  foreach(used IN LISTS ARGN)
    get_property(added GLOBAL PROPERTY BENCHMK_LAYER_${used}_FOLDER SET)
    if(NOT added)
      message(FATAL_ERROR "${name}: DEPS names ${used}, which is not a layer before it in "
        "BENCHMK_LAYERS (cmake/Layers.cmake)")
    endif()
    list(APPEND targets benchmk_${used})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# benchmk_layer(LAYER [DEPS LAYER...] SOURCES FILE... [PRIVATE_SETTINGS TARGET...])
#   The static library of the layer in each variant that reaches it, linked
#   PUBLIC to the same variant's library of each layer in DEPS, and PRIVATE
#   to the interface libraries PRIVATE_SETTINGS that only its own files need.
#   LAYER is the name of the folder it is called in.
function(benchmk_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPS;SOURCES;PRIVATE_SETTINGS")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  benchmk_layer_name("${folder}" expected)
  if(NOT folder IN_LIST BENCHMK_LAYERS OR NOT layer STREQUAL expected)
    message(FATAL_ERROR "benchmk_layer(${layer}) in src/${folder}: the layer of a folder of "
      "BENCHMK_LAYERS (cmake/Layers.cmake) is named after its folder")
  endif()
  benchmk_used_layers(${layer} used_targets ${arg_DEPS})
  get_property(variants GLOBAL PROPERTY BENCHMK_VARIANTS)
  foreach(variant IN LISTS variants)
    get_property(complete GLOBAL PROPERTY BENCHMK_VARIANT_${variant}_COMPLETE)
    if(complete)
      continue()
    endif()
    if(variant STREQUAL "program")
      set(suffix "")
      set(exclude "")
    else()
      set(suffix _${variant})
      set(exclude EXCLUDE_FROM_ALL)
    endif()
    set(target benchmk_${layer}${suffix})
    add_library(${target} STATIC ${exclude} ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC benchmk_variant_${variant})
    foreach(used IN LISTS used_targets)
      target_link_libraries(${target} PUBLIC ${used}${suffix})
    endforeach()
    if(arg_PRIVATE_SETTINGS)
      target_link_libraries(${target} PRIVATE ${arg_PRIVATE_SETTINGS})
    endif()
    get_property(top GLOBAL PROPERTY BENCHMK_VARIANT_${variant}_TOP)
    if(layer STREQUAL top)
      set_property(GLOBAL PROPERTY BENCHMK_VARIANT_${variant}_COMPLETE ON)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY BENCHMK_LAYER_${layer}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY BENCHMK_LAYER_${layer}_DEPS "${arg_DEPS}")
  set_property(GLOBAL APPEND PROPERTY BENCHMK_ADDED_LAYERS ${layer})
endfunction()

# benchmk_program(TARGET [DEPS LAYER...] SOURCES FILE...)
#   The program, from files directly in src/, linked to the program's variant
#   of each layer in DEPS; the top of the layers, main.
function(benchmk_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPS;SOURCES")
  benchmk_used_layers(${target} used_targets ${arg_DEPS})
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${used_targets})
  set_property(GLOBAL PROPERTY BENCHMK_LAYER_main_FOLDER .)
  set_property(GLOBAL PROPERTY BENCHMK_LAYER_main_DEPS "${arg_DEPS}")
  set_property(GLOBAL APPEND PROPERTY BENCHMK_ADDED_LAYERS main)
endfunction()

# benchmk_layer_uses(OUT)
#   The layers from the bottom up, main last, each as FOLDER=USED,USED... with
#   the folders below src/ ("." for main): what the layout test include_graph
#   holds each layer's includes to.
function(benchmk_layer_uses out)
  get_property(layers GLOBAL PROPERTY BENCHMK_ADDED_LAYERS)
  set(uses "")
  foreach(layer IN LISTS layers)
    get_property(folder GLOBAL PROPERTY BENCHMK_LAYER_${layer}_FOLDER)
    get_property(deps GLOBAL PROPERTY BENCHMK_LAYER_${layer}_DEPS)
    set(used_folders "")
    foreach(used IN LISTS deps)
      get_property(used_folder GLOBAL PROPERTY BENCHMK_LAYER_${used}_FOLDER)
      list(APPEND used_folders ${used_folder})
    endforeach()
    list(JOIN used_folders "," used_folders)
    list(APPEND uses "${folder}=${used_folders}")
  endforeach()
  set(${out} ${uses} PARENT_SCOPE)
endfunction()
