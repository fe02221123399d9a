# The game window over a model as the controller connects them, shared by the game window's
# tests and its benchmark. Included from tests/game and from bench, which scripts/bench
# builds without the tests; whichever comes first defines it.
if(NOT TARGET mj_game_window_fixture)
  add_library(mj_game_window_fixture STATIC
    ${CMAKE_CURRENT_LIST_DIR}/GameWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/GameWindowFixture.cpp
    # the records such a table is fed with, also for the controller's and the router's tests
    ${CMAKE_CURRENT_LIST_DIR}/TableRecords.h ${CMAKE_CURRENT_LIST_DIR}/TableRecords.cpp)
  target_include_directories(mj_game_window_fixture PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(mj_game_window_fixture PUBLIC mj_game Qt6::Widgets)
  mj_target_warnings(mj_game_window_fixture)
endif()
