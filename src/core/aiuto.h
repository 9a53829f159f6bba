#pragma once
// Help by context number: every help button of the program opens its topic of the help
// file gFileAiuto.

namespace vordan {

// Opens the topic of gFileAiuto; when the file is missing, says so instead.
void MostraAiuto(long argomento);

}  // namespace vordan
