#pragma once
// What waits for a user among the requests, and where a waiting request is
// worked on: the alert cells (request type x status) with their caution and
// folder captions, the stage screen (as its menu item) that a double click
// on a waiting request opens, and the line that shows one request in the
// tree.

#include <QList>
#include <QString>
#include <optional>

namespace db {
class RecordSet;
}

namespace warehouse_requests::alerts {

struct Cell {
    int type;
    int status;
    QString caution; // the alert list's lblCaution
    QString folder;  // the tree's top folder
};

// In the tree's order: from the warehouse, purchase, transfer, production.
const QList<Cell> &cells();
const Cell *cell(int type, int status);

// The menu item of the stage screen that works on a request of this type at
// this status; none for the others.
std::optional<QString> stageMenuItem(int type, int status);
// Whether that screen also takes the request's department (the delivery
// screen).
bool stageTakesDepartment(int type, int status);

// The rows of `waiting` (as _sp_MSG_New gives them) of one cell.
db::RecordSet ofCell(const db::RecordSet &waiting, int type, int status);
// The rows of `waiting` of every cell, cell after cell in the tree's order.
db::RecordSet ofCells(const db::RecordSet &waiting);

// "شماره درخواست: " + number + the date of the step it waits after; empty
// for a request the tree does not show.
QString treeLine(const db::RecordSet &requests, int row);

} // namespace warehouse_requests::alerts
