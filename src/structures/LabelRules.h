#pragma once
// The rules of raw-material formulas and label structures below the screens:
// a formula line's percentage from its amount, the one standard paper of a
// label, and which commands the label screen enables for the row shown (a
// temporary row by the user's rights, a final one by the super user only;
// a by-product follows its paper).

#include "db/Decimal.h"
#include "db/Key.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

namespace structures {

extern const QString kMsgFormulaDateRequired;
extern const QString kMsgOneStandardPaper;
extern const QString kMsgValueOfOtherParameter;

// A formula line's percentage: its amount rounded half to even to six
// decimals, times 100 (0.1234567 gives 12.3457). The amount as typed or as
// stored, with any number of decimals; nullopt when it is no number.
std::optional<Decimal> formulaPercent(const QVariant &amount);

// Whether the label has a standard paper other than `paper`.
bool otherStandardPaper(db::Database &db, Key label, Key paper);

struct PaperCommands {
    bool edit = false, remove = false;                    // the paper
    bool byNew = false, byEdit = false, byRemove = false; // its by-products

    bool operator==(const PaperCommands &) const = default;
};
struct RowCommands {
    bool edit = false, remove = false;

    bool operator==(const RowCommands &) const = default;
};

// The paper shown (`vaziat` nullopt: none fetched); `byProductRows`: its
// by-product grid holds a data row. Rights are db::Rights bits on
// tSakhtarLabel and tSakhtarLabelHa.
PaperCommands paperCommands(std::optional<int> vaziat, bool byProductRows, bool superUser, int paperRights,
                            int byProductRights);
// A by-product shown (`paperVaziat` nullopt: none fetched), by its paper's
// status.
RowCommands byProductCommands(std::optional<int> paperVaziat, bool superUser, int byProductRights);
// A parameter value shown, by its own status.
RowCommands valueCommands(int vaziat, bool superUser, int rights);

} // namespace structures
