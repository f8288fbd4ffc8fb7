# Run by cpack as it installs into the package, and by no other install:
# lintian reads the overrides from the package, and a plain install into
# /usr/local has no use for them.
file(INSTALL ${CPACK_KALMORA_LINTIAN_OVERRIDES} DESTINATION ${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides
     RENAME kalmora)
