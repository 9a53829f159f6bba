#pragma once
// (placeholder: partner and delegation lookups)

namespace vordan::dossiers {}
