/*
 * Checks the WAV writer by reading its output back through the audio decoder, and checks that a
 * failed write is reported with the path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GeneratedKind.h"
#include "Wav.h"

TEST(Wav, WritesWhatTheDecoderReadsBackClampingOvershoot) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("assetgen-wav-" + std::to_string(::getpid())) / "a.wav";
    std::string error;
    // The parent folder does not exist yet, so the writer has to create it.
    ASSERT_TRUE(assetgen::writeWav(file, {0.0f, 0.5f, -0.5f, 1.5f, -1.5f}, 22050, error)) << error;
    const auto c = test::readClip(file);
    EXPECT_EQ(c.rate, 22050);
    EXPECT_EQ(c.channels, 1);
    EXPECT_EQ(c.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(c.samples.size(), 5u);
    // One step of 16 bits is about 0.00003, so the tolerance leaves ample room for rounding.
    EXPECT_NEAR(c.samples[1], 0.5f, 1e-3f);
    EXPECT_NEAR(c.samples[2], -0.5f, 1e-3f);
    EXPECT_NEAR(c.samples[3], 1.0f, 1e-3f) << "overshoot clamps instead of wrapping";
    EXPECT_NEAR(c.samples[4], -1.0f, 1e-3f);
    // No partial file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    std::filesystem::remove_all(file.parent_path());
}

TEST(Wav, ReportsAFolderItCannotMake) {
    const auto blocker =
        std::filesystem::temp_directory_path() / ("assetgen-blocker-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the blocking file is in place
    // before the write is tried.
    std::ofstream(blocker) << "a file where a folder should go";
    std::string error;
    EXPECT_FALSE(assetgen::writeWav(blocker / "S1.wav", {0.0f}, 22050, error));
    // The message must name the path, so that the user can see which folder is the problem.
    EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
    std::filesystem::remove(blocker);
}
