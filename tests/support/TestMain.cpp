/*
 * Runs the test program, moving its temporary files to a folder of its own before anything else
 * happens.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "support/TempRoot.h"

int main(int argc, char** argv) {
    test::tempRoot::install();
    testing::InitGoogleTest(&argc, argv);
    eng::log::setup(false);
    eng::ContentPaths::set(GH_CONTENT_DIR, GH_ASSET_DIR);
    return RUN_ALL_TESTS();
}
