gh_test_area(portals game PkgConfig::EPOXY PkgConfig::SDL2)
