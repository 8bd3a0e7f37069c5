# Install-time part of the desktop component (see install.cmake). Runs inside the
# generated install script, so CMAKE_INSTALL_PREFIX is the final program folder and what
# is put down here goes into install_manifest.txt for the uninstall step.
# In: KELPRA_DATA_DIR, the source tree's data/ folder; KELPRA_VERSION, the project's version;
# KELPRA_INSTALL_RECORD, where to write how each file of this install was put down.

set(program_dir "${CMAKE_INSTALL_PREFIX}")
set(stage "$ENV{DESTDIR}")

# The installing user's data folder, as the XDG base directory rules give it.
set(data_home "$ENV{XDG_DATA_HOME}")
if(NOT IS_ABSOLUTE "${data_home}")
  if("$ENV{HOME}" STREQUAL "")
    message(FATAL_ERROR "Neither XDG_DATA_HOME nor HOME is set: no place for the menu entry.")
  endif()
  set(data_home "$ENV{HOME}/.local/share")
endif()

function(kelpra_installed path)
  message(STATUS "Installing: ${path}")
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${path}" PARENT_SCOPE)
endfunction()

# --- the packer beside the program --------------------------------------------------------
# A upx from the PATH, but for the program folder itself (a former link would point at
# itself). One that stands there already and is not such a link is the user's: kept.
set(search_dirs "")
file(REAL_PATH "${program_dir}" program_dir_real)
string(REPLACE ":" ";" path_dirs "$ENV{PATH}")
foreach(dir IN LISTS path_dirs)
  if(dir STREQUAL "")
    continue()
  endif()
  file(REAL_PATH "${dir}" dir_real)
  if(NOT dir_real STREQUAL program_dir_real)
    list(APPEND search_dirs "${dir}")
  endif()
endforeach()
find_program(packer upx PATHS ${search_dirs} NO_DEFAULT_PATH NO_CACHE)
set(link "${stage}${program_dir}/upx")
if(packer)
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" link_target)
  else()
    set(link_target "")
  endif()
  if(link_target STREQUAL packer)
    kelpra_installed("${link}")
  elseif(EXISTS "${link}" OR IS_SYMLINK "${link}")
    message(STATUS "Keeping: ${link} (not linked to ${packer})")
  else()
    file(CREATE_LINK "${packer}" "${link}" SYMBOLIC)
    kelpra_installed("${link}")
  endif()
else()
  message(STATUS "No upx on the PATH: put one at ${program_dir}/upx for Kelpra to run.")
endif()

# --- the menu entry --------------------------------------------------------------------------
# Exec quotes the program's path as the desktop entry rules ask (inside double quotes a
# backslash goes before " ` $ and \), then every backslash is doubled as in any string
# value of the file, and a per cent sign is doubled for the field codes.
set(program "${program_dir}/kelpra")
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "A menu entry cannot name a program folder with a line break in it: ${program_dir}")
endif()
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${program}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(KELPRA_EXEC "\"${exec}\"")
string(REPLACE "\\" "\\\\" KELPRA_TRYEXEC "${program}")
file(READ "${KELPRA_DATA_DIR}/kelpra.desktop.in" entry)
string(CONFIGURE "${entry}" entry @ONLY)
set(entry_file "${stage}${data_home}/applications/kelpra.desktop")
file(WRITE "${entry_file}" "${entry}")
kelpra_installed("${entry_file}")

# --- the icons and the AppStream data ---------------------------------------------------------
file(INSTALL "${KELPRA_DATA_DIR}/icons/hicolor" DESTINATION "${data_home}/icons")
file(INSTALL "${KELPRA_DATA_DIR}/icons/kelpra.svg" DESTINATION "${data_home}/icons/hicolor/scalable/apps")
file(READ "${KELPRA_DATA_DIR}/org.kelpra.Kelpra.metainfo.xml.in" metainfo)
string(CONFIGURE "${metainfo}" metainfo @ONLY)
set(metainfo_file "${stage}${data_home}/metainfo/org.kelpra.Kelpra.metainfo.xml")
file(WRITE "${metainfo_file}" "${metainfo}")
kelpra_installed("${metainfo_file}")

# --- how each file was put down ---------------------------------------------------------------
# One line per file of this install, the program's included: its path, then "link" and the
# link's target, or "file" and the SHA-256 of its contents. The uninstall step removes a
# file only where it is still that: a upx the user put in place of the link stays.
set(record "")
set(installed ${CMAKE_INSTALL_MANIFEST_FILES})
# As the uninstall step reads them: "DIR/./kelpra" is "DIR/kelpra".
list(TRANSFORM installed REPLACE "/\\./" "/")
foreach(path IN LISTS installed)
  if(IS_SYMLINK "${path}")
    file(READ_SYMLINK "${path}" target)
    string(APPEND record "${path}\tlink\t${target}\n")
  elseif(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    file(SHA256 "${path}" sum)
    string(APPEND record "${path}\tfile\t${sum}\n")
  endif()
endforeach()
file(WRITE "${KELPRA_INSTALL_RECORD}" "${record}")
