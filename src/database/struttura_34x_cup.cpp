#include "database/struttura_34x_cup.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errore_intercettato.h"
#include "database/generazioni_gruppi.h"
#include "database/passi_comuni.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"

namespace vordan::database {

namespace {

struct ColonnaPasso {
  const char* tabella;
  const char* colonna;
  // What the rows already there get, when not the column's default text.
  const char* valore = nullptr;
};

// The columns of each step in the order the step adds them. The same lists give the marks
// of the steps, so what a step adds and what an older database lacks cannot drift apart.
const std::vector<ColonnaPasso> kColonneDirettiva = {
    {"Direttiva", "Decentrato"},           {"Direttiva", "StrutturaProgetto"},
    {"Direttiva", "RAmmesso"},             {"Direttiva", "Autocertificato"},
    {"Direttiva", "RilevaAssunzioni"},     {"Direttiva", "GestioneCommittenti"},
    {"Direttiva", "ObbligoChiusura"},      {"Direttiva", "ObbligoGiustificativi"},
    {"Direttiva", "TotContrConsuntivo"},   {"Direttiva", "TotContrRiconosciuto"},
    {"Direttiva", "TipoAttRendiconto"},    {"Direttiva", "DecurtazioneAllievi"}};

const std::vector<ColonnaPasso> kColonneSottoVoci = {{"Direttiva", "ObbligoFineCorso"},
                                                     {"Direttiva", "AssocMacrovoci"},
                                                     {"SottoVociSpesa", "AssocVoceSpesa"}};

// The partner step adds these before it creates the partner and delegation tables...
const std::vector<ColonnaPasso> kColonnePartnerPrima = {{"Direttiva", "FlagForfaitCIF"},
                                                        {"ElencoGiustif", "PartnerCodFiscale"},
                                                        {"ElencoGiustif", "PartnerDenom"},
                                                        // The step closes by flagging 'N'
                                                        // every share without a flag.
                                                        {"GiustifCorsi", "QPdelegata", "N"}};
// ... and these after them.
const std::vector<ColonnaPasso> kColonnePartnerDopo = {
    {"Operatore", "ForfaitCIF"},
    {"SottoVociSpesa", "Delega"},
    {"ElencoGiustif_PROVVI", "PartnerCodFiscale"},
    {"ElencoGiustif_PROVVI", "PartnerDenom"},
    {"GiustifCorsi_PROVVI", "QPdelegata"},
    {"NoteAccredito_PROVVI", "PartnerCodFiscale"},
    {"NoteAccredito_PROVVI", "PartnerDenom"}};

const std::vector<ColonnaPasso> kColonneDB353 = {{"Installazione", "Versione"}};

const std::vector<ColonnaPasso> kColonneDB355 = {{"ElencoGiustif", "Ammissibile"},
                                                 {"ElencoGiustif", "AmmissibileNote"},
                                                 {"ElencoGiustif", "Verificato"}};

const std::vector<ColonnaPasso> kColonneDB356 = {
    {"Corsi", "CodPercorso"}, {"Corsi", "TipoRapporto"}, {"Corsi", "Certificato633"}};

const std::vector<ColonnaPasso> kColonneCorsiCUP = {{"Corsi", "TipoPOR"},
                                                    {"Corsi", "IdOperazione"},
                                                    {"Corsi", "CodiceCUP"},
                                                    {"Corsi", "denOperazione"}};

// The stored queries the partner and 3.5.5 steps write again, in this order.
const std::vector<const char*> kQueryGiustificativi = {"QryTipoGiustificativi", "QryRiepilogo",
                                                       "QryRiepilogoR"};

// The activities with their site show every column of Corsi, as a select of all the
// columns of a table did: the steps that add columns to Corsi show them there too.
constexpr const char* kQueryCorsi = "QryCorsiComp";

// The columns of each run of one table in one change of it, the runs in the list's order.
// The names of the columns added.
std::vector<std::string> aggiungiColonne(db::Connection& connessione,
                                         const std::vector<ColonnaPasso>& colonne) {
  std::vector<std::string> aggiunte;
  for (auto inizio = colonne.begin(); inizio != colonne.end();) {
    std::vector<passi::ColonnaCorrente> nuove;
    auto c = inizio;
    for (; c != colonne.end() && std::string_view(c->tabella) == inizio->tabella; ++c) {
      std::optional<Variant> valore;
      if (c->valore) valore = Variant(std::string(c->valore));
      nuove.push_back({c->colonna, passi::RigheEsistenti::TestoPredefinito, valore});
    }
    for (std::string& nome : passi::aggiungiColonneCorrenti(connessione, inizio->tabella, nuove))
      aggiunte.push_back(std::move(nome));
    inizio = c;
  }
  return aggiunte;
}

bool tra(const std::vector<std::string>& nomi, std::string_view nome) {
  for (const std::string& n : nomi)
    if (n == nome) return true;
  return false;
}

// A stored query the step writes: made again when the database has lost it, so the forms
// that read it keep working.
void scriviQuery(db::Connection& connessione, std::string_view nome, PassoStruttura passo) {
  passi::impostaGenerazioneQuery(connessione, nome, passo, passi::ScritturaQuery::CreaOSostituisce);
}

void impostaVersione(db::Connection& connessione, int versione) {
  connessione.execute("UPDATE Installazione SET Versione = ?1", {Variant(versione)});
}

// The summary query over the work copy is always made again. A failure of its own is
// reported here and does not stop the step: the query is made again at the next print.
void creaQryRiepilogoAssoc(db::Connection& connessione) {
  passi::eseguiPassoStruttura(
      connessione,
      [&] {
        scriviQuery(connessione, "QryRiepilogoAssoc", PassoStruttura::PartnerDelega);
      },
      {[](const ErroreIntercettato& errore) {
         return passi::AvvisoErrore{"Errore in Crea_QryRiepilogoAssoc - " +
                                        std::to_string(errore.numero) + " - " + errore.descrizione,
                                    forms::Icon::None,
                                    {}};
       },
       passi::RipresaInDebug::Nessuna});
}

// The message naming a table; the three directive-family steps all name Direttiva, whichever
// table they were changing.
passi::TrappolaPasso trappolaTabella(const char* tabella) {
  return {[tabella](const ErroreIntercettato& e) {
            return passi::AvvisoErrore{passi::messaggioErroreTabella(e, tabella),
                                       forms::Icon::None,
                                       {}};
          },
          passi::RipresaInDebug::ChiedeResume};
}

passi::TrappolaPasso trappolaVersione() {
  return {passi::avvisoNumeroDescrizione, passi::RipresaInDebug::NelMessaggio};
}

void segniColonne(std::vector<SegnoStruttura>& segni, PassoStruttura passo,
                  const std::vector<ColonnaPasso>& colonne) {
  for (const auto& c : colonne)
    segni.push_back({passo, SegnoStruttura::Oggetto::Colonna, c.tabella, c.colonna, {}, {}, {}});
}

void segnoTabella(std::vector<SegnoStruttura>& segni, PassoStruttura passo, const char* tabella) {
  segni.push_back({passo, SegnoStruttura::Oggetto::Tabella, tabella, {}, {}, {}, {}});
}

// The null fill of the partner step. A column the step has just added already holds its
// value in every row (the documents' empty partner texts, the shares' 'N'), so its table is
// not read again: each pass would read every row of the table for nothing.
void aggiornaValoriNull345(db::Connection& connessione, const std::vector<std::string>& aggiunte) {
  if (!tra(aggiunte, "PartnerCodFiscale"))
    connessione.execute(
        "UPDATE ElencoGiustif SET PartnerCodFiscale = '', PartnerDenom = '' "
        "WHERE PartnerCodFiscale IS NULL");
  if (!tra(aggiunte, "QPdelegata"))
    connessione.execute(
        "UPDATE GiustifCorsi SET QPdelegata = 'N' WHERE QPdelegata IS NULL OR QPdelegata = ''");
}

}  // namespace

std::vector<SegnoStruttura> segniStruttura34xCUP() {
  std::vector<SegnoStruttura> segni;
  segniColonne(segni, PassoStruttura::Direttiva, kColonneDirettiva);
  segniColonne(segni, PassoStruttura::SottoVoci, kColonneSottoVoci);
  segnoTabella(segni, PassoStruttura::PartnerDelega, "GiustifCorsiAssoc");
  segniColonne(segni, PassoStruttura::PartnerDelega, kColonnePartnerPrima);
  segnoTabella(segni, PassoStruttura::PartnerDelega, "CorsiPartner");
  segnoTabella(segni, PassoStruttura::PartnerDelega, "CorsiVociDelega");
  segniColonne(segni, PassoStruttura::PartnerDelega, kColonnePartnerDopo);
  segnoTabella(segni, PassoStruttura::DB351, "ConvenzioneSceltaCIFAnnualita");
  segnoTabella(segni, PassoStruttura::DB351, "VariazioneSceltaCIFAnnualita");
  segniColonne(segni, PassoStruttura::DB353, kColonneDB353);
  segniColonne(segni, PassoStruttura::DB355, kColonneDB355);
  segnoTabella(segni, PassoStruttura::DB355, "PraticheATS");
  segniColonne(segni, PassoStruttura::DB356, kColonneDB356);
  segniColonne(segni, PassoStruttura::CorsiCUP, kColonneCorsiCUP);
  return segni;
}

void AggiornaValoriNull345(db::Connection& connessione) {
  aggiornaValoriNull345(connessione, {});
}

void CreaTabellaGiustifCorsiAssoc(db::Connection& connessione) {
  // Its rows are a print's work copy: nothing of them is kept.
  if (db::tableExists(connessione, "GiustifCorsiAssoc"))
    db::dropTable(connessione, "GiustifCorsiAssoc");
  passi::creaTabellaCorrente(connessione, "GiustifCorsiAssoc");
  creaQryRiepilogoAssoc(connessione);
}

void CreaTabellaCorsiPartner(db::Connection& connessione) {
  passi::creaTabellaCorrente(connessione, "CorsiPartner");
}

void CreaTabellaCorsiVociDelega(db::Connection& connessione) {
  passi::creaTabellaCorrente(connessione, "CorsiVociDelega");
}

void CreaTabellaConvenzioneSceltaCIF(db::Connection& connessione) {
  passi::creaTabellaCorrente(connessione, "ConvenzioneSceltaCIFAnnualita");
}

void CreaTabellaVariazioneSceltaCIF(db::Connection& connessione) {
  passi::creaTabellaCorrente(connessione, "VariazioneSceltaCIFAnnualita");
}

void CreaTabellaPraticheATS(db::Connection& connessione) {
  passi::creaTabellaCorrente(connessione, "PraticheATS");
}

bool AggiornaStrutturaDirettiva(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione, [&] { aggiungiColonne(connessione, kColonneDirettiva); },
      trappolaTabella("Direttiva"));
}

