#pragma once
// ImportaEsporta ("Importa / Esporta"): the menu of the main window's import/export command.
// It leads to the import window and to the export window, each shown modally over it, and
// back to the main window; in developer mode it also offers the merge of the databases of
// a folder (unifica_basi_dati.h).

namespace vordan::import {

// Shows ImportaEsporta modally and returns when the user has closed it.
void MostraImportaEsporta();

}  // namespace vordan::import
