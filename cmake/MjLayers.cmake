# mj_check_layers(ORDER name ...)
# The libraries mj_<name> are ranked in the given order, lowest first; a library may link
# only libraries ranked below it. Fails the configure step on a link upwards (or to itself
# through another name), naming both ends, so a cycle cannot creep in unnoticed.
function(mj_check_layers)
  cmake_parse_arguments(L "" "" "ORDER" ${ARGN})
  set(rank 0)
  foreach(name IN LISTS L_ORDER)
    set(rank_${name} ${rank})
    math(EXPR rank "${rank} + 1")
  endforeach()
  foreach(name IN LISTS L_ORDER)
    if(NOT TARGET mj_${name})
      continue()
    endif()
    get_target_property(direct mj_${name} LINK_LIBRARIES)
    get_target_property(interface mj_${name} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS direct interface)
      if(dep MATCHES "^(\\$<LINK_ONLY:)?mj_([a-z0-9_]+)>?$")
        set(other ${CMAKE_MATCH_2})
        if(DEFINED rank_${other} AND NOT rank_${other} LESS rank_${name})
          message(FATAL_ERROR
            "Library mj_${name} links mj_${other}, which is not below it in the layer order "
            "(${L_ORDER}). Move the shared code down or pass it in from above.")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
