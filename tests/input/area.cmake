gh_test_area(input engine_input engine_content)
