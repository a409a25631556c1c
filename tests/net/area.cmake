gh_test_area(net engine_net engine_content PkgConfig::STB Threads::Threads)
