gh_test_area(gamecore game)
