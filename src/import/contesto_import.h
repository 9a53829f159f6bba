#pragma once
// The state of one import window for the length of a run: what the pre-flight check, the
// staging loaders, the checks on staged rows and the commits share. One instance, owned by
// the window and handed to each of those routines as a parameter; there is no hidden copy.
//
// Decisions:
// - One set of names, the import window's own: TipoTracciato (not "TipoFileImport" or
//   "PrefissoFileImport"), CodDiretFile / AnnGestFile / NumPraticaFile /
//   DirettivaMultiOpFile (not "...Import"), CampiRecordImport, NumOperazione (not
//   "NumeroOperazione" or "ContatoreOperazioni"), NumRigheElaborate (not
//   "TotaleRigheCaricate"), ErroreImprevisto (not "ErroreInCaricamento" or "ImportFallito"),
//   and the record counters Num<kind>Presenti (NumNoteAccPresenti for D, not
//   "NumeroNoteAccredito" or "NumeroRecordD", and so on).
// - gFermaSuErrore, gMessaggioImport and gChiaveGiustifImport keep their shared names but
//   live here: nothing outside an import run reads them, and the per-row prompt changes
//   them through the context it is given.
// - The window's two progress labels are a text (PassoCorrente, the label lblTipoRecord) and
//   NumOperazione; the window repaints them in Ridisegna. The per-row prompt's dialog
//   (frmOpzioniImport) is shown through MostraOpzioniImport, bound by the window; unbound
//   (the logic alone, in tests) no dialog is shown and the run goes on.
// - Counts are 64-bit: a file has no upper bound on its lines.
#include <cstdint>
#include <functional>
#include <string>

#include "core/record.h"

namespace vordan::import {

struct ContestoImport {
  // The file and its log.
  std::string PercorsoFileImport;  // full path, the text of TxtSelezFile when the run starts
  std::string NomeFileImport;      // its name without folder; "" when there is no such file
  std::string PercorsoFileLog;     // the import log every log writer appends to
  std::string NomeFileLog;

  // What the pre-flight check reads out of the file name.
  std::string TipoTracciato;  // "Vordan" (full layout) or "UT_Vordan" (reduced layout)
  std::string CodDiretFile;
  int AnnGestFile = 0;          // a 16-bit whole number
  std::string NumPraticaFile;   // after the lookup, the dossier number as stored ("/" kept)
  std::string GrupOpeFile;
  std::string OperatoreFile;
  bool DirettivaMultiOpFile = false;

  // The fields of the last line split (slots 0 to 50).
  CampiRecord CampiRecordImport;

  // Progress.
  double NumOperazione = 0;   // one more for every line or row handled; not a record number
  std::string PassoCorrente;  // the name of the step at work, shown in lblTipoRecord
  std::function<void(const ContestoImport&)> Ridisegna;

  // Line and record counts of the file.
  std::int64_t NumRigheNonVuoteFile = 0;
  std::int64_t NumRigheFile = 0;
  std::int64_t NumRecordFile = 0;
  std::int64_t NumRigheElaborate = 0;  // staged rows of the run, all loaders together
  // Field counts of the file's layout, by record kind (B/E, C, D/F, G).
  int NumCampiGiust = 0;
  int NumCampiQQPP = 0;
  int NumCampiNoteAcc = 0;
  int NumCampiCIFSede = 0;

  // Records of each kind met by the loaders (refused ones included), committed, rejected.
  std::int64_t NumGiustPresenti = 0, NumGiustCIFPresenti = 0;
  std::int64_t NumNoteAccPresenti = 0, NumNoteAccCIFPresenti = 0;
  std::int64_t NumQQPPPresenti = 0;
  std::int64_t NumCIFSedePresenti = 0, NumCIFSedeNegPresenti = 0;
  std::int64_t NumTipoPagPresenti = 0, NumTipoPagAcquisiti = 0;
  std::int64_t NumGiustAcquisiti = 0, NumGiustCIFAcquisiti = 0;
  std::int64_t NumNoteAccAcquisiti = 0, NumNoteAccCIFAcquisiti = 0;
  std::int64_t NumQQPPAcquisiti = 0;
  std::int64_t NumCIFSedeAcquisiti = 0, NumCIFSedeNegAcquisiti = 0;
  std::int64_t NumGiustScartati = 0, NumGiustCIFScartati = 0;
  std::int64_t NumNoteAccScartati = 0, NumNoteAccCIFScartati = 0;
  std::int64_t NumQQPPScartati = 0;
  std::int64_t NumCIFSedeScartati = 0, NumCIFSedeNegScartati = 0;

  // Options and outcome of the run.
  bool ChiediSovrascrittura = true;
  bool ProgressivoUT = false;  // chkProgressivoUT: the file's number in the documents' reference
  bool ErroreImprevisto = false;  // a staging loader ended through its error trap
  bool esisteTipoD = false, esisteTipoE = false, esisteTipoF = false;
  bool esisteTipoG = false, esisteTipoH = false;

  // The per-row prompt and its answers.
  bool gFermaSuErrore = false;
  std::string gMessaggioImport;  // "BLOCCA IMPORT" once the user blocked the import
  std::string gChiaveGiustifImport;
  std::function<void(ContestoImport&)> MostraOpzioniImport;
  // The prompt's mode, the document key of the overwrite question and its answer ("SI",
  // "NO", "SI TUTTI", "NO TUTTI"): the import's own, so no other window's caller code or
  // chosen document is overwritten by a run.
  std::string gChiamanteSelCorsoQP;
  std::string gProgrGiustificativo;
  std::string gRispostaSovrascrittura;
  // The CIF item letter of the imported dossier's directive and year ("" when it has none),
  // read by the checks after an import into an empty database.
  std::string gVoceSpesaCIFImport;
};

// What gMessaggioImport holds once the user blocked the import at the per-row prompt.
inline constexpr const char* BloccaImport = "BLOCCA IMPORT";

// One line or row done: the step's name shown, the operation count one more, repainted.
inline void AvanzaOperazione(ContestoImport& ctx, const std::string& passo) {
  ctx.PassoCorrente = passo;
  ctx.NumOperazione += 1;
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
}

}  // namespace vordan::import
