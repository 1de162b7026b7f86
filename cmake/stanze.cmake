# The rooms of src/: each folder one static library, linking only the rooms
# beneath it. A room's sources see, through their include path, their own
# folder and the folders of the rooms beneath it and nothing else, so an
# include that runs upwards does not build.
#
# The view is a directory of the build tree holding one link per visible
# folder, so that every source includes by the path from src/ ("base/...",
# "apps/scenario_tool/commands/...") in every room. Where links cannot be made
# (a Windows without the right to make them) every room sees all of src/;
# the layering test still holds the line there.

# gs_stanza(FOLDER SORGENTI files... [SOTTO rooms...] [PUBBLICHE libs...]
#           [PRIVATE libs...]) makes the target gs_<folder with _ for />.
function(gs_stanza cartella)
  cmake_parse_arguments(PARSE_ARGV 1 S "" "" "SORGENTI;SOTTO;PUBBLICHE;PRIVATE")
  gs_nome_stanza(${cartella} bersaglio)
  set(sorgenti)
  foreach(sorgente IN LISTS S_SORGENTI)
    if(NOT IS_ABSOLUTE ${sorgente})  # a generated source names its whole path
      set(sorgente ${CMAKE_CURRENT_SOURCE_DIR}/${cartella}/${sorgente})
    endif()
    list(APPEND sorgenti ${sorgente})
  endforeach()
  add_library(${bersaglio} STATIC ${sorgenti})
  set(visibili ${cartella})
  foreach(sotto IN LISTS S_SOTTO)
    gs_nome_stanza(${sotto} dipendenza)
    if(NOT TARGET ${dipendenza})
      message(FATAL_ERROR "room ${cartella}: the room ${sotto} beneath it must come first")
    endif()
    target_link_libraries(${bersaglio} PUBLIC ${dipendenza})
    get_property(sue GLOBAL PROPERTY GS_VISIBILI_${dipendenza})
    list(APPEND visibili ${sue})
  endforeach()
  list(REMOVE_DUPLICATES visibili)
  list(SORT visibili)
  set_property(GLOBAL PROPERTY GS_VISIBILI_${bersaglio} ${visibili})
  target_link_libraries(${bersaglio} PUBLIC ${S_PUBBLICHE} PRIVATE ${S_PRIVATE})
  gs_vista(${bersaglio} ${bersaglio} "${visibili}")
endfunction()

# gs_programma(NAME ROOM main.cpp): a program whose main sits in ROOM's folder.
function(gs_programma programma cartella principale)
  gs_nome_stanza(${cartella} stanza)
  add_executable(${programma} ${CMAKE_CURRENT_SOURCE_DIR}/${cartella}/${principale})
  target_link_libraries(${programma} PRIVATE ${stanza})
  get_property(visibili GLOBAL PROPERTY GS_VISIBILI_${stanza})
  gs_vista(${programma} ${programma} "${visibili}")
endfunction()

function(gs_nome_stanza cartella risultato)
  string(REPLACE "/" "_" nome ${cartella})
  set(${risultato} gs_${nome} PARENT_SCOPE)
endfunction()

# Gives TARGET the include view named NAME: one link per visible folder.
function(gs_vista bersaglio nome visibili)
  set(vista ${CMAKE_BINARY_DIR}/stanze/${nome})
  set(sorgenti ${CMAKE_CURRENT_SOURCE_DIR})
  file(REMOVE_RECURSE ${vista})  # links are removed, never followed
  foreach(cartella IN LISTS visibili)
    # Sorted, a folder comes before the folders inside it, which its link covers.
    if(EXISTS ${vista}/${cartella})
      continue()
    endif()
    get_filename_component(padre ${vista}/${cartella} DIRECTORY)
    file(MAKE_DIRECTORY ${padre})
    file(CREATE_LINK ${sorgenti}/${cartella} ${vista}/${cartella} RESULT esito SYMBOLIC)
    if(NOT esito EQUAL 0)
      message(STATUS "no link for the room view ${nome} (${esito}): it sees all of src/")
      target_include_directories(${bersaglio} PRIVATE ${sorgenti})
      return()
    endif()
  endforeach()
  target_include_directories(${bersaglio} PRIVATE ${vista})
endfunction()
