# Installation as one program folder: the packer and the settings file live beside the
# program file, so `cmake --install BUILD --prefix DIR` puts the program at DIR/kelpra
# rather than spreading it over bin/ and share/.
#
# Two components:
#   program  DIR/kelpra, its README (the packer, the packages it needs) and the LICENSE;
#            all that the portable archive (cpack -G TGZ) holds
#   desktop  for the installing user: DIR/upx linked to a upx on the PATH, and the menu
#            entry, the icons and the AppStream data under $XDG_DATA_HOME
#   deb      the Debian package alone (cpack -G DEB, scripts/package.sh): the program
#            folder /usr/lib/kelpra, /usr/bin/kelpra, the menu entry, icons, AppStream data
#            and manual page under /usr/share; never put down by a plain install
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

# --- the Debian package ----------------------------------------------------------------------
# Installed for every user below /usr, where the program's folder cannot be written by a
# user: the program keeps each user's settings in their own folder then. The packer is the
# one named by KELPRA_PACKER in the environment of cpack (a upx with COPYING and LICENSE
# beside it: shipped beside the program with its licence), else a link to the
# distribution's /usr/bin/upx; so one build makes either package.
set(deb_dir ${CMAKE_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${deb_dir})
install(TARGETS kelpra RUNTIME DESTINATION lib/kelpra COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/README DESTINATION lib/kelpra COMPONENT deb EXCLUDE_FROM_ALL)
file(CREATE_LINK ../../bin/upx ${deb_dir}/upx SYMBOLIC)
file(CREATE_LINK ../lib/kelpra/kelpra ${deb_dir}/kelpra SYMBOLIC)
install(FILES ${deb_dir}/kelpra DESTINATION bin COMPONENT deb EXCLUDE_FROM_ALL)
install(CODE "
  set(packer \"\$ENV{KELPRA_PACKER}\")
  set(folder \"\${CMAKE_INSTALL_PREFIX}/lib/kelpra\")
  set(doc \"\${CMAKE_INSTALL_PREFIX}/share/doc/kelpra\")
  if(packer)
    get_filename_component(packer_dir \"\${packer}\" DIRECTORY)
    foreach(licence COPYING LICENSE)
      if(NOT EXISTS \"\${packer_dir}/\${licence}\")
        message(FATAL_ERROR \"KELPRA_PACKER: no \${licence} beside \${packer}; the packer ships with its licence\")
      endif()
      file(INSTALL \"\${packer_dir}/\${licence}\" DESTINATION \"\${folder}\" RENAME upx-\${licence})
    endforeach()
    file(INSTALL \"\${packer}\" DESTINATION \"\${folder}\" RENAME upx
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(INSTALL \"${deb_dir}/copyright-with-packer\" DESTINATION \"\${doc}\" RENAME copyright)
    file(INSTALL \"${deb_dir}/lintian-overrides\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\"
         RENAME kelpra)
  else()
    file(INSTALL \"${deb_dir}/upx\" DESTINATION \"\${folder}\")
    file(INSTALL \"${deb_dir}/copyright\" DESTINATION \"\${doc}\")
  endif()
" COMPONENT deb EXCLUDE_FROM_ALL)
# The menu entry starts the program by its name on the PATH.
set(KELPRA_EXEC kelpra)
set(KELPRA_TRYEXEC kelpra)
configure_file(${PROJECT_SOURCE_DIR}/data/kelpra.desktop.in ${deb_dir}/kelpra.desktop @ONLY)
set(KELPRA_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/data/org.kelpra.Kelpra.metainfo.xml.in
               ${deb_dir}/org.kelpra.Kelpra.metainfo.xml @ONLY)
install(FILES ${deb_dir}/kelpra.desktop DESTINATION share/applications COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/org.kelpra.Kelpra.metainfo.xml DESTINATION share/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor DESTINATION share/icons COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/kelpra.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT deb EXCLUDE_FROM_ALL)
# The manual page and the changelog, compressed as Debian keeps them (no name, no time).
configure_file(${PROJECT_SOURCE_DIR}/data/kelpra.1 ${deb_dir}/kelpra.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${deb_dir}/changelog @ONLY)
foreach(name kelpra.1 changelog)
  execute_process(COMMAND gzip -9 -n -c ${deb_dir}/${name} OUTPUT_FILE ${deb_dir}/${name}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${deb_dir}/kelpra.1.gz DESTINATION share/man/man1 COMPONENT deb EXCLUDE_FROM_ALL)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
# The copyright file holds the licence text indented, an empty line as " ."; its title and
# copyright line are fields of their own there.
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence "${licence}")
string(REGEX REPLACE "^MIT License\n \.\n Copyright[^\n]*\n \.\n" "" licence "${licence}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Kelpra

Files: *
Copyright: 2026 the Kelpra authors
License: Expat
${licence}")
file(WRITE ${deb_dir}/copyright "${copyright}")
file(WRITE ${deb_dir}/copyright-with-packer "${copyright}
Files: usr/lib/kelpra/upx
Copyright: Markus F.X.J. Oberhumer, Laszlo Molnar and John F. Reiser
License: GPL-2+ with UPX exception
 The packer UPX, shipped beside the program. Its licence is in
 /usr/lib/kelpra/upx-LICENSE, with the GNU General Public License, version 2, in
 /usr/lib/kelpra/upx-COPYING and /usr/share/common-licenses/GPL-2.
")
# The packer's makers build zlib into it; it is shipped as they built it.
file(WRITE ${deb_dir}/lintian-overrides "# UPX as released, shipped unchanged: it carries its own zlib.
kelpra: embedded-library zlib [usr/lib/kelpra/upx]
")
install(FILES ${deb_dir}/changelog.gz DESTINATION share/doc/kelpra COMPONENT deb EXCLUDE_FROM_ALL)

# --- the packages -------------------------------------------------------------------------------
# The portable archive: the program folder alone. The desktop component stays out, as a
# menu entry needs the absolute path of wherever the archive is unpacked. The Debian
# package: the deb component below /usr (cmake/cpack_generators.cmake picks per package).
set(CPACK_PACKAGE_NAME kelpra)
set(CPACK_PACKAGE_VENDOR "Kelpra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A window in front of the UPX executable packer")
set(CPACK_PACKAGE_FILE_NAME "kelpra-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_GENERATOR TGZ)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generators.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kelpra_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelpra developers <developers@kelpra.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kelpra.example/")
# The description's long part, as Debian's control file shows it (lines of 72 at most).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kelpra puts a window in front of UPX, the command-line executable
packer. Name one or more executables, pick a compression level on a
slider and choose a command: compress, decompress, test, list, or the
packer's licence, help or version text. Kelpra runs the packer and
shows what it printed. Its texts are Japanese.")
# The libraries from the binary; the Japanese font its captions need and Qt's Wayland
# platform, which the binary does not name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
