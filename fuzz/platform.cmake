# The platform stand-ins' readers of outside text: settings files, the registry file, the user's
# folder list (user-dirs.dirs); and the order a folder's names are listed in.
set(ORBALON_PLATFORM_SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/seeds)

orbalon_add_fuzzer(fuzz_ini_file platform/IniFileFuzz.cpp
  LIBS orbalon_platform SEEDS ${ORBALON_PLATFORM_SEEDS}/ini)

orbalon_add_fuzzer(fuzz_registry_file platform/RegistryFuzz.cpp
  LIBS orbalon_platform SEEDS ${ORBALON_PLATFORM_SEEDS}/registry)

orbalon_add_fuzzer(fuzz_user_dirs platform/UserDirsFuzz.cpp
  LIBS orbalon_platform SEEDS ${ORBALON_PLATFORM_SEEDS}/userdirs)

# The order a folder's names are listed in, against a plain comparison sort.
orbalon_add_fuzzer(fuzz_listing_order platform/ListingOrderFuzz.cpp
  LIBS orbalon_platform SEEDS ${ORBALON_PLATFORM_SEEDS}/listing)
