#pragma once
// A small dossier for the statement prints: dossier 12/2008 of directive 60/2008 with two
// activities, and one activity of another dossier.
//
//   activity 501: a/1 300,00 (000001, paid), a/1 50,00 (000003, credit note, paid),
//                 b/1 100,00 (000002, unpaid), b/1 25,50 (000005, paid, a description with
//                 quotes and markup), a/2 200,00 (000004, paid, partner PRTNR01)
//   activity 502: a/1 150,00 (000001)
//   activity 503 (dossier 13/2008): a/1 999,00 (000001)
//   CIF pool "000000" of year 2008 (no document type, as the pool is made): e/31 40,00 on
//   501 (recognised 30)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/stato_globale.h"
#include "base_dati_core.h"
#include "platform/report/recording_report_output.h"
#include "platform/report/report_output.h"
#include "reports/stampa_quote_parte.h"
#include "temp_folder.h"

namespace vordan::testing {

inline constexpr const char* DescrizioneConMarkup = "<b>Corso \"A\" & 'B'</b>";

namespace prova {

inline void corso(db::Connection& base, long long id, const std::string& pratica,
                  const std::string& nome) {
  base.execute(
      "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica,"
      " NumDetermina, DataDetermina, ProgrAttivita, AnnoInizio, ProgrAccorp, DenCorso,"
      " TipoAttivita) VALUES (?1, 'A', 123, 60, '2008', ?2, 'D12', '01/02/2008', '7', '2008',"
      " 1, ?3, 'C')",
      {id, pratica, nome});
}
inline void documento(db::Connection& base, const std::string& progr, const std::string& annualita,
                      int tipo, const std::string& descrizione, const std::string& quietanza,
                      const std::string& partner, const std::string& denominazione) {
  base.execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " TipoGiustif, Descrizione, Data, NumFattura, Riferimento, DataQuietanza,"
      " ImportoTotaleEuro, PartnerCodFiscale, PartnerDenom) VALUES ('A', 123, ?1, ?2, ?3,"
      " ?4, '2008-02-01', 'F' || ?1, 'Fornitore', ?5, 1000, ?6, ?7)",
      {progr, annualita, tipo == 0 ? Variant(Null{}) : Variant(tipo), descrizione,
       quietanza.empty() ? Variant(Null{}) : Variant(quietanza),
       partner.empty() ? Variant(Null{}) : Variant(partner),
       denominazione.empty() ? Variant(Null{}) : Variant(denominazione)});
}
inline void quota(db::Connection& base, const std::string& progr, const std::string& annualita,
                  long long attivita, const std::string& voce, int sottoVoce, double euro,
                  double riconosciuto = 0) {
  base.execute(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, RiconosciutoQuotaParte)"
      " VALUES ('A', 123, ?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      {progr, annualita, attivita, voce, sottoVoce, euro, riconosciuto});
}
// The fixture's dossier (above) into the database `base`.
inline void riempiPraticaDiProva(db::Connection& base) {
  base.execute("DELETE FROM TipoGiustif");
  base.execute(
      "INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'), (2, 'Busta paga'),"
      " (3, 'Altro'), (4, 'Nota di credito')");
  base.execute(
      "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'Ente Aurora')");
  base.execute(
      "INSERT INTO Direttiva (CodDiret, AnnGest, AssocMacrovoci) VALUES (60, '2008', 'N')");
  base.execute(
      "INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('a', 'Docenza'),"
      " ('b', 'Materiali'), ('e', 'Costi indiretti'), ('l', 'Indiretti raggruppati'),"
      " ('m', 'Personale')");
  base.execute(
      "INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione, AssocVoceSpesa)"
      " VALUES ('a', 1, 'Docenti interni', ''), ('a', 2, 'Docenti esterni', ''),"
      " ('b', 1, 'Dispense', ''), ('e', 31, 'CIF', '')");
  base.execute(
      "INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
      " CostoIndirettoFunzionamento) VALUES (60, '2008', 'a', 'N'), (60, '2008', 'b', 'N'),"
      " (60, '2008', 'e', 'S')");
  corso(base, 501, "12/2008", "Saldatura");
  corso(base, 502, "12/2008", "Contabilità");
  corso(base, 503, "13/2008", "Altra pratica");
  documento(base, "000001", "9999", 1, "Aula", "2008-03-05", "", "");
  documento(base, "000002", "9999", 1, "Carta", "", "", "");
  documento(base, "000003", "9999", 4, "Storno aula", "2008-04-01", "", "");
  documento(base, "000004", "9999", 1, "Docente partner", "2008-05-02", "PRTNR01", "Partner Uno");
  documento(base, "000005", "9999", 3, DescrizioneConMarkup, "2008-06-30", "", "");
  documento(base, "000000", "2008", 0, "Insieme dei C.I.F. 2008", "2008-12-31", "", "");
  quota(base, "000001", "9999", 501, "a", 1, 300);
  quota(base, "000003", "9999", 501, "a", 1, 50);
  quota(base, "000002", "9999", 501, "b", 1, 100);
  quota(base, "000005", "9999", 501, "b", 1, 25.5);
  quota(base, "000004", "9999", 501, "a", 2, 200);
  quota(base, "000001", "9999", 502, "a", 1, 150);
  quota(base, "000001", "9999", 503, "a", 1, 999);
  quota(base, "000000", "2008", 501, "e", 31, 40, 30);
}

// The test dossier as the working one, as the print window reads it.
inline void praticaDiLavoro() {
  auto& s = stato();
  s.gGrupOpe = "A";
  s.gOperatore = "123";
  s.gCodDiret = 60;
  s.gAnnGest = "2008";
  s.gNumPratica = "12/2008";
  s.gNumDetermina = "D12";
  s.gDataDetermina = "01/02/2008";
  s.gAnnoFormativo = "2008/2009";
  s.gPostazione = "SRV";
}

}  // namespace prova

