# The XMPP session (negotiation, routing, requests) and the base of its extensions, part of
# mj_xmpp beside the elements, parser and writer.
target_sources(mj_xmpp PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/XMPPClient.h ${CMAKE_CURRENT_LIST_DIR}/XMPPClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientExtension.h ${CMAKE_CURRENT_LIST_DIR}/ClientExtension.cpp
)
