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
