# Which layer each folder under src/app belongs to: the one place that says
# it. A file's folder decides its layer (a folder's subfolders go with it),
# so a new file needs no list; a file in a folder that no layer owns stops
# the build (tools/check_layers.py). See docs/architecture.md.
#
#   base   zuvex_base   Zuvex.Base  Qt Core, Network and Qml level only
#   data   zuvex_data   Zuvex.Data  the base layer, the platform facilities
#   shell  zuvex_shell  Zuvex       everything below, Qt Quick, libmpv
set(ZUVEX_BASE_FOLDERS
  core       # infrastructure: errors, preferences, database worker, statements, HTTP client, bounded waits
  l10n       # the message catalogue
  models     # records, JSON reading, media track types
  utils)     # pure helpers
set(ZUVEX_DATA_FOLDERS
  providers  # the catalogue state holder
  services)  # the provider, the maker's service, the databases, the preference store
set(ZUVEX_SHELL_FOLDERS
  assets     # pictures and compiled shaders the views load
  frame      # the application frame: start-up, routers, navigator, focus kit, theme, locale, window
  player     # the media engine and the play queue
  screens    # one folder per screen: views and their states
  widgets)   # views shared by the screens
set(ZUVEX_LAYERS base data shell)
# Within a layer, folders that lie below another of the same layer, as
# "lower:upper": a file of the lower folder includes nothing of the upper one.
# The services serve the catalogue holder, never the other way; the media
# engine runs without the application frame; the frame hosts the screens and
# knows none of them.
set(ZUVEX_FOLDERS_BELOW
  services:providers
  player:frame
  frame:screens)

# The layer of a path relative to src/app (or to tests/app, whose folders
# mirror it), from its first folder; empty when no layer owns that folder.
function(zuvex_layer_of out relative)
  string(REGEX MATCH "^[^/]+/" folder "${relative}")
  string(REGEX REPLACE "/$" "" folder "${folder}")
  foreach(layer IN LISTS ZUVEX_LAYERS)
    string(TOUPPER ${layer} upper)
    if(folder AND folder IN_LIST ZUVEX_${upper}_FOLDERS)
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Each layer's files, relative to src/app, from its folders: ZUVEX_<LAYER>_SOURCES
# (.cpp, .h), ZUVEX_<LAYER>_QML (.qml, .js) and ZUVEX_<LAYER>_RESOURCES (the
# files of assets/). The message catalogue's generated files are added by
# l10n/catalogue.cmake.
set(_layers_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(layer IN LISTS ZUVEX_LAYERS)
  string(TOUPPER ${layer} upper)
  set(ZUVEX_${upper}_SOURCES "")
  set(ZUVEX_${upper}_QML "")
  set(ZUVEX_${upper}_RESOURCES "")
  foreach(folder IN LISTS ZUVEX_${upper}_FOLDERS)
    if(folder STREQUAL "assets")
      file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${_layers_dir} ${_layers_dir}/${folder}/*)
      list(APPEND ZUVEX_${upper}_RESOURCES ${_files})
      continue()
    endif()
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${_layers_dir}
         ${_layers_dir}/${folder}/*.cpp ${_layers_dir}/${folder}/*.h)
    list(APPEND ZUVEX_${upper}_SOURCES ${_files})
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${_layers_dir}
         ${_layers_dir}/${folder}/*.qml ${_layers_dir}/${folder}/*.js)
    list(APPEND ZUVEX_${upper}_QML ${_files})
  endforeach()
  foreach(kind SOURCES QML RESOURCES)
    list(SORT ZUVEX_${upper}_${kind})
  endforeach()
endforeach()
