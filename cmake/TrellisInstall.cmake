# Install rules and .deb packages of the deliverables, kept apart from the build's own folders.
#
# The libraries are loaded by a browser (dlopen) rather than linked by programs, so they live in
# a private folder, <libdir>/trellis, with Strokely beside libTrellis.so, where the gesture bridge
# looks for it. The resource bundle goes to <datadir>/trellis; the host names it in OnInit.
# pkg-config files and a CMake package (find_package(Trellis) with imported targets) let a host
# compile and link against the installed files.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TRELLIS_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/trellis)
set(TRELLIS_DATA_DIR ${CMAKE_INSTALL_DATADIR}/trellis)
set(TRELLIS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Trellis)

# One package per deliverable (component) and one for the files a host compiles against.
set(trellis_install_libraries)
foreach(entry "Trellis:trellis" "account_agent:account-agent" "lumora:lumora")
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 target)
  list(GET entry 1 component)
  if(TARGET ${target})
    list(APPEND trellis_install_libraries ${target})
    install(TARGETS ${target} EXPORT TrellisTargets-${component}
      LIBRARY DESTINATION ${TRELLIS_MODULE_DIR} COMPONENT ${component}
      INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(EXPORT TrellisTargets-${component} NAMESPACE Trellis::
      DESTINATION ${TRELLIS_CMAKE_DIR} COMPONENT dev)
    # The rpath spares a host LD_LIBRARY_PATH for the private folder.
    set(TRELLIS_PC_NAME ${target})
    file(RELATIVE_PATH TRELLIS_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
    string(TOLOWER ${target} pc_name)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/install/library.pc.in
      ${CMAKE_BINARY_DIR}/pkgconfig/${pc_name}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${pc_name}.pc
      DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
  endif()
endforeach()

if(TARGET Strokely)
  install(TARGETS Strokely RUNTIME DESTINATION ${TRELLIS_MODULE_DIR} COMPONENT trellis)
  install(TARGETS strokely_script_engine LIBRARY DESTINATION ${TRELLIS_MODULE_DIR}
    COMPONENT trellis)
  install(FILES ${CMAKE_BINARY_DIR}/gesture_agent/install/org.zelk.com.Strokely.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT trellis)
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/TrellisResources.bundle
  DESTINATION ${TRELLIS_DATA_DIR} COMPONENT trellis)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev FILES_MATCHING PATTERN "*.h")

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/install/TrellisConfig.cmake.in
  ${CMAKE_BINARY_DIR}/TrellisConfig.cmake INSTALL_DESTINATION ${TRELLIS_CMAKE_DIR}
  PATH_VARS TRELLIS_DATA_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TrellisConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TrellisConfig.cmake ${CMAKE_BINARY_DIR}/TrellisConfigVersion.cmake
  DESTINATION ${TRELLIS_CMAKE_DIR} COMPONENT dev)

# Each package's copyright and changelog, where Debian looks for them.
function(trellis_package_docs component package)
  set(doc ${CMAKE_BINARY_DIR}/package-docs/${package})
  set(TRELLIS_PACKAGE ${package})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/install/changelog.in ${doc}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${doc}/changelog)
  install(FILES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/install/copyright ${doc}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()
trellis_package_docs(trellis libtrellis)
trellis_package_docs(account-agent libaccount-agent)
if(TARGET lumora)
  trellis_package_docs(lumora liblumora)
endif()
trellis_package_docs(dev trellis-dev)

# .deb packages: `cpack -G DEB` in the build folder; dependencies from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trellis)
set(CPACK_PACKAGE_VENDOR "Trellis developers")
set(CPACK_PACKAGE_CONTACT "Trellis developers <trellis@zelk.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "native desktop companions of the browser")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zelk.example/")
set(CPACK_DEBIAN_TRELLIS_PACKAGE_NAME libtrellis)
set(CPACK_DEBIAN_TRELLIS_DESCRIPTION
  "native UI library of the browser\n Popups, dialogs, chat notifications, the tray item, helper-application bridges\n and the update flow, with the Strokely gesture agent and the resource bundle.")
# Qt loads its window-system plugins at run time; dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_TRELLIS_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_ACCOUNT-AGENT_PACKAGE_NAME libaccount-agent)
set(CPACK_DEBIAN_ACCOUNT-AGENT_DESCRIPTION
  "account service library of the browser\n Fetches the signed-in user's profile and team list with the browser's cookie.")
set(CPACK_DEBIAN_LUMORA_PACKAGE_NAME liblumora)
set(CPACK_DEBIAN_LUMORA_DESCRIPTION
  "image viewer library of the browser\n Pages through chat images: zoom, rotation, slideshow, saving and copying.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME trellis-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "files to build a host of the browser's native libraries\n C headers, pkg-config files and the CMake package (find_package(Trellis)).")
set(trellis_dev_depends)
foreach(target IN LISTS trellis_install_libraries)
  if(target STREQUAL "Trellis")
    list(APPEND trellis_dev_depends "libtrellis (= ${PROJECT_VERSION})")
  elseif(target STREQUAL "account_agent")
    list(APPEND trellis_dev_depends "libaccount-agent (= ${PROJECT_VERSION})")
  else()
    list(APPEND trellis_dev_depends "lib${target} (= ${PROJECT_VERSION})")
  endif()
endforeach()
list(JOIN trellis_dev_depends ", " CPACK_DEBIAN_DEV_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE all)
include(CPack)
