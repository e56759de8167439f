#pragma once

class QMdiArea;

namespace store {
class Record;
class Store;
} // namespace store
namespace frame {
class TaskNotices;
}
namespace toolkit {
class ListWindow;
struct ListDecl;
} // namespace toolkit

class QWidget;

// The clipboard saver's windows: the texts kept from the clipboard, to look at again and put
// back on it.
namespace organiser {

// "Browse Clipboard Saver": by date (texts not marked "Save" first) or by content.
toolkit::ListDecl BrowseClipboard();
// Opens it in the frame's area (of its own without one); asked again, the open one comes
// forward. Texts kept meanwhile are shown as `notices` tells of them.
toolkit::ListWindow *showClipboardSaver(store::Store &store,
                                        const frame::TaskNotices *notices = nullptr,
                                        QMdiArea *area = nullptr);

// "Clipboard Record": one kept text with the moment it was copied; it changes nothing.
void UpdateClipboard(const store::Record &entry, QWidget *parent);

} // namespace organiser
