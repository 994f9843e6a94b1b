# Installation and the installer on Windows (docs/WINDOWS.md). Not tried: no Windows
# machine builds this project yet.
#
# cmake --install puts talloraxml.exe in bin with everything it runs with:
# - Qt's libraries and plugins, copied by windeployqt through Qt's deployment script (the
#   Firebird SQL driver qsqlibase.dll among the SQL plugins, when it was built into the Qt
#   installation, see docs/WINDOWS.md), with a qt.conf that points to them;
# - the Firebird client library and embedded engine from TALLORA_FIREBIRD_DIR (the folder
#   of Firebird 3.0's zip kit for Windows x64): fbclient.dll beside the program, which
#   takes its own folder as Firebird's root and so finds the engine in plugins\, the
#   messages, the configuration, the character sets and the ICU libraries there.
# cpack -G NSIS turns that into TalloraXML-<version>-win64.exe, an installer with a Start
# menu entry and an uninstaller.
set(TALLORA_FIREBIRD_DIR "" CACHE PATH
    "Firebird 3.0 for Windows x64 (the zip kit's folder), whose client and embedded engine go beside the program")

set(TALLORA_WINDOWS_ICON ${CMAKE_CURRENT_LIST_DIR}/talloraxml.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/talloraxml.rc.in ${CMAKE_CURRENT_BINARY_DIR}/talloraxml.rc @ONLY)
target_sources(talloraxml PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/talloraxml.rc)

install(TARGETS talloraxml RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

find_package(Qt6 REQUIRED COMPONENTS Core)
qt_generate_deploy_app_script(TARGET talloraxml FILENAME_VARIABLE tallora_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
install(SCRIPT ${tallora_deploy_script})

if(TALLORA_FIREBIRD_DIR)
  # The engine's name follows the on-disk structure it reads: engine12.dll in Firebird 3.0,
  # engine13.dll in 4.0 and 5.0.
  file(GLOB tallora_firebird_engine ${TALLORA_FIREBIRD_DIR}/plugins/engine1*.dll)
  if(NOT EXISTS ${TALLORA_FIREBIRD_DIR}/fbclient.dll OR NOT tallora_firebird_engine)
    message(FATAL_ERROR "TALLORA_FIREBIRD_DIR (${TALLORA_FIREBIRD_DIR}) holds no fbclient.dll and plugins/engine1*.dll")
  endif()
  file(GLOB tallora_firebird_files
       ${TALLORA_FIREBIRD_DIR}/fbclient.dll ${TALLORA_FIREBIRD_DIR}/ib_util.dll
       ${TALLORA_FIREBIRD_DIR}/icu*.dll ${TALLORA_FIREBIRD_DIR}/icudt*.dat
       ${TALLORA_FIREBIRD_DIR}/msvc*.dll ${TALLORA_FIREBIRD_DIR}/vcruntime*.dll
       ${TALLORA_FIREBIRD_DIR}/firebird.msg ${TALLORA_FIREBIRD_DIR}/firebird.conf
       ${TALLORA_FIREBIRD_DIR}/plugins.conf)
  install(FILES ${tallora_firebird_files} DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${tallora_firebird_engine} DESTINATION ${CMAKE_INSTALL_BINDIR}/plugins)
  install(DIRECTORY ${TALLORA_FIREBIRD_DIR}/intl DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  message(WARNING "TALLORA_FIREBIRD_DIR is not set: the installed program will not open a sales database")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION doc)
install(FILES ${PROJECT_SOURCE_DIR}/docs/window.png DESTINATION doc/docs)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME TalloraXML)
set(CPACK_PACKAGE_VENDOR "TalloraXML developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tally and reconcile Brazilian NF-e and NFC-e invoice XML files")
set(CPACK_PACKAGE_INSTALL_DIRECTORY TalloraXML)
set(CPACK_PACKAGE_EXECUTABLES talloraxml "Tallora XML")
# The installers want the licence as a .txt file.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt COPYONLY)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(CPACK_NSIS_DISPLAY_NAME "Tallora XML")
set(CPACK_NSIS_PACKAGE_NAME "Tallora XML")
set(CPACK_NSIS_MUI_ICON ${TALLORA_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${TALLORA_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\talloraxml.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The command line (talloraxml tally FOLDER) from any console: the installer offers to put
# bin on the PATH.
set(CPACK_NSIS_MODIFY_PATH ON)
# The same configuration serves CPack's WiX generator (cpack -G WIX), for an .msi.
set(CPACK_WIX_UPGRADE_GUID 8FD9B1EA-7970-496C-8142-2834D2ED6FC0)
set(CPACK_WIX_PRODUCT_ICON ${TALLORA_WINDOWS_ICON})

include(CPack)
