#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kItemPictureSize = 128;

// One inventory picture: "InventoryItems/pictures/<folder>/<file>.png". The folders are the game
// spaces ("space0scene2", "space1scene3", files "item<id>") and "magic" for the four magics.
struct ItemPicture {
    std::string folder;
    std::string file;
    std::string name;  // the item's name in the game's catalogue
};

const std::vector<ItemPicture>& itemPictures();

// 128 x 128 RGBA, rows top first, transparent round the drawing; empty for an unknown picture.
std::vector<std::uint8_t> makeItemPicture(const std::string& folder, const std::string& file,
                                          std::uint32_t seed);

}  // namespace assetgen
