#include "platform/text/case.h"
#include "reports/esiti_controlli.h"

#include <cctype>
#include <exception>
#include <optional>
#include <system_error>

#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/date.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"
#include "platform/transfer/transfer_control.h"
#include "server/classifica_risposta.h"
#include "server/corpo_richiesta.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/pacchetto_scarico.h"
#include "server/stato_richiesta.h"

namespace vordan::reports {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConnessione = "CONNESSIONE";
constexpr const char* kSezioneProva = "scaricoTEST";
constexpr const char* kServizio = "GIUST_NON_AMMISSIBILI";
constexpr const char* kPonte = "SERVIZIOPONTE";
// Fields 0 to 12 of a record line are read; a line with fewer was cut short.
constexpr std::size_t kCampiLetti = 13;

bool contiene(std::string_view testo, std::string_view cercato) {
  return testo.find(cercato) != std::string_view::npos;
}

// The fields of a record line: the first character opens field 0 and every "#,#" closes
// one field and opens the next (the format has no escaping).
std::size_t contaCampi(std::string_view riga) {
  std::size_t campi = 1;
  for (auto da = riga.find("#,#"); da != std::string_view::npos; da = riga.find("#,#", da + 3))
    ++campi;
  return campi;
}

[[noreturn]] void rigaNonValida(long numero, const std::string& motivo) {
  throw RuntimeError(13, "Il file " + std::string(FileGiustificativiControllati) +
                             " non è valido alla riga " + std::to_string(numero) + ": " +
                             motivo + ". Nessun esito è stato caricato.");
}

// The document type of field 1 as a number; 0 when it is none.
int tipoDelCampo(std::string_view testo) {
  const std::string_view t = text::trimBlanks(testo);
  if (t.empty() || t.size() > 2) return 0;
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The first document the line names, in the order the documents were written: its row id
// and its stored outcome, or nothing.
struct DocumentoTrovato {
  std::int64_t rowid = 0;
  std::string ammissibile;
};

std::optional<DocumentoTrovato> primoDocumento(db::Connection& c, const std::string& condizione,
                                               const std::vector<Variant>& valori) {
  db::Statement cerca =
      c.prepare("SELECT rowid, Ammissibile FROM ElencoGiustif WHERE " + condizione + " ORDER BY rowid");
  cerca.bindAll(valori);
  if (!cerca.step()) return std::nullopt;
  DocumentoTrovato d;
  d.rowid = static_cast<std::int64_t>(cerca.column(0).number());
  d.ammissibile = ConvertiInTesto(cerca.column(1), "str");
  return d;
}

std::optional<DocumentoTrovato> documentoDellaRiga(db::Connection& c, const CampiRecord& campi,
                                                   const DocumentoConcorde& concorde, long numero) {
  // The number only when the stored document agrees with the examined one; numbers are
  // given by each workstation, so another document may bear it.
  if (concorde && concorde(campi))
    return primoDocumento(c, "ProgrGiustificativo = ?", {campi[0]});
  const int tipo = tipoDelCampo(campi[1]);
  if (tipo < 1 || tipo > 4) return std::nullopt;  // a type of no lookup: skipped
  const auto data = parseDdMmYyyy(campi[4]);
  if (!data) rigaNonValida(numero, "la data '" + campi[4] + "' non è una data gg/mm/aaaa");
  switch (tipo) {
    case 1:
    case 4:
      return primoDocumento(c, "NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ?",
                            {campi[2], Variant(*data), campi[6]});
    case 2:
      return primoDocumento(
          c, "Descrizione = ? AND Data = ? AND Riferimento_CodFisc = ? AND Riferimento = ?",
          {campi[3], Variant(*data), campi[6], campi[5]});
    default:
      return primoDocumento(c, "Descrizione = ? AND Data = ?", {campi[3], Variant(*data)});
  }
}

// The developer's stand-in for an examined document that is not in the database: a
// document of the current operator as the line describes it, for 1000 euro, whose outcome
// columns stay unset. The date was checked by the lookup.
void aggiungiDocumentoDiProva(db::Connection& c, const CampiRecord& campi, int tipo,
                              const std::string& numero) {
  const Variant data(*parseDdMmYyyy(campi[4]));
  const Variant numFattura = tipo == 1 || tipo == 4 ? Variant(campi[2]) : Variant(Null{});
  c.execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione,"
      " NumFattura, Data, Riferimento_CodFisc, Riferimento, DataQuietanza, ImponibileTot, ImportoTotale,"
      " ImponibileTotEuro, ImportoTotaleEuro, IVATot, IVATotEuro, AltriOneri, AltriOneriEuro,"
      " ImportoParziale, ImportoParzialeEuro, CodPag, AltroPag, PartnerCodFiscale, PartnerDenom,"
      " CostoIndirettoFunzionamento, DocumentoVidimato, AnnualitaCif)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?7, 1936270, 1936270, 1000, 1000, 0, 0, 0, 0, 0, 0,"
      " 1, '', '', '', 'N', 0, '9999')",
      {stato().gGrupOpe, std::string(text::trimBlanks(stato().gOperatore)), numero,
       static_cast<std::int64_t>(tipo), campi[3], numFattura, data, campi[6], campi[5]});
}

// The file, once loaded or refused, is kept under CAR for whoever needs to see it later.
void sposta(const fs::path& file, const char* destinazione) {
  SpostaFile(file, file.parent_path() / destinazione, text::Links::Replace);
}

}  // namespace

