gh_test_area(house game)
