# Each layer of src/ is a static library that sees only itself and the layers it names, so
# that an include of a layer it does not name does not compile. A layer's headers are reached
# by their path under src/ ("features/results/result_rules.h") through an include root of its
# own: a folder in the build tree holding one forwarding header per header the layer shows.
# Forwarding headers (as Qt's own include folders do) need no symbolic links, so the roots hold
# on every file system and toolchain.
#
#   qb_add_layer(core QML Core)
#   qb_add_layer(question FEATURE QML Question DEPENDS live ui
#                PUBLIC_HEADERS question_rules.h question_view_model.h)
#
# A layer shows every header it has; a FEATURE shows only its PUBLIC_HEADERS, what other
# layers may build on, and keeps the rest to itself and its tests. A layer with a QML name is
# also the QML module QuillBay.Teacher.<name>, which its folder declares with qb_qml_module().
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
  cmake_parse_arguments(arg "FEATURE" "QML" "DEPENDS;PUBLIC_HEADERS" ${ARGN})
  set(target qb_${name})
  add_library(${target}_headers INTERFACE)
  add_library(${target}_private INTERFACE)
  target_link_libraries(${target}_private INTERFACE ${target})

  set(root ${CMAKE_BINARY_DIR}/include/${name})
  set(private_root ${CMAKE_BINARY_DIR}/include/${name}_private)
  file(MAKE_DIRECTORY ${root} ${private_root})
  target_include_directories(${target}_headers INTERFACE ${root})
  target_include_directories(${target}_private INTERFACE ${private_root})
  foreach(dependency ${arg_DEPENDS})
    target_link_libraries(${target}_headers INTERFACE qb_${dependency}_headers)
  endforeach()
  set_target_properties(${target}_headers PROPERTIES QB_FEATURE "${arg_FEATURE}"
    QB_PUBLIC_HEADERS "${arg_PUBLIC_HEADERS}" QB_DEPENDS "${arg_DEPENDS}" QB_QML_NAME "${arg_QML}")
  set_property(GLOBAL APPEND PROPERTY QB_LAYERS ${name})
endfunction()

# The layer's static library, made in its own folder (the first call there): Qt's QML tooling
# attaches what it generates for a module to targets of the folder that declares it.
function(qb_layer_library name)
  set(target qb_${name})
  if(TARGET ${target})
    return()
  endif()
  add_library(${target} STATIC)
  target_link_libraries(${target} PUBLIC ${target}_headers)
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
  get_target_property(dependencies ${target}_headers QB_DEPENDS)
  foreach(dependency ${dependencies})
    target_link_libraries(${target} PUBLIC qb_${dependency})
  endforeach()
endfunction()

# Adds this folder's C++ to a layer; its files include each other by bare name.
function(qb_layer_sources name)
  qb_layer_library(${name})
  set(target qb_${name})
  target_sources(${target} PRIVATE ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # What its types are, for the QML modules above that show them; extracted here, in the
  # layer's folder, where the build attaches the step. The Win32 pieces build without Qt.
  if(TARGET Qt6::Core)
    qt_extract_metatypes(${target})
  endif()

  file(RELATIVE_PATH folder ${QB_SRC_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_target_property(feature ${target}_headers QB_FEATURE)
  get_target_property(public_headers ${target}_headers QB_PUBLIC_HEADERS)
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

# The layers below `name`: those it names and, through them, theirs (what its headers reach).
function(qb_layers_below name out)
  set(below)
  get_target_property(pending qb_${name}_headers QB_DEPENDS)
  while(pending)
    list(POP_FRONT pending layer)
    if(NOT layer IN_LIST below)
      list(APPEND below ${layer})
      get_target_property(more qb_${layer}_headers QB_DEPENDS)
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

function(qb_named_modules name out)
  set(named)
  get_target_property(dependencies qb_${name}_headers QB_DEPENDS)
  foreach(layer ${dependencies})
    get_target_property(module qb_${layer}_headers QB_QML_NAME)
    if(module)
      list(APPEND named QuillBay.Teacher.${module})
    else()
      qb_named_modules(${layer} through)
      list(APPEND named ${through})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES named)
  set(${out} ${named} PARENT_SCOPE)
endfunction()

# Makes a layer its QML module, QuillBay.Teacher.<its QML name>: this folder's QML files, the
# layer's registered C++ types, and as the modules it may import those of the layers below it,
# so that QML sees the same walls as C++. qml_lint refuses the import of any other module.
#
#   qb_qml_module(stage QML_FILES RunScreen.qml ... [SINGLETONS ...] [RESOURCES ...])
function(qb_qml_module name)
  cmake_parse_arguments(arg "" "" "QML_FILES;SINGLETONS;RESOURCES;SOURCES" ${ARGN})
  qb_layer_library(${name})
  get_target_property(module qb_${name}_headers QB_QML_NAME)
  if(NOT module)
    message(FATAL_ERROR "qb_qml_module(${name}): the layer has no QML name (qb_add_layer ... QML <Name>)")
  endif()
  qb_layers_below(${name} below)
  set(imports)
  foreach(layer ${below})
    get_target_property(other qb_${layer}_headers QB_QML_NAME)
    if(other)
      list(APPEND imports QuillBay.Teacher.${other})
    endif()
  endforeach()
  # The qmldir names the modules of the layers it names, or, for a layer without one, theirs.
  qb_named_modules(${name} named)
  foreach(file ${arg_SINGLETONS})
    set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endforeach()
  # Files of a subfolder sit at the module's root, so that every file sees its module's types
  # through its own folder, as the module's other files do.
  foreach(file ${arg_QML_FILES} ${arg_SINGLETONS})
    get_filename_component(file_name ${file} NAME)
    if(NOT file_name STREQUAL file)
      set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${file_name})
    endif()
  endforeach()
  set(compilation)
  if(NOT QB_QML_AHEAD_OF_TIME)
    set(compilation NO_CACHEGEN)
  endif()
  # No plug-in: the module's types register as the program's library loads, and its files and
  # qmldir are resources of that library.
  qt_add_qml_module(qb_${name}
    URI QuillBay.Teacher.${module}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    NO_PLUGIN
    ${compilation}
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/QuillBay/Teacher/${module}
    DEPENDENCIES QtQuick QtQml.Models ${named}
    QML_FILES ${arg_QML_FILES} ${arg_SINGLETONS}
    RESOURCES ${arg_RESOURCES}
    SOURCES ${arg_SOURCES})
  set_target_properties(qb_${name} PROPERTIES QB_QML_IMPORTS "${imports}" QB_QML_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY QB_QML_MODULES ${name})
endfunction()
