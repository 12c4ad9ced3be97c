// The toolkit's own texts (edit menus, standard buttons, dialogs) in Polish.
#pragma once

namespace zarvik {

// Loads Qt's Polish translations from Qt's translations folder, whatever the user's locale, and
// installs them in the application (which must exist). Returns false when they are not installed
// on this system; the toolkit then keeps its English texts.
bool InstallPolishTranslations();

}  // namespace zarvik
