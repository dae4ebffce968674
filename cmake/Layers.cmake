# Each layer of src/ is a static library that sees only itself and the layers it names, so
# that an include of a layer it does not name does not compile. A layer's headers are reached
# by their path under src/ ("features/results/result_rules.h") through an include root of its
# own: a folder in the build tree holding one forwarding header per header the layer shows.
# Forwarding headers (as Qt's own include folders do) need no symbolic links, so the roots hold
# on every file system and toolchain.
#
#   qb_add_layer(core)
#   qb_add_layer(question FEATURE DEPENDS live ui
#                PUBLIC_HEADERS question_rules.h question_view_model.h)
#
# A layer shows every header it has; a FEATURE shows only its PUBLIC_HEADERS, what other
# layers may build on, and keeps the rest to itself and its tests.
#
# A layer is three targets:
#   qb_<name>           the static library of its code;
#   qb_<name>_headers   what a layer or program that names it compiles against: the root of the
#                       headers it shows and the headers of the layers it names;
#   qb_<name>_private   its code, with every header of it reachable: for its own tests.
#
# The static library carries the libraries of the layers it names, so that a test of a layer
# links that layer and what is below it, in order; the shared library `app` takes the object
# files of every layer instead.
function(qb_add_layer name)
  cmake_parse_arguments(arg "FEATURE" "" "DEPENDS;PUBLIC_HEADERS" ${ARGN})
  set(target qb_${name})
  add_library(${target}_headers INTERFACE)
  add_library(${target} STATIC)
  add_library(${target}_private INTERFACE)
  target_link_libraries(${target} PUBLIC ${target}_headers)
  target_link_libraries(${target}_private INTERFACE ${target})
  qb_strict_warnings(${target})
  # Batches of a layer's files compiled as one: their headers are read once per batch.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD "${QB_UNITY_BUILD}")
  if(QB_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes a batch's files for headers and warns of a coroutine frame holding a logging
    # category of the file's own (anonymous) namespace.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # Compiled into the one shared library `app`, whose exports these are.
  target_compile_definitions(${target} PRIVATE app_EXPORTS QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS)

  set(root ${CMAKE_BINARY_DIR}/include/${name})
  set(private_root ${CMAKE_BINARY_DIR}/include/${name}_private)
  file(MAKE_DIRECTORY ${root} ${private_root})
  target_include_directories(${target}_headers INTERFACE ${root})
  target_include_directories(${target}_private INTERFACE ${private_root})
  foreach(dependency ${arg_DEPENDS})
    target_link_libraries(${target}_headers INTERFACE qb_${dependency}_headers)
    target_link_libraries(${target} PUBLIC qb_${dependency})
  endforeach()
  set_target_properties(${target} PROPERTIES QB_FEATURE "${arg_FEATURE}" QB_PUBLIC_HEADERS "${arg_PUBLIC_HEADERS}")
  set_property(GLOBAL APPEND PROPERTY QB_LAYERS ${name})
endfunction()

# Adds this folder's C++ to a layer; its files include each other by bare name.
function(qb_layer_sources name)
  set(target qb_${name})
  target_sources(${target} PRIVATE ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY QB_LAYER_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})

  file(RELATIVE_PATH folder ${QB_SRC_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_target_property(feature ${target} QB_FEATURE)
  get_target_property(public_headers ${target} QB_PUBLIC_HEADERS)
  foreach(file ${ARGN})
    if(NOT file MATCHES "\\.h$")
      continue()
    endif()
    set(header ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set(content "#include \"${header}\"\n")
    set(outputs ${CMAKE_BINARY_DIR}/include/${name}_private/${folder}/${file})
    if(NOT feature OR file IN_LIST public_headers)
      list(APPEND outputs ${CMAKE_BINARY_DIR}/include/${name}/${folder}/${file})
    endif()
    foreach(output ${outputs})
      file(CONFIGURE OUTPUT ${output} CONTENT "${content}")
      set_property(GLOBAL APPEND PROPERTY QB_FORWARDERS ${output})
    endforeach()
  endforeach()
endfunction()

# Removes the forwarding headers of headers that went away or stopped being shown, so that a
# build tree configured before keeps refusing what a clean one refuses.
function(qb_prune_include_roots)
  get_property(wanted GLOBAL PROPERTY QB_FORWARDERS)
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${CMAKE_BINARY_DIR}/include/*.h)
  foreach(file ${present})
    if(NOT file IN_LIST wanted)
      file(REMOVE ${file})
    endif()
  endforeach()
endfunction()
