#pragma once
// The developers' merge: every database of the folder BasiDatiDorvica of the program folder
// appended into the one database DorvicaComplessivo2008.mdb beside them, for analyses that
// span many agencies. Only for the developers; the menu offers it in developer mode.
//
// Each source is one of the program's own databases (its password); the target is a
// plain database, without a password, prepared beforehand: its Corsi takes the source's
// Corsi columns at the same positions, and its ElencoGiustif, GiustifCorsi and GiustifSede
// have the dossier number first and then the source's columns, position by position.
// Each source's dossier is the one its summary query lists. The merge only appends.
#include <filesystem>

namespace vordan::import {

inline constexpr const char* FileBaseDatiComplessiva = "DorvicaComplessivo2008.mdb";
inline constexpr const char* CartellaBasiDatiDaUnire = "BasiDatiDorvica";
inline constexpr const char* TitoloUnificazione = "Unificazione Basi dati";
inline constexpr const char* DomandaUnificazione =
    "Questa funzionalità è ad uso esclusivo dello Sviluppo. Procedere?";
inline constexpr const char* MsgUnificazioneUltimata = "elaborazione ultimata.";

// Asks first; then merges the sources in the order of their names, each in one
// transaction. A source that cannot be merged (not a database, another password, no
// dossier, tables that do not fit the target) is named with the error, leaves the target as
// it was before that source, and ends the merge; the sources before it stay merged.
void UnificaBasiDati(const std::filesystem::path& cartellaProgramma);

}  // namespace vordan::import
