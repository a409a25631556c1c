gh_test_area(anim engine_anim engine_content)
