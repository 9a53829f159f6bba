#pragma once
// The world of the activities loaders: a line of corsi.txt built from values that load
// cleanly, the file in the program folder, and the table Corsi read back whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "mondo_caricatore.h"
#include "platform/text/textfile.h"

namespace vordan::dossiers::prova {

// The 21 fields of one activity line of the lead operator A/150.
struct Attivita {
  std::vector<std::string> campi{"1",    "C",   "",     "1",      "A",    "150", "P1",
                                 "2005", "0",   "13",   "2005",   "2",    "Corso", "AS",
                                 "MI",   "AZ",  "45/B", "DET 1",  "10/02/2005", "3", "AP"};
  Attivita& con(std::size_t posizione, std::string valore) {
    campi[posizione] = std::move(valore);
    return *this;
  }
  std::string riga() const {
    std::string r;
    for (std::size_t j = 0; j < campi.size(); ++j) r += (j ? ",#" : "#") + campi[j] + "#";
    return r;
  }
};

class MondoCorsi : public MondoCaricatore {
 protected:
  // The directives the lines name: an activity of a directive the reference tables lack is
  // refused.
  void SetUp() override {
    MondoCaricatore::SetUp();
    for (int codDiret : {4, 12, 13})
      for (int anno = 2004; anno <= 2008; ++anno)
        c().execute("INSERT INTO Direttiva (CodDiret, AnnGest) VALUES (?1, ?2)",
                    {Variant(codDiret), Variant(std::to_string(anno))});
  }

  std::filesystem::path file() const { return cartella / "corsi.txt"; }

  // The lines, each ended by CR LF, then `coda`.
  void scriviFile(const std::vector<Attivita>& righeFile, const std::string& coda = "") {
    std::string testo;
    for (const Attivita& a : righeFile) testo += a.riga() + "\r\n";
    text::writeAllText(file(), testo + coda);
  }

  Righe tutte() { return righe("SELECT * FROM Corsi ORDER BY IdAttivita"); }

  // The key-change report `nome` in the program folder: the heading of dossier `pratica`,
  // then `voci`.
  void attendiReportChiavi(const std::string& nome, const std::string& pratica,
                           const std::string& voci) const {
    ASSERT_TRUE(std::filesystem::exists(cartella / nome));
    EXPECT_EQ(text::readAllText(cartella / nome),
              "Pratica " + pratica +
                  "\r\n"
                  "IdAttivita - Denominazione - Chiavi [Progressivo -Anno Inizio - Accorpamento - "
                  "Anno Gestione]\r\n\r\n" +
                  voci);
  }
};

}  // namespace vordan::dossiers::prova
