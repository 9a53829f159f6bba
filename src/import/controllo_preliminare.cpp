/*
 * Decides whether an import file may be loaded at all, before any of its rows are staged. First
 * the database is copied, then the file name is split into the context's layout, directive, year,
 * practice, group and operator. The practice is checked against the stored courses and their
 * printed or closed states. Last, the file text itself is checked: non-empty, delimited as
 * expected, with the right field counts and ending in the end record. Every refusal is one or more
 * log lines and false; PRIMO_CTRL_File turns any thrown failure into the same. The file helpers
 * are also available on their own.
 */
#include "import/controllo_preliminare.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "core/caratteri_utf8.h"
#include "core/connessioni.h"
#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/primitive_import.h"
#include "import/registro_import.h"
#include "import/testo_import.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan::import {

namespace {

// Logged for any name whose parts cannot be found in order.
const std::string MessaggioNome =
    "Il nome del file deve rispettare il seguente formato:\r\n"
    "Vordan_NumInsta_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper\r\n"
    "UT_Vordan_NumInsta_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper\r\n";

bool numerico(std::string_view testo) { return text::IsNumeric(Variant(std::string(testo))); }

// The year part as a 16-bit whole number (rounded half to even, as the conversion does).
int annoGestione(const std::string& testo) {
  // A value out of range, e.g. "40000", raises Overflow; PRIMO_CTRL_File logs it and refuses the
  // file.
  const double anno = text::Round(text::CDbl(Variant(testo)));
  if (anno < -32768 || anno > 32767) raise(errors::Overflow);
  return static_cast<int>(anno);
}

// The directive part as the database compares it: a number when it reads as one, else
// the text itself (which matches no directive).
Variant direttiva(const std::string& testo) {
  if (numerico(testo)) return text::CDbl(Variant(testo));
  return testo;
}

// Only the first step is taken: true as soon as the query yields one row.
bool haRighe(db::Connection& c, std::string_view sql, const std::vector<Variant>& parametri) {
  auto istruzione = c.prepare(sql);
  istruzione.bindAll(parametri);
  return istruzione.step();
}

// The steps of the check; each failure writes its log entry and answers false.
bool controlla(ContestoImport& ctx, db::Connection& c, const std::string& percorso) {
  // Each refusal below through this writes exactly one log line; the field-count refusal writes
  // several itself.
  const auto fallisce = [&ctx](std::string_view testo) {
    ScriviRigaFileLog(ctx, testo);
    return false;
  };

  ctx.PassoCorrente = "PRIMO_CTRL_File";
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);

  // The copy comes before any other check. When it fails, the user may go on only by answering Yes
  // to having a backup; any other answer refuses the file with no log line.
  if (!Crea_DB_Backup(c, stato().gPercorsoDB)) {
    const forms::Answer risposta = forms::MsgBox(
        "La copia di sicurezza della base dati non è riuscita.\r\n"
        "E' necessario effettuare una copia della base dati 'manualmente'.\r\n"
        "Si dispone già di un backup dei dati?",
        forms::Buttons::YesNo, forms::Icon::None, "Copia di sicurezza DB");
    if (risposta != forms::Answer::Yes) return false;
  }

  const std::string& nome = ctx.NomeFileImport;
  std::size_t prefisso = 0;
  // prefisso is the prefix's length (7 or 10), where NumInsta starts.
  if (IniziaSenzaMaiuscole(nome, "Vordan_")) {
    ctx.TipoTracciato = "Vordan";
    prefisso = 7;
  } else if (IniziaSenzaMaiuscole(nome, "UT_Vordan_")) {
    ctx.TipoTracciato = "UT_Vordan";
    prefisso = 10;
  } else {
    return fallisce(MessaggioNome);
  }

