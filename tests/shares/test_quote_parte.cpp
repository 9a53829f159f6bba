// The test sources are listed in CMakeLists.txt, one file per window or rule.
