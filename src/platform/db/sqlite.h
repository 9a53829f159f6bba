#pragma once
// SQLCipher's SQLite API, for the layer's own source files only (never from a public
// header). SQLITE_HAS_CODEC, which declares sqlite3_key, is defined by the build.
#include <sqlcipher/sqlite3.h>
