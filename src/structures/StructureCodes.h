#pragma once
// The codes of the structure tables.

namespace structures {

// tSakhtar.Vaziat (and the formulas' Vaziyat). 2 and 3 are reserved: shown,
// never stored.
enum Vaziat { Temporary = 1, Final = 4 };
// tSakhtar.IsDone; NULL counts as NotDone.
enum IsDone { NotDone = 1, Done = 4 };
// tSakhtar.NoeSakhtar.
enum NoeSakhtar { Bottle = 0, Cap = 1 };

} // namespace structures
