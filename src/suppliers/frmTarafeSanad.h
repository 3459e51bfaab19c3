#pragma once
// The document parties of the warehouse database, edited in one grid: code,
// name, the five kinds of party and the kind of unit. Everyone who opens it
// sees the parties; adding, changing and deleting follow the user's rights
// on "aTarafeSanad".

#include <QWidget>

class CXDataView;

class frmTarafeSanad : public QWidget {
    Q_OBJECT
public:
    explicit frmTarafeSanad(QWidget *parent = nullptr);
    ~frmTarafeSanad() override;

    CXDataView *DataViewTarafeSanad = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
