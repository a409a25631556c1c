gh_test_area(puzzles game)
