# The window program: wxWidgets core + OpenGL canvas, Mesa GL/GLU.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_library(VARNISK_GLU_LIB GLU REQUIRED)

add_library(varnisk_gui STATIC
  # main window, canvas, frame drawing
  app/mainVarnisk.cpp
  view/VarniskIo.cpp
  view/VarniskDraw.cpp
  view/traiettorieGL.cpp
  beam/myBeamDraw.cpp
  sample/mySampleDraw.cpp
  ui/VarniskFrame.cpp
  # menu commands, selection windows, help windows
  ui/VarniskFrameComandi.cpp
  ui/VarniskCombo.cpp
  ui/woutText.cpp
  ui/woutImg.cpp
  # live numbers, results window, saving what the window shows, language choice
  app/raccoltaFinestra.cpp
  app/linguaSalvata.cpp
  ui/numeriVivi.cpp
  ui/VarniskFrameSalva.cpp
  ui/scritturaSicura.cpp
  ui/sceltaFile.cpp
  ui/esportaTraiettorie.cpp
  ui/assi.cpp
  ui/grafico.cpp
  ui/graficiRisultati.cpp
  ui/risultati.cpp
  view/leggiVista.cpp
)
target_include_directories(varnisk_gui PUBLIC ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(varnisk_gui PUBLIC ${wxWidgets_DEFINITIONS})
target_compile_options(varnisk_gui PUBLIC ${wxWidgets_CXX_FLAGS})
target_link_libraries(varnisk_gui PUBLIC varnisk_core varnisk_batch ${wxWidgets_LIBRARIES} OpenGL::GL ${VARNISK_GLU_LIB})

add_dependencies(varnisk_gui varnisk_catalogs)

add_executable(varnisk app/main.cpp)
target_link_libraries(varnisk PRIVATE varnisk_gui)
install(TARGETS varnisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES desktop/varnisk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/varnisk.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

# menu commands, selection windows, help windows: the legend picture's generator
add_executable(varnisk-make-legend tools/makeLegend.cpp)
target_include_directories(varnisk-make-legend PRIVATE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(varnisk-make-legend PRIVATE ${wxWidgets_DEFINITIONS})
target_compile_options(varnisk-make-legend PRIVATE ${wxWidgets_CXX_FLAGS})
target_link_libraries(varnisk-make-legend PRIVATE varnisk_core ${wxWidgets_LIBRARIES})

# The desktop menu's icon, desktop/varnisk.png: varnisk-make-icon desktop/varnisk.png
add_executable(varnisk-make-icon desktop/disegnaIcona.cpp)
target_include_directories(varnisk-make-icon PRIVATE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(varnisk-make-icon PRIVATE ${wxWidgets_DEFINITIONS})
target_compile_options(varnisk-make-icon PRIVATE ${wxWidgets_CXX_FLAGS})
target_link_libraries(varnisk-make-icon PRIVATE varnisk_core ${wxWidgets_LIBRARIES})
