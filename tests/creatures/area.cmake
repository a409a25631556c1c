gh_test_area(creatures game)