std::string EsitoCaricamentoEffettuato(long variati) {
  return "Caricamento Effettuato: il numero giustificativi NON-Ammissibili è pari a " +
         std::to_string(variati);
}

RichiestaEsiti ComponiRichiestaEsiti(const std::string& numPratica, bool prova) {
  StatoGlobale& s = stato();
  RichiestaEsiti r;
  if (prova) {
    s.gServizioURL = LeggiIndirizzo(kSezioneProva, kServizio);
    r.indirizzo = s.gServizioURL;
    r.corpo = CorpoRichiesta({{"v_pratica", numPratica}, {"v_flagTest", "ScaricoTest"}});
  } else {
    const std::string servizio = LeggiIndirizzoServizio(kConnessione, kServizio);
    r.indirizzo = LeggiIndirizzo(kConnessione, kPonte);
    r.corpo = CorpoPonte(servizio, {{"v_pratica", numPratica}, {"v_flagTest", "Produzione"}});
  }
  s.gCorpoRichiesta = r.corpo;
  return r;
}

RispostaEsiti ClassificaRispostaEsiti(const StatoRichiesta& stato) {
  const std::string& risposta = stato.risposta;
  if (ContienePaginaHtml(risposta, TestHtml::InizioTag)) return RispostaEsiti::PaginaErrore;
  if (!stato.riuscita() || contiene(text::toUpper(risposta), "ERRORE:") ||
      contiene(risposta, "ERRORE nel collegamento"))
    return RispostaEsiti::Errore;
  if (contiene(risposta, "NESSUN PERIODO STAMPATO")) return RispostaEsiti::NessunCampione;
  return RispostaEsiti::Pacchetto;
}

CaricamentoEsiti CaricaGiustificativiControllati(db::Connection& c, const fs::path& file,
                                                 const DocumentoConcorde& concorde,
                                                 const ProssimoNumero& prossimo) {
  CaricamentoEsiti esito;
  try {
    // One unit of work: a line that cannot be loaded leaves every document as it was, so
    // the download can simply be run again.
    db::Transaction transazione(c);
    // A bundle that did not bring the file fails here, with the run time's own error.
    text::TextReader lettore(file);
    CampiRecord campi;
    db::Statement scrivi = c.prepare(
        "UPDATE ElencoGiustif SET Ammissibile = ?, AmmissibileNote = ?, Verificato = 'S'"
        " WHERE rowid = ?");
    long numero = 0;
    while (!lettore.eof()) {
      const std::string riga = lettore.readLine();
      ++numero;
      if (text::trimBlanks(riga).empty()) continue;
      if (riga.front() != '#' || contaCampi(riga) < kCampiLetti)
        rigaNonValida(numero, "la riga è incompleta");
      try {
        ScomponiRecord(riga, campi);
      } catch (const RuntimeError&) {
        rigaNonValida(numero, "la riga è incompleta");
      }
      ++esito.esaminati;
      // The offices' "S" on an examined document means it was found not admissible.
      std::string& esitoUfficio = campi[11];
      if (esitoUfficio == "S") esitoUfficio = "N";
      const auto documento = documentoDellaRiga(c, campi, concorde, numero);
      if (!documento) {
        ++esito.nonTrovati;
        const int tipo = tipoDelCampo(campi[1]);
        if (ModalitaDebug() && prossimo && tipo >= 1 && tipo <= 4)
          aggiungiDocumentoDiProva(c, campi, tipo, prossimo());
        continue;
      }
      if (documento->ammissibile != esitoUfficio) ++esito.variati;
      scrivi.execute({esitoUfficio, campi[12], Variant(documento->rowid)});
    }
    transazione.commit();
    esito.riuscito = true;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    esito = {};
    esito.errore = errore.descrizione;
    try {
      sposta(file, FileEsitiScartati);
    } catch (const std::exception&) {
      // The load's failure is what the user is told; the file stays where it was.
    }
    return esito;
  }
  try {
    sposta(file, FileEsitiCaricati);
  } catch (const std::exception&) {
    // The outcomes are in the database; a file left behind is replaced by the next download.
  }
  return esito;
}

