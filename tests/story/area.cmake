gh_test_area(story game)
