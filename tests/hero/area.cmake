gh_test_area(hero game)
