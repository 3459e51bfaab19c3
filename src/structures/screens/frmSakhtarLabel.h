#pragma once
// The structure of each label: the papers it is printed on (how many on a
// sheet, the one standard paper), the other labels printed beside it on a
// paper, and its parameter values for front and back; one button makes all
// of a label's papers and values final.

#include "shell/ViewScreen.h"

class CXDataView;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

class frmSakhtarLabel : public ViewScreen {
    Q_OBJECT
public:
    explicit frmSakhtarLabel(QWidget *parent = nullptr);

    CXDataView *DVLabel = nullptr;
    CXDataView *DVSakhtarLabel = nullptr;
    CXDataView *DVSakhtarLabelHa = nullptr;
    CXDataView *DVLabelXParam = nullptr;
    QTabWidget *TabSakhtar;
    QPushButton *cmdNahaiee;
    QGroupBox *fraEtiketLoc;
    QComboBox *dbcLabelParam = nullptr;
    QComboBox *dbcLabelParamHa = nullptr;

    void cmdNahaiee_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLabels(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildPapers(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildByProducts(QWidget *grid, QWidget *commands);
    void buildValues(QWidget *grid, QWidget *commands, QWidget *navigation);
    void paperSave(bool &cancel);
    void paperShown(bool fetched);
    void byProductShown(bool fetched);
    void valueShown(bool fetched);
    // The value list: the chosen parameter's values, none without one, or
    // (`all`) every value, so that the grid names each row's.
    void bindValues(bool all);
};
