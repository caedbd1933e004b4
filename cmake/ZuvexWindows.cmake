# The Windows cross build (preset "windows"). Debian has no Windows build of
# Qt, libmpv or SQLite, so it holds what builds without them: the host
# program with its resources, the Windows backends of the plug-ins and
# platform facilities, and the tests that run the host under Wine against
# Qt-free stand-ins of the engine and plug-in libraries.
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# The C, C++ and thread run times are linked in, so the programs need no
# tool-chain DLL beside them.
add_link_options(-static)

# The Windows backends, compiled here so that a change that breaks them shows
# before anyone builds on Windows. Their Qt-side halves need the Windows Qt.
add_library(zuvex_windows_backends STATIC
  src/plugins/secure_storage_windows.cpp src/plugins/secure_storage_backend.h
  src/platform/version_resource.cpp src/platform/version_resource.h
  src/platform/display_awake.cpp src/platform/display_awake.h)
target_include_directories(zuvex_windows_backends PUBLIC src src/plugins)
target_link_libraries(zuvex_windows_backends PUBLIC crypt32 shell32 ole32 uuid version)
# The engine's Qt-free Windows calls, which its own build on Windows holds.
add_library(zuvex_engine_windows_system STATIC src/engine/engine_windows_system.cpp)
target_include_directories(zuvex_engine_windows_system PUBLIC src/engine/include)
target_compile_definitions(zuvex_engine_windows_system PUBLIC ZUVEX_ENGINE_BUILD)
target_link_libraries(zuvex_engine_windows_system PUBLIC shcore)
zuvex_warnings(zuvex_engine_windows_system)
zuvex_warnings(zuvex_windows_backends)

# The engine and plug-in libraries the host links: the Qt-free stand-ins.
add_subdirectory(tests/host/windows/standin)
add_subdirectory(src/host)

if(ZUVEX_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/host/windows)
endif()
