# The Windows installer: NSIS (package nsis) through CPack, or a zip of the same files where
# makensis cannot be had. It holds the programs, the message catalogues and the DLLs they load:
# Qt's Core, Gui and Widgets with the windows platform plugin, the icon reader and the native style,
# libcurl, TagLib and libintl, all from the prefix scripts/windows.sh builds, and nothing else.
find_program(SORVANE_MAKENSIS makensis)
if(SORVANE_MAKENSIS)
  set(CPACK_GENERATOR NSIS)
else()
  set(CPACK_GENERATOR ZIP)
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY Sorvane)
set(CPACK_NSIS_PACKAGE_NAME Sorvane)
set(CPACK_NSIS_DISPLAY_NAME Sorvane)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/resources/icons/128.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/resources/icons/128.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\sorvane.exe)
# The Start menu's shortcut to the window; an older installation is removed first.
set(CPACK_PACKAGE_EXECUTABLES sorvane Sorvane)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for 64-bit programs, into the 64-bit Program Files: NSIS's default stub is
# 32-bit, which a Windows without its 32-bit layer (and a Wine without wine32) cannot start.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Qt looks for its plugins in the program's folder.
foreach(plugin_folder platforms:QWindowsIntegrationPlugin imageformats:QICOPlugin styles:QWindowsVistaStylePlugin)
  string(REPLACE ":" ";" plugin_folder ${plugin_folder})
  list(GET plugin_folder 0 folder)
  list(GET plugin_folder 1 plugin)
  install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${CMAKE_INSTALL_BINDIR}/${folder})
endforeach()
foreach(library libcurl.dll libtag.dll libintl-8.dll)
  install(FILES ${SORVANE_WINDOWS_PREFIX}/bin/${library} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
# Qt's own texts in Chinese (Debian's qt6-translations-l10n, the same on every system), found
# through qt.conf beside the programs rather than the folder Qt was built in.
install(FILES /usr/share/qt6/translations/qtbase_zh_CN.qm DESTINATION ${CMAKE_INSTALL_DATADIR}/qt6/translations)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix=..\nTranslations=${CMAKE_INSTALL_DATADIR}/qt6/translations\nPlugins=${CMAKE_INSTALL_BINDIR}\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})
