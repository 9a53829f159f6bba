// What our own export writes must stage: the transmission file of a dossier holding every
// record kind, written by the real export, staged by every loader of its record kinds. A
// row the loaders refuse is either a refusal they make by design (listed here with its
// exact text) or a disagreement between the writer and the reader of one layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../transmission/export_prova.h"
#include "core/stato_globale.h"
#include "import/carica_documenti.h"
#include "import/carica_documenti_db_vuoto.h"
#include "import/carica_note.h"
#include "import/carica_note_db_vuoto.h"
#include "import/carica_quote.h"
#include "import/carica_quote_proforma.h"
#include "import/carica_quote_sede.h"
#include "import/carica_quote_sede_proforma.h"
#include "import/carica_tipi_pagamento.h"
#include "import/contesto_import.h"
#include "import/controllo_partner_note.h"
#include "platform/db/connection.h"
#include "transmission/crea_file.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;

// The dossier of the export's file tests, exported by one operator and staged by another.
class AppoggioDaExport : public ExportProva {
 protected:
  void SetUp() override {
    ExportProva::SetUp();
    PraticaDiOgniRecord();

    // The receiving side: another operator imports the file.
    stato().gGrupOpe = "D";
    stato().gOperatore = "42";
  }

  // Writes the file in `layout` through the export and points the import context at it.
  void esporta(transmission::Layout layout, const std::string& tracciato) {
    const std::string nome = transmission::CreaFileExport(
        connessione(), chiave(), {"mail@esempio.it", "N", true}, uscita.path(), layout);
    ASSERT_FALSE(nome.empty());
    ctx.PercorsoFileImport = (uscita.path() / nome).string();
    ctx.NomeFileImport = nome;
    ctx.TipoTracciato = tracciato;
  }

  // One loader run over the file for the records `tipo`, staging into `tabella`.
  struct Passo {
    std::string tipo;
    const char* tabella;
    std::function<bool(ContestoImport&, db::Connection&)> carica;
  };

  // Runs the steps in order; after each, its rows as {kind, line} in `caricate` and its
  // refused rows as {kind, line, ERRORE} in `rifiutate`.
  void carica(const std::vector<Passo>& passi) {
    for (const auto& passo : passi) {
      ASSERT_TRUE(passo.carica(ctx, connessione())) << passo.tipo;
      for (auto r : righe(std::string("SELECT NUM_RIGA, coalesce(ERRORE, '') FROM ") +
                          passo.tabella + " ORDER BY NUM_RIGA")) {
        caricate.push_back({passo.tipo, r[0]});
        if (!r[1].empty()) rifiutate.push_back({passo.tipo, r[0], r[1]});
      }
    }
    EXPECT_FALSE(ctx.ErroreImprevisto);
    EXPECT_TRUE(rt.messages.empty());
  }

  ContestoImport ctx;
  Righe caricate, rifiutate;
};

// Every record of the file is staged on its own line, and nothing else is (there are no
// records T: the export writes the payment mode inside B and E). Both layouts hold the
// same records on the same lines.
const Righe kRigheDelFile = {{"B", "3"},  {"B", "4"},  {"E", "13"}, {"E", "14"}, {"D", "5"},
                             {"F", "15"}, {"C", "6"},  {"C", "7"},  {"C", "8"},  {"C", "9"},
                             {"C", "10"}, {"C", "11"}, {"C", "12"}, {"G", "16"}, {"G", "17"},
                             {"H", "18"}};

TEST_F(AppoggioDaExport, TracciatoCompletoRifiutaSoloGliImportiNegativi) {
  esporta(transmission::Layout::Trasmissione, "Vordan");
  using namespace import;
  const auto documenti = [](const char* t) {
    return [t](ContestoImport& c, db::Connection& k) {
      return Carica_Dati_In_Appoggio_Giustificativi(c, k, t);
    };
  };
  const auto note = [](const char* t) {
    return [t](ContestoImport& c, db::Connection& k) {
      // The partner check of the credit notes D works on the staged rows.
      return Carica_Dati_In_Appoggio_NNAA(c, k, t) &&
             (std::string_view(t) != "D" || Controlla_Dati_In_Appoggio_NNAA4(c, k));
    };
  };
  const auto sede = [](const char* t) {
    return [t](ContestoImport& c, db::Connection& k) {
      return Carica_Dati_In_Appoggio_CIFsede(c, k, t);
    };
  };
  carica({{"B", "ElencoGiustif_PROVVI", documenti("B")},
          {"E", "ElencoGiustif_PROVVI", documenti("E")},
          {"T", "ElencoGiustif_PROVVI",
           [](ContestoImport& c, db::Connection& k) {
             return Carica_Dati_In_Appoggio_Giustificativitipopag(c, k, "T");
           }},
          {"D", "NoteAccredito_PROVVI", note("D")},
          {"F", "NoteAccredito_PROVVI", note("F")},
          {"C", "GiustifCorsi_PROVVI", Carica_Dati_In_Appoggio_QQPP},
          {"G", "GiustifSede_PROVVI", sede("G")},
          {"H", "GiustifSede_PROVVI", sede("H")}});
  EXPECT_EQ(caricate, kRigheDelFile);
  // The fixture stores the credit notes, their shares and one document's other charges
  // below zero, so that the export's sign is seen at work; the document and share editors
  // take digits and a comma only, and keep a credit note positive. The checked loaders
  // refuse an amount below zero, each with its position's message: these rows and no other.
  EXPECT_EQ(rifiutate, (Righe{{"B", "4", "14- ImportoAltriOneri formato scorretto."},
                              {"D", "5", "12- Importo Imp.Tot assente o non corretto."},
                              {"F", "15", "12- Importo Imp.Tot assente o non corretto."},
                              {"C", "10", "14- Importo spesa errato."},
                              {"C", "12", "14- Importo spesa errato."},
                              {"H", "18", "7- Importo spesa errato."}}));
}

// The loaders of the reduced layout trust the file and refuse nothing: what counts is that
// every record of the pro-forma file of the same dossier reaches a row of its own, on its
// line.
TEST_F(AppoggioDaExport, ProFormaOgniRecordStagedSenzaErrore) {
  esporta(transmission::Layout::ProForma, "UT_Vordan");
  using namespace import;
  const auto documenti = [](const char* t) {
    return [t](ContestoImport& c, db::Connection& k) {
      return Carica_Dati_In_Appoggio_Giustificativi_PF(c, k, t);
    };
  };
  const auto note = [](const char* t) {
    return [t](ContestoImport& c, db::Connection& k) {
      return Carica_Dati_In_Appoggio_NNAA_PF(c, k, t);
    };
  };
  const auto sede = [](const char* t) {
    return [t](ContestoImport& c, db::Connection& k) {
      return Carica_Dati_In_Appoggio_CIFsede_PF(c, k, t);
    };
  };
  carica({{"B", "ElencoGiustif_PROVVI", documenti("B")},
          {"E", "ElencoGiustif_PROVVI", documenti("E")},
          {"D", "NoteAccredito_PROVVI", note("D")},
          {"F", "NoteAccredito_PROVVI", note("F")},
          {"C", "GiustifCorsi_PROVVI", Carica_Dati_In_Appoggio_QQPP_PF},
          {"G", "GiustifSede_PROVVI", sede("G")},
          {"H", "GiustifSede_PROVVI", sede("H")}});
  EXPECT_EQ(caricate, kRigheDelFile);
  EXPECT_EQ(rifiutate, Righe{});
}

}  // namespace
}  // namespace vordan::testing
