gh_test_area(flow game)
