#pragma once
// The controls of a data view's fields: the ones made from kind texts
// (placed right to left in the detail host, each with its caption) and the
// screen's own ones. Shows a value in a control, reads it back, reports a
// user's change and locks a control while its value may not change.
//
// Controls: QLineEdit (any subclass, the Jalali date box included) and
// QPlainTextEdit for text, numbers and dates; QComboBox for data combos;
// QCheckBox; a QGroupBox of QRadioButtons for option frames.

#include "platform/rowkit/ComponentKind.h"
#include "platform/rowkit/Values.h"

#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QFormLayout;
class QLabel;
class QWidget;

namespace rowkit {

// How a field's value looks in its control.
struct Presentation {
    ComponentKind::Type type = ComponentKind::TextBox;
    bool date = false;
    ValueKind kind = ValueKind::Text;
    QString format;
    int optionBase = 0;
    int scale = -1;    // fractional digits the column keeps; -1 unknown
    bool name = false; // a "<number>_<name>" text shows its name
};

// A decimal value (an amount, a quantity, a rate) as the boxes show it, as
// the grids do: grouped by thousands, with its significant decimals up to
// four ("0" for zero). nullopt for whole numbers, keys, texts and null,
// which show as valueText gives them.
std::optional<QString> groupedText(const QVariant &v);

class DetailPanel : public QObject {
public:
    explicit DetailPanel(QObject *owner);
    ~DetailPanel() override;

    // The detail host; made controls go there (or into a hidden holder when
    // there is none).
    void setHost(QWidget *host);
    QWidget *host() const { return m_host; }
    QWidget *make(const ComponentKind &kind, const QString &caption);
    void setCaption(QWidget *control, const QString &caption);
    // Starts watching a control (made or the screen's).
    void watch(QWidget *control);
    void forget(QWidget *control);
    // Deletes a made control and its caption.
    void remove(QWidget *control);
    // Keeps a made control and its caption off the panel (a key, which is
    // the program's business); a screen's own control is left as it is.
    void hideMade(QWidget *control);

    // The type a screen's control stands for.
    static ComponentKind::Type typeOf(QWidget *control);
    void show(QWidget *control, const QVariant &value, const Presentation &p);
    // The control's value; nullopt when its text cannot be read.
    static std::optional<QVariant> read(QWidget *control, const Presentation &p);
    // Option captions of a frame, in value order.
    static QStringList optionCaptions(QWidget *frame);
    void setLocked(QWidget *control, bool locked);
    void setBackground(const QColor &color);
    // Marks a control whose text is not a value of its field (the dynamic
    // property "rowkitInvalid" and a red background), or clears the mark.
    void setInvalid(QWidget *control, bool invalid);
    static bool isInvalid(QWidget *control);
    // The text the user typed into a text control; empty for other controls.
    static QString typedText(QWidget *control);

    // Called when the user (or the screen) changed a watched control.
    std::function<void(QWidget *control)> changed;
    // Called when the focus left a watched control.
    std::function<void(QWidget *control)> left;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_panel;
    QFormLayout *m_form = nullptr;
    std::unique_ptr<QWidget> m_holder;
    QHash<QWidget *, QPointer<QLabel>> m_labels;
    QHash<QObject *, QPointer<QObject>> m_locked; // objects carrying the lock filter
    QSet<QWidget *> m_watched;
    QHash<QWidget *, QPalette> m_validPalette; // of the marked controls
    int m_showing = 0;
};

} // namespace rowkit