  // NumInsta _ CodDiret _ AnnGest _ NumPrat _ NumProgr . GrupOper CodOper
  const std::size_t fineInsta = nome.find('_', prefisso);
  if (fineInsta == std::string::npos) return fallisce(MessaggioNome);
  const std::size_t fineDiret = nome.find('_', fineInsta + 1);
  if (fineDiret == std::string::npos) return fallisce(MessaggioNome);
  ctx.CodDiretFile = nome.substr(fineInsta + 1, fineDiret - fineInsta - 1);
  const std::size_t fineAnno = nome.find('_', fineDiret + 1);
  if (fineAnno == std::string::npos) return fallisce(MessaggioNome);
  ctx.AnnGestFile = annoGestione(nome.substr(fineDiret + 1, fineAnno - fineDiret - 1));
  const std::size_t finePratica = nome.find('_', fineAnno + 1);
  if (finePratica == std::string::npos) return fallisce(MessaggioNome);
  const std::string pratica = nome.substr(fineAnno + 1, finePratica - fineAnno - 1);
  // The file's form for now; replaced below by the stored form of the number once it is found.
  ctx.NumPraticaFile = pratica;

  if (pratica.find('/') != std::string::npos) {
    return fallisce(
        "Per includere il numero pratica nel nome del file, sostituire il carattere '/' con '-'. "
        "All'interno del file, indicare il numero pratica nel suo vero formato.");
  }

  const std::string anno = std::to_string(ctx.AnnGestFile);
  // A CIF file is checked only for its record types: no course lookup and none of the
  // printed-state checks below.
  if (pratica == "CIF") {
    if (!ControllaTipiRecord(ctx.PercorsoFileImport)) {
      return fallisce("Numero di pratica non valido - CIF");
    }
  } else {
    bool trovata = false;
    {
      // The first stored number whose separators, once replaced, equal the file's form wins; Null
      // numbers are skipped. Its stored form goes to ctx for every later query.
      auto pratiche = c.prepare("SELECT DISTINCT NumPratica FROM Corsi ORDER BY NumPratica");
      while (pratiche.step()) {
        const Variant numero = pratiche.column(0);
        if (numero.isNull()) continue;
        const std::string memorizzato = text::CStr(numero);
        if (SostituisciSeparatori(memorizzato) == pratica) {
          ctx.NumPraticaFile = memorizzato;
          trovata = true;
          break;
        }
      }
    }
    if (!trovata) return fallisce("Numero di pratica non valido - " + pratica);

    // "CIF" is the one non-numeric directive let through here.
    if (ctx.CodDiretFile != "CIF" && !numerico(ctx.CodDiretFile)) {
      return fallisce("Numero direttiva errato o assente");
    }
    // The practice must exist under exactly this directive and year, the year passed as its text.
    if (!haRighe(c, "SELECT 1 FROM Corsi WHERE NumPratica = ?1 AND CodDiret = ?2 AND AnnGest = ?3",
                 {ctx.NumPraticaFile, direttiva(ctx.CodDiretFile), anno})) {
      return fallisce("La pratica non corrisponde alla direttiva");
    }
    // Each of these three refusals needs only one course of the practice in that state.
    if (haRighe(c,
                "SELECT 1 FROM Corsi INNER JOIN GiustifCorsi ON Corsi.IdAttivita = GiustifCorsi.IdAttivita"
                " WHERE Corsi.NumPratica = ?1 AND GiustifCorsi.TXconR1 <> 0",
                {ctx.NumPraticaFile})) {
      return fallisce("Per la pratica è già stato stampato il Modello R1 definitivo.");
    }
    if (haRighe(c,
                "SELECT 1 FROM Corsi INNER JOIN GiustifCorsi ON Corsi.IdAttivita = GiustifCorsi.IdAttivita"
                " WHERE Corsi.NumPratica = ?1 AND (GiustifCorsi.ConsuntivoStampato = 'S'"
                " OR GiustifCorsi.RevisoreRichiesto = 'S')",
                {ctx.NumPraticaFile})) {
      return fallisce("Per la pratica " + ctx.NumPraticaFile + " è già stato stampato il Consuntivo.");
    }
    if (haRighe(c, "SELECT 1 FROM Corsi WHERE NumPratica = ?1 AND Certificato633 = 'S'",
                {ctx.NumPraticaFile})) {
      return fallisce("Per la pratica " + ctx.NumPraticaFile + " è già stato gestito il Riconosciuto.");
    }
  }

