gh_test_area(life game)
