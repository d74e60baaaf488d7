# The layers and how they depend on each other (see DESIGN.md, section 2).
find_package(Bullet REQUIRED)
find_package(OpenAL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(STB_LIB stb REQUIRED)

steelfall_layer(sf_engine engine)
target_include_directories(sf_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(sf_engine PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json ${STB_LIB})

steelfall_layer(sf_services services)
target_link_libraries(sf_services PUBLIC sf_engine)

steelfall_layer(sf_audio audio)
target_link_libraries(sf_audio PUBLIC sf_engine ${OPENAL_LIBRARY})
target_include_directories(sf_audio PUBLIC ${OPENAL_INCLUDE_DIR})

steelfall_layer(sf_physics physics)
target_include_directories(sf_physics PUBLIC ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR})
target_link_libraries(sf_physics PUBLIC sf_engine ${BULLET_LIBRARIES} ${RECAST_LIB} ${DETOUR_LIB})

steelfall_layer(sf_render render)
target_link_libraries(sf_render PUBLIC sf_engine SDL2::SDL2 OpenGL::GL ${STB_LIB})

file(GLOB_RECURSE kit_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/kits/*.cpp)
file(GLOB_RECURSE game_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/game/*.cpp)
add_library(sf_kits STATIC ${kit_srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(sf_kits PUBLIC sf_engine sf_physics sf_audio sf_services)
add_library(sf_game STATIC ${game_srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(sf_game PUBLIC sf_kits)

file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(REMOVE_ITEM app_srcs ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
add_library(sf_app STATIC ${app_srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(sf_app PUBLIC sf_game sf_render)

add_executable(steelfall ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(steelfall PRIVATE sf_app)
