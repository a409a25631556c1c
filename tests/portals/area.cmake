gh_test_area(portals game)
