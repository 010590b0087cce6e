# broadside_library(NAME [DEPENDS other...])
# Every .cpp under NAME/ (except NAME/sdl, NAME/desktop and NAME/web, the
# SDL backends) forms the library broadside_NAME with the alias
# broadside::NAME. Include paths start at the project root:
# #include "platform/Scene.h".
function(broadside_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/${name}/(sdl|desktop|web)/")
  if(sources)
    add_library(broadside_${name} STATIC ${sources})
    target_include_directories(broadside_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(broadside_${name} PUBLIC broadside_${dep})
    endforeach()
  else()
    add_library(broadside_${name} INTERFACE)
    target_include_directories(broadside_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(broadside_${name} INTERFACE broadside_${dep})
    endforeach()
  endif()
  add_library(broadside::${name} ALIAS broadside_${name})
endfunction()

# broadside_test(SUBSYSTEM LIBS...): one gtest executable per subsystem from
# tests/SUBSYSTEM/*.cpp, registered with ctest.
function(broadside_test subsystem)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${subsystem}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${subsystem}_tests ${sources})
  target_link_libraries(${subsystem}_tests PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(${subsystem}_tests PRIVATE ${PROJECT_SOURCE_DIR})
  include(GoogleTest)
  gtest_discover_tests(${subsystem}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "BROADSIDE_ASSETS=${PROJECT_BINARY_DIR}/assets"
               ENVIRONMENT_MODIFICATION "BROADSIDE_BIN=set:${PROJECT_BINARY_DIR}")
endfunction()
