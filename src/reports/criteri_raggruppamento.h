#pragma once
// The grouping criteria of the working directive's expense items, offered from the draft
// statements: no command shows them yet.

namespace vordan::reports {

// The expense grouping view, modally, when the working directive (gCodDiret, gAnnGest) has
// the income-statement grouping; otherwise a message says it does not belong to the new
// regional programme.
void MostraCriteriRaggruppamento();

}  // namespace vordan::reports
