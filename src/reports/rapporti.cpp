// The library's sources are listed in CMakeLists.txt, one file per window or rule.
