#pragma once
// Many rows of numbers out of one statement in one pass, into one flat
// array, for long calculations. SQLite steps a statement of its own;
// PostgreSQL copies the rows out (COPY (statement) TO STDOUT) when the
// statement takes no parameters (COPY takes none) and reads them as any
// query otherwise. The statement is a SELECT, or an INSERT ... RETURNING
// that writes and reads in the same pass. `sql` is the program's own text.
//
// Every value is read as ten-thousandths, the units of Key and Decimal: a
// key, a quantity, a year (1405 gives 14050000).

#include <QString>
#include <QVariantList>
#include <vector>

struct sqlite3;

namespace db {

class Database;

class UnitRows {
public:
    // Unreadable: no number, or beyond what a Decimal holds.
    enum State : quint8 { Number, Null, Unreadable };

    explicit UnitRows(int columns = 0) : m_columns(columns) {}

    int columns() const { return m_columns; }
    qsizetype rows() const { return m_columns ? qsizetype(m_units.size()) / m_columns : 0; }
    qint64 units(qsizetype row, int column) const { return m_units[size_t(row * m_columns + column)]; }
    State state(qsizetype row, int column) const { return State(m_states[size_t(row * m_columns + column)]); }
    bool isNumber(qsizetype row, int column) const { return state(row, column) == Number; }

    void append(qint64 units, State state)
    {
        m_units.push_back(state == Number ? units : 0);
        m_states.push_back(state);
    }
    void reserve(qsizetype rows)
    {
        m_units.reserve(size_t(rows * m_columns));
        m_states.reserve(size_t(rows * m_columns));
    }

private:
    int m_columns;
    std::vector<qint64> m_units;
    std::vector<quint8> m_states;
};

UnitRows readUnits(Database &db, const QString &sql, const QVariantList &params = {});

// SQLite only: runs `insert`, an INSERT ... SELECT whose select list calls
// kel_noted_row(a, b, ...) with `columns` values once for each row it
// writes. The call keeps its values as the next row of the result (read as
// readUnits reads them) and returns that row's number, 1 for the first, so
// the rows are written by the engine and read in the same pass, without the
// copy of every row that RETURNING keeps aside first.
inline constexpr const char *kNotedRow = "kel_noted_row";
UnitRows insertNotingRows(Database &db, const QString &insert, int columns);
// At every SQLite open (SqlFunctions::registerOn).
void registerNotedRow(sqlite3 *handle);

// A number text ("-12", "1405", "900001.9990", "0.12345") as ten-thousandths,
// rounded half away from zero past the fourth decimal.
UnitRows::State parseUnits(const char *begin, const char *end, qint64 &units);

} // namespace db
