# Installation as one program folder: the packer and the settings file live beside the
# program file, so `cmake --install BUILD --prefix DIR` puts the program at DIR/kelpra
# rather than spreading it over bin/ and share/.
#
# Two components:
#   program  DIR/kelpra, its README (the packer, the packages it needs) and the LICENSE;
#            all that the portable archive (cpack -G TGZ) holds
#   desktop  for the installing user: DIR/upx linked to a upx on the PATH, and the menu
#            entry, the icons and the AppStream data under $XDG_DATA_HOME
# `cmake --build BUILD --target uninstall` removes what the last install put down, where it
# is still as the install put it down (install_record.txt says how: a link and its target,
# a file and its contents).

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  # A folder of the user's own, so that the settings file beside the program stays writable.
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/opt/kelpra" CACHE PATH "The program folder" FORCE)
endif()

install(TARGETS kelpra RUNTIME DESTINATION . COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/data/README ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION . COMPONENT program)

# Evaluated at install time: the prefix may be given then, and the user's data folder and
# the PATH are the installing user's.
install(CODE "
  set(KELPRA_DATA_DIR \"${PROJECT_SOURCE_DIR}/data\")
  set(KELPRA_VERSION \"${PROJECT_VERSION}\")
  set(KELPRA_INSTALL_RECORD \"${CMAKE_BINARY_DIR}/install_record.txt\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_desktop.cmake\")
" COMPONENT desktop)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DRECORD=${CMAKE_BINARY_DIR}/install_record.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing what the last install put down"
  VERBATIM)

# The portable archive: the program folder alone. The desktop component stays out, as a
# menu entry needs the absolute path of wherever the archive is unpacked.
set(CPACK_PACKAGE_NAME kelpra)
set(CPACK_PACKAGE_VENDOR "Kelpra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A window in front of the UPX executable packer")
set(CPACK_PACKAGE_FILE_NAME "kelpra-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_GENERATOR TGZ)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_STRIP_FILES ON)
include(CPack)
