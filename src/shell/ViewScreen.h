#pragma once
// A screen over data views or read-only viewers. F1 opens its help page
// (none: F1 does nothing here); Esc may close it and Enter may move on to
// the next control; closing the screen, or destroying it unclosed, ends its
// views and viewers and takes back the frame captions its controls were
// given. A screen that also has its own leaving steps overrides closeEvent
// and calls this one.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>

class CXDataView;
class CXViewer;
class QGroupBox;

class ViewScreen : public QWidget {
    Q_OBJECT
public:
    ~ViewScreen() override;

protected:
    explicit ViewScreen(QWidget *parent = nullptr, const QString &helpPage = {});

    // "Html\\<page>.htm"; empty: no help.
    void SetHelpPage(const QString &page) { m_helpPage = page; }
    // The views ended on closing, in this order; null ones are skipped.
    void EndsViews(std::initializer_list<CXDataView *> views);
    // The read-only viewers ended on closing, after the views.
    void EndsViewers(std::initializer_list<CXViewer *> viewers);
    // Esc closes the screen.
    void SetClosesOnEscape(bool on) { m_closesOnEscape = on; }
    // Enter moves the focus on to the next control, as Tab does.
    void SetEnterMovesOn(bool on) { m_enterMovesOn = on; }

    // A screen that is one editable grid of one table: named, captioned,
    // right to left, its command bar, grid and navigation boxes laid out top
    // to bottom, and the view made on them with the user's right on
    // `rightItem`. The screen then adds its fields and calls showTableGrid,
    // which loads the rows, centres the screen and ends the view on closing.
    CXDataView *makeTableGrid(const QString &formName, const QString &caption, int viewId, const QString &table,
                              const QString &rightItem, QWidget *&grid, QWidget *&commands, QWidget *&navigation);
    void showTableGrid(CXDataView *view);
    // A titled frame of a view: its command bar, grid and navigation boxes
    // top to bottom (the bars only when asked for).
    static QGroupBox *viewFrame(const QString &name, const QString &title, QWidget **grid, QWidget **commands,
                                QWidget **navigation, QWidget *parent);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void endViews();

    QString m_helpPage;
    QList<QPointer<CXDataView>> m_views;
    QList<QPointer<CXViewer>> m_viewers;
    bool m_closesOnEscape = false;
    bool m_enterMovesOn = false;
};
