# Fails when a text the sources pass through Tr(), or mark with wxTRANSLATE(), has no English in po/en.po.
#   cmake -DSRC=<source dir> -DOUT=<scratch dir> -P catalogoCompleto.cmake
file(GLOB_RECURSE sorgenti RELATIVE ${SRC} ${SRC}/app/*.cpp ${SRC}/state/*.cpp ${SRC}/ui/*.cpp ${SRC}/view/*.cpp ${SRC}/tools/*.cpp ${SRC}/records/*.cpp)
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --keyword=Tr --keyword=wxTRANSLATE -c++ -o ${OUT}/varnisk.pot ${sorgenti}
                WORKING_DIRECTORY ${SRC} RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
execute_process(COMMAND ${MSGCMP} ${SRC}/po/en.po ${OUT}/varnisk.pot RESULT_VARIABLE esito ERROR_VARIABLE errori)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "texts without English in po/en.po:\n${errori}")
endif()

# A refusal the window returns in words must come through the catalog (Tr, a
# fault's words, NellaLingua): an English sentence returned as it is would
# reach the Italian window untranslated.
file(GLOB finestra RELATIVE ${SRC} ${SRC}/state/*.cpp ${SRC}/ui/*.cpp ${SRC}/view/*.cpp ${SRC}/app/*.cpp)
set(inglesi "")
foreach(f ${finestra})
  file(STRINGS ${SRC}/${f} righe REGEX "return [^;]*\"[^\"]*[a-z][a-z]+ [a-z][a-z]+[^\"]*\"")
  foreach(r ${righe})
    if(r MATCHES "return [^;]*\"[^\"]*[a-z][a-z]+ [a-z][a-z]+[^\"]*\"" AND NOT r MATCHES "Tr\\(|NellaLingua\\(")
      string(APPEND inglesi "${f}: ${r}\n")
    endif()
  endforeach()
endforeach()
if(inglesi)
  message(FATAL_ERROR "refusals the window returns in words outside the catalog:\n${inglesi}")
endif()
