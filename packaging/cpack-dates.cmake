# Read by cpack before it packs: its archives take their dates from
# SOURCE_DATE_EPOCH, which is set here to the one configure found.
if(CPACK_KALMORA_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_KALMORA_SOURCE_DATE_EPOCH}")
endif()
