#pragma once
// The test servers of the download requests: started with "DEBUG", the program asks from
// which database to download before each list or download request.
#include <string>

namespace vordan {

// 'P' (production) without "DEBUG" on the command line; with it, the letter the user
// types ('A', 'B', 'C' or 'P', any case), asked again until it is one of them.
char SceltaServerProva();

// The test service's address for test server `lettera`: every "TM5800test" becomes
// "TM5800" followed by the letter.
std::string IndirizzoServerProva(std::string indirizzo, char lettera);

}  // namespace vordan
