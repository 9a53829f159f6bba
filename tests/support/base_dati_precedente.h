#pragma once
// (placeholder) Databases as older versions of the program wrote them.
