#pragma once
// The two ways into the database file gPercorsoDB: the daily connection gConnessione, in
// the installation type's mode, and gDatabaseDAO, always exclusive, for structure work.
// They are never open together: DAO work closes gConnessione, opens gDatabaseDAO, works,
// closes it and reconnects. Also: the exclusive reopening that proves that no other
// workstation is connected, the compaction of the file and the table probe.
#include <string_view>

namespace vordan {

namespace db {
class Connection;
}

// Every opening of the file gives this password, in both layers and to the compaction.
inline constexpr const char* PasswordBaseDati = "MR8462";
// The provider of the daily connection. The exclusive reopenings take theirs from the
// settings (section Installazione, key PROVIDER), which the settings completion writes.
inline constexpr const char* ProviderJet = "Microsoft.Jet.OLEDB.4.0";
// The number the provider layer gave a provider it could not find.
inline constexpr long ProviderNonTrovato = 3706;

// Every opening below, once it holds the file's lock, refuses a database beside which an
// import that never ended left its mark and copy: it closes again, tells the user that the
// SERVER's start must first put the copy back, and ends the program. An opening that holds
// the file alone also removes the super-journals of a killed compaction.

// "ADO": opens gConnessione, exclusive when gTipoInstallazione is "StandAlone", shared
// otherwise. "DAO": opens gDatabaseDAO exclusively. Any other text (also "ado") does
// nothing. Neither closes anything first; a failure (missing file 3024, file in use 3045,
// wrong password 3343, already open 3219) is raised to the caller.
void ConnettiDB(std::string_view modo);

// Closes gConnessione when it is open and reopens it exclusively with the provider of the
// settings. False after the "Vordan - Multiutenza." message, the connection closed: some
// other connection still holds the file, or the settings name no usable provider. While
// that message is up the workstation holds the file shared, as its connection did.
bool RiapriConnessioneEsclusiva();

// Opens gConnessione, closed, exclusively with the provider of the settings; a failure is
// raised to the caller, which decides what to tell.
void ApriConnessioneEsclusiva();

// Compacts gPercorsoDB in place and says so. The file must be free (the caller closes
// gConnessione first and reconnects afterwards). A failure is reported with its number
// and description and leaves the file as it was.
void Compattazione();

// Whether `nome` is a table or stored query of gConnessione. It never changes the
// connection. A failure of the engine (the connection closed or lost, the file unreadable)
// is raised, never answered as "no table": the structure ladder decides its steps on
// these answers, and a step run on a database that only could not be read would harm it.
bool EsisteTabella(std::string_view nome);

// Whether the table or stored query `tabella` of gConnessione has the column `campo`
// (names compared without regard to case); `campo` "1" asks only whether the table or
// query exists. Raises on a failure of the engine, as EsisteTabella.
bool EsisteCampo(std::string_view campo, std::string_view tabella);

// Opens `connessione` on gPercorsoDB through `provider` (the Jet provider, named without
// regard to case; any other name fails with 3706, as an uninstalled provider did). The bare
// opening, without the look for an import's mark: for the import's own reopenings, while
// its mark stands.
void ApriConnessione(db::Connection& connessione, std::string_view provider, bool esclusiva);

}  // namespace vordan
