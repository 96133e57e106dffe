# The game itself: every subsystem folder builds into one static library, griya_game.
# Subsystems call each other in both directions through the game's own services, so they
# are one link unit; the layering rule (engine <- core <- state <- the rest) is kept by includes.
set(GRIYA_GAME_DIRS state world site tenants business market story store network tools)
set(_game_srcs)
foreach(dir ${GRIYA_GAME_DIRS})
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${GRIYA_ROOT}/${dir}/*.cpp)
  list(APPEND _game_srcs ${_s})
endforeach()
# A folder of programs, each with its own main, built beside the library (below).
list(FILTER _game_srcs EXCLUDE REGEX "/store/command/")
if(_game_srcs)
  # Linked whole so component registrations in it are kept (see griya_module).
  griya_whole_static_library(griya_game ${_game_srcs})
  target_link_libraries(griya_game_lib PUBLIC griya_core griya_engine)
else()
  add_library(griya_game INTERFACE)
  target_link_libraries(griya_game INTERFACE griya_core griya_engine)
endif()

# griya-codes, the operators' command for the online database (tables, codes, reports).
add_executable(griya-codes ${GRIYA_ROOT}/store/command/GiftCodesMain.cpp)
target_link_libraries(griya-codes PRIVATE griya_game griya_warnings)
