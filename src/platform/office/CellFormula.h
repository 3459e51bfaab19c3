#pragma once
// The value of a formula that a workbook holds without its value (programs
// that do not calculate write formulas so), for the few formulas the reader
// computes exactly as the sheet does: numbers ("1.09", "1.5E3"), references
// to cells of the same sheet ("C2", "$C$2"), + - * / between them, a sign
// before and a percent after, brackets and blanks. A formula that is one
// reference shows that cell as it is (an empty cell shows 0). Anything
// else (functions, ranges, other sheets, names, texts, comparisons,
// powers, a reference to a text in arithmetic) is not computed.
//
// Arithmetic is exact (fractions of whole numbers); the result is written
// as the reader writes a stored number, to fifteen significant digits. A
// division by zero gives the sheet's error "#DIV/0!".

#include "platform/office/WorkbookReader.h"

#include <QStringView>
#include <functional>
#include <optional>

namespace office {

// The cell at (row, column) from 0, as a formula reads it; nullopt when its
// value cannot be told (a formula not computed).
using FormulaCells = std::function<std::optional<Cell>(int row, int column)>;

// The value of `formula` (without its "="); nullopt when it is not one the
// reader computes. The references without "$" move by (rowShift,
// columnShift): a shared formula is written once, in its first cell, for
// all the cells that share it.
std::optional<Cell> computeFormula(QStringView formula, const FormulaCells &cells, int rowShift = 0,
                                   int columnShift = 0);

} // namespace office
