#pragma once
// An archive as another program writes it, for the restore tests.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.h"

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

// The archive's one entry stated as `dimensione` bytes long, in its local header and in the
// central directory alike, whatever it really holds.
inline void dichiaraDimensione(const std::filesystem::path& archivio, std::uint32_t dimensione) {
  std::string bytes = readBytes(archivio);
  const auto scrivi = [&](std::size_t posizione) {
    for (int i = 0; i < 4; ++i) bytes[posizione + i] = static_cast<char>((dimensione >> (8 * i)) & 0xff);
  };
  const std::size_t locale = bytes.find(std::string("PK\x03\x04", 4));
  const std::size_t centrale = bytes.rfind(std::string("PK\x01\x02", 4));
  ASSERT_EQ(locale, 0u);
  ASSERT_NE(centrale, std::string::npos);
  scrivi(locale + 22);
  scrivi(centrale + 24);
  writeBytes(archivio, bytes);
}

}  // namespace vordan::testing
