#pragma once

#include <QString>

class QWidget;

namespace store {
class Store;
}
namespace toolkit {
class TextViewer;
}

namespace script_ui {

// Where the list of key names is: beside the program as built, else where it is installed.
QString keyListPath();

// "List of Key Abbreviations": the key names a keystroke line may put in square brackets, in a
// text viewer with search and printing that stays usable over the form that opened it.
toolkit::TextViewer *ViewScriptKeys(store::Store &store, QWidget *owner,
                                    const QString &path = keyListPath());

} // namespace script_ui
