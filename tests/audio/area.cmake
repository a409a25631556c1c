gh_test_area(audio engine_audio PkgConfig::SNDFILE)
