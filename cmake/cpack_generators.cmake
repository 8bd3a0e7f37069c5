# Read by cpack for each package it makes: what goes into which.
if(CPACK_GENERATOR STREQUAL "DEB")
  # The deb component alone, as one package named kelpra (without component install
  # cpack would put every component that a plain install puts down into it).
  set(CPACK_COMPONENTS_ALL deb)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Debian's synopsis starts without an article.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "window in front of the UPX executable packer")
  if(NOT "$ENV{KELPRA_PACKER}" STREQUAL "")
    # Only Kelpra's own program: the shipped packer stays byte for byte as its makers built it.
    set(CPACK_STRIP_FILES usr/lib/kelpra/kelpra)
  else()
    # The link beside the program leads to the distribution's packer, where it has one.
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS upx-ucl)
  endif()
endif()
