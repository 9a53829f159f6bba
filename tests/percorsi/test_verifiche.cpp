// The office-check outcomes of the dossiers the administration has checked: the documents
// the check names, entered through the register and shared on the dossier, take the
// outcomes of the stand-in's reply; the workbook of the non-admitted shares is written and
// read back.
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "comandi_nascosti.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

// The dossiers whose check reply names documents.
std::vector<PraticaDemo> praticheControllate() {
  std::vector<PraticaDemo> controllate;
  for (const PraticaDemo& p : praticheDemo())
    if (!p.capofilaDiverso && !recordFixture(p, "giust_non_ammissibili.txt", "GiustificativiControllati.tx1").empty())
      controllate.push_back(p);
  return controllate;
}

// The editor refuses the apostrophe in an invoice number, though the check's reply may
// carry one: the user types a blank in its place. The outcomes find the documents by their
// own numbers.
std::string numeroDigitabile(std::string numero) {
  for (char& c : numero)
    if (c == '\'') c = ' ';
  return numero;
}

std::string cifre(const std::string& data) {
  std::string c;
  for (char ch : data)
    if (ch != '/') c += ch;
  return c;
}

// The cells of the workbook's first sheet, one a line.
std::string celleXlsx(const fs::path& file) {
  const std::string comando = "/usr/bin/python3 '" + std::string(VORDAN_SORGENTI_PROVA) +
                              "/tests/reports/leggi_xlsx.py' '" + file.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> uscita(popen(comando.c_str(), "r"), pclose);
  std::string testo;
  char blocco[4096];
  while (uscita && fgets(blocco, sizeof blocco, uscita.get())) testo += blocco;
  return testo;
}

class Verifiche : public Percorso, public ::testing::WithParamInterface<PraticaDemo> {};

TEST_P(Verifiche, TheOutcomesReachTheDocumentsAndTheWorkbookListsTheNonAdmittedShares) {
  const PraticaDemo& p = GetParam();
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  ASSERT_NO_FATAL_FAILURE(scarica(p));
  ASSERT_NO_FATAL_FAILURE(scegli(p));
  const auto controllati = recordFixture(p, "giust_non_ammissibili.txt", "GiustificativiControllati.tx1");

  // The documents of the check, as the user entered them, each shared on the first activity.
  bool aperto = false;
  inFinestra("CercaDaMain", [&](forms::Form& registro) {
    aperto = true;
    for (const auto& r : controllati) {
      DocumentoDigitato d{.tipo = r[1], .numero = numeroDigitabile(r[2]), .data = cifre(r[4]), .descrizione = r[3],
                          .fornitore = r[5], .codFisc = r[6], .imponibile = r[7], .iva = r[8]};
      ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, registro, d));
    }
  });
  premiComando("cmdGiustificativi");
  ASSERT_TRUE(aperto);
  const long prima = std::stol(valore("SELECT min(IdAttivita) FROM Corsi WHERE NumPratica = '" + p.numPratica + "'"));
  for (const auto& doc : righe("SELECT ProgrGiustificativo, replace(printf('%.2f', ImportoTotaleEuro), '.', ',') "
                               "FROM ElencoGiustif WHERE AnnualitaCif = '9999' AND ProgrGiustificativo <> '000000'"))
    ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(*this, doc[0], prima, doc[1]));
  rt.clearRecord();

  // The register's download of the outcomes, then the workbook of the dossier's non-admitted.
  inFinestra("CercaDaMain", [&](forms::Form& registro) {
    scaricaEsitiNascosto(*this, registro);
    esportaNonAmmessiNascosto(*this, registro);
  });
  premiComando("cmdGiustificativi");
  EXPECT_TRUE(mostrato("Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a " +
                       std::to_string(controllati.size())))
      << ::testing::PrintToString(notizie());

  // Every document the offices examined is marked verified; its outcome is stored, an "S"
  // (not admitted) as "N".
  Righe attesi;
  for (const auto& r : controllati)
    attesi.push_back({r[2].empty() ? "NULL" : numeroDigitabile(r[2]), r[11] == "S" ? "N" : r[11], "S"});
  std::sort(attesi.begin(), attesi.end());
  EXPECT_EQ(righe("SELECT IFNULL(NumFattura, 'NULL'), Ammissibile, Verificato FROM ElencoGiustif "
                  "WHERE AnnualitaCif = '9999' AND ProgrGiustificativo <> '000000' ORDER BY 1"),
            attesi)
      << ::testing::PrintToString(notizie());

  fs::path workbook;
  for (const auto& voce : fs::directory_iterator(demo()))
    if (voce.path().extension() == ".xlsx") workbook = voce.path();
  ASSERT_FALSE(workbook.empty()) << ::testing::PrintToString(notizie());
  const std::string celle = celleXlsx(workbook);
  // The workbook of the dossier's non-admitted documents: the shares of each.
  for (const auto& r : controllati) EXPECT_NE(celle.find("\t" + r[3] + "\n"), std::string::npos) << r[3];
}

INSTANTIATE_TEST_SUITE_P(Demo, Verifiche, ::testing::ValuesIn(praticheControllate()),
                         [](const auto& info) { return info.param.nome(); });

}  // namespace
}  // namespace vordan::percorsi
