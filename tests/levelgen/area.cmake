gh_test_area(levelgen levelgen_lib)
