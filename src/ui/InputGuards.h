// Guards of the windows' input controls: single-line edits, the mouse wheel, one-item selections.
#pragma once

#include <QString>

class QAbstractItemView;
class QWidget;

namespace zarvik {

// `text` without line breaks and tabs (a trailing line break dropped, inner ones and tabs removed),
// as a single-line edit may hold it. Every other character stays where it was.
QString SingleLineText(const QString& text);

// Installs the guards below on every control of `window`: call once, after the window's own
// event filters are installed, so that the wheel guard sees a wheel event before they do.
//  - Every single-line edit keeps its text free of line breaks and tabs, whatever puts them
//    there (paste, drag and drop, the selection's middle-click paste, the program).
//  - A drop-down or a list that does not have the keyboard focus ignores the mouse wheel; the
//    event goes on to the window. With the focus it handles the wheel as before.
//  - A list with single selection keeps its one selected item: once an item is selected, no key
//    or click leaves the list without a selection.
void InstallInputGuards(QWidget& window);

// The last guard for one list: a selection that a key or click would empty is put back.
void KeepOneSelection(QAbstractItemView& list);

}  // namespace zarvik
