# ZARVIK_CORE_ONLY: the toolkit-free core libraries and their portable tests, without Qt. CI builds
# it with MinGW-w64 for Windows and runs the tests under Wine (.ci/run), so that the core stays
# portable. The tests listed here are those that need no POSIX call of their own.
foreach(dir platform units fileio calc settings psychro annual climate casefile evaluation batch)
  if(EXISTS ${CMAKE_SOURCE_DIR}/src/${dir}/CMakeLists.txt)
    add_subdirectory(src/${dir})
  endif()
endforeach()

if(ZARVIK_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  function(zarvik_core_test name)
    cmake_parse_arguments(TEST "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${TEST_SOURCES})
    target_compile_definitions(${name} PRIVATE ZARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE ${TEST_LIBS} GTest::gtest_main zarvik_warnings)
    add_test(NAME ${name} COMMAND ${name})
  endfunction()
  zarvik_core_test(platform_tests SOURCES tests/platform/PlatformTest.cpp
                   LIBS zarvik_platform zarvik_fileio zarvik_settings)
  zarvik_core_test(units_tests LIBS zarvik_units zarvik_calc SOURCES
                   tests/units/NumberTextTest.cpp tests/units/MetricUnitsTest.cpp
                   tests/units/UnitStandardsTest.cpp)
  zarvik_core_test(calc_tests LIBS zarvik_calc zarvik_settings SOURCES
                   tests/calc/CatalogTest.cpp tests/calc/CalculationTest.cpp)
  zarvik_core_test(psychro_tests LIBS zarvik_psychro SOURCES
                   tests/psychro/PsychrometricsTest.cpp tests/psychro/FrostCheckTest.cpp
                   tests/psychro/SupplyAirTest.cpp tests/psychro/ChartLinesTest.cpp
                   tests/psychro/AirUnitsTest.cpp)
  zarvik_core_test(annual_tests LIBS zarvik_annual zarvik_settings SOURCES
                   tests/annual/AnnualTest.cpp tests/annual/AnnualChecksTest.cpp
                   tests/annual/AnnualTextTest.cpp)
  zarvik_core_test(casefile_tests LIBS zarvik_casefile zarvik_settings SOURCES
                   tests/casefile/CaseFileTest.cpp tests/casefile/CaseFileLimitsTest.cpp
                   tests/casefile/CaseWorksheetTest.cpp)
  file(GLOB zarvik_climate_tests ${CMAKE_SOURCE_DIR}/tests/climate/*Test.cpp)
  # Weather files that are FIFOs or devices: made with POSIX calls.
  list(REMOVE_ITEM zarvik_climate_tests ${CMAKE_SOURCE_DIR}/tests/climate/WeatherFilesTest.cpp)
  if(TARGET zarvik_evaluation)
    zarvik_core_test(evaluation_tests LIBS zarvik_evaluation zarvik_settings SOURCES
                     tests/evaluation/YearEvaluationTest.cpp)
  endif()
  # The portfolio's tests make their files with POSIX calls: the library itself is built, and the
  # command-line suite checks it under Wine (packaging/windows/test.sh).
  zarvik_core_test(climate_tests LIBS zarvik_climate zarvik_psychro zarvik_annual
                   SOURCES ${zarvik_climate_tests})
endif()
