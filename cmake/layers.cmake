# The layers and how they depend on each other (see DESIGN.md, section 2). Each library links the
# libraries of the folders it may include, as cmake/layer_rules.cmake lists them, so a library
# links what it includes and the layer check keeps it that way.
find_package(Bullet REQUIRED)
find_package(OpenAL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(STB_LIB stb REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)  # right-to-left order and Arabic joining
include(${CMAKE_CURRENT_LIST_DIR}/layer_rules.cmake)

steelfall_layer(sf_engine engine)
target_include_directories(sf_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(sf_engine PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json ${STB_LIB})

steelfall_layer(sf_services services)
target_link_libraries(sf_services PUBLIC Threads::Threads)  # URLs open on a thread of their own

steelfall_layer(sf_audio audio)
target_link_libraries(sf_audio PUBLIC ${OPENAL_LIBRARY})
target_include_directories(sf_audio PUBLIC ${OPENAL_INCLUDE_DIR})

steelfall_layer(sf_physics physics)
target_include_directories(sf_physics PUBLIC ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR})
target_link_libraries(sf_physics PUBLIC ${BULLET_LIBRARIES} ${RECAST_LIB} ${DETOUR_LIB} Threads::Threads)  # navigation builds off the frame

steelfall_layer(sf_render render)
target_link_libraries(sf_render PUBLIC SDL2::SDL2 OpenGL::GL ${STB_LIB} PRIVATE PkgConfig::FRIBIDI)

steelfall_layer(sf_kits kits)
steelfall_layer(sf_game game)

file(GLOB_RECURSE app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(REMOVE_ITEM app_srcs ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
add_library(sf_app STATIC ${app_srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)

foreach(row IN LISTS steelfall_layer_rules)
  steelfall_layer_row("${row}" layer)
  foreach(used IN LISTS layer_USES)
    steelfall_layer_library(${used} library)
    if(NOT library STREQUAL layer_LIBRARY)
      target_link_libraries(${layer_LIBRARY} PUBLIC ${library})
    endif()
  endforeach()
endforeach()

add_executable(steelfall ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(steelfall PRIVATE sf_app)
