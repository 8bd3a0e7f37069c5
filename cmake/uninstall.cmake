# Removes what the last `cmake --install` of this build put down, as listed in its
# install_manifest.txt: the program, the upx link, the menu entry, the icons and the
# AppStream data, then the folders this leaves empty below the data folder's own
# applications/, metainfo/ and icons/hicolor/. A settings file that the program wrote is
# not listed and stays, and so does the program folder holding it.
# Usage: cmake -DMANIFEST=BUILD/install_manifest.txt -P uninstall.cmake

if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No ${MANIFEST}: nothing was installed from this build folder.")
endif()
file(STRINGS "${MANIFEST}" files)
list(TRANSFORM files REPLACE "/\\./" "/")
set(program "${files}")
list(FILTER program INCLUDE REGEX "/kelpra$")
cmake_path(GET program PARENT_PATH program_dir)
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
  cmake_path(GET file PARENT_PATH dir)
  while(NOT dir STREQUAL program_dir AND IS_DIRECTORY "${dir}"
        AND NOT dir MATCHES "/(applications|metainfo|hicolor)$")
    file(GLOB left "${dir}/*" "${dir}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${dir}")
    cmake_path(GET dir PARENT_PATH dir)
  endwhile()
endforeach()
if(program AND IS_DIRECTORY "${program_dir}")
  file(GLOB left RELATIVE "${program_dir}" "${program_dir}/*" "${program_dir}/.*")
  if(left)
    list(JOIN left ", " left)
    message(STATUS "Keeping: ${program_dir}, which still holds ${left}")
  else()
    file(REMOVE_RECURSE "${program_dir}")
  endif()
endif()
file(REMOVE "${MANIFEST}")
