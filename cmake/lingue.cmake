# The program's texts are Italian; po/en.po holds their English, compiled
# into <build>/locale/en/LC_MESSAGES/varnisk.mo (where the programs look first).
find_program(VARNISK_MSGFMT msgfmt REQUIRED)
set(VARNISK_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
set(VARNISK_MO_EN ${VARNISK_LOCALE_DIR}/en/LC_MESSAGES/varnisk.mo)
add_custom_command(
  OUTPUT ${VARNISK_MO_EN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNISK_LOCALE_DIR}/en/LC_MESSAGES
  COMMAND ${VARNISK_MSGFMT} --check -o ${VARNISK_MO_EN} ${CMAKE_SOURCE_DIR}/po/en.po
  DEPENDS ${CMAKE_SOURCE_DIR}/po/en.po
  COMMENT "English catalog")
add_custom_target(varnisk_catalogs ALL DEPENDS ${VARNISK_MO_EN})

set_source_files_properties(${CMAKE_SOURCE_DIR}/state/lingua.cpp PROPERTIES
  COMPILE_DEFINITIONS VARNISK_LOCALE_DIR="${VARNISK_LOCALE_DIR}")
install(FILES ${VARNISK_MO_EN} DESTINATION ${CMAKE_INSTALL_DATADIR}/locale/en/LC_MESSAGES)