class ConPraticaDiProva : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    auto& s = stato();
    s.gPercorsoDB = connessione().path().string();
    report::setReportOutput(&uscita);
    prova::riempiPraticaDiProva(connessione());

    criteri.grupOpe = "A";
    criteri.operatore = "123";
    criteri.codDiret = 60;
    criteri.annGest = "2008";
    criteri.numPratica = "12/2008";
    criteri.numDetermina = "D12";
    criteri.dataDetermina = "01/02/2008";
    criteri.annoFormativo = "2008/2009";
    criteri.postazione = "SRV";
    criteri.corsoScelto = reports::TutteLeAttivita;
    criteri.tutte = true;
    opzioni.destinazione = DestinazioneStampa::Pdf;
    opzioni.cartellaPdf = pdf.path();
  }
  void TearDown() override {
    report::setReportOutput(nullptr);
    ConBaseDati::TearDown();
  }

  static void corso(long long id, const std::string& pratica, const std::string& nome) {
    prova::corso(connessione(), id, pratica, nome);
  }
  static void documento(const std::string& progr, const std::string& annualita, int tipo,
                        const std::string& descrizione, const std::string& quietanza,
                        const std::string& partner, const std::string& denominazione) {
    prova::documento(connessione(), progr, annualita, tipo, descrizione, quietanza, partner,
                     denominazione);
  }
  static void quota(const std::string& progr, const std::string& annualita, long long attivita,
                    const std::string& voce, int sottoVoce, double euro, double riconosciuto = 0) {
    prova::quota(connessione(), progr, annualita, attivita, voce, sottoVoce, euro, riconosciuto);
  }
  // Groups the sub-items of 'a' under the macro-item 'm' and the CIF sub-item under 'l'.
  static void raggruppaSottoVoci() {
    esegui("UPDATE SottoVociSpesa SET AssocVoceSpesa = 'm' WHERE CodVoceSpesa = 'a'");
    esegui("UPDATE SottoVociSpesa SET AssocVoceSpesa = 'l' WHERE CodVoceSpesa = 'e'");
  }
  static std::string tabella(const std::string& nome) {
    std::string t;
    for (const auto& r : righe("SELECT * FROM " + nome + " ORDER BY 1, 2, 3"))
      for (const auto& c : r) t += c + "|";
    return t;
  }

  // The text of a PDF file, as pdftotext reads it.
  static std::string testoPdf(const std::filesystem::path& file, bool layout = false) {
    const std::string comando =
        std::string("pdftotext ") + (layout ? "-layout " : "") + "'" + file.string() + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> uscita(popen(comando.c_str(), "r"), pclose);
    std::string testo;
    char buffer[4096];
    std::size_t letti;
    while (uscita && (letti = fread(buffer, 1, sizeof buffer, uscita.get())) > 0)
      testo.append(buffer, letti);
    // The PDF draws "fi" as one glyph, which pdftotext reads back as U+FB01.
    for (std::size_t i; (i = testo.find("\xEF\xAC\x81")) != std::string::npos;)
      testo.replace(i, 3, "fi");
    return testo;
  }
  // Pages of a PDF file, as pdfinfo counts them.
  static int paginePdf(const std::filesystem::path& file) {
    const std::string comando = "pdfinfo '" + file.string() + "' | sed -n 's/^Pages: *//p'";
    std::unique_ptr<FILE, int (*)(FILE*)> uscita(popen(comando.c_str(), "r"), pclose);
    int pagine = 0;
    if (uscita && std::fscanf(uscita.get(), "%d", &pagine) != 1) pagine = 0;
    return pagine;
  }

  report::RecordingReportOutput uscita;
  TempFolder pdf;
  reports::CriteriStampaQuote criteri;
  reports::OpzioniStampa opzioni;
};

}  // namespace vordan::testing
