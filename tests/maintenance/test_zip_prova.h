#pragma once
// An archive as another program writes it, for the restore tests.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vordan::testing {

// An archive written by libzip with these entries (name, content), deflated.
inline void creaZip(const std::filesystem::path& archivio,
                    const std::vector<std::pair<std::string, std::string>>& voci) {
  int errore = 0;
  zip_t* z = zip_open(archivio.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
  ASSERT_NE(z, nullptr);
  for (const auto& [nome, contenuto] : voci) {
    zip_source_t* s = zip_source_buffer(z, contenuto.data(), contenuto.size(), 0);
    ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

}  // namespace vordan::testing