  // Set for CIF files too: true when the directive and year are listed among the multi-operator
  // directives.
  ctx.DirettivaMultiOpFile =
      haRighe(c, "SELECT 1 FROM DirettiveMultiOp WHERE CodDiret = ?1 AND AnnGest = ?2",
              {direttiva(ctx.CodDiretFile), anno});

  // The progressive lies between the practice's end and the first "." after it, and must read as a
  // number.
  const std::size_t punto = nome.find('.', finePratica + 1);
  if (punto == std::string::npos) return fallisce(MessaggioNome);
  if (!numerico(std::string_view(nome).substr(finePratica + 1, punto - finePratica - 1))) {
    return fallisce("Il progressivo deve essere un numero.");
  }
  const std::string_view operatore = std::string_view(nome).substr(punto + 1);
  // Nothing after the "." names no group either.
  if (operatore.empty() || (operatore[0] >= '0' && operatore[0] <= '9')) {
    return fallisce("Gruppo operatore non valido.");
  }
  // The group is the first character as UTF-8, so a multi-byte letter stays whole; all that
  // follows is the operator code.
  const std::size_t dopoGruppo = utf8::afterCharacter(operatore, 0);
  ctx.GrupOpeFile = std::string(operatore.substr(0, dopoGruppo));
  ctx.OperatoreFile = std::string(operatore.substr(dopoGruppo));
  if (!numerico(ctx.OperatoreFile)) return fallisce("Codice operatore non valido.");

  // Lines are counted untrimmed, so a line of blanks counts here.
  ctx.NumRigheNonVuoteFile = Conta_Righe_File(percorso);
  if (ctx.NumRigheNonVuoteFile < 1) {
    return fallisce("Il file " + ctx.PercorsoFileImport + " è vuoto.");
  }
  if (!Ctrl_Delimitatori(ctx.PercorsoFileImport, ',', '#')) {
    return fallisce("File: " + percorso +
                    "\r\nil separatore dei campi non è sempre ','"
                    "\r\noppure"
                    "\r\nil delimitatore dei campi non è sempre '#'");
  }
  // The first line with a wrong field count as text, or "" when every count fits; it is logged
  // between the explanations, not through fallisce.
  const std::string campi = NumeroCampiRecord(ctx);
  if (!campi.empty()) {
    ScriviRigaFileLog(ctx, "Il numero dei campi non è corretto nella seguente riga.");
    ScriviRigaFileLog(ctx, "");
    ScriviRigaFileLog(ctx, campi);
    ScriviRigaFileLog(ctx, "Il numero dei campi delle righe successive NON è stato verificato,");
    ScriviRigaFileLog(ctx, "è probabile che l'errore sia comune a tutti i record di questa tipologia.");
    ScriviRigaFileLog(ctx,
                      "Nel contempo non si escludono anomalie su eventuali differenti tipologie successive.");
    return false;
  }
  // Every export ends with the end record: a file cut at a line boundary passes every other
  // check and would be imported in part, as if it were the whole statement.
  if (!FileCompleto(ctx.PercorsoFileImport)) {
    return fallisce("Il file " + ctx.PercorsoFileImport +
                    " è incompleto: manca il record di chiusura #Z#,#EOF#.");
  }
  return true;
}

}  // namespace

// The connection is closed so the file can be copied, then reopened exclusive. On failure it is
// reopened only if this code closed it and it is still closed; a failed reopen is left to surface
// at the next use.
bool Crea_DB_Backup(db::Connection& connessione, const std::string& percorsoDB) {
  // Exclusive whatever the installation: the command's guard proved no CLIENT is connected,
  // and none may connect and save before the run's outcome is decided, since the undo
  // would throw its saves away.
  const auto riapri = [&connessione] { ApriConnessione(connessione, ProviderJet, true); };
  bool chiusa = false;
  try {
    connessione.close();
    chiusa = true;
    CopiaBaseDati(percorsoDB, NomeCopiaImport(percorsoDB));
    riapri();
    return true;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Crea_DB_Backup - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "DICHIARAZIONE DI SPESA");
    if (chiusa && !connessione.isOpen()) {
      try {
        riapri();
      } catch (...) {
        // Reported by the failure of the next step that needs the connection.
        (void)erroreCorrente();
      }
    }
    return false;
  }
}

