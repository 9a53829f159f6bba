// The generations of the stored queries. Every structure step that adds columns a query
// must show writes the query anew; the texts in force on an older database are the current
// ones less the columns (and the join conditions) of the steps it has not had. Each
// generation is therefore written as what its step changes in the one before, and worked
// out from the current query: the two cannot drift apart.
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "database/generazioni_query.h"
#include "database/nomi.h"
#include "database/queries.h"
#include "database/queries_comuni.h"

namespace vordan::database {

namespace {

using Passo = PassoStruttura;

// What one step changes in a query: the columns its generation adds to the select list of
// the one before, and how the FROM clause before the step follows from the one after it.
struct Cambio {
  Passo passo;
  std::vector<std::string> aggiunte;
  std::function<std::string(const std::string&)> sorgentePrima;
};

struct Storia {
  std::optional<Passo> creazione;  // the step that creates it; none: every database has it
  std::vector<Cambio> cambi;       // in ladder order
};

std::string senza(std::string testo, std::string_view pezzo) {
  const auto inizio = testo.find(pezzo);
  if (inizio == std::string::npos)
    throw std::logic_error("Generazione di query: manca \"" + std::string(pezzo) + "\"");
  return testo.erase(inizio, pezzo.size());
}

std::string conDopo(std::string testo, std::string_view punto, std::string_view aggiunta) {
  const auto inizio = testo.find(punto);
  if (inizio == std::string::npos)
    throw std::logic_error("Generazione di query: manca \"" + std::string(punto) + "\"");
  return testo.insert(inizio + punto.size(), aggiunta);
}

// The documents met on their CIF year as well: from 3.2.0 in QryRiepilogo, only in the
// 3.2.0 generation of QryRiepilogoR (the later ones meet every pool document of the year).
constexpr std::string_view kAnnoRiepilogo =
    "QryTipoGiustificativi.AnnualitaCif = GiustifCorsi.AnnualitaCif AND ";
constexpr std::string_view kNumeroR =
    "QryTipoGiustificativi.ProgrGiustificativo = GiustifCorsi.ProgrGiustificativo";
constexpr std::string_view kAnnoR =
    " AND QryTipoGiustificativi.AnnualitaCif = GiustifCorsi.AnnualitaCif";

std::vector<Cambio> cambiTipoGiustificativi() {
  return {{Passo::DB310, {"ElencoGiustif.DocumentoVidimato"}, {}},
          {Passo::DB320, {"ElencoGiustif.AnnualitaCif"}, {}},
          {Passo::PartnerDelega, {"ElencoGiustif.PartnerCodFiscale", "ElencoGiustif.PartnerDenom"}, {}},
          {Passo::DB355,
           {"ElencoGiustif.Ammissibile", "ElencoGiustif.AmmissibileNote", "ElencoGiustif.Verificato"},
           {}}};
}

std::vector<std::string> colonneAmmissibilita() {
  return {"QryTipoGiustificativi.Ammissibile", "QryTipoGiustificativi.AmmissibileNote",
          "QryTipoGiustificativi.Verificato"};
}

std::vector<Cambio> cambiRiepilogo() {
  return {{Passo::DB310,
           {"SommaVociCorsi.SommaRiconosciuto", "GiustifCorsi.RiconosciutoQuotaParte",
            "GiustifCorsi.TotDocumentiCif", "QryTipoGiustificativi.DocumentoVidimato",
            "GiustifCorsi.TXconR1", "SommaVociCorsi.TotDocVid", "SommaVociCorsi.TotGenerale",
            "SommaVociCorsi.TotGenRiconosciuto"},
           {}},
          {Passo::DB320,
           {"GiustifCorsi.AnnualitaCif"},
           [](const std::string& s) { return senza(s, kAnnoRiepilogo); }},
          {Passo::PartnerDelega,
           {"GiustifCorsi.QPdelegata", "QryTipoGiustificativi.PartnerCodFiscale",
            "QryTipoGiustificativi.PartnerDenom"},
           {}},
          {Passo::DB355, colonneAmmissibilita(), {}}};
}

std::vector<Cambio> cambiRiepilogoR() {
  return {{Passo::DB310, {"GiustifCorsi.RiconosciutoQuotaParte", "GiustifCorsi.TXconR1"}, {}},
          {Passo::DB320,
           {"GiustifCorsi.AnnualitaCif"},
           [](const std::string& s) { return senza(s, kAnnoR); }},
          {Passo::PartnerDelega,
           {"GiustifCorsi.QPdelegata", "QryTipoGiustificativi.PartnerCodFiscale",
            "QryTipoGiustificativi.PartnerDenom"},
           [](const std::string& s) { return conDopo(s, kNumeroR, kAnnoR); }},
          {Passo::DB355, colonneAmmissibilita(), {}}};
}

std::vector<Cambio> cambiRiepilogoCIFSede() {
  return {{Passo::DB310, {"SubTotaliQP.IdPostazione", "GiustifSede.Contatore"}, {}},
          {Passo::DB320, {"GiustifSede.AnnualitaCif", "SubTotaliQP.TotaleAnnualita"}, {}}};
}

// QryCorsiComp shows every column of Corsi: each step that adds some shows them too.
std::vector<Cambio> cambiCorsiComp(const std::vector<SegnoStruttura>& segniTabelle) {
  std::map<Passo, std::vector<std::string>> perPasso;
  for (const auto& s : segniTabelle)
    if (s.oggetto == SegnoStruttura::Oggetto::Colonna && stessoNome(s.tabella, "Corsi") &&
        !s.colonnaPrima)
      perPasso[s.passo].push_back("Corsi." + s.nome);
  std::vector<Cambio> cambi;
  for (auto& [passo, colonne] : perPasso) cambi.push_back({passo, std::move(colonne), {}});
  return cambi;
}

// The tables named after FROM and JOIN.
std::vector<std::string> tabelleLette(const std::string& sorgente) {
  std::vector<std::string> tabelle;
  for (std::string_view parola : {"FROM ", "JOIN "}) {
    for (auto i = sorgente.find(parola); i != std::string::npos; i = sorgente.find(parola, i + 1)) {
      const auto inizio = i + parola.size();
      tabelle.push_back(sorgente.substr(inizio, sorgente.find(' ', inizio) - inizio));
    }
  }
  return tabelle;
}

// The select list (the "Table.Col" references) and the FROM clause of a view that
// vista() wrote.
struct Scomposta {
  std::vector<std::string> riferimenti;
  std::string sorgente;
};

Scomposta scomponi(const db::QueryDef& q) {
  constexpr std::string_view kSelect = "SELECT ";
  const auto from = q.sql.find(" FROM ");
  if (q.sql.rfind(kSelect, 0) != 0 || from == std::string::npos)
    throw std::logic_error("Query non scomponibile: " + q.name);
  Scomposta s;
  s.sorgente = q.sql.substr(from + 1);
  const std::string elenco = q.sql.substr(kSelect.size(), from - kSelect.size());
  for (std::size_t inizio = 0;;) {
    const auto fine = elenco.find(", ", inizio);
    const std::string voce = elenco.substr(inizio, fine - inizio);
    s.riferimenti.push_back(voce.substr(0, voce.find(" AS ")));
    if (fine == std::string::npos) break;
    inizio = fine + 2;
  }
  return s;
}

Storia storiaDi(const db::QueryDef& q, const std::vector<SegnoStruttura>& segniTabelle) {
  Storia storia;
  if (stessoNome(q.name, "QryTipoGiustificativi")) storia.cambi = cambiTipoGiustificativi();
  if (stessoNome(q.name, "QryRiepilogo")) storia.cambi = cambiRiepilogo();
  if (stessoNome(q.name, "QryRiepilogoR")) storia.cambi = cambiRiepilogoR();
  if (stessoNome(q.name, "QryRiepilogoCIFSede")) storia.cambi = cambiRiepilogoCIFSede();
  if (stessoNome(q.name, "QrySubTotaliQP"))
    storia.cambi = {{Passo::DB310, {"SubTotaliQP.IdPostazione"}, {}}};
  if (stessoNome(q.name, "QryCorsiComp")) storia.cambi = cambiCorsiComp(segniTabelle);
  // Made with the work table of the grouped print, by the partner step.
  if (stessoNome(q.name, "QryRiepilogoAssoc")) storia.creazione = Passo::PartnerDelega;
  // A query cannot be older than the tables it reads.
  for (const auto& t : tabelleLette(scomponi(q).sorgente))
    for (const auto& s : segniTabelle)
      if (s.oggetto == SegnoStruttura::Oggetto::Tabella && stessoNome(s.tabella, t) &&
          (!storia.creazione || *storia.creazione < s.passo))
        storia.creazione = s.passo;
  return storia;
}

void togli(std::vector<std::string>& riferimenti, const std::string& nome, const std::string& r) {
  const auto trovato = std::find_if(riferimenti.begin(), riferimenti.end(),
                                    [&](const std::string& x) { return stessoNome(x, r); });
  if (trovato == riferimenti.end())
    throw std::logic_error("Generazione di " + nome + ": colonna sconosciuta " + r);
  riferimenti.erase(trovato);
}

// The query with the changes of the steps `fatto` accepts; nullopt when the step that
// creates it is not among them.
std::optional<db::QueryDef> generazione(std::string_view nome,
                                        const std::vector<SegnoStruttura>& segniTabelle,
                                        const std::function<bool(Passo)>& fatto) {
  const db::QueryDef& corrente = query(nome);
  const Storia storia = storiaDi(corrente, segniTabelle);
  if (storia.creazione && !fatto(*storia.creazione)) return std::nullopt;
  Scomposta s = scomponi(corrente);
  for (auto c = storia.cambi.rbegin(); c != storia.cambi.rend(); ++c) {
    if (fatto(c->passo)) continue;
    for (const auto& r : c->aggiunte) togli(s.riferimenti, corrente.name, r);
    if (c->sorgentePrima) s.sorgente = c->sorgentePrima(s.sorgente);
  }
  return vista(corrente.name, s.riferimenti, s.sorgente);
}

SegnoStruttura segnoQuery(Passo passo, const std::string& nome, std::optional<std::string> prima) {
  SegnoStruttura s;
  s.passo = passo;
  s.oggetto = SegnoStruttura::Oggetto::Query;
  s.tabella = nome;
  s.sqlPrima = std::move(prima);
  return s;
}

}  // namespace

std::vector<SegnoStruttura> segniQuery(const std::vector<SegnoStruttura>& segniTabelle) {
  std::vector<SegnoStruttura> segni;
  for (const auto& q : queryCorrenti()) {
    const Storia storia = storiaDi(q, segniTabelle);
    if (storia.creazione) segni.push_back(segnoQuery(*storia.creazione, q.name, std::nullopt));
    for (const auto& c : storia.cambi) {
      if (storia.creazione && c.passo <= *storia.creazione) continue;
      const auto prima =
          generazione(q.name, segniTabelle, [&](Passo p) { return p < c.passo; });
      segni.push_back(segnoQuery(c.passo, q.name, prima->sql));
    }
  }
  return segni;
}

db::QueryDef QueryDopo(std::string_view nome, PassoStruttura passo) {
  auto q = generazione(nome, segniTabelle(), [&](Passo p) { return p <= passo; });
  if (!q) throw std::out_of_range("Query non ancora presente: " + std::string(nome));
  return *q;
}

std::optional<db::QueryDef> QueryPrima(std::string_view nome, PassoStruttura passo) {
  return generazione(nome, segniTabelle(), [&](Passo p) { return p < passo; });
}

}  // namespace vordan::database
