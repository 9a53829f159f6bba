#pragma once
// (placeholder) The structure ladder of the start-up.