// Counts lines that are not empty as read, without trimming: a line of spaces counts, a line of
// nothing does not.
std::int64_t Conta_Righe_File(const std::string& percorso) {
  text::TextReader file(percorso);
  std::int64_t righe = 0;
  while (!file.eof()) {
    if (!file.readLine().empty()) ++righe;
  }
  return righe;
}

// Each trimmed non-blank line must start and end with the delimiter, and every delimiter between
// them must open a delimiter-separator-delimiter triple, which is then skipped whole. With ',' and
// '#': "#A#,#B#" passes, since the last '#' falls outside the loop; "#A#B#" fails at "#B#"; a lone
// "#" passes.
bool Ctrl_Delimitatori(const std::string& percorso, char separatore, char delimitatore) {
  const char terna[3] = {delimitatore, separatore, delimitatore};
  const std::string_view attesa(terna, 3);
  text::TextReader file(percorso);
  while (!file.eof()) {
    const std::string letta = file.readLine();
    const std::string_view riga = TrimBlanks(letta);
    if (riga.empty()) continue;
    if (riga.front() != delimitatore || riga.back() != delimitatore) return false;
    std::size_t p = 1;
    while (p + 1 < riga.size()) {
      if (riga[p] == delimitatore) {
        if (riga.substr(p, 3) != attesa) return false;
        p += 3;
      } else {
        ++p;
      }
    }
  }
  return true;
}

// Only the second line is read, and passes when its fields 0 to 2 are "A", the group and the code.
// A failure to read is reported in a message and answers false.
bool Ctrl_Operatore(const std::string& percorso, const std::string& gruppo, const std::string& codice) {
  try {
    text::TextReader file(percorso);
    (void)file.readLine();
    const std::string letta = file.readLine();
    CampiRecord campi;
    ScomponiRecord(TrimBlanks(letta), campi);
    return campi[0] == "A" && campi[1] == gruppo && campi[2] == codice;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Ctrl_Operatore - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "DICHIARAZIONE DI SPESA");
    return false;
  }
}

// Counts trimmed lines whose second character, the one after the opening delimiter, is the letter:
// "#B#,..." counts for 'B'.
std::int64_t Conta_Record_Tipo(const std::string& percorso, char lettera) {
  text::TextReader file(percorso);
  std::int64_t record = 0;
  while (!file.eof()) {
    const std::string letta = file.readLine();
    const std::string_view riga = TrimBlanks(letta);
    if (riga.size() >= 2 && riga[1] == lettera) ++record;
  }
  return record;
}

// Trailing blank lines are ignored: only the last trimmed non-blank line is compared with the end
// record.
bool FileCompleto(const std::string& percorso) {
  text::TextReader file(percorso);
  std::string ultima;
  while (!file.eof()) {
    const std::string letta = file.readLine();
    const std::string_view riga = TrimBlanks(letta);
    if (!riga.empty()) ultima = riga;
  }
  return ultima == RecordFineFile;
}

// The log write in the handler is itself guarded, so even a log that cannot be written still ends
// in false.
bool PRIMO_CTRL_File(ContestoImport& ctx, db::Connection& connessione, const std::string& percorso) {
  try {
    return controlla(ctx, connessione, percorso);
  } catch (...) {
    // A year that is no 16-bit number, a file or table that cannot be read: the file is
    // refused with the failure in the log, as every other finding is.
    const ErroreIntercettato errore = erroreCorrente();
    try {
      ScriviRigaFileLog(ctx, "PRIMO_CTRL_File - " + std::to_string(errore.numero) + " - " +
                                 errore.descrizione);
    } catch (...) {
      (void)erroreCorrente();
    }
    return false;
  }
}

}  // namespace vordan::import