bool AggiornaStrutturaSottoVoci(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione, [&] { aggiungiColonne(connessione, kColonneSottoVoci); },
      trappolaTabella("Direttiva"));
}

bool AggiornaStrutturaPartnerDelega(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        CreaTabellaGiustifCorsiAssoc(connessione);
        const std::vector<std::string> aggiunte = aggiungiColonne(connessione, kColonnePartnerPrima);
        CreaTabellaCorsiPartner(connessione);
        CreaTabellaCorsiVociDelega(connessione);
        aggiungiColonne(connessione, kColonnePartnerDopo);
        for (const char* nome : kQueryGiustificativi)
          scriviQuery(connessione, nome, PassoStruttura::PartnerDelega);
        aggiornaValoriNull345(connessione, aggiunte);
      },
      trappolaTabella("Direttiva"));
}

bool AggiornaStrutturaDB351(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        CreaTabellaConvenzioneSceltaCIF(connessione);
        CreaTabellaVariazioneSceltaCIF(connessione);
      },
      trappolaVersione());
}

bool AggiornaStrutturaDB353(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        aggiungiColonne(connessione, kColonneDB353);
        impostaVersione(connessione, 353);
      },
      trappolaVersione());
}

bool AggiornaStrutturaDB355(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        aggiungiColonne(connessione, kColonneDB355);
        for (const char* nome : kQueryGiustificativi)
          scriviQuery(connessione, nome, PassoStruttura::DB355);
        CreaTabellaPraticheATS(connessione);
        impostaVersione(connessione, 355);
      },
      trappolaTabella("ElencoGiustif"));
}

bool AggiornaStrutturaDB356(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        aggiungiColonne(connessione, kColonneDB356);
        scriviQuery(connessione, kQueryCorsi, PassoStruttura::DB356);
        impostaVersione(connessione, 356);
      },
      trappolaTabella("Corsi"));
}

bool AggiornaStrutturaCorsiCUP(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        aggiungiColonne(connessione, kColonneCorsiCUP);
        scriviQuery(connessione, kQueryCorsi, PassoStruttura::CorsiCUP);
      },
      trappolaTabella("Corsi"));
}

}  // namespace vordan::database
