# The generator's sound, music and picture kinds, compiled once more for their tests (the
# generator program builds them into itself); Generator.cpp and the textures come from
# assetgen_textures. The shared test main needs engine_content.
set(assetgen_src ${CMAKE_SOURCE_DIR}/tools/assetgen)
add_library(assetgen_media OBJECT ${assetgen_src}/Synth.cpp ${assetgen_src}/Wav.cpp
            ${assetgen_src}/Sounds.cpp ${assetgen_src}/Music.cpp ${assetgen_src}/ItemPictures.cpp)
target_link_libraries(assetgen_media PUBLIC assetgen_textures PRIVATE gh_warnings)
gh_test_area(assetgen assetgen_media assetgen_textures engine_content game PkgConfig::SNDFILE PkgConfig::STB)
