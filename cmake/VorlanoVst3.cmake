# Building the plug-ins as Linux VST 3 bundles.
#
# The VST 3 interface declarations come from the SDK copy that Debian's juce-modules-source-data
# ships (scripts/install-deps.sh installs it).
#
#   vorlano_add_vst3_bundle(<Product>
#     CONFIG    <source>           defines vorlano::vst3::kBundle (framework/vst3/BundleConfig.h)
#     COMPONENT <targets...>       OBJECT or STATIC libraries with the component (which exports
#                                  <Product>Factory) and its engine
#     [SOURCES  <sources...>]      further sources compiled into the bundle only
#     [LIBS     <libraries...>]    further libraries to link
#     [RESOURCES <files...>]       copied into Contents/Resources
#     [TEST])                      a bundle for the tests only, never installed
#
# builds the target <Product>_vst3: the bundle
#   <build>/vst3/<Product>.vst3/Contents/<arch>-linux/<Product>.so
# with Contents/Resources/ beside it, which also holds the editors' fonts in fonts/ (the files
# the user-interface layer stages, VORLANO_UI_FONT_FILES). The module carries its own copies of the bridge, the
# component core and the platform layer, and exports only GetPluginFactory, ModuleEntry,
# ModuleExit and <Product>Factory (hidden visibility and a linker version script), so two bundles
# loaded into one host never bind to each other's symbols. Outside the sanitizer and fuzz builds
# the module is linked with -z defs: every symbol it needs must be resolved when it is built (the
# sanitizers' runtimes are resolved from the program that loads it).

find_path(VORLANO_VST3_SDK pluginterfaces/base/funknown.h
  PATHS /usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK
  NO_DEFAULT_PATH)
if(NOT VORLANO_VST3_SDK)
  message(FATAL_ERROR "VST 3 SDK interfaces not found: install juce-modules-source-data")
endif()

set(VORLANO_VST3_OUTPUT_DIR ${CMAKE_BINARY_DIR}/vst3)
# The bundle's architecture folder; kept in the cache so scripts can read it from the build.
set(VORLANO_VST3_ARCH_DIR ${CMAKE_SYSTEM_PROCESSOR}-linux CACHE INTERNAL "the bundles' architecture folder")

function(vorlano_add_vst3_bundle product)
  cmake_parse_arguments(B "TEST" "CONFIG" "COMPONENT;SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT B_CONFIG OR NOT B_COMPONENT)
    message(FATAL_ERROR "vorlano_add_vst3_bundle(${product}): CONFIG and COMPONENT are required")
  endif()
  set(target ${product}_vst3)
  set(contents ${VORLANO_VST3_OUTPUT_DIR}/${product}.vst3/Contents)

  add_library(${target} MODULE ${B_CONFIG} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE vorlano_vst3_entry ${B_COMPONENT} ${B_LIBS} vorlano_vst3)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${product}
    LIBRARY_OUTPUT_DIRECTORY ${contents}/${VORLANO_VST3_ARCH_DIR})

  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(WRITE ${map}.in
    "{\n  global:\n    GetPluginFactory;\n    ModuleEntry;\n    ModuleExit;\n    ${product}Factory;\n  local:\n    *;\n};\n")
  configure_file(${map}.in ${map} COPYONLY)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  if(NOT VORLANO_SANITIZE AND NOT VORLANO_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-z,defs)
  endif()

  set(copied)
  foreach(resource ${B_RESOURCES})
    get_filename_component(name ${resource} NAME)
    get_filename_component(source ${resource} ABSOLUTE)
    add_custom_command(OUTPUT ${contents}/Resources/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${contents}/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${contents}/Resources/${name}
      DEPENDS ${source}
      COMMENT "Copying ${name} into ${product}.vst3")
    list(APPEND copied ${contents}/Resources/${name})
  endforeach()
  foreach(font ${VORLANO_UI_FONT_FILES})
    get_filename_component(name ${font} NAME)
    add_custom_command(OUTPUT ${contents}/Resources/fonts/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${contents}/Resources/fonts
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${contents}/Resources/fonts/${name}
      DEPENDS ${font} vorlano_ui_fonts)
    list(APPEND copied ${contents}/Resources/fonts/${name})
  endforeach()
  # The folder exists even without resources, and only once the bundle is built.
  add_custom_target(${target}_resources
    COMMAND ${CMAKE_COMMAND} -E make_directory ${contents}/Resources
    DEPENDS ${copied})
  add_dependencies(${target} ${target}_resources)

  # `cmake --install` places the product bundles, whole, under <prefix>/lib/vst3 (where Linux hosts
  # look for VST 3 plug-ins system-wide), in the install component "plugins".
  if(NOT B_TEST)
    install(DIRECTORY ${VORLANO_VST3_OUTPUT_DIR}/${product}.vst3 DESTINATION lib/vst3
      COMPONENT plugins USE_SOURCE_PERMISSIONS)
  endif()
endfunction()
