#pragma once
// The two files of the operator service, oper.txt (the operator) and compo.txt (its
// components), and the one routine that brings either into its table. The loaders of
// carica_operatore.h add the messages and the ends that differ from caller to caller.
#include <filesystem>
#include <string_view>

namespace vordan::db {
class Connection;
}
namespace vordan::database {
class AvanzamentoCaricamento;
}

namespace vordan::server {

enum class FileOperatore {
  Operatori,   // oper.txt: GrupOpe, Operatore, Denominazione, TipoOper
  Componenti,  // compo.txt: GrupOpe, Operatore, Componente, TipoCompo, Denominazione,
               // CodComune, Indirizzo
};

enum class ModoScrittura {
  SoloAggiunta,          // installation: every line is a new row
  RiscritturaPerChiave,  // update: the row of the line's key is rewritten, or added
};

// Loads the file into `tabella` in one transaction and answers the number of lines
// loaded. Each line is trimmed and parsed; text values are cut to their column's length
// and trimmed; the code columns take whole numbers only. Any failure (file, parse, a
// refused value, a duplicate key) is raised as a RuntimeError with the table as it was.
// `avanzamento`, when given, is shown the file, the table and the count after each line.
long long CaricaFileOperatore(db::Connection& connessione, const std::filesystem::path& file,
                              std::string_view tabella, FileOperatore tipo, ModoScrittura modo,
                              database::AvanzamentoCaricamento* avanzamento);

}  // namespace vordan::server
