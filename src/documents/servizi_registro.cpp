#include "documents/servizi_registro.h"

#include "core/conversioni.h"
#include "core/totali_giustificativi.h"
#include "platform/db/connection.h"
#include "platform/db/distinct_tuples.h"
#include "platform/db/schema_reader.h"
#include "platform/db/statement.h"
#include "platform/text/trim.h"
#include "server/gestore_trasferimento.h"

namespace vordan::documents {

std::string CalcolaProssimoProgressivo(db::Connection& c) {
  // The number leads the key only under its operator: the key's index gives each operator's
  // highest by one seek, and an operator's counts only when it lies above the highest so
  // far, compared by the engine in the column's own collation. The walk starts from the
  // empty text, which no number is below; an empty number would give "000001" as none does.
  db::Statement piuAlto = c.prepare(
      "SELECT MAX(ProgrGiustificativo) FROM ElencoGiustif"
      " WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo > ?3");
  Variant ultimo = std::string();
  const auto leggiOperatore = [&](const std::vector<Variant>& operatore) {
    piuAlto.bindAll({operatore[0], operatore[1], ultimo});
    if (piuAlto.step() && !piuAlto.column(0).isNull()) ultimo = piuAlto.column(0);
    piuAlto.reset();
  };
  db::forEachDistinctTuple(c, "ElencoGiustif", db::detail::sqliteIndexName("ElencoGiustif", "PrimaryKey", true),
                           {"GrupOpe", "Operatore"}, leggiOperatore);
  return ProgressivoSeguente(ultimo, 6);
}

bool LeggiDatiGiustificativo(db::Connection& c, const std::array<std::string, 51>& campi) {
  db::Statement documento = c.prepare(
      "SELECT TipoGiustif, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc"
      " FROM ElencoGiustif WHERE ProgrGiustificativo = ? ORDER BY rowid LIMIT 1");
  documento.bindAll({campi[0]});
  if (!documento.step()) return false;
  for (int i = 0; i < 6; ++i) {
    const Variant valore = documento.column(i);
    if (valore.isNull() || valore.isEmpty()) continue;
    std::string testo = ConvertiInTesto(valore, i == 0 ? "num" : "str");
    if (i == 0) testo = std::string(text::trimBlanks(testo));
    if (testo != campi[static_cast<std::size_t>(i) + 1]) return false;
  }
  return true;
}

TrasferimentoRegistro::TrasferimentoRegistro(transfer::TransferControl& controllo)
    : gestore_(std::make_unique<GestoreTrasferimento>(controllo, stato_, VarianteCercaDaMain())) {
  gestore_->mostraStato = [this](const std::string& testo) {
    if (mostraStato) mostraStato(testo);
  };
  // The register's bar has one step: full as soon as the reply comes, whatever its size.
  gestore_->mostraAvanzamento = [this](int, int) {
    if (mostraAvanzamento) mostraAvanzamento(1, 1);
  };
}

TrasferimentoRegistro::~TrasferimentoRegistro() = default;

void TrasferimentoRegistro::CambioStato(int stato) { gestore_->CambioStato(stato); }

}  // namespace vordan::documents
