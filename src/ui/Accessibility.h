// Names and descriptions that a screen reader speaks for the controls of both windows.
#pragma once

class QLabel;
class QString;
class QWidget;

namespace zarvik {

// Each input edit is named by its label's caption and described by the slot's hint; each unit
// drop-down and result label is named after its slot. Nothing visible changes.
void NameMainWindowControls(QWidget& form);

// The start-value edits are named by slot and mode, the decimal-places lists by slot.
void NameSettingsDialogControls(QWidget& dialog);

// Tells assistive technology, when one listens, that `label` now shows another text than
// `oldText`, so that a screen reader can announce a changed result.
void AnnounceTextChange(QLabel& label, const QString& oldText);

}  // namespace zarvik
