gh_test_area(kit game)
