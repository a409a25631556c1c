gh_test_area(render engine_render engine_content assetgen_textures PkgConfig::STB PkgConfig::EPOXY PkgConfig::SDL2)
