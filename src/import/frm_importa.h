#pragma once
// The import window (Importa): the file to import, the run's options and its two commands,
// the ordinary import and the import into an empty database.

namespace vordan::import {

// Shows the window modally and returns when the user has closed it.
void MostraImporta();

}  // namespace vordan::import
