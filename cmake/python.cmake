# The Python module: the package python/varnisk around the compiled
# varnisk._core (pybind11, NumPy), importable from build/python and installed
# where Debian's python3 looks (PREFIX/lib/python3.X/dist-packages).
#
# Debian's interpreter, whose NumPy and pytest the set-up installs, unless
# another is named with -DPython3_EXECUTABLE=...
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 COMPONENTS Interpreter Development.Module NumPy)
find_package(pybind11 CONFIG QUIET)

# A Python extension under the sanitizers needs the interpreter started with
# their runtime preloaded: the sanitizer build leaves the module out.
set(VARNISK_PYTHON_DEFAULT OFF)
if(pybind11_FOUND AND Python3_NumPy_FOUND AND NOT VARNISK_SANITIZE)
  set(VARNISK_PYTHON_DEFAULT ON)
endif()
option(VARNISK_PYTHON "Build the Python module (needs pybind11 and NumPy)" ${VARNISK_PYTHON_DEFAULT})
if(NOT VARNISK_PYTHON)
  return()
endif()
if(NOT pybind11_FOUND)
  message(FATAL_ERROR "VARNISK_PYTHON needs pybind11 (Debian: pybind11-dev)")
endif()

set(VARNISK_PYTHON_DIR ${CMAKE_BINARY_DIR}/python)
pybind11_add_module(varnisk_python_core python/module.cpp python/prepare.cpp python/signalRun.cpp
                    python/trajectoryPoints.cpp)
target_link_libraries(varnisk_python_core PRIVATE varnisk_records)
set_target_properties(varnisk_python_core PROPERTIES
  OUTPUT_NAME _core
  LIBRARY_OUTPUT_DIRECTORY ${VARNISK_PYTHON_DIR}/varnisk)

# The package's Python files beside the extension, copied again when they change.
file(GLOB VARNISK_PYTHON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/python/varnisk/*.py)
set(VARNISK_PYTHON_COPIES)
foreach(source ${VARNISK_PYTHON_SOURCES})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${VARNISK_PYTHON_DIR}/varnisk/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${VARNISK_PYTHON_DIR}/varnisk/${name}
                     DEPENDS ${source})
  list(APPEND VARNISK_PYTHON_COPIES ${VARNISK_PYTHON_DIR}/varnisk/${name})
endforeach()
add_custom_target(varnisk_python ALL DEPENDS varnisk_python_core ${VARNISK_PYTHON_COPIES})

set(VARNISK_PYTHON_INSTALL_DIR "lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/dist-packages"
    CACHE STRING "Where the package goes, relative to the installation prefix")
install(TARGETS varnisk_python_core LIBRARY DESTINATION ${VARNISK_PYTHON_INSTALL_DIR}/varnisk)
install(FILES ${VARNISK_PYTHON_SOURCES} DESTINATION ${VARNISK_PYTHON_INSTALL_DIR}/varnisk)

# The rooms' code goes into the module too: position-independent, and
# without semantic interposition, so that the compiler optimises the engine
# as it does for the runner.
foreach(room varnisk_sample varnisk_beam varnisk_sim varnisk_records)
  set_target_properties(${room} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${room} PRIVATE -fno-semantic-interposition)
endforeach()
