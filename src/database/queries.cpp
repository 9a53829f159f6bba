#include "database/queries.h"

#include <algorithm>
#include <stdexcept>

#include "database/nomi.h"
#include "database/queries_comuni.h"

namespace vordan::database {

namespace {

std::string nomeColonna(const std::string& riferimento) {
  const auto punto = riferimento.find('.');
  return punto == std::string::npos ? riferimento : riferimento.substr(punto + 1);
}

std::vector<db::QueryDef> componiQuery() {
  return {qryTipoGiustificativi(), qryRiepilogo(),   qryRiepilogoR(), qryRiepilogoAssoc(),
          qryRiepilogoCIFSede(),   qrySubTotaliQP(), qryCorsiComp()};
}

}  // namespace

std::vector<std::string> nomiColonneVista(const std::vector<std::string>& riferimenti) {
  std::vector<std::string> nomi;
  for (const auto& r : riferimenti) {
    const auto colonna = nomeColonna(r);
    const auto omonime = std::count_if(riferimenti.begin(), riferimenti.end(), [&](const auto& a) {
      return stessoNome(nomeColonna(a), colonna);
    });
    nomi.push_back(omonime > 1 ? r : nomeColonna(r));
  }
  return nomi;
}

db::QueryDef vista(std::string nome, const std::vector<std::string>& riferimenti,
                   const std::string& sorgente) {
  db::QueryDef q;
  q.name = std::move(nome);
  q.columns = nomiColonneVista(riferimenti);
  q.sql = "SELECT ";
  for (std::size_t i = 0; i < riferimenti.size(); ++i) {
    if (i > 0) q.sql += ", ";
    q.sql += riferimenti[i] + " AS \"" + q.columns[i] + "\"";
  }
  q.sql += " " + sorgente;
  return q;
}

const std::vector<db::QueryDef>& queryCorrenti() {
  static const std::vector<db::QueryDef> elenco = componiQuery();
  return elenco;
}

const db::QueryDef& query(std::string_view nome) {
  for (const auto& q : queryCorrenti())
    if (stessoNome(q.name, nome)) return q;
  throw std::out_of_range("Query sconosciuta: " + std::string(nome));
}

}  // namespace vordan::database
