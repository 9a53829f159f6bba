#pragma once
// The partner of an expense document: the editor's two commands ("Seleziona", "Rimuovi")
// and the reads behind the partner picker. Neither command writes the database; the
// editor's save stores the two boxes.
#include <functional>
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

// Whether some activity of the dossier, of any type, has a partner.
bool PraticaConPartner(db::Connection& connessione, const std::string& numPratica);

// Whether the dossier has a final statement, a statement R1 or an auditor request on a
// cost share: asked of the database at every call.
bool PraticaBloccataPerPartner(const std::string& numPratica);

// The quoted items of a list written as SQL ("('A','B')"), with doubled quotes read back.
std::vector<std::string> TipiDaElencoSql(const std::string& elenco);

struct AttivitaPartner {
  long idAttivita = 0;
  std::string voce;  // "A - B123-4 - 2009 - 0 - Corso base"
};
// The dossier's activities whose type is among `tipiAttRendiconto` (an SQL list as the
// working state keeps it), ordered by ProgrAttivita, AnnoInizio, ProgrAccorp.
std::vector<AttivitaPartner> CaricaAttivitaPartner(db::Connection& connessione,
                                                   const std::string& numPratica,
                                                   const std::string& tipiAttRendiconto);

struct Partner {
  std::string codFiscale;
  std::string denominazione;
};
std::vector<Partner> PartnerDellAttivita(db::Connection& connessione, long idAttivita);

// The editor's partner boxes as the commands see them.
class EditorPartner {
 public:
  virtual ~EditorPartner() = default;
  virtual std::string partnerCodFiscale() const = 0;  // txtPartnerCodFisc
  virtual void impostaPartner(const std::string& codFiscale, const std::string& denominazione) = 0;
};

// Opens the partner picker and answers the partner chosen (empty after a cancel or close).
using ApriSceltaPartner = std::function<Partner()>;
// The picker window on the working dossier of the working state.
ApriSceltaPartner SceltaPartnerConFinestra(db::Connection& connessione);

// "Seleziona": refuses a dossier without partners or a locked one, with its message;
// otherwise opens the picker and writes a chosen partner into the editor.
void SelezionaPartner(db::Connection& connessione, const std::string& numPratica,
                      EditorPartner& editor, const ApriSceltaPartner& apri);

// "Rimuovi": empties the boxes, unless a partner is shown on a locked dossier.
void RimuoviPartner(const std::string& numPratica, EditorPartner& editor);

}  // namespace vordan::documents
