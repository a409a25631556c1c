gh_test_area(ui engine_ui engine_app)