std::string AcquisisciEsitiControlli(db::Connection& c, FinestraEsiti& f,
                                     const std::string& numPratica,
                                     const DocumentoConcorde& concorde,
                                     const ProssimoNumero& prossimo) {
  auto attesa = [&](bool visibile) {
    if (f.mostraAttesa) f.mostraAttesa(visibile);
  };
  forms::ScopedHourglass clessidra;
  clessidra.off();
  try {
    bool prova = false;
    if (ModalitaDebug())
      prova = forms::MsgBox("Vuoi scaricare dal DB di test 817A?", forms::Buttons::YesNo,
                            forms::Icon::None, "Scegli il DB") == forms::Answer::Yes;
    const RichiestaEsiti richiesta = ComponiRichiestaEsiti(numPratica, prova);
    PreparaTrasferimento(f.Inet, f.risposta);
    attesa(true);
    clessidra.on();
    InviaEAttendi(f.Inet, richiesta.indirizzo, richiesta.corpo);
    if (f.barra) f.barra(1);

    const RispostaEsiti classe = ClassificaRispostaEsiti(f.risposta);
    std::string esito;
    switch (classe) {
      case RispostaEsiti::NessunCampione:
        clessidra.off();
        attesa(false);
        esito = EsitoNessunCampione;
        break;
      case RispostaEsiti::Pacchetto: {
        clessidra.off();
        attesa(false);
        const fs::path cartella = stato().gCartellaProgramma;
        const fs::path pacchetto = cartella / FileRispostaEsiti;
        text::writeAllText(pacchetto, f.risposta.risposta + "\r\n");
        // A file a bundle without it would leave from an earlier download must not be
        // loaded as this dossier's, whatever the case of its name.
        std::error_code ec;
        while (const auto vecchio = text::findFileNoCase(cartella, FileGiustificativiControllati))
          if (!fs::remove(*vecchio, ec)) break;
        attesa(true);
        ScomponiPacchettoScarico(pacchetto);
        attesa(false);
        MsgDebug("Se si vuole intervenire sul file di testo " + stato().gCartellaProgramma +
                 FileRispostaEsiti +
                 " per modificarlo ai fini dei test, occorre intervenire ora (prima di chiudere "
                 "questo messaggio).");
        fs::remove(pacchetto, ec);
        // The bundle names its file as the server spells it; names in the program folder are
        // found without regard to case, as on the workstations the server writes for.
        const fs::path controllati = text::findFileNoCase(cartella, FileGiustificativiControllati)
                                         .value_or(cartella / FileGiustificativiControllati);
        const CaricamentoEsiti caricamento =
            CaricaGiustificativiControllati(c, controllati, concorde, prossimo);
        if (caricamento.riuscito) {
          esito = EsitoCaricamentoEffettuato(caricamento.variati);
        } else {
          forms::MsgBox(caricamento.errore);
          esito = EsitoCaricamentoFallito;
        }
        break;
      }
      case RispostaEsiti::PaginaErrore:
      case RispostaEsiti::Errore:
        if (classe == RispostaEsiti::PaginaErrore)
          GestisciPaginaErrore(f.risposta.risposta, true);
        else
          MessaggioErroreServer(f.risposta.risposta);
        clessidra.off();
        forms::DoEvents();
        f.risposta.risposta.clear();
        attesa(false);
        esito = EsitoScaricoFallito;
        break;
    }
    return esito;
  } catch (...) {
    (void)erroreCorrente();
    clessidra.off();
    attesa(false);
    return EsitoAcquisizioneFallita;
  }
}

}  // namespace vordan::reports
