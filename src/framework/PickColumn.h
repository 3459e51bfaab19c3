#pragma once
// A row picker in a lines grid: one column of a data view edited in its grid
// shows the button "..." in its cell; the cell opens only while `allowed`
// says so (a row being added or edited), and the button runs `pick` (a
// modal picker whose chosen row the screen copies into the line). A key
// typed into the cell is taken only when `offered` says the picker would
// offer it; any other stays in the cell, marked, and the line is not saved.

#include <QString>
#include <QVariant>
#include <functional>

class CXDataView;
class QObject;

void ConnectPickColumn(CXDataView *view, QObject *context, const QString &column, std::function<bool()> allowed,
                       std::function<void()> pick, std::function<bool(const QVariant &key)> offered = {});
