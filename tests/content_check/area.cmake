gh_test_area(content_check game)
