// The removal of CIF shares on activities that exclude them: the message, the report in
// ResocontiVD, then the removals in order; nothing at all when nothing is found. The CIF
// module's listing and removals are replaced by a recording double.
#include "dossiers/quote_cif_escluse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mondo_caricatore.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;

// passi collects, in run order, both the double's steps and the messages, so a single vector shows
// how they interleave.
class QuoteCIFEscluse : public prova::MondoCaricatore {
 protected:
  // A double that lists `elenco`, leaves `attivita` as the direct-training activities, and
  // records each step as it runs, with the messages among them.
  void controlla(const std::string& elenco, const std::string& attivita) {
    // Each message shown appends "messaggio" plus its title, which fixes where the message falls
    // between the listing and the removals.
    rt.onMessage = [this](const forms::RecordedMessage& m) { passi.push_back("messaggio " + m.title); };
    // The three callables list, remove the excluded courses and remove the listed activities. They
    // capture elenco and attivita by reference, which is sound because ControllaQuoteParteCIF runs
    // before controlla returns.
    OperazioniQuoteCIFEscluse doppio{
        [&] {
          passi.push_back("elenca");
          // An empty attivita leaves gAttivitaCIFEscluse at whatever value the test placed there
          // before the call.
          if (!attivita.empty()) stato().gAttivitaCIFEscluse = attivita;
          return elenco;
        },
        [&] { passi.push_back("elimina corsi esclusi"); },
        [&] { passi.push_back("elimina attivita elencate"); }};
    ControllaQuoteParteCIF(c(), doppio);
  }

  // Gives an empty list when ResocontiVD does not exist, so "no report" also covers the folder
  // never being created.
  std::vector<fs::path> reports() const {
    std::vector<fs::path> trovati;
    if (!fs::exists(cartella / "ResocontiVD")) return trovati;
    for (const auto& voce : fs::directory_iterator(cartella / "ResocontiVD")) trovati.push_back(voce.path());
    return trovati;
  }

  std::vector<std::string> passi;
};

TEST_F(QuoteCIFEscluse, InformsWritesTheReportThenRemovesEverythingListed) {
  const std::string elenco =
      "45/B - 10 - Importo qp CIF euro 12,5\r\n"
      "45/B - 11 - Importo qp CIF euro 3\r\n";
  // Two listing lines, with "11, 12" left as the direct-training activities so the removal of
  // listed activities is expected to run.
  controlla(elenco, "11, 12");

  // The information message comes right after the listing, the report message next, and both
  // removals only after both messages.
  EXPECT_EQ(passi, (std::vector<std::string>{"elenca", "messaggio Vordan controllo su quote parte CIF.",
                                             "messaggio " + forms::defaultTitle(),
                                             "elimina corsi esclusi", "elimina attivita elencate"}));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information);
  EXPECT_EQ(rt.messages[0].text,
            "E' stato effettuato un controllo sulle quote parte CIF presenti nella base dati.\r\n"
            "\r\n"
            "Sono state individuate quote parte CIF su attività che non le prevedono\r\n"
            "( Voucher - Corsi per Occupati con Formazione Diretta - Moduli Apprendistato).\r\n"
            "Ciò è dovuto ad un mancato controllo in fase di inserimento delle precedenti "
            "versioni di Vordan\r\n"
            "\r\n"
            "Le attività interessate sono le seguenti:\r\n"
            "45/B - 10 - Importo qp CIF euro 12,5\r\n"
            "45/B - 11 - Importo qp CIF euro 3\r\n"
            "\r\n"
            "\r\n"
            "Tali quote parte verranno ora rimosse.\r\n"
            "\r\n"
            "\r\n"
            "  E' necessario verificare le pratiche coinvolte.\r\n");

  const std::vector<fs::path> scritti = reports();
  ASSERT_EQ(scritti.size(), 1u);
  const std::string nome = scritti[0].filename().string();
  // rfind at position 0 is a prefix test, so any suffix the name carries is accepted.
  EXPECT_EQ(nome.rfind("ElencoQQPPcifErrateDaRimuovere", 0), 0u) << nome;
  // The report holds the listing exactly, with one extra CRLF at the end.
  EXPECT_EQ(vordan::testing::readBytes(scritti[0]), elenco + "\r\n");
  const std::string avviso =
      "\r\nContenente l'elenco delle pratiche per le quali erano presenti \r\n"
      "quote parte CIF su attività che non le prevedono. \r\n"
      "Purtroppo, nel caso in cui per le pratiche coinvolte sia già avvenuta la stampa del "
      "consuntivo e la richiesta del revisore, \r\n"
      "sarà necessario inviare la richiesta di sblocco del Consuntivo e verificare la nuova "
      "situazione delle quote parte.";
  const std::string& testo = rt.messages[1].text;
  ASSERT_GE(testo.size(), avviso.size());
  // The second message must end with the warning text and must name the report file written.
  EXPECT_EQ(testo.substr(testo.size() - avviso.size()), avviso);
  EXPECT_NE(testo.find(nome), std::string::npos);
}

TEST_F(QuoteCIFEscluse, RemovesTheListedActivitiesOnlyWhenTheListingNamedSome) {
  struct Caso {
    const char* nome;
    std::string elenco;
    std::string attivita;
    std::vector<std::string> passi;
  };
  // In the second case the listing names lines but sets no activities. The "99" the loop presets
  // must not trigger the removal of listed activities.
  const std::vector<Caso> casi{
      {"nothing found", "", "", {"elenca"}},
      // A value an earlier check left behind is not this listing's.
      {"path code 3 and modules only", "1 - 2 - Importo qp CIF euro 4\r\n", "",
       {"elenca", "elimina corsi esclusi"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Preset in every case to stand for a value an earlier check left behind.
    stato().gAttivitaCIFEscluse = "99";
    passi.clear();
    // Clearing the record and the hook keeps one case's messages from counting in the next;
    // controlla installs its hook again.
    rt.clearRecord();
    rt.onMessage = nullptr;
    controlla(caso.elenco, caso.attivita);
    std::vector<std::string> senzaMessaggi;
    // Messages are checked here only for being present or absent, so they are filtered out of the
    // step order.
    for (const auto& p : passi)
      if (p.rfind("messaggio", 0) != 0) senzaMessaggi.push_back(p);
    EXPECT_EQ(senzaMessaggi, caso.passi);
    EXPECT_EQ(rt.messages.empty(), caso.elenco.empty());
    // A report is written exactly when the listing is non-empty.
    EXPECT_EQ(reports().empty(), caso.elenco.empty());
  }
}

}  // namespace
}  // namespace vordan::dossiers
