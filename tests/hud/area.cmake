gh_test_area(hud game)
