#pragma once
// Frame tuning: option buttons of a screen take the look of the frame they
// sit in, with the frame's caption drawn again at its right edge, and the
// option buttons of data-view detail panels keep the panel's background
// after each command.
//
// A frame (a QGroupBox, or a plain QFrame) that holds option buttons
// (QRadioButton) gets a generated panel "FrameTuning_pic<n>" that fills it,
// in the frame's background colour, behind the frame's own controls, with
// a box border when asked for; on it a label "FrameTuning_lbl<n>" carries
// the frame's title (only when the frame draws a border: a group box that
// is not flat, a QFrame with a shape), underlined, in the frame's text
// colour, 5 pixels from the right edge. The frame's controls stay where
// they are, in the frame's layout; the panel follows the frame's size.
// The generated widgets belong to their screen; nothing is kept elsewhere.

class QWidget;

namespace ClsManiFest {

// Called at the end of a screen's loading and after it rebuilds controls:
// undoes earlier tuning, then tunes each frame holding option buttons once,
// numbered 1, 2, ... in the order of the screen's widgets.
void ChangeCtlContainer(QWidget *form, bool withBorder);

// Removes every generated panel and label of the screen; a screen without
// tuning is left as it is.
void RollbackTuning(QWidget *form);

// Tunes one frame with the given running number.
void FrameTuning(QWidget *form, QWidget *frame, int index, bool withBorder);

// After a data-view command: every container panel of the screen (a plain
// QWidget or QFrame, not a generated one) whose background differs from
// its container's takes the container's background, and so do the option
// buttons on it.
void ChangeCtlContainer_DataView(QWidget *form);

} // namespace ClsManiFest
