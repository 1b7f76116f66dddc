# Every third-party library the build uses, found once for all folders.
# scripts/deps installs the Debian packages behind them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
if(TC_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet: Debian's CMake config lists a library it does not ship; use pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)

# The window, GL through epoxy, and stb's image writer (Debian's libstb holds
# the implementations).
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)

# Recast/Detour ships no CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(recastnavigation INTERFACE IMPORTED GLOBAL)
target_include_directories(recastnavigation INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnavigation INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
